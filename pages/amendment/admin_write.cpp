// The administrator's write record as a table of its fields, the client write and the address
// check of the save.
#include "pages/amendment/admin_write.h"

#include <array>
#include <map>

#include "pages/entry/entry_procedures.h"
#include "pages/toolkit/address_boxes.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"

namespace pelmar::amendment::adminwrite {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ItemSeparator;
using toolkit::modStdFunc::ParamSeparator;

namespace {

using R = CoverNoteAmendmentRecord;

// Two decimals with the grouping; "" stays "".
BStr Amount(const BStr& text) {
  // The empty check comes before CCur, so "" is never converted; otherwise CCur turns the text
  // into a currency and FormatNumber gives two decimals with grouping, e.g. "1234.5" becomes
  // "1,234.50".
  return text.empty() ? BStr() : vb::FormatNumber(Variant(vb::CCur(Variant(text))), 2);
}

// A date and a time joined by a blank as "dd-mmm-yyyy hh:mm:ss AM/PM"; a text that is no date
// passes unchanged.
BStr DateTime(const BStr& date, const BStr& time) {
  // Date and time are joined first so IsDate judges them as one value; an empty time leaves a
  // trailing blank, which field 28 trims when the text is passed on unchanged.
  BStr text = date + u" " + time;
  if (!vb::IsDate(Variant(text))) return text;
  // In the format, "mmm" is the short month name and "nn" the minutes, so the result reads like
  // "dd-Mon-yyyy hh:mm:ss AM".
  return vb::Format(Variant::Date(vb::CDate(Variant(text))), u"dd-mmm-yyyy hh:nn:ss AM/PM");
}

// Used by field 86; as in DateTime, any text IsDate refuses (an empty one included) is sent as it
// stands.
BStr DateOnly(const BStr& text) {
  if (!vb::IsDate(Variant(text))) return text;
  return vb::Format(Variant::Date(vb::CDate(Variant(text))), u"dd-mmm-yyyy");
}

// What one write shares: the state and the values held before the record changed it.
struct Ctx {
  // Ctx holds only references, so it must not outlive the component, state and record;
  // BuildWriteAdminRecord keeps it on its own stack.
  Ctx(AmendmentComponent& component, AmendmentEntryState& state, R& record) : cx(component), s(state), r(record) {}
  AmendmentComponent& cx;
  AmendmentEntryState& s;
  R& r;
  // Set before step 1 may reset the premiums; if the table read r.TariffPremium, r.NCDAmount or
  // the sums instead, type "O" would send "0.00" in fields 48, 54 and 57.
  BStr tariffBefore, ncdBefore, sumsBefore;
  BStr premiumP;      // the premium of fields 91 and 92
  // True for any transaction type outside R, N, P, O, I, M, S, F and B; it also chooses
  // ExtensionGrossPremium as premiumP.
  bool extension = false;  // fields 87 to 89 from the extension's figures
  // Filled by step 4 and sent as field 101.
  BStr driverCode;
  // Already formatted; field 91 sends it as it is, and field 92 parses it back to subtract it.
  BStr tenPercent;
  // The entries of each list whose key is filled, joined by U+FFFD.
  std::map<const TextList*, BStr> lists;
};

// Fields 61 to 65, 102 to 104, 116, 119 to 121 and 141 to 145: the entries whose key is filled.
void JoinLists(Ctx& c) {
  // For each column, walks the key list, drops the positions whose key is empty and joins the rest
  // with the item separator; e.g. key {"A","","B"} and column {"1","2","3"} give "1", separator,
  // "3". A key holding only the empty entry gives "".
  auto group = [&c](const TextList& key, std::initializer_list<const TextList*> columns) {
    for (const TextList* column : columns) {
      BStr out;
      bool first = true;
      for (std::size_t i = 0; i < key.size(); ++i) {
        if (key[i].empty()) continue;
        // A separator goes before every kept entry but the first, so n kept keys always give n-1
        // separators, even where the column has no entry.
        if (!first) out += ItemSeparator();
        first = false;
        // A column shorter than its key gives an empty entry at that place instead of reading past
        // its end.
        if (i < column->size()) out += (*column)[i];
      }
      // Keyed by the column's address; LIST reaches the same address through c.r, so JoinLists
      // must run before the table is walked, or each lookup would insert and return "".
      c.lists[column] = out;
    }
  };
  // The key list is also the first column, so the key joins its own group and field 61 keeps only
  // the non-empty names.
  const NamedDriverGroup& d = c.r.NamedDrivers;
  group(d.NamedDriver, {&d.NamedDriver, &d.ICNo, &d.DOB, &d.LicenceDate, &d.LicenceNo, &d.Occupation, &d.Gender,
                        &d.Relationship});
  const ExtendedCoverGroup& e = c.r.ExtendedCovers;
  group(e.ExtCode, {&e.ExtCode, &e.ExtSumInsured, &e.ExtPercentage, &e.ExtPremium});
  const ClaimGroup& k = c.r.Claims;
  group(k.ClaimDate, {&k.ClaimDate, &k.VehicleNo, &k.Insurer, &k.NatureOfLoss, &k.Amount});
}

using FieldFn = BStr (*)(Ctx&);
// Sent at positions 124, 125, 152 and 153, which always go empty.
BStr Empty(Ctx&) { return BStr(); }
// Only the exact text "1" gives "1"; "", "0", " 1" or any other text gives "0".
BStr Flag(const BStr& v) { return v == u"1" ? BStr(u"1") : BStr(u"0"); }

// clang-format off
#define AS_HELD(m) [](Ctx& c) { return c.r.m; }
// Like AS_HELD, but passed through Amount, so an empty member stays empty.
#define AMOUNT(m) [](Ctx& c) { return Amount(c.r.m); }
// Reads the joined text JoinLists stored for that column of the record.
#define LIST(g, m) [](Ctx& c) { return c.lists[&c.r.g.m]; }
// Entry i yields write field i (the trailing comments give the positions); inserting or moving an
// entry shifts every later field of the record.
const std::array<FieldFn, kWriteAdminFieldCount> kWrite = {
    AS_HELD(AdminField0), AS_HELD(AdminField1),                                             // 0, 1
    [](Ctx& c) { return DateTime(c.r.DateOfIssue, c.r.TimeOfIssue); },                      // 2
    AS_HELD(Name), AS_HELD(Address), AS_HELD(Postal), AS_HELD(Town), AS_HELD(State),        // 3-7
    AS_HELD(HouseTel), AS_HELD(BizTel), AS_HELD(AdminField10), AS_HELD(MobileTel),          // 8-11
    AS_HELD(AdminField12), AS_HELD(Email), AS_HELD(Remark), AS_HELD(InsuredType),           // 12-15
    [](Ctx& c) { return BStr(vb::Trim(c.r.NRIC)); },                                        // 16
    [](Ctx& c) { return BStr(vb::Trim(c.r.OldNRIC)); },                                     // 17
    AS_HELD(DrivingLicenseNumber), AS_HELD(BusinessRegistration), AS_HELD(MotorCoverCode),  // 18-20
    AS_HELD(ServiceTaxPercentage), AMOUNT(ServiceTaxAmount), AMOUNT(StampDuty),             // 21-23
    AMOUNT(TotalPremium), AS_HELD(VehicleNumber), AS_HELD(TrailerNumber), AS_HELD(ClassCode),  // 24-27
    [](Ctx& c) { return BStr(vb::Trim(DateTime(c.r.EffectiveDate, c.s.EffectiveTime))); },  // 28
    AS_HELD(ExpiryDate), AS_HELD(MortgageeCode), AS_HELD(Mortgagee),                        // 29-31
    AMOUNT(VehicleSumInsured), AMOUNT(TrailerSumInsured), AMOUNT(TotalExtSumIns),           // 32-34
    AS_HELD(VehicleMakeCode), AS_HELD(ModelCode), AS_HELD(Model), AS_HELD(YearMade),        // 35-38
    AS_HELD(Body), AS_HELD(LogBookNumber), AMOUNT(Capacity), AS_HELD(VehicleUOMCode),       // 39-42
    AS_HELD(EngineNumber), AS_HELD(ChassisNumber), AS_HELD(SeatingCapacity),                // 43-45
    AMOUNT(AdminField46), AMOUNT(AdminField47),                                             // 46, 47
    [](Ctx& c) { return Amount(c.tariffBefore); },                                          // 48
    AMOUNT(AllRiderPremium), AS_HELD(LoadPercentage), AMOUNT(LoadAmount),                   // 49-51
    AS_HELD(NCDYear), AS_HELD(NCDPercentage),                                               // 52, 53
    [](Ctx& c) { return Amount(c.ncdBefore); },                                             // 54
    AMOUNT(BasicPremium), AMOUNT(TotalExtPrem),                                             // 55, 56
    [](Ctx& c) { return Amount(c.sumsBefore); },                                            // 57
    AMOUNT(GrossPremium), AMOUNT(AdminField59), AMOUNT(ExcessAmount1),                      // 58-60
    LIST(NamedDrivers, NamedDriver),                                                        // 61
    LIST(ExtendedCovers, ExtCode), LIST(ExtendedCovers, ExtSumInsured),                     // 62, 63
    LIST(ExtendedCovers, ExtPercentage), LIST(ExtendedCovers, ExtPremium),                  // 64, 65
    AS_HELD(CNStatus), AS_HELD(TransactionType), AS_HELD(DocumentNumber),                   // 66-68
    AS_HELD(TransferFee), AS_HELD(AdminField70), AMOUNT(AdminField71),                      // 69-71
    AS_HELD(PIAMClassCode), AS_HELD(PIAMUseCode),                                           // 72, 73
    AS_HELD(RMTUseRate), AS_HELD(RMTStateRate), AS_HELD(RMTDriverRate), AS_HELD(RMTGenderRate),  // 74-77
    AS_HELD(RMTNCDYearRate), AS_HELD(RMTVehicleMakeRate), AS_HELD(RMTCapacityRate),         // 78-80
    AS_HELD(RMTVehicleAgeRate), AS_HELD(RMTSumInsuredRate), AS_HELD(RMTRate),               // 81-83
    AS_HELD(AdminField84), AS_HELD(Gender),                                                 // 84, 85
    [](Ctx& c) { return DateOnly(c.r.RatingEffectiveDate); },                               // 86
    [](Ctx& c) { return Amount(c.extension ? c.r.AdminField87 : c.r.TotalSumInsured); },    // 87
    [](Ctx& c) { return Amount(c.premiumP); },                                              // 88
    [](Ctx& c) { return Amount(c.extension ? c.r.AdminField89 : c.r.AdminField59); },       // 89
    [](Ctx&) { return BStr(u"10.00"); },                                                    // 90
    [](Ctx& c) { return c.tenPercent; },                                                    // 91
    [](Ctx& c) {                                                                            // 92
      // Field 92 is the total premium less the ten per cent, both taken as currency; e.g. a total
      // of "500.00" and a ten per cent of "30.00" give "470.00".
      return BStr(vb::FormatNumber(Variant(vb::CCur(Variant(c.r.TotalPremium)) - vb::CCur(Variant(c.tenPercent))), 2));
    },
    AS_HELD(LicenseDate), AS_HELD(NoOfClaims),                                              // 93, 94
    [](Ctx& c) { return Flag(c.r.Hazard); },                                                // 95
    AS_HELD(MaritalStat), AS_HELD(VehGar),                                                  // 96, 97
    [](Ctx& c) { return Flag(c.r.GSLock); },                                                // 98
    AS_HELD(LockType), AS_HELD(SafetyFeature),                                              // 99, 100
    [](Ctx& c) { return c.driverCode; },                                                    // 101
    LIST(NamedDrivers, ICNo), LIST(NamedDrivers, Occupation), LIST(NamedDrivers, DOB),      // 102-104
    AS_HELD(AdminField105),                                                                 // 105
    AS_HELD(AdminField106To112[0]), AS_HELD(AdminField106To112[1]), AS_HELD(AdminField106To112[2]),  // 106-108
    AS_HELD(AdminField106To112[3]), AS_HELD(AdminField106To112[4]), AS_HELD(AdminField106To112[5]),  // 109-111
    AS_HELD(AdminField106To112[6]),                                                         // 112
    [](Ctx& c) { return BStr(vb::UCase(c.r.ClientCode)); },                                 // 113
    AS_HELD(Nationality), AS_HELD(DrivingLicenseClass),                                     // 114, 115
    LIST(NamedDrivers, Relationship),                                                       // 116
    AS_HELD(Color), AS_HELD(DOB),                                                           // 117, 118
    LIST(NamedDrivers, LicenceNo), LIST(NamedDrivers, LicenceDate), LIST(NamedDrivers, Gender),  // 119-121
    AS_HELD(ClassUse),                                                                      // 122
    [](Ctx& c) { return Flag(c.r.FTZ); },                                                   // 123
    Empty, Empty,                                                                           // 124, 125
    AS_HELD(AdminField126), AS_HELD(Region), AS_HELD(ShortCal), AS_HELD(TrChassisNo),       // 126-129
    AS_HELD(OtherCharges),                                                                  // 130
    [](Ctx&) { return BStr(u"0"); },                                                        // 131
    [](Ctx& c) { return BStr(c.r.HasExInsurer ? u"True" : u"False"); },                     // 132
    AS_HELD(ExInsurerCode), AS_HELD(ExInsurer), AS_HELD(ExInsurerBranch),                   // 133-135
    AS_HELD(ExPolicyNo), AS_HELD(ExVehNo), AS_HELD(ExEffDate), AS_HELD(ExExpDate),          // 136-139
    AS_HELD(NoNCDRemarks),                                                                  // 140
    LIST(Claims, ClaimDate), LIST(Claims, VehicleNo), LIST(Claims, Insurer),                // 141-143
    LIST(Claims, NatureOfLoss), LIST(Claims, Amount),                                       // 144, 145
    AS_HELD(SecurityDevice), AS_HELD(MaintenanceFrom), AS_HELD(MaintenanceTo),              // 146-148
    AS_HELD(ExNCD), AS_HELD(ExNCDText), AS_HELD(ExcessCode),                                // 149-151
    Empty, Empty,                                                                           // 152, 153
    AMOUNT(ExtraLoadingAmount), AS_HELD(AdminField155), AMOUNT(OTCAmount),                  // 154-156
    AS_HELD(GoodsDescription), AS_HELD(MPUW), AS_HELD(MPLW),                                // 157-159
    [](Ctx& c) { return Flag(c.r.HR); },                                                    // 160
    [](Ctx& c) { return Flag(c.r.CG); },                                                    // 161
    [](Ctx& c) { return Flag(c.r.CP); },                                                    // 162
    AS_HELD(InsOcc), AS_HELD(InsOccText), AS_HELD(NatBiz), AS_HELD(NatBizText),             // 163-166
    AS_HELD(EmpName),                                                                       // 167
};
#undef AS_HELD
#undef AMOUNT
#undef LIST
// clang-format on

bool IsOneOf(const BStr& value, std::initializer_list<const char16_t*> values) {
  // The match is exact and case-sensitive, so "o" is not "O".
  for (const char16_t* v : values)
    if (value == v) return true;
  return false;
}

}  // namespace

// The order matters: the values held before are captured first, then type "O" resets and the rated
// factors change the state's record itself, then the derived values are set, and only then are the
// lists joined and the fields written.
BStr BuildWriteAdminRecord(AmendmentComponent& cx) {
  AmendmentEntryState& s = cx.State;
  R& r = s.Record;
  Ctx c{cx, s, r};
  // 1. The values fields 48, 54 and 57 carry, then type "O" zeroes its premium.
  c.tariffBefore = r.TariffPremium;
  c.ncdBefore = r.NCDAmount;
  c.sumsBefore = toolkit::modPrintFunc::SumAmounts(r.VehicleSumInsured, r.TrailerSumInsured);
  // Only the exact type "O" resets; every listed premium field becomes "0.00".
  if (r.TransactionType == u"O") {
    for (BStr* field :
         {&r.AdminField46, &r.AdminField47, &r.TariffPremium, &r.AllRiderPremium, &r.LoadVehAgePercentage,
          &r.LoadVehAgeAmount, &r.LoadInsAgePercentage, &r.LoadInsAgeAmount, &r.LoadClmExpPercentage,
          &r.LoadClmExpAmount, &r.LoadHiPerfPercentage, &r.LoadHiPerfAmount, &r.LoadOthPct, &r.LoadOthAmt,
          &r.LoadPercentage, &r.LoadAmount, &r.ExtraLoadingAmount, &r.NCDYear, &r.NCDAmount, &r.BasicPremium,
          &r.TotalExtPrem, &r.TotalExtSumIns, &r.TotalSumInsured, &r.AdminField59, &r.ExcessAmount1,
          &r.VehicleSumInsured, &r.TrailerSumInsured})
      *field = u"0.00";
    ExtendedCoverGroup& e = r.ExtendedCovers;
    // Each of these four lists becomes a single empty entry, the form of an empty list, so fields
    // 62 to 65 go empty.
    for (TextList* list : {&e.ExtCode, &e.ExtSumInsured, &e.ExtPercentage, &e.ExtPremium}) *list = TextList{BStr()};
  }
  // 2. The rated factors are neutral under the tariff premium.
  if (!s.RatedPremiumInForce) {
    for (BStr* field : {&r.RMTUseRate, &r.RMTStateRate, &r.RMTDriverRate, &r.RMTGenderRate, &r.RMTVehicleMakeRate})
      field->clear();
    for (BStr* field : {&r.RMTNCDYearRate, &r.RMTCapacityRate, &r.RMTVehicleAgeRate, &r.RMTSumInsuredRate, &r.RMTRate})
      *field = u"100";
  }
  // 3. Fields 87 to 89 and the premium of 91 and 92 by type.
  c.extension = !IsOneOf(r.TransactionType, {u"R", u"N", u"P", u"O", u"I", u"M", u"S", u"F", u"B"});
  c.premiumP = c.extension ? r.ExtensionGrossPremium : r.GrossPremium;
  // 4. The authorised-driver code: a cover for all drivers (1021) or all riders (1007).
  BStr allDrivers = toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), 1021);
  BStr allRiders = toolkit::modStdUI::GetSysParameterValue(cx.Toolkit(), 1007);
  bool driverCover = false;
  for (const BStr& code : r.ExtendedCovers.ExtCode)
    if (code == allDrivers || code == allRiders) driverCover = true;
  // Passes the named-driver list size less one, so a list holding only the empty entry gives 0,
  // and a list of three entries gives 2.
  c.driverCode = covernote::modCoverNote::GetAuthorisedDriverCode(
      cx, driverCover, static_cast<std::int32_t>(r.NamedDrivers.NamedDriver.size()) - 1);
  // 5. Ten per cent of the premium.
  Currency ten = c.premiumP.empty() ? Currency{} : vb::CCur(Variant(vb::CDbl(Variant(c.premiumP)) * 10 / 100));
  c.tenPercent = vb::FormatNumber(Variant(ten), 2);
  // 6. The fields in order.
  JoinLists(c);
  BStr out;
  for (std::size_t i = 0; i < kWrite.size(); ++i) {
    // The separator goes before each field but the first: 168 fields give 167 separators.
    if (i) out += FieldSeparator();
    out += kWrite[i](c);
  }
  return out;
}

// The four parameters are the user id and record as given and both cover note numbers upper-cased,
// joined by the parameter separator.
BStr WriteAdminInput(const AmendmentEntryState& s, const BStr& record) {
  return s.UserId + ParamSeparator() + vb::UCase(s.OriginalCoverNoteNumber) + ParamSeparator() +
         vb::UCase(s.Record.CoverNoteNumber) + ParamSeparator() + record;
}

namespace {

// Whether two addresses show alike in the Cover tab's four boxes (case and blanks aside).
bool SameAddressShown(const BStr& a, const BStr& b) { return toolkit::SameAddressShown(a, b, kAddressBoxIds.size()); }

}  // namespace

bool ClientChanged(const AmendmentEntryState& s) {
  using F = AmendmentClient;
  const AmendmentClient& w = s.ClientWrite;
  const AmendmentClient& rd = s.ClientRead;
  // With no client code written there is no client to write, whatever else changed.
  if (w[F::ClientCode].empty()) return false;
  // The record sent carries the identity as read: only the client read is written back.
  if (rd[F::ClientCode].empty() || vb::UCase(rd[F::ClientCode]) != vb::UCase(w[F::ClientCode])) return false;
  auto upperDiffers = [&](F::Field f) { return vb::UCase(w[f]) != vb::UCase(rd[f]); };
  // The address counts as changed only when it would show differently in the Cover tab's boxes.
  if (!SameAddressShown(w[F::Address], rd[F::Address])) return true;
  const BStr& type = s.Record.InsuredType;
  // For a personal insured, the NRIC is compared trimmed but case-sensitive, and the old NRIC
  // ignoring case; a company compares only its business registration, and any other type compares
  // neither.
  if (type == u"P" && (vb::Trim(w[F::NRIC]) != vb::Trim(rd[F::NRIC]) || upperDiffers(F::OldNRIC))) return true;
  if (type == u"C" && upperDiffers(F::BusinessRegistration)) return true;
  // Phones and e-mail are compared exactly, with case and blanks counting.
  for (F::Field f : {F::HouseTel, F::BizTel, F::MobileTel, F::Email})
    if (w[f] != rd[f]) return true;
  return false;
}

BStr ClientWriteInput(const AmendmentEntryState& s) {
  using F = AmendmentClient;
  const AmendmentClient& w = s.ClientWrite;
  const AmendmentClient& rd = s.ClientRead;
  // Sized to 23 and indexed by AmendmentClient::Field; the two lists below cover all 23 positions
  // between them, so no field goes unset.
  std::vector<BStr> f(kClientWriteFieldCount);
  for (F::Field i : {F::ClientCode, F::Name, F::OldNRIC, F::NRIC, F::BusinessRegistration, F::Gender, F::DOB,
                     F::MaritalStat, F::Nationality, F::Field18})
    f[i] = rd[i];
  for (F::Field i : {F::Address, F::Town, F::Postal, F::State, F::Field13, F::HouseTel, F::BizTel, F::MobileTel,
                     F::Email, F::InsuredType, F::NatBiz, F::EmpName, F::Field22})
    f[i] = w[i];
  // The address the note holds, as the Cover tab's save writes it: every line that holds text,
  // trimmed, in upper case (a note read and written without its Cover tab saved holds its lines
  // as read).
  f[F::Address] = toolkit::AddressWritten(w[F::Address], toolkit::UpperAddressLine);
  // The code comes from the written side, which ClientChanged has matched to the read code
  // ignoring case; the 23 fields are joined by U+FFFE.
  return w[F::ClientCode] + ParamSeparator() + s.UserId + ParamSeparator() + JoinText(f, u"\uFFFE");
}

}  // namespace pelmar::amendment::adminwrite
