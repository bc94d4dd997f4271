// The save string and the snapshot string of the proposal record: 184 slots joined by U+FFFE,
// the lists of a slot joined by U+FFFD.
#include <array>

#include "pages/entry/entry_procedures.h"
#include "pages/entry/page_access.h"
#include "pages/proposal/mod_proposal.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"

namespace pelmar::proposal::modProposal {

namespace {

// Slots 0 to 183. A slot FillSlots does not set (17, 126 in the save string, 131 to 133, 138, 139,
// 161, 162) stays a default BStr and is still joined, so every later slot keeps its position.
constexpr std::size_t kSlots = 184;
// A VB-style Format pattern: "mmm" is the month's short name and "nn" the minutes.
constexpr char16_t kDateTimeFormat[] = u"dd-mmm-yyyy hh:nn:ss AM/PM";

using Slots = std::array<BStr, kSlots>;

// Amount texts are formatted with the given decimals: 0 for sums insured and the excess, 2 for
// premiums, percentages and taxes.
BStr Number(const BStr& value, int decimals) { return vb::FormatNumber(Variant(value), decimals); }
BStr Date(const BStr& value) { return covernote::page::FormatDate(Variant(value)); }
// Writes "1" or "0", which the proposal read's Flag reads back as true and false.
BStr Flag(bool value) { return vb::CStr(Variant(FlagDigit(value))); }
// Slots 166 to 168 are written this way instead; the read's Flag accepts both forms.
BStr TruthText(bool value) { return value ? u"True" : u"False"; }

// The separator goes only between entries: an empty list and a list of one empty entry both give
// "", and {"a","b"} gives a, separator, b.
template <typename F>
BStr JoinEach(const TextList& list, F each) {
  BStr out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out += toolkit::modStdFunc::ItemSeparator();
    out += each(list[i]);
  }
  return out;
}
BStr Join(const TextList& list) {
  return JoinEach(list, [](const BStr& v) { return v; });
}

// What both strings do to the record before they are filled: the entry time, a missing period,
// the cover's start time.
void PrepareRecord(ProposalRecord& r) {
  // Overwritten on every build with the current date-time, so the entry time is that of the last
  // save or snapshot.
  r.EntryDateTime = vb::Format(Variant::Date(vb::CDate(Variant(toolkit::modStdUI::GetCurrentDateTime()))),
                               kDateTimeFormat);
  // Only when no effective date is set; both dates are then filled, with the expiry one year on by
  // GetOneYearExpiryDate.
  if (r.EffectiveDate.empty()) {
    r.EffectiveDate = Date(toolkit::modStdUI::GetCurrentDateTime());
    r.ExpiryDate = vb::Format(
        Variant::Date(toolkit::modPrintFunc::GetOneYearExpiryDate(Variant::Date(vb::Today()))), u"dd-mmm-yyyy");
  }
  // Recomputed on every build from the effective date, so a changed date always brings its own
  // start time.
  r.EffectiveTime = vb::CStr(Variant::Date(toolkit::modStdFunc::GetEffectiveTime(Variant(r.EffectiveDate))));
}

// Slot 30: the effective date and time as one date-time text.
BStr EffectiveDateTime(const ProposalRecord& r) {
  // Date, blank and time, trimmed. With no time the result is the date alone, with no trailing
  // blank; the proposal read's DatePart keeps the text before the blank.
  BStr date = Date(r.EffectiveDate);
  BStr time = r.EffectiveTime.empty()
                  ? BStr()
                  : vb::Format(Variant::Date(vb::CDate(Variant(r.EffectiveTime))), u"hh:nn:ss AM/PM");
  return vb::Trim(date + u" " + time);
}

// The slots both strings share; the snapshot then changes its own.
Slots FillSlots(ProposalComponent& cx) {
  // Takes the component, not only the record, because it reads system parameters and the session
  // agent code and writes DriverPlanCode into the record.
  ProposalRecord& r = cx.Record;
  Slots s;
  s[0] = r.RecordStamp;
  s[1] = r.EntryDateTime;
  s[2] = r.InsuredName;
  s[3] = r.Address;
  s[4] = r.PostCode;
  s[5] = r.City;
  s[6] = r.StateCode;
  s[7] = r.InsuredType;
  s[8] = r.NRIC;
  s[9] = r.OldIC;
  s[10] = Date(r.DateOfBirth);
  s[11] = r.LicenceNo;
  s[12] = Date(r.LicenceDate);
  s[13] = r.OccupationCode;
  s[14] = r.Occupation;
  s[15] = r.HouseTel;
  s[16] = r.BusinessTel;
  s[18] = r.MobileTel;
  s[19] = r.FaxTel;
  s[20] = r.Email;
  s[21] = r.BusRegNo;
  s[22] = r.ScopeOfCover;
  s[23] = Number(r.ServiceTaxPct, 2);
  s[24] = Number(r.ServiceTaxAmt, 2);
  s[25] = Number(r.StampDuty, 2);
  s[26] = Number(r.TotalPremium, 2);
  s[27] = r.VehicleNo;
  s[28] = r.CoverNoteNo;
  s[29] = r.ClassCode;
  s[30] = EffectiveDateTime(r);
  s[31] = Date(r.ExpiryDate);
  s[32] = r.MortgageeCode;
  s[33] = r.Mortgagee;
  s[34] = Number(r.VehicleSumInsured, 0);
  s[35] = Number(r.TotalExtSumInsured, 0);
  const BStr* vehicle[] = {&r.MakeCode, &r.ModelCode, &r.Model,       &r.YearOfMake, &r.BodyType,   &r.LogbookNo,
                           &r.Capacity, &r.CapacityUOM, &r.EngineNo, &r.ChassisNo,  &r.SeatCapacity};
  // Slots 36 to 46, copied in the order of the array.
  for (std::size_t i = 0; i < 11; ++i) s[36 + i] = *vehicle[i];
  s[47] = Flag(r.HasPreviousInsurer);
  s[48] = r.ExInsurer;
  s[49] = r.ExInsurerBranch;
  s[50] = r.ExPolicyNo;
  s[51] = r.ExVehicleNo;
  s[52] = Date(r.ExEffectiveDate);
  s[53] = Date(r.ExExpiryDate);
  s[54] = r.NoNCDRemarks;
  s[55] = Number(r.AirconSumInsured, 0);
  const bool goods[] = {r.GoodsPetroleum, r.GoodsLiquified, r.GoodsPressuredGas,
                        r.GoodsCorrosive, r.GoodsToxic,     r.GoodsChemical};
  for (std::size_t i = 0; i < 6; ++i) s[56 + i] = Flag(goods[i]);
  s[62] = r.GoodsDescription;
  s[63] = r.MaxUnladenWeight;
  s[64] = r.MaxLadenWeight;
  s[65] = r.TrailerNo;
  s[66] = Number(r.TrailerSumInsured, 0);
  s[67] = r.NoOfPassengers;
  const bool declarations[] = {r.HasLocalLicence,  r.PhysicalInfirmity, r.MentalDisease,
                               r.DefectiveVision,  r.DefectiveHearing,  r.InsuranceRefused};
  for (std::size_t i = 0; i < 6; ++i) s[68 + i] = Flag(declarations[i]);
  s[74] = r.InsuranceRefusedDes;
  s[75] = Flag(r.TrafficOffence);
  s[76] = r.TrafficOffenceDes;
  s[77] = Flag(r.LicenceSuspended);
  s[78] = r.LicenceSuspendDes;
  s[79] = Flag(r.PreviousClaim);
  s[80] = r.ClaimDes;
  s[81] = Flag(r.HasTachograph);
  s[82] = Flag(r.HasModification);
  s[83] = r.ModificationRemarks;
  const BStr* premiums[] = {&r.BasicTariffPremium, &r.TrailerPremium, &r.TariffPremium,
                            &r.AllRiderPremium,    &r.LoadingPct,     &r.LoadingAmt};
  for (std::size_t i = 0; i < 6; ++i) s[84 + i] = Number(*premiums[i], 2);
  s[90] = r.NCDYears;
  s[91] = Number(r.NCDPct, 2);
  s[92] = Number(r.NCDAmt, 2);
  const BStr* rates[] = {&r.RMTUseRate,       &r.RMTStateRate,     &r.RMTDriverRate,     &r.RMTGenderRate,
                         &r.RMTNCDYearRate,   &r.RMTVehicleMakeRate, &r.RMTCapacityRate, &r.RMTVehicleAgeRate,
                         &r.RMTSumInsuredRate, &r.RMTRate};
  for (std::size_t i = 0; i < 10; ++i) s[93 + i] = *rates[i];
  s[103] = Number(r.BasicPremium, 2);
  s[104] = Number(r.TotalExtPremium, 2);
  s[105] = Number(r.TotalSumInsured, 0);
  s[106] = Number(r.GrossPremium, 2);
  s[107] = Number(r.RebateAmt, 2);
  s[108] = Number(r.ExcessAmt, 0);
  s[109] = Join(r.DriverNames);
  // Claims are written only when the first date is filled. Otherwise slots 110 to 114 stay empty,
  // and the proposal read turns each back into one empty entry.
  if (!r.ClaimDates.empty() && !r.ClaimDates[0].empty()) {
    s[110] = JoinEach(r.ClaimDates, Date);
    s[111] = Join(r.ClaimVehicleNos);
    s[112] = Join(r.ClaimInsurers);
    s[113] = Join(r.ClaimNatures);
    s[114] = JoinEach(r.ClaimAmounts, [](const BStr& v) { return Number(v, 2); });
  }
  // The covers, and whether one of them lets any driver drive (all riders, all drivers).
  bool anyDriver = false;
  // The same rule for the covers in slots 115 to 118. Methods and minimum premiums are not
  // written, and the two parameters are read only when a code exists.
  if (!r.ExtCodes.empty() && !r.ExtCodes[0].empty()) {
    BStr allRiders = toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), 1007);
    BStr allDrivers = toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), 1021);
    for (const BStr& code : r.ExtCodes)
      if (code == allRiders || code == allDrivers) anyDriver = true;
    s[115] = Join(r.ExtCodes);
    s[116] = JoinEach(r.ExtSumsInsured, [](const BStr& v) { return Number(v, 0); });
    s[117] = JoinEach(r.ExtPercentages, [](const BStr& v) { return Number(v, 2); });
    s[118] = JoinEach(r.ExtPremiums, [](const BStr& v) { return Number(v, 2); });
  }
  s[119] = r.Gender;
  s[120] = r.MaritalStatus;
  s[121] = r.GarageCode;
  s[122] = r.SteeringLock;
  s[123] = r.LockType;
  s[124] = r.Airbags;
  s[125] = r.HasABS;
  // The upper bound is the driver count less one: one name gives 0 and three give 2. The code is
  // kept in the record before slot 127 takes it.
  r.DriverPlanCode = GetDriverPlanCode(cx, anyDriver, static_cast<std::int32_t>(r.DriverNames.size()) - 1);
  s[127] = r.DriverPlanCode;
  s[128] = Join(r.DriverICNos);
  s[129] = Join(r.DriverOccupations);
  s[130] = JoinEach(r.DriverDOBs, Date);
  s[134] = r.AddressLine1;
  s[135] = r.AddressLine2;
  s[136] = r.AddressLine3;
  s[137] = r.AddressLine4;
  // Upper-cased only in the save string; the snapshot writes the code as typed.
  s[140] = vb::UCase(r.ClientCode);
  s[141] = r.Nationality;
  s[142] = r.LicenceClass;
  s[143] = Join(r.DriverRelationships);
  s[144] = r.Colour;
  // The session's agent code, not the one typed on the page.
  s[145] = cx.State.SessionAgentCode + u"/" + r.QuotationNo;
  s[146] = Join(r.DriverLicenceNos);
  s[147] = JoinEach(r.DriverLicenceDates, Date);
  s[148] = Join(r.DriverGenders);
  s[149] = r.UseCode;
  s[150] = r.FTZInd;
  s[151] = r.OldPolicyNo;
  s[152] = r.TariffRegion;
  s[153] = r.TrailerChassisNo;
  s[154] = r.ExInsurerCode;
  s[155] = r.SecurityDevice;
  s[156] = Date(r.MaintenanceFrom);
  s[157] = Date(r.MaintenanceTo);
  s[158] = r.ExNCDCode;
  s[159] = r.ExNCDText;
  s[160] = r.ExcessType;
  s[163] = Number(r.ExtraLoadingAmt, 2);
  s[164] = r.NoOfClaims;
  s[165] = Number(r.OTCAmount, 2);
  s[166] = TruthText(r.HRInd);
  s[167] = TruthText(r.CGInd);
  s[168] = TruthText(r.CPInd);
  s[169] = r.HazardInd;
  const BStr* results[] = {&r.GSTPct,          &r.GSTAmt,          &r.PremiumResult43, &r.PremiumResult44,
                           &r.PremiumResult45, &r.PremiumResult46, &r.PremiumResult47, &r.PremiumResult48};
  // Slots 170 to 177 are copied unformatted, unlike the premium slots above.
  for (std::size_t i = 0; i < 8; ++i) s[170 + i] = *results[i];
  s[178] = r.GSTRegistered;
  s[179] = r.GSTRegNo;
  s[180] = r.VehicleForBusiness;
  s[181] = r.TownArea;
  s[182] = r.PremiumResult40;
  s[183] = r.RiskLocation;
  return s;
}

// 184 texts with 183 field separators between them; empty slots still take their place.
BStr JoinSlots(const Slots& s) {
  BStr out;
  for (std::size_t i = 0; i < kSlots; ++i) {
    if (i > 0) out += toolkit::modStdFunc::FieldSeparator();
    out += s[i];
  }
  return out;
}

}  // namespace

std::int32_t FlagDigit(bool flag) { return flag ? 1 : 0; }

BStr GetDriverPlanCode(ProposalComponent& cx, bool anyDriver, std::int32_t driverUpperBound) {
  // The cover-note entry's authorised-driver code: at most two rows ("1") or more ("2").
  return covernote::modCoverNote::GetAuthorisedDriverCode(cx, anyDriver, driverUpperBound);
}

// PrepareRecord changes cx.Record before the slots are filled. A ComError from either step is
// shown and becomes an empty result, which WriteProposal takes as nothing to write.
BStr BuildSaveString(ProposalComponent& cx) {
  try {
    PrepareRecord(cx.Record);
    return JoinSlots(FillSlots(cx));
  } catch (const ComError& e) {
    toolkit::modStdUI::ShowErrorMessage(e);
    return BStr();
  }
}

// The save string's slots with the snapshot's own changes laid over: slot 126 filled, 154 to 160
// emptied, the client code as typed, driver dates unformatted and the quotation number without the
// agent prefix.
BStr BuildSnapshotString(ProposalComponent& cx) {
  try {
    ProposalRecord& r = cx.Record;
    PrepareRecord(r);
    Slots s = FillSlots(cx);
    s[126] = r.ReservedText2;
    for (std::size_t i = 154; i <= 160; ++i) s[i].clear();
    s[140] = r.ClientCode;
    // These replace the formatted dates that FillSlots wrote.
    s[130] = Join(r.DriverDOBs);
    s[147] = Join(r.DriverLicenceDates);
    s[145] = r.QuotationNo;
    return JoinSlots(s);
  } catch (const ComError& e) {
    toolkit::modStdUI::ShowErrorMessage(e);
    return BStr();
  }
}

}  // namespace pelmar::proposal::modProposal
