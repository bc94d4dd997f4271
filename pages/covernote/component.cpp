/*
 * Adapts the one cover-note entry state held by the component to the interfaces of the shared grid
 * and entry procedures. Each accessor gathers the record's parallel per-row lists and the entry's
 * flags into the grouped structure that modCoverNote expects. Every page of the component
 * therefore reads and writes the same record. Setting the premium tab is the one method here that
 * applies a rule of its own, and grid lookups go through whichever tab page is loaded at that
 * moment.
 */
#include "pages/covernote/component.h"

#include "pages/entry/tab_ids.h"
#include "pages/covernote/mod_cover_note.h"
#include "pages/toolkit/shared_objects.h"

namespace pelmar::covernote {

// The Validation object comes from the component's toolkit state, so all its pages share one.
uiutility::IValidation& CoverNoteComponent::SharedValidation() {
  return toolkit::modStdUI::SharedValidation(toolkit_);
}

void CoverNoteComponent::SetPremiumTab(const BStr& tabId) {
  // Only a change of tab clears IsPremiumCalculated: choosing the tab already in use keeps a
  // calculated premium.
  if (entry_.PremiumTab != tabId) entry_.IsPremiumCalculated = false;
  entry_.PremiumTab = tabId;
  entry_.IsRatedPremiumTab = tabId == kTabRatedPremium;
}

toolkit::grids::GridElements CoverNoteComponent::Elements(toolkit::grids::GridKind kind) {
  // The elements are looked up in the tab page loaded now; once that document is gone, LoadedPage
  // returns null.
  return modCoverNote::TabGridElements(LoadedPage(), kind);
}

modCoverNote::ExtendedCoverLists CoverNoteComponent::ExtendedCovers() {
  CoverNoteRecord& r = entry_.Record;
  return {r.ExtCodes,   r.ExtSumInsureds,       r.ExtPercentages, r.ExtPremiums, r.ExtMinPremiums,
          r.ExtMethods, entry_.UserInExtPrms, r.TotalExtSumIns, r.TotalExtPrem};
}

modCoverNote::NamedDriverLists CoverNoteComponent::NamedDrivers() {
  CoverNoteRecord& r = entry_.Record;
  return {r.NamedDriverNames,      r.NamedDriverICNos,   r.NamedDriverDOBs,        r.NamedDriverLicenceDates,
          r.NamedDriverLicenceNos, r.NamedDriverGenders, r.NamedDriverOccupations, r.NamedDriverRelationships};
}

modCoverNote::ClaimLists CoverNoteComponent::Claims() {
  CoverNoteRecord& r = entry_.Record;
  return {r.ClaimDates, r.ClaimVehicleNos, r.ClaimInsurers, r.ClaimNaturesOfLoss, r.ClaimAmounts};
}

modCoverNote::PreviousInsurance CoverNoteComponent::PreviousInsurer() {
  CoverNoteRecord& r = entry_.Record;
  return {r.ExInsurerYes, r.ExInsurer, r.ExInsurerBranch, r.ExPolicyNo,   r.ExVehNo,
          r.ExEffDate,    r.ExExpDate, r.NoNCDRemarks,    r.ExNCD,        r.ExNCDText};
}

modCoverNote::SumsInsured CoverNoteComponent::Sums() {
  CoverNoteRecord& r = entry_.Record;
  return {r.VehicleSumInsured, r.TrailerSumInsured, r.TotalSumInsured};
}

modCoverNote::RatingFlags CoverNoteComponent::Rating() {
  CoverNoteEntryState& s = entry_;
  return {s.ExtCoverTableStale,  s.NCDTableStale, s.PremiumFactorsChanged, s.RatedPremiumRecalcNeeded,
          s.TariffPremiumEdited, s.LoadingEdited, s.ExcessEdited,          s.RatedPremiumFactorsChanged};
}

// Hands this host to the module's rule, which reads the named-driver and cover lists back through
// it.
void CoverNoteComponent::SyncNamedDriverCovers(std::int32_t driverCount) {
  modCoverNote::SyncNamedDriverCovers(*this, driverCount);
}

}  // namespace pelmar::covernote
