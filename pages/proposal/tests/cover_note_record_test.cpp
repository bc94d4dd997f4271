// The cover-note record of a proposal: every field of a distinct record, the record's settling
// (rates, period, plan code), the lists and the safety-feature codes.
#include <gtest/gtest.h>

#include <map>

#include "pages/proposal/cover_note_record.h"
#include "pages/proposal/tests/proposal_testkit.h"

namespace pelmar::proposal::test {
namespace {

// Every field in the fixture has a distinct value, so each of the 170 positions can be traced back
// to one record or state field. The rated premium tab is on, so the entered RMT rates are sent as
// they stand.
class CoverNoteRecordTest : public ProposalTest {
 protected:
  void SetUp() override {
    ProposalTest::SetUp();
    // The agent code appears twice: joined with the proposal number as "A0001/P0100", and on its
    // own.
    cx.State.EntryAgentCode = u"A0001";
    cx.State.RatedPremiumTab = true;
    r.ProposalNo = u"P0100";
    r.InsuredName = u"TAN AH KOW";
    r.Address = u"12 JALAN SATU\r\nTAMAN DUA";
    r.PostCode = u"50000";
    r.City = u"KUALA LUMPUR";
    r.StateCode = u"14";
    r.HouseTel = u"03-1111";
    r.BusinessTel = u"03-2222";
    r.MobileTel = u"012-3333";
    r.FaxTel = u"03-4444";
    r.Email = u"tan@example.com";
    r.InsuredType = u"P";
    r.NRIC = u"800101-14-5555";
    r.OldIC = u"A1234567";
    r.LicenceNo = u"L-1";
    r.BusRegNo = u"";
    r.ScopeOfCover = u"CO";
    r.ServiceTaxPct = u"6";
    r.ServiceTaxAmt = u"60.00";
    r.StampDuty = u"10.00";
    r.TotalPremium = u"1,070.00";
    r.VehicleNo = u"WXY 1234";
    r.TrailerNo = u"TR 9";
    r.ClassCode = u"PC1";
    r.EffectiveDate = u"01/01/2025";
    r.EffectiveTime = u"12:01:00 AM";
    r.ExpiryDate = u"31/12/2025";
    r.MortgageeCode = u"M01";
    r.Mortgagee = u"BANK SATU";
    r.VehicleSumInsured = u"45000";
    r.TrailerSumInsured = u"3000";
    r.TotalExtSumInsured = u"500";
    r.MakeCode = u"01";
    r.ModelCode = u"P01SAGA";
    r.Model = u"SAGA 1.3";
    r.YearOfMake = u"2020";
    r.BodyType = u"SALOON";
    r.LogbookNo = u"LB-1";
    r.Capacity = u"1,299.00";
    r.CapacityUOM = u"C";
    r.EngineNo = u"E-1";
    r.ChassisNo = u"C-1";
    r.SeatCapacity = u"5";
    r.BasicTariffPremium = u"900.00";
    r.TrailerPremium = u"50.00";
    r.TariffPremium = u"950.00";
    r.AllRiderPremium = u"30.00";
    r.LoadingPct = u"10";
    r.LoadingAmt = u"95.00";
    r.NCDYears = u"2";
    r.NCDPct = u"25";
    r.NCDAmt = u"250.00";
    r.BasicPremium = u"795.00";
    r.TotalExtPremium = u"200.00";
    r.TotalSumInsured = u"48,500.50";
    r.GrossPremium = u"1,000.00";
    r.RebateAmt = u"5.00";
    r.ExcessAmt = u"400.00";
    // The middle driver has an empty name but an IC of "X". The joined driver fields still hold
    // only two entries, so the names decide which drivers are kept.
    r.DriverNames = {u"TAN AH KOW", u"", u"LIM"};
    r.DriverICNos = {u"800101-14-5555", u"X", u"900202-10-6666"};
    r.DriverLicenceDates = {u"01/01/2000", u"", u"02/02/2010"};
    r.DriverLicenceNos = {u"L-1", u"", u"L-3"};
    r.DriverOccupations = {u"D01", u"", u"D02"};
    r.DriverDOBs = {u"01/01/1980", u"", u"02/02/1990"};
    r.DriverGenders = {u"M", u"", u"F"};
    r.DriverRelationships = {u"SELF", u"", u"SPOUSE"};
    r.ExtCodes = {u"WS", u"", u"AD"};
    // The "9" values in the slot with an empty code are dropped from every joined cover field, so
    // the codes decide which covers are kept.
    r.ExtSumsInsured = {u"500", u"9", u"0"};
    r.ExtPercentages = {u"15", u"9", u"0"};
    r.ExtPremiums = {u"75.00", u"9", u"125.00"};
    r.ClassPIAMCode = u"11";
    r.ClassPIAMCode2 = u"01";
    r.RMTUseRate = u"101";
    r.RMTStateRate = u"102";
    r.RMTDriverRate = u"103";
    r.RMTGenderRate = u"104";
    r.RMTNCDYearRate = u"105";
    r.RMTVehicleMakeRate = u"106";
    r.RMTCapacityRate = u"107";
    r.RMTVehicleAgeRate = u"108";
    r.RMTSumInsuredRate = u"109";
    r.RMTRate = u"110";
    r.Gender = u"M";
    r.LicenceDate = u"01/01/2000";
    r.NoOfClaims = u"3";
    r.HazardInd = u"N";
    r.MaritalStatus = u"M";
    r.GarageCode = u"G";
    r.SteeringLock = u"1";
    r.LockType = u"2";
    // ABS "1" with two airbags gives safety code "06", the same result as in the SafetyFeatureCode
    // table.
    r.HasABS = u"1";
    r.Airbags = u"2";
    r.AddressLine1 = u"12 JALAN SATU";
    r.AddressLine2 = u"TAMAN DUA";
    r.PayMode = u"C";
    r.PayReference = u"REF-1";
    // The lower-case "c001" is sent as "C001".
    r.ClientCode = u"c001";
    r.Nationality = u"MAL";
    r.LicenceClass = u"D";
    r.Colour = u"RED";
    // The two reserved texts are sent in reverse order: R6 comes before R5.
    r.ReservedText5 = u"R5";
    r.ReservedText6 = u"R6";
    r.DateOfBirth = u"01/01/1980";
    r.UseCode = u"PU";
    r.FTZInd = u"0";
    r.ReferralStatus = u"";
    r.ReferralReason = u"";
    r.OldPolicyNo = u"OP-1";
    r.TariffRegion = u"W";
    r.TrailerChassisNo = u"TC-1";
    r.OnlinePaymentRef = u"PAY-1";
    r.HasPreviousInsurer = true;
    r.ExInsurerCode = u"INS01";
    r.ExInsurer = u"ALPHA";
    r.ExInsurerBranch = u"KL";
    r.ExPolicyNo = u"POL-1";
    r.ExVehicleNo = u"WXY 1234";
    r.ExEffectiveDate = u"01/01/2024";
    r.ExExpiryDate = u"31/12/2024";
    r.NoNCDRemarks = u"NONE";
    r.ClaimDates = {u"03/03/2023", u"04/04/2022", u"05/05/2021"};
    r.ClaimVehicleNos = {u"V1", u"V2", u"V3"};
    r.ClaimInsurers = {u"I1", u"I2", u"I3"};
    r.ClaimNatures = {u"N1", u"N2", u"N3"};
    // The amounts are sent with two decimals and thousands separators: "1200" becomes "1,200.00",
    // "0" becomes "0.00" and "1234.5" becomes "1,234.50". The claim dates become "03-Mar-2023" and
    // so on.
    r.ClaimAmounts = {u"1200", u"0", u"1234.5"};
    r.SecurityDevice = u"01";
    r.MaintenanceFrom = u"01/01/2025";
    r.MaintenanceTo = u"";
    r.ExNCDCode = u"3";
    r.ExNCDText = u"25%";
    r.ExcessType = u"E";
    r.ExtraLoadingAmt = u"7.00";
    r.WaiveLoadingReferral = u"W";
    r.HazardReferral = u"H";
    r.OTCAmount = u"8.00";
    r.GoodsDescription = u"GOODS";
    r.MaxUnladenWeight = u"1000";
    r.MaxLadenWeight = u"2000";
    r.HRInd = true;
    r.CGInd = false;
    r.CPInd = true;
    r.BlacklistReferral = u"B";
  }
};

TEST_F(CoverNoteRecordTest, EveryFieldOfADistinctProposal) {
  std::vector<BStr> f = modProposal::BuildCoverNoteFields(cx);
  // Any index missing from the expected map must hold an empty BStr. An extra or missing field
  // fails here before any value is compared.
  ASSERT_EQ(f.size(), 170u);
  const BStr I = u"\uFFFD";
  // The first two fields, "14-Jun-2024" with "10:00:00 AM", do not come from the record. The
  // effective date "01/01/2025" is joined with its time as "01-Jan-2025 12:01:00 AM", while the
  // expiry "31/12/2025" is sent unchanged. The total sum "48,500.50" becomes "48500.5". True and
  // false flags are sent as "True" and "False", and a previous insurer is sent as "1".
  const std::map<int, BStr> expected = {
      {1, u"14-Jun-2024"}, {2, u"14-Jun-2024 10:00:00 AM"}, {3, u"TAN AH KOW"}, {4, u"12 JALAN SATU\r\nTAMAN DUA"},
      {5, u"50000"}, {6, u"KUALA LUMPUR"}, {7, u"14"}, {8, u"03-1111"}, {9, u"03-2222"}, {11, u"012-3333"},
      {12, u"03-4444"}, {13, u"tan@example.com"}, {15, u"P"}, {16, u"800101-14-5555"}, {17, u"A1234567"},
      {18, u"L-1"}, {20, u"CO"}, {21, u"6"}, {22, u"60.00"}, {23, u"10.00"}, {24, u"1,070.00"}, {25, u"WXY 1234"},
      {26, u"TR 9"}, {27, u"PC1"}, {28, u"01-Jan-2025 12:01:00 AM"}, {29, u"31/12/2025"}, {30, u"M01"},
      {31, u"BANK SATU"}, {32, u"45000"}, {33, u"3000"}, {34, u"500"}, {35, u"01"}, {36, u"P01SAGA"},
      {37, u"SAGA 1.3"}, {38, u"2020"}, {39, u"SALOON"}, {40, u"LB-1"}, {41, u"1,299.00"}, {42, u"C"}, {43, u"E-1"},
      {44, u"C-1"}, {45, u"5"}, {46, u"900.00"}, {47, u"50.00"}, {48, u"950.00"}, {49, u"30.00"}, {50, u"10"},
      {51, u"95.00"}, {52, u"2"}, {53, u"25"}, {54, u"250.00"}, {55, u"795.00"}, {56, u"200.00"}, {57, u"48500.5"},
      {58, u"1,000.00"}, {59, u"5.00"}, {60, u"400.00"}, {61, u"TAN AH KOW" + I + u"LIM"}, {62, u"WS" + I + u"AD"},
      {63, u"500" + I + u"0"}, {64, u"15" + I + u"0"}, {65, u"75.00" + I + u"125.00"}, {67, u"N"},
      {68, u"A0001/P0100"}, {69, u"0"}, {70, u"0"}, {71, u"0"}, {72, u"11"}, {73, u"01"}, {74, u"101"},
      {75, u"102"}, {76, u"103"}, {77, u"104"}, {78, u"105"}, {79, u"106"}, {80, u"107"}, {81, u"108"},
      {82, u"109"}, {83, u"110"}, {84, u"A0001"}, {85, u"M"}, {86, u"01-Jan-2025 12:01:00 AM"}, {87, u"48500.5"},
      {88, u"1,000.00"}, {89, u"5.00"}, {90, u"01/01/2000"}, {91, u"3"}, {92, u"N"}, {93, u"M"}, {94, u"G"},
      {95, u"1"}, {96, u"2"}, {97, u"06"}, {98, r.DriverPlanCode}, {99, u"800101-14-5555" + I + u"900202-10-6666"},
      {100, u"D01" + I + u"D02"}, {101, u"01/01/1980" + I + u"02/02/1990"}, {103, u"12 JALAN SATU"},
      {104, u"TAMAN DUA"}, {107, u"agent01"}, {108, u"C"}, {109, u"REF-1"}, {110, u"C001"}, {111, u"MAL"},
      {112, u"D"}, {113, u"SELF" + I + u"SPOUSE"}, {114, u"RED"}, {115, u"R6"}, {116, u"R5"}, {117, u"01/01/1980"},
      {119, u"L-1" + I + u"L-3"}, {120, u"01/01/2000" + I + u"02/02/2010"}, {121, u"M" + I + u"F"}, {122, u"PU"},
      {123, u"0"}, {126, u"OP-1"}, {127, u"W"}, {128, u"P"}, {129, u"TC-1"}, {130, u"0"}, {131, u"0"},
      {132, u"PAY-1"}, {136, u"1"}, {137, u"INS01"}, {138, u"ALPHA"}, {139, u"KL"}, {140, u"POL-1"},
      {141, u"WXY 1234"}, {142, u"01/01/2024"}, {143, u"31/12/2024"}, {144, u"NONE"},
      {145, u"03-Mar-2023" + I + u"04-Apr-2022" + I + u"05-May-2021"}, {146, u"V1" + I + u"V2" + I + u"V3"},
      {147, u"I1" + I + u"I2" + I + u"I3"}, {148, u"N1" + I + u"N2" + I + u"N3"},
      {149, u"1,200.00" + I + u"0.00" + I + u"1,234.50"}, {150, u"01"}, {151, u"01-Jan-2025"}, {153, u"3"},
      {154, u"25%"}, {155, u"E"}, {159, u"7.00"}, {160, u"W"}, {161, u"H"}, {162, u"8.00"}, {163, u"GOODS"},
      {164, u"1000"}, {165, u"2000"}, {166, u"True"}, {167, u"False"}, {168, u"True"}, {169, u"B"}};
  // Every index from 0 to 169 is compared, so a field moved to another position fails at both
  // places.
  for (int i = 0; i < 170; ++i) {
    auto it = expected.find(i);
    EXPECT_EQ(f[static_cast<std::size_t>(i)], it == expected.end() ? BStr() : it->second) << "field " << i;
  }
  // The plan code the cover of parameter 1021 (all drivers) gives, kept in the record.
  EXPECT_FALSE(r.DriverPlanCode.empty());
  // The converted effective date is written back into the record as well as into the field.
  EXPECT_EQ(r.EffectiveDate, u"01-Jan-2025 12:01:00 AM");
  // The joined record.
  EXPECT_EQ(modProposal::BuildCoverNoteRecord(cx).size() > 0, true);
}

TEST_F(CoverNoteRecordTest, TheRecordSettledAsTheIssueSendsIt) {
  struct Case {
    const char* name;
    // The change edits the fresh copy of base and the state before the fields are built. Only the
    // listed indices are compared.
    std::function<void(ProposalRecord&, ProposalState&)> change;
    std::map<int, BStr> fields;
  };
  // A new vehicle with no period takes the server's 14-Jun-2024 at 10:00:00 AM and expires on
  // 13-Jun-2025, one day short of a year. An expiry of 31/08/2025 against an effective date of
  // 01/01/2025 turns the period code from "P" to "S". An empty first claim date empties all five
  // claim fields, even though a second date is given.
  const Case cases[] = {
      // A tariff premium sends the neutral rates, and the record keeps them.
      {"tariff premium",
       [](ProposalRecord&, ProposalState& s) { s.RatedPremiumTab = false; },
       {{74, u""}, {75, u""}, {76, u""}, {77, u""}, {78, u"100"}, {79, u""}, {80, u"100"}, {81, u"100"}, {82, u"100"},
        {83, u"100"}}},
      // An expiry before the year's end is a short period.
      {"short period", [](ProposalRecord& x, ProposalState&) { x.ExpiryDate = u"31/08/2025"; }, {{128, u"S"}}},
      // A vehicle awaiting registration without a period: the server's date and time, a year on.
      {"new vehicle without a period",
       [](ProposalRecord& x, ProposalState&) {
         x.VehicleNo = u"new";
         x.EffectiveDate.clear();
       },
       {{28, u"14-Jun-2024 10:00:00 AM"}, {86, u"14-Jun-2024 10:00:00 AM"}, {29, u"13-Jun-2025"}, {128, u"P"}}},
      // One claim: no separator; none (first date empty): all five empty.
      {"one claim",
       [](ProposalRecord& x, ProposalState&) {
         x.ClaimDates = {u"03/03/2023"};
         x.ClaimAmounts = {u"99"};
       },
       {{145, u"03-Mar-2023"}, {146, u"V1"}, {149, u"99.00"}}},
      {"no claim", [](ProposalRecord& x, ProposalState&) { x.ClaimDates = {u"", u"04/04/2022"}; },
       {{145, u""}, {146, u""}, {147, u""}, {148, u""}, {149, u""}}},
      {"no cover", [](ProposalRecord& x, ProposalState&) { x.ExtCodes = {u""}; },
       {{62, u""}, {63, u""}, {64, u""}, {65, u""}}},
      {"no previous insurer", [](ProposalRecord& x, ProposalState&) { x.HasPreviousInsurer = false; }, {{136, u"0"}}},
      {"empty sum", [](ProposalRecord& x, ProposalState&) { x.TotalSumInsured.clear(); }, {{57, u"0"}, {87, u"0"}}},
  };
  const ProposalRecord base = r;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both the record and the tab flag are reset here, because the tariff case turns the tab off.
    r = base;
    cx.State.RatedPremiumTab = true;
    c.change(r, cx.State);
    std::vector<BStr> f = modProposal::BuildCoverNoteFields(cx);
    for (const auto& [index, value] : c.fields) EXPECT_EQ(f[static_cast<std::size_t>(index)], value) << index;
  }
  // After the loop, r is the last case's copy built on the rated tab, so RMTRate is still "110".
  // Building once on the tariff tab changes it to "100" and clears RMTUseRate.
  EXPECT_EQ(r.RMTRate, u"110");
  cx.State.RatedPremiumTab = false;
  modProposal::BuildCoverNoteFields(cx);
  EXPECT_EQ(r.RMTRate, u"100");
  EXPECT_EQ(r.RMTUseRate, u"");

  // A field that does not convert: the error shown, no record.
  r = base;
  // "lots" does not convert to a sum. The record string comes back empty and exactly one message
  // box is shown.
  r.TotalSumInsured = u"lots";
  ui->ClearTranscript();
  EXPECT_EQ(modProposal::BuildCoverNoteRecord(cx), u"");
  EXPECT_EQ(Boxes().size(), 1u);
}

// ABS "0" with no airbags gives "99", and with "1" or "2" airbags gives "01" or "02". Four airbags
// or an empty count give "03". ABS "1" gives "04" to "06" for 0 to 2 airbags and "07" for "x". ABS
// "" and "Y" give the same codes as "0".
TEST(SafetyFeatureCode, ByAntiLockBrakesAndAirbags) {
  struct Case {
    const char16_t* abs;
    const char16_t* airbags;
    const char16_t* code;
  } cases[] = {{u"0", u"0", u"99"}, {u"0", u"1", u"01"}, {u"", u"2", u"02"}, {u"0", u"4", u"03"}, {u"0", u"", u"03"},
               {u"1", u"0", u"04"}, {u"1", u"1", u"05"}, {u"1", u"2", u"06"}, {u"1", u"x", u"07"}, {u"Y", u"1", u"01"}};
  for (const Case& c : cases)
    EXPECT_EQ(modProposal::GetSafetyFeatureCode(c.abs, c.airbags), c.code) << ToUtf8(c.abs) << "/" << ToUtf8(c.airbags);
}

}  // namespace
}  // namespace pelmar::proposal::test
