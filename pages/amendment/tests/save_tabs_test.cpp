// The saves of the Vehicle and premium tabs on the family's page files: what a restore shows comes
// back unchanged, the rules of the premium tabs as a table (previous insurer by type, excess code,
// gross premium of an extension), the named drivers copied back to the insured, and a select that
// shows no option keeping the code the state holds.
#include <gtest/gtest.h>

#include "pages/amendment/tests/amendment_testkit.h"
#include "pages/toolkit/grids/claim.h"
#include "pages/toolkit/grids/driver.h"
#include "pages/toolkit/grids/ext_cover.h"

namespace pelmar::amendment::test {
namespace {

class SaveTabsTest : public AmendmentTest {
 protected:
  void SetUp() override {
    AmendmentTest::SetUp();
    fe.AddPageFamily(u"amendment");
    Reset();
    s.NCDTable = {JoinText({u"0", u"0"}, u"\uFFFE"), JoinText({u"1", u"25"}, u"\uFFFE"),
                  JoinText({u"2", u"30"}, u"\uFFFE")};
    r.NCDYear = u"1";
    r.NCDPercentage = u"25";
    r.ClassType = u"PRIVATE";
  }
  dom::DocumentPtr ShowTab(const BStr& file, const BStr& tabId) {
    fe.Show(file);
    dom::DocumentPtr doc = fe.MainDocument();
    cx.LoadedPage = doc;
    s.CurrentPage = tabId;
    dom::ElementPtr command = doc->GetElementById(u"esExecuteCommand");
    if (tabId == u"COVVeh") {
      cx.DriverGrid_ = std::make_unique<toolkit::grids::Driver>(cx);
      auto e = cx.Elements(toolkit::grids::GridKind::Driver);
      cx.DriverGrid_->BuildHeader(command, e.headerContainer);
      cx.DriverGrid_->BuildUI(command, e.bodyContainer);
    } else if (tabId == u"COVNCD") {
      cx.ClaimGrid_ = std::make_unique<toolkit::grids::Claim>(cx);
      auto e = cx.Elements(toolkit::grids::GridKind::Claim);
      cx.ClaimGrid_->BuildHeader(command, e.headerContainer);
      cx.ClaimGrid_->BuildUI(command, e.bodyContainer);
    } else {
      cx.ExtCoverGrid = std::make_unique<toolkit::grids::ExtCover>(cx);
      auto e = cx.Elements(toolkit::grids::GridKind::ExtCover);
      cx.ExtCoverGrid->BuildHeader(command, e.headerContainer);
      cx.ExtCoverGrid->BuildUI(command, e.bodyContainer, s.ExtCoverCatalogue);
    }
    modCNAmendAdm::RestorePageState(cx, tabId, doc);
    return doc;
  }
  dom::ElementPtr El(BStrView id) { return fe.MainDocument()->GetElementById(id); }
  void Save(const BStr& tabId) { modCNAmendAdm::SavePageState(cx, tabId, fe.MainDocument()); }
};

// The premium tab's rules as one table.
TEST_F(SaveTabsTest, PremiumTabRules) {
  struct Case {
    const char16_t* type;
    const char16_t* ncd;  // the NCD level chosen
    const char16_t* excess;
    const char16_t* classType;
    bool hasExInsurer;
    const char16_t* excessCode;
    bool extensionGross;
  };
  const Case cases[] = {
      {u"B", u"1", u"250.00", u"PRIVATE", true, u"DC", false},
      {u"R", u"1", u"250.00", u"MOTORCYCLE", false, u"MC", false},
      {u"N", u"0", u"0.00", u"COMMERCIAL", false, u"", false},
      {u"T", u"2", u"250.00", u"COMMERCIAL", true, u"DC", true},
      {u"E", u"2", u"0", u"PRIVATE", false, u"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.type));
    r.TransactionType = c.type;
    r.ClassType = c.classType;
    r.GrossPremium = u"900.00";
    r.ExtensionGrossPremium = u"100.00";
    r.HasExInsurer = !c.hasExInsurer;
    ShowTab(u"CNAAPrm.htm", u"COVPrem");
    El(u"cboNCDYear")->SetValue(c.ncd);
    El(u"txtExcessAmount1")->SetValue(c.excess);
    El(u"lblGrossPremium")->SetInnerText(u"1,234.00");
    Save(u"COVPrem");
    EXPECT_EQ(r.HasExInsurer, c.hasExInsurer);
    EXPECT_EQ(r.ExcessCode, c.excessCode);
    EXPECT_EQ(r.NCDYear, c.ncd);
    EXPECT_EQ(c.extensionGross ? r.ExtensionGrossPremium : r.GrossPremium, u"1,234.00");
    EXPECT_EQ(c.extensionGross ? r.GrossPremium : r.ExtensionGrossPremium,
              c.extensionGross ? u"900.00" : u"100.00");
  }
}

// What a restore shows, a save takes back unchanged; no extended cover gives one empty entry and
// leaves the tab's recalculate flag.
TEST_F(SaveTabsTest, PremiumTabsTakeBackWhatTheyShow) {
  r.TransactionType = u"N";
  r.VehicleSumInsured = u"45,000.00";
  r.TrailerSumInsured = u"1,000.00";
  r.TariffPremium = u"1,100.00";
  r.BasicPremium = u"900.00";
  r.RMTStateRate = u"110";
  r.StampDuty = u"10.00";
  r.Region = u"W";
  CoverNoteAmendmentRecord before = r;
  for (const char16_t* tab : {u"COVPrem", u"COVNPrem"}) {
    SCOPED_TRACE(ToUtf8(tab));
    s.TariffRecalculate = s.RatedRecalculate = true;
    ShowTab(BStr(tab) == u"COVPrem" ? u"CNAAPrm.htm" : u"CNAANPrm.htm", tab);
    Save(tab);
    EXPECT_EQ(r.VehicleSumInsured, before.VehicleSumInsured);
    EXPECT_EQ(r.TotalSumInsured, u"46,000.00");
    EXPECT_EQ(r.TariffPremium, before.TariffPremium);
    EXPECT_EQ(r.StampDuty, before.StampDuty);
    EXPECT_EQ(r.NCDPercentage, u"25");
    EXPECT_EQ(r.Region, u"W");
    EXPECT_EQ(r.ExtendedCovers.ExtCode, TextList{BStr()});
    EXPECT_TRUE(s.TariffRecalculate && s.RatedRecalculate);
  }
  EXPECT_EQ(r.BasicPremium, u"900.00");
  EXPECT_EQ(r.RMTStateRate, u"110");
}

// The last cover removed from the grid is a premium factor changed: the tab's save asks for the
// premium again, though no cover is left to carry the grid's flag. A removal that takes no cover
// (the grid holds none) changes nothing and asks for nothing.
TEST_F(SaveTabsTest, TheLastCoverRemovedAsksForThePremiumAgain) {
  r.TransactionType = u"N";
  for (const bool withCover : {false, true}) {
    for (const char16_t* tab : {u"COVPrem", u"COVNPrem"}) {
      SCOPED_TRACE(ToUtf8(tab) + (withCover ? ", one cover" : ", no cover"));
      const bool tariff = BStr(tab) == u"COVPrem";
      ExtendedCoverGroup& e = r.ExtendedCovers;
      for (TextList* list : e.Lists()) *list = TextList{BStr()};
      s.UserInExtPrm = {false};
      s.ExtCoverCatalogue = {JoinText({u"PA", u"Personal Accident", u"0", u"30", u"30", u"F"}, u"\uFFFE")};
      if (withCover) {
        e.ExtCode = {u"PA"};
        e.ExtPremium = {u"30.00"};
        e.ExtSumInsured = e.ExtPercentage = {u"0.00"};
      }
      ShowTab(tariff ? u"CNAAPrm.htm" : u"CNAANPrm.htm", tab);
      s.TariffRecalculate = s.RatedRecalculate = s.PremiumFactorsChanged = false;
      Save(tab);
      EXPECT_FALSE(tariff ? s.TariffRecalculate : s.RatedRecalculate);
      cx.ExtCoverGrid->RemoveRow();
      Save(tab);
      EXPECT_EQ(tariff ? s.TariffRecalculate : s.RatedRecalculate, withCover);
      if (!tariff) EXPECT_EQ(s.PremiumFactorsChanged, withCover);
      EXPECT_EQ(r.ExtendedCovers.ExtCode, TextList{BStr()});
    }
  }
}

// A select showing no option keeps the code held: a region or NCD level its list lacks.
TEST_F(SaveTabsTest, ASelectWithoutAChosenOptionKeepsTheCode) {
  r.TransactionType = u"N";
  r.Region = u"ZZ";  // no such region in the list
  r.NCDYear = u"9";
  r.NCDPercentage = u"55";
  ShowTab(u"CNAAPrm.htm", u"COVPrem");
  El(u"cboRegion")->SetSelectedIndex(-1);
  El(u"cboNCDYear")->SetSelectedIndex(-1);
  Save(u"COVPrem");
  EXPECT_EQ(r.Region, u"ZZ");
  EXPECT_EQ(r.NCDYear, u"9");
  EXPECT_EQ(r.NCDPercentage, u"55");
}

// The NCD tab's previous NCD: a code its list cannot show (not among the rows, or no rows after a
// failed lookup) is kept with its text; a chosen option is taken.
TEST_F(SaveTabsTest, NCDTabKeepsAPreviousNCDItsListCannotShow) {
  r.HasExInsurer = true;
  r.ExInsurer = u"OLD INSURER";
  struct Case {
    const char* name;
    std::vector<BStr> table;
    BStr held, heldText, chosen;  // chosen: the option picked on the page, "" none
    BStr ncd, ncdText;
  };
  const std::vector<Case> cases = {
      {"code not among the rows", s.NCDTable, u"9", u"55", u"", u"9", u"55"},
      {"no rows", {}, u"1", u"25", u"", u"1", u"25"},
      {"option chosen", s.NCDTable, u"9", u"55", u"2", u"2", u"30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.NCDTable = c.table;
    r.ExNCD = c.held;
    r.ExNCDText = c.heldText;
    ShowTab(u"CNAAClm.htm", u"COVNCD");
    if (!c.chosen.empty()) El(u"cboExNCD")->SetValue(c.chosen);
    if (c.chosen.empty()) {
      ASSERT_LT(El(u"cboExNCD")->SelectedIndex(), 0);
    }
    Save(u"COVNCD");
    EXPECT_EQ(r.ExNCD, c.ncd);
    EXPECT_EQ(r.ExNCDText, c.ncdText);
    EXPECT_EQ(r.ExInsurer, u"OLD INSURER");
  }
}

TEST_F(SaveTabsTest, OtherPremiumTab) {
  r.TransactionType = u"T";
  fe.Show(u"CNAAOPrm.htm");
  for (const auto& [id, value] : {std::pair<const char16_t*, const char16_t*>{u"txtGrossPremium", u"10.00"},
                                  {u"txtServiceTaxPercentage", u"6"}, {u"txtServiceTaxAmount", u"0.60"},
                                  {u"txtTotalPremium", u"10.60"}, {u"txtRemark", u"ADJUSTED"}})
    El(id)->SetValue(value);
  Save(u"COVOPrem");
  EXPECT_EQ(r.GrossPremium, u"10.00");
  EXPECT_EQ(r.ServiceTaxAmount, u"0.60");
  EXPECT_EQ(r.TotalPremium, u"10.60");
  EXPECT_EQ(r.Remark, u"ADJUSTED");
}

// The named drivers of the grid; the insured's own row (the default name or the insured's name,
// case counting) gives identity, birth, licence and gender back to a personal insured.
TEST_F(SaveTabsTest, VehicleTabNamedDriversCopiedBackToTheInsured) {
  struct Case {
    const char16_t* insuredType;
    const char16_t* driverName;
    bool newIc;
    bool copied;
  };
  const Case cases[] = {
      {u"P", u"INSURED", true, true},   {u"P", u"TAN AH KOW", false, true},
      {u"P", u"Tan Ah Kow", true, false}, {u"C", u"INSURED", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.driverName));
    Reset();
    r.TransactionType = u"N";
    r.InsuredType = c.insuredType;
    r.Name = u"TAN AH KOW";
    r.NRIC = u"OLD-NEW";
    r.OldNRIC = u"OLD-OLD";
    r.DOB = u"01-Jan-1970";
    s.HasNewNRIC = c.newIc;
    r.NamedDrivers.NamedDriver = {c.driverName};
    r.NamedDrivers.ICNo = {u"800101145555"};
    r.NamedDrivers.DOB = {u"01-Jan-1980"};
    r.NamedDrivers.LicenceDate = {u"01-Jan-2000"};
    r.NamedDrivers.Gender = {u"F"};
    ShowTab(u"CNAAVeh.htm", u"COVVeh");
    // The row as the user leaves it (the restore shows the insured's own details in the insured's row).
    for (auto& box : El(u"divNPerson")->GetElementsByTagName(u"INPUT")) {
      if (box->Id() == u"txtICNo") box->SetValue(u"800101145555");
      if (box->Id() == u"txtDOB") box->SetValue(u"01-Jan-1980");
      if (box->Id() == u"txtLicenceDate") box->SetValue(u"01-Jan-2000");
    }
    Save(u"COVVeh");
    EXPECT_EQ(r.NamedDrivers.NamedDriver, TextList{c.driverName});
    EXPECT_EQ(r.NamedDrivers.DOB, TextList{u"01-Jan-1980"});
    EXPECT_EQ(r.LicenseDate, c.copied ? BStr(u"01-Jan-2000") : BStr());
    EXPECT_EQ(r.DOB, c.copied ? u"01-Jan-1980" : u"01-Jan-1970");
    EXPECT_EQ(r.NRIC, c.copied && c.newIc ? u"800101145555" : u"OLD-NEW");
    EXPECT_EQ(r.OldNRIC, c.copied && !c.newIc ? u"800101145555" : u"OLD-OLD");
  }
}

}  // namespace
}  // namespace pelmar::amendment::test
