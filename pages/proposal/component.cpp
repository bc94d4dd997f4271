// The proposal component: the entry the grids and the shared cover-note procedures work on.
#include "pages/entry/tab_ids.h"
#include "pages/proposal/mod_proposal.h"
#include "pages/proposal/proposal_state.h"
#include "pages/toolkit/grids/claim.h"
#include "pages/toolkit/grids/driver.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/shared_objects.h"

namespace pelmar::proposal {

namespace cn = covernote::modCoverNote;

// The tab pages' steps are the module's.
ProposalComponent::ProposalComponent() {
  // Each tab id maps to its save and restore pair. Tabs not listed here get no entry from this
  // constructor.
  Steps[kTabProposer] = {modProposal::SaveProposerPage, modProposal::RestoreProposerPage};
  Steps[kTabVehicle] = {modProposal::SaveVehiclePage, modProposal::RestoreVehiclePage};
  Steps[kTabNCD] = {modProposal::SaveNCDPage, modProposal::RestoreNCDPage};
  Steps[kTabPremium] = {modProposal::SavePremiumPage, modProposal::RestorePremiumPage};
  Steps[kTabRatedPremium] = {modProposal::SaveRatedPremiumPage, modProposal::RestoreRatedPremiumPage};
  Steps[kTabGoods] = {modProposal::SaveGoodsPage, modProposal::RestoreGoodsPage};
  Steps[kTabDriver] = {modProposal::SaveDriversPage, modProposal::RestoreDriversPage};
}
ProposalComponent::~ProposalComponent() = default;

BStr ProposalComponent::ClassGroup() const {
  // Any category other than motorcycle or commercial vehicle, including an unset one, falls back
  // to PRIVATE.
  if (State.ProposalCategory == kMotorcycle) return u"MOTORCYCLE";
  if (State.ProposalCategory == kCommercialVehicle) return u"COMMERCIAL";
  return u"PRIVATE";
}

uiutility::IValidation& ProposalComponent::SharedValidation() {
  return toolkit::modStdUI::SharedValidation(Toolkit_);
}

toolkit::grids::GridElements ProposalComponent::Elements(toolkit::grids::GridKind kind) {
  // The page is held weakly. Once the page is gone, every grid kind gets empty elements instead of
  // a dangling document.
  dom::DocumentPtr doc = LoadedPage.lock();
  if (!doc) return {};
  // Each grid kind maps to its header, body and delete-link elements on the loaded page. A kind
  // not handled falls through to empty elements.
  switch (kind) {
    case toolkit::grids::GridKind::Claim:
      return {doc->GetElementById(u"AccHeaderTbl"), doc->GetElementById(u"AccTbl"),
              doc->GetElementById(u"lnkAccDelete")};
    case toolkit::grids::GridKind::Driver:
      return {doc->GetElementById(u"NPersonHeader"), doc->GetElementById(u"NPerson"),
              doc->GetElementById(u"lnkNPDelete")};
    case toolkit::grids::GridKind::ExtCover:
      return {doc->GetElementById(u"divExtCoverHeader"), doc->GetElementById(u"divExtCover"),
              doc->GetElementById(u"lnkExtDelete")};
  }
  return {};
}

BStr ProposalComponent::CurrentPage() {
  // The shared procedures know the Vehicle tab by the cover-note screen's id.
  if (State.CurrentTab == kTabVehicle) return covernote::kTabVehicle;
  // Any tab other than Vehicle passes its own id through unchanged.
  return State.CurrentTab;
}

// Only the rated-premium tab sets RatedPremiumTab; any other id clears it. BuildCoverNoteFields
// reads this flag to decide whether to reset the rating factors.
void ProposalComponent::SetPremiumTab(const BStr& tabId) { State.RatedPremiumTab = tabId == kTabRatedPremium; }

cn::ExtendedCoverLists ProposalComponent::ExtendedCovers() {
  ProposalRecord& r = Record;
  // Bundles the record's parallel extended-cover lists and totals, together with the state's
  // user-premium flag, in ExtendedCoverLists' field order.
  return {r.ExtCodes,   r.ExtSumsInsured,       r.ExtPercentages,       r.ExtPremiums,      r.ExtMinPremiums,
          r.ExtMethods, State.ExtUserPremium,   r.TotalExtSumInsured,   r.TotalExtPremium};
}

cn::NamedDriverLists ProposalComponent::NamedDrivers() {
  ProposalRecord& r = Record;
  // Entry i of each of these eight lists belongs to the same driver; BuildCoverNoteFields reads
  // them by that shared index.
  return {r.DriverNames,  r.DriverICNos,   r.DriverDOBs,        r.DriverLicenceDates,
          r.DriverLicenceNos, r.DriverGenders, r.DriverOccupations, r.DriverRelationships};
}

cn::ClaimLists ProposalComponent::Claims() {
  ProposalRecord& r = Record;
  return {r.ClaimDates, r.ClaimVehicleNos, r.ClaimInsurers, r.ClaimNatures, r.ClaimAmounts};
}

cn::PreviousInsurance ProposalComponent::PreviousInsurer() {
  ProposalRecord& r = Record;
  return {r.HasPreviousInsurer, r.ExInsurer,      r.ExInsurerBranch, r.ExPolicyNo, r.ExVehicleNo,
          r.ExEffectiveDate,    r.ExExpiryDate,   r.NoNCDRemarks,    r.ExNCDCode,  r.ExNCDText};
}

cn::SumsInsured ProposalComponent::Sums() {
  return {Record.VehicleSumInsured, Record.TrailerSumInsured, Record.TotalSumInsured};
}

cn::RatingFlags ProposalComponent::Rating() {
  // Mixes state flags with the component's own ncdTableStale_ and basicPremiumTyped_, in
  // RatingFlags' field order.
  return {State.ExtDetailsStale,  ncdTableStale_,        State.TariffRecalcNeeded, State.RatedRecalcNeeded,
          State.UserTariffPremium, State.UserLoadingPct, State.UserExcess,         basicPremiumTyped_};
}

void ProposalComponent::SyncNamedDriverCovers(std::int32_t driverCount) {
  // Forwards to the module function, so shared code reaches the proposal's version through the
  // component.
  modProposal::SyncNamedDriverCovers(*this, driverCount);
}

}  // namespace pelmar::proposal
