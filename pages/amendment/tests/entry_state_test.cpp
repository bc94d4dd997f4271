// The amendment's entry state: the reset (what it sets, what it keeps, what it takes from the
// Cover tab in view) and the save dispatch by tab id.
#include <gtest/gtest.h>

#include "pages/amendment/tests/amendment_testkit.h"
#include "pages/entry/tab_ids.h"

namespace pelmar::amendment::test {
namespace {

// Fixture whose FillRecord gives every field the reset is checked against a value unlike its
// expected one, so a field the reset failed to write would show its filled value instead of
// passing by chance.
class EntryStateTest : public AmendmentTest {
 protected:
  // A record as a read of an issued company cover note leaves it.
  void FillRecord() {
    r.AdminField0 = u"A0";
    r.CoverNoteNumber = u"AB-000123";
    r.TransactionType = u"R";
    r.CNStatus = u"R";
    r.DocumentNumber = u"P-1";
    r.Name = u"TAN SDN BHD";
    r.Address = u"1 JALAN\r\nKL";
    r.HouseTel = u"03-1234";
    r.InsuredType = u"C";
    // Gender is empty here while the reset is expected to give "M", so the check proves the reset
    // writes it rather than leaving it alone.
    r.Gender = u"";
    r.MaritalStat = u"M";
    r.VehGar = u"01";
    r.BusinessRegistration = u"BR-77";
    r.ClassType = u"COMMERCIAL";
    r.ClassCode = u"CV1";
    r.ClassUse = u"CU1";
    r.MotorCoverCode = u"CO";
    r.ScopeOfCover = 1;
    r.VehicleNumber = u"WXY 1";
    r.Capacity = u"1,600";
    r.SafetyFeature = u"01";
    r.NamedDrivers.NamedDriver = {u"A", u"B"};
    // ICNo and Gender get two entries each, matching the two named drivers, so the later size
    // check of one entry proves the reset shrinks every list and not only NamedDriver.
    for (TextList* l : {&r.NamedDrivers.ICNo, &r.NamedDrivers.Gender}) l->assign(2, u"x");
    r.HasExInsurer = true;
    r.ExInsurer = u"OLD INSURER";
    r.Claims.ClaimDate = {u"01-Jan-2023"};
    // Chained assignment: all three premiums take the same text, and each is expected back as "0".
    r.TariffPremium = r.GrossPremium = r.TotalPremium = u"1,234.50";
    r.ServiceTaxPercentage = u"6.00";
    r.StampDuty = u"5.00";
    r.ExcessCode = u"DC";
    r.ExtendedCovers.ExtCode = {u"WS", u"AN"};
    r.ExtendedCovers.ExtPremium = {u"50.00", u"20.00"};
    // One flag per extended cover, two in all, so the single false expected afterwards proves the
    // reset resizes the flags as well as clearing them.
    s.UserInExtPrm = {true, false};
    r.RMTRate = u"90";
    r.RMTUseRate = u"110";
    // Index 3 of AdminField106To112 is the entry the table below names AdminField109, that is 106
    // plus 3.
    r.AdminField106To112[3] = u"X";
    r.ClientCode = u"C001";
    r.Region = u"E";
    r.ShortCal = u"S";
    r.GSTRegistered = u"1";
    r.NoOfClaims = u"2";
    r.LicenseDate = u"01-Jan-2000";
    r.GoodsDescription = u"SAND";
    r.MPUW = u"12000";
    r.MPLW = u"8000";
    r.HR = r.CG = r.CP = u"1";
    // Kept by the reset.
    r.AdminField10 = u"F10";
    r.AdminField12 = u"F12";
    r.AdminField46 = u"46.00";
    r.AdminField47 = u"47.00";
    r.AdminField59 = u"59.00";
    r.TotalSumInsured = u"50,000.00";
    r.LoadVehAgePercentage = u"5";
    r.LoadMaxPct = u"50";
    // These five flags, with PremiumFactorsChanged and KeepBasicPremium, are expected false after
    // the reset; KeepStampDuty and RatedRecalculate are expected to keep their true.
    s.NewAdd = s.KeepLoading = s.KeepTariffPremium = s.KeepExcess = s.TariffRecalculate = true;
    s.PremiumFactorsChanged = s.KeepBasicPremium = true;
    s.KeepStampDuty = s.RatedRecalculate = true;
    s.OriginalCoverNoteNumber = u"AB-000123";
    // Both start at 3 so the expected -1 can only come from the reset itself.
    s.ExtCoverRow = s.ExtCoverRowStart = 3;
    // Each client array mixes entries the reset clears with entries it keeps: Name, Address and
    // Field22 come back empty, while InsuredType, NatBiz and EmpName keep their values.
    s.ClientRead[AmendmentClient::Name] = u"TAN";
    s.ClientRead[AmendmentClient::InsuredType] = u"C";
    s.ClientWrite[AmendmentClient::Address] = u"NEW ADDRESS";
    s.ClientWrite[AmendmentClient::NatBiz] = u"NB";
    s.ClientWrite[AmendmentClient::EmpName] = u"EMPLOYER";
    s.ClientWrite[AmendmentClient::Field22] = u"22";
  }
};

TEST_F(EntryStateTest, ResetSetsEveryFieldOfTheTablesAndKeepsTheReadOnes) {
  FillRecord();
  // A tab other than the Cover tab is in view, so the reset takes no transaction type from a page
  // and TransactionType falls back to "N".
  s.CurrentPage = u"COVVeh";
  Reset();

  // Value is a reference to the live field, so the table reads what the reset left; name is
  // streamed into the failure message so a mismatch says which field.
  struct Field {
    const char* name;
    const BStr& value;
    BStr expected;
  };
  const Field fields[] = {
      // reset
      {"AdminField0", r.AdminField0, u""},
      {"CoverNoteNumber", r.CoverNoteNumber, u""},
      {"TransactionType", r.TransactionType, u"N"},
      {"CNStatus", r.CNStatus, u""},
      {"DateOfIssue", r.DateOfIssue, u"14-Jun-2024"},
      {"TimeOfIssue", r.TimeOfIssue, u"10:00:00 AM"},
      {"DocumentNumber", r.DocumentNumber, u""},
      {"Name", r.Name, u""},
      {"Address", r.Address, u""},
      {"HouseTel", r.HouseTel, u""},
      {"InsuredType", r.InsuredType, u"P"},
      {"Gender", r.Gender, u"M"},
      {"MaritalStat", r.MaritalStat, u"S"},
      {"VehGar", r.VehGar, u"03"},
      {"BusinessRegistration", r.BusinessRegistration, u""},
      {"ClassType", r.ClassType, u"PRIVATE"},
      {"ClassCode", r.ClassCode, u"PC1"},
      {"ClassUse", r.ClassUse, u"PU"},
      {"MotorCoverCode", r.MotorCoverCode, u"ND"},
      {"EffectiveDate", r.EffectiveDate, u"14-Jun-2024"},
      {"ExpiryDate", r.ExpiryDate, u"13-Jun-2025"},
      {"RatingEffectiveDate", r.RatingEffectiveDate, u"14-Jun-2024"},
      {"VehicleNumber", r.VehicleNumber, u""},
      {"Capacity", r.Capacity, u"0"},
      {"SafetyFeature", r.SafetyFeature, u"99"},
      {"GSLock", r.GSLock, u"0"},
      {"LockType", r.LockType, u"0"},
      {"ExInsurer", r.ExInsurer, u""},
      {"TariffPremium", r.TariffPremium, u"0"},
      {"GrossPremium", r.GrossPremium, u"0"},
      {"TotalPremium", r.TotalPremium, u"0"},
      {"ServiceTaxPercentage", r.ServiceTaxPercentage, u"0"},
      {"StampDuty", r.StampDuty, u"10.00"},
      {"ExcessCode", r.ExcessCode, u""},
      {"ExtensionGrossPremium", r.ExtensionGrossPremium, u"0"},
      {"RMTRate", r.RMTRate, u"100"},
      {"RMTNCDYearRate", r.RMTNCDYearRate, u"100"},
      {"RMTUseRate", r.RMTUseRate, u""},
      {"AdminField105", r.AdminField105, u"0"},
      {"AdminField109", r.AdminField106To112[3], u""},
      {"ClientCode", r.ClientCode, u""},
      {"FTZ", r.FTZ, u"0"},
      {"Region", r.Region, u"W"},
      {"ShortCal", r.ShortCal, u"P"},
      {"TrailerNP", r.TrailerNP, u"0"},
      {"GSTRegistered", r.GSTRegistered, u""},
      {"NoOfClaims", r.NoOfClaims, u"0"},
      {"LicenseDate", r.LicenseDate, u""},
      {"Hazard", r.Hazard, u"0"},
      // the commercial vehicle's details of the Vehicle tab
      {"GoodsDescription", r.GoodsDescription, u""},
      {"MPUW", r.MPUW, u""},
      {"MPLW", r.MPLW, u""},
      {"HR", r.HR, u""},
      {"CG", r.CG, u""},
      {"CP", r.CP, u""},
      // kept
      {"AdminField10", r.AdminField10, u"F10"},
      {"AdminField12", r.AdminField12, u"F12"},
      {"AdminField46", r.AdminField46, u"46.00"},
      {"AdminField47", r.AdminField47, u"47.00"},
      {"AdminField59", r.AdminField59, u"59.00"},
      {"TotalSumInsured", r.TotalSumInsured, u"50,000.00"},
      {"LoadVehAgePercentage", r.LoadVehAgePercentage, u"5"},
      {"LoadMaxPct", r.LoadMaxPct, u"50"},
  };
  // One EXPECT per row rather than an ASSERT, so every wrong field is reported in a single run.
  for (const Field& f : fields) EXPECT_EQ(f.value, f.expected) << f.name;
  EXPECT_EQ(r.ScopeOfCover, 0);
  EXPECT_FALSE(r.HasExInsurer);

  // Every list one empty entry, but the default named driver of a named-driver cover.
  for (TextList* l : r.NamedDrivers.Lists()) EXPECT_EQ(l->size(), 1u);
  EXPECT_EQ(r.NamedDrivers.NamedDriver[0], u"INSURED");
  EXPECT_EQ(r.NamedDrivers.ICNo[0], u"");
  for (TextList* l : r.Claims.Lists()) EXPECT_EQ(*l, TextList{BStr()});
  for (TextList* l : r.ExtendedCovers.Lists()) EXPECT_EQ(*l, TextList{BStr()});
  // A single false, mirroring the single empty entry the extended-cover lists are reset to.
  EXPECT_EQ(s.UserInExtPrm, std::vector<bool>{false});

  // The state's flags: reset ones and kept ones.
  EXPECT_FALSE(s.NewAdd || s.KeepLoading || s.KeepTariffPremium || s.KeepExcess || s.TariffRecalculate);
  EXPECT_FALSE(s.PremiumFactorsChanged || s.KeepBasicPremium);
  EXPECT_TRUE(s.KeepStampDuty && s.RatedRecalculate);
  EXPECT_EQ(s.OriginalCoverNoteNumber, u"");
  // -1 for both row markers, against the 3 they were filled with.
  EXPECT_EQ(s.ExtCoverRow, -1);
  EXPECT_EQ(s.ExtCoverRowStart, -1);
  // ClassUseList is checked by size only: the reset leaves two entries in it.
  EXPECT_EQ(s.ClassUseList.size(), 2u);

  // The copy as read carries the kept fields too; the title; the client records' fields 19 to 21.
  EXPECT_EQ(s.OriginalRecord, r);
  EXPECT_EQ(fe.Title(), u"Cover Note Amendment - Administrator");
  EXPECT_EQ(s.ClientRead[AmendmentClient::Name], u"");
  EXPECT_EQ(s.ClientRead[AmendmentClient::InsuredType], u"C");
  EXPECT_EQ(s.ClientWrite[AmendmentClient::Address], u"");
  EXPECT_EQ(s.ClientWrite[AmendmentClient::NatBiz], u"NB");
  EXPECT_EQ(s.ClientWrite[AmendmentClient::EmpName], u"EMPLOYER");
  EXPECT_EQ(s.ClientWrite[AmendmentClient::Field22], u"");
}

TEST_F(EntryStateTest, TransactionTypeIsKeptOnlyFromTheCoverTabInView) {
  // The Cover page offers three types with R selected, so an expected "R" can only have been read
  // from this page.
  fe.AddPage(u"Cover.htm",
             u"<html><body><select id=cboTransactionType><option value=N>N</option><option value=T>T</option>"
             u"<option value=R selected>R</option></select></body></html>");
  fe.Show(u"Cover.htm");
  dom::DocumentPtr cover = fe.MainDocument();
  struct Case {
    BStr currentPage;
    bool building;
    BStr expected;
  };
  // Only the Cover tab in view and not building yields the page's R; while the Cover page builds,
  // with another tab in view, or with no tab, the type falls back to "N".
  const Case cases[] = {
      {u"COVCover", false, u"R"},
      {u"COVCover", true, u"N"},
      {u"COVVeh", false, u"N"},
      {u"", false, u"N"},
  };
  for (const Case& c : cases) {
    // An empty page name is traced as "none" so the trace line is not blank.
    SCOPED_TRACE(c.currentPage.empty() ? std::string("none") : ToUtf8(c.currentPage));
    s.CurrentPage = c.currentPage;
    s.CoverPageBuilding = c.building;
    Reset(cover);
    EXPECT_EQ(r.TransactionType, c.expected);
  }
  // A transfer starts without service tax; so does every reset, whose insured is personal again.
  cover->GetElementById(u"cboTransactionType")->SetValue(u"T");
  s.CurrentPage = u"COVCover";
  s.CoverPageBuilding = false;
  // InsuredType is a company's before this reset, yet service tax still comes back "0".
  r.InsuredType = u"C";
  Reset(cover);
  EXPECT_EQ(r.TransactionType, u"T");
  EXPECT_EQ(r.ServiceTaxPercentage, u"0");
}

TEST_F(EntryStateTest, DefaultNamedDriverOnlyForANamedDriverCover) {
  struct Case {
    BStr cover;
    BStr expected;
  };
  // ND and NX both give the single entry "INSURED"; CO and an empty code give a single empty
  // entry, so NamedDriver always holds exactly one entry.
  for (const Case& c : {Case{u"ND", u"INSURED"}, Case{u"NX", u"INSURED"}, Case{u"CO", u""}, Case{u"", u""}}) {
    SCOPED_TRACE(ToUtf8(c.cover));
    s.DefaultMotorCoverCode = c.cover;
    Reset();
    EXPECT_EQ(r.NamedDrivers.NamedDriver, TextList{c.expected});
  }
}

TEST_F(EntryStateTest, SaveDispatchGoesByTheExactTabId) {
  std::vector<BStr> saved;
  // Each handler records its own id; capturing id by value keeps that copy after the loop variable
  // is gone.
  for (const BStr id : {u"COVCover", u"COVVeh", u"COVPrem", u"COVNPrem", u"COVOPrem"})
    cx.TabSaves[id] = [&saved, id](AmendmentComponent&, const dom::DocumentPtr&) { saved.push_back(id); };
  // The ids include a lower-case spelling, an id with no handler and an empty one; none of these
  // reaches a handler, since dispatch matches the exact id.
  for (const BStr id : {u"COVCover", u"covcover", u"CNAACov", u"", u"COVOPrem", u"COVVeh"})
    modCNAmendAdm::SavePageState(cx, id, fe.MainDocument());
  // COVOPrem comes before COVVeh, showing that the order follows the SavePageState calls and not
  // the order the handlers were registered in.
  EXPECT_EQ(saved, (std::vector<BStr>{u"COVCover", u"COVOPrem", u"COVVeh"}));
}

}  // namespace
}  // namespace pelmar::amendment::test
