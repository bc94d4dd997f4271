// The cover-note write record: an entry whose fields all hold distinct values gives the exact
// record, field by field, with the amount, date and date-time forms; the entry updates the first
// section makes; and the rules of the fields that depend on the entry.
#include <map>

#include "pages/covernote/cover_note_record.h"
#include "pages/covernote/tests/covernote_testkit.h"
#include "pages/toolkit/std_func.h"

namespace pelmar::covernote::test {
namespace {

using namespace coverwrite;
// Joins the items of a list field. For example, field 61 is sent as ALI, then D, then BOB, and two
// empty items joined give D alone, as field 119 expects.
const BStr D = u"\uFFFD";

// FillEntry sets up one entry, and Fields builds its record and splits it on the field separator.
// Each test refills the entry before building, because a build can change the entry it reads.
class WriteRecordTest : public CoverNoteTest {
 protected:
  // Every field the record sends, distinct; a private car of a person, new business from a
  // proposal, rated, two of three named-driver rows, two covers, one of two claim rows.
  void FillEntry() {
    // The entry state holds session values such as the user and the placeholder, while the record
    // holds the cover-note fields. Both take part in the build.
    CoverNoteEntryState& s = State();
    CoverNoteRecord& r = Record();
    s.UserId = u"agent01";
    s.UserAgentCode = u"AG001";
    s.UserAgentType = u"A";
    // The open-cover test sets the vehicle number to this value in lower case and still gets an
    // open cover.
    s.PlaceholderVehicleNumber = u"NEWREG";
    s.IsRatedPremiumTab = true;
    r.DateOfIssue = u"14-Jun-2024";
    // Field 2 joins the issue date and this time with one space.
    r.TimeOfIssue = u"09:30:00 AM";
    r.Name = u"TAN AH KOW";
    r.Address = u"1 JALAN SATU\r\nTAMAN DUA";
    r.Postal = u"50450";
    r.Town = u"KUALA LUMPUR";
    r.State = u"14";
    r.HouseTel = u"0312345678";
    r.BizTel = u"0387654321";
    r.ReadItem10 = u"CONTACT1";
    r.MobileTel = u"0123456789";
    r.ReadItem12 = u"CONTACT2";
    r.Email = u"tan@example.com";
    r.Remark = u"REMARK";
    r.InsuredType = u"P";
    // Padded with spaces so the test shows that fields 16 and 17 are sent trimmed.
    r.NRIC = u" 800101-14-5555 ";
    r.OldNRIC = u" A1234567 ";
    r.DrivingLicenseNumber = u"DL123";
    r.BusinessRegistration = u"BR1";
    r.MotorCoverCode = u"01";
    r.ServiceTaxPercentage = u"6";
    // Amounts lose their thousands separators and trailing zeros when sent, so 1,234.50 becomes
    // 1234.5 in field 22.
    r.ServiceTaxAmount = u"1,234.50";
    r.StampDuty = u"10.00";
    r.TotalPremium = u"1,324.55";
    r.VehicleNumber = u"WXY1234";
    r.TrailerNumber = u"TRL1";
    r.ClassCode = u"PC01";
    // The day after the issue date, so field 28 gets the one-minute-past-midnight time.
    r.EffectiveDate = u"15-Jun-2024";
    r.ExpiryDate = u"14-Jun-2025";
    r.ReadItem30 = u"M01";
    r.Mortgagee = u"BANK ONE";
    // 50,000 goes out as 50000 in both field 32 and field 57.
    r.VehicleSumInsured = u"50,000";
    r.TrailerSumInsured = u"0.00";
    r.TotalExtSumIns = u"2,500.00";
    r.VehicleMakeCode = u"PRO";
    r.ModelCode = u"SAGA";
    r.Model = u"SAGA 1.3";
    r.YearMade = u"2020";
    r.Body = u"SAL";
    r.LogBookNumber = u"LB1";
    r.Capacity = u"1,298";
    r.VehicleUOMCode = u"CC";
    r.EngineNumber = u"EN1";
    r.ChassisNumber = u"CH1";
    r.SeatingCapacity = u"4";
    r.PremiumResultAmount1 = u"1,000.10";
    r.PremiumResultAmount2 = u"1,000.20";
    r.TariffPremium = u"1,100.00";
    r.AllRiderPremium = u"0.00";
    r.LoadPercentage = u"12.5";
    r.LoadAmount = u"110.00";
    r.NCDYear = u"3";
    r.NCDPercentText = u"38.33";
    r.NCDAmount = u"421.63";
    r.BasicPremium = u"900.00";
    r.TotalExtPrem = u"75.50";
    r.GrossPremium = u"1,200.40";
    r.SummaryAmount = u"1,310.55";
    r.ExcessAmount1 = u"400";
    // The middle row has no name, so its IC, occupation, relationship and gender are dropped even
    // though they are filled.
    r.NamedDriverNames = {u"ALI", u"", u"BOB"};
    r.NamedDriverICNos = {u"IC1", u"IC2", u"IC3"};
    r.NamedDriverOccupations = {u"D01", u"D02", u"D03"};
    r.NamedDriverDOBs = {u"01-Jan-1980", u"", u"03-Mar-1983"};
    r.NamedDriverRelationships = {u"SELF", u"X", u"SON"};
    // The two named rows have empty licence numbers, so field 119 holds just one D between two
    // empty items.
    r.NamedDriverLicenceNos = {u"", u"", u""};
    r.NamedDriverLicenceDates = {u"01-Jan-2000", u"", u"03-Mar-2003"};
    r.NamedDriverGenders = {u"M", u"F", u"M"};
    r.ExtCodes = {u"WS", u"AD"};
    // The list amounts are sent as held, with no reformatting: field 63 keeps 2,500 with its
    // comma, unlike field 34.
    r.ExtSumInsureds = {u"2,500", u""};
    r.ExtPercentages = {u"15", u"0"};
    r.ExtPremiums = {u"375.00", u"20.00"};
    r.DocumentNumber = u"P123";
    r.TransferFee = u"TF";
    r.RatedResultAmount1 = u"RT19";
    r.RatedResultAmount2 = u"20.50";
    r.PIAMClassCode = u"11";
    r.PIAMUseCode = u"09";
    BStr* rates[] = {&r.RMTUseRate, &r.RMTStateRate, &r.RMTDriverRate, &r.RMTGenderRate, &r.RMTNCDYearRate,
                     &r.RMTVehicleMakeRate, &r.RMTCapacityRate, &r.RMTVehicleAgeRate, &r.RMTSumInsuredRate, &r.RMTRate};
    // Each value names the field it must land in, R74 to R83 for fields 74 to 83, so a shifted
    // field shows as a wrong number.
    for (int i = 0; i < 10; ++i) *rates[i] = u"R" + ToText(74 + i);
    r.Gender = u"M";
    r.OriginalEffectiveDate = u"1-Jun-2024";
    r.TotalSumInsured = u"52,500";
    r.TransactionSumInsured = u"1";
    r.TransactionGrossPremium = u"2";
    r.TransactionSummaryAmount = u"3";
    // A bare number counts back from 2024: 5 gives 01-Jan-2019 in field 90.
    r.LicenseDate = u"5";
    r.NoOfClaims = u"7";
    r.Hazard = u"H";
    r.MaritalStat = u"S";
    r.VehGar = u"G";
    r.GSLock = u"1";
    r.LockType = u"2";
    r.SafetyFeature = u"99";
    r.MailingAddress = u"PO BOX 1";
    r.MailingPostal = u"50001";
    r.MailingTown = u"SHAH ALAM";
    r.MailingState = u"12";
    r.Paymode = u"C";
    r.PayReference = u"CHQ1";
    // Sent upper-cased as CL001 in field 110.
    r.ClientCode = u"cl001";
    r.Nationality = u"MAL";
    r.LicenceClass = u"D";
    r.VehColor = u"RED";
    r.ReadItem115 = u"RA";
    r.ReadItem116 = u"RR";
    r.DOB = u"01-Jan-1980";
    r.ClassUse = u"05";
    r.FTZ = u"Y";
    r.ApprovalInd = u"";
    r.ApprovalRemarks = u"";
    r.OldPolicy = u"OP1";
    r.Region = u"W";
    r.ShortCal = u"P";
    r.TrChassisNo = u"TCH1";
    r.OtherCharges = u"OC";
    // Holds D inside itself and still reaches field 132 unchanged, so it is not split as a list.
    r.ReadItem132 = u"PAY" + D + u"350";
    // Field 136 carries this flag as the text True.
    r.ExInsurerYes = true;
    r.ExInsurerCode = u"INS01";
    r.ExInsurer = u"ALPHA";
    r.ExInsurerBranch = u"PJ";
    r.ExPolicyNo = u"XP1";
    r.ExVehNo = u"OLD5678";
    // Dates in this slash form go out untouched in fields 142 and 143.
    r.ExEffDate = u"15/Jul/2023";
    r.ExExpDate = u"14/Jul/2024";
    r.NoNCDRemarks = u"NONE";
    // Fields 145 to 149 carry only the first claim row. The second row, whose date is empty, is
    // sent nowhere.
    r.ClaimDates = {u"01-Jan-2023", u""};
    r.ClaimVehicleNos = {u"CLM9012", u"V2"};
    r.ClaimInsurers = {u"INS07", u"I2"};
    r.ClaimNaturesOfLoss = {u"OD", u"N2"};
    r.ClaimAmounts = {u"500", u"A2"};
    r.SecurityDevice = u"06";
    // A one-digit day is padded, so this becomes 02-Jan-2024 in field 151, as 1-Jun-2024 becomes
    // field 86.
    r.MaintenanceFrom = u"2-Jan-2024";
    r.MaintenanceTo = u"";
    r.ExNCD = u"4";
    r.ExNCDText = u"30";
    r.ExcessCode = u"EX";
    // Sent as 5 in field 159.
    r.ExtraLoading = u"5.00";
    r.LoadingApprovalInd = u"I";
    r.BlacklistApprovalInd = u"";
    r.OTCAmount = u"1,424.65";
    r.GoodsDescription = u"GOODS";
    r.MPUW = u"MU";
    r.MPLW = u"ML";
    r.HRYes = u"0";
    r.CGYes = u"1";
    r.CPYes = u"0";
    r.ClientBlacklistApprovalInd = u"";
    r.NCDInfoVehNo = u"OLD1";
    r.NextNCDEffDate = u"15-Jul-2024";
    // These two also form the ISM section checked at the end of the first test.
    r.ISMResponseField4 = u"CFA0001";
    r.ISMResponseField7 = u"CFB0001";
    r.ExcApp = u"0";
    r.InsOcc = u"01";
    r.InsOccDescription = u"CLERK";
    r.NatBiz = u"02";
    r.NatBizDescription = u"MANUFACTURING";
    r.EmpName = u"ACME";
    BStr* loadings[] = {&r.LoadVehAgePercentage, &r.LoadVehAgeAmount, &r.LoadInsAgePercentage, &r.LoadInsAgeAmount,
                        &r.LoadClmExpPercentage, &r.LoadClmExpAmount, &r.LoadHiPerfPercentage, &r.LoadHiPerfAmount,
                        &r.LoadOthPct, &r.LoadOthAmt};
    // L180 to L189 land in fields 180 to 189.
    for (int i = 0; i < 10; ++i) *loadings[i] = u"L" + ToText(180 + i);
    r.PDPAConsent = u"Y";
    BStr* gst[] = {&r.PremiumResultCode, &r.GSTGrossPremiumPercentage, &r.GSTGrossPremiumAmount, &r.GSTResultAmount1,
                   &r.GSTResultAmount2, &r.GSTTransferFeePercentage, &r.GSTTransferFeeAmount,
                   &r.GSTOthChargePercentage, &r.GSTOthChargeAmount, &r.GSTRegistered, &r.GSTRegNo,
                   &r.GSTVehBizUse, &r.CboTown, &r.RiskLoc};
    // G191 to G204 land in fields 191 to 204.
    for (int i = 0; i < 14; ++i) *gst[i] = u"G" + ToText(191 + i);
    r.ClassGroup = u"PRIVATE";
  }
  // Field 0 is never in any expected map, so the first test requires it to be empty.
  std::vector<BStr> Fields() {
    return toolkit::modStdFunc::Split(BuildWriteRecord(cx()), toolkit::modStdFunc::FieldSeparator());
  }
};

TEST_F(WriteRecordTest, TheRecordOfAnEntryFieldByField) {
  FillEntry();
  // Any index missing from this map must come out empty. Field 66 is one example.
  std::map<int, BStr> expected = {
      {1, u"14-Jun-2024"}, {2, u"14-Jun-2024 09:30:00 AM"}, {3, u"TAN AH KOW"}, {4, u"1 JALAN SATU\r\nTAMAN DUA"},
      {5, u"50450"}, {6, u"KUALA LUMPUR"}, {7, u"14"}, {8, u"0312345678"}, {9, u"0387654321"}, {10, u"CONTACT1"},
      {11, u"0123456789"}, {12, u"CONTACT2"}, {13, u"tan@example.com"}, {14, u"REMARK"}, {15, u"P"},
      {16, u"800101-14-5555"}, {17, u"A1234567"}, {18, u"DL123"}, {19, u"BR1"}, {20, u"01"}, {21, u"6"},
      {22, u"1234.5"}, {23, u"10"}, {24, u"1324.55"}, {25, u"WXY1234"}, {26, u"TRL1"}, {27, u"PC01"},
      // a cover starting tomorrow starts a minute past midnight
      {28, u"15-Jun-2024 12:01:00 AM"}, {29, u"14-Jun-2025"}, {30, u"M01"}, {31, u"BANK ONE"}, {32, u"50000"},
      {33, u"0"}, {34, u"2500"}, {35, u"PRO"}, {36, u"SAGA"}, {37, u"SAGA 1.3"}, {38, u"2020"}, {39, u"SAL"},
      {40, u"LB1"}, {41, u"1298"}, {42, u"CC"}, {43, u"EN1"}, {44, u"CH1"}, {45, u"4"}, {46, u"1000.1"},
      {47, u"1000.2"}, {48, u"1100"}, {49, u"0"}, {50, u"12.5"}, {51, u"110"}, {52, u"3"}, {53, u"38.33"},
      {54, u"421.63"}, {55, u"900"}, {56, u"75.5"}, {57, u"50000"}, {58, u"1200.4"}, {59, u"1310.55"}, {60, u"400"},
      // the named-driver row without a name is in none of the eight lists
      {61, u"ALI" + D + u"BOB"}, {62, u"WS" + D + u"AD"}, {63, u"2,500" + D}, {64, u"15" + D + u"0"},
      {65, u"375.00" + D + u"20.00"}, {67, u"N"}, {68, u"AG001/P123"}, {69, u"TF"}, {70, u"RT19"}, {71, u"20.5"},
      {72, u"11"}, {73, u"09"}, {74, u"R74"}, {75, u"R75"}, {76, u"R76"}, {77, u"R77"}, {78, u"R78"}, {79, u"R79"},
      {80, u"R80"}, {81, u"R81"}, {82, u"R82"}, {83, u"R83"}, {84, u"AG001"}, {85, u"M"}, {86, u"01-Jun-2024"},
      {87, u"52500"}, {88, u"1200.4"}, {89, u"1310.55"}, {90, u"01-Jan-2019"}, {91, u"7"}, {92, u"H"}, {93, u"S"},
      {94, u"G"}, {95, u"1"}, {96, u"2"}, {97, u"99"},
      // a private car with the all-drivers cover
      {98, u"3"}, {99, u"IC1" + D + u"IC3"}, {100, u"D01" + D + u"D03"}, {101, u"01-Jan-1980" + D + u"03-Mar-1983"},
      {103, u"PO BOX 1"}, {104, u"50001"}, {105, u"SHAH ALAM"}, {106, u"12"}, {107, u"agent01"}, {108, u"C"},
      {109, u"CHQ1"}, {110, u"CL001"}, {111, u"MAL"}, {112, u"D"}, {113, u"SELF" + D + u"SON"}, {114, u"RED"},
      {115, u"RA"}, {116, u"RR"}, {117, u"01-Jan-1980"}, {119, D}, {120, u"01-Jan-2000" + D + u"03-Mar-2003"},
      {121, u"M" + D + u"M"}, {122, u"05"}, {123, u"Y"}, {126, u"OP1"}, {127, u"W"}, {128, u"P"}, {129, u"TCH1"},
      {130, u"OC"}, {131, u"0"}, {132, u"PAY" + D + u"350"}, {136, u"True"}, {137, u"INS01"}, {138, u"ALPHA"},
      {139, u"PJ"}, {140, u"XP1"}, {141, u"OLD5678"}, {142, u"15/Jul/2023"}, {143, u"14/Jul/2024"},
      {144, u"NONE"}, {145, u"01-Jan-2023"}, {146, u"CLM9012"}, {147, u"INS07"}, {148, u"OD"}, {149, u"500"},
      {150, u"06"}, {151, u"02-Jan-2024"}, {153, u"4"}, {154, u"30"}, {155, u"EX"}, {159, u"5"}, {160, u"I"},
      {162, u"1424.65"}, {163, u"GOODS"}, {164, u"MU"}, {165, u"ML"}, {166, u"0"}, {167, u"1"}, {168, u"0"},
      {170, u"OLD1"}, {171, u"15-Jul-2024"}, {172, u"CFA0001"}, {173, u"CFB0001"}, {174, u"0"}, {175, u"01"},
      {176, u"CLERK"}, {177, u"02"}, {178, u"MANUFACTURING"}, {179, u"ACME"}, {190, u"Y"}};
  // The loading values carry their own field numbers, as FillEntry set them.
  for (int i = 180; i <= 189; ++i) expected[i] = u"L" + ToText(i);
  for (int i = 191; i <= 204; ++i) expected[i] = u"G" + ToText(i);

  std::vector<BStr> fields = Fields();
  // The record must have exactly the fixed field count before any per-field check means anything.
  ASSERT_EQ(fields.size(), kCoverNoteWriteFields);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    auto it = expected.find(static_cast<int>(i));
    // The index is streamed with each failure so a mismatch names its field.
    EXPECT_EQ(fields[i], it == expected.end() ? BStr() : it->second) << "field " << i;
  }
  // The entry keeps what the build settled.
  EXPECT_EQ(State().EffectiveTime, u"12:01:00 AM");
  // The user agent type is A, so the agent code is also prefixed to the document number in field
  // 68.
  EXPECT_EQ(State().UserAgentCodeForTypeA, u"AG001");
  EXPECT_EQ(Record().AuthorisedDriverCode, u"3");
  // The sections after the first each start with their separator.
  const BStr F = toolkit::modStdFunc::FieldSeparator();
  // These section builders are called on their own. Each output begins with a separator, so the
  // sections can be appended to the main record.
  EXPECT_EQ(BuildPDPAField(cx()), F + u"Y");
  EXPECT_EQ(BuildISMFields(cx()), F + u"OLD1" + F + u"15-Jul-2024" + F + u"CFA0001" + F + u"CFB0001");
}

// Field 68 gets the agent prefix only for new business not treated as a policy. Field 87 sends the
// total sum insured 52500 for N and R, and the transaction sum insured 1 for T, E and D.
TEST_F(WriteRecordTest, FieldsThatFollowTheInsuredTypeAndTheTransactionType) {
  FillEntry();
  struct Case {
    const char16_t* type;
    bool treatedAsNew;
    const char16_t* document;  // field 68
    const char16_t* charged;   // field 87
  };
  const Case cases[] = {{u"N", false, u"AG001/P123", u"52500"}, {u"N", true, u"P123", u"52500"},
                        {u"R", false, u"P123", u"52500"},       {u"T", false, u"P123", u"1"},
                        {u"E", false, u"P123", u"1"},           {u"D", false, u"P123", u"1"}};
  for (const Case& c : cases) {
    Record().TransactionType = c.type;
    // Set to true in the second case, which drops the AG001/ prefix even for type N.
    State().DocumentIsPolicy = c.treatedAsNew;
    auto fields = Fields();
    EXPECT_EQ(fields[68], c.document) << ToUtf8(c.type);
    EXPECT_EQ(fields[87], c.charged) << ToUtf8(c.type);
  }
  // A company sends no gender and "C" as its marital status.
  Record().InsuredType = u"C";
  auto company = Fields();
  EXPECT_EQ(company[85], u"");
  EXPECT_EQ(company[93], u"C");
  // A licence date is sent as held; an unreadable one raises.
  Record().LicenseDate = u"12-Mar-2001";
  EXPECT_EQ(Fields()[90], u"12-Mar-2001");
  // Text that is neither a date nor a number raises ComError from the build.
  Record().LicenseDate = u"five";
  EXPECT_THROW(Fields(), ComError);
  // With the licence date cleared, an unreadable premium still raises ComError.
  Record().LicenseDate = u"";
  Record().TotalPremium = u"abc";
  EXPECT_THROW(Fields(), ComError);
}

// For type O, fields 48, 54 and 57 keep the entry's amounts. Fields 32, 46, 62 and 65 carry the
// cleared values, and afterwards the record holds 0.00, 0 or one empty code.
TEST_F(WriteRecordTest, ASavedCoverNoteCarriesNoPremiumButKeepsWhatFields48To57Send) {
  FillEntry();
  Record().TransactionType = u"O";
  auto fields = Fields();
  EXPECT_EQ(fields[48], u"1100");
  EXPECT_EQ(fields[54], u"421.63");
  EXPECT_EQ(fields[57], u"50000");
  EXPECT_EQ(fields[46], u"0");
  EXPECT_EQ(fields[32], u"0");
  EXPECT_EQ(fields[62], u"");
  EXPECT_EQ(fields[65], u"");
  EXPECT_EQ(Record().TariffPremium, u"0.00");
  EXPECT_EQ(Record().NCDYear, u"0.00");
  EXPECT_EQ(Record().LoadOthAmt, u"0.00");
  EXPECT_EQ(Record().VehicleSumInsured, u"0");
  EXPECT_EQ(Record().ExtCodes, TextList{u""});
}

// With the rated tab off, the NCD-year, capacity, vehicle-age, sum-insured and overall rates go as
// 100, and the other five go empty.
TEST_F(WriteRecordTest, ATariffEntrySendsNeutralRatingFactors) {
  FillEntry();
  State().IsRatedPremiumTab = false;
  auto fields = Fields();
  // Copies the ten fields 74 to 83. The end iterator is one past.
  std::vector<BStr> rates(fields.begin() + 74, fields.begin() + 84);
  EXPECT_EQ(rates, (std::vector<BStr>{u"", u"", u"", u"", u"100", u"", u"100", u"100", u"100", u"100"}));
}

TEST_F(WriteRecordTest, AnOpenCoverRunsAYearFromTheServersDate) {
  FillEntry();
  // The server's date is 14 Jun 2024; the workstation's clock says otherwise.
  dynamic_cast<ManualClock&>(CurrentClock()).Set(vb::DateSerial(2024, 12, 31));
  // Matches the placeholder NEWREG, so the cover opens from the server's date, 14 Jun 2024, and
  // runs to 13 Jun 2025.
  Record().VehicleNumber = u"newreg";
  auto fields = Fields();
  EXPECT_EQ(Record().EffectiveDate, u"14-Jun-2024");
  EXPECT_EQ(Record().ExpiryDate, u"13-Jun-2025");
  EXPECT_EQ(fields[29], u"13-Jun-2025");
  // The effective time was worked out from the date the user gave (tomorrow).
  EXPECT_EQ(State().EffectiveTime, u"12:01:00 AM");
  // No placeholder configured: an empty trailer number is no open cover.
  FillEntry();
  State().PlaceholderVehicleNumber = u"";
  Record().TrailerNumber = u"";
  // Built only for its effect on the record. The effective date stays the date that was entered.
  Fields();
  EXPECT_EQ(Record().EffectiveDate, u"15-Jun-2024");
}

}  // namespace
}  // namespace pelmar::covernote::test
