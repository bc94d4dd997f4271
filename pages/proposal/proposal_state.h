#pragma once
// The module state of proposal entry beside the record: the frame's session values and flags,
// the rule and prompt flags of the pages, the option lists and system parameters the frame loads
// at start, and the component that holds them all with the record and the toolkit state.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "pages/entry/entry_host.h"
#include "pages/entry/rating_input.h"
#include "pages/proposal/proposal_record.h"
#include "pages/toolkit/toolkit_state.h"
#include "platform/automation/ustring.h"
#include "platform/dom/dom.h"

namespace pelmar::toolkit::grids {
class ExtCover;
class Driver;
class Claim;
}  // namespace pelmar::toolkit::grids

namespace pelmar::proposal {

// ---- tab ids of the frame ----
inline constexpr char16_t kTabBase[] = u"Base";
inline constexpr char16_t kTabProposer[] = u"Proposer";
inline constexpr char16_t kTabVehicle[] = u"Vehicle";
inline constexpr char16_t kTabGoods[] = u"Goods";
inline constexpr char16_t kTabDriver[] = u"Driver";
inline constexpr char16_t kTabNCD[] = u"NCD";
inline constexpr char16_t kTabPremium[] = u"Premium";
inline constexpr char16_t kTabRatedPremium[] = u"RMTPremium";
inline constexpr char16_t kTabAssess[] = u"Assess";

// ---- categories ----
inline constexpr std::int32_t kPrivateCar = 0;
inline constexpr std::int32_t kMotorcycle = 1;
inline constexpr std::int32_t kCommercialVehicle = 2;

// The system parameters the frame reads at start and the rules use.
struct ProposalParameters {
  BStr DefaultScopeOfCover;      // 1011
  BStr DefaultNamedDriver;       // 1030: the first named driver of a private car with a named-driver scope
  BStr DefaultDriverName;        // 1062: the named driver of the driver rules
  BStr DefaultStampDuty;         // 1026, with two decimals
  BStr DefaultOccupation;        // 1009
  BStr DefaultServiceTax;        // 1025, with two decimals
  BStr NewRegistrationMarker;    // 1031
  BStr Parameter1034;            // 1034
  BStr PrivateUse;               // 1065
  BStr CompanyUse;               // 1066
};

// The option lists of the frame, kept for the tab pages (records of fields joined by U+FFFE).
struct ProposalLists {
  std::vector<BStr> Classes, ScopesOfCover, States, Nationalities, TownAreas, RiskLocations, OccupationSearch,
      Occupations, MortgageeSearch, SecurityDevices, FixedLinePrefixes, MobilePrefixes, TariffRegions, Genders;
};

struct ProposalState {
  // ---- the frame ----
  BStr CurrentTab = kTabBase;
  std::int32_t ProposalCategory = kPrivateCar;
  BStr MotorcycleClassName;
  BStr SessionUserId, SessionAgentCode, SessionAgentType;
  BStr EntryAgentCode;
  BStr ReadOnlyInd, TransactionPasswordInd, CNPaymentInfoInd;
  BStr AgentBarredInd;
  BStr AgentTariffRegion;
  BStr LastValidSaveString;
  bool RecordValidated = false;
  BStr SnapshotString;
  // The record as read with its cover note (the commercial form prints from it).
  ProposalRecord SnapshotRecord;
  bool CoverNoteGenerated = false;
  // The last proposal write went unanswered (the server may have written it): a new proposal is
  // written again only after the user's confirmation. Cleared by a write answered and a reset.
  bool WriteUnconfirmed = false;
  bool RatedPremiumTab = false;
  bool ShowRuleMessages = false;
  bool ContactPromptShown = false;
  bool TabPhonePromptShown = false;
  bool EmailPromptShown = false;
  bool DialogOpen = false;
  BStr EnquiryResult;
  BStr PageBackColour;

  // ---- the calculation and the rules ----
  bool TariffRecalcNeeded = false;
  bool RatedRecalcNeeded = false;
  std::int32_t LastTariffStatus = 0;
  // The status of the last rated calculation, kept as LastTariffStatus is for the tariff: 99 while
  // a call is under way or its answer is being applied, then the returned status; 0 before the
  // first call. Its answer is in the record only after 0 or 8 (RatedCalculationApplied).
  std::int32_t LastRatedStatus = 0;
  bool RatedCalculationApplied() const { return LastRatedStatus == 0 || LastRatedStatus == 8; }
  // The rating input of the premium held (the last calculation applied, or the proposal or
  // quotation read); a save, print or issue calculates again when the values about to be written
  // build another (premium_calc.h).
  covernote::premium_calc::KeptRatingInput RatingInput;
  bool ExtCoverChanged = false;
  bool UserTariffPremium = false;
  bool UserLoadingPct = false;
  bool UserStampDuty = false;
  bool UserExcess = false;
  bool SecondDriverPromptShown = false;
  bool PhonePromptShown = false;
  bool ExtDetailsStale = false;
  std::vector<bool> ExtUserPremium{false};
  // The extended-cover grid's two row markers; -1 is none.
  std::int32_t ExtCoverRow = -1;
  std::int32_t ExtCoverRowStart = -1;
  // The Proposer page's flags the reset clears or sets.
  bool NewAddress = false;
  bool InsuredTypeSwitched = false;
  bool NewIdentityCard = false;
  // The extended-cover catalogue of the class and scope of cover.
  TextList ExtCoverCatalogue;
  // The NCD table of the class (rows code U+FFFE text) and the flags that have the Proposer
  // page's page-to-record step load it and the catalogue again.
  TextList NCDTable;
  bool NCDScaleStale = false;
  bool ExtCoverCatalogueStale = false;
  // The date from which the rated premium tab is used (parameter 1127), once read.
  BStr NewPremiumDate;
  // The named persons counted at the Vehicle page's last save (1 at each load of that page).
  std::int32_t SavedNamedDriverCount = 1;
  // The Vehicle page's make list (fetched once, kept while not empty) and body list (fetched at
  // each load, for the body search); the NCD page's insurer list for its search.
  BStr VehicleMakeText, VehicleBodyText, InsurerList;
  // The tariff page's service tax percentage and stamp duty as last shown (by its restore or by
  // the blur of their boxes).
  BStr ShownServiceTaxPct, ShownStampDuty;
  // What a premium page does at its next load: page id, U+FFFE, action, U+FFFE, message.
  BStr PendingPremiumAction;
  // The driving age last stored by a licence-date check of the named-persons grid.
  BStr MinDrivingAge;

  // ---- the direct issue ----
  // The proposal and premium the online payment reference of the record was taken for: a retry
  // of the same issue does not take the payment again.
  BStr PaidProposalNo, PaidAmount;

  // ---- the clients of a read ----
  ClientRecord StoredClient, EnteredClient;

  ProposalParameters Parameters;
  ProposalLists Lists;
};

class ProposalComponent;

// The page-to-record and record-to-page steps of one tab page, run by the frame's dispatch
// (modProposal::SavePageToRecord, RestorePageFromRecord); each tab page's own steps are entered
// here by the page's code. A tab id without steps does nothing.
struct PageSteps {
  std::function<void(ProposalComponent&, const dom::DocumentPtr&)> save;
  std::function<void(ProposalComponent&, const dom::DocumentPtr&, dom::Window&)> restore;
};

// The proposal component: the record, the module state, the toolkit state and the grids, shared
// by the frame page and its tab pages. It is the entry the shared cover-note procedures and the
// grids work on (their tab ids are the cover-note screen's: the Vehicle tab answers as that
// screen's Vehicle tab).
class ProposalComponent : public dom::ComponentContext, public covernote::modCoverNote::EntryHost {
 public:
  ProposalComponent();
  ~ProposalComponent() override;

  ProposalRecord Record;
  ProposalState State;
  toolkit::ToolkitState Toolkit_;
  std::unique_ptr<toolkit::grids::ExtCover> ExtCoverGrid;
  std::unique_ptr<toolkit::grids::Driver> NamedDriverGrid;
  std::unique_ptr<toolkit::grids::Claim> ClaimsGrid;
  // The steps of the tab pages by tab id.
  std::map<BStr, PageSteps> Steps;
  // The document of the tab page now loaded, for the grids' elements.
  std::weak_ptr<dom::Document> LoadedPage;

  // "PRIVATE", "MOTORCYCLE" or "COMMERCIAL" by category.
  BStr ClassGroup() const;

  // ---- GridHost ----
  BStr InsuredName() const override { return Record.InsuredName; }
  BStr SavedTransactionType() override { return u"N"; }
  BStr SavedEffectiveDate() override { return Record.EffectiveDate; }
  BStr SavedClassType() override { return ClassGroup(); }
  BStr CompanyDriverName() override { return State.Parameters.DefaultDriverName; }
  std::vector<BStr> GenderList() override { return State.Lists.Genders; }
  std::vector<BStr> OccupationList() override { return State.Lists.Occupations; }
  BStr MinDrivingAge() override { return State.MinDrivingAge; }
  void SetMinDrivingAge(const BStr& age) override { State.MinDrivingAge = age; }
  void SetNewICInUse(bool inUse) override { State.NewIdentityCard = inUse; }
  std::int32_t TrackedExtCoverRow() override { return State.ExtCoverRow; }
  void SetTrackedExtCoverRow(std::int32_t row) override { State.ExtCoverRow = row; }
  std::int32_t TrackedExtCoverRowStart() override { return State.ExtCoverRowStart; }
  void SetTrackedExtCoverRowStart(std::int32_t row) override { State.ExtCoverRowStart = row; }
  toolkit::ToolkitState& Toolkit() override { return Toolkit_; }
  uiutility::IValidation& SharedValidation() override;
  toolkit::grids::GridElements Elements(toolkit::grids::GridKind kind) override;

  // ---- EntryHost ----
  BStr CurrentPage() override;
  void SetPremiumTab(const BStr& tabId) override;
  BStr TransactionType() override { return u"N"; }
  BStr EffectiveDate() override { return Record.EffectiveDate; }
  BStr BaseExpiryDate() override { return BStr(); }
  BStr ClassType() override { return ClassGroup(); }
  BStr ClassCode() override { return Record.ClassCode; }
  BStr MotorCoverCode() override { return Record.ScopeOfCover; }
  std::int32_t DeclineCode() override { return State.LastTariffStatus; }
  covernote::modCoverNote::ExtendedCoverLists ExtendedCovers() override;
  TextList& ExtCoverCatalogue() override { return State.ExtCoverCatalogue; }
  covernote::modCoverNote::NamedDriverLists NamedDrivers() override;
  covernote::modCoverNote::ClaimLists Claims() override;
  covernote::modCoverNote::PreviousInsurance PreviousInsurer() override;
  covernote::modCoverNote::SumsInsured Sums() override;
  covernote::modCoverNote::RatingFlags Rating() override;
  toolkit::grids::Driver* DriverGrid() override { return NamedDriverGrid.get(); }
  toolkit::grids::Claim* ClaimGrid() override { return ClaimsGrid.get(); }
  void SyncNamedDriverCovers(std::int32_t driverCount) override;

 private:
  // Flags the shared procedures move that proposal entry keeps no use for.
  bool ncdTableStale_ = false;
  bool basicPremiumTyped_ = false;
};

}  // namespace pelmar::proposal
