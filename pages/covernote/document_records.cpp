// The records of the four document reads and their mappings into the entry. Each record layout is
// one table of positions: field, conversion and the entry members it fills.
#include <array>

#include "pages/covernote/document_read.h"
#include "pages/covernote/mod_cover_note.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/clock.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"

namespace pelmar::covernote {

// Raises error 91 when no window has been attached to the site, so callers always receive a usable
// reference and never have to test for null themselves.
dom::Window& CoverTabSite::Window() const {
  if (!window) RaiseError(91);
  return *window;
}

// The page's own refresh routine takes precedence. Without one, and with a page, the tab is
// rebuilt from the entry by RestoreCoverTab. With neither, the call does nothing.
void CoverTabSite::Refresh(CoverNoteComponent& cx) const {
  if (RefreshCoverTab)
    RefreshCoverTab();
  else if (page)
    modCoverNote::RestoreCoverTab(cx, page);
}

namespace coverread {
namespace {

using R = CoverNoteRecord;
using S = CoverNoteEntryState;
using toolkit::modStdFunc::Split;

// Each row of a layout names one conversion. Convert applies it once, before the value reaches any
// of the row's targets.
enum class Conv {
  Copy,
  NoDashes,
  Upper,
  Date,        // "dd-MMM-yyyy"; "" stays ""; a text that is no date stays as it is
  StrictDate,  // "dd-MMM-yyyy"; "" stays ""; a text that is no date fails the mapping
  Dec2,        // number with two decimals and grouping; "" or no number fails the mapping
  // Same as Dec2, but rounded to whole numbers, with the same failure on blank or non-numeric
  // text.
  Dec0,
  // Only text that is exactly empty is replaced. Blank text made of spaces passes through
  // unchanged, as it does for NinetyNineIfEmpty.
  ZeroIfEmpty,
  NinetyNineIfEmpty,
  LicenceDate,  // kept when its year is not before 1900, else ""
};

// One layout row: a record position, its conversion, up to four record members, and one optional
// entry-state member. All of them receive the same converted text.
struct FieldMap {
  int field;
  Conv conv;
  // Value-initialised, so unused slots are null pointers, which Apply skips.
  std::array<BStr R::*, 4> record{};
  BStr S::* state = nullptr;
};

// F, F2, FS and OnlyState fill the first one or two slots of the target array and leave the rest
// null. OnlyState writes nothing into the record, only into the entry state.
FieldMap F(int field, BStr R::* target, Conv conv = Conv::Copy) { return {field, conv, {target}}; }
FieldMap F2(int field, BStr R::* a, BStr R::* b, Conv conv = Conv::Copy) { return {field, conv, {a, b}}; }
FieldMap FS(int field, BStr R::* a, BStr S::* state, Conv conv = Conv::Copy) { return {field, conv, {a}, state}; }
FieldMap OnlyState(int field, BStr S::* state, Conv conv = Conv::Copy) { return {field, conv, {}, state}; }
// One rate field is copied into four members: the gross-premium percentage, GSTResultAmount1, the
// transfer-fee percentage and the other-charge percentage all end up with identical text.
FieldMap GstRate(int field) {
  return {field, Conv::Copy,
          {&R::GSTGrossPremiumPercentage, &R::GSTResultAmount1, &R::GSTTransferFeePercentage,
           &R::GSTOthChargePercentage}};
}

// Bounds-checked read that returns a copy. A position at or beyond the record's size raises error
// 9, so a short record stops a mapping at its first unreachable row, with the earlier rows already
// written.
BStr Field(const std::vector<BStr>& record, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= record.size()) RaiseError(9);
  return record[static_cast<std::size_t>(index)];
}

// Both tests are needed. The trim test rejects blank text that IsNumeric might accept, and either
// failure raises 13. For example, "7" with two digits becomes "7.00".
BStr Number(const BStr& text, int digits) {
  if (!vb::IsNumeric(Variant(text)) || vb::Trim(text).empty()) RaiseError(13);
  return vb::FormatNumber(Variant(vb::CDbl(Variant(text))), digits);
}

// Date formats only text that IsDate accepts and hands back anything else untouched. StrictDate
// passes every text to FormatDate and leaves the judgement to it.
BStr Convert(const BStr& text, Conv conv) {
  switch (conv) {
    case Conv::Copy: return text;
    case Conv::NoDashes: return vb::Replace(text, u"-", u"");
    case Conv::Upper: return vb::UCase(text);
    case Conv::Date:
      if (text.empty() || !vb::IsDate(Variant(text))) return text;
      return page::FormatDate(Variant(text));
    case Conv::StrictDate: return page::FormatDate(Variant(text));
    case Conv::Dec2: return Number(text, 2);
    case Conv::Dec0: return Number(text, 0);
    case Conv::ZeroIfEmpty: return text.empty() ? BStr(u"0") : text;
    case Conv::NinetyNineIfEmpty: return text.empty() ? BStr(u"99") : text;
    // Keeps the text when its year is 1900 or later; a year such as 1899 yields an empty licence
    // date.
    case Conv::LicenceDate: return toolkit::modStdUI::IsYearNotBefore(text, u"1900") ? text : BStr();
  }
  // Reached only for a value outside the listed conversions; the text is then returned unchanged.
  return text;
}

// Writes the fields of the table into the entry's record, or into the record given.
void Apply(CoverNoteEntryState& s, const std::vector<BStr>& record, const std::vector<FieldMap>& table,
           R* into = nullptr) {
  // The into argument lets the same layouts fill the AsRead copy for a base document. State
  // members are still written into s even then.
  R& out = into ? *into : s.Record;
  for (const FieldMap& m : table) {
    // The conversion runs before any target of the row is written. A failing row therefore leaves
    // all of its own targets as they were, while earlier rows stay written.
    BStr value = Convert(Field(record, m.field), m.conv);
    for (auto target : m.record)
      if (target) out.*target = value;
    if (m.state) s.*m.state = value;
  }
}

// The ten rating factors from the first of ten consecutive fields.
void RatingFactors(std::vector<FieldMap>& table, int first) {
  // The order must match the record: factors[i] comes from field first + i. With first = 58,
  // RMTUseRate is read from 58 and RMTRate from 67.
  BStr R::* const factors[] = {&R::RMTUseRate,         &R::RMTStateRate,      &R::RMTDriverRate,
                               &R::RMTGenderRate,      &R::RMTNCDYearRate,    &R::RMTVehicleMakeRate,
                               &R::RMTCapacityRate,    &R::RMTVehicleAgeRate, &R::RMTSumInsuredRate,
                               &R::RMTRate};
  for (int i = 0; i < 10; ++i) table.push_back(F(first + i, factors[i]));
}

// Splits on the item separator. A list field holds several items in one record field.
TextList ListOf(const BStr& field) {
  TextList items = Split(field, toolkit::modStdFunc::ItemSeparator());
  return items;
}

// The named drivers: the eight lists of their fields, or one empty row when the cover has none.
struct DriverFields {
  // Record positions of the eight driver lists, given separately by each reader because every
  // layout places them elsewhere.
  int names, icNos, occupations, dobs, licenceNos, licenceDates, genders, relationships;
};
// Reads MotorCoverCode from the entry, so it must run after the Apply that fills it. Drivers are
// mapped only for the "PRIVATE" class group with a named-driver cover; otherwise every list is
// left with one empty item.
void MapNamedDrivers(CoverNoteComponent& cx, const std::vector<BStr>& record, const DriverFields& f) {
  R& r = cx.Entry().Record;
  TextList* lists[] = {&r.NamedDriverICNos,        &r.NamedDriverOccupations, &r.NamedDriverDOBs,
                       &r.NamedDriverLicenceNos,   &r.NamedDriverLicenceDates, &r.NamedDriverGenders,
                       &r.NamedDriverRelationships};
  // Must stay in the same order as lists: fields[i] fills *lists[i], so reordering one array
  // without the other crosses the driver columns.
  const int fields[] = {f.icNos, f.occupations, f.dobs, f.licenceNos, f.licenceDates, f.genders, f.relationships};
  bool named = r.ClassGroup == u"PRIVATE" && toolkit::modStdUI::IsNamedDriverCover(cx.Toolkit(), r.MotorCoverCode);
  if (!named) {
    r.NamedDriverNames.assign(1, BStr());
    for (TextList* list : lists) list->assign(1, BStr());
    return;
  }
  BStr names = Field(record, f.names);
  // An empty names field gives one empty row. Each other empty field then gives as many empty
  // items as there are names, keeping the columns aligned; for example, two names and an empty
  // occupations field give two empty occupations.
  r.NamedDriverNames = names.empty() ? TextList(1) : ListOf(names);
  for (std::size_t i = 0; i < 7; ++i) {
    BStr value = Field(record, fields[i]);
    *lists[i] = value.empty() ? TextList(r.NamedDriverNames.size()) : ListOf(value);
  }
}

// The extended covers: four lists of their fields, companions sized to the codes. keepCompanions
// keeps the items the companions hold (the cover-note read); otherwise they start empty.
void MapExtendedCovers(CoverNoteEntryState& s, const std::vector<BStr>& record, int first, bool keepCompanions) {
  // With no cover codes, the six cover lists get one empty item and the user-premium flags one
  // false. Otherwise codes, sums insured, percentages and premiums come from four consecutive
  // fields starting at first.
  R& r = s.Record;
  BStr codes = Field(record, first);
  if (codes.empty()) {
    for (TextList* list : {&r.ExtCodes, &r.ExtSumInsureds, &r.ExtPercentages, &r.ExtPremiums, &r.ExtMethods,
                           &r.ExtMinPremiums})
      list->assign(1, BStr());
    s.UserInExtPrms.assign(1, false);
    return;
  }
  r.ExtCodes = ListOf(codes);
  r.ExtSumInsureds = ListOf(Field(record, first + 1));
  r.ExtPercentages = ListOf(Field(record, first + 2));
  r.ExtPremiums = ListOf(Field(record, first + 3));
  std::size_t n = r.ExtCodes.size();
  // resize keeps the first n items already held and pads with empty text or false. With three
  // codes and five methods held, the first three methods stay. The other branch discards whatever
  // was there.
  if (keepCompanions) {
    r.ExtMethods.resize(n);
    r.ExtMinPremiums.resize(n);
    s.UserInExtPrms.resize(n, false);
  } else {
    r.ExtMethods.assign(n, BStr());
    r.ExtMinPremiums.assign(n, BStr());
    s.UserInExtPrms.assign(n, false);
  }
}

// One empty item per claim list, the same empty shape used for drivers and covers.
void ClearClaims(R& r) {
  for (TextList* list : {&r.ClaimDates, &r.ClaimVehicleNos, &r.ClaimInsurers, &r.ClaimNaturesOfLoss, &r.ClaimAmounts})
    list->assign(1, BStr());
}

// The claim-date field alone decides. When it is empty, all five lists are cleared; otherwise five
// consecutive fields from first are split.
void MapClaims(R& r, const std::vector<BStr>& record, int first) {
  if (Field(record, first).empty()) return ClearClaims(r);
  TextList* lists[] = {&r.ClaimDates, &r.ClaimVehicleNos, &r.ClaimInsurers, &r.ClaimNaturesOfLoss, &r.ClaimAmounts};
  for (int i = 0; i < 5; ++i) *lists[i] = ListOf(Field(record, first + i));
}

// Clears the previous-insurer flag, its eight text fields and the claim lists, for reads whose
// record carries no previous insurance.
void ClearPreviousInsurance(R& r) {
  r.ExInsurerYes = false;
  for (BStr* f : {&r.ExInsurerCode, &r.ExInsurer, &r.ExInsurerBranch, &r.ExPolicyNo, &r.ExVehNo, &r.ExEffDate,
                  &r.ExExpDate, &r.NoNCDRemarks})
    f->clear();
  ClearClaims(r);
}

// A period that has already begun starts today instead, for one year less a day.
void MovePeriodToToday(R& r) {
  if (r.EffectiveDate.empty() && r.ExpiryDate.empty()) return;
  double now = vb::CDate(Variant(toolkit::modStdUI::GetCurrentDateTime()));
  if (now <= vb::CDate(Variant(r.EffectiveDate))) return;
  double today = static_cast<double>(static_cast<std::int64_t>(now));
  r.EffectiveDate = page::FormatDate(Variant::Date(today));
  r.ExpiryDate = page::FormatDate(Variant::Date(toolkit::modPrintFunc::GetOneYearExpiryDate(Variant::Date(today))));
}

// Truthiness follows the Variant's own text-to-boolean conversion.
bool ReadBoolean(const BStr& text) {
  Variant v(text);
  return v.ToBool();
}

// A mapping's error: shown, the entry reset and the tab refreshed.
template <class F>
void Guarded(CoverNoteComponent& cx, CoverTabSite& site, F body) {
  try {
    body();
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
    modCoverNote::ResetEntryState(cx, site.Window(), site.page);
    site.Refresh(cx);
    site.Window().SetStatus(u"Done");
  }
}

// Copies the record and its user-premium flags as read. AsRead is the reference copy kept apart
// from the entry that the user goes on editing.
void Snapshot(CoverNoteEntryState& s) {
  s.AsRead = s.Record;
  s.AsReadUserInExtPrms = s.UserInExtPrms;
}

// Each loader calls this last, after ClientCode has been mapped, so the routine sees the client of
// the new document.
void LoadClient(CoverTabSite& site) {
  if (site.LoadEntryClient) site.LoadEntryClient();
}

// ---- the policy record ----
const std::vector<FieldMap>& PolicyTable() {
  // Built once on first use. Rows are applied in table order, not in field order, so a short
  // record raises at the first row whose position lies past its end.
  static const std::vector<FieldMap> table = [] {
    std::vector<FieldMap> t = {
        F(2, &R::Name), F(3, &R::Address), F(4, &R::Postal), F(5, &R::Town), F(6, &R::State),
        F(7, &R::InsuredType), F(8, &R::NRIC), F(9, &R::OldNRIC), F(10, &R::DrivingLicenseNumber),
        F(11, &R::HouseTel, Conv::NoDashes), F(12, &R::BizTel, Conv::NoDashes), F(14, &R::MobileTel, Conv::NoDashes),
        F(16, &R::Email), F(17, &R::BusinessRegistration), F(18, &R::MotorCoverCode),
        F(19, &R::ServiceTaxPercentage), F(20, &R::ServiceTaxAmount), F(21, &R::StampDuty), F(22, &R::TotalPremium),
        F(24, &R::VehicleNumber), F(25, &R::TrailerNumber), F(28, &R::ClassCode),
        F2(29, &R::EffectiveDate, &R::OriginalEffectiveDate, Conv::StrictDate), F(30, &R::ExpiryDate, Conv::StrictDate),
        F(31, &R::ReadItem30), F(32, &R::Mortgagee), F(33, &R::PIAMClassCode), F(34, &R::PIAMUseCode),
        F(35, &R::VehicleSumInsured), F(36, &R::TrailerSumInsured), F(37, &R::TotalExtSumIns),
        F(38, &R::VehicleMakeCode), F(39, &R::ModelCode), F(40, &R::Model), F(41, &R::YearMade), F(42, &R::Body),
        F(43, &R::LogBookNumber), F(44, &R::Capacity), F(45, &R::VehicleUOMCode), F(46, &R::EngineNumber),
        F(47, &R::ChassisNumber), F(48, &R::SeatingCapacity), F(49, &R::PremiumResultAmount1),
        F(50, &R::PremiumResultAmount2), F(51, &R::TariffPremium), F(52, &R::AllRiderPremium),
        F2(53, &R::LoadOthPct, &R::LoadPercentage), F2(54, &R::LoadOthAmt, &R::LoadAmount), F(55, &R::NCDYear),
        FS(56, &R::NCDPercentText, &S::DocumentNCDPercentage), F(57, &R::NCDAmount)};
    // Rating factors from fields 58 to 67; the rows added next resume at 68.
    RatingFactors(t, 58);
    for (FieldMap m : {F(68, &R::BasicPremium), F(69, &R::TotalExtPrem), F(70, &R::TotalSumInsured),
                       F(71, &R::GrossPremium), FS(73, &R::ExcessAmount1, &S::DocumentExcessAmount),
                       F(79, &R::AgentCode), F(84, &R::MaritalStat), F(85, &R::VehGar),
                       F(86, &R::GSLock, Conv::ZeroIfEmpty), F(87, &R::LockType, Conv::ZeroIfEmpty),
                       F(88, &R::SafetyFeature, Conv::NinetyNineIfEmpty), F(89, &R::AuthorisedDriverCode),
                       F(93, &R::Gender), F(94, &R::MailingAddress), F(95, &R::MailingPostal), F(96, &R::MailingTown),
                       F(97, &R::MailingState), F(98, &R::ClientCode, Conv::Upper), F(99, &R::Nationality),
                       F(100, &R::LicenceClass), F(102, &R::VehColor), F(103, &R::DOB), F(107, &R::ClassUse),
                       F(108, &R::FTZ), F(117, &R::ExtraLoading)})
      t.push_back(m);
    return t;
  }();
  return table;
}
// Fields 81 to 83 and 110 to 114, after the lists.
const std::vector<FieldMap>& PolicyLateTable() {
  // Two rows write only entry state: the read option and the risk-terminated date. They do not
  // touch the record.
  static const std::vector<FieldMap> table = {
      F(81, &R::LicenseDate, Conv::LicenceDate), F(82, &R::NoOfClaims), F(83, &R::Hazard),
      OnlyState(110, &S::PolicyReadOption), OnlyState(111, &S::RiskTerminatedDate), F(112, &R::SecurityDevice),
      F(113, &R::MaintenanceFrom, Conv::StrictDate), F(114, &R::MaintenanceTo, Conv::StrictDate)};
  return table;
}
const std::vector<FieldMap>& PolicyTaxTable() {
  // Applied after a transfer or extension has zeroed its amounts; the tax amounts and rates from
  // 118 onwards are not zeroed.
  static const std::vector<FieldMap> table = {F(118, &R::GSTGrossPremiumAmount), F(119, &R::GSTTransferFeeAmount),
                                              F(120, &R::GSTResultAmount2), GstRate(121), F(123, &R::GSTTaxInv),
                                              F(124, &R::GSTDbCr)};
  return table;
}
// The short mapping of a master/fleet inclusion: the insured, cover, period, agent, client and tax.
const std::vector<FieldMap>& FleetTable() {
  // Carries no premiums and no effective date. LoadFleetPolicyRecord sets the effective date from
  // field 29 itself.
  static const std::vector<FieldMap> table = {
      F(2, &R::Name), F(3, &R::Address), F(4, &R::Postal), F(5, &R::Town), F(6, &R::State),
      F(7, &R::InsuredType), F(8, &R::NRIC), F(9, &R::OldNRIC), F(10, &R::DrivingLicenseNumber),
      F(11, &R::HouseTel, Conv::NoDashes), F(12, &R::BizTel, Conv::NoDashes), F(14, &R::MobileTel, Conv::NoDashes),
      F(16, &R::Email), F(17, &R::BusinessRegistration), F(18, &R::MotorCoverCode), F(28, &R::ClassCode),
      F(30, &R::ExpiryDate, Conv::StrictDate), F(33, &R::PIAMClassCode), F(34, &R::PIAMUseCode), F(79, &R::AgentCode),
      F(94, &R::MailingAddress), F(95, &R::MailingPostal), F(96, &R::MailingTown), F(97, &R::MailingState),
      F(98, &R::ClientCode, Conv::Upper), F(99, &R::Nationality), F(100, &R::LicenceClass), F(103, &R::DOB),
      F(107, &R::ClassUse), OnlyState(110, &S::PolicyReadOption), OnlyState(111, &S::RiskTerminatedDate),
      F(112, &R::SecurityDevice), F(113, &R::MaintenanceFrom, Conv::StrictDate),
      F(114, &R::MaintenanceTo, Conv::StrictDate), F(118, &R::GSTGrossPremiumAmount),
      F(119, &R::GSTTransferFeeAmount), F(120, &R::GSTResultAmount2), GstRate(121)};
  return table;
}

// ---- the renewal record ----
const std::vector<FieldMap>& RenewalTable() {
  // Amounts pass through Dec2 or Dec0, so a blank or non-numeric amount raises 13 and Guarded
  // resets the entry. The effective date also goes to RenewalEffectiveDate, which keeps the
  // renewal's own date after MovePeriodToToday replaces the record's.
  static const std::vector<FieldMap> table = [] {
    std::vector<FieldMap> t = {
        F(3, &R::Name), F(4, &R::Address), F(5, &R::Postal), F(6, &R::Town), F(7, &R::State),
        F(8, &R::InsuredType), F(9, &R::NRIC), F(10, &R::OldNRIC), F(11, &R::DrivingLicenseNumber),
        F(12, &R::HouseTel, Conv::NoDashes), F(13, &R::BizTel, Conv::NoDashes), F(14, &R::ReadItem10),
        F(15, &R::MobileTel, Conv::NoDashes), F(16, &R::ReadItem12), F(17, &R::Email),
        F(18, &R::BusinessRegistration), F(19, &R::MotorCoverCode), F(20, &R::ServiceTaxPercentage, Conv::Dec2),
        F(21, &R::ServiceTaxAmount, Conv::Dec2), F(22, &R::StampDuty, Conv::Dec2), F(23, &R::TotalPremium, Conv::Dec2),
        F(24, &R::VehicleNumber), F(25, &R::TrailerNumber), F(26, &R::ClassCode),
        FS(27, &R::EffectiveDate, &S::RenewalEffectiveDate, Conv::Date), F(28, &R::ExpiryDate, Conv::Date),
        F(29, &R::ReadItem30), F(30, &R::Mortgagee), F(31, &R::PIAMClassCode), F(32, &R::PIAMUseCode),
        F(33, &R::VehicleSumInsured, Conv::Dec0), F(34, &R::TrailerSumInsured, Conv::Dec0),
        F(35, &R::TotalExtSumIns, Conv::Dec0), F(36, &R::VehicleMakeCode), F(37, &R::ModelCode), F(38, &R::Model),
        F(39, &R::YearMade), F(40, &R::Body), F(41, &R::LogBookNumber), F(42, &R::Capacity, Conv::Dec2),
        F(43, &R::VehicleUOMCode), F(44, &R::EngineNumber), F(45, &R::ChassisNumber), F(46, &R::SeatingCapacity),
        F(47, &R::PremiumResultAmount1, Conv::Dec2), F(48, &R::PremiumResultAmount2, Conv::Dec2),
        F(49, &R::TariffPremium, Conv::Dec2), F(50, &R::AllRiderPremium, Conv::Dec2),
        F2(51, &R::LoadOthPct, &R::LoadPercentage, Conv::Dec2), F2(52, &R::LoadOthAmt, &R::LoadAmount, Conv::Dec2),
        F(111, &R::ExtraLoading, Conv::Dec2), F(53, &R::NCDYear),
        FS(54, &R::NCDPercentText, &S::DocumentNCDPercentage, Conv::Dec2), F(55, &R::NCDAmount, Conv::Dec2),
        F(56, &R::BasicPremium, Conv::Dec2), F(57, &R::TotalExtPrem, Conv::Dec2),
        F(58, &R::TotalSumInsured, Conv::Dec0), F(59, &R::GrossPremium, Conv::Dec2),
        F(60, &R::SummaryAmount, Conv::Dec2), F(61, &R::ExcessAmount1, Conv::Dec0), F(90, &R::Gender),
        F(81, &R::MaritalStat), F(82, &R::VehGar), F(83, &R::GSLock, Conv::ZeroIfEmpty),
        F(84, &R::LockType, Conv::ZeroIfEmpty), F(85, &R::SafetyFeature, Conv::NinetyNineIfEmpty),
        F(86, &R::AuthorisedDriverCode), F(77, &R::AgentCode, Conv::Upper), F(91, &R::MailingAddress),
        F(92, &R::MailingPostal), F(93, &R::MailingTown), F(94, &R::MailingState), F(95, &R::ClientCode, Conv::Upper),
        F(96, &R::Nationality), F(97, &R::LicenceClass), F(99, &R::VehColor), F(100, &R::DOB), F(104, &R::ClassUse),
        F(105, &R::FTZ), F(106, &R::SecurityDevice), F(107, &R::MaintenanceFrom, Conv::Date),
        F(108, &R::MaintenanceTo, Conv::Date)};
    // Rating factors from fields 67 to 76.
    RatingFactors(t, 67);
    for (FieldMap m : {F(78, &R::LicenseDate, Conv::LicenceDate), F(79, &R::NoOfClaims), F(80, &R::Hazard),
                       F(112, &R::GSTGrossPremiumAmount), F(113, &R::GSTTransferFeeAmount),
                       F(114, &R::GSTResultAmount2), GstRate(115), F(117, &R::GSTTaxInv), F(118, &R::GSTDbCr)})
      t.push_back(m);
    return t;
  }();
  return table;
}

// ---- the proposal record ----
const std::vector<FieldMap>& ProposalTable() {
  // Ends at the period. LoadProposalRecord moves the period to today between this table and the
  // vehicle table.
  static const std::vector<FieldMap> table = [] {
    std::vector<FieldMap> t = {
        F(2, &R::Name), F(3, &R::Address), F(4, &R::Postal), F(5, &R::Town), F(6, &R::State),
        F(134, &R::MailingAddress), F(135, &R::MailingPostal), F(136, &R::MailingTown), F(137, &R::MailingState),
        F(7, &R::InsuredType), F(8, &R::NRIC), F(9, &R::OldNRIC), F(11, &R::DrivingLicenseNumber),
        F(12, &R::LicenseDate, Conv::LicenceDate), F(15, &R::HouseTel, Conv::NoDashes),
        F(16, &R::BizTel, Conv::NoDashes), F(18, &R::MobileTel, Conv::NoDashes), F(20, &R::Email),
        F(21, &R::BusinessRegistration), F(22, &R::MotorCoverCode), F(23, &R::ServiceTaxPercentage),
        F(24, &R::ServiceTaxAmount), F(25, &R::StampDuty), F(26, &R::TotalPremium), F(27, &R::VehicleNumber),
        F(29, &R::ClassCode), F(149, &R::ClassUse), F(30, &R::EffectiveDate, Conv::Date),
        F(31, &R::ExpiryDate, Conv::Date)};
    return t;
  }();
  return table;
}
// Rating factors from fields 93 to 102. The six hazard answers at 56 to 61 are handled separately
// by the loader.
const std::vector<FieldMap>& ProposalVehicleTable() {
  static const std::vector<FieldMap> table = [] {
    std::vector<FieldMap> t = {
        F(32, &R::ReadItem30), F(33, &R::Mortgagee), F(34, &R::VehicleSumInsured), F(35, &R::TotalExtSumIns),
        F(36, &R::VehicleMakeCode), F(37, &R::ModelCode), F(38, &R::Model), F(39, &R::YearMade), F(40, &R::Body),
        F(41, &R::LogBookNumber), F(42, &R::Capacity), F(43, &R::VehicleUOMCode), F(44, &R::EngineNumber),
        F(45, &R::ChassisNumber), F(46, &R::SeatingCapacity), F(62, &R::GoodsDescription), F(63, &R::MPUW),
        F(64, &R::MPLW), F(166, &R::HRYes), F(167, &R::CGYes), F(168, &R::CPYes), F(164, &R::NoOfClaims),
        F(65, &R::TrailerNumber), F(66, &R::TrailerSumInsured), F(84, &R::PremiumResultAmount1),
        F(85, &R::PremiumResultAmount2), F(86, &R::TariffPremium), F(87, &R::AllRiderPremium),
        F2(88, &R::LoadOthPct, &R::LoadPercentage), F2(89, &R::LoadOthAmt, &R::LoadAmount),
        F(163, &R::ExtraLoading), F(90, &R::NCDYear), FS(91, &R::NCDPercentText, &S::DocumentNCDPercentage),
        F(92, &R::NCDAmount)};
    RatingFactors(t, 93);
    for (FieldMap m :
         {F(103, &R::BasicPremium), F(104, &R::TotalExtPrem), F(105, &R::TotalSumInsured), F(106, &R::GrossPremium),
          F(107, &R::SummaryAmount), F(160, &R::ExcessCode), F(108, &R::ExcessAmount1), F(119, &R::Gender),
          F(120, &R::MaritalStat), F(121, &R::VehGar), F(122, &R::GSLock, Conv::ZeroIfEmpty),
          F(123, &R::LockType, Conv::ZeroIfEmpty), F(126, &R::SafetyFeature, Conv::NinetyNineIfEmpty),
          F(155, &R::SecurityDevice), F(156, &R::MaintenanceFrom, Conv::Date), F(157, &R::MaintenanceTo, Conv::Date),
          F(127, &R::AuthorisedDriverCode), F(138, &R::Paymode), F(139, &R::PayReference),
          F(140, &R::ClientCode, Conv::Upper), F(141, &R::Nationality), F(142, &R::LicenceClass), F(144, &R::VehColor),
          F(10, &R::DOB), F(150, &R::FTZ), F(151, &R::OldPolicy), F(152, &R::Region)})
      t.push_back(m);
    return t;
  }();
  return table;
}
// Applied after ExInsurerYes is read from field 47. Previous-insurer dates use the lenient Date
// conversion.
const std::vector<FieldMap>& ProposalPreviousTable() {
  static const std::vector<FieldMap> table = {
      F(154, &R::ExInsurerCode), F(48, &R::ExInsurer), F(49, &R::ExInsurerBranch), F(50, &R::ExPolicyNo),
      F(51, &R::ExVehNo), F(52, &R::ExEffDate, Conv::Date), F(53, &R::ExExpDate, Conv::Date),
      F(54, &R::NoNCDRemarks), F(158, &R::ExNCD), F(159, &R::ExNCDText)};
  return table;
}
const std::vector<FieldMap>& ProposalTaxTable() {
  // Copies the tax amounts, registration, town and risk location as sent, with no number
  // formatting.
  static const std::vector<FieldMap> table = {
      F(165, &R::OTCAmount), F(170, &R::GSTGrossPremiumPercentage), F(171, &R::GSTGrossPremiumAmount),
      F(172, &R::GSTResultAmount1), F(173, &R::GSTResultAmount2), F(174, &R::GSTTransferFeePercentage),
      F(175, &R::GSTTransferFeeAmount), F(176, &R::GSTOthChargePercentage), F(177, &R::GSTOthChargeAmount),
      F(178, &R::GSTRegistered), F(179, &R::GSTRegNo), F(180, &R::GSTVehBizUse), F(181, &R::CboTown),
      F(182, &R::RiskLoc)};
  return table;
}

// ---- the cover-note read record ----
const std::vector<FieldMap>& CoverNoteTable() {
  // The widest layout, reaching field 206. BaseCoverNoteTable is filtered from it, so editing a
  // row here also changes the base-document copy when the field lies in its taken ranges.
  static const std::vector<FieldMap> table = [] {
    std::vector<FieldMap> t = {
        F(3, &R::Name), F(4, &R::Address), F(5, &R::Postal), F(6, &R::Town), F(7, &R::State),
        F(8, &R::HouseTel, Conv::NoDashes), F(9, &R::BizTel, Conv::NoDashes), F(10, &R::ReadItem10),
        F(11, &R::MobileTel, Conv::NoDashes), F(12, &R::ReadItem12), F(13, &R::Email), F(14, &R::Remark),
        F(15, &R::InsuredType), F(16, &R::NRIC), F(17, &R::OldNRIC), F(18, &R::DrivingLicenseNumber),
        F(19, &R::BusinessRegistration), F(20, &R::MotorCoverCode), F(21, &R::ServiceTaxPercentage, Conv::Dec2),
        F(22, &R::ServiceTaxAmount, Conv::Dec2), F(23, &R::StampDuty, Conv::Dec2), F(24, &R::TotalPremium, Conv::Dec2),
        F(25, &R::VehicleNumber), F(26, &R::TrailerNumber), F(27, &R::ClassCode), F(28, &R::EffectiveDate, Conv::Date),
        F(29, &R::ExpiryDate, Conv::Date), F(30, &R::ReadItem30), F(31, &R::Mortgagee),
        F(32, &R::VehicleSumInsured, Conv::Dec0), F(33, &R::TrailerSumInsured, Conv::Dec0),
        F(34, &R::TotalExtSumIns, Conv::Dec0), F(35, &R::VehicleMakeCode), F(36, &R::ModelCode), F(37, &R::Model),
        F(38, &R::YearMade), F(39, &R::Body), F(40, &R::LogBookNumber), F(41, &R::Capacity, Conv::Dec2),
        F(42, &R::VehicleUOMCode), F(43, &R::EngineNumber), F(44, &R::ChassisNumber), F(45, &R::SeatingCapacity),
        F(46, &R::PremiumResultAmount1, Conv::Dec2), F(47, &R::PremiumResultAmount2, Conv::Dec2),
        F(48, &R::TariffPremium, Conv::Dec2), F(49, &R::AllRiderPremium, Conv::Dec2),
        F(50, &R::LoadPercentage, Conv::Dec2), F(51, &R::LoadAmount, Conv::Dec2), F(52, &R::NCDYear),
        FS(53, &R::NCDPercentText, &S::DocumentNCDPercentage, Conv::Dec2), F(54, &R::NCDAmount, Conv::Dec2),
        F(55, &R::BasicPremium, Conv::Dec2), F(56, &R::TotalExtPrem, Conv::Dec2),
        F(57, &R::TotalSumInsured, Conv::Dec0), F(58, &R::GrossPremium, Conv::Dec2),
        F(59, &R::SummaryAmount, Conv::Dec2), F(60, &R::ExcessAmount1, Conv::Dec0), F(66, &R::ReadItem66),
        F(69, &R::TransferFee), F(70, &R::RatedResultAmount1), F(71, &R::RatedResultAmount2),
        F(72, &R::PIAMClassCode), F(73, &R::PIAMUseCode)};
    RatingFactors(t, 74);
    for (FieldMap m :
         {F(84, &R::AgentCode, Conv::Upper), F(85, &R::Gender), F(86, &R::OriginalEffectiveDate, Conv::Date),
          F(87, &R::TransactionSumInsured), F(88, &R::TransactionGrossPremium), F(89, &R::TransactionSummaryAmount),
          F(90, &R::LicenseDate), F(91, &R::NoOfClaims), F(92, &R::Hazard), F(93, &R::MaritalStat), F(94, &R::VehGar),
          F(95, &R::GSLock, Conv::ZeroIfEmpty), F(96, &R::LockType, Conv::ZeroIfEmpty),
          F(97, &R::SafetyFeature, Conv::NinetyNineIfEmpty), F(98, &R::AuthorisedDriverCode),
          F(103, &R::MailingAddress), F(104, &R::MailingPostal), F(105, &R::MailingTown), F(106, &R::MailingState),
          F(108, &R::Paymode), F(109, &R::PayReference), F(110, &R::ClientCode, Conv::Upper), F(111, &R::Nationality),
          F(112, &R::LicenceClass), F(114, &R::VehColor), F(115, &R::ReadItem115), F(116, &R::ReadItem116),
          F(117, &R::DOB), F(118, &R::ReadItem118), F(122, &R::ClassUse), F(123, &R::FTZ), F(126, &R::OldPolicy),
          F(127, &R::Region), F(128, &R::ShortCal), F(129, &R::TrChassisNo), F(130, &R::OtherCharges),
          F(131, &R::TrailerNP), F(132, &R::ReadItem132), F(133, &R::ReadItem133), F(134, &R::ReadItem134),
          F(137, &R::ExInsurerCode), F(138, &R::ExInsurer), F(139, &R::ExInsurerBranch), F(140, &R::ExPolicyNo),
          F(141, &R::ExVehNo), F(142, &R::ExEffDate), F(143, &R::ExExpDate), F(144, &R::NoNCDRemarks),
          F(150, &R::SecurityDevice), F(151, &R::MaintenanceFrom, Conv::Date), F(152, &R::MaintenanceTo, Conv::Date),
          F(153, &R::ExNCD), F(154, &R::ExNCDText), F(155, &R::ExcessCode), F(159, &R::ExtraLoading, Conv::Dec2),
          F(163, &R::OTCAmount, Conv::Dec2), F(164, &R::GoodsDescription), F(165, &R::MPUW), F(166, &R::MPLW),
          F(167, &R::HRYes), F(168, &R::CGYes), F(169, &R::CPYes), F(172, &R::InsOcc), F(181, &R::NatBiz),
          F(182, &R::NatBizDescription), F(183, &R::EmpName), F(184, &R::LoadVehAgePercentage, Conv::Dec2),
          F(185, &R::LoadVehAgeAmount, Conv::Dec2), F(186, &R::LoadInsAgePercentage, Conv::Dec2),
          F(187, &R::LoadInsAgeAmount, Conv::Dec2), F(188, &R::LoadClmExpPercentage, Conv::Dec2),
          F(189, &R::LoadClmExpAmount, Conv::Dec2), F(190, &R::LoadHiPerfPercentage, Conv::Dec2),
          F(191, &R::LoadHiPerfAmount, Conv::Dec2), F(192, &R::LoadOthPct, Conv::Dec2),
          F(193, &R::LoadOthAmt, Conv::Dec2), F(196, &R::GSTGrossPremiumPercentage), F(197, &R::GSTGrossPremiumAmount),
          F(198, &R::GSTTransferFeePercentage), F(199, &R::GSTTransferFeeAmount), F(200, &R::GSTOthChargePercentage),
          F(201, &R::GSTOthChargeAmount), F(202, &R::GSTRegistered), F(203, &R::GSTRegNo), F(204, &R::GSTVehBizUse),
          F(205, &R::CboTown), F(206, &R::RiskLoc)})
      t.push_back(m);
    return t;
  }();
  return table;
}

}  // namespace

// DateDiff with "d" counts calendar-day boundaries, not elapsed hours. A note issued late
// yesterday and checked early today gives 1 and so true; any time earlier today gives 0 and so
// false.
bool IssuedBeforeToday(const BStr& issueDateTime) {
  double issued = vb::CDate(Variant(issueDateTime));
  double now = CurrentClock().Now();
  return vb::DateDiff(u"d", issued, now) > 0;
}

// Mapping order matters. The type comes first, since the zeroing depends on it. The period is
// captured before anything else could alter it. Amounts are zeroed before the tax rows and before
// the snapshot, so AsRead holds the zeroed figures.
void LoadPolicyRecord(CoverNoteComponent& cx, CoverTabSite& site, const std::vector<BStr>& record) {
  Guarded(cx, site, [&] {
    CoverNoteEntryState& s = cx.Entry();
    R& r = s.Record;
    // The reset before a document read leaves the new-business type; the policy is read for the
    // type chosen on the page.
    r.TransactionType = page::Value(site.page, u"cboTransactionType");
    Apply(s, record, PolicyTable());
    // A type of "M" drops the stamp duty, and "D" or "M" the tariff premium, right after the main
    // table wrote them.
    if (r.TransactionType == u"M") r.StampDuty = u"0";
    if (r.TransactionType == u"D" || r.TransactionType == u"M") r.TariffPremium = u"0";
    // The base policy's period, for the extension's period check.
    s.BasePolicyEffectiveDate = r.EffectiveDate;
    s.BasePolicyExpiryDate = r.ExpiryDate;
    // Named drivers: names at 74, then IC numbers, occupations and birth dates at 90 to 92,
    // licence numbers, licence dates and genders at 104 to 106, and relationships at 101.
    MapNamedDrivers(cx, record, {74, 90, 91, 92, 104, 105, 106, 101});
    // Policy covers occupy fields 75 to 78; methods, minimum premiums and flags start empty.
    MapExtendedCovers(s, record, 75, false);
    Apply(s, record, PolicyLateTable());
    // The policy record gives no previous insurance, so it is cleared rather than left from the
    // reset.
    ClearPreviousInsurance(r);
    // The number typed on the page becomes the document number; the record's own number field is
    // not read.
    r.DocumentNumber = page::Value(site.page, u"txtDocumentNumber");
    if (r.TransactionType == u"T" || r.TransactionType == u"E")
      for (BStr* f : {&r.GrossPremium, &r.ServiceTaxAmount, &r.TransferFee, &r.StampDuty, &r.TotalPremium}) *f = BStr(u"0");
    // Tax rows are written after the zeroing, so a transfer or extension keeps the policy's tax
    // figures.
    Apply(s, record, PolicyTaxTable());
    Snapshot(s);
    // One flag per cover code, true for a non-empty code. With no covers, ExtCodes holds one empty
    // item, which gives a single false flag.
    s.ExtFromPolicy.clear();
    for (const BStr& code : r.ExtCodes) s.ExtFromPolicy.push_back(!code.empty());
    LoadClient(site);
  });
}

// Runs without Guarded, so a short record or a failed date conversion propagates to the caller
// instead of resetting the entry.
void LoadFleetPolicyRecord(CoverNoteComponent& cx, CoverTabSite& site, const std::vector<BStr>& record) {
  CoverNoteEntryState& s = cx.Entry();
  R& r = s.Record;
  r.TransactionType = page::Value(site.page, u"cboTransactionType");
  Apply(s, record, FleetTable());
  // For "D" the effective date keeps its value from the reset. For every other type it comes from
  // field 29, which always supplies the base policy's effective date.
  if (r.TransactionType != u"D") r.EffectiveDate = Convert(Field(record, 29), Conv::StrictDate);
  s.BasePolicyEffectiveDate = Convert(Field(record, 29), Conv::StrictDate);
  s.BasePolicyExpiryDate = r.ExpiryDate;
  // Taken before the document number is set, so AsRead keeps the document number the entry held
  // until then.
  Snapshot(s);
  r.DocumentNumber = page::Value(site.page, u"txtDocumentNumber");
  LoadClient(site);
}

void LoadRenewalRecord(CoverNoteComponent& cx, CoverTabSite& site, const std::vector<BStr>& record) {
  Guarded(cx, site, [&] {
    CoverNoteEntryState& s = cx.Entry();
    R& r = s.Record;
    // As for a policy: the reset before the read leaves the new-business type, and the renewal
    // stays a renewal ("R" chosen on the page), on the tab and in the note written.
    r.TransactionType = page::Value(site.page, u"cboTransactionType");
    Apply(s, record, RenewalTable());
    // For users whose agent type is not "A", the renewal's agent code becomes the stored type-A
    // agent code.
    if (s.UserAgentType != u"A") s.UserAgentCodeForTypeA = r.AgentCode;
    // Runs after the table, so RenewalEffectiveDate still holds the renewal's original date.
    MovePeriodToToday(r);
    MapNamedDrivers(cx, record, {62, 87, 88, 89, 101, 102, 103, 98});
    MapExtendedCovers(s, record, 63, false);
    BStr document = page::Value(site.page, u"txtDocumentNumber");
    r.DocumentNumber = document;
    ClearPreviousInsurance(r);
    // NCDPercentText already went through Dec2. A value such as "0.00" sets the previous-insurer
    // flag, while "25.00" leaves it false.
    r.ExInsurerYes = vb::CDbl(Variant(r.NCDPercentText)) == 0;
    // The previous policy is the renewed document itself, with the vehicle number taken
    // unformatted from field 24.
    r.ExPolicyNo = document;
    r.ExVehNo = Field(record, 24);
    LoadClient(site);
  });
}

void LoadProposalRecord(CoverNoteComponent& cx, CoverTabSite& site, const BStr& reply) {
  Guarded(cx, site, [&] {
    // Unlike the other loaders, the proposal reply arrives whole and is split into fields here.
    std::vector<BStr> record = Split(reply, toolkit::modStdFunc::FieldSeparator());
    CoverNoteEntryState& s = cx.Entry();
    R& r = s.Record;
    Apply(s, record, ProposalTable());
    MovePeriodToToday(r);
    Apply(s, record, ProposalVehicleTable());
    bool hazard = false;
    // Every answer in fields 56 to 61 must be non-empty and numeric, or 13 is raised. A single
    // answer equal to 1 marks the hazard, as in 0,0,1,0,0,0 giving "1".
    for (int f = 56; f <= 61; ++f) {
      BStr answer = Field(record, f);
      if (answer.empty() || !vb::IsNumeric(Variant(answer))) RaiseError(13);
      if (vb::CDbl(Variant(answer)) == 1) hazard = true;
    }
    r.Hazard = hazard ? u"1" : u"0";
    MapNamedDrivers(cx, record, {109, 128, 129, 130, 146, 147, 148, 143});
    MapExtendedCovers(s, record, 115, false);
    BStr number = page::Value(site.page, u"txtDocumentNumber");
    // For agent types "M" and "H", the number is prefixed with the page's agent code in upper case
    // and "?". For example, agent "ab12" with number "P100" gives "AB12?P100".
    r.DocumentNumber = (s.UserAgentType == u"M" || s.UserAgentType == u"H")
                           ? vb::UCase(page::Value(site.page, u"txtAgentCode")) + u"?" + number
                           : number;
    r.ExInsurerYes = ReadBoolean(Field(record, 47));
    Apply(s, record, ProposalPreviousTable());
    // Claims occupy fields 110 to 114, between the driver names at 109 and the covers starting at
    // 115.
    MapClaims(r, record, 110);
    Apply(s, record, ProposalTaxTable());
    LoadClient(site);
  });
}

void LoadCoverNoteRecord(CoverNoteComponent& cx, CoverTabSite& site, const std::vector<BStr>& record) {
  Guarded(cx, site, [&] {
    CoverNoteEntryState& s = cx.Entry();
    R& r = s.Record;
    const dom::DocumentPtr& p = site.page;
    // An existing note takes its stored type from field 67 unless KeepPageTransactionType asks for
    // the page's choice; a new note always uses the page's.
    r.TransactionType = s.IsExistingCoverNote && !s.KeepPageTransactionType ? Field(record, 67)
                                                                             : page::Value(p, u"cboTransactionType");
    Apply(s, record, CoverNoteTable());
    r.ExInsurerYes = ReadBoolean(Field(record, 136));
    MapNamedDrivers(cx, record, {61, 99, 100, 101, 119, 120, 121, 113});
    // true: companions keep the items already held, padded or cut to the number of codes.
    MapExtendedCovers(s, record, 62, true);
    MapClaims(r, record, 145);
    BStr base = Field(record, 68);
    bool transferOrExtension = r.TransactionType == u"T" || r.TransactionType == u"E";
    // For an existing transfer or extension, AsRead is left to the base-document read of field 68;
    // an unset routine leaves AsRead untouched. Every other case snapshots the record as read.
    if (transferOrExtension && s.IsExistingCoverNote) {
      if (site.ReadBaseDocument) site.ReadBaseDocument(base);
    } else {
      Snapshot(s);
    }
    if (s.IsExistingCoverNote) {
      // In reissue mode the number comes from the second cover-note box.
      r.CoverNoteNumber = page::Value(p, s.EntryMode == kModeReissue ? u"txtCoverNoteNumber1" : u"txtCoverNoteNumber");
      // When the note was read by its own number, the document number is rebuilt from field 68.
      // For example, "AG1/P200" for type "N" gives "AG1?P200" to agent types "M" and "H", and
      // "P200" to others.
      if (site.ReadByCoverNoteNumber) {
        bool slash = base.find(u'/') != BStr::npos;
        s.DocumentIsPolicy = r.TransactionType == u"N" && !slash;
        if (r.TransactionType != u"N") {
          r.DocumentNumber = base;
        } else if (slash) {
          std::size_t at = base.find(u'/');
          BStr agent = base.substr(0, at), rest = base.substr(at + 1);
          r.DocumentNumber = (s.UserAgentType == u"M" || s.UserAgentType == u"H") ? agent + u"?" + rest : rest;
        } else {
          // With no slash, the value "1" in field 118 leaves the document number empty; any other
          // value keeps the base number.
          r.DocumentNumber = Field(record, 118) == u"1" ? BStr() : base;
        }
      } else {
        r.DocumentNumber = page::Value(p, u"txtDocumentNumber");
      }
      // The total premium was formatted by Dec2 and is converted back into a number here.
      s.DocumentTotalPremium = vb::CDbl(Variant(r.TotalPremium));
    } else {
      // A new note of type "D", "T" or "E" takes its document number from field 68; other types
      // take it from the page.
      r.DocumentNumber = (r.TransactionType == u"D" || transferOrExtension) ? base : page::Value(p, u"txtDocumentNumber");
      if (transferOrExtension) {
        // The zero is formatted with two decimals, "0.00", matching the other Dec2 amounts.
        BStr zero = vb::FormatNumber(Variant(0.0), 2);
        for (BStr* f : {&r.TransactionGrossPremium, &r.ServiceTaxAmount, &r.TransferFee, &r.StampDuty, &r.TotalPremium})
          *f = zero;
      }
    }
    // A reissue is blocked when the note's issue date-time in field 2 lies on a day before today.
    if (s.EntryMode == kModeReissue) s.ReissueDateBlocked = IssuedBeforeToday(Field(record, 2));
    LoadClient(site);
  });
}

// ---- the base document of a transfer or an extension (into AsRead) ----
namespace {

// The cover-note read's rows of the fields a base document takes: 3 to 60, 69 to 89, 93 to 98,
// 103 to 106, 110 to 117 and 123, 159, 163; the client code as sent.
const std::vector<FieldMap>& BaseCoverNoteTable() {
  static const std::vector<FieldMap> table = [] {
    // A field number is kept when it falls in one of the listed ranges or equals one of the three
    // single fields.
    auto taken = [](int f) {
      return (f >= 3 && f <= 60) || (f >= 69 && f <= 89) || (f >= 93 && f <= 98) || (f >= 103 && f <= 106) ||
             (f >= 110 && f <= 117) || f == 123 || f == 159 || f == 163;
    };
    std::vector<FieldMap> t;
    // Copied rows keep CoverNoteTable's order and conversions, including state members such as the
    // NCD percentage at field 53.
    for (FieldMap m : CoverNoteTable()) {
      if (!taken(m.field)) continue;
      // Field 110 is the client code, copied as sent instead of being upper-cased.
      if (m.field == 110) m.conv = Conv::Copy;
      t.push_back(m);
    }
    return t;
  }();
  return table;
}

// Compared with PolicyTable, dates use the lenient Date conversion, and no state members or lock
// defaults are present. The agent code is upper-cased while the client code is not.
const std::vector<FieldMap>& BasePolicyTable() {
  static const std::vector<FieldMap> table = [] {
    std::vector<FieldMap> t = {
        F(2, &R::Name), F(3, &R::Address), F(4, &R::Postal), F(5, &R::Town), F(6, &R::State),
        F(7, &R::InsuredType), F(8, &R::NRIC), F(9, &R::OldNRIC), F(10, &R::DrivingLicenseNumber),
        F(11, &R::HouseTel, Conv::NoDashes), F(12, &R::BizTel, Conv::NoDashes), F(16, &R::Email),
        F(17, &R::BusinessRegistration), F(18, &R::MotorCoverCode), F(19, &R::ServiceTaxPercentage),
        F(20, &R::ServiceTaxAmount), F(21, &R::StampDuty), F(22, &R::TotalPremium), F(24, &R::VehicleNumber),
        F(25, &R::TrailerNumber), F(28, &R::ClassCode), F(29, &R::EffectiveDate, Conv::Date),
        F(30, &R::ExpiryDate, Conv::Date), F(31, &R::ReadItem30), F(32, &R::Mortgagee), F(33, &R::PIAMClassCode),
        F(34, &R::PIAMUseCode), F(35, &R::VehicleSumInsured), F(36, &R::TrailerSumInsured),
        F(37, &R::TotalExtSumIns), F(38, &R::VehicleMakeCode), F(39, &R::ModelCode), F(40, &R::Model),
        F(41, &R::YearMade), F(42, &R::Body), F(43, &R::LogBookNumber), F(44, &R::Capacity),
        F(45, &R::VehicleUOMCode), F(46, &R::EngineNumber), F(47, &R::ChassisNumber), F(48, &R::SeatingCapacity),
        F(49, &R::PremiumResultAmount1), F(50, &R::PremiumResultAmount2), F(51, &R::TariffPremium),
        F(52, &R::AllRiderPremium), F(53, &R::LoadPercentage), F(54, &R::LoadAmount), F(55, &R::NCDYear),
        F(56, &R::NCDPercentText), F(57, &R::NCDAmount)};
    RatingFactors(t, 58);
    for (FieldMap m : {F(68, &R::BasicPremium), F(69, &R::TotalExtPrem), F(70, &R::TotalSumInsured),
                       F(71, &R::GrossPremium), F(73, &R::ExcessAmount1), F(79, &R::AgentCode, Conv::Upper),
                       F(84, &R::MaritalStat), F(85, &R::VehGar), F(86, &R::GSLock), F(87, &R::LockType),
                       F(88, &R::SafetyFeature), F(89, &R::AuthorisedDriverCode), F(93, &R::Gender),
                       F(94, &R::MailingAddress), F(95, &R::MailingPostal), F(96, &R::MailingTown),
                       F(97, &R::MailingState), F(98, &R::ClientCode), F(99, &R::Nationality),
                       F(100, &R::LicenceClass), F(102, &R::VehColor), F(117, &R::ExtraLoading)})
      t.push_back(m);
    return t;
  }();
  return table;
}

// A list field of the base document: its items, or one empty item for an empty field.
TextList BaseList(const std::vector<BStr>& record, int field) {
  // An empty field gives one empty item, not an empty list.
  BStr text = Field(record, field);
  return text.empty() ? TextList(1) : ListOf(text);
}

}  // namespace

void StoreBaseDocumentRecord(CoverNoteComponent& cx, bool coverNote, const std::vector<BStr>& record,
                             const BStr& pageDocumentNumber, const BStr& pageTransactionType) {
  CoverNoteEntryState& s = cx.Entry();
  R& b = s.AsRead;
  // The highest field the layout reads decides whether the record is whole.
  Field(record, coverNote ? 163 : 117);
  // Policy positions by default; a cover-note record replaces them below.
  int names = 74, icNos = 90, occupations = 91, dobs = 92, relationships = 101, firstCover = 75;
  bool named = true;
  if (coverNote) {
    // The issue stamp comes from the record's field 2. When the entry is an extension or the copy
    // already holds type "T", the current date-time is used instead.
    if (s.Record.TransactionType != u"E" && b.TransactionType != u"T") {
      BStr issued = Field(record, 2);
      b.DateOfIssue = page::FormatDate(Variant(issued));
      b.TimeOfIssue = page::FormatTime(Variant(issued));
    } else {
      BStr now = toolkit::modStdUI::GetCurrentDateTime();
      b.DateOfIssue = page::FormatDate(Variant(now));
      b.TimeOfIssue = page::FormatTime(Variant(now));
    }
    Apply(s, record, BaseCoverNoteTable(), &b);
    names = 61, icNos = 99, occupations = 100, dobs = 101, relationships = 113, firstCover = 62;
    // Only a cover-note copy tests the class group and cover; a policy copy always takes its
    // drivers from the record.
    named = b.ClassGroup == u"PRIVATE" && toolkit::modStdUI::IsNamedDriverCover(cx.Toolkit(), b.MotorCoverCode);
  } else {
    Apply(s, record, BasePolicyTable(), &b);
  }
  // Five driver lists are read. Licence numbers, licence dates and genders keep the values the
  // copy already held, and are cleared only when drivers are not mapped.
  if (named) {
    b.NamedDriverNames = BaseList(record, names);
    b.NamedDriverICNos = BaseList(record, icNos);
    b.NamedDriverOccupations = BaseList(record, occupations);
    b.NamedDriverDOBs = BaseList(record, dobs);
    b.NamedDriverRelationships = BaseList(record, relationships);
  } else {
    for (TextList* list : {&b.NamedDriverNames, &b.NamedDriverICNos, &b.NamedDriverDOBs, &b.NamedDriverLicenceDates,
                           &b.NamedDriverLicenceNos, &b.NamedDriverGenders, &b.NamedDriverOccupations,
                           &b.NamedDriverRelationships})
      list->assign(1, BStr());
  }
  // The copy's covers carry their own user-premium flags; the entry's stay as they are.
  if (!Field(record, firstCover).empty()) {
    b.ExtCodes = ListOf(Field(record, firstCover));
    b.ExtSumInsureds = ListOf(Field(record, firstCover + 1));
    b.ExtPercentages = ListOf(Field(record, firstCover + 2));
    b.ExtPremiums = ListOf(Field(record, firstCover + 3));
    b.ExtMinPremiums.assign(b.ExtCodes.size(), BStr());
    b.ExtMethods.assign(b.ExtCodes.size(), BStr());
    s.AsReadUserInExtPrms.assign(b.ExtCodes.size(), false);
  } else {
    for (TextList* list : {&b.ExtCodes, &b.ExtSumInsureds, &b.ExtPercentages, &b.ExtPremiums, &b.ExtMinPremiums,
                           &b.ExtMethods})
      list->assign(1, BStr());
    s.AsReadUserInExtPrms.assign(1, false);
  }
  // Only a policy copy takes the page's document number. A page type of "T" zeroes its five
  // amounts after the table wrote them.
  if (!coverNote) {
    b.DocumentNumber = pageDocumentNumber;
    if (pageTransactionType == u"T")
      for (BStr* f : {&b.GrossPremium, &b.ServiceTaxAmount, &b.TransferFee, &b.StampDuty, &b.TotalPremium}) *f = u"0";
  }
}

}  // namespace coverread
}  // namespace pelmar::covernote
