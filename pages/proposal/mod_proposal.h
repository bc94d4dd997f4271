#pragma once
// modProposal: the procedures of proposal entry over the component's record and state.
#include <array>
#include <cstdint>

#include "pages/proposal/proposal_state.h"
#include "platform/dom/dom.h"

namespace pelmar::proposal::modProposal {

// ---- start and reset ----
// The system parameters the frame keeps (1011, 1030, 1062, 1026, 1009, 1025, 1031, 1034, 1065, 1066).
void LoadSystemParameters(ProposalComponent& cx);
// The record and the reset-scoped state set to a new entry of the component's category. Keeps
// the tab shown, the category, the session values, the last save and snapshot strings, the
// rated-recalculation flag and the last tariff status.
void ResetProposal(ProposalComponent& cx);

// ---- the tab pages' steps ----
// The page-to-record step of the tab: nothing for "Assess" and for an id without steps.
void SavePageToRecord(ProposalComponent& cx, const BStr& tabId, const dom::DocumentPtr& page);
// The record-to-page step of the tab ("Assess": RestoreAssessPage); nothing for an unknown id.
void RestorePageFromRecord(ProposalComponent& cx, const BStr& tabId, const dom::DocumentPtr& page,
                           dom::Window& window);
// Hides the report of the assessment page; after a validation, validates the record again.
void RestoreAssessPage(ProposalComponent& cx, const dom::DocumentPtr& page, dom::Window& window);
// The page checks and the occupation and identity check; when they pass, the save string of the
// record is kept as the last valid one.
void ValidateForSave(ProposalComponent& cx, dom::Window& window);
// The page checks in their order; the first that fails shows its tab and gives false.
bool ValidateAllPages(ProposalComponent& cx, dom::Window& window);

// ---- the Proposer page's steps and layouts ----
// The page-to-record step of the Proposer page; errors reach the caller.
void SaveProposerPage(ProposalComponent& cx, const dom::DocumentPtr& page);
// The record-to-page step of the Proposer page (the proposal number and the vehicle box's trailer
// rules are the page's own).
void RestoreProposerPage(ProposalComponent& cx, const dom::DocumentPtr& page, dom::Window& window);
void ApplyPersonalLayout(ProposalComponent& cx, const dom::DocumentPtr& page);
void ApplyCompanyLayout(ProposalComponent& cx, const dom::DocumentPtr& page);
void ShowTariffPremiumTab(ProposalComponent& cx, dom::Window& window);
void ShowRatedPremiumTab(ProposalComponent& cx, dom::Window& window);
// The premium tab for an effective date ("" takes the server's date): the rated one from the
// date of parameter 1127 on.
void ShowPremiumTabFor(ProposalComponent& cx, dom::Window& window, const BStr& effectiveDate);
void LoadNCDScale(ProposalComponent& cx, const dom::DocumentPtr& page, bool classChanged, bool force);
void LoadExtCoverCatalogue(ProposalComponent& cx, const dom::DocumentPtr& page, bool changed, bool force);
void UpdateSumsInsured(ProposalComponent& cx, const dom::DocumentPtr& page);
// The eight named-driver lists made one entry: the default named driver (1030) for a private car
// whose scope of cover names its drivers, else empty.
void ResetNamedDrivers(ProposalComponent& cx, const BStr& scopeOfCover);
// The Proposer page's four address boxes. An address shows in them, and the page's save takes it
// back from them, by the toolkit's AddressBoxes: every line shown (the fifth and further joined to
// the fourth box), every line of the address held that holds text written back, trimmed, in upper
// case.
inline constexpr std::array<const char16_t*, 4> kAddressBoxIds = {u"txtAdd", u"txtAdd2", u"txtAdd3", u"txtAdd4"};
// The texts of the four boxes for an address (toolkit::AddressBoxes::Shown).
std::vector<BStr> AddressBoxLines(const BStr& address);

// ---- the other tab pages' steps (entered by the component) and their rules ----
void SaveVehiclePage(ProposalComponent& cx, const dom::DocumentPtr& page);
void RestoreVehiclePage(ProposalComponent& cx, const dom::DocumentPtr& page, dom::Window& window);
// The make chosen: the model details cleared, the rated premium to be calculated again.
void ChangeVehicleMake(ProposalComponent& cx, const dom::DocumentPtr& page);
void ClearModelDetails(const dom::DocumentPtr& page);
// The identity-number tests of the insured's row of the named persons (the toolkit's rules).
bool IsNewNRIC(BStrView text);
bool IsOldNRIC(BStrView text);
void SaveNCDPage(ProposalComponent& cx, const dom::DocumentPtr& page);
void RestoreNCDPage(ProposalComponent& cx, const dom::DocumentPtr& page, dom::Window& window);
// The NCD page's "yes" and "no" states of the previous insurer.
void ApplyPreviousInsurerYes(ProposalComponent& cx, const dom::DocumentPtr& page);
void ApplyPreviousInsurerNo(const dom::DocumentPtr& page);
void SavePremiumPage(ProposalComponent& cx, const dom::DocumentPtr& page);
void RestorePremiumPage(ProposalComponent& cx, const dom::DocumentPtr& page, dom::Window& window);
void SaveRatedPremiumPage(ProposalComponent& cx, const dom::DocumentPtr& page);
void RestoreRatedPremiumPage(ProposalComponent& cx, const dom::DocumentPtr& page, dom::Window& window);
void SaveGoodsPage(ProposalComponent& cx, const dom::DocumentPtr& page);
void RestoreGoodsPage(ProposalComponent& cx, const dom::DocumentPtr& page, dom::Window& window);
void ApplyModificationRule(const dom::DocumentPtr& page);
void SaveDriversPage(ProposalComponent& cx, const dom::DocumentPtr& page);
void RestoreDriversPage(ProposalComponent& cx, const dom::DocumentPtr& page, dom::Window& window);
// The four declaration rules of the driver declarations page.
void ApplyInsuranceRefusalRule(ProposalComponent& cx, const dom::DocumentPtr& page);
void ApplyTrafficOffenceRule(ProposalComponent& cx, const dom::DocumentPtr& page);
void ApplyLicenceSuspendedRule(ProposalComponent& cx, const dom::DocumentPtr& page);
void ApplyPreviousClaimRule(ProposalComponent& cx, const dom::DocumentPtr& page);

// ---- the record strings (184 slots joined by U+FFFE); empty after an error, which is shown ----
BStr BuildSaveString(ProposalComponent& cx);
BStr BuildSnapshotString(ProposalComponent& cx);
std::int32_t FlagDigit(bool flag);
// The named-driver plan code of the category for the any-driver flag and the upper bound of the
// named drivers.
BStr GetDriverPlanCode(ProposalComponent& cx, bool anyDriver, std::int32_t driverUpperBound);

// ---- the named-driver and extended-cover rules ----
void SyncNamedDriverCovers(ProposalComponent& cx, std::int32_t driverCount);
void CheckNamedDriverCovers(ProposalComponent& cx);
void EnsureAllRidersCover(ProposalComponent& cx, bool showMessage);

// ---- the extended-cover grid of the premium pages ----
// The grid drawn again from the record's covers, their method and minimum premium read again from
// the catalogue; raises 91 when the component holds no grid.
void RebuildExtCoverGrid(ProposalComponent& cx);
// The method and minimum premium of every cover read again from the catalogue.
void RefreshExtCoverDetails(ProposalComponent& cx);

// ---- helpers of the pages ----
// Two amounts added, with two decimals and grouping; empty when either is empty.
BStr AddAmounts(const BStr& a, const BStr& b);
// A sum insured in whole units with grouping, as the proposal shows, writes, prints and issues it
// (53,000.50 is 53,001), so that what is rated is what is written; a text that is no number stays
// as it is, for the sum-insured check to refuse.
BStr WholeSumInsured(const BStr& amount);
// Years from the date to the server's current date (year minus year); "" raises 13.
std::int32_t GetYearsSince(const BStr& dateText);
// The occupation code of an occupation text (ignoring case) in the occupation search list; the
// default occupation (1009) for "" or no match.
BStr FindOccupationCode(ProposalComponent& cx, const BStr& text);
BStr GetInsuredName(const ProposalComponent& cx);
// The previous insurers of the NCD page's search: "[NONE]" first, then the server's.
BStr GetPreviousInsurerList();
// "Data on [tab] is incomplete!" and the tab focused ("RMTPremium" is named "Premium").
void ShowIncompleteTab(dom::Window& window, const BStr& tabId);
bool CheckOccupationAndIdentity(ProposalComponent& cx, dom::Window& window);
void ShowProposalTitle(ProposalComponent& cx, dom::Window& window, const BStr& detail);
// The number without the agent code in front ("A0001/P0001" gives "P0001").
BStr StripAgentPrefix(const BStr& documentNumber);
BStr GetClaimCount(const ProposalRecord& r);
BStr GetDangerousGoodsInd(const ProposalRecord& r);
std::int32_t GetCategoryCode(std::int32_t category);

}  // namespace pelmar::proposal::modProposal
