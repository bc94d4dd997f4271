// The records the amendment reads, as tables of positions: the administrator's record from a
// reply of distinct values (golden), its defaults and list rules, the checks that refuse a record,
// the two documents a transfer or extension was made from, and the client columns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "pages/amendment/admin_record.h"
#include "pages/amendment/tests/issued_note.h"
#include "platform/automation/vb.h"

namespace pelmar::amendment::test {
namespace {

using adminrecord::Form;

// Every text member of the record, a line each, then the lists.
std::string Dump(const CoverNoteAmendmentRecord& r) {
  // Dump renders the record as text for golden comparison: each text member as "name = value",
  // then the fields from 106 on, the ex-insurer flag, and each list with its length and its items
  // in angle brackets.
  std::ostringstream out;
// #m turns the member name into text, so each line is labelled with exactly the member it prints.
// The macro is undefined right after the list so it reaches no later code.
#define X(m) out << #m " = " << ToUtf8(r.m) << "\n";
    // The order of this list fixes the line order of every golden file built with Dump. Adding,
    // removing or reordering a member changes those files, and they must then be rewritten.
    X(AdminField0) X(AdminField1) X(CoverNoteNumber) X(TransactionType) X(DateOfIssue) X(TimeOfIssue) \
    X(DocumentNumber) X(Name) X(Address) X(Postal) X(Town) X(State) X(HouseTel) X(BizTel) X(AdminField10) X(MobileTel) \
    X(AdminField12) X(Email) X(InsuredType) X(Gender) X(MaritalStat) X(VehGar) X(OldNRIC) X(NRIC) \
    X(DrivingLicenseNumber) X(BusinessRegistration) X(ClassType) X(ClassCode) X(ClassUse) X(MotorCoverCode) \
    X(RatingEffectiveDate) X(EffectiveDate) X(ExpiryDate) X(VehicleNumber) X(TrailerNumber) X(Mortgagee) \
    X(MortgageeCode) X(PIAMClassCode) X(PIAMUseCode) X(GSLock) X(LockType) X(SecurityDevice) X(MaintenanceFrom) \
    X(MaintenanceTo) X(SafetyFeature) X(VehicleMakeCode) X(Model) X(ModelCode) X(Body) X(Capacity) X(VehicleUOMCode) \
    X(SeatingCapacity) X(YearMade) X(EngineNumber) X(ChassisNumber) X(TrChassisNo) X(LogBookNumber) X(ExInsurerCode) \
    X(ExInsurer) X(ExInsurerBranch) X(ExPolicyNo) X(ExVehNo) X(ExEffDate) X(ExExpDate) X(ExNCD) X(ExNCDText) \
    X(NoNCDRemarks) X(VehicleSumInsured) X(TrailerSumInsured) X(TariffPremium) X(ExtensionGrossPremium) \
    X(AdminField87) X(AdminField89) X(AdminField46) X(AdminField47) X(BasicPremium) X(AdminField59) X(TotalSumInsured) \
    X(AllRiderPremium) X(LoadPercentage) X(LoadAmount) X(NCDYear) X(NCDAmount) X(NCDPercentage) X(GrossPremium) \
    X(ServiceTaxPercentage) X(ServiceTaxAmount) X(CNStatus) X(TransferFee) X(StampDuty) X(TotalPremium) X(OTCAmount) \
    X(ExcessCode) X(ExcessAmount1) X(TotalExtSumIns) X(TotalExtPrem) X(Remark) X(RMTUseRate) X(RMTStateRate) \
    X(RMTDriverRate) X(RMTGenderRate) X(RMTNCDYearRate) X(RMTVehicleMakeRate) X(RMTCapacityRate) X(RMTVehicleAgeRate) \
    X(RMTSumInsuredRate) X(RMTRate) X(AdminField84) X(AdminField105) X(AdminField70) X(AdminField71) X(NoOfClaims) \
    X(LicenseDate) X(Hazard) X(GoodsDescription) X(MPUW) X(MPLW) X(HR) X(CG) X(CP) X(ClientCode) X(Nationality) \
    X(InsOccText) X(InsOcc) X(NatBizText) X(NatBiz) X(EmpName) X(DOB) X(DrivingLicenseClass) X(Color) X(FTZ) \
    X(AdminField126) X(ShortCal) X(Region) X(OtherCharges) X(TrailerNP) X(ExtraLoadingAmount) X(AdminField155) \
    X(GSTGrossPremiumPercentage) X(GSTGrossPremiumAmount) X(GSTTransferFeePercentage) X(GSTTransferFeeAmount) \
    X(GSTOthChargePercentage) X(GSTOthChargeAmount) X(GSTRegistered) X(GSTRegNo) X(GSTVehBizUse) X(TownCode) \
    X(RiskLoc)
#undef X
  for (std::size_t i = 0; i < r.AdminField106To112.size(); ++i)
    out << "AdminField" << 106 + i << " = " << ToUtf8(r.AdminField106To112[i]) << "\n";
  // The one boolean member is printed as True or False instead of going through ToUtf8.
  out << "HasExInsurer = " << (r.HasExInsurer ? "True" : "False") << "\n";
  // The count is printed before the items, so a list of one empty item ("[1] = <>") differs from
  // an empty list ("[0] =").
  auto list = [&out](const char* name, const TextList& l) {
    out << name << " [" << l.size() << "] =";
    for (const BStr& item : l) out << " <" << ToUtf8(item) << ">";
    out << "\n";
  };
  // The three groups are printed list by list under their own labels; this DOB is the drivers'
  // list, apart from the record's own DOB line above.
  const NamedDriverGroup& d = r.NamedDrivers;
  list("NamedDriver", d.NamedDriver);
  list("ICNo", d.ICNo);
  list("DOB", d.DOB);
  list("LicenceDate", d.LicenceDate);
  list("LicenceNo", d.LicenceNo);
  list("Occupation", d.Occupation);
  list("Gender", d.Gender);
  list("Relationship", d.Relationship);
  const ExtendedCoverGroup& e = r.ExtendedCovers;
  list("ExtCode", e.ExtCode);
  list("ExtSumInsured", e.ExtSumInsured);
  list("ExtPercentage", e.ExtPercentage);
  list("ExtPremium", e.ExtPremium);
  list("ExtMinPremium", e.ExtMinPremium);
  list("ExtMethod", e.ExtMethod);
  const ClaimGroup& c = r.Claims;
  list("ClaimDate", c.ClaimDate);
  list("VehicleNo", c.VehicleNo);
  list("Insurer", c.Insurer);
  list("NatureOfLoss", c.NatureOfLoss);
  list("Amount", c.Amount);
  return out.str();
}

// The text is compared with name.txt under AMENDMENT_GOLDEN_DIR. With PELMAR_UPDATE_GOLDEN set
// exactly to "1", the file is overwritten instead and nothing is compared, so such a run cannot
// fail on a golden.
void ExpectGolden(const std::string& name, const std::string& text) {
  std::filesystem::path file = std::filesystem::path(AMENDMENT_GOLDEN_DIR) / (name + ".txt");
  if (const char* update = std::getenv("PELMAR_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::ofstream(file, std::ios::binary) << text;
    return;
  }
  // Binary mode on both the write and the read keeps the "\n" bytes as they are, so the comparison
  // is byte for byte.
  std::ifstream in(file, std::ios::binary);
  // An ASSERT inside this void helper returns only from ExpectGolden; the calling test goes on
  // after a missing file.
  ASSERT_TRUE(in) << "no golden file " << file;
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(expected.str(), text) << "golden " << name;
}

// N gives the decimal text of a count through a 32-bit Variant; for example, N(24) gives "24".
BStr N(std::size_t n) { return vb::CStr(Variant(static_cast<std::int32_t>(n))); }

// A record of `count` fields, each "t<position>"; amounts and dates of the slots given distinct
// values of their kind.
std::vector<BStr> Distinct(std::size_t count, std::span<const adminrecord::Slot> slots) {
  // Each field starts as "t" plus its position, so every golden line can be traced to its source
  // position: position 3 becomes "t3", which the read test expects in Name.
  std::vector<BStr> f(count);
  for (std::size_t i = 0; i < count; ++i) f[i] = u"t" + N(i);
  for (const adminrecord::Slot& slot : slots) {
    // Slots at or past count are skipped, so the slot table is never indexed beyond the record.
    if (slot.position >= count) continue;
    // An amount at position 24 becomes "24000.5", which passes as a number and still shows the
    // position it came from.
    if (slot.form == Form::Amount) f[slot.position] = N(slot.position) + u"000.5";
    // All date and time slots get one valid date; AdminReply overrides the ones whose values the
    // read must keep apart.
    if (slot.form == Form::Date || slot.form == Form::Time) f[slot.position] = u"01-Jan-2024";
  }
  return f;
}

// The administrator's record with distinct values: dates of their own, phones with dashes, lists
// of unequal lengths.
std::vector<BStr> AdminReply() {
  // The overrides give dates in several forms (with a time of day at 2 and 28, year first at 147),
  // phones with dashes at 8, 9 and 11, insured type "P" at 15 and marital status "M" at 96.
  std::vector<BStr> f = Distinct(adminrecord::kAdminFieldCount, adminrecord::AdminSlots());
  f[2] = u"05-Mar-2024 02:30:15 PM";
  f[8] = u"03-1234-5678";
  f[9] = u"-03-555-";
  f[11] = u"012-3456789";
  f[15] = u"P";
  f[28] = u"01-Apr-2024 09:15:00 AM";
  f[29] = u"31-Mar-2025";
  f[86] = u"15-Apr-2024";
  f[96] = u"M";
  f[147] = u"2024-01-05";
  f[148] = u"05-Jun-2024";
  // List fields separate their items with U+FFFD. The lists of one group have unequal lengths
  // (three names, two occupations, empty 102 and 116), so the golden records what the read does
  // with them.
  f[61] = u"ALI\uFFFDBAKAR\uFFFDCHONG";
  f[102] = u"";
  f[103] = u"CLERK\uFFFDDRIVER";
  f[104] = u"01-Jan-1980\uFFFD02-Feb-1981\uFFFD03-Mar-1982";
  f[116] = u"";
  f[119] = u"L1\uFFFDL2\uFFFDL3";
  f[120] = u"";
  f[121] = u"M\uFFFDF\uFFFDM";
  f[62] = u"WS\uFFFDSRCC";
  f[63] = u"1000\uFFFD0";
  f[64] = u"15\uFFFD0";
  f[65] = u"150.00\uFFFD25.00";
  // "1" at 132 is accepted as a truth value, where "maybe" is refused in the refusal cases.
  f[132] = u"1";
  f[141] = u"01-Jan-2023\uFFFD02-Feb-2023";
  f[142] = u"WXY1";
  f[143] = u"INS01\uFFFDINS02";
  f[144] = u"THEFT";
  f[145] = u"500";
  return f;
}

// ReadAdminFields runs twice, first with false and then with true. Between the calls Name already
// holds "t3" while ClientCode and GSTRegNo are still empty, so the first pass takes only part of
// the record.
TEST(AdminRecordTest, ReadAdminMapsEveryFieldOfADistinctReply) {
  std::vector<BStr> f = AdminReply();
  ASSERT_FALSE(adminrecord::AdminFault(f).has_value());
  AmendmentEntryState s;
  adminrecord::ReadAdminFields(s, f, false);
  // The fields the read takes after the copy as read was settled are not taken yet.
  EXPECT_EQ(s.Record.ClientCode, u"");
  EXPECT_EQ(s.Record.GSTRegNo, u"");
  EXPECT_EQ(s.Record.Name, u"t3");
  adminrecord::ReadAdminFields(s, f, true);
  std::string text = Dump(s.Record);
  // EffectiveTime and UserInExtPrm live on the state, not on the record, so they are appended to
  // the dump by hand.
  text += "EffectiveTime = " + ToUtf8(s.EffectiveTime) + "\n";
  text += "UserInExtPrm =";
  for (bool b : s.UserInExtPrm) text += b ? " True" : " False";
  text += "\n";
  ExpectGolden("admin_read", text);
}

TEST(AdminRecordTest, EmptyFieldsTakeTheirDefaultsAndTheListRules) {
  struct Case {
    const char* name;
    BStr insuredType, maritalStat;
    BStr expectedMaritalStat;
  };
  // A person with no status gets "S"; a company gets "3" whether or not a status is given.
  const Case cases[] = {
      {"person, none given", u"P", u"", u"S"},
      {"person, married", u"P", u"M", u"M"},
      {"company, none given", u"C", u"", u"3"},
      {"company, a status given", u"C", u"M", u"3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<BStr> f = AdminReply();
    f[15] = c.insuredType;
    f[96] = c.maritalStat;
    // Each case clears the same positions, so their defaults apply; the list positions among them
    // leave every list of each group empty.
    for (std::size_t p : {97, 98, 99, 100, 147, 148, 154, 61, 62, 141, 102, 103, 104, 116, 119, 120, 121})
      f[p].clear();
    ASSERT_FALSE(adminrecord::AdminFault(f).has_value());
    AmendmentEntryState s;
    // MaintenanceFrom and ExtraLoadingAmount start with other values, so the checks below prove
    // the read sets them to "" and "0" rather than keeping what the state held.
    s.Record.MaintenanceFrom = u"old";
    s.Record.ExtraLoadingAmount = u"9";
    adminrecord::ReadAdminFields(s, f, false);
    adminrecord::ReadAdminFields(s, f, true);
    const CoverNoteAmendmentRecord& r = s.Record;
    EXPECT_EQ(r.MaritalStat, c.expectedMaritalStat);
    EXPECT_EQ(r.VehGar, u"03");
    EXPECT_EQ(r.GSLock, u"0");
    EXPECT_EQ(r.LockType, u"0");
    EXPECT_EQ(r.SafetyFeature, u"99");
    EXPECT_EQ(r.MaintenanceFrom, u"");
    EXPECT_EQ(r.MaintenanceTo, u"");
    EXPECT_EQ(r.ExtraLoadingAmount, u"0");
    // One empty named driver and every other list of the group one empty item; one empty
    // extended cover in all six lists with one user-premium flag; one empty claim.
    CoverNoteAmendmentRecord copy = r;
    for (const TextList* l : copy.NamedDrivers.Lists()) EXPECT_EQ(*l, TextList{BStr()});
    for (const TextList* l : copy.ExtendedCovers.Lists()) EXPECT_EQ(*l, TextList{BStr()});
    for (const TextList* l : copy.Claims.Lists()) EXPECT_EQ(*l, TextList{BStr()});
    // One empty extended cover carries exactly one user-premium flag, false.
    EXPECT_EQ(s.UserInExtPrm, std::vector<bool>{false});
  }
}

TEST(AdminRecordTest, ARecordThePageCannotTakeIsRefusedWhole) {
  struct Case {
    const char* name;
    std::size_t position;
    BStr value;
    bool refused;
  };
  // Amounts accept grouping commas but refuse non-numbers and, except at 154, emptiness. A
  // non-date is refused but an empty date passes. Field 132 needs a truth value or nothing.
  const Case cases[] = {
      {"as sent", 0, u"t0", false},
      {"an amount with grouping", 24, u"1,234.50", false},
      {"an amount that is no number", 24, u"abc", true},
      {"an empty amount", 32, u"", true},
      {"field 154 empty has its own value", 154, u"", false},
      {"a date that is no date", 28, u"the first", true},
      {"an empty date", 29, u"", false},
      {"no truth value in field 132", 132, u"maybe", true},
      {"field 132 empty", 132, u"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<BStr> f = AdminReply();
    f[c.position] = c.value;
    EXPECT_EQ(adminrecord::AdminFault(f).has_value(), c.refused);
  }
  // Dropping the last field leaves 178 of the 179 expected, and the message names both counts; an
  // empty reply is refused too.
  std::vector<BStr> shortReply = AdminReply();
  shortReply.pop_back();
  EXPECT_EQ(adminrecord::AdminFault(shortReply).value_or(u""), u"The record has 178 fields of 179.");
  EXPECT_TRUE(adminrecord::AdminFault({}).has_value());
}

TEST(AdminRecordTest, TheDocumentOfATransferOrExtensionFillsOnlyItsFields) {
  // A cover note issued on the cover-note screen, as the stand-in's read answers it: its layout
  // parts from the administrator's from field 90 on (field 156 no amount, the client and the
  // insured's details at 110 to 117, the excess code at 155).
  std::vector<BStr> note = IssuedNoteRead();
  // The fixture must have exactly kCoverNoteReadFieldCount fields, and the message names its file.
  ASSERT_EQ(note.size(), adminrecord::kCoverNoteReadFieldCount) << "the fixture " << IssuedNoteFile();
  ASSERT_FALSE(adminrecord::CoverNoteReadFault(note).has_value()) << ToUtf8(adminrecord::CoverNoteReadFault(note).value());
  CoverNoteAmendmentRecord fromNote;
  // Relationship is preset to {"SELF"} to show that the cover-note read leaves the drivers'
  // relationships alone, as checked below.
  fromNote.NamedDrivers.Relationship = {u"SELF"};
  adminrecord::ReadOriginalCoverNote(fromNote, note);
  ExpectGolden("original_cover_note", Dump(fromNote));
  // Taken pairs a pointer to a record member with the note position it must equal, and the loop
  // reads each member through .*; for example, Name must equal note[3].
  struct Taken {
    BStr CoverNoteAmendmentRecord::*member;
    std::size_t position;
  };
  for (const Taken& t : {Taken{&CoverNoteAmendmentRecord::ClientCode, 110}, Taken{&CoverNoteAmendmentRecord::Nationality, 111},
                         Taken{&CoverNoteAmendmentRecord::DrivingLicenseClass, 112},
                         Taken{&CoverNoteAmendmentRecord::Color, 114}, Taken{&CoverNoteAmendmentRecord::DOB, 117},
                         Taken{&CoverNoteAmendmentRecord::ExcessCode, 155}, Taken{&CoverNoteAmendmentRecord::Name, 3},
                         Taken{&CoverNoteAmendmentRecord::ClassCode, 27}})
    EXPECT_EQ(fromNote.*t.member, note[t.position]) << "field " << t.position;
  // DOB and Nationality must also be non-empty, so the equality above cannot pass on two empty
  // strings.
  EXPECT_FALSE(fromNote.DOB.empty());
  EXPECT_FALSE(fromNote.Nationality.empty());
  EXPECT_EQ(fromNote.NamedDrivers.Relationship, TextList{u"SELF"});  // not the document's to give

  // Its named drivers as the cover-note screen writes them: identity numbers, occupations, dates of
  // birth.
  note[61] = u"ALI\uFFFDBAKAR";
  note[99] = u"800101-14-5555\uFFFD";
  note[100] = u"CLERK\uFFFDDRIVER";
  note[101] = u"01-Jan-1990\uFFFD02-Feb-1991";
  ASSERT_FALSE(adminrecord::CoverNoteReadFault(note).has_value());
  adminrecord::ReadOriginalCoverNote(fromNote, note);
  EXPECT_EQ(fromNote.NamedDrivers.NamedDriver, (TextList{u"ALI", u"BAKAR"}));
  EXPECT_EQ(fromNote.NamedDrivers.ICNo, (TextList{u"800101-14-5555", u""}));
  EXPECT_EQ(fromNote.NamedDrivers.Occupation, (TextList{u"CLERK", u"DRIVER"}));
  EXPECT_EQ(fromNote.NamedDrivers.DOB, (TextList{u"01-Jan-1990", u"02-Feb-1991"}));

  // A policy: every field as text but the phones, the period and field 79.
  std::vector<BStr> policy(adminrecord::kPolicyFieldCount);
  // Every policy field is "p" plus its position, except the phone at 11, the dates at 29 and 30,
  // field 79 and the values at 74 to 78 and 91.
  for (std::size_t i = 0; i < policy.size(); ++i) policy[i] = u"p" + N(i);
  policy[11] = u"03-1111";
  policy[29] = u"2023-07-01";
  policy[30] = u"30-Jun-2024";
  policy[79] = u"lower text";
  policy[74] = u"";
  policy[75] = u"WS";
  policy[76] = u"1000";
  policy[77] = u"15";
  policy[78] = u"150";
  policy[91] = u"";
  ASSERT_FALSE(adminrecord::PolicyFault(policy).has_value());
  CoverNoteAmendmentRecord fromPolicy;
  adminrecord::ReadOriginalPolicy(fromPolicy, policy);
  ExpectGolden("original_policy", Dump(fromPolicy));

  // A non-date at 29 refuses the policy; "x" at 163 refuses the note, as does a note cut to 206
  // fields.
  policy[29] = u"no date";
  EXPECT_TRUE(adminrecord::PolicyFault(policy).has_value());
  note[163] = u"x";
  EXPECT_TRUE(adminrecord::CoverNoteReadFault(note).has_value());
  note.resize(206);
  EXPECT_TRUE(adminrecord::CoverNoteReadFault(note).has_value());
}

// Columns map by position into client fields 0 to 18. Names, addresses and codes such as "br-1"
// become upper case, phones lose their dashes ("03-55-66" gives "035566"), and the client code,
// the date, the email and column 18 stay as sent.
TEST(AdminRecordTest, ClientColumnsByPosition) {
  std::vector<BStr> f = {u"c0001", u"tan ah kow", u"a123", u"800111-01-1123", u"br-1", u"M", u"11-Jan-1980",
                         u"S",     u"mal",        u"1 jalan\nkl", u"kuala lumpur", u"50000", u"14", u"field 13",
                         u"03-1234", u"03-55-66", u"012-345", u"a@b.com", u"field 18", u"P", u"NB", u"EMP"};
  AmendmentClient client;
  // InsuredType starts as "kept", and the reply's later columns ("P" and so on) do not reach it.
  client[AmendmentClient::InsuredType] = u"kept";
  adminrecord::ReadClientColumns(client, f);
  const std::vector<BStr> expected = {u"c0001", u"TAN AH KOW", u"A123", u"800111-01-1123", u"BR-1", u"M",
                                      u"11-Jan-1980", u"S", u"MAL", u"1 JALAN\nKL", u"KUALA LUMPUR", u"50000",
                                      u"14", u"FIELD 13", u"031234", u"035566", u"012345", u"a@b.com", u"field 18"};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(client.Fields[i], expected[i]) << "column " << i;
  EXPECT_EQ(client[AmendmentClient::InsuredType], u"kept");
  // With only 18 columns the read throws ComError and the client keeps its empty client code, so a
  // short reply fills in nothing.
  f.resize(18);
  AmendmentClient untouched;
  EXPECT_THROW(adminrecord::ReadClientColumns(untouched, f), ComError);
  EXPECT_EQ(untouched[AmendmentClient::ClientCode], u"");
}

}  // namespace
}  // namespace pelmar::amendment::test
