// The quotation component: the entry the extended-cover grid and the shared cover-note procedures
// work on.
#include "pages/quotation/mod_qtt.h"
#include "pages/quotation/quotation_state.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/shared_objects.h"

namespace pelmar::quotation {

namespace cn = covernote::modCoverNote;

// Defined in this file, where ext_cover.h is included, so destroying the component also destroys
// its held grid with the ExtCover type complete.
QuotationComponent::QuotationComponent() = default;
QuotationComponent::~QuotationComponent() = default;

// Validation is taken from the toolkit's shared objects. IsCoverComplete uses it for the capacity
// check, and SaveScopeOfCoverKind uses it for the scope lookup.
uiutility::IValidation& QuotationComponent::SharedValidation() { return toolkit::modStdUI::SharedValidation(Toolkit_); }

// Only the extended-cover grid has elements; any other kind gets an empty set. While the loaded
// page is alive, its elements are looked up by id on every call.
toolkit::grids::GridElements QuotationComponent::Elements(toolkit::grids::GridKind kind) {
  if (kind != toolkit::grids::GridKind::ExtCover) return {};
  dom::DocumentPtr doc = LoadedPage.lock();
  // The loaded page has expired, so the kept header and body are given without a delete link.
  if (!doc) return {State.ExtGridHeader, State.ExtGridBody, nullptr};
  return {doc->GetElementById(u"divExtCoverHeader"), doc->GetElementById(u"divExtCover"),
          doc->GetElementById(u"lnkExtDelete")};
}

// The record's six cover lists are bundled with State's user-premium flags and the record's two
// totals. The shared cover-note procedures then add and remove covers on this quotation's own
// data.
cn::ExtendedCoverLists QuotationComponent::ExtendedCovers() {
  QuotationRecord& r = Record;
  return {r.ExtCodes,   r.ExtSumsInsured,           r.ExtPercentages,     r.ExtPremiums,     r.ExtMinPremiums,
          r.ExtMethods, State.ExtUserPremiumFlags, r.TotalExtSumInsured, r.TotalExtPremium};
}

// Items 0 to 7 of unused_.lists serve as the driver lists, and items 8 to 12 serve as Claims. The
// two sets never share a list.
cn::NamedDriverLists QuotationComponent::NamedDrivers() {
  auto& l = unused_.lists;
  return {l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7]};
}

cn::ClaimLists QuotationComponent::Claims() {
  auto& l = unused_.lists;
  return {l[8], l[9], l[10], l[11], l[12]};
}

cn::PreviousInsurance QuotationComponent::PreviousInsurer() {
  auto& t = unused_.texts;
  // The seven texts come from unused_, but the NCD percentage and text come from the record.
  return {unused_.hasExInsurer, t[0], t[1], t[2], t[3], t[4], t[5], t[6], Record.NCDPct, Record.NCDText};
}

cn::SumsInsured QuotationComponent::Sums() {
  return {Record.VehicleSumInsured, Record.TrailerSumInsured, unused_.totalSumInsured};
}

cn::RatingFlags QuotationComponent::Rating() {
  bool* f = unused_.flags;
  // unused_.flags is mixed with State's typed-value flags, in the order RatingFlags declares.
  return {f[0], f[1], State.PremiumFactorsChanged, f[2], State.TariffPremiumTyped, State.LoadingPctTyped,
          State.ExcessTyped, f[3]};
}

// The quotation names no drivers; its driver covers follow the number of drivers typed.
void QuotationComponent::SyncNamedDriverCovers(std::int32_t driverCount) {
  modQtt::ApplyDriverCoverRules(*this, driverCount);
}

}  // namespace pelmar::quotation
