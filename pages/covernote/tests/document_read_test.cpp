// The Cover tab's document reads: the record mappings field by field, each reader's statuses, the
// read command by transaction type, the cover-note number read with the same-day reissue rule, and
// the mortgagee selection.
#include "pages/covernote/document_read.h"

#include <string>

#include "pages/entry/page_access.h"
#include "pages/covernote/tests/covernote_testkit.h"
#include "peers/insurer/covernote/covernote_print_handlers.h"
#include "peers/insurer/covernote/document_read_handlers.h"
#include "platform/files/machine.h"

namespace pelmar::covernote::test {
namespace {

using R = CoverNoteRecord;
// Field separator: Join puts it between the fields of a record, and proposal and cover-note
// replies in these tests are sent in that joined form.
const BStr FS = u"\uFFFE";
// Separates the parts of a server input or reply, such as user, number, agent code and flag for a
// cover-note read, or the document number ahead of the joined record in a policy reply.
const BStr PS = u"\uFFFB";
// Separates items inside one field: "ALI" IS "AHMAD" in a named-driver field reads as a two-name
// list, while a field without it reads as a one-item list.
const BStr IS = u"\uFFFD";

// Gives field i the text "v<i>", so N(56) is "v56"; a member that ends up holding the wrong field
// shows by its text which index it came from.
BStr N(int i) { return BStr(std::u16string(u"v") + FromUtf8(std::to_string(i))); }

// A record whose field i holds "v<i>", with the fields given put in.
std::vector<BStr> Distinct(int count, std::initializer_list<std::pair<int, BStr>> fields = {}) {
  // Fills count fields with N(0) to N(count-1) and then overwrites the listed ones, so each
  // overridden index must be below count; Distinct(3, {{1, u"x"}}) gives v0, x, v2.
  std::vector<BStr> record;
  for (int i = 0; i < count; ++i) record.push_back(N(i));
  for (auto& [i, v] : fields) record[static_cast<std::size_t>(i)] = v;
  return record;
}
// Puts FS between fields, with none before the first or after the last: {a, b, c} becomes a FS b
// FS c, and an empty vector gives an empty string.
BStr Join(const std::vector<BStr>& fields) {
  BStr out;
  for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? FS : BStr()) + fields[i];
  return out;
}
// field i of the record as a number i * 1000 + 0.25, and what it shows with two and no decimals.
BStr Amount(int i) { return FromUtf8(std::to_string(i * 1000)) + u".25"; }
BStr Two(int i) { return vb::FormatNumber(Variant(i * 1000 + 0.25), 2); }
BStr Zero(int i) { return vb::FormatNumber(Variant(i * 1000 + 0.25), 0); }

// One row of a verbatim mapping: a record field index and the CoverNoteRecord member that must
// hold N(field) after a read.
struct Copied {
  int field;
  BStr R::* member;
};

// Cover-tab fixture: the kit's screen with a Formatting class that accepts "A-" numbers, the Cover
// tab loaded and a CoverTabSite pointed at it.
class DocumentReadTest : public CoverNoteTest {
 protected:
  void SetUp() override {
    CoverNoteTest::SetUp();
    // Swaps the Formatting class for SeriesAFormatting under the same class identifier; the old
    // entry is unregistered first so the class created from then on is the one whose number check
    // accepts eight characters starting with "A-" and answers status 2 otherwise.
    ClassInfo formatting = uiutility::Formatting::Class();
    formatting.create = [] { return std::make_shared<SeriesAFormatting>(); };
    ClassRegistry::Instance().Unregister(formatting.clsid);
    ClassRegistry::Instance().Register(formatting);
    // Readers take their page and window from the site, so it must point at the tab document
    // loaded now and at that document's window.
    LoadTab(u"COVCover");
    site.page = Tab();
    site.window = Tab()->ParentWindow().get();
    // Loading the tab can show boxes and call the server; clearing both leaves each test with only
    // what its own read causes.
    ui->ClearTranscript();
    server.calls.clear();
  }
  // Checks every row and names the failing field index; a member listed in two rows is compared
  // against each row's field.
  void ExpectCopied(const std::vector<Copied>& table) {
    for (const Copied& c : table) EXPECT_EQ(Record().*c.member, N(c.field)) << "field " << c.field;
  }
  // Chooses as the user does, then drops the boxes and server calls the choice left, so a
  // following read is judged alone.
  void ChooseType(const BStr& type) {
    Choose(u"cboTransactionType", type);
    ui->ClearTranscript();
    server.calls.clear();
  }
  // Recorded calls have the form appId|input; matching appId plus the bar keeps a plain read from
  // matching its extended variant, since "X.Read|" is not a prefix of "X.ReadEx|...".
  bool Called(const BStr& appId) {
    for (const BStr& c : server.calls)
      if (c.rfind(appId + u"|", 0) == 0) return true;
    return false;
  }
  // The readers' view of the tab: page and window, plus the flags and hooks (read by number,
  // enquiry force read, client read) that single tests set.
  CoverTabSite site;
};

// ---- policy ----

std::vector<BStr> PolicyRecord() {
  // 125 fields. Phones carry hyphens, dates come as dd/mm/yyyy, fields 74 to 78 and 91 hold
  // IS-separated lists, 81 holds the date the reader treats as none, 98 a lower-case client code,
  // and the empty fields are those whose defaults the test checks.
  return Distinct(125, {{11, u"03-12 34"}, {12, u"-07-"}, {14, u"012-3"}, {18, u"01"}, {29, u"01/02/2024"},
                        {30, u"31/01/2025"}, {74, u"ALI" + IS + u"AHMAD"}, {75, u"E1" + IS + u"E2" + IS + u"E3"},
                        {76, u"1" + IS + u"2" + IS + u"3"}, {77, u"p1" + IS + u"p2" + IS + u"p3"},
                        {78, u"m1" + IS + u"m2" + IS + u"m3"}, {81, u"01/01/1899"}, {86, u""}, {87, u""}, {88, u""},
                        {90, u""}, {91, u"O1" + IS + u"O2"}, {98, u"cl01"}, {113, u""}, {114, u"05/03/2024"}});
}

// Fields the policy reader copies unchanged. An index listed more than once (53, 54, 121) fills
// several members from one field; fields with a conversion, such as phones, dates, codes and
// lists, are checked by hand in the test.
const std::vector<Copied> kPolicyCopied = {
    {2, &R::Name}, {3, &R::Address}, {4, &R::Postal}, {5, &R::Town}, {6, &R::State}, {7, &R::InsuredType},
    {8, &R::NRIC}, {9, &R::OldNRIC}, {10, &R::DrivingLicenseNumber}, {16, &R::Email},
    {17, &R::BusinessRegistration}, {19, &R::ServiceTaxPercentage}, {20, &R::ServiceTaxAmount}, {21, &R::StampDuty},
    {22, &R::TotalPremium}, {24, &R::VehicleNumber}, {25, &R::TrailerNumber}, {28, &R::ClassCode},
    {31, &R::ReadItem30}, {32, &R::Mortgagee}, {33, &R::PIAMClassCode}, {34, &R::PIAMUseCode},
    {35, &R::VehicleSumInsured}, {36, &R::TrailerSumInsured}, {37, &R::TotalExtSumIns}, {38, &R::VehicleMakeCode},
    {39, &R::ModelCode}, {40, &R::Model}, {41, &R::YearMade}, {42, &R::Body}, {43, &R::LogBookNumber},
    {44, &R::Capacity}, {45, &R::VehicleUOMCode}, {46, &R::EngineNumber}, {47, &R::ChassisNumber},
    {48, &R::SeatingCapacity}, {49, &R::PremiumResultAmount1}, {50, &R::PremiumResultAmount2},
    {51, &R::TariffPremium}, {52, &R::AllRiderPremium}, {53, &R::LoadOthPct}, {53, &R::LoadPercentage},
    {54, &R::LoadOthAmt}, {54, &R::LoadAmount}, {55, &R::NCDYear}, {56, &R::NCDPercentText}, {57, &R::NCDAmount},
    {58, &R::RMTUseRate}, {59, &R::RMTStateRate}, {60, &R::RMTDriverRate}, {61, &R::RMTGenderRate},
    {62, &R::RMTNCDYearRate}, {63, &R::RMTVehicleMakeRate}, {64, &R::RMTCapacityRate}, {65, &R::RMTVehicleAgeRate},
    {66, &R::RMTSumInsuredRate}, {67, &R::RMTRate}, {68, &R::BasicPremium}, {69, &R::TotalExtPrem},
    {70, &R::TotalSumInsured}, {71, &R::GrossPremium}, {73, &R::ExcessAmount1}, {79, &R::AgentCode},
    {82, &R::NoOfClaims}, {83, &R::Hazard}, {84, &R::MaritalStat}, {85, &R::VehGar}, {89, &R::AuthorisedDriverCode},
    {93, &R::Gender}, {94, &R::MailingAddress}, {95, &R::MailingPostal}, {96, &R::MailingTown},
    {97, &R::MailingState}, {99, &R::Nationality}, {100, &R::LicenceClass}, {102, &R::VehColor}, {103, &R::DOB},
    {107, &R::ClassUse}, {108, &R::FTZ}, {112, &R::SecurityDevice}, {117, &R::ExtraLoading},
    {118, &R::GSTGrossPremiumAmount}, {119, &R::GSTTransferFeeAmount}, {120, &R::GSTResultAmount2},
    {121, &R::GSTGrossPremiumPercentage}, {121, &R::GSTResultAmount1}, {121, &R::GSTTransferFeePercentage},
    {121, &R::GSTOthChargePercentage}, {123, &R::GSTTaxInv}, {124, &R::GSTDbCr}};

TEST_F(DocumentReadTest, PolicyRecordMapsEveryFieldWithItsConversion) {
  // Set before the read because a commercial class group reads the named drivers differently, as
  // the commercial test below shows.
  Record().ClassGroup = u"PRIVATE";
  // The number typed in the box becomes the record's DocumentNumber.
  page::SetValue(Tab(), u"txtDocumentNumber", u"VPC0001");
  coverread::LoadPolicyRecord(cx(), site, PolicyRecord());
  ExpectCopied(kPolicyCopied);
  const R& r = Record();
  // Hyphens are removed and spaces kept: "03-12 34" becomes "0312 34", "-07-" becomes "07" and
  // "012-3" becomes "0123".
  EXPECT_EQ(r.HouseTel, u"0312 34");
  EXPECT_EQ(r.BizTel, u"07");
  EXPECT_EQ(r.MobileTel, u"0123");
  EXPECT_EQ(r.MotorCoverCode, u"01");
  // dd/mm/yyyy becomes dd-Mmm-yyyy; the effective date is also kept as the original effective date
  // and, with the expiry, as the base policy period in the entry state.
  EXPECT_EQ(r.EffectiveDate, u"01-Feb-2024");
  EXPECT_EQ(r.OriginalEffectiveDate, u"01-Feb-2024");
  EXPECT_EQ(r.ExpiryDate, u"31-Jan-2025");
  EXPECT_EQ(State().BasePolicyEffectiveDate, u"01-Feb-2024");
  EXPECT_EQ(State().BasePolicyExpiryDate, u"31-Jan-2025");
  // 01/01/1899 in field 81 reads as no licence date.
  EXPECT_EQ(r.LicenseDate, u"");
  // Empty lock fields read as "0", and an empty safety feature as "99".
  EXPECT_EQ(r.GSLock, u"0");
  EXPECT_EQ(r.LockType, u"0");
  EXPECT_EQ(r.SafetyFeature, u"99");
  // The client code is upper-cased: "cl01" becomes "CL01".
  EXPECT_EQ(r.ClientCode, u"CL01");
  EXPECT_EQ(r.MaintenanceFrom, u"");
  EXPECT_EQ(r.MaintenanceTo, u"05-Mar-2024");
  // These entry-state values come from fields 110, 111, 56 and 73 without conversion.
  EXPECT_EQ(State().PolicyReadOption, N(110));
  EXPECT_EQ(State().RiskTerminatedDate, N(111));
  EXPECT_EQ(State().DocumentNCDPercentage, N(56));
  EXPECT_EQ(State().DocumentExcessAmount, N(73));
  EXPECT_EQ(r.DocumentNumber, u"VPC0001");
  // Two names give two IC entries, both empty, so the IC list follows the count of names;
  // occupations split on IS, and single fields without a separator give one-item lists.
  EXPECT_EQ(r.NamedDriverNames, (TextList{u"ALI", u"AHMAD"}));
  EXPECT_EQ(r.NamedDriverICNos, (TextList{u"", u""}));
  EXPECT_EQ(r.NamedDriverOccupations, (TextList{u"O1", u"O2"}));
  EXPECT_EQ(r.NamedDriverDOBs, (TextList{N(92)}));
  EXPECT_EQ(r.NamedDriverRelationships, (TextList{N(101)}));
  EXPECT_EQ(r.NamedDriverLicenceNos, (TextList{N(104)}));
  EXPECT_EQ(r.NamedDriverLicenceDates, (TextList{N(105)}));
  EXPECT_EQ(r.NamedDriverGenders, (TextList{N(106)}));
  // Premiums come from field 78, not 77; ExtMethods gets one empty entry per code, and each of the
  // three extensions is marked as from the policy and not set by the user.
  EXPECT_EQ(r.ExtCodes, (TextList{u"E1", u"E2", u"E3"}));
  EXPECT_EQ(r.ExtPremiums, (TextList{u"m1", u"m2", u"m3"}));
  EXPECT_EQ(r.ExtMethods, (TextList(3)));
  EXPECT_EQ(State().UserInExtPrms, (std::vector<bool>(3, false)));
  EXPECT_EQ(State().ExtFromPolicy, (std::vector<bool>(3, true)));
  // A policy read still leaves a one-entry claim list.
  EXPECT_EQ(r.ClaimDates, (TextList(1)));
  EXPECT_FALSE(r.ExInsurerYes);
  // AsRead keeps the name as it was read.
  EXPECT_EQ(State().AsRead.Name, N(2));
}

// Which amounts the policy read zeroes per transaction type: M zeroes stamp duty and tariff, D
// only tariff, T and E stamp duty, gross and total premium, N none. Each row reads the same record
// over the previous row's result.
TEST_F(DocumentReadTest, PolicyPremiumsByTransactionType) {
  struct Case {
    const char16_t* type;
    bool stampZero, tariffZero, chargesZero;
  };
  for (Case c : {Case{u"M", true, true, false}, Case{u"D", false, true, false}, Case{u"T", true, false, true},
                 Case{u"E", true, false, true}, Case{u"N", false, false, false}}) {
    // Sets the box's value directly rather than choosing it, so only the reader's use of the type
    // is exercised.
    page::SetValue(Tab(), u"cboTransactionType", c.type);
    coverread::LoadPolicyRecord(cx(), site, PolicyRecord());
    const R& r = Record();
    EXPECT_EQ(r.StampDuty, c.stampZero ? u"0" : N(21)) << ToUtf8(c.type);
    EXPECT_EQ(r.TariffPremium, c.tariffZero ? u"0" : N(51)) << ToUtf8(c.type);
    EXPECT_EQ(r.GrossPremium, c.chargesZero ? u"0" : N(71)) << ToUtf8(c.type);
    EXPECT_EQ(r.TotalPremium, c.chargesZero ? u"0" : N(22)) << ToUtf8(c.type);
  }
}

// With class group COMMERCIAL the two names in field 74 read as one empty driver, and the
// occupations likewise.
TEST_F(DocumentReadTest, CommercialPolicyHasOneEmptyDriverAndFleetMappingIsShort) {
  Record().ClassGroup = u"COMMERCIAL";
  coverread::LoadPolicyRecord(cx(), site, PolicyRecord());
  EXPECT_EQ(Record().NamedDriverNames, TextList(1));
  EXPECT_EQ(Record().NamedDriverOccupations, TextList(1));

  // Reset first so what follows is checked against the fleet read alone, not values left by the
  // policy read.
  modCoverNote::ResetEntryState(cx(), *site.window, site.page);
  page::SetValue(Tab(), u"cboTransactionType", u"D");
  // Fleet read under endorsement type D: name and expiry are taken, effective date and vehicle
  // number are not, GSTTaxInv stays empty, and the base policy effective date is still kept.
  coverread::LoadFleetPolicyRecord(cx(), site, PolicyRecord());
  EXPECT_EQ(Record().Name, N(2));
  EXPECT_EQ(Record().ExpiryDate, u"31-Jan-2025");
  EXPECT_NE(Record().EffectiveDate, u"01-Feb-2024") << "not for an endorsement";
  EXPECT_EQ(Record().VehicleNumber, u"") << "an inclusion's vehicle is a new one";
  EXPECT_EQ(Record().GSTOthChargePercentage, N(121));
  EXPECT_EQ(Record().GSTTaxInv, u"");
  EXPECT_EQ(State().BasePolicyEffectiveDate, u"01-Feb-2024");
}

// 100 fields are too few for the policy reader; its index error is caught, shown once with the
// runtime's "Subscript out of range" text, and the entry is reset so Name is empty.
TEST_F(DocumentReadTest, ShortPolicyRecordResetsTheEntry) {
  std::vector<BStr> record = PolicyRecord();
  record.resize(100);
  coverread::LoadPolicyRecord(cx(), site, record);
  EXPECT_EQ(Record().Name, u"");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].text.find(u"Subscript out of range"), BStr::npos) << ToUtf8(Boxes()[0].text);
}

// ---- renewal ----

std::vector<BStr> RenewalRecord() {
  // 119 fields. Field 1 is "0", which the forced-read test relies on; 12 is a phone, 27 and 28 the
  // period, 62 a single named driver, 77 and 95 lower-case agent and client codes, and 108 a date
  // with 107 empty.
  std::vector<BStr> r = Distinct(119, {{1, u"0"}, {12, u"03-1234 567"}, {19, u"01"}, {27, u"20/06/2024"},
                                       {28, u"19/06/2025"}, {62, u"ALI"}, {63, u""}, {77, u"ag9"}, {78, u""},
                                       {95, u"cl9"}, {107, u""}, {108, u"07/07/2024"}});
  // These fields are read as amounts, so each gets a number that Two or Zero can format; a plain
  // "v<i>" there would be no number.
  for (int i : {20, 21, 22, 23, 33, 34, 35, 42, 47, 48, 49, 50, 51, 52, 54, 55, 56, 57, 58, 59, 60, 61, 111})
    r[static_cast<std::size_t>(i)] = Amount(i);
  return r;
}

// The client-read hook throws a plain std::runtime_error; the reader must not let it escape, must
// show its text in one box and must leave the entry reset.
TEST_F(DocumentReadTest, AnyErrorOfAMappingIsShownAndResetsTheEntry) {
  // A plain C++ error (not an automation error) from the client read of a renewal mapping.
  site.LoadEntryClient = [] { throw std::runtime_error("the client read broke"); };
  EXPECT_NO_THROW(coverread::LoadRenewalRecord(cx(), site, RenewalRecord()));
  EXPECT_EQ(Record().Name, u"");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].text.find(u"the client read broke"), BStr::npos) << ToUtf8(Boxes()[0].text);
}

TEST_F(DocumentReadTest, RenewalRecordMapsEveryFieldWithItsConversion) {
  Record().ClassGroup = u"PRIVATE";
  State().UserAgentType = u"B";
  page::SetValue(Tab(), u"txtDocumentNumber", u"VPC0002");
  coverread::LoadRenewalRecord(cx(), site, RenewalRecord());
  // Renewal fields copied unchanged; this layout puts Name at field 3, where the policy layout has
  // it at 2.
  ExpectCopied({{3, &R::Name}, {4, &R::Address}, {5, &R::Postal}, {6, &R::Town}, {7, &R::State},
                {8, &R::InsuredType}, {9, &R::NRIC}, {10, &R::OldNRIC}, {11, &R::DrivingLicenseNumber},
                {14, &R::ReadItem10}, {16, &R::ReadItem12}, {17, &R::Email}, {18, &R::BusinessRegistration},
                {24, &R::VehicleNumber}, {25, &R::TrailerNumber}, {26, &R::ClassCode}, {29, &R::ReadItem30},
                {30, &R::Mortgagee}, {31, &R::PIAMClassCode}, {32, &R::PIAMUseCode}, {36, &R::VehicleMakeCode},
                {37, &R::ModelCode}, {38, &R::Model}, {39, &R::YearMade}, {40, &R::Body}, {41, &R::LogBookNumber},
                {43, &R::VehicleUOMCode}, {44, &R::EngineNumber}, {45, &R::ChassisNumber}, {46, &R::SeatingCapacity},
                {53, &R::NCDYear}, {67, &R::RMTUseRate}, {76, &R::RMTRate}, {79, &R::NoOfClaims}, {80, &R::Hazard},
                {81, &R::MaritalStat}, {82, &R::VehGar}, {83, &R::GSLock}, {84, &R::LockType},
                {85, &R::SafetyFeature}, {86, &R::AuthorisedDriverCode}, {90, &R::Gender}, {91, &R::MailingAddress},
                {92, &R::MailingPostal}, {93, &R::MailingTown}, {94, &R::MailingState}, {96, &R::Nationality},
                {97, &R::LicenceClass}, {99, &R::VehColor}, {100, &R::DOB}, {104, &R::ClassUse}, {105, &R::FTZ},
                {106, &R::SecurityDevice}, {112, &R::GSTGrossPremiumAmount}, {113, &R::GSTTransferFeeAmount},
                {114, &R::GSTResultAmount2}, {115, &R::GSTOthChargePercentage}, {117, &R::GSTTaxInv},
                {118, &R::GSTDbCr}});
  const R& r = Record();
  // Amount rows: two set expects Two(field), unset Zero(field); field 33 holds "33000.25", so
  // VehicleSumInsured must show Zero(33), the value with no decimals.
  struct Num {
    int field;
    BStr R::* member;
    bool two;
  };
  for (Num n : {Num{20, &R::ServiceTaxPercentage, true}, {21, &R::ServiceTaxAmount, true}, {22, &R::StampDuty, true},
                {23, &R::TotalPremium, true}, {33, &R::VehicleSumInsured, false}, {34, &R::TrailerSumInsured, false},
                {35, &R::TotalExtSumIns, false}, {42, &R::Capacity, true}, {47, &R::PremiumResultAmount1, true},
                {48, &R::PremiumResultAmount2, true}, {49, &R::TariffPremium, true}, {50, &R::AllRiderPremium, true},
                {51, &R::LoadOthPct, true}, {51, &R::LoadPercentage, true}, {52, &R::LoadOthAmt, true},
                {52, &R::LoadAmount, true}, {54, &R::NCDPercentText, true}, {55, &R::NCDAmount, true},
                {56, &R::BasicPremium, true}, {57, &R::TotalExtPrem, true}, {58, &R::TotalSumInsured, false},
                {59, &R::GrossPremium, true}, {60, &R::SummaryAmount, true}, {61, &R::ExcessAmount1, false},
                {111, &R::ExtraLoading, true}})
    EXPECT_EQ(r.*n.member, n.two ? Two(n.field) : Zero(n.field)) << "field " << n.field;
  // "03-1234 567" loses only its hyphen.
  EXPECT_EQ(r.HouseTel, u"031234 567");
  EXPECT_EQ(r.EffectiveDate, u"20-Jun-2024");
  EXPECT_EQ(r.ExpiryDate, u"19-Jun-2025");
  // The effective date is kept again as RenewalEffectiveDate.
  EXPECT_EQ(State().RenewalEffectiveDate, u"20-Jun-2024");
  // Field 77 "ag9" is upper-cased into the note's agent and into UserAgentCodeForTypeA.
  EXPECT_EQ(r.AgentCode, u"AG9");
  EXPECT_EQ(State().UserAgentCodeForTypeA, u"AG9");
  EXPECT_EQ(r.ClientCode, u"CL9");
  EXPECT_EQ(r.LicenseDate, u"");
  EXPECT_EQ(r.MaintenanceFrom, u"");
  EXPECT_EQ(r.MaintenanceTo, u"07-Jul-2024");
  // GSTGrossPremiumPercentage takes field 115, the field that also fills GSTOthChargePercentage.
  EXPECT_EQ(r.GSTGrossPremiumPercentage, N(115));
  // One name in field 62 gives one IC entry, read from field 87.
  EXPECT_EQ(r.NamedDriverNames, TextList{u"ALI"});
  EXPECT_EQ(r.NamedDriverICNos, TextList{N(87)});
  EXPECT_EQ(r.ExtCodes, TextList(1));
  EXPECT_EQ(State().UserInExtPrms, std::vector<bool>{false});
  EXPECT_FALSE(r.ExInsurerYes);
  // The typed number becomes both the previous policy number and the document number; field 24,
  // the vehicle number, becomes the previous vehicle number.
  EXPECT_EQ(r.ExPolicyNo, u"VPC0002");
  EXPECT_EQ(r.ExVehNo, N(24));
  EXPECT_EQ(r.DocumentNumber, u"VPC0002");
}

// Today is the server's date from the system date-time answer, 14 June 2024 as set up. A period
// begun yesterday or today starts today and ends 13-Jun-2025 whatever its read end (01/01/2025 in
// the second row); a future period keeps its dates; empty dates stay empty.
TEST_F(DocumentReadTest, RenewalPeriodThatHasBegunStartsToday) {
  struct Case {
    const char16_t *from, *to, *effective, *expiry;
  };
  // Today is 14 June 2024 10:00.
  for (Case c : {Case{u"13/06/2024", u"12/06/2025", u"14-Jun-2024", u"13-Jun-2025"},
                 Case{u"14/06/2024", u"01/01/2025", u"14-Jun-2024", u"13-Jun-2025"},
                 Case{u"15/06/2024", u"14/06/2025", u"15-Jun-2024", u"14-Jun-2025"}, Case{u"", u"", u"", u""}}) {
    std::vector<BStr> record = RenewalRecord();
    // Fields 27 and 28 are the renewal period's start and end.
    record[27] = c.from;
    record[28] = c.to;
    coverread::LoadRenewalRecord(cx(), site, record);
    EXPECT_EQ(Record().EffectiveDate, c.effective) << ToUtf8(c.from);
    EXPECT_EQ(Record().ExpiryDate, c.expiry) << ToUtf8(c.from);
  }
  // Changing only the server's date to 29 February 2024 moves today with it: a period from 1
  // February then starts 29-Feb-2024 and ends 28-Feb-2025.
  server.Answer(u"DazoRodazaded.Find.FindSystemDateTime", u"", u"29-Feb-2024 09:00:00 AM");
  std::vector<BStr> record = RenewalRecord();
  record[27] = u"01/02/2024";
  coverread::LoadRenewalRecord(cx(), site, record);
  EXPECT_EQ(Record().EffectiveDate, u"29-Feb-2024");
  EXPECT_EQ(Record().ExpiryDate, u"28-Feb-2025");
}

// ---- proposal ----

std::vector<BStr> ProposalRecord() {
  // 183 fields. Field 12 is a licence date, 15 a phone, 47 "True" for a previous insurer, 52 and
  // 53 the previous period with its start empty, 109 to 114 IS-separated driver and claim lists,
  // and 140 a lower-case client code.
  std::vector<BStr> r =
      Distinct(183, {{12, u"02/03/2001"}, {15, u"03-1"}, {22, u"01"}, {30, u"20/06/2024"}, {31, u"19/06/2025"},
                     {47, u"True"}, {52, u""}, {53, u"01/05/2024"}, {109, u"ALI" + IS + u"BOB"},
                     {110, u"01/01/2020" + IS + u"02/02/2021"}, {111, u"A" + IS + u"B"}, {112, u"I1" + IS + u"I2"},
                     {113, u"L1" + IS + u"L2"}, {114, u"1" + IS + u"2"}, {115, u""}, {122, u""}, {123, u""},
                     {126, u""}, {140, u"cl5"}, {146, u""}, {156, u""}, {157, u""}});
  // Fields 56 to 61 are read as numbers; all are "0" except 58, which is "1", and the test expects
  // Hazard "1" from them.
  for (int i = 56; i <= 61; ++i) r[static_cast<std::size_t>(i)] = u"0";
  r[58] = u"1";
  return r;
}

TEST_F(DocumentReadTest, ProposalRecordMapsEveryFieldWithItsConversion) {
  Record().ClassGroup = u"PRIVATE";
  // Agent type H with "a123" typed as agent code: the document number becomes the code
  // upper-cased, a '?' and the typed number, "A123?P0001".
  State().UserAgentType = u"H";
  page::SetValue(Tab(), u"txtDocumentNumber", u"P0001");
  page::SetValue(Tab(), u"txtAgentCode", u"a123");
  coverread::LoadProposalRecord(cx(), site, Join(ProposalRecord()));
  ExpectCopied({{2, &R::Name}, {3, &R::Address}, {4, &R::Postal}, {5, &R::Town}, {6, &R::State},
                {7, &R::InsuredType}, {8, &R::NRIC}, {9, &R::OldNRIC}, {10, &R::DOB}, {11, &R::DrivingLicenseNumber},
                {16, &R::BizTel}, {18, &R::MobileTel}, {20, &R::Email}, {21, &R::BusinessRegistration},
                {23, &R::ServiceTaxPercentage}, {24, &R::ServiceTaxAmount}, {25, &R::StampDuty}, {26, &R::TotalPremium},
                {27, &R::VehicleNumber}, {29, &R::ClassCode}, {32, &R::ReadItem30}, {33, &R::Mortgagee},
                {34, &R::VehicleSumInsured}, {35, &R::TotalExtSumIns}, {36, &R::VehicleMakeCode}, {37, &R::ModelCode},
                {38, &R::Model}, {39, &R::YearMade}, {40, &R::Body}, {41, &R::LogBookNumber}, {42, &R::Capacity},
                {43, &R::VehicleUOMCode}, {44, &R::EngineNumber}, {45, &R::ChassisNumber}, {46, &R::SeatingCapacity},
                {48, &R::ExInsurer}, {49, &R::ExInsurerBranch}, {50, &R::ExPolicyNo}, {51, &R::ExVehNo},
                {54, &R::NoNCDRemarks}, {62, &R::GoodsDescription}, {63, &R::MPUW}, {64, &R::MPLW},
                {65, &R::TrailerNumber}, {66, &R::TrailerSumInsured}, {84, &R::PremiumResultAmount1},
                {85, &R::PremiumResultAmount2}, {86, &R::TariffPremium}, {87, &R::AllRiderPremium},
                {88, &R::LoadOthPct}, {88, &R::LoadPercentage}, {89, &R::LoadOthAmt}, {89, &R::LoadAmount},
                {90, &R::NCDYear}, {91, &R::NCDPercentText}, {92, &R::NCDAmount}, {93, &R::RMTUseRate},
                {102, &R::RMTRate}, {103, &R::BasicPremium}, {104, &R::TotalExtPrem}, {105, &R::TotalSumInsured},
                {106, &R::GrossPremium}, {107, &R::SummaryAmount}, {108, &R::ExcessAmount1}, {119, &R::Gender},
                {120, &R::MaritalStat}, {121, &R::VehGar}, {127, &R::AuthorisedDriverCode},
                {134, &R::MailingAddress}, {135, &R::MailingPostal}, {136, &R::MailingTown}, {137, &R::MailingState},
                {138, &R::Paymode}, {139, &R::PayReference}, {141, &R::Nationality}, {142, &R::LicenceClass},
                {144, &R::VehColor}, {149, &R::ClassUse}, {150, &R::FTZ}, {151, &R::OldPolicy}, {152, &R::Region},
                {154, &R::ExInsurerCode}, {155, &R::SecurityDevice}, {158, &R::ExNCD}, {159, &R::ExNCDText},
                {160, &R::ExcessCode}, {163, &R::ExtraLoading}, {164, &R::NoOfClaims}, {165, &R::OTCAmount},
                {166, &R::HRYes}, {167, &R::CGYes}, {168, &R::CPYes}, {170, &R::GSTGrossPremiumPercentage},
                {171, &R::GSTGrossPremiumAmount}, {172, &R::GSTResultAmount1}, {173, &R::GSTResultAmount2},
                {174, &R::GSTTransferFeePercentage}, {175, &R::GSTTransferFeeAmount}, {176, &R::GSTOthChargePercentage},
                {177, &R::GSTOthChargeAmount}, {178, &R::GSTRegistered}, {179, &R::GSTRegNo}, {180, &R::GSTVehBizUse},
                {181, &R::CboTown}, {182, &R::RiskLoc}});
  const R& r = Record();
  // Unlike the other dates of this record, the licence date keeps its dd/mm/yyyy form.
  EXPECT_EQ(r.LicenseDate, u"02/03/2001");
  // "03-1" becomes "031".
  EXPECT_EQ(r.HouseTel, u"031");
  EXPECT_EQ(r.EffectiveDate, u"20-Jun-2024");
  EXPECT_EQ(r.ExpiryDate, u"19-Jun-2025");
  // "True" in field 47 sets ExInsurerYes; the empty previous start stays empty and the previous
  // end is converted.
  EXPECT_TRUE(r.ExInsurerYes);
  EXPECT_EQ(r.ExEffDate, u"");
  EXPECT_EQ(r.ExExpDate, u"01-May-2024");
  EXPECT_EQ(r.Hazard, u"1");
  EXPECT_EQ(r.GSLock, u"0");
  EXPECT_EQ(r.LockType, u"0");
  EXPECT_EQ(r.SafetyFeature, u"99");
  EXPECT_EQ(r.ClientCode, u"CL5");
  EXPECT_EQ(r.DocumentNumber, u"A123?P0001");
  // Two names give two licence entries, both empty, while the ICs are the single item in field
  // 128; claim dates and amounts split on IS.
  EXPECT_EQ(r.NamedDriverNames, (TextList{u"ALI", u"BOB"}));
  EXPECT_EQ(r.NamedDriverLicenceNos, (TextList{u"", u""}));
  EXPECT_EQ(r.NamedDriverICNos, TextList{N(128)});
  EXPECT_EQ(r.ClaimDates, (TextList{u"01/01/2020", u"02/02/2021"}));
  EXPECT_EQ(r.ClaimAmounts, (TextList{u"1", u"2"}));
  EXPECT_EQ(r.ExtCodes, TextList(1));
  EXPECT_EQ(r.AgentCode, u"") << "the proposal leaves the note's agent at its reset value";
}

// An empty field 60 is no number, so the read fails, shows one box and resets the entry.
TEST_F(DocumentReadTest, ProposalWithAnEmptyHazardAnswerResetsTheEntry) {
  std::vector<BStr> record = ProposalRecord();
  record[60] = u"";
  coverread::LoadProposalRecord(cx(), site, Join(record));
  EXPECT_EQ(Record().Name, u"");
  EXPECT_EQ(Boxes().size(), 1u);
}

// ---- cover note ----

std::vector<BStr> CoverNoteRecordFields() {
  // 207 fields. Field 2 is the issue date-time, 67 the transaction type, 68 the base document
  // "A01/P/123", 62 to 65 IS-separated extension lists, 84 and 110 lower-case codes, 86 an
  // original effective date, 136 "False" for a previous insurer.
  std::vector<BStr> r = Distinct(207, {{2, u"14/06/2024 00:01:00"}, {8, u"03-9"}, {20, u"01"}, {28, u"14/06/2024"},
                                       {29, u"13/06/2025"}, {61, u"ALI"}, {62, u"E1" + IS + u"E2"},
                                       {63, u"1" + IS + u"2"}, {64, u"3" + IS + u"4"}, {65, u"5" + IS + u"6"},
                                       {67, u"N"}, {68, u"A01/P/123"}, {84, u"ag1"}, {86, u"01/01/2024"}, {95, u""},
                                       {96, u""}, {97, u""}, {110, u"cl1"}, {136, u"False"}, {145, u""},
                                       {151, u""}, {152, u"02/02/2025"}});
  // Amount fields, given numbers for the same reason as in the renewal record.
  for (int i : {21, 22, 23, 24, 32, 33, 34, 41, 46, 47, 48, 49, 50, 51, 53, 54, 55, 56, 57, 58, 59, 60, 159, 163, 184,
                185, 186, 187, 188, 189, 190, 191, 192, 193})
    r[static_cast<std::size_t>(i)] = Amount(i);
  return r;
}

TEST_F(DocumentReadTest, CoverNoteRecordMapsEveryFieldWithItsConversion) {
  Record().ClassGroup = u"PRIVATE";
  // An existing note read by number, with agent type A from the kit: "A01/P/123" loses everything
  // up to and including its first slash and the document number becomes "P/123".
  State().IsExistingCoverNote = true;
  site.ReadByCoverNoteNumber = true;
  page::SetValue(Tab(), u"txtCoverNoteNumber", u"A-000009");
  coverread::LoadCoverNoteRecord(cx(), site, CoverNoteRecordFields());
  ExpectCopied({{3, &R::Name}, {4, &R::Address}, {5, &R::Postal}, {6, &R::Town}, {7, &R::State},
                {9, &R::BizTel}, {10, &R::ReadItem10}, {11, &R::MobileTel}, {12, &R::ReadItem12}, {13, &R::Email},
                {14, &R::Remark}, {15, &R::InsuredType}, {16, &R::NRIC}, {17, &R::OldNRIC},
                {18, &R::DrivingLicenseNumber}, {19, &R::BusinessRegistration}, {25, &R::VehicleNumber},
                {26, &R::TrailerNumber}, {27, &R::ClassCode}, {30, &R::ReadItem30}, {31, &R::Mortgagee},
                {35, &R::VehicleMakeCode}, {36, &R::ModelCode}, {37, &R::Model}, {38, &R::YearMade}, {39, &R::Body},
                {40, &R::LogBookNumber}, {42, &R::VehicleUOMCode}, {43, &R::EngineNumber}, {44, &R::ChassisNumber},
                {45, &R::SeatingCapacity}, {52, &R::NCDYear}, {66, &R::ReadItem66}, {69, &R::TransferFee},
                {70, &R::RatedResultAmount1}, {71, &R::RatedResultAmount2}, {72, &R::PIAMClassCode},
                {73, &R::PIAMUseCode}, {74, &R::RMTUseRate}, {75, &R::RMTStateRate}, {76, &R::RMTDriverRate},
                {77, &R::RMTGenderRate}, {78, &R::RMTNCDYearRate}, {79, &R::RMTVehicleMakeRate},
                {80, &R::RMTCapacityRate}, {81, &R::RMTVehicleAgeRate}, {82, &R::RMTSumInsuredRate}, {83, &R::RMTRate},
                {85, &R::Gender}, {87, &R::TransactionSumInsured}, {88, &R::TransactionGrossPremium},
                {89, &R::TransactionSummaryAmount}, {90, &R::LicenseDate}, {91, &R::NoOfClaims}, {92, &R::Hazard},
                {93, &R::MaritalStat}, {94, &R::VehGar}, {98, &R::AuthorisedDriverCode}, {103, &R::MailingAddress},
                {104, &R::MailingPostal}, {105, &R::MailingTown}, {106, &R::MailingState}, {108, &R::Paymode},
                {109, &R::PayReference}, {111, &R::Nationality}, {112, &R::LicenceClass}, {114, &R::VehColor},
                {115, &R::ReadItem115}, {116, &R::ReadItem116}, {117, &R::DOB}, {118, &R::ReadItem118},
                {122, &R::ClassUse}, {123, &R::FTZ}, {126, &R::OldPolicy}, {127, &R::Region}, {128, &R::ShortCal},
                {129, &R::TrChassisNo}, {130, &R::OtherCharges}, {131, &R::TrailerNP}, {132, &R::ReadItem132},
                {133, &R::ReadItem133}, {134, &R::ReadItem134}, {137, &R::ExInsurerCode}, {138, &R::ExInsurer},
                {139, &R::ExInsurerBranch}, {140, &R::ExPolicyNo}, {141, &R::ExVehNo}, {142, &R::ExEffDate},
                {143, &R::ExExpDate}, {144, &R::NoNCDRemarks}, {150, &R::SecurityDevice}, {153, &R::ExNCD},
                {154, &R::ExNCDText}, {155, &R::ExcessCode}, {164, &R::GoodsDescription}, {165, &R::MPUW},
                {166, &R::MPLW}, {167, &R::HRYes}, {168, &R::CGYes}, {169, &R::CPYes}, {172, &R::InsOcc},
                {181, &R::NatBiz}, {182, &R::NatBizDescription}, {183, &R::EmpName},
                {196, &R::GSTGrossPremiumPercentage}, {197, &R::GSTGrossPremiumAmount},
                {198, &R::GSTTransferFeePercentage}, {199, &R::GSTTransferFeeAmount}, {200, &R::GSTOthChargePercentage},
                {201, &R::GSTOthChargeAmount}, {202, &R::GSTRegistered}, {203, &R::GSTRegNo}, {204, &R::GSTVehBizUse},
                {205, &R::CboTown}, {206, &R::RiskLoc}});
  const R& r = Record();
  struct Num {
    int field;
    BStr R::* member;
    bool two;
  };
  for (Num n : {Num{21, &R::ServiceTaxPercentage, true}, {22, &R::ServiceTaxAmount, true}, {23, &R::StampDuty, true},
                {24, &R::TotalPremium, true}, {32, &R::VehicleSumInsured, false}, {33, &R::TrailerSumInsured, false},
                {34, &R::TotalExtSumIns, false}, {41, &R::Capacity, true}, {46, &R::PremiumResultAmount1, true},
                {47, &R::PremiumResultAmount2, true}, {48, &R::TariffPremium, true}, {49, &R::AllRiderPremium, true},
                {50, &R::LoadPercentage, true}, {51, &R::LoadAmount, true}, {53, &R::NCDPercentText, true},
                {54, &R::NCDAmount, true}, {55, &R::BasicPremium, true}, {56, &R::TotalExtPrem, true},
                {57, &R::TotalSumInsured, false}, {58, &R::GrossPremium, true}, {59, &R::SummaryAmount, true},
                {60, &R::ExcessAmount1, false}, {159, &R::ExtraLoading, true}, {163, &R::OTCAmount, true},
                {184, &R::LoadVehAgePercentage, true}, {185, &R::LoadVehAgeAmount, true},
                {186, &R::LoadInsAgePercentage, true}, {187, &R::LoadInsAgeAmount, true},
                {188, &R::LoadClmExpPercentage, true}, {189, &R::LoadClmExpAmount, true},
                {190, &R::LoadHiPerfPercentage, true}, {191, &R::LoadHiPerfAmount, true}, {192, &R::LoadOthPct, true},
                {193, &R::LoadOthAmt, true}})
    EXPECT_EQ(r.*n.member, n.two ? Two(n.field) : Zero(n.field)) << "field " << n.field;
  // "03-9" becomes "039".
  EXPECT_EQ(r.HouseTel, u"039");
  EXPECT_EQ(r.EffectiveDate, u"14-Jun-2024");
  EXPECT_EQ(r.ExpiryDate, u"13-Jun-2025");
  EXPECT_EQ(r.OriginalEffectiveDate, u"01-Jan-2024");
  EXPECT_EQ(r.MaintenanceFrom, u"");
  EXPECT_EQ(r.MaintenanceTo, u"02-Feb-2025");
  EXPECT_EQ(r.AgentCode, u"AG1");
  EXPECT_EQ(r.ClientCode, u"CL1");
  EXPECT_EQ(r.GSLock, u"0");
  EXPECT_EQ(r.LockType, u"0");
  EXPECT_EQ(r.SafetyFeature, u"99");
  EXPECT_FALSE(r.ExInsurerYes);
  EXPECT_EQ(r.TransactionType, u"N");
  EXPECT_EQ(r.CoverNoteNumber, u"A-000009");
  EXPECT_EQ(r.DocumentNumber, u"P/123");
  EXPECT_FALSE(State().DocumentIsPolicy);
  // The entry state keeps the NCD percentage as formatted, Two(53), and the total premium as a
  // number: field 24's "24000.25" becomes 24000.25.
  EXPECT_EQ(State().DocumentNCDPercentage, Two(53));
  EXPECT_DOUBLE_EQ(State().DocumentTotalPremium, 24000.25);
  EXPECT_EQ(r.NamedDriverNames, TextList{u"ALI"});
  EXPECT_EQ(r.NamedDriverLicenceNos, TextList{N(119)});
  EXPECT_EQ(r.ExtCodes, (TextList{u"E1", u"E2"}));
  // Premiums come from field 65 ("5", "6"), and ExtMethods has one entry per code.
  EXPECT_EQ(r.ExtPremiums, (TextList{u"5", u"6"}));
  EXPECT_EQ(r.ExtMethods.size(), 2u);
  EXPECT_EQ(r.ClaimDates, TextList(1));
  EXPECT_EQ(State().AsRead.Name, N(3));
  // The issue date-time in field 2 is not read; DateOfIssue keeps today's date as the page formats
  // it.
  EXPECT_EQ(r.DateOfIssue, page::FormatDate(Variant(u"14-Jun-2024"))) << "field 2 is not taken over";
}

// Document-number rules, traced: type A turns "A01/P/123" into "P/123", type M into "A01?P/123"; a
// base without a slash ("P123") marks the document as a policy, and field 118 at "1" then drops
// the number; D keeps the base; a note not read by number keeps the typed "TYPED" for N and B and
// takes the base for D.
TEST_F(DocumentReadTest, CoverNoteDocumentNumberRules) {
  struct Case {
    const char16_t *agentType, *base, *field118, *type;
    bool existing, byNumber;
    const char16_t* expected;
    bool treatedAsNew;
  };
  // Typed once for all rows; a row expecting "TYPED" shows that the read left the typed number in
  // place.
  page::SetValue(Tab(), u"txtDocumentNumber", u"TYPED");
  for (Case c : {Case{u"A", u"A01/P/123", u"0", u"N", true, true, u"P/123", false},
                 Case{u"M", u"A01/P/123", u"0", u"N", true, true, u"A01?P/123", false},
                 Case{u"A", u"P123", u"1", u"N", true, true, u"", true},
                 Case{u"A", u"P123", u"0", u"N", true, true, u"P123", true},
                 Case{u"A", u"VPC9", u"0", u"D", true, true, u"VPC9", false},
                 Case{u"A", u"VPC9", u"0", u"N", true, false, u"TYPED", false},
                 Case{u"A", u"VPC9", u"0", u"D", false, false, u"VPC9", false},
                 Case{u"A", u"VPC9", u"0", u"B", false, false, u"TYPED", false}}) {
    // Each row starts from a reset entry so no document number carries over.
    modCoverNote::ResetEntryState(cx(), *site.window, site.page);
    State().UserAgentType = c.agentType;
    State().IsExistingCoverNote = c.existing;
    site.ReadByCoverNoteNumber = c.byNumber;
    std::vector<BStr> record = CoverNoteRecordFields();
    record[67] = c.type;
    record[68] = c.base;
    record[118] = c.field118;
    page::SetValue(Tab(), u"cboTransactionType", c.type);
    coverread::LoadCoverNoteRecord(cx(), site, record);
    EXPECT_EQ(Record().DocumentNumber, c.expected) << ToUtf8(c.base) << " " << ToUtf8(c.type);
    // DocumentIsPolicy is checked only for existing notes read by number.
    if (c.existing && c.byNumber) {
      EXPECT_EQ(State().DocumentIsPolicy, c.treatedAsNew) << ToUtf8(c.base);
    }
  }
}

// An extension read from another note with IsExistingCoverNote false: the type stays E, the whole
// base number is kept and the transaction amounts are set to "0.00".
TEST_F(DocumentReadTest, ExtensionReadAsDocumentIsRatedAfresh) {
  Choose(u"cboTransactionType", u"E");
  State().IsExistingCoverNote = false;
  coverread::LoadCoverNoteRecord(cx(), site, CoverNoteRecordFields());
  EXPECT_EQ(Record().TransactionType, u"E");
  EXPECT_EQ(Record().DocumentNumber, u"A01/P/123");
  for (BStr R::* m : {&R::TransactionGrossPremium, &R::ServiceTaxAmount, &R::TransferFee, &R::StampDuty, &R::TotalPremium})
    EXPECT_EQ(Record().*m, u"0.00");
}

// In reissue mode the read sets ReissueDateBlocked from the issue date: a note issued 13 June at
// 23:59 is blocked on 14 June, one issued that day at 00:01 is not. The flag is set to the
// opposite first so each row proves the read wrote it.
TEST_F(DocumentReadTest, SameDayReissueRule) {
  struct Case {
    const char16_t* issued;
    bool blocked;
  };
  State().EntryMode = kModeReissue;
  for (Case c : {Case{u"13/06/2024 23:59:00", true}, Case{u"14/06/2024 00:01:00", false}}) {
    std::vector<BStr> record = CoverNoteRecordFields();
    record[2] = c.issued;
    State().ReissueDateBlocked = !c.blocked;
    coverread::LoadCoverNoteRecord(cx(), site, record);
    EXPECT_EQ(State().ReissueDateBlocked, c.blocked) << ToUtf8(c.issued);
  }
  // Just before midnight the same note is still of today.
  std::dynamic_pointer_cast<ManualClock>(CurrentClockShared())->Set(vb::DateSerial(2024, 6, 14) + vb::TimeSerial(23, 59, 0));
  EXPECT_FALSE(coverread::IssuedBeforeToday(u"14/06/2024 00:01:00"));
  std::dynamic_pointer_cast<ManualClock>(CurrentClockShared())->Set(vb::DateSerial(2024, 6, 15) + vb::TimeSerial(0, 1, 0));
  EXPECT_TRUE(coverread::IssuedBeforeToday(u"14/06/2024 23:59:00"));
}

// An empty total premium in field 24 is no number: one box, and the entry is reset.
TEST_F(DocumentReadTest, CoverNoteAmountThatIsNoNumberResetsTheEntry) {
  std::vector<BStr> record = CoverNoteRecordFields();
  record[24] = u"";
  coverread::LoadCoverNoteRecord(cx(), site, record);
  EXPECT_EQ(Record().Name, u"");
  EXPECT_EQ(Boxes().size(), 1u);
}

// ---- readers: statuses ----

BStr CoverNoteInput(const BStr& number) { return u"agent01" + PS + number + PS + u"AG001" + PS + u"0"; }

// The reader returns the server's status unchanged. 2 with a record loads and reports
// cancellation, 2 without one reports a void; 1 and 3 show the same not-found text but only 1
// blocks cancelling; 9 loads and refuses amendment; 97 shows nothing.
TEST_F(DocumentReadTest, CoverNoteReadStatuses) {
  struct Case {
    std::int32_t server;
    bool record;
    std::int32_t returned;
    const char16_t* message;
    bool loaded, cancelBlocked;
  };
  for (Case c : {Case{0, true, 0, nullptr, true, false},
                 Case{1, false, 1, u"Record Not Found.", false, true},
                 Case{2, true, 2, u"This cover note has been cancelled.", true, true},
                 Case{2, false, 2, u"This cover note has been voided.", false, true},
                 Case{3, false, 3, u"Record Not Found.", false, false},
                 Case{4, false, 4, u"This cover note has been reported missing.", false, false},
                 Case{5, false, 5, u"This cover note belongs to another Class Type!", false, true},
                 Case{8, false, 8, u"Cover note details are not available, please refer to Policy.", false, true},
                 Case{9, true, 9, u"Record has been uploaded to host. No amendment allowed.", true, false},
                 Case{10, false, 10, u"This cover note has been submitted for Referred Risk Approval", false, false},
                 Case{99, false, 99, u"An unknown error has occurred. Please consult your system administrator "
                                     u"immediately.", false, false},
                 Case{97, false, 97, nullptr, false, false}}) {
    // Each row starts from a reset entry, a cleared cancel block and an empty transcript, so no
    // row sees another's result.
    modCoverNote::ResetEntryState(cx(), *site.window, site.page);
    State().CancelBlocked = false;
    ui->ClearTranscript();
    server.Answer(u"UlvoGIUWR.CoverNote.Read", CoverNoteInput(u"A-000009"),
                  c.record ? Join(CoverNoteRecordFields()) : BStr(), c.server);
    std::int32_t status = coverread::ReadCoverNote(cx(), site, u"A-000009", true);
    EXPECT_EQ(status, c.returned) << c.server;
    EXPECT_EQ(Record().Name == N(3), c.loaded) << c.server;
    EXPECT_EQ(State().CancelBlocked, c.cancelBlocked) << c.server;
    // The expected text may be one of several boxes, so a match in any box counts.
    if (c.message) {
      bool shown = false;
      for (const BStr& t : BoxTexts()) shown |= t == c.message;
      EXPECT_TRUE(shown) << c.server << " " << (BoxTexts().empty() ? "" : ToUtf8(BoxTexts()[0]));
    } else {
      EXPECT_TRUE(BoxTexts().empty()) << c.server;
    }
  }
}

// Field 156 at "1" on an endorsement read marks a pending endorsement: the reader returns
// kPendingEndorsementStatus instead of success, blocks cancelling, loads nothing and shows one box
// about it.
TEST_F(DocumentReadTest, PendingEndorsementLoadsNothingAndIsNoSuccess) {
  Choose(u"cboTransactionType", u"D");
  std::vector<BStr> record = CoverNoteRecordFields();
  record[156] = u"1";
  server.Answer(u"UlvoGIUWR.CoverNote.Read", CoverNoteInput(u"A-000009"), Join(record));
  ui->ClearTranscript();
  EXPECT_EQ(coverread::ReadCoverNote(cx(), site, u"A-000009", false), kPendingEndorsementStatus);
  EXPECT_TRUE(State().CancelBlocked);
  EXPECT_EQ(Record().Name, u"");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_NE(BoxTexts()[0].find(u"pending endorsement"), BStr::npos);
}

BStr PolicyInput(const BStr& number) { return number + PS + u"AG001" + PS + u"0"; }

// The reply is the document number followed by the joined record. Status 4 loads and names the
// termination date from field 111 ("v111"); 5 reports a pending endorsement and loads nothing; 3
// returns kNoRiskChosenStatus without a box and empties the document-number box; other rows keep
// the typed number.
TEST_F(DocumentReadTest, PolicyReadStatuses) {
  std::vector<BStr> record = PolicyRecord();
  record[30] = u"31/01/2025";
  BStr reply = u"vpc0001" + PS + Join(record);
  struct Case {
    std::int32_t server;
    std::int32_t returned;
    const char16_t* message;
    bool loaded;
  };
  for (Case c : {Case{0, 0, nullptr, true}, Case{1, 1, u"Record Not Found.", false},
                 Case{4, 4, u"Policy has been cancelled or Risk has been terminated on v111", true},
                 Case{5, 5,
                      u"There is pending endorsement waiting for process at DRUMLANE. No further transaction allowed.",
                      false},
                 Case{3, kNoRiskChosenStatus, nullptr, false}, Case{97, 97, nullptr, false}}) {
    modCoverNote::ResetEntryState(cx(), *site.window, site.page);
    ui->ClearTranscript();
    server.Answer(u"Cavrel.Policy.Read", PolicyInput(u"VPC0001"), reply, c.server);
    // With no read option the reader calls the plain policy read, which is the one answered here.
    State().PolicyReadOption.clear();
    BStr number = u"VPC0001";
    EXPECT_EQ(coverread::ReadPolicy(cx(), site, number), c.returned) << c.server;
    EXPECT_EQ(Record().Name == N(2), c.loaded) << c.server;
    // DocumentIsPolicyRead follows whether the record was loaded.
    EXPECT_EQ(State().DocumentIsPolicyRead, c.loaded) << c.server;
    if (c.message) {
      ASSERT_FALSE(BoxTexts().empty()) << c.server;
      EXPECT_EQ(BoxTexts().back(), c.message) << c.server;
    } else {
      EXPECT_TRUE(BoxTexts().empty()) << c.server << " " << ToUtf8(BoxTexts()[0]);
    }
    EXPECT_EQ(Value(u"txtDocumentNumber"), c.server == 3 ? u"" : u"VPC0001") << c.server;
  }
}

// Status 2 opens the print dialog, whose answer is "True;" plus a vehicle number: matching field
// 24 ("v24") reads the policy and gives 0, another number gives 1, and an empty answer or "False"
// keeps 2.
TEST_F(DocumentReadTest, PolicyRenewalBlockOverride) {
  BStr reply = u"VPC0001" + PS + Join(PolicyRecord());
  server.Answer(u"Cavrel.Policy.Read", PolicyInput(u"VPC0001"), reply, 2);
  struct Case {
    Variant answer;
    std::int32_t returned;
  };
  for (Case c : {Case{Variant(u"True;" + N(24)), 0}, Case{Variant(u"True;OTHER"), 1}, Case{Variant(u""), 2},
                 Case{Variant(u"False;" + N(24)), 2}}) {
    fe.AnswerDialog(u"dlgPrnCN.htm", c.answer);
    State().PolicyReadOption.clear();
    BStr number = u"VPC0001";
    EXPECT_EQ(coverread::ReadPolicy(cx(), site, number), c.returned) << ToUtf8(c.answer.ToBStr());
  }
  // With a read option the extended operation is asked, the option second.
  State().PolicyReadOption = u"1";
  server.Answer(u"Cavrel.Policy.ReadEx", u"VPC0001" + PS + u"1" + PS + u"AG001" + PS + u"0", u"", 1);
  server.calls.clear();
  BStr number = u"VPC0001";
  coverread::ReadPolicy(cx(), site, number);
  EXPECT_EQ(server.calls.at(0), u"Cavrel.Policy.ReadEx|VPC0001" + PS + u"1" + PS + u"AG001" + PS + u"0");
}

// The status comes back unchanged. 2 loads the renewal and marks a note as already issued; 4 and 5
// load with a message; only 0 records the renewal name; the typed number stays in its box in every
// row.
TEST_F(DocumentReadTest, RenewalReadStatuses) {
  BStr reply = u"vpc0002" + PS + Join(RenewalRecord());
  struct Case {
    std::int32_t server;
    const char16_t* message;
    bool loaded, issued;
  };
  for (Case c : {Case{0, nullptr, true, false},
                 Case{1, u"Record Not Found.", false, false},
                 Case{2, u"This Policy had been renewed. Generation of cover note is declined!", true, true},
                 Case{4, u"You do not have the permission to renew this policy!", true, false},
                 Case{5, u"Policy has been cancelled or Risk has been terminated on ", true, false},
                 Case{99, u"An unknown error has occurred. Please consult your system administrator immediately.",
                      false, false}}) {
    modCoverNote::ResetEntryState(cx(), *site.window, site.page);
    ui->ClearTranscript();
    server.Answer(u"Cavrel.Renewal.Read", PolicyInput(u"VPC0002"), reply, c.server);
    // Cleared each row so RenewalName shows whether this row set it.
    State().RenewalName.clear();
    BStr number = u"VPC0002";
    EXPECT_EQ(coverread::ReadRenewal(cx(), site, number), c.server);
    EXPECT_EQ(Record().Name == N(3), c.loaded) << c.server;
    EXPECT_EQ(State().IsCoverNoteIssued, c.issued) << c.server;
    EXPECT_EQ(State().RenewalName == N(3), c.server == 0) << c.server;
    EXPECT_EQ(Value(u"txtDocumentNumber"), u"VPC0002");
    if (c.message) {
      ASSERT_FALSE(BoxTexts().empty()) << c.server;
      EXPECT_EQ(BoxTexts().back(), c.message) << c.server;
    }
  }
}

// Status 3 asks for the vehicle number in the print dialog: "True;v24" gives 0, while the
// upper-cased "V24" gives 1, so the match is case-sensitive; an empty answer or "False" keeps 3.
TEST_F(DocumentReadTest, RenewalForcedRead) {
  BStr reply = u"VPC0002" + PS + Join(RenewalRecord());
  server.Answer(u"Cavrel.Renewal.Read", PolicyInput(u"VPC0002"), reply, 3);
  struct Case {
    Variant answer;
    std::int32_t returned;
  };
  for (Case c : {Case{Variant(u"True;" + N(24)), 0}, Case{Variant(u"True;" + vb::UCase(N(24))), 1},
                 Case{Variant(u""), 3}, Case{Variant(u"False;x"), 3}}) {
    fe.AnswerDialog(u"dlgPrnCN.htm", c.answer);
    BStr number = u"VPC0002";
    EXPECT_EQ(coverread::ReadRenewal(cx(), site, number), c.returned) << ToUtf8(c.answer.ToBStr());
  }
  // From the enquiry with its force flag: no dialog; field 1 decides.
  site.EnquiryForceRead = true;
  BStr number = u"VPC0002";
  EXPECT_EQ(coverread::ReadRenewal(cx(), site, number), 0);
  EXPECT_FALSE(site.EnquiryForceRead);
  // An "M" user gets no dialog.
  State().UserAgentType = u"M";
  EXPECT_EQ(coverread::ReadRenewal(cx(), site, number), 3);
}

// The key is the user's agent code, a slash and the typed number, then user id, agent code and
// "3". Status 3 loads and marks a note as already issued; 2 loads nothing; 99 shows no box.
TEST_F(DocumentReadTest, ProposalReadStatusesAndKey) {
  struct Case {
    std::int32_t server;
    const char16_t* message;
    bool loaded, issued;
  };
  BStr input = u"AG001/P0001" + PS + u"agent01" + PS + u"AG001" + PS + u"3";
  for (Case c : {Case{0, nullptr, true, false}, Case{1, u"Record Not Found.", false, false},
                 Case{2, u"Invalid proposal class.", false, false},
                 Case{3, u"A Cover Note had been generated for this Proposal.", true, true},
                 Case{99, nullptr, false, false}}) {
    modCoverNote::ResetEntryState(cx(), *site.window, site.page);
    ui->ClearTranscript();
    server.Answer(u"Cavrel.Proposal.Read", input, Join(ProposalRecord()), c.server);
    BStr text = u"P0001";
    EXPECT_EQ(coverread::ReadProposal(cx(), site, text), c.server);
    EXPECT_EQ(Record().Name == N(2), c.loaded) << c.server;
    EXPECT_EQ(State().IsCoverNoteIssued, c.issued) << c.server;
    if (c.message) {
      ASSERT_FALSE(BoxTexts().empty());
      EXPECT_EQ(BoxTexts().back(), c.message);
    } else {
      EXPECT_TRUE(BoxTexts().empty()) << c.server;
    }
  }
  // For an H user the text "A123? P0001 " gives the agent code before the '?' and the number after
  // it, both trimmed: the key becomes "A123/P0001" and the text is written back as "P0001".
  State().UserAgentType = u"H";
  server.calls.clear();
  BStr text = u"A123? P0001 ";
  coverread::ReadProposal(cx(), site, text);
  EXPECT_EQ(text, u"P0001");
  EXPECT_EQ(server.calls.at(0),
            u"Cavrel.Proposal.Read|A123/P0001" + PS + u"agent01" + PS + u"AG001" + PS + u"3");
}

// ---- the read command by transaction type ----

TEST_F(DocumentReadTest, ReadCommandCallsTheReaderOfTheTransactionType) {
  struct Case {
    const char16_t *type, *number, *appId;
  };
  for (Case c : {Case{u"N", u"P0001", u"Cavrel.Proposal.Read"}, Case{u"R", u"VPC0002", u"Cavrel.Renewal.Read"},
                 Case{u"T", u"VPC0001", u"Cavrel.Policy.Read"}, Case{u"E", u"A-000009", u"UlvoGIUWR.CoverNote.Read"},
                 Case{u"I", u"VPC0001", u"Cavrel.Policy.ReadEx"}, Case{u"F", u"A-000009", u"UlvoGIUWR.CoverNote.Read"},
                 Case{u"S", u"X1", nullptr}}) {
    // The tab is reloaded per row and the site rebound to the new document and its window.
    LoadTab(u"COVCover");
    site.page = Tab();
    site.window = Tab()->ParentWindow().get();
    State().PolicyReadOption.clear();
    ChooseType(c.type);
    page::SetValue(Tab(), u"txtDocumentNumber", c.number);
    EXPECT_TRUE(coverread::ReadDocument(cx(), site)) << ToUtf8(c.type);
    bool anyRead = false;
    for (auto id : {u"Cavrel.Proposal.Read", u"Cavrel.Renewal.Read", u"Cavrel.Policy.Read", u"Cavrel.Policy.ReadEx",
                    u"UlvoGIUWR.CoverNote.Read"})
      anyRead |= Called(id);
    if (c.appId)
      EXPECT_TRUE(Called(c.appId)) << ToUtf8(c.type) << " " << ToUtf8(server.calls.empty() ? BStr() : server.calls.front()) << " boxes " << BoxTexts().size() << (BoxTexts().empty() ? "" : ToUtf8(BoxTexts()[0]));
    else
      EXPECT_FALSE(anyRead);
    EXPECT_EQ(site.window->Status(), u"Done");
    // Nothing answered (97 from the scripted server): the entry ends reset.
    EXPECT_FALSE(State().DocumentIsPolicyRead);
  }
}

// An empty number makes the read command return false with a single "Record Not Found." box.
TEST_F(DocumentReadTest, ReadCommandWithoutNumberShowsNotFound) {
  page::SetValue(Tab(), u"txtDocumentNumber", u"");
  EXPECT_FALSE(coverread::ReadDocument(cx(), site));
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0], u"Record Not Found.");
}

// An extension on a policy running 1 June to 30 November 2024, under a year, forces short-period
// rating, shows the message in the wording given and in no other, and keeps the policy loaded.
TEST_F(DocumentReadTest, PolicyReadForExtensionRunsThePeriodCheck) {
  ChooseType(u"E");
  std::vector<BStr> record = PolicyRecord();
  record[29] = u"01/06/2024";
  record[30] = u"30/11/2024";
  server.Answer(u"Cavrel.Policy.Read", PolicyInput(u"VPC0001"), u"VPC0001" + PS + Join(record));
  page::SetValue(Tab(), u"txtDocumentNumber", u"VPC0001");
  EXPECT_TRUE(coverread::ReadDocument(cx(), site));
  EXPECT_TRUE(State().ShortPeriodForced) << ToUtf8(State().AsRead.TransactionType) << State().DocumentIsPolicyRead
                                         << ToUtf8(State().BasePolicyEffectiveDate) << "|" << ToUtf8(State().BasePolicyExpiryDate);
  bool shown = false;
  for (const BStr& t : BoxTexts()) {
    shown |= t == u"Policy with POI is less than 1 Year, only Short Period rate applied.";
    EXPECT_EQ(t.find(u"POI less than 1 YEAR"), BStr::npos);
  }
  EXPECT_TRUE(shown) << (BoxTexts().empty() ? "" : ToUtf8(BoxTexts()[0]));
  EXPECT_EQ(Record().Name, N(2));
}

// A road-tax transfer (F) whose note's road-tax status check answers 3 shows the expiry box
// captioned "Get Cover Note" and returns false, yet the note stays read and the status bar still
// ends "Done".
TEST_F(DocumentReadTest, RoadTaxTransferOfAnExpiredRoadTaxNoteKeepsTheNoteAndStops) {
  ChooseType(u"F");
  std::vector<BStr> record = CoverNoteRecordFields();
  record[90] = u"01/01/2000";  // the licence date the Cover tab shows as years
  server.Answer(u"UlvoGIUWR.CoverNote.Read", CoverNoteInput(u"A-000009"), Join(record));
  server.Answer(u"UlvoGIUWR.CoverNote.CheckRoadTaxCNStatus", u"A-000009", u"", 3);
  page::SetValue(Tab(), u"txtDocumentNumber", u"A-000009");
  EXPECT_FALSE(coverread::ReadDocument(cx(), site));
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().back().text, u"Road Tax Purpose expired. Not allow to do Transfer of Road Tax Purpose.");
  EXPECT_EQ(Boxes().back().caption, u"Get Cover Note");
  EXPECT_EQ(Record().Name, N(3)) << "the entry is not reset";
  EXPECT_EQ(site.window->Status(), u"Done");
}

// The enquiry dialog answers number and option joined by '?': "VPC0001?2" calls the extended read
// with option 2, and an empty answer calls nothing.
TEST_F(DocumentReadTest, SearchedPolicyIsReadWithItsOption) {
  ChooseType(u"E");
  fe.AnswerDialog(u"dlgEnq.htm", Variant(u"VPC0001?2"));
  coverread::SearchDocument(cx(), site);
  EXPECT_TRUE(Called(u"Cavrel.Policy.ReadEx"));
  EXPECT_EQ(server.calls.front(), u"Cavrel.Policy.ReadEx|VPC0001" + PS + u"2" + PS + u"AG001" + PS + u"0");
  // Nothing chosen: nothing read.
  server.calls.clear();
  fe.AnswerDialog(u"dlgEnq.htm", Variant(u""));
  coverread::SearchDocument(cx(), site);
  EXPECT_TRUE(server.calls.empty());
}

// The client code is trimmed for the callback and in its box; an NRIC that fails the new
// identity-card check ticks the army-card box and puts "-" in the old NRIC.
TEST_F(DocumentReadTest, ClientCodeIsTrimmedAndAnInvalidNewIdentityCardMeansAnArmyCard) {
  BStr read;
  page::SetValue(Tab(), u"txtClientCode", u"  CL1 ");
  page::SetValue(Tab(), u"txtNRIC", u"991399011234");
  coverread::ReadClientCode(site, [&](const BStr& code) { read = code; });
  EXPECT_EQ(read, u"CL1");
  EXPECT_EQ(Value(u"txtClientCode"), u"CL1");
  EXPECT_TRUE(page::Checked(Tab(), u"chkArmyIC"));
  EXPECT_EQ(Value(u"txtOldNRIC"), u"-");
}

// ---- the cover-note number read ----

TEST_F(DocumentReadTest, ReissueOfANoteIssuedYesterdayIsRefused) {
  // Set before the tab is loaded so the tab loads in reissue mode.
  State().EntryMode = kModeReissue;
  LoadTab(u"COVCover");
  site.page = Tab();
  site.window = Tab()->ParentWindow().get();
  ui->ClearTranscript();
  std::vector<BStr> record = CoverNoteRecordFields();
  record[2] = u"13/06/2024 23:59:00";
  server.Answer(u"UlvoGIUWR.CoverNote.Read", CoverNoteInput(u"A-000009"), Join(record));
  // The e-note status check is asked with the number and the note's vehicle number from field 25.
  server.Answer(u"UlvoGIUWR.CoverNote.GetECNoteStatus", u"A-000009" + PS + N(25), u"00");
  page::SetValue(Tab(), u"txtCoverNoteNumber1", u"A-000009");
  // The command returns true for a note issued yesterday, yet shows the same-day refusal, does not
  // mark the reissue note read and resets the entry.
  EXPECT_TRUE(coverread::ReadCoverNoteByNumber(cx(), site)) << (BoxTexts().empty() ? "" : ToUtf8(BoxTexts()[0]));
  bool shown = false;
  for (const BStr& t : BoxTexts()) shown |= t == u"Reissuance only allowed within same day as old cover note's Issue Date.";
  EXPECT_TRUE(shown);
  EXPECT_FALSE(State().IsReissueNoteRead);
  EXPECT_EQ(Record().Name, u"");
}

// ---- mortgagee ----

TEST_F(DocumentReadTest, MortgageeListIsKeptOnlyAfterASuccessfulLookup) {
  // The lookup is given installation folders and their registered path. First there is no Browse
  // answer, so MortgageeList stays empty, but the dialog's "True;code;name" still sets ReadItem30
  // and the box.
  files::CreateInstallationFolders();
  toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar",
                                                  u"Installation Path", BStr(files::kDefaultInstallationPath));
  fe.AnswerDialog(u"dlgSrch.htm", Variant(u"True;M01;BANK ONE"));
  coverread::SelectMortgagee(cx(), site);  // no answer: 97
  EXPECT_EQ(State().MortgageeList, u"");
  EXPECT_EQ(Record().ReadItem30, u"M01");
  EXPECT_EQ(Value(u"txtMortgagee"), u"BANK ONE");

  // With the list answered, it is kept as an FS-led "[NONE]" entry followed by the server's rows;
  // "False;;" then clears the choice.
  server.Answer(u"DazoRodazaded.Find.Browse", u"1", u"M01" + FS + u"BANK ONE");
  fe.AnswerDialog(u"dlgSrch.htm", Variant(u"False;;"));
  coverread::SelectMortgagee(cx(), site);
  EXPECT_EQ(State().MortgageeList, FS + u"[NONE]" + u"\uFFFF" + u"M01" + FS + u"BANK ONE");
  EXPECT_EQ(Record().ReadItem30, u"");
  EXPECT_EQ(Value(u"txtMortgagee"), u"");
  server.calls.clear();
  // A later lookup with the list kept calls the server no more.
  fe.AnswerDialog(u"dlgSrch.htm", Variant(u""));
  coverread::SelectMortgagee(cx(), site);
  EXPECT_TRUE(server.calls.empty());
}

TEST_F(DocumentReadTest, MortgageesFromTheLocalTables) {
  files::CreateInstallationFolders();
  toolkit::CreateRegistryComponent()->SetKeyValue(toolkit::HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar",
                                                  u"Installation Path", BStr(files::kDefaultInstallationPath));
  // With UseLocalTable "1" the list comes from one local browse, counted by localBrowses, with no
  // server call; an empty local table leaves only the "[NONE]" entry.
  cx().Toolkit().UseLocalTable = u"1";
  int before = localBrowses;
  fe.AnswerDialog(u"dlgSrch.htm", Variant(u""));
  coverread::SelectMortgagee(cx(), site);
  EXPECT_EQ(localBrowses, before + 1);
  EXPECT_TRUE(server.calls.empty());
  EXPECT_EQ(State().MortgageeList, FS + u"[NONE]" + u"\uFFFF");
}

// ---- the stand-in's documents ----

TEST_F(DocumentReadTest, TheStandInsDocumentsLoadIntoTheEntry) {
  // Each reader is fed the answer the peer handlers build from their fixture data, so the readers
  // are checked against those records: a policy with two extensions, a renewal with its sum
  // insured formatted and its vehicle number kept, a proposal, and three notes.
  const peers::DocumentReadData& data = peers::FixtureDocumentReadData();
  auto answer = [&](const BStr& appId, const BStr& input, const peers::HandlerResult& r) {
    server.Answer(appId, input, r.returnValue, r.error);
  };
  BStr policyInput = PolicyInput(u"VPC0000100");
  answer(u"Cavrel.Policy.Read", policyInput, peers::ReadPolicy(data, policyInput, false));
  BStr number = u"VPC0000100";
  EXPECT_EQ(coverread::ReadPolicy(cx(), site, number), 0);
  EXPECT_EQ(Record().Name, u"TAN MEI LING");
  EXPECT_EQ(Record().ExtCodes, (TextList{u"WS", u"SRCC"}));
  EXPECT_EQ(Record().EffectiveDate, u"15-Dec-2026");

  BStr renewalInput = PolicyInput(u"VPR0000200");
  answer(u"Cavrel.Renewal.Read", renewalInput, peers::ReadRenewal(data, renewalInput));
  number = u"VPR0000200";
  EXPECT_EQ(coverread::ReadRenewal(cx(), site, number), 0);
  EXPECT_EQ(Record().Name, u"LIM AH SENG");
  EXPECT_EQ(Record().VehicleSumInsured, u"45,000");
  EXPECT_EQ(State().RenewalVehicleNumber, u"WRN 200");

  BStr proposalInput = u"AG001/P0001" + PS + u"agent01" + PS + u"AG001" + PS + u"3";
  // The handler is asked with key "A0001/P0001", while its answer is registered under
  // "AG001/P0001", the key the reader sends.
  peers::HandlerResult proposal = peers::ReadProposal(data, u"A0001/P0001" + PS + u"agent01" + PS + u"AG001" + PS + u"3");
  answer(u"Cavrel.Proposal.Read", proposalInput, proposal);
  BStr text = u"P0001";
  EXPECT_EQ(coverread::ReadProposal(cx(), site, text), 0);
  EXPECT_EQ(Record().Name, u"WONG KAR WAI");
  EXPECT_EQ(Record().Hazard, u"0");

  const peers::CoverNotePrintData& notes = peers::FixtureCoverNotePrintData();
  // The notes come back with statuses 2, 7 and 9; none may produce a "Type mismatch" box, and the
  // one read last, status 9, is the one left loaded.
  for (auto [note, status] : {std::pair{u"A-000203", 2}, {u"A-000207", 7}, {u"A-000208", 9}}) {
    BStr input = CoverNoteInput(note);
    answer(u"UlvoGIUWR.CoverNote.Read", input, peers::ReadCoverNoteForPrint(notes, input));
    ui->ClearTranscript();
    EXPECT_EQ(coverread::ReadCoverNote(cx(), site, note, true), status) << ToUtf8(note);
    for (const BStr& t : BoxTexts()) EXPECT_EQ(t.find(u"Type mismatch"), BStr::npos) << ToUtf8(note);
  }
  EXPECT_EQ(Record().Name, u"UPLOADED NOTE");
}

}  // namespace
}  // namespace pelmar::covernote::test
