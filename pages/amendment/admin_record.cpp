// The amendment's record layouts as tables of positions.
#include "pages/amendment/admin_record.h"

#include <algorithm>

#include "pages/entry/page_access.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"

namespace pelmar::amendment::adminrecord {

namespace page = covernote::page;
using R = CoverNoteAmendmentRecord;

// Expands to a captureless lambda that hands back a reference to the named member of the record,
// so Take can write the member through slot.member(record); captureless lambdas can sit in the
// constexpr tables below.
#define AM_FIELD(name) [](R& r) -> BStr& { return r.name; }
// Like AM_FIELD, but points into the AdminField106To112 array, so positions 106 to 112 map to its
// indices 0 to 6.
#define AM_ADMIN(i) [](R& r) -> BStr& { return r.AdminField106To112[i]; }

namespace {

// The administrator's record, one slot per field: its position, the member it fills, the form its
// text is converted by and, for some, a value stored when the field is empty. Position 2 is read
// twice, once as the issue date and once as the issue time. Positions missing here are read apart
// by ReadAdminFields: 61 to 65, 102 to 104, 116, 119 to 121, 132 and 141 on.
constexpr Slot kAdminSlots[] = {
    {0, AM_FIELD(AdminField0), Form::Text},
    {1, AM_FIELD(AdminField1), Form::Text},
    {2, AM_FIELD(DateOfIssue), Form::Date},
    {2, AM_FIELD(TimeOfIssue), Form::Time},
    {3, AM_FIELD(Name), Form::Text},
    {4, AM_FIELD(Address), Form::Text},
    {5, AM_FIELD(Postal), Form::Text},
    {6, AM_FIELD(Town), Form::Text},
    {7, AM_FIELD(State), Form::Text},
    {8, AM_FIELD(HouseTel), Form::Digits},
    {9, AM_FIELD(BizTel), Form::Digits},
    {10, AM_FIELD(AdminField10), Form::Text},
    {11, AM_FIELD(MobileTel), Form::Digits},
    {12, AM_FIELD(AdminField12), Form::Text},
    {13, AM_FIELD(Email), Form::Text},
    {14, AM_FIELD(Remark), Form::Text},
    {15, AM_FIELD(InsuredType), Form::Text},
    {16, AM_FIELD(NRIC), Form::Text},
    {17, AM_FIELD(OldNRIC), Form::Text},
    {18, AM_FIELD(DrivingLicenseNumber), Form::Text},
    {19, AM_FIELD(BusinessRegistration), Form::Text},
    {20, AM_FIELD(MotorCoverCode), Form::Text},
    {21, AM_FIELD(ServiceTaxPercentage), Form::Amount},
    {22, AM_FIELD(ServiceTaxAmount), Form::Amount},
    {23, AM_FIELD(StampDuty), Form::Amount},
    {24, AM_FIELD(TotalPremium), Form::Amount},
    {25, AM_FIELD(VehicleNumber), Form::Text},
    {26, AM_FIELD(TrailerNumber), Form::Text},
    {27, AM_FIELD(ClassCode), Form::Text},
    {28, AM_FIELD(EffectiveDate), Form::Date},
    {29, AM_FIELD(ExpiryDate), Form::Date},
    {30, AM_FIELD(MortgageeCode), Form::Text},
    {31, AM_FIELD(Mortgagee), Form::Text},
    {32, AM_FIELD(VehicleSumInsured), Form::Amount},
    {33, AM_FIELD(TrailerSumInsured), Form::Amount},
    {34, AM_FIELD(TotalExtSumIns), Form::Amount},
    {35, AM_FIELD(VehicleMakeCode), Form::Text},
    {36, AM_FIELD(ModelCode), Form::Text},
    {37, AM_FIELD(Model), Form::Text},
    {38, AM_FIELD(YearMade), Form::Text},
    {39, AM_FIELD(Body), Form::Text},
    {40, AM_FIELD(LogBookNumber), Form::Text},
    {41, AM_FIELD(Capacity), Form::Amount},
    {42, AM_FIELD(VehicleUOMCode), Form::Text},
    {43, AM_FIELD(EngineNumber), Form::Text},
    {44, AM_FIELD(ChassisNumber), Form::Text},
    {45, AM_FIELD(SeatingCapacity), Form::Text},
    {46, AM_FIELD(AdminField46), Form::Amount},
    {47, AM_FIELD(AdminField47), Form::Amount},
    {48, AM_FIELD(TariffPremium), Form::Amount},
    {49, AM_FIELD(AllRiderPremium), Form::Amount},
    {50, AM_FIELD(LoadPercentage), Form::Amount},
    {51, AM_FIELD(LoadAmount), Form::Amount},
    {52, AM_FIELD(NCDYear), Form::Text},
    {53, AM_FIELD(NCDPercentage), Form::Amount},
    {54, AM_FIELD(NCDAmount), Form::Amount},
    {55, AM_FIELD(BasicPremium), Form::Amount},
    {56, AM_FIELD(TotalExtPrem), Form::Amount},
    {57, AM_FIELD(TotalSumInsured), Form::Amount},
    {58, AM_FIELD(GrossPremium), Form::Amount},
    {59, AM_FIELD(AdminField59), Form::Amount},
    {60, AM_FIELD(ExcessAmount1), Form::Amount},
    {66, AM_FIELD(CNStatus), Form::Text},
    {67, AM_FIELD(TransactionType), Form::Text},
    {68, AM_FIELD(DocumentNumber), Form::Text},
    {69, AM_FIELD(TransferFee), Form::Text},
    {70, AM_FIELD(AdminField70), Form::Text},
    {71, AM_FIELD(AdminField71), Form::Text},
    {72, AM_FIELD(PIAMClassCode), Form::Text},
    {73, AM_FIELD(PIAMUseCode), Form::Text},
    {74, AM_FIELD(RMTUseRate), Form::Text},
    {75, AM_FIELD(RMTStateRate), Form::Text},
    {76, AM_FIELD(RMTDriverRate), Form::Text},
    {77, AM_FIELD(RMTGenderRate), Form::Text},
    {78, AM_FIELD(RMTNCDYearRate), Form::Text},
    {79, AM_FIELD(RMTVehicleMakeRate), Form::Text},
    {80, AM_FIELD(RMTCapacityRate), Form::Text},
    {81, AM_FIELD(RMTVehicleAgeRate), Form::Text},
    {82, AM_FIELD(RMTSumInsuredRate), Form::Text},
    {83, AM_FIELD(RMTRate), Form::Text},
    {84, AM_FIELD(AdminField84), Form::Text},
    {85, AM_FIELD(Gender), Form::Text},
    {86, AM_FIELD(RatingEffectiveDate), Form::Date},
    {87, AM_FIELD(AdminField87), Form::Text},
    {88, AM_FIELD(ExtensionGrossPremium), Form::Text},
    {89, AM_FIELD(AdminField89), Form::Text},
    {93, AM_FIELD(LicenseDate), Form::Text},
    {94, AM_FIELD(NoOfClaims), Form::Text},
    {95, AM_FIELD(Hazard), Form::Text},
    {96, AM_FIELD(MaritalStat), Form::Text, u"S"},  // "3" for a company, below
    {97, AM_FIELD(VehGar), Form::Text, u"03"},
    {98, AM_FIELD(GSLock), Form::Text, u"0"},
    {99, AM_FIELD(LockType), Form::Text, u"0"},
    {100, AM_FIELD(SafetyFeature), Form::Text, u"99"},
    {105, AM_FIELD(AdminField105), Form::Text},
    {106, AM_ADMIN(0), Form::Text},
    {107, AM_ADMIN(1), Form::Text},
    {108, AM_ADMIN(2), Form::Text},
    {109, AM_ADMIN(3), Form::Text},
    {110, AM_ADMIN(4), Form::Text},
    {111, AM_ADMIN(5), Form::Text},
    {112, AM_ADMIN(6), Form::Text},
    {113, AM_FIELD(ClientCode), Form::Text},
    {114, AM_FIELD(Nationality), Form::Text},
    {115, AM_FIELD(DrivingLicenseClass), Form::Text},
    {117, AM_FIELD(Color), Form::Text},
    {118, AM_FIELD(DOB), Form::Text},
    {122, AM_FIELD(ClassUse), Form::Text},
    {123, AM_FIELD(FTZ), Form::Text},
    {126, AM_FIELD(AdminField126), Form::Text},
    {127, AM_FIELD(Region), Form::Text},
    {128, AM_FIELD(ShortCal), Form::Text},
    {129, AM_FIELD(TrChassisNo), Form::Text},
    {130, AM_FIELD(OtherCharges), Form::Text},
    {131, AM_FIELD(TrailerNP), Form::Text},
    {133, AM_FIELD(ExInsurerCode), Form::Text},
    {134, AM_FIELD(ExInsurer), Form::Text},
    {135, AM_FIELD(ExInsurerBranch), Form::Text},
    {136, AM_FIELD(ExPolicyNo), Form::Text},
    {137, AM_FIELD(ExVehNo), Form::Text},
    {138, AM_FIELD(ExEffDate), Form::Text},
    {139, AM_FIELD(ExExpDate), Form::Text},
    {140, AM_FIELD(NoNCDRemarks), Form::Text},
    {146, AM_FIELD(SecurityDevice), Form::Text},
    {147, AM_FIELD(MaintenanceFrom), Form::Date, u""},
    {148, AM_FIELD(MaintenanceTo), Form::Date, u""},
    {149, AM_FIELD(ExNCD), Form::Text},
    {150, AM_FIELD(ExNCDText), Form::Text},
    {151, AM_FIELD(ExcessCode), Form::Text},
    {154, AM_FIELD(ExtraLoadingAmount), Form::Amount, u"0"},
    {155, AM_FIELD(AdminField155), Form::Text},
    {156, AM_FIELD(OTCAmount), Form::Amount},
    {157, AM_FIELD(GoodsDescription), Form::Text},
    {158, AM_FIELD(MPUW), Form::Text},
    {159, AM_FIELD(MPLW), Form::Text},
    {160, AM_FIELD(HR), Form::Text},
    {161, AM_FIELD(CG), Form::Text},
    {162, AM_FIELD(CP), Form::Text},
    {163, AM_FIELD(InsOcc), Form::Text},
    {164, AM_FIELD(InsOccText), Form::Text},
    {165, AM_FIELD(NatBiz), Form::Text},
    {166, AM_FIELD(NatBizText), Form::Text},
    {167, AM_FIELD(EmpName), Form::Text},
    {168, AM_FIELD(GSTGrossPremiumPercentage), Form::Amount},
    {169, AM_FIELD(GSTGrossPremiumAmount), Form::Amount},
    {170, AM_FIELD(GSTTransferFeePercentage), Form::Amount},
    {171, AM_FIELD(GSTTransferFeeAmount), Form::Amount},
    {172, AM_FIELD(GSTOthChargePercentage), Form::Amount},
    {173, AM_FIELD(GSTOthChargeAmount), Form::Amount},
    {174, AM_FIELD(GSTRegistered), Form::Text},
    {175, AM_FIELD(GSTRegNo), Form::Text},
    {176, AM_FIELD(GSTVehBizUse), Form::Text},
    {177, AM_FIELD(TownCode), Form::Text},
    {178, AM_FIELD(RiskLoc), Form::Text},
};

// The plain fields of a cover note as "UlvoGIUWR.CoverNote.Read" answers it: the layout the
// cover-note screen writes and reads back (up to field 159 the write record's positions, the GST
// group and the town and risk location at the read's own). Fields 2 to 89 sit where the
// administrator's record has them (CoverNoteReadHead: kAdminSlots, but 66 to 68, which a document
// does not hand on); from field 90 on the two layouts part.
constexpr Slot kCoverNoteReadTail[] = {
    {93, AM_FIELD(MaritalStat), Form::Text},
    {94, AM_FIELD(VehGar), Form::Text},
    {95, AM_FIELD(GSLock), Form::Text},
    {96, AM_FIELD(LockType), Form::Text},
    {97, AM_FIELD(SafetyFeature), Form::Text},
    {110, AM_FIELD(ClientCode), Form::Text},
    {111, AM_FIELD(Nationality), Form::Text},
    {112, AM_FIELD(DrivingLicenseClass), Form::Text},
    {114, AM_FIELD(Color), Form::Text},
    {117, AM_FIELD(DOB), Form::Text},
    {123, AM_FIELD(FTZ), Form::Text},
    {155, AM_FIELD(ExcessCode), Form::Text},
    {163, AM_FIELD(OTCAmount), Form::Amount},
    {196, AM_FIELD(GSTGrossPremiumPercentage), Form::Amount},
    {197, AM_FIELD(GSTGrossPremiumAmount), Form::Amount},
    {198, AM_FIELD(GSTTransferFeePercentage), Form::Amount},
    {199, AM_FIELD(GSTTransferFeeAmount), Form::Amount},
    {200, AM_FIELD(GSTOthChargePercentage), Form::Amount},
    {201, AM_FIELD(GSTOthChargeAmount), Form::Amount},
    {202, AM_FIELD(GSTRegistered), Form::Text},
    {203, AM_FIELD(GSTRegNo), Form::Text},
    {204, AM_FIELD(GSTVehBizUse), Form::Text},
    {205, AM_FIELD(TownCode), Form::Text},
    {206, AM_FIELD(RiskLoc), Form::Text},
};
// The named drivers' lists of the read: identity numbers, occupations, dates of birth.
constexpr std::size_t kReadDriverICNo = 99, kReadDriverOccupation = 100, kReadDriverDOB = 101;

// A policy (the second part of "Cavrel.Policy.Read"): every field as text but where a form is
// named.
constexpr Slot kPolicySlots[] = {
    {2, AM_FIELD(Name), Form::Text},
    {3, AM_FIELD(Address), Form::Text},
    {4, AM_FIELD(Postal), Form::Text},
    {5, AM_FIELD(Town), Form::Text},
    {6, AM_FIELD(State), Form::Text},
    {7, AM_FIELD(InsuredType), Form::Text},
    {8, AM_FIELD(NRIC), Form::Text},
    {9, AM_FIELD(OldNRIC), Form::Text},
    {10, AM_FIELD(DrivingLicenseNumber), Form::Text},
    {11, AM_FIELD(HouseTel), Form::Digits},
    {12, AM_FIELD(BizTel), Form::Digits},
    {16, AM_FIELD(Email), Form::Text},
    {17, AM_FIELD(BusinessRegistration), Form::Text},
    {18, AM_FIELD(MotorCoverCode), Form::Text},
    {19, AM_FIELD(ServiceTaxPercentage), Form::Text},
    {20, AM_FIELD(ServiceTaxAmount), Form::Text},
    {21, AM_FIELD(StampDuty), Form::Text},
    {22, AM_FIELD(TotalPremium), Form::Text},
    {24, AM_FIELD(VehicleNumber), Form::Text},
    {25, AM_FIELD(TrailerNumber), Form::Text},
    {28, AM_FIELD(ClassCode), Form::Text},
    {29, AM_FIELD(EffectiveDate), Form::Date},
    {30, AM_FIELD(ExpiryDate), Form::Date},
    {31, AM_FIELD(MortgageeCode), Form::Text},
    {32, AM_FIELD(Mortgagee), Form::Text},
    {33, AM_FIELD(PIAMClassCode), Form::Text},
    {34, AM_FIELD(PIAMUseCode), Form::Text},
    {35, AM_FIELD(VehicleSumInsured), Form::Text},
    {36, AM_FIELD(TrailerSumInsured), Form::Text},
    {37, AM_FIELD(TotalExtSumIns), Form::Text},
    {38, AM_FIELD(VehicleMakeCode), Form::Text},
    {39, AM_FIELD(ModelCode), Form::Text},
    {40, AM_FIELD(Model), Form::Text},
    {41, AM_FIELD(YearMade), Form::Text},
    {42, AM_FIELD(Body), Form::Text},
    {43, AM_FIELD(LogBookNumber), Form::Text},
    {44, AM_FIELD(Capacity), Form::Text},
    {45, AM_FIELD(VehicleUOMCode), Form::Text},
    {46, AM_FIELD(EngineNumber), Form::Text},
    {47, AM_FIELD(ChassisNumber), Form::Text},
    {48, AM_FIELD(SeatingCapacity), Form::Text},
    {49, AM_FIELD(AdminField46), Form::Text},
    {50, AM_FIELD(AdminField47), Form::Text},
    {51, AM_FIELD(TariffPremium), Form::Text},
    {52, AM_FIELD(AllRiderPremium), Form::Text},
    {53, AM_FIELD(LoadPercentage), Form::Text},
    {54, AM_FIELD(LoadAmount), Form::Text},
    {55, AM_FIELD(NCDYear), Form::Text},
    {56, AM_FIELD(NCDPercentage), Form::Text},
    {57, AM_FIELD(NCDAmount), Form::Text},
    {58, AM_FIELD(RMTUseRate), Form::Text},
    {59, AM_FIELD(RMTStateRate), Form::Text},
    {60, AM_FIELD(RMTDriverRate), Form::Text},
    {61, AM_FIELD(RMTGenderRate), Form::Text},
    {62, AM_FIELD(RMTNCDYearRate), Form::Text},
    {63, AM_FIELD(RMTVehicleMakeRate), Form::Text},
    {64, AM_FIELD(RMTCapacityRate), Form::Text},
    {65, AM_FIELD(RMTVehicleAgeRate), Form::Text},
    {66, AM_FIELD(RMTSumInsuredRate), Form::Text},
    {67, AM_FIELD(RMTRate), Form::Text},
    {68, AM_FIELD(BasicPremium), Form::Text},
    {69, AM_FIELD(TotalExtPrem), Form::Text},
    {70, AM_FIELD(TotalSumInsured), Form::Text},
    {71, AM_FIELD(GrossPremium), Form::Text},
    {73, AM_FIELD(ExcessAmount1), Form::Text},
    {79, AM_FIELD(AdminField84), Form::Upper},
    {84, AM_FIELD(MaritalStat), Form::Text},
    {85, AM_FIELD(VehGar), Form::Text},
    {86, AM_FIELD(GSLock), Form::Text},
    {87, AM_FIELD(LockType), Form::Text},
    {88, AM_FIELD(SafetyFeature), Form::Text},
    {93, AM_FIELD(Gender), Form::Text},
    {98, AM_FIELD(ClientCode), Form::Text},
    {99, AM_FIELD(Nationality), Form::Text},
    {100, AM_FIELD(DrivingLicenseClass), Form::Text},
    {102, AM_FIELD(Color), Form::Text},
};

#undef AM_FIELD
#undef AM_ADMIN

// The client columns: position, upper-cased, without "-".
struct ClientColumn {
  // The client member that the incoming column at this entry's index is stored into.
  AmendmentClient::Field column;
  // When set, ReadClientColumns upper-cases the text with vb::UCase before storing it.
  bool upper;
  // When set, every "-" is taken out after any upper-casing, so "03-1234-5678" is stored as
  // "0312345678".
  bool digits;
};
// Indexed by incoming column: entry i says where f[i] goes and how it is treated, so reordering
// entries changes which column fills which client member.
constexpr ClientColumn kClientColumns[kClientFieldCount] = {
    {AmendmentClient::ClientCode, false, false}, {AmendmentClient::Name, true, false},
    {AmendmentClient::OldNRIC, true, false},     {AmendmentClient::NRIC, false, false},
    {AmendmentClient::BusinessRegistration, true, false}, {AmendmentClient::Gender, false, false},
    {AmendmentClient::DOB, false, false},        {AmendmentClient::MaritalStat, false, false},
    {AmendmentClient::Nationality, true, false}, {AmendmentClient::Address, true, false},
    {AmendmentClient::Town, true, false},        {AmendmentClient::Postal, false, false},
    {AmendmentClient::State, false, false},      {AmendmentClient::Field13, true, false},
    {AmendmentClient::HouseTel, false, true},    {AmendmentClient::BizTel, false, true},
    {AmendmentClient::MobileTel, false, true},   {AmendmentClient::Email, false, false},
    {AmendmentClient::Field18, false, false},
};

// Takes the text by value and erases every "-" in place; other characters, spaces included, stay,
// so "012 345-67" becomes "012 34567".
BStr WithoutDashes(BStr text) {
  std::erase(text, u'-');
  return text;
}

// Converts raw text by its slot's form. Amount passes VB FormatNumber's arguments: 2 decimals,
// leading digit on (-1), parentheses for negatives left to the default (-2), digit grouping on
// (-1). So "1234.5" gives "1,234.50" under a comma-grouping locale.
BStr Formed(const BStr& text, Form form) {
  switch (form) {
    case Form::Text:
      return text;
    case Form::Date:
      return page::FormatDate(Variant(text));
    case Form::Time:
      return page::FormatTime(Variant(text));
    case Form::Amount:
      return vb::FormatNumber(Variant(text), 2, -1, -2, -1);
    case Form::Digits:
      return WithoutDashes(text);
    case Form::Upper:
      return vb::UCase(text);
  }
  // Reached only by a form value outside the cases above; the text then passes through unchanged.
  return text;
}

// Whether the form can take the text (after an empty field's own value).
bool Takes(const BStr& text, Form form) {
  // Dates and times let empty text through, but amounts do not. An empty amount field without a
  // value for empty therefore rests on vb::IsNumeric's answer for empty text. Text, Digits and
  // Upper accept anything, so only dates, times and amounts can fault.
  switch (form) {
    case Form::Date:
    case Form::Time:
      return text.empty() || vb::IsDate(Variant(text));
    case Form::Amount:
      return vb::IsNumeric(Variant(text));
    default:
      return true;
  }
}

// Indexes fields without a bounds check, so Fault must have confirmed the record is long enough
// for every slot. An empty field with a value for empty gets that value unformatted, e.g. an empty
// field 97 leaves VehGar as "03".
void Take(R& record, const Slot& slot, const std::vector<BStr>& fields) {
  const BStr& text = fields[slot.position];
  if (text.empty() && slot.whenEmpty) {
    slot.member(record) = slot.whenEmpty;
    return;
  }
  slot.member(record) = Formed(text, slot.form);
}

// A truth value as the legacy conversion reads it; "" counts as False.
std::optional<bool> TruthOf(const BStr& text) {
  // Empty text gives false rather than no value, so an empty field 132 passes AdminFault and sets
  // HasExInsurer to false.
  if (text.empty()) return false;
  // Text that vb::CBool cannot convert throws ComError and comes back as no value, which is how
  // AdminFault tells a bad field from a plain False.
  try {
    return vb::CBool(Variant(text));
  } catch (const ComError&) {
    return std::nullopt;
  }
}

// Renders an index as text for fault messages via a 32-bit integer, e.g. 132 becomes "132".
BStr Position(std::size_t n) { return vb::CStr(Variant(static_cast<std::int32_t>(n))); }

// The named drivers of a record: the names by rule 1, the other lists given by position.
void TakeNamedDrivers(NamedDriverGroup& d, const BStr& names, std::initializer_list<std::pair<TextList*, const BStr*>> others) {
  // The name list never comes back empty: an empty names field gives one blank name. Each other
  // list then gets that many blanks when its own field is empty, e.g. two names and an empty IC
  // field give two blank IC entries. A non-empty field is split as it stands, and its length is
  // not matched to the names.
  d.NamedDriver = ListOf(names);
  for (const auto& [list, field] : others) *list = ListOrBlanks(*field, d.NamedDriver.size());
}

// Fields 2 to 89 of the read: the administrator's slots there, but 66 to 68.
std::span<const Slot> CoverNoteReadHead() {
  // Built once, on the first call, into function-static storage, so the returned span stays valid.
  // It keeps both position-2 slots and drops 66 to 68, which the cover-note read carries
  // differently.
  static const std::vector<Slot> head = [] {
    std::vector<Slot> out;
    for (const Slot& slot : kAdminSlots) {
      std::size_t p = slot.position;
      if (p >= 2 && p <= 89 && p != 66 && p != 67 && p != 68) out.push_back(slot);
    }
    return out;
  }();
  return head;
}

}  // namespace

// Exposes the constexpr table itself; the span points at static data and never dangles.
std::span<const Slot> AdminSlots() { return kAdminSlots; }

// Marks the positions that ReadAdminFields fills in its second pass (afterOriginal true), once the
// original has been read. A position such as 113 is held back, while 96 is read in the first pass.
// The ranges also name positions with no slot, e.g. 116, which is harmless because only slot
// positions are tested.
bool TakenAfterOriginal(std::size_t p) {
  return (p >= 105 && p <= 115) || p == 117 || p == 118 || p == 123 || (p >= 126 && p <= 131) ||
         (p >= 152 && p <= 155) || (p >= 163 && p <= 178);
}

// The size check comes first, so the later indexing is in range provided every slot's position is
// below count. For example, 150 fields against a count of 200 gives "The record has 150 fields of
// 200.". Empty fields that have a value for empty are not checked. The first slot whose text its
// form rejects ends the check, and any non-amount failure is reported as a date, which covers the
// time form too.
std::optional<BStr> Fault(const std::vector<BStr>& fields, std::span<const Slot> slots, std::size_t count) {
  if (fields.size() < count)
    return u"The record has " + Position(fields.size()) + u" fields of " + Position(count) + u".";
  for (const Slot& slot : slots) {
    const BStr& text = fields[slot.position];
    if (text.empty() && slot.whenEmpty) continue;
    if (!Takes(text, slot.form)) return u"Field " + Position(slot.position) + u" is no " +
                                       (slot.form == Form::Amount ? BStr(u"amount") : BStr(u"date")) + u": " + text;
  }
  return std::nullopt;
}

std::optional<BStr> AdminFault(const std::vector<BStr>& fields) {
  // Field 132 is read only after Fault has passed the size check for the whole record.
  if (auto fault = Fault(fields, kAdminSlots, kAdminFieldCount)) return fault;
  // Tests whether the optional is empty, not the truth value itself: "False", "0" and "" pass, and
  // only text CBool cannot convert is reported.
  if (!TruthOf(fields[132])) return u"Field 132 is no truth value: " + fields[132];
  return std::nullopt;
}

std::optional<BStr> CoverNoteReadFault(const std::vector<BStr>& fields) {
  // Both halves are checked against the same count, so a short record is reported by the first
  // call and the tail is never indexed.
  if (auto fault = Fault(fields, CoverNoteReadHead(), kCoverNoteReadFieldCount)) return fault;
  return Fault(fields, kCoverNoteReadTail, kCoverNoteReadFieldCount);
}

std::optional<BStr> PolicyFault(const std::vector<BStr>& fields) {
  // Nearly every policy slot is text, digits or upper-case, so besides length only the dates at 29
  // and 30 can fault.
  return Fault(fields, kPolicySlots, kPolicyFieldCount);
}

TextList ListOf(const BStr& field) {
  // An empty field gives a one-element list holding a blank, not an empty list, so callers can
  // count on at least one entry.
  if (field.empty()) return TextList{BStr()};
  return toolkit::modStdFunc::Split(field, toolkit::modStdFunc::ItemSeparator());
}

TextList ListOrBlanks(const BStr& field, std::size_t length) {
  // An empty field gives exactly length blanks, keeping a side list as long as the list it belongs
  // to; non-empty text is split regardless of length.
  if (field.empty()) return TextList(length, BStr());
  return toolkit::modStdFunc::Split(field, toolkit::modStdFunc::ItemSeparator());
}

void TakeExtendedCovers(ExtendedCoverGroup& e, const BStr& codes, const BStr& sums, const BStr& percentages,
                        const BStr& premiums) {
  // With no codes, every list of the group is reset to one blank, and the sums, percentages and
  // premiums are ignored even when they hold text.
  if (codes.empty()) {
    for (TextList* list : e.Lists()) list->assign(1, BStr());
    return;
  }
  const BStr& sep = toolkit::modStdFunc::ItemSeparator();
  e.ExtCode = toolkit::modStdFunc::Split(codes, sep);
  // Sums, percentages and premiums are split independently of the codes; their lengths are not
  // reconciled with ExtCode.
  e.ExtSumInsured = toolkit::modStdFunc::Split(sums, sep);
  e.ExtPercentage = toolkit::modStdFunc::Split(percentages, sep);
  e.ExtPremium = toolkit::modStdFunc::Split(premiums, sep);
  // No field feeds minimum premiums or methods, so both get one blank per code to stay as long as
  // ExtCode.
  e.ExtMinPremium.assign(e.ExtCode.size(), BStr());
  e.ExtMethod.assign(e.ExtCode.size(), BStr());
}

// Called twice per record: first with afterOriginal false for the early slots and every list, then
// with true for the held-back slots only. AdminFault must have passed on f, since slots and fixed
// positions are indexed unchecked.
void ReadAdminFields(AmendmentEntryState& s, const std::vector<BStr>& f, bool afterOriginal) {
  R& r = s.Record;
  for (const Slot& slot : kAdminSlots)
    if (TakenAfterOriginal(slot.position) == afterOriginal) Take(r, slot, f);
  // The second pass stops here so the lists, truth value and claims are read only once.
  if (afterOriginal) return;
  // Runs after slot 96 has been taken in this same pass, so an insured type of "C" replaces either
  // the field's text or the "S" for empty with "3".
  if (r.InsuredType == u"C") r.MaritalStat = u"3";
  // Field 28 also fills EffectiveDate through its slot; here the same text is read a second time,
  // as the time of day.
  s.EffectiveTime = page::FormatTime(Variant(f[28]));
  NamedDriverGroup& d = r.NamedDrivers;
  // Drivers: names at 61, IC numbers, occupations and dates of birth at 102 to 104, relationship
  // at 116, licence number, licence date and gender at 119 to 121.
  TakeNamedDrivers(d, f[61],
                   {{&d.ICNo, &f[102]}, {&d.Occupation, &f[103]}, {&d.DOB, &f[104]}, {&d.Relationship, &f[116]},
                    {&d.LicenceNo, &f[119]}, {&d.LicenceDate, &f[120]}, {&d.Gender, &f[121]}});
  TakeExtendedCovers(r.ExtendedCovers, f[62], f[63], f[64], f[65]);
  // One false flag per extended cover; with no codes ExtCode holds one blank, so one flag.
  s.UserInExtPrm.assign(r.ExtendedCovers.ExtCode.size(), false);
  // AdminFault already rejects an unconvertible field 132, so the fallback to false is reached
  // only when that check was skipped.
  r.HasExInsurer = TruthOf(f[132]).value_or(false);
  ClaimGroup& c = r.Claims;
  // An empty field 141 resets every claim list to one blank. Otherwise each list, in the order
  // Lists() gives them, is split from consecutive positions 141, 142 and on.
  if (f[141].empty()) {
    for (TextList* list : c.Lists()) list->assign(1, BStr());
  } else {
    std::size_t p = 141;
    for (TextList* list : c.Lists()) *list = toolkit::modStdFunc::Split(f[p++], toolkit::modStdFunc::ItemSeparator());
  }
}

void ReadOriginalCoverNote(R& o, const std::vector<BStr>& f) {
  // CoverNoteReadFault must have passed on f. Head then tail fills the plain fields at the read's
  // own positions; of the named drivers, only names, IC numbers, dates of birth and occupations
  // are set.
  for (const Slot& slot : CoverNoteReadHead()) Take(o, slot, f);
  for (const Slot& slot : kCoverNoteReadTail) Take(o, slot, f);
  o.NamedDrivers.NamedDriver = ListOf(f[61]);
  const BStr& sep = toolkit::modStdFunc::ItemSeparator();
  // These use Split directly rather than ListOrBlanks, so an empty field yields whatever Split
  // gives for empty text, not blanks matched to the names.
  o.NamedDrivers.ICNo = toolkit::modStdFunc::Split(f[kReadDriverICNo], sep);
  o.NamedDrivers.DOB = toolkit::modStdFunc::Split(f[kReadDriverDOB], sep);
  o.NamedDrivers.Occupation = toolkit::modStdFunc::Split(f[kReadDriverOccupation], sep);
  TakeExtendedCovers(o.ExtendedCovers, f[62], f[63], f[64], f[65]);
}

void ReadOriginalPolicy(R& o, const std::vector<BStr>& f) {
  // PolicyFault must have passed on f. In the policy read, names sit at 74, IC numbers, dates of
  // birth and occupations at 90 to 92, and extended covers at 75 to 78.
  for (const Slot& slot : kPolicySlots) Take(o, slot, f);
  o.NamedDrivers.NamedDriver = ListOf(f[74]);
  const BStr& sep = toolkit::modStdFunc::ItemSeparator();
  o.NamedDrivers.ICNo = toolkit::modStdFunc::Split(f[90], sep);
  o.NamedDrivers.DOB = toolkit::modStdFunc::Split(f[91], sep);
  o.NamedDrivers.Occupation = toolkit::modStdFunc::Split(f[92], sep);
  TakeExtendedCovers(o.ExtendedCovers, f[75], f[76], f[77], f[78]);
}

void ReadClientColumns(AmendmentClient& client, const std::vector<BStr>& f) {
  // A short record raises error 9, VB's subscript-out-of-range number, before any column is
  // written, so the client is left untouched.
  if (f.size() < kClientFieldCount) RaiseError(9);
  for (std::size_t i = 0; i < kClientFieldCount; ++i) {
    const ClientColumn& c = kClientColumns[i];
    // Upper-casing happens before dash removal; since no column sets both flags, the order changes
    // nothing today.
    BStr value = c.upper ? vb::UCase(f[i]) : f[i];
    client[c.column] = c.digits ? WithoutDashes(value) : value;
  }
}

}  // namespace pelmar::amendment::adminrecord
