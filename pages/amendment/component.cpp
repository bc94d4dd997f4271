// The amendment component: the entry the grids and the shared cover-note procedures work on.
#include "pages/amendment/amendment_state.h"
#include "pages/amendment/mod_cn_amend_adm.h"
#include "pages/entry/entry_procedures.h"
#include "pages/toolkit/grids/claim.h"
#include "pages/toolkit/grids/driver.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/shared_objects.h"

namespace pelmar::amendment {

namespace cn = covernote::modCoverNote;

AmendmentComponent::AmendmentComponent() = default;
// Both are defaulted here, where the ExtCover, Driver and Claim headers are included, because a
// unique_ptr member can only be destroyed where its pointee is a complete type.
AmendmentComponent::~AmendmentComponent() = default;

uiutility::IValidation& AmendmentComponent::SharedValidation() {
  // The validation object is resolved through the toolkit from this component's own Toolkit_ state
  // rather than held as a member.
  return toolkit::modStdUI::SharedValidation(Toolkit_);
}

toolkit::grids::GridElements AmendmentComponent::Elements(toolkit::grids::GridKind kind) {
  // LoadedPage is held weakly, so once the page in view has been released, lock yields null and
  // TabGridElements receives that null.
  return cn::TabGridElements(LoadedPage.lock(), kind);
}

cn::ExtendedCoverLists AmendmentComponent::ExtendedCovers() {
  CoverNoteAmendmentRecord& r = State.Record;
  ExtendedCoverGroup& e = r.ExtendedCovers;
  // Bundles the record's six extended-cover columns with the state's per-row UserInExtPrm flags
  // and the record's two totals, in the order ExtendedCoverLists expects.
  return {e.ExtCode,   e.ExtSumInsured,    e.ExtPercentage,  e.ExtPremium,  e.ExtMinPremium,
          e.ExtMethod, State.UserInExtPrm, r.TotalExtSumIns, r.TotalExtPrem};
}

cn::NamedDriverLists AmendmentComponent::NamedDrivers() {
  NamedDriverGroup& d = State.Record.NamedDrivers;
  return {d.NamedDriver, d.ICNo, d.DOB, d.LicenceDate, d.LicenceNo, d.Gender, d.Occupation, d.Relationship};
}

cn::ClaimLists AmendmentComponent::Claims() {
  ClaimGroup& c = State.Record.Claims;
  return {c.ClaimDate, c.VehicleNo, c.Insurer, c.NatureOfLoss, c.Amount};
}

cn::PreviousInsurance AmendmentComponent::PreviousInsurer() {
  CoverNoteAmendmentRecord& r = State.Record;
  return {r.HasExInsurer, r.ExInsurer, r.ExInsurerBranch, r.ExPolicyNo, r.ExVehNo,
          r.ExEffDate,    r.ExExpDate, r.NoNCDRemarks,    r.ExNCD,      r.ExNCDText};
}

cn::SumsInsured AmendmentComponent::Sums() {
  return {State.Record.VehicleSumInsured, State.Record.TrailerSumInsured, State.Record.TotalSumInsured};
}

// By meaning: the tariff flag is TariffFactorsChanged, the rated flag PremiumFactorsChanged.
cn::RatingFlags AmendmentComponent::Rating() {
  AmendmentEntryState& s = State;
  // These entries are positional: the third is the tariff flag and the fourth the rated flag, so
  // swapping any of these bools would exchange their meanings without a compile error.
  return {s.ExtCoverTableStale, s.NCDTableStale, s.TariffFactorsChanged, s.PremiumFactorsChanged,
          s.KeepTariffPremium,  s.KeepLoading,   s.KeepExcess,           s.KeepBasicPremium};
}

void AmendmentComponent::SyncNamedDriverCovers(std::int32_t driverCount) {
  modCNAmendAdm::SyncNamedDriverCovers(*this, driverCount);
}

}  // namespace pelmar::amendment
