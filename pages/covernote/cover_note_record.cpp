// The cover-note write record, field by field: a table of the 170 fields of the first section and
// the five short sections after it, over the entry state as the first section's updates leave it.
#include "pages/covernote/cover_note_record.h"

#include <array>
#include <optional>

#include "pages/covernote/mod_cover_note.h"
#include "pages/covernote/premium_calc.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"

namespace pelmar::covernote::coverwrite {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ItemSeparator;

namespace {

// The VB Format pattern for a date alone. DateField, field 1 and the open-cover dates of step 2
// all use it, so every plain date in the record has one shape.
constexpr char16_t kDateFormat[] = u"dd-mmm-yyyy";
// Used only by DateTimeField, for fields 2 and 28. In the VB Format pattern language "nn" is
// minutes, so the time part reads as hours, minutes and seconds with an AM/PM marker.
constexpr char16_t kDateTimeFormat[] = u"dd-mmm-yyyy hh:nn:ss AM/PM";
// Used only by step 1 of SettleEntry to turn the effective date's time into text, which field 28
// then appends to the effective date.
constexpr char16_t kTimeFormat[] = u"hh:nn:ss AM/PM";

// Shared by DateField and DateTimeField. Text that vb::IsDate accepts is converted with CDate and
// written again in the given pattern. Anything else comes back exactly as it was passed.
BStr Formatted(const BStr& text, const char16_t* format) {
  Variant v(text);
  // The empty test comes first, and anything IsDate rejects is returned as typed. CDate is
  // therefore only reached with text already known to convert, and a malformed entry is sent
  // unchanged.
  if (text.empty() || !vb::IsDate(v)) return text;
  return vb::Format(Variant::Date(vb::CDate(v)), format);
}

// Only reverses the argument order of IsPlaceholderNumber, so that step 2 reads number-first.
bool IsPlaceholder(const BStr& number, const CoverNoteEntryState& s) {
  return IsPlaceholderNumber(s, number);
}

// One section's build: the entry, the values the updates kept for fields 48, 54 and 57, and the
// server's date read once.
struct Ctx {
  // The component gives access to the entry and to the toolkit that SettleEntry uses for system
  // parameters.
  CoverNoteComponent& cx;
  // A reference into the component's entry. Anything SettleEntry writes here stays in the entry
  // after the build returns.
  CoverNoteEntryState& s;
  // The record held inside the same entry. Writes through it change what the page and the five
  // later sections see.
  CoverNoteRecord& r;
  // Copies taken in step 3, before step 4 may overwrite the originals. Fields 48, 54 and 57 read
  // these copies rather than the record.
  BStr tariffPremiumBefore, ncdAmountBefore, sumInsuredBefore;
  // Stays empty until ServerDate is first called. Each build makes a fresh Ctx, so every build
  // asks the server again, once.
  std::optional<double> serverDate;

  // s and r are both bound to component.Entry(), so they name the same entry the component keeps
  // between calls.
  explicit Ctx(CoverNoteComponent& component) : cx(component), s(component.Entry()), r(component.Entry().Record) {}
  // Fetches lazily. Whichever comes first, step 2 for an open cover or field 1, makes the only
  // call, and later callers get the cached value. Both therefore show the same moment.
  double ServerDate() {
    if (!serverDate) serverDate = vb::CDate(Variant(toolkit::modStdUI::GetCurrentDateTime()));
    return *serverDate;
  }
};

// The rows of a list group whose key is not empty, every list of the group joined by U+FFFD.
BStr GroupList(const TextList& key, const TextList& list) {
  // Walks the key list and keeps only rows whose key is not empty. Example: key {"A", "", "B"} and
  // list {"x", "y", "z"} give "x", then the item separator, then "z". An empty key list gives "".
  BStr out;
  bool first = true;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (key[i].empty()) continue;
    // Only rows that are kept are checked. A list shorter than its key raises error 9 only if a
    // kept row lies past the list's end; trailing rows with empty keys never trigger it.
    if (i >= list.size()) RaiseError(9);
    // The first-row flag puts separators only between kept items, so there is none at the start or
    // end.
    if (!first) out += ItemSeparator();
    out += list[i];
    first = false;
  }
  return out;
}

// Named-driver fields are keyed by the driver names. For field 61 the list is its own key, so only
// non-empty names appear.
BStr DriverList(Ctx& c, const TextList& list) { return GroupList(c.r.NamedDriverNames, list); }
// Extension fields are keyed by the extension codes. After step 4 has reset the lists, these
// fields send "".
BStr ExtList(Ctx& c, const TextList& list) { return GroupList(c.r.ExtCodes, list); }
// Claim fields are keyed by the claim dates, so a claim row with no date is left out of all five
// claim fields.
BStr ClaimList(Ctx& c, const TextList& list) { return GroupList(c.r.ClaimDates, list); }

// Field 68: a new-business document of a proposal carries the user's agent code in front.
BStr DocumentNumberField(Ctx& c) {
  // All three conditions must hold. With an empty document number, another transaction type, or a
  // document that is a policy, the number goes out exactly as held.
  if (c.r.TransactionType == u"N" && !c.r.DocumentNumber.empty() && !c.s.DocumentIsPolicy)
    return c.s.UserAgentCode + u"/" + c.r.DocumentNumber;
  return c.r.DocumentNumber;
}

// Fields 87 to 89: the charged figures for the types whose premium is a difference (transfers,
// extensions, endorsements), else the full ones.
bool ChargesDifference(const BStr& type) {
  // Only these nine single letters send the full figures. Any other type, including an empty or
  // longer text, takes the Transaction* figures. For example, "T" sends TransactionSumInsured and
  // "R" sends TotalSumInsured.
  for (auto t : {u"R", u"N", u"P", u"O", u"I", u"M", u"S", u"F", u"B"})
    if (type == t) return false;
  return true;
}

// Field 90: a licence date as held, or years of driving as 1 January that many years ago.
BStr LicenceField(const BStr& licenseDate) {
  // An empty licence date stays empty rather than being read as zero years.
  if (licenseDate.empty()) return BStr();
  Variant v(licenseDate);
  // Date text is returned as held, not reformatted, unlike DateField.
  if (vb::IsDate(v)) return licenseDate;
  // CLng raises the conversion error when the text is not a number. For example, "5" becomes
  // GetJanFirstYearsAgo(5).
  return modCoverNote::GetJanFirstYearsAgo(vb::CLng(v));
}

// Runs once at the start of each BuildCoverNoteRecord, before any field is read, so the table
// reads the settled entry. Its numbered steps write into the entry itself, so their effects
// outlast the build and repeat on every build.
void SettleEntry(Ctx& c) {
  CoverNoteEntryState& s = c.s;
  CoverNoteRecord& r = c.r;
  // 1: the effective time, from the effective date as the user gave it.
  s.EffectiveTime = r.EffectiveDate.empty()
                        ? BStr()
                        : vb::Format(Variant::Date(toolkit::modStdFunc::GetEffectiveTime(Variant(r.EffectiveDate))),
                                     kTimeFormat);
  // 2: an open cover runs a year from today, both dates from one reading of the server's date.
  if (IsPlaceholder(r.VehicleNumber, s) || IsPlaceholder(r.TrailerNumber, s)) {
    // A single reading feeds both dates, so the expiry is exactly one year from the same moment as
    // the effective date.
    double today = c.ServerDate();
    r.EffectiveDate = vb::Format(Variant::Date(today), kDateFormat);
    // The expiry is derived from the same value as the effective date, never from a second server
    // call.
    r.ExpiryDate = vb::Format(Variant::Date(toolkit::modPrintFunc::GetOneYearExpiryDate(Variant::Date(today))),
                              kDateFormat);
  }
  // 3: what fields 48, 54 and 57 send whatever step 4 does.
  c.sumInsuredBefore = toolkit::modPrintFunc::SumAmounts(r.VehicleSumInsured, r.TrailerSumInsured);
  // These copies must be taken before step 4. A saved cover note then keeps zeros in the entry,
  // while fields 48, 54 and 57 still send the figures as they stood before the zeroing.
  c.ncdAmountBefore = r.NCDAmount;
  c.tariffPremiumBefore = r.TariffPremium;
  // 4: a cover note saved, not issued, carries no premium.
  if (r.TransactionType == u"O") {
    // The zero is built with two decimal places through FormatNumber. Percentages and the NCD year
    // below receive that two-decimal text too.
    const BStr zero = vb::FormatNumber(Variant(0.0), 2);
    // Zeroing here also reaches the ten loading values that BuildLoadingFields reads later, so a
    // saved cover note sends zeros in that section as well.
    for (BStr* f : {&r.PremiumResultAmount1, &r.PremiumResultAmount2, &r.TariffPremium, &r.AllRiderPremium,
                    &r.LoadVehAgePercentage, &r.LoadVehAgeAmount, &r.LoadInsAgePercentage, &r.LoadInsAgeAmount,
                    &r.LoadClmExpPercentage, &r.LoadClmExpAmount, &r.LoadHiPerfPercentage, &r.LoadHiPerfAmount,
                    &r.LoadOthPct, &r.LoadOthAmt, &r.LoadPercentage, &r.LoadAmount, &r.ExtraLoading, &r.NCDYear,
                    &r.NCDAmount, &r.BasicPremium, &r.TotalExtPrem, &r.SummaryAmount})
      *f = zero;
    // These five take a plain "0", not the two-decimal zero above.
    for (BStr* f : {&r.TotalExtSumIns, &r.TotalSumInsured, &r.ExcessAmount1, &r.VehicleSumInsured, &r.TrailerSumInsured})
      *f = u"0";
    // Each extension list is cut to one empty row. ExtList then skips that row, fields 62 to 65
    // send "", and the all-driver check below sees only one code.
    for (TextList* list : {&r.ExtCodes, &r.ExtSumInsureds, &r.ExtPercentages, &r.ExtPremiums}) list->assign(1, BStr());
  }
  // 5: a tariff entry sends neutral rating factors.
  if (!s.IsRatedPremiumTab) {
    // These five rating factors go out empty in fields 74 to 83.
    for (BStr* f : {&r.RMTUseRate, &r.RMTStateRate, &r.RMTDriverRate, &r.RMTGenderRate, &r.RMTVehicleMakeRate})
      f->clear();
    // These five are set to "100" in place of whatever rating left in them.
    for (BStr* f : {&r.RMTNCDYearRate, &r.RMTCapacityRate, &r.RMTVehicleAgeRate, &r.RMTSumInsuredRate, &r.RMTRate})
      *f = u"100";
  }
  // The issuing agent and the authorised drivers.
  s.UserAgentCodeForTypeA = s.UserAgentType != u"A" ? r.AgentCode : s.UserAgentCode;
  // Both system parameters are read from the server on every build and compared against every
  // extension code. Their meaning is not interpreted here.
  BStr allRiders = toolkit::modStdUI::GetSysParameterValue(c.cx.Toolkit(), 1007);
  BStr allDrivers = toolkit::modStdUI::GetSysParameterValue(c.cx.Toolkit(), 1021);
  // Becomes true as soon as any one extension code equals either parameter value. A duplicate
  // match changes nothing.
  bool allDriverCover = false;
  for (const BStr& code : r.ExtCodes)
    if (code == allRiders || code == allDrivers) allDriverCover = true;
  // The size is cast before subtracting, so an empty driver list passes -1 rather than wrapping as
  // an unsigned value.
  r.AuthorisedDriverCode = modCoverNote::GetAuthorisedDriverCode(
      c.cx, allDriverCover, static_cast<std::int32_t>(r.NamedDriverNames.size()) - 1);
}

using FieldFn = BStr (*)(Ctx&);
// Sent for fields 0, 66, 102, 118, 133 to 135 and 156 to 158, each of which therefore goes out as
// "".
BStr Empty(Ctx&) { return BStr(); }

// Each entry's position is its field number, and BuildCoverNoteRecord calls them in order. Adding
// or removing an entry shifts every later field and breaks the 205-field total: 170 here plus 4,
// 6, 10, 1 and 14 in the later sections.
const std::array<FieldFn, 170> kCoverNoteFields = {
    Empty,                                                                                    // 0
    [](Ctx& c) { return vb::Format(Variant::Date(c.ServerDate()), kDateFormat); },            // 1
    [](Ctx& c) { return DateTimeField(c.r.DateOfIssue + u" " + c.r.TimeOfIssue); },           // 2
    [](Ctx& c) { return c.r.Name; },                                                          // 3
    [](Ctx& c) { return c.r.Address; },                                                       // 4
    [](Ctx& c) { return c.r.Postal; },                                                        // 5
    [](Ctx& c) { return c.r.Town; },                                                          // 6
    [](Ctx& c) { return c.r.State; },                                                         // 7
    [](Ctx& c) { return c.r.HouseTel; },                                                      // 8
    [](Ctx& c) { return c.r.BizTel; },                                                        // 9
    [](Ctx& c) { return c.r.ReadItem10; },                                                    // 10
    [](Ctx& c) { return c.r.MobileTel; },                                                     // 11
    [](Ctx& c) { return c.r.ReadItem12; },                                                    // 12
    [](Ctx& c) { return c.r.Email; },                                                         // 13
    [](Ctx& c) { return c.r.Remark; },                                                        // 14
    [](Ctx& c) { return c.r.InsuredType; },                                                   // 15
    [](Ctx& c) { return vb::Trim(c.r.NRIC); },                                                // 16
    [](Ctx& c) { return vb::Trim(c.r.OldNRIC); },                                             // 17
    [](Ctx& c) { return c.r.DrivingLicenseNumber; },                                          // 18
    [](Ctx& c) { return c.r.BusinessRegistration; },                                          // 19
    [](Ctx& c) { return c.r.MotorCoverCode; },                                                // 20
    [](Ctx& c) { return c.r.ServiceTaxPercentage; },                                          // 21
    [](Ctx& c) { return AmountField(c.r.ServiceTaxAmount); },                                 // 22
    [](Ctx& c) { return AmountField(c.r.StampDuty); },                                        // 23
    [](Ctx& c) { return AmountField(c.r.TotalPremium); },                                     // 24
    [](Ctx& c) { return c.r.VehicleNumber; },                                                 // 25
    [](Ctx& c) { return c.r.TrailerNumber; },                                                 // 26
    [](Ctx& c) { return c.r.ClassCode; },                                                     // 27
    [](Ctx& c) { return DateTimeField(vb::Trim(c.r.EffectiveDate + u" " + c.s.EffectiveTime)); },  // 28
    [](Ctx& c) { return c.r.ExpiryDate; },                                                    // 29
    [](Ctx& c) { return c.r.ReadItem30; },                                                    // 30
    [](Ctx& c) { return c.r.Mortgagee; },                                                     // 31
    [](Ctx& c) { return AmountField(c.r.VehicleSumInsured); },                                // 32
    [](Ctx& c) { return AmountField(c.r.TrailerSumInsured); },                                // 33
    [](Ctx& c) { return AmountField(c.r.TotalExtSumIns); },                                   // 34
    [](Ctx& c) { return c.r.VehicleMakeCode; },                                               // 35
    [](Ctx& c) { return c.r.ModelCode; },                                                     // 36
    [](Ctx& c) { return c.r.Model; },                                                         // 37
    [](Ctx& c) { return c.r.YearMade; },                                                      // 38
    [](Ctx& c) { return c.r.Body; },                                                          // 39
    [](Ctx& c) { return c.r.LogBookNumber; },                                                 // 40
    [](Ctx& c) { return AmountField(c.r.Capacity); },                                         // 41
    [](Ctx& c) { return c.r.VehicleUOMCode; },                                                // 42
    [](Ctx& c) { return c.r.EngineNumber; },                                                  // 43
    [](Ctx& c) { return c.r.ChassisNumber; },                                                 // 44
    [](Ctx& c) { return c.r.SeatingCapacity; },                                               // 45
    [](Ctx& c) { return AmountField(c.r.PremiumResultAmount1); },                             // 46
    [](Ctx& c) { return AmountField(c.r.PremiumResultAmount2); },                             // 47
    [](Ctx& c) { return AmountField(c.tariffPremiumBefore); },                                // 48
    [](Ctx& c) { return AmountField(c.r.AllRiderPremium); },                                  // 49
    [](Ctx& c) { return c.r.LoadPercentage; },                                                // 50
    [](Ctx& c) { return AmountField(c.r.LoadAmount); },                                       // 51
    [](Ctx& c) { return c.r.NCDYear; },                                                       // 52
    [](Ctx& c) { return c.r.NCDPercentText; },                                                // 53
    [](Ctx& c) { return AmountField(c.ncdAmountBefore); },                                    // 54
    [](Ctx& c) { return AmountField(c.r.BasicPremium); },                                     // 55
    [](Ctx& c) { return AmountField(c.r.TotalExtPrem); },                                     // 56
    [](Ctx& c) { return AmountField(c.sumInsuredBefore); },                                   // 57
    [](Ctx& c) { return AmountField(c.r.GrossPremium); },                                     // 58
    [](Ctx& c) { return AmountField(c.r.SummaryAmount); },                                    // 59
    [](Ctx& c) { return AmountField(c.r.ExcessAmount1); },                                    // 60
    [](Ctx& c) { return DriverList(c, c.r.NamedDriverNames); },                               // 61
    [](Ctx& c) { return ExtList(c, c.r.ExtCodes); },                                          // 62
    [](Ctx& c) { return ExtList(c, c.r.ExtSumInsureds); },                                    // 63
    [](Ctx& c) { return ExtList(c, c.r.ExtPercentages); },                                    // 64
    [](Ctx& c) { return ExtList(c, c.r.ExtPremiums); },                                       // 65
    Empty,                                                                                    // 66
    [](Ctx& c) { return c.r.TransactionType; },                                               // 67
    DocumentNumberField,                                                                      // 68
    [](Ctx& c) { return c.r.TransferFee; },                                                   // 69
    [](Ctx& c) { return c.r.RatedResultAmount1; },                                            // 70
    [](Ctx& c) { return AmountField(c.r.RatedResultAmount2); },                               // 71
    [](Ctx& c) { return c.r.PIAMClassCode; },                                                 // 72
    [](Ctx& c) { return c.r.PIAMUseCode; },                                                   // 73
    [](Ctx& c) { return c.r.RMTUseRate; },                                                    // 74
    [](Ctx& c) { return c.r.RMTStateRate; },                                                  // 75
    [](Ctx& c) { return c.r.RMTDriverRate; },                                                 // 76
    [](Ctx& c) { return c.r.RMTGenderRate; },                                                 // 77
    [](Ctx& c) { return c.r.RMTNCDYearRate; },                                                // 78
    [](Ctx& c) { return c.r.RMTVehicleMakeRate; },                                            // 79
    [](Ctx& c) { return c.r.RMTCapacityRate; },                                               // 80
    [](Ctx& c) { return c.r.RMTVehicleAgeRate; },                                             // 81
    [](Ctx& c) { return c.r.RMTSumInsuredRate; },                                             // 82
    [](Ctx& c) { return c.r.RMTRate; },                                                       // 83
    [](Ctx& c) { return c.s.UserAgentCodeForTypeA; },                                         // 84
    [](Ctx& c) { return c.r.InsuredType == u"C" ? BStr() : c.r.Gender; },                     // 85
    [](Ctx& c) { return DateField(c.r.OriginalEffectiveDate); },                              // 86
    [](Ctx& c) {
      // For example, "E" sends TransactionSumInsured and "N" sends TotalSumInsured.
      return AmountField(ChargesDifference(c.r.TransactionType) ? c.r.TransactionSumInsured : c.r.TotalSumInsured);
    },  // 87
    [](Ctx& c) {
      // The same type test as field 87, choosing between the transaction's gross premium and the
      // full GrossPremium.
      return AmountField(ChargesDifference(c.r.TransactionType) ? c.r.TransactionGrossPremium : c.r.GrossPremium);
    },  // 88
    [](Ctx& c) {
      // The same type test again. Fields 87 to 89 therefore always switch together for a given
      // type.
      return AmountField(ChargesDifference(c.r.TransactionType) ? c.r.TransactionSummaryAmount : c.r.SummaryAmount);
    },                                                                                        // 89
    [](Ctx& c) { return LicenceField(c.r.LicenseDate); },                                     // 90
    [](Ctx& c) { return c.r.NoOfClaims; },                                                    // 91
    [](Ctx& c) { return c.r.Hazard; },                                                        // 92
    [](Ctx& c) { return c.r.InsuredType == u"C" ? BStr(u"C") : c.r.MaritalStat; },            // 93
    [](Ctx& c) { return c.r.VehGar; },                                                        // 94
    [](Ctx& c) { return c.r.GSLock; },                                                        // 95
    [](Ctx& c) { return c.r.LockType; },                                                      // 96
    [](Ctx& c) { return c.r.SafetyFeature; },                                                 // 97
    [](Ctx& c) { return c.r.AuthorisedDriverCode; },                                          // 98
    [](Ctx& c) { return DriverList(c, c.r.NamedDriverICNos); },                               // 99
    [](Ctx& c) { return DriverList(c, c.r.NamedDriverOccupations); },                         // 100
    [](Ctx& c) { return DriverList(c, c.r.NamedDriverDOBs); },                                // 101
    Empty,                                                                                    // 102
    [](Ctx& c) { return c.r.MailingAddress; },                                                // 103
    [](Ctx& c) { return c.r.MailingPostal; },                                                 // 104
    [](Ctx& c) { return c.r.MailingTown; },                                                   // 105
    [](Ctx& c) { return c.r.MailingState; },                                                  // 106
    [](Ctx& c) { return c.s.UserId; },                                                        // 107
    [](Ctx& c) { return c.r.Paymode; },                                                       // 108
    [](Ctx& c) { return c.r.PayReference; },                                                  // 109
    [](Ctx& c) { return vb::UCase(c.r.ClientCode); },                                         // 110
    [](Ctx& c) { return c.r.Nationality; },                                                   // 111
    [](Ctx& c) { return c.r.LicenceClass; },                                                  // 112
    [](Ctx& c) { return DriverList(c, c.r.NamedDriverRelationships); },                       // 113
    [](Ctx& c) { return c.r.VehColor; },                                                      // 114
    [](Ctx& c) { return c.r.ReadItem115; },                                                   // 115
    [](Ctx& c) { return c.r.ReadItem116; },                                                   // 116
    [](Ctx& c) { return c.r.DOB; },                                                           // 117
    Empty,                                                                                    // 118
    [](Ctx& c) { return DriverList(c, c.r.NamedDriverLicenceNos); },                          // 119
    [](Ctx& c) { return DriverList(c, c.r.NamedDriverLicenceDates); },                        // 120
    [](Ctx& c) { return DriverList(c, c.r.NamedDriverGenders); },                             // 121
    [](Ctx& c) { return c.r.ClassUse; },                                                      // 122
    [](Ctx& c) { return c.r.FTZ; },                                                           // 123
    [](Ctx& c) { return c.r.ApprovalInd; },                                                   // 124
    [](Ctx& c) { return c.r.ApprovalRemarks; },                                               // 125
    [](Ctx& c) { return c.r.OldPolicy; },                                                     // 126
    [](Ctx& c) { return c.r.Region; },                                                        // 127
    [](Ctx& c) { return c.r.ShortCal; },                                                      // 128
    [](Ctx& c) { return c.r.TrChassisNo; },                                                   // 129
    [](Ctx& c) { return c.r.OtherCharges; },                                                  // 130
    [](Ctx&) { return BStr(u"0"); },                                                          // 131
    [](Ctx& c) { return c.r.ReadItem132; },                                                   // 132
    Empty,                                                                                    // 133
    Empty,                                                                                    // 134
    Empty,                                                                                    // 135
    [](Ctx& c) { return BStr(c.r.ExInsurerYes ? u"True" : u"False"); },                       // 136
    [](Ctx& c) { return c.r.ExInsurerCode; },                                                 // 137
    [](Ctx& c) { return c.r.ExInsurer; },                                                     // 138
    [](Ctx& c) { return c.r.ExInsurerBranch; },                                               // 139
    [](Ctx& c) { return c.r.ExPolicyNo; },                                                    // 140
    [](Ctx& c) { return c.r.ExVehNo; },                                                       // 141
    [](Ctx& c) { return c.r.ExEffDate; },                                                     // 142
    [](Ctx& c) { return c.r.ExExpDate; },                                                     // 143
    [](Ctx& c) { return c.r.NoNCDRemarks; },                                                  // 144
    [](Ctx& c) { return ClaimList(c, c.r.ClaimDates); },                                      // 145
    [](Ctx& c) { return ClaimList(c, c.r.ClaimVehicleNos); },                                 // 146
    [](Ctx& c) { return ClaimList(c, c.r.ClaimInsurers); },                                   // 147
    [](Ctx& c) { return ClaimList(c, c.r.ClaimNaturesOfLoss); },                              // 148
    [](Ctx& c) { return ClaimList(c, c.r.ClaimAmounts); },                                    // 149
    [](Ctx& c) { return c.r.SecurityDevice; },                                                // 150
    [](Ctx& c) { return DateField(c.r.MaintenanceFrom); },                                    // 151
    [](Ctx& c) { return DateField(c.r.MaintenanceTo); },                                      // 152
    [](Ctx& c) { return c.r.ExNCD; },                                                         // 153
    [](Ctx& c) { return c.r.ExNCDText; },                                                     // 154
    [](Ctx& c) { return c.r.ExcessCode; },                                                    // 155
    Empty,                                                                                    // 156
    Empty,                                                                                    // 157
    Empty,                                                                                    // 158
    [](Ctx& c) { return AmountField(c.r.ExtraLoading); },                                     // 159
    [](Ctx& c) { return c.r.LoadingApprovalInd; },                                            // 160
    [](Ctx& c) { return c.r.BlacklistApprovalInd; },                                          // 161
    [](Ctx& c) { return AmountField(c.r.OTCAmount); },                                        // 162
    [](Ctx& c) { return c.r.GoodsDescription; },                                              // 163
    [](Ctx& c) { return c.r.MPUW; },                                                          // 164
    [](Ctx& c) { return c.r.MPLW; },                                                          // 165
    [](Ctx& c) { return c.r.HRYes; },                                                         // 166
    [](Ctx& c) { return c.r.CGYes; },                                                         // 167
    [](Ctx& c) { return c.r.CPYes; },                                                         // 168
    [](Ctx& c) { return c.r.ClientBlacklistApprovalInd; },                                    // 169
};

// Fields of a later section, each preceded by U+FFFE.
BStr Section(std::initializer_list<BStr> fields) {
  // Puts the separator before each field, not between fields. A later section of n fields adds
  // exactly n separators, and it joins the first section's unseparated end without a gap.
  BStr out;
  // Example: the PDPA section with consent "Y" gives one separator followed by "Y". An empty
  // consent still adds its separator, so the field count holds.
  for (const BStr& f : fields) out += FieldSeparator() + f;
  return out;
}

}  // namespace

// Both fields and list-free values pass through premium_calc::PlainAmount, which decides the plain
// decimal form and any error on text that is not a number.
BStr AmountField(const BStr& text) { return premium_calc::PlainAmount(text); }
// Non-date text passes through unchanged, via Formatted.
BStr DateField(const BStr& text) { return Formatted(text, kDateFormat); }
// Used for the issue date with its time and for the effective date with its time. Field 28 trims
// first, so an empty effective time leaves no trailing space.
BStr DateTimeField(const BStr& text) { return Formatted(text, kDateTimeFormat); }

// Each call settles the entry again, including the zeroing for "O" and the fresh server date. It
// then reads all 170 fields into one text.
BStr BuildCoverNoteRecord(CoverNoteComponent& cx) {
  Ctx c(cx);
  SettleEntry(c);
  BStr out;
  for (std::size_t i = 0; i < kCoverNoteFields.size(); ++i) {
    // The separator goes only between fields, so the first section holds 169 separators and
    // neither starts nor ends with one.
    if (i) out += FieldSeparator();
    // Fields are evaluated strictly in index order, so field 1 reads the server date after step 2
    // may already have cached it.
    out += kCoverNoteFields[i](c);
  }
  return out;
}

// Reads the record only. These values are sent as the entry holds them, with no settling or
// reformatting.
BStr BuildISMFields(CoverNoteComponent& cx) {
  const CoverNoteRecord& r = cx.Entry().Record;
  return Section({r.NCDInfoVehNo, r.NextNCDEffDate, r.ISMResponseField4, r.ISMResponseField7});
}

// Like the other later sections, this one builds nothing from the Ctx and calls no server.
BStr BuildOccupationFields(CoverNoteComponent& cx) {
  const CoverNoteRecord& r = cx.Entry().Record;
  return Section({r.ExcApp, r.InsOcc, r.InsOccDescription, r.NatBiz, r.NatBizDescription, r.EmpName});
}

// The loading values appear twice in the record. Field 50 and field 51 carry the totals, and this
// section carries the five pairs, after step 4 of the first section.
BStr BuildLoadingFields(CoverNoteComponent& cx) {
  const CoverNoteRecord& r = cx.Entry().Record;
  return Section({r.LoadVehAgePercentage, r.LoadVehAgeAmount, r.LoadInsAgePercentage, r.LoadInsAgeAmount,
                  r.LoadClmExpPercentage, r.LoadClmExpAmount, r.LoadHiPerfPercentage, r.LoadHiPerfAmount, r.LoadOthPct,
                  r.LoadOthAmt});
}

// A single field. ApplyCoverTabRules clears the consent when the type is not asked for it, and
// then this sends just the separator.
BStr BuildPDPAField(CoverNoteComponent& cx) { return Section({cx.Entry().Record.PDPAConsent}); }

// Fourteen fields. As in the other later sections, values go out as held, with no AmountField or
// DateField applied.
BStr BuildGSTFields(CoverNoteComponent& cx) {
  const CoverNoteRecord& r = cx.Entry().Record;
  return Section({r.PremiumResultCode, r.GSTGrossPremiumPercentage, r.GSTGrossPremiumAmount, r.GSTResultAmount1,
                  r.GSTResultAmount2, r.GSTTransferFeePercentage, r.GSTTransferFeeAmount, r.GSTOthChargePercentage,
                  r.GSTOthChargeAmount, r.GSTRegistered, r.GSTRegNo, r.GSTVehBizUse, r.CboTown, r.RiskLoc});
}

// Produces the whole 205-field record.
BStr BuildWriteRecord(CoverNoteComponent& cx) {
  // Built in its own statement because the operands of + may be evaluated in any order. This way
  // SettleEntry has run before the other sections read the entry, for example the loadings zeroed
  // for "O".
  BStr record = BuildCoverNoteRecord(cx);
  return record + BuildISMFields(cx) + BuildOccupationFields(cx) + BuildLoadingFields(cx) + BuildPDPAField(cx) +
         BuildGSTFields(cx);
}

}  // namespace pelmar::covernote::coverwrite
