// The proposal record: its reset by category and parameters, and the save and snapshot strings.
#include <gtest/gtest.h>

#include "pages/proposal/tests/proposal_testkit.h"
#include "pages/toolkit/std_func.h"

namespace pelmar::proposal::test {
namespace {

// Splits on U+FFFE, the separator between slots.
std::vector<BStr> SlotsOf(const BStr& text) { return toolkit::modStdFunc::Split(text, u"\uFFFE"); }

TEST_F(ProposalTest, ResetByCategoryAndDefaultScope) {
  struct Case {
    std::int32_t category;
    BStr scope1011;
    BStr driver1030;
    BStr classCode, useCode, firstDriver;
  };
  // Only a private car whose scope parameter is the named-driver one (ND or NX here) gets
  // parameter 1030 as its first driver. Every other case gets one empty name.
  const Case cases[] = {
      {kPrivateCar, u"ND", u"INSURED", u"PC1", u"PU", u"INSURED"},       // named-driver scope: the default driver
      {kPrivateCar, u"NX", u"", u"PC1", u"PU", u""},                     // named-driver scope, no default driver
      {kPrivateCar, u"CO", u"INSURED", u"PC1", u"PU", u""},              // another scope: no driver
      {kMotorcycle, u"ND", u"INSURED", u"MC1", u"MU", u""},              // only a private car gets one
      {kCommercialVehicle, u"ND", u"INSURED", u"CV1", u"CU1", u""},      // first use of the class
  };
  for (const Case& c : cases) {
    // Labels a failure with its category and scope.
    SCOPED_TRACE(ToUtf8(vb::CStr(Variant(c.category)) + u" " + c.scope1011));
    // Parameter 1011 gives the default scope of cover and 1030 the default driver name.
    SetParameters({{1011, c.scope1011}, {1030, c.driver1030}});
    // These values are set before the reset so the checks after it can tell what StartEntry keeps
    // and what it clears.
    cx.State.RatedRecalcNeeded = true;
    cx.State.LastTariffStatus = 4;
    cx.State.CoverNoteGenerated = true;
    cx.State.EmailPromptShown = cx.State.TabPhonePromptShown = cx.State.PhonePromptShown = true;
    cx.State.CurrentTab = kTabNCD;
    r.InsuredName = u"OLD NAME";
    r.ExtCodes = {u"AN", u"AD"};
    r.EffectiveTime = u"10:00:00 AM";
    // StartEntry resets the record for the category. The class and use codes come from the first
    // of the category.
    StartEntry(c.category);

    EXPECT_EQ(r.ClassCode, c.classCode);
    EXPECT_EQ(r.UseCode, c.useCode);
    EXPECT_EQ(r.ScopeOfCover, c.scope1011);
    ASSERT_EQ(r.DriverNames.size(), 1u);
    EXPECT_EQ(r.DriverNames[0], c.firstDriver);
    // Each list is reset to exactly one empty entry, never to an empty list.
    for (const TextList* list : {&r.DriverICNos, &r.DriverDOBs, &r.ExtCodes, &r.ClaimDates, &r.DriverRelationships})
      EXPECT_EQ(*list, TextList{BStr()});
    // What survives the reset, and what it clears.
    EXPECT_TRUE(cx.State.RatedRecalcNeeded);
    EXPECT_EQ(cx.State.LastTariffStatus, 4);
    EXPECT_EQ(cx.State.CurrentTab, kTabNCD);
    EXPECT_EQ(cx.State.SessionAgentCode, u"A0001");
    EXPECT_EQ(r.EffectiveTime, u"10:00:00 AM");
    EXPECT_FALSE(cx.State.CoverNoteGenerated);
    EXPECT_FALSE(cx.State.EmailPromptShown || cx.State.TabPhonePromptShown || cx.State.PhonePromptShown);
    EXPECT_TRUE(cx.State.ExtDetailsStale);
    EXPECT_EQ(cx.State.ExtCoverRow, -1);
    EXPECT_EQ(r.InsuredName, u"");
  }
}

// The fixture's record starts from a reset, so these are the values of a new entry with no
// StartEntry call.
TEST_F(ProposalTest, ResetGivesTheValuesOfANewEntry) {
  EXPECT_TRUE(r.HasLocalLicence);
  EXPECT_EQ(r.InsuredType, u"P");
  EXPECT_EQ(r.Gender, u"M");
  EXPECT_EQ(r.MaritalStatus, u"S");
  EXPECT_EQ(r.GarageCode, u"03");
  EXPECT_EQ(r.HazardInd, u"0");
  EXPECT_EQ(r.FTZInd, u"0");
  EXPECT_EQ(r.OccupationCode, u"99");
  EXPECT_EQ(r.StampDuty, u"10.00");
  EXPECT_EQ(r.TariffRegion, u"W");
  // Five rating factors default to "100" and five to empty.
  for (const BStr* f : {&r.RMTNCDYearRate, &r.RMTCapacityRate, &r.RMTVehicleAgeRate, &r.RMTSumInsuredRate, &r.RMTRate})
    EXPECT_EQ(*f, u"100");
  for (const BStr* f : {&r.RMTUseRate, &r.RMTStateRate, &r.RMTDriverRate, &r.RMTGenderRate, &r.RMTVehicleMakeRate})
    EXPECT_EQ(*f, u"");
  for (const BStr* f : {&r.TotalPremium, &r.GrossPremium, &r.NCDAmt, &r.ExcessAmt, &r.GSTAmt, &r.OTCAmount})
    EXPECT_EQ(*f, u"0");
  // The effective date is the fixture's now, date and time, and the expiry falls a year later.
  EXPECT_EQ(r.EffectiveDate, u"14-Jun-2024 10:00:00 AM");
  EXPECT_EQ(vb::Year(vb::CDate(Variant(r.ExpiryDate))), 2025);
}

// A record whose every field holds a value of its own.
void FillDistinct(ProposalRecord& r) {
  r.RecordStamp = u"STAMP";
  r.InsuredName = u"TAN AH KOW";
  r.Address = u"1 JALAN SATU";
  r.PostCode = u"50000";
  r.City = u"KUALA LUMPUR";
  r.StateCode = u"14";
  r.InsuredType = u"P";
  r.NRIC = u"800101-14-5555";
  r.OldIC = u"A1234567";
  // Given as dd/mm/yyyy. The save writes dd-Mmm-yyyy and the snapshot keeps it as given.
  r.DateOfBirth = u"01/01/1980";
  r.LicenceNo = u"LIC1";
  r.LicenceDate = u"02/02/2000";
  r.OccupationCode = u"OC1";
  r.Occupation = u"CLERK";
  r.HouseTel = u"0311";
  r.BusinessTel = u"0322";
  r.MobileTel = u"0133";
  r.FaxTel = u"0344";
  r.Email = u"tan@example.com";
  r.BusRegNo = u"BR1";
  r.ScopeOfCover = u"CO";
  r.ServiceTaxPct = u"6";
  r.ServiceTaxAmt = u"12.5";
  r.StampDuty = u"10";
  r.TotalPremium = u"1234.5";
  r.VehicleNo = u"WXY1234";
  r.CoverNoteNo = u"A-000501";
  r.ClassCode = u"PC1";
  r.EffectiveDate = u"20/06/2024";
  r.ExpiryDate = u"19/06/2025";
  r.MortgageeCode = u"MG1";
  r.Mortgagee = u"BANK";
  r.VehicleSumInsured = u"50000";
  r.TotalExtSumInsured = u"1500.4";
  r.MakeCode = u"MK";
  r.ModelCode = u"MD";
  r.Model = u"SAGA";
  r.YearOfMake = u"2020";
  r.BodyType = u"SALOON";
  r.LogbookNo = u"LB1";
  r.Capacity = u"1300";
  r.CapacityUOM = u"CC";
  r.EngineNo = u"EN1";
  r.ChassisNo = u"CH1";
  r.SeatCapacity = u"5";
  r.HasPreviousInsurer = true;
  r.ExInsurerCode = u"INS01";
  r.ExInsurer = u"OLD INSURER";
  r.ExInsurerBranch = u"KL";
  r.ExPolicyNo = u"POL1";
  r.ExVehicleNo = u"WXY1234";
  r.ExEffectiveDate = u"20/06/2023";
  r.ExExpiryDate = u"19/06/2024";
  r.NoNCDRemarks = u"NONE";
  r.AirconSumInsured = u"800";
  r.GoodsToxic = true;
  r.GoodsDescription = u"RICE";
  r.MaxUnladenWeight = u"1000";
  r.MaxLadenWeight = u"2000";
  r.TrailerNo = u"TRL1";
  r.TrailerSumInsured = u"3000";
  r.NoOfPassengers = u"4";
  r.HasLocalLicence = true;
  r.DefectiveVision = true;
  r.InsuranceRefusedDes = u"REFUSED";
  r.TrafficOffence = true;
  r.TrafficOffenceDes = u"SPEEDING";
  r.LicenceSuspendDes = u"SUSPENDED";
  r.PreviousClaim = true;
  r.ClaimDes = u"CLAIMED";
  r.HasModification = true;
  r.ModificationRemarks = u"SPOILER";
  r.BasicTariffPremium = u"1000";
  r.TrailerPremium = u"100";
  r.TariffPremium = u"1100";
  r.AllRiderPremium = u"5";
  r.LoadingPct = u"10";
  r.LoadingAmt = u"110";
  r.NCDYears = u"3";
  r.NCDPct = u"30";
  r.NCDAmt = u"363";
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
  r.BasicPremium = u"847";
  r.TotalExtPremium = u"75";
  r.TotalSumInsured = u"53000";
  r.GrossPremium = u"922";
  r.RebateAmt = u"1";
  r.ExcessAmt = u"400";
  r.DriverNames = {u"ALI", u"ABU"};
  r.DriverICNos = {u"IC1", u"IC2"};
  r.DriverOccupations = {u"O1", u"O2"};
  r.DriverDOBs = {u"03/03/1981", u"04/04/1982"};
  r.DriverLicenceNos = {u"L1", u"L2"};
  r.DriverLicenceDates = {u"05/05/2001", u"06/06/2002"};
  r.DriverGenders = {u"M", u"F"};
  r.DriverRelationships = {u"SON", u"WIFE"};
  r.ClaimDates = {u"07/07/2022"};
  r.ClaimVehicleNos = {u"WXY1234"};
  r.ClaimInsurers = {u"OLD INSURER"};
  r.ClaimNatures = {u"THEFT"};
  r.ClaimAmounts = {u"2500"};
  r.ExtCodes = {u"WS", u"PA"};
  r.ExtSumsInsured = {u"1000", u"500.4"};
  r.ExtPercentages = {u"15", u"0"};
  r.ExtPremiums = {u"150", u"20.5"};
  r.Gender = u"F";
  r.MaritalStatus = u"M";
  r.GarageCode = u"01";
  r.SteeringLock = u"1";
  r.LockType = u"2";
  r.Airbags = u"4";
  r.HasABS = u"1";
  r.ReservedText2 = u"R2";
  r.AddressLine1 = u"AL1";
  r.AddressLine2 = u"AL2";
  r.AddressLine3 = u"AL3";
  r.AddressLine4 = u"AL4";
  // Lower case on purpose: the save upper-cases the client code and the snapshot does not.
  r.ClientCode = u"cl001";
  r.Nationality = u"MYS";
  r.LicenceClass = u"D";
  r.Colour = u"RED";
  r.QuotationNo = u"Q0009";
  r.UseCode = u"PU";
  r.FTZInd = u"0";
  r.OldPolicyNo = u"OLDPOL";
  r.TariffRegion = u"W";
  r.TrailerChassisNo = u"TCH1";
  r.SecurityDevice = u"SD1";
  r.MaintenanceFrom = u"08/08/2024";
  r.MaintenanceTo = u"";
  r.ExNCDCode = u"3";
  r.ExNCDText = u"30";
  r.ExcessType = u"DC";
  r.ExtraLoadingAmt = u"7";
  r.NoOfClaims = u"1";
  r.OTCAmount = u"930";
  r.HRInd = true;
  r.CGInd = false;
  r.CPInd = true;
  r.HazardInd = u"1";
  r.GSTPct = u"6";
  r.GSTAmt = u"55.32";
  r.PremiumResult43 = u"R43";
  r.PremiumResult44 = u"R44";
  r.PremiumResult45 = u"R45";
  r.PremiumResult46 = u"R46";
  r.PremiumResult47 = u"R47";
  r.PremiumResult48 = u"R48";
  r.GSTRegistered = u"1";
  r.GSTRegNo = u"GST1";
  r.VehicleForBusiness = u"0";
  r.TownArea = u"TA";
  r.PremiumResult40 = u"R40";
  r.RiskLocation = u"RL";
}

// Each of the 184 slots is checked with its index, so a shifted slot names itself.
TEST_F(ProposalTest, SaveStringSlotBySlot) {
  FillDistinct(r);
  BStr text = modProposal::BuildSaveString(cx);
  std::vector<BStr> s = SlotsOf(text);
  // The string is printed in full if the count is wrong.
  ASSERT_EQ(s.size(), 184u) << ToUtf8(text);
  // Rounding is visible here: sums insured lose decimals ("1500.4" becomes "1,500", "500.4"
  // becomes "500") and premiums gain two ("20.5" becomes "20.50"). Slot 17 and several later slots
  // are empty because no field fills them.
  const std::vector<BStr> expected = {
      u"STAMP", u"14-Jun-2024 10:00:00 AM", u"TAN AH KOW", u"1 JALAN SATU", u"50000", u"KUALA LUMPUR", u"14", u"P",
      u"800101-14-5555", u"A1234567", u"01-Jan-1980", u"LIC1", u"02-Feb-2000", u"OC1", u"CLERK", u"0311", u"0322", u"",
      u"0133", u"0344", u"tan@example.com", u"BR1", u"CO", u"6.00", u"12.50", u"10.00", u"1,234.50", u"WXY1234",
      u"A-000501", u"PC1",
      // 30: a cover starting after today starts at 00:01
      u"20-Jun-2024 12:01:00 AM", u"19-Jun-2025", u"MG1", u"BANK", u"50,000", u"1,500", u"MK", u"MD", u"SAGA", u"2020",
      u"SALOON", u"LB1", u"1300", u"CC", u"EN1", u"CH1", u"5", u"1", u"OLD INSURER", u"KL", u"POL1", u"WXY1234",
      u"20-Jun-2023", u"19-Jun-2024", u"NONE", u"800", u"0", u"0", u"0", u"0", u"1", u"0", u"RICE", u"1000", u"2000",
      u"TRL1", u"3,000", u"4", u"1", u"0", u"0", u"1", u"0", u"0", u"REFUSED", u"1", u"SPEEDING", u"0", u"SUSPENDED",
      u"1", u"CLAIMED", u"0", u"1", u"SPOILER", u"1,000.00", u"100.00", u"1,100.00", u"5.00", u"10.00", u"110.00",
      u"3", u"30.00", u"363.00", u"101", u"102", u"103", u"104", u"105", u"106", u"107", u"108", u"109", u"110",
      u"847.00", u"75.00", u"53,000", u"922.00", u"1.00", u"400", u"ALI\uFFFDABU", u"07-Jul-2022", u"WXY1234",
      u"OLD INSURER", u"THEFT", u"2,500.00", u"WS\uFFFDPA", u"1,000\uFFFD500", u"15.00\uFFFD0.00",
      u"150.00\uFFFD20.50", u"F", u"M", u"01", u"1", u"2", u"4", u"1", u"",
      // 127: a private car with two named drivers and no any-driver cover
      u"1", u"IC1\uFFFDIC2", u"O1\uFFFDO2", u"03-Mar-1981\uFFFD04-Apr-1982", u"", u"", u"", u"AL1", u"AL2", u"AL3",
      u"AL4", u"", u"", u"CL001", u"MYS", u"D", u"SON\uFFFDWIFE", u"RED", u"A0001/Q0009", u"L1\uFFFDL2",
      u"05-May-2001\uFFFD06-Jun-2002", u"M\uFFFDF", u"PU", u"0", u"OLDPOL", u"W", u"TCH1", u"INS01", u"SD1",
      u"08-Aug-2024", u"", u"3", u"30", u"DC", u"", u"", u"7.00", u"1", u"930.00", u"True", u"False", u"True", u"1",
      u"6", u"55.32", u"R43", u"R44", u"R45", u"R46", u"R47", u"R48", u"1", u"GST1", u"0", u"TA", u"R40", u"RL"};
  ASSERT_EQ(expected.size(), 184u);
  for (std::size_t i = 0; i < 184; ++i) EXPECT_EQ(s[i], expected[i]) << "slot " << i;
  // Building the string also writes the driver plan code and the entry time back into the record.
  EXPECT_EQ(r.DriverPlanCode, u"1");
  EXPECT_EQ(r.EntryDateTime, u"14-Jun-2024 10:00:00 AM");
}

// The snapshot keeps the record's values as entered where the save reformats them, and blanks the
// slots listed below.
TEST_F(ProposalTest, SnapshotDiffersFromTheSaveStringOnlyWhereItKeepsTheRecord) {
  FillDistinct(r);
  std::vector<BStr> save = SlotsOf(modProposal::BuildSaveString(cx));
  std::vector<BStr> snapshot = SlotsOf(modProposal::BuildSnapshotString(cx));
  ASSERT_EQ(snapshot.size(), 184u);
  // The snapshot keeps ReservedText2, the raw dates, the client code as entered and the quotation
  // number without prefix. Slots 154–156 and 158–160 are empty.
  const std::map<std::size_t, BStr> differences = {
      {126, u"R2"},  {130, u"03/03/1981\uFFFD04/04/1982"}, {140, u"cl001"}, {145, u"Q0009"},
      {147, u"05/05/2001\uFFFD06/06/2002"}, {154, u""}, {155, u""}, {156, u""}, {158, u""}, {159, u""}, {160, u""}};
  for (std::size_t i = 0; i < 184; ++i) {
    auto it = differences.find(i);
    EXPECT_EQ(snapshot[i], it == differences.end() ? save[i] : it->second) << "slot " << i;
  }
}

// Slot 127 is chosen from category, covers and driver count. A private car gets 1 for up to two
// drivers, 2 for three, and 3 with an AD or AR cover. A motorcycle gets 4, or 5 with AR. A
// commercial vehicle always gets 9.
TEST_F(ProposalTest, ADriverPlanCodeByCategoryAndCovers) {
  struct Case {
    std::int32_t category;
    TextList covers;
    std::size_t drivers;
    BStr code;
  };
  const Case cases[] = {
      {kPrivateCar, {u""}, 1, u"1"},         {kPrivateCar, {u""}, 2, u"1"},        {kPrivateCar, {u""}, 3, u"2"},
      {kPrivateCar, {u"WS", u"AR"}, 3, u"3"}, {kPrivateCar, {u"AD"}, 1, u"3"},     {kMotorcycle, {u""}, 1, u"4"},
      {kMotorcycle, {u"AR"}, 1, u"5"},        {kCommercialVehicle, {u""}, 1, u"9"}, {kCommercialVehicle, {u"AD"}, 4, u"9"},
  };
  for (const Case& c : cases) {
    // covers.back() is safe because every case has at least one cover entry.
    SCOPED_TRACE(ToUtf8(vb::CStr(Variant(c.category)) + u" " + c.covers.back() + u" " + vb::CStr(Variant(int(c.drivers)))));
    StartEntry(c.category);
    r.ExtCodes = c.covers;
    // The cover lists are sized to match ExtCodes, so the save sees consistent lists.
    for (TextList* l : {&r.ExtSumsInsured, &r.ExtPercentages, &r.ExtPremiums}) l->assign(c.covers.size(), u"0");
    // All eight driver lists share one length, the driver count of the case.
    for (TextList* l : {&r.DriverNames, &r.DriverICNos, &r.DriverOccupations, &r.DriverDOBs, &r.DriverLicenceNos,
                        &r.DriverLicenceDates, &r.DriverGenders, &r.DriverRelationships})
      l->assign(c.drivers, BStr());
    std::vector<BStr> s = SlotsOf(modProposal::BuildSaveString(cx));
    ASSERT_EQ(s.size(), 184u);
    EXPECT_EQ(s[127], c.code);
  }
}

TEST_F(ProposalTest, AResetRecordGivesAFullStringWithTheDefaultDriverAndAnAgentPrefix) {
  // An empty effective date is saved as today at the current time.
  r.EffectiveDate.clear();
  std::vector<BStr> s = SlotsOf(modProposal::BuildSaveString(cx));
  ASSERT_EQ(s.size(), 184u);
  // The default driver is written for the fixture's private car. A commercial vehicle gets no
  // default driver, so the slot is empty.
  EXPECT_EQ(s[109], u"INSURED");
  // The agent prefix is written even with no quotation number.
  EXPECT_EQ(s[145], u"A0001/");
  EXPECT_EQ(s[30], u"14-Jun-2024 10:00:00 AM");  // an empty date is today's, a cover of today starts now
  EXPECT_EQ(s[166] + s[167] + s[168], u"FalseFalseFalse");
  StartEntry(kCommercialVehicle);
  EXPECT_EQ(SlotsOf(modProposal::BuildSaveString(cx))[109], u"");
}

TEST_F(ProposalTest, AStringThatCannotBeBuiltIsEmptyAfterItsMessage) {
  // An amount that cannot be formatted stops both builds.
  r.TotalPremium = u"not an amount";
  EXPECT_EQ(modProposal::BuildSaveString(cx), u"");
  EXPECT_EQ(modProposal::BuildSnapshotString(cx), u"");
  // One message box per failed build.
  EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(ProposalTest, SmallHelpersOfThePages) {
  // Only the text up to the first slash is removed.
  EXPECT_EQ(modProposal::StripAgentPrefix(u"A0001/P0001"), u"P0001");
  EXPECT_EQ(modProposal::StripAgentPrefix(u"A0001/P/0001"), u"P/0001");
  // The reset record's single empty claim entry counts as "0". Two dated claims count as "2".
  EXPECT_EQ(modProposal::GetClaimCount(r), u"0");
  r.ClaimDates = {u"01/01/2020", u"02/02/2021"};
  EXPECT_EQ(modProposal::GetClaimCount(r), u"2");
  EXPECT_EQ(modProposal::GetDangerousGoodsInd(r), u"0");
  r.GoodsChemical = true;
  EXPECT_EQ(modProposal::GetDangerousGoodsInd(r), u"1");
  // A known category code comes back unchanged; 7 gives 0.
  EXPECT_EQ(modProposal::GetCategoryCode(2), 2);
  EXPECT_EQ(modProposal::GetCategoryCode(7), 0);
  EXPECT_EQ(modProposal::FlagDigit(true), 1);
}

}  // namespace
}  // namespace pelmar::proposal::test
