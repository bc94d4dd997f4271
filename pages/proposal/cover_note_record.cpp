// The cover-note record of a proposal, field by field from one table of positions.
#include "pages/proposal/cover_note_record.h"

#include <functional>

#include "pages/entry/page_access.h"
#include "pages/proposal/mod_proposal.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"

namespace pelmar::proposal::modProposal {

namespace {

// Used for field 2 and for a new registration's effective date; AM/PM makes the hours a 12-hour
// clock.
constexpr char16_t kDateTimeFormat[] = u"dd-mmm-yyyy hh:nn:ss AM/PM";

// Reformats a date through the cover-note page's formatter; used for claim dates and the
// maintenance period.
BStr Date(const BStr& value) { return covernote::page::FormatDate(Variant(value)); }
// Gives number text with two decimals; used for claim amounts.
BStr Amount2(const BStr& value) { return vb::FormatNumber(Variant(value), 2); }
BStr TruthText(bool value) { return value ? u"True" : u"False"; }
// Entries missing from a shorter parallel list read as empty strings.
BStr At(const TextList& list, std::size_t i) { return i < list.size() ? list[i] : BStr(); }

// What the fields read: the record as the steps left it, the lists of the named drivers and
// covers taken, the server's date.
struct Ctx {
  ProposalComponent& cx;
  ProposalRecord& r;
  // Set from the server clock before any field runs, so fields 1 and 2 show server time.
  double serverNow = 0;
  BStr effective;  // the effective date and time the period step gave
  // Indexed by ListIndex. BuildCoverNoteFields fills these before the field table is read: the
  // driver slots come from the named drivers, and kCodes to kPremiums from the covers.
  std::vector<BStr> lists[13];
};
// The order of the driver entries must match the from array in BuildCoverNoteFields, which fills
// slot l from its l-th list.
enum ListIndex { kNames, kICs, kLicenceDates, kLicenceNos, kOccupations, kDOBs, kGenders, kRelations, kCodes, kSums, kPcts,
                 kPremiums, kListCount };

BStr Joined(const std::vector<BStr>& items) { return JoinText(items, toolkit::modStdFunc::ItemSeparator()); }

// Field 57: a currency number without grouping or trailing zeros, "0" for none.
BStr PlainSum(const BStr& value) {
  // Blank or all-space text gives "0". Otherwise the value goes through currency conversion and
  // back to text, so "1,500.00" gives "1500". Text that does not convert raises, and
  // BuildCoverNoteRecord catches that.
  return vb::Trim(value).empty() ? BStr(u"0") : vb::CStr(Variant(vb::CCur(Variant(value))));
}

// "S" when the expiry lies before the one-year expiry of the effective date, by whole days.
BStr PeriodKind(const Ctx& c) {
  // Both dates are truncated to whole days before comparing, so times of day do not matter. An
  // expiry on the same day as the one-year expiry gives "P".
  double start = vb::CDate(Variant(c.effective));
  double oneYear = toolkit::modPrintFunc::GetOneYearExpiryDate(Variant::Date(start));
  double expiry = vb::CDate(Variant(c.r.ExpiryDate));
  return static_cast<long>(expiry) < static_cast<long>(oneYear) ? u"S" : u"P";
}

BStr ClaimList(const Ctx& c, const TextList& list, BStr (*each)(const BStr&)) {
  // If the first claim date is empty, the whole field is empty. Otherwise there is one item per
  // claim date, and the other lists read as empty items where they are shorter.
  if (At(c.r.ClaimDates, 0).empty()) return BStr();
  std::vector<BStr> items;
  // each formats an item when given; nullptr passes the text through unchanged.
  for (std::size_t i = 0; i < c.r.ClaimDates.size(); ++i) items.push_back(each ? each(At(list, i)) : At(list, i));
  return Joined(items);
}

using Field = std::function<BStr(Ctx&)>;
// R reads a record member, L joins a collected list, and K returns fixed text; they exist only to
// keep the table one entry per field.
#define R(member) [](Ctx& c) { return c.r.member; }
#define L(index) [](Ctx& c) { return Joined(c.lists[index]); }
#define K(text) [](Ctx&) { return BStr(text); }

const std::vector<Field>& Fields() {
  // Built once on first use. An entry's position is its field number, so inserting or removing one
  // shifts every later field. The trailing numbers track positions up to 169.
  static const std::vector<Field> fields = {
      K(u""),                                                                                      // 0
      [](Ctx& c) { return vb::Format(Variant::Date(c.serverNow), u"dd-mmm-yyyy"); },               // 1
      [](Ctx& c) { return vb::Format(Variant::Date(c.serverNow), kDateTimeFormat); },              // 2
      R(InsuredName), R(Address), R(PostCode), R(City), R(StateCode), R(HouseTel), R(BusinessTel),  // 3-9
      K(u""), R(MobileTel), R(FaxTel), R(Email), K(u""), R(InsuredType), R(NRIC), R(OldIC),         // 10-17
      R(LicenceNo), R(BusRegNo), R(ScopeOfCover), R(ServiceTaxPct), R(ServiceTaxAmt), R(StampDuty),  // 18-23
      R(TotalPremium), R(VehicleNo), R(TrailerNo), R(ClassCode),                                   // 24-27
      [](Ctx& c) { return c.effective; },                                                          // 28
      R(ExpiryDate), R(MortgageeCode), R(Mortgagee), R(VehicleSumInsured), R(TrailerSumInsured),   // 29-33
      R(TotalExtSumInsured), R(MakeCode), R(ModelCode), R(Model), R(YearOfMake), R(BodyType),      // 34-39
      R(LogbookNo), R(Capacity), R(CapacityUOM), R(EngineNo), R(ChassisNo), R(SeatCapacity),       // 40-45
      R(BasicTariffPremium), R(TrailerPremium), R(TariffPremium), R(AllRiderPremium),              // 46-49
      R(LoadingPct), R(LoadingAmt), R(NCDYears), R(NCDPct), R(NCDAmt), R(BasicPremium),            // 50-55
      R(TotalExtPremium),                                                                          // 56
      [](Ctx& c) { return PlainSum(c.r.TotalSumInsured); },                                        // 57
      R(GrossPremium), R(RebateAmt), R(ExcessAmt),                                                 // 58-60
      L(kNames), L(kCodes), L(kSums), L(kPcts), L(kPremiums),                                      // 61-65
      K(u""), K(u"N"),                                                                             // 66-67
      [](Ctx& c) { return c.cx.State.SessionAgentCode + u"/" + c.r.ProposalNo; },                  // 68
      K(u"0"), K(u"0"), K(u"0"), R(ClassPIAMCode), R(ClassPIAMCode2),                              // 69-73
      R(RMTUseRate), R(RMTStateRate), R(RMTDriverRate), R(RMTGenderRate), R(RMTNCDYearRate),       // 74-78
      R(RMTVehicleMakeRate), R(RMTCapacityRate), R(RMTVehicleAgeRate), R(RMTSumInsuredRate),       // 79-82
      R(RMTRate),                                                                                  // 83
      [](Ctx& c) { return c.cx.State.EntryAgentCode; },                                            // 84
      R(Gender),                                                                                   // 85
      [](Ctx& c) { return c.effective; },                                                          // 86
      [](Ctx& c) { return PlainSum(c.r.TotalSumInsured); },                                        // 87
      R(GrossPremium), R(RebateAmt), R(LicenceDate), R(NoOfClaims), R(HazardInd),                  // 88-92
      R(MaritalStatus), R(GarageCode), R(SteeringLock), R(LockType),                               // 93-96
      [](Ctx& c) { return GetSafetyFeatureCode(c.r.HasABS, c.r.Airbags); },                        // 97
      R(DriverPlanCode), L(kICs), L(kOccupations), L(kDOBs), K(u""),                               // 98-102
      R(AddressLine1), R(AddressLine2), R(AddressLine3), R(AddressLine4),                          // 103-106
      [](Ctx& c) { return c.cx.State.SessionUserId; },                                             // 107
      R(PayMode), R(PayReference),                                                                 // 108-109
      [](Ctx& c) { return vb::UCase(c.r.ClientCode); },                                            // 110
      R(Nationality), R(LicenceClass), L(kRelations), R(Colour), R(ReservedText6), R(ReservedText5), // 111-116
      R(DateOfBirth), K(u""), L(kLicenceNos), L(kLicenceDates), L(kGenders), R(UseCode), R(FTZInd), // 117-123
      R(ReferralStatus), R(ReferralReason), R(OldPolicyNo), R(TariffRegion),                       // 124-127
      [](Ctx& c) { return PeriodKind(c); },                                                        // 128
      R(TrailerChassisNo), K(u"0"), K(u"0"), R(OnlinePaymentRef), K(u""), K(u""), K(u""),          // 129-135
      [](Ctx& c) { return vb::CStr(Variant(FlagDigit(c.r.HasPreviousInsurer))); },                  // 136
      R(ExInsurerCode), R(ExInsurer), R(ExInsurerBranch), R(ExPolicyNo), R(ExVehicleNo),           // 137-141
      R(ExEffectiveDate), R(ExExpiryDate), R(NoNCDRemarks),                                        // 142-144
      [](Ctx& c) { return ClaimList(c, c.r.ClaimDates, Date); },                                   // 145
      [](Ctx& c) { return ClaimList(c, c.r.ClaimVehicleNos, nullptr); },                           // 146
      [](Ctx& c) { return ClaimList(c, c.r.ClaimInsurers, nullptr); },                             // 147
      [](Ctx& c) { return ClaimList(c, c.r.ClaimNatures, nullptr); },                              // 148
      [](Ctx& c) { return ClaimList(c, c.r.ClaimAmounts, Amount2); },                              // 149
      R(SecurityDevice),                                                                           // 150
      [](Ctx& c) { return Date(c.r.MaintenanceFrom); }, [](Ctx& c) { return Date(c.r.MaintenanceTo); }, // 151-152
      R(ExNCDCode), R(ExNCDText), R(ExcessType), K(u""), K(u""), K(u""),                           // 153-158
      R(ExtraLoadingAmt), R(WaiveLoadingReferral), R(HazardReferral), R(OTCAmount),                // 159-162
      R(GoodsDescription), R(MaxUnladenWeight), R(MaxLadenWeight),                                 // 163-165
      [](Ctx& c) { return TruthText(c.r.HRInd); }, [](Ctx& c) { return TruthText(c.r.CGInd); },    // 166-167
      [](Ctx& c) { return TruthText(c.r.CPInd); }, R(BlacklistReferral),                           // 168-169
  };
  return fields;
}

#undef R
#undef L
#undef K

}  // namespace

BStr GetSafetyFeatureCode(const BStr& hasABS, const BStr& airbags) {
  static const char16_t* const kWithout[] = {u"99", u"01", u"02", u"03"};
  static const char16_t* const kWith[] = {u"04", u"05", u"06", u"07"};
  // The airbag count picks the column: any value other than "0", "1" or "2", such as "3" or blank,
  // takes the last column. ABS "1" picks the row. For example, ABS "1" with airbags "2" gives
  // "06", and no ABS with airbags "0" gives "99".
  const std::size_t column = airbags == u"0" ? 0 : airbags == u"1" ? 1 : airbags == u"2" ? 2 : 3;
  return hasABS == u"1" ? kWith[column] : kWithout[column];
}

std::vector<BStr> BuildCoverNoteFields(ProposalComponent& cx) {
  ProposalRecord& r = cx.Record;
  ProposalState& s = cx.State;
  // The lists start empty and are filled by steps 4 and 6 below.
  Ctx c{cx, r, 0, BStr(), {}};
  c.serverNow = vb::CDate(Variant(toolkit::modStdUI::GetCurrentDateTime()));
  // 1. The neutral rates of a tariff premium.
  if (!s.RatedPremiumTab) {
    // For a tariff premium, five rate factors are blanked and the other five are set to "100".
    // This changes the record itself, not just the output.
    for (BStr* rate : {&r.RMTUseRate, &r.RMTStateRate, &r.RMTDriverRate, &r.RMTGenderRate, &r.RMTVehicleMakeRate})
      rate->clear();
    for (BStr* rate : {&r.RMTNCDYearRate, &r.RMTCapacityRate, &r.RMTVehicleAgeRate, &r.RMTSumInsuredRate, &r.RMTRate})
      *rate = u"100";
  }
  // 2. The period.
  const BStr& marker = s.Parameters.NewRegistrationMarker;
  // A blank effective date, on a vehicle number that equals the new-registration marker ignoring
  // case, starts cover at the server's current time and ends it one year from today. An empty
  // marker never matches.
  if (r.EffectiveDate.empty() && !marker.empty() && vb::UCase(r.VehicleNo) == vb::UCase(marker)) {
    r.EffectiveDate = vb::Format(Variant::Date(c.serverNow), kDateTimeFormat);
    r.ExpiryDate = vb::Format(Variant::Date(toolkit::modPrintFunc::GetOneYearExpiryDate(Variant::Date(vb::Today()))),
                              u"dd-mmm-yyyy");
  } else {
    // Otherwise the stored date is reformatted and the entry time appended after a space. The
    // record keeps this combined text, and fields 28 and 86 send it.
    r.EffectiveDate = Date(r.EffectiveDate) + u" " + r.EffectiveTime;
  }
  c.effective = r.EffectiveDate;
  // 4. The named drivers with a name.
  for (std::size_t i = 0; i < r.DriverNames.size(); ++i) {
    // A driver without a name is skipped in every list at once, so the collected lists stay
    // aligned by driver.
    if (r.DriverNames[i].empty()) continue;
    const TextList* from[] = {&r.DriverNames, &r.DriverICNos, &r.DriverLicenceDates, &r.DriverLicenceNos,
                              &r.DriverOccupations, &r.DriverDOBs, &r.DriverGenders, &r.DriverRelationships};
    // Slot l takes entry i of the l-th source list; a shorter source list contributes an empty
    // item.
    for (std::size_t l = 0; l < 8; ++l) c.lists[l].push_back(At(*from[l], i));
  }
  // 6. The covers with a code; whether one lets any driver drive gives the plan code.
  bool anyDriver = false;
  const BStr allRiders = toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), 1007);
  const BStr allDrivers = toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), 1021);
  for (std::size_t i = 0; i < r.ExtCodes.size(); ++i) {
    const BStr& code = r.ExtCodes[i];
    // An empty code cannot set the flag, so an empty parameter value never matches. Once set, the
    // flag stays set.
    if (!code.empty() && (code == allRiders || code == allDrivers)) anyDriver = true;
    if (code.empty()) continue;
    c.lists[kCodes].push_back(code);
    c.lists[kSums].push_back(At(r.ExtSumsInsured, i));
    c.lists[kPcts].push_back(At(r.ExtPercentages, i));
    c.lists[kPremiums].push_back(At(r.ExtPremiums, i));
  }
  // Passes the number of name entries minus one, blank names included. Three names give 2, and an
  // empty list gives -1.
  r.DriverPlanCode = GetDriverPlanCode(cx, anyDriver, static_cast<std::int32_t>(r.DriverNames.size()) - 1);
  std::vector<BStr> out;
  out.reserve(kCoverNoteRecordFields);
  // Fields run in table order against the settled record, so each one sees the changes made by the
  // steps above.
  for (const Field& field : Fields()) out.push_back(field(c));
  return out;
}

BStr BuildCoverNoteRecord(ProposalComponent& cx) {
  // Any std::exception while building, such as a date that does not convert, is shown and yields
  // an empty record. WriteCoverNote treats an empty record as the end of its loop.
  try {
    return JoinText(BuildCoverNoteFields(cx), toolkit::modStdFunc::FieldSeparator());
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
    return BStr();
  }
}

}  // namespace pelmar::proposal::modProposal
