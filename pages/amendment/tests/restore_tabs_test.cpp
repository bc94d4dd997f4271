// The state written back into the amendment's tab pages, on the family's page files: the display
// rules of each tab (address lines, an open cover's period, the licence box, the class group, the
// named persons, the tariff premium of a "D", the transfer fee, the extra loading) and the grids
// rebuilt with read-only rows.
#include <gtest/gtest.h>

#include "pages/amendment/tests/amendment_testkit.h"
#include "pages/toolkit/grids/claim.h"
#include "pages/toolkit/grids/driver.h"
#include "pages/toolkit/grids/ext_cover.h"

namespace pelmar::amendment::test {
namespace {

// Fixture for restoring the amendment's tabs. Each test shows a page file with ShowTab, sets
// fields on r and s, calls Restore for a tab id, and then reads the elements of the document in
// view.
class RestoreTabsTest : public AmendmentTest {
 protected:
  void SetUp() override {
    AmendmentTest::SetUp();
    // Registers the amendment page family, whose page files (CNAACov.htm and the others) the tests
    // show, and then calls Reset.
    fe.AddPageFamily(u"amendment");
    Reset();
  }
  // Shows the page file as the tab page in view, with the grids its load builds.
  dom::DocumentPtr ShowTab(const BStr& file, const BStr& tabId) {
    fe.Show(file);
    dom::DocumentPtr doc = fe.MainDocument();
    // The loaded page and the current tab are set together, so the restore and the grids built
    // below work on the page just shown.
    cx.LoadedPage = doc;
    s.CurrentPage = tabId;
    // The esExecuteCommand element is handed to the BuildHeader and BuildUI of whichever grid is
    // built.
    dom::ElementPtr command = doc->GetElementById(u"esExecuteCommand");
    // Only the vehicle, NCD and two premium tab ids build a grid. Any other id, such as COVOPrem
    // or COVCover, shows the page without touching the grid pointers, so an earlier show's grid
    // stays in place.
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
    } else if (tabId == u"COVPrem" || tabId == u"COVNPrem") {
      cx.ExtCoverGrid = std::make_unique<toolkit::grids::ExtCover>(cx);
      auto e = cx.Elements(toolkit::grids::GridKind::ExtCover);
      cx.ExtCoverGrid->BuildHeader(command, e.headerContainer);
      // The extended-cover grid's UI also takes s.ExtCoverCatalogue, so a test must set the
      // catalogue before calling ShowTab.
      cx.ExtCoverGrid->BuildUI(command, e.bodyContainer, s.ExtCoverCatalogue);
    }
    return doc;
  }
  dom::ElementPtr El(BStrView id) { return fe.MainDocument()->GetElementById(id); }
  BStr Value(BStrView id) { return El(id)->Value(); }
  BStr Text(BStrView id) { return El(id)->InnerText(); }
  // Passes the document in view at call time, so after another ShowTab the newly shown page is the
  // one that gets restored.
  void Restore(const BStr& tabId) { modCNAmendAdm::RestorePageState(cx, tabId, fe.MainDocument()); }
  // The selects of the grid's body rows, one per row's cover type / gender.
  std::vector<dom::ElementPtr> BodySelects(BStrView container) {
    // Collects every SELECT under the container. An empty result would let the Disabled loops pass
    // without checking anything, which is why the tariff test asserts that the list is not empty.
    return El(container)->GetElementsByTagName(u"SELECT");
  }
};

// Line breaks may be "\r\n" or "\n", even mixed in one address. An empty address empties all four
// boxes, and lines beyond the fourth are joined with spaces into the fourth box, so "D", "E" and
// "F" become "D E F".
TEST_F(RestoreTabsTest, AddressLinesFillTheFourBoxes) {
  struct Case {
    BStr address;
    BStr lines[4];
  };
  const Case cases[] = {
      {u"", {u"", u"", u"", u""}},
      {u"1 JALAN\r\nTAMAN\r\nKL", {u"1 JALAN", u"TAMAN", u"KL", u""}},
      {u"1 JALAN\nTAMAN\nKL\nSELANGOR", {u"1 JALAN", u"TAMAN", u"KL", u"SELANGOR"}},
      {u"A\r\nB\nC\r\nD", {u"A", u"B", u"C", u"D"}},
      // More than four lines: the fourth and the rest share the fourth box, so the save keeps them.
      {u"A\r\nB\r\nC\r\nD\r\nE\r\nF", {u"A", u"B", u"C", u"D E F"}},
  };
  ShowTab(u"CNAACov.htm", u"COVCover");
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.address));
    // The boxes are seeded with "old" before each case, so an empty expectation proves the restore
    // overwrote the box instead of leaving it alone.
    for (BStrView box : {u"txtAddress", u"txtAddress2", u"txtAddress3", u"txtAddress4"}) El(box)->SetValue(u"old");
    r.Address = c.address;
    Restore(u"COVCover");
    EXPECT_EQ(Value(u"txtAddress"), c.lines[0]);
    EXPECT_EQ(Value(u"txtAddress2"), c.lines[1]);
    EXPECT_EQ(Value(u"txtAddress3"), c.lines[2]);
    EXPECT_EQ(Value(u"txtAddress4"), c.lines[3]);
  }
}

TEST_F(RestoreTabsTest, CoverTabShowsTheStateWithItsDisplayRules) {
  ShowTab(u"CNAACov.htm", u"COVCover");
  El(u"cboTransactionType")->SetInnerHTML(u"<option value=N>N</option><option value=R>R</option>");
  El(u"cboClassCode")->SetInnerHTML(u"<option value=PC1>PC1</option><option value=CV1>CV1</option>");
  r.CoverNoteNumber = u"AB-000123";
  r.HouseTel = u"03-1234-567";
  r.VehicleNumber = u"wxy 1";
  r.ClassCode = u"CV1";
  r.LicenseDate = u"01-Jan-2000";
  r.GSTVehBizUse = u"0";
  El(u"optGSTRegisteredYes")->SetChecked(true);

  struct Case {
    const char* name;
    BStr type, vehicle, trailer, licenseDate;
    bool resetting;
    BStr expectedLicense, expectedEffective;
    // Each case sets s.OpenCoverVehicleNumber from this value, which is "New" unless the case
    // overrides it.
    BStr parameter1031 = u"New";
  };
  // A renewal shows years of driving instead of the date: from 01-Jan-2000 to the effective date
  // 14-Jun-2024 gives 24. A vehicle or trailer matching "New" in any case leaves the effective box
  // empty. An empty licence date leaves the box at "as page".
  const Case cases[] = {
      {"new: the licence date", u"N", u"WXY 1", u"", u"01-Jan-2000", false, u"01-Jan-2000", u"14-Jun-2024"},
      {"renewal: years of driving", u"R", u"WXY 1", u"", u"01-Jan-2000", false, u"24", u"14-Jun-2024"},
      {"during the reset: empty", u"R", u"WXY 1", u"", u"01-Jan-2000", true, u"", u"14-Jun-2024"},
      {"open cover vehicle, any case: no period", u"N", u"new", u"", u"", false, u"as page", u""},
      {"open cover trailer: no period", u"N", u"WXY 1", u"NeW", u"", false, u"as page", u""},
      // An installation without an open-cover number: no note is one, not even one without a trailer.
      {"no open-cover number: the period shown", u"N", u"WXY 1", u"", u"", false, u"as page", u"14-Jun-2024", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.OpenCoverVehicleNumber = c.parameter1031;
    // The box is reset each pass, so a case that does not write it shows "as page".
    El(u"txtLicenseDate")->SetValue(u"as page");
    r.TransactionType = c.type;
    r.VehicleNumber = c.vehicle;
    r.TrailerNumber = c.trailer;
    r.LicenseDate = c.licenseDate;
    s.ResetInProgress = c.resetting;
    // Both flag pairs are set to the opposite of the expected result before each restore. The
    // checks below then show that every Cover restore marks the factors changed, marks both tables
    // stale and drops both keep flags.
    s.PremiumFactorsChanged = s.TariffFactorsChanged = false;
    s.KeepTariffPremium = s.KeepBasicPremium = true;
    Restore(u"COVCover");
    EXPECT_EQ(Value(u"txtLicenseDate"), c.expectedLicense);
    EXPECT_EQ(Value(u"txtEffectiveDate"), c.expectedEffective);
    // The effective date held is the same in every case, including the cases whose box is left
    // empty.
    EXPECT_EQ(r.EffectiveDate, u"14-Jun-2024");
    EXPECT_TRUE(s.PremiumFactorsChanged && s.TariffFactorsChanged && s.ExtCoverTableStale && s.NCDTableStale);
    EXPECT_FALSE(s.KeepTariffPremium || s.KeepBasicPremium);
  }
  EXPECT_EQ(Value(u"txtCoverNoteNumber"), u"AB-000123");
  // The dashes are stripped from "03-1234-567", giving "031234567".
  EXPECT_EQ(Value(u"txtHouseTel"), u"031234567");
  EXPECT_EQ(Value(u"txtVehicleNumber"), u"WXY 1");
  EXPECT_EQ(Value(u"txtDateOfIssue"), u"14-Jun-2024");
  EXPECT_EQ(Value(u"txtTimeOfIssue"), u"10:00:00 AM");
  // The class group of the class clicked, the class set.
  EXPECT_TRUE(El(u"optCommercialCover")->Checked());
  // CV1 belongs to the commercial class list, so the commercial option is checked and the class
  // type becomes COMMERCIAL.
  EXPECT_EQ(Value(u"cboClassCode"), u"CV1");
  EXPECT_EQ(r.ClassType, u"COMMERCIAL");
  // GST: an empty registration leaves the options as the page had them; "0" checks No.
  EXPECT_TRUE(El(u"optGSTRegisteredYes")->Checked());
  EXPECT_TRUE(El(u"optGSTVehBizUseNo")->Checked());
  EXPECT_FALSE(El(u"optGSTVehBizUseYes")->Checked());
  EXPECT_TRUE(El(u"optFTZNo")->Checked());

  // On the locked page the option is disabled: the click still runs the page's handler for it.
  int motorcycleClicks = 0;
  // The option is disabled and carries a counting handler. The count of 1 shows that the restore
  // clicked it once anyway.
  El(u"optMotorcycleCover")->SetAttribute(u"disabled", u"disabled");
  El(u"optMotorcycleCover")->AttachEvent(u"onclick", [&motorcycleClicks] { ++motorcycleClicks; });
  El(u"cboClassCode")->SetInnerHTML(u"<option value=MC1>MC1</option>");
  r.ClassCode = u"MC1";
  Restore(u"COVCover");
  EXPECT_EQ(motorcycleClicks, 1);
  EXPECT_EQ(r.ClassType, u"MOTORCYCLE");
  EXPECT_EQ(Value(u"cboClassCode"), u"MC1");

  // A class in no list changes neither the class group nor the class.
  r.ClassCode = u"ZZ9";
  Restore(u"COVCover");
  EXPECT_EQ(motorcycleClicks, 1);
  EXPECT_EQ(r.ClassType, u"MOTORCYCLE");
  EXPECT_EQ(Value(u"cboClassCode"), u"MC1");
}

TEST_F(RestoreTabsTest, VehicleTabBringsTheInsuredsRowInLineAndShowsRowsReadOnly) {
  ShowTab(u"CNAAVeh.htm", u"COVVeh");
  r.Name = u"TAN AH KOW";
  r.NRIC = u"700102-14-5678";
  r.OldNRIC = u"A123";
  r.DOB = u"02-Jan-1970";
  r.Gender = u"M";
  r.DrivingLicenseNumber = u"L99";
  r.LicenseDate = u"01-Jan-2000";
  // With HasNewNRIC set, the insured's row takes the NRIC and not OldNRIC "A123".
  s.HasNewNRIC = true;
  r.Capacity = u"1598";
  r.VehicleUOMCode = u"C";
  r.Hazard = u"1";
  r.HR = u"";
  r.MaintenanceFrom = u"2024-01-05";
  NamedDriverGroup& d = r.NamedDrivers;
  d.NamedDriver = {u"TAN AH KOW", u"LIM"};
  d.ICNo = {u"", u"800101-01-1111"};
  d.DOB = {u"", u"01-Jan-1980"};
  d.LicenceDate = {u"", u"01-Jan-2001"};
  d.LicenceNo = {u"", u""};
  d.Gender = {u"", u"F"};
  d.Occupation = {u"", u""};
  d.Relationship = {u"", u""};
  // Row 0, named like r.Name, takes the insured's identity, date of birth, licence number, gender
  // and licence date. Row 1 keeps its own values.
  Restore(u"COVVeh");
  EXPECT_EQ(d.ICNo[0], u"700102-14-5678");
  EXPECT_EQ(d.DOB[0], u"02-Jan-1970");
  EXPECT_EQ(d.LicenceNo[0], u"L99");
  EXPECT_EQ(d.Gender[0], u"M");
  EXPECT_EQ(d.LicenceDate[0], u"01-Jan-2000");
  EXPECT_EQ(d.ICNo[1], u"800101-01-1111");
  EXPECT_EQ(cx.DriverGrid_->GetNoOfDrivers(), 2);
  // Every select in the named-person rows is disabled, and the delete link is hidden below, so the
  // rebuilt rows are read-only.
  for (const auto& select : BodySelects(u"divNPerson")) EXPECT_TRUE(select->Disabled());
  // With unit "C" the capacity 1598 gets a thousands separator and no decimals.
  EXPECT_EQ(Value(u"txtCapacity"), u"1,598");
  // The stored "2024-01-05" is shown as 05-Jan-2024. The empty HR value ends with the No option
  // checked.
  EXPECT_EQ(Value(u"txtMaintenanceFrom"), u"05-Jan-2024");
  EXPECT_EQ(Value(u"txtMaintenanceTo"), u"");
  EXPECT_TRUE(El(u"optHazardYes")->Checked());
  EXPECT_TRUE(El(u"optHRNo")->Checked());
  EXPECT_EQ(El(u"lnkDeleteNPerson")->GetStyle().Visibility(), u"hidden");

  // A company: the insured's row shows no identity and gender "C"; a measured capacity has decimals.
  fe.Show(u"CNAACov.htm");
  ShowTab(u"CNAAVeh.htm", u"COVVeh");
  r.InsuredType = u"C";
  r.VehicleUOMCode = u"T";
  // One row, with every column set to "x", so the company rule's effect on each column can be
  // seen.
  d.NamedDriver = {u"TAN AH KOW"};
  for (TextList* l : {&d.ICNo, &d.DOB, &d.LicenceDate, &d.LicenceNo, &d.Gender, &d.Occupation, &d.Relationship})
    l->assign(1, u"x");
  Restore(u"COVVeh");
  EXPECT_EQ(d.ICNo[0], u"");
  EXPECT_EQ(d.DOB[0], u"");
  EXPECT_EQ(d.Gender[0], u"C");
  // With unit "T" the same 1598 is shown with two decimals.
  EXPECT_EQ(Value(u"txtCapacity"), u"1,598.00");
}

TEST_F(RestoreTabsTest, TariffPremiumTabRules) {
  // Catalogue entries hold their fields separated by U+FFFE.
  s.ExtCoverCatalogue = {u"WS\uFFFEWindscreen\uFFFE15\uFFFE0\uFFFE50\uFFFEP",
                         u"AN\uFFFEAdd named\uFFFE0\uFFFE20\uFFFE10\uFFFEF"};
  struct Case {
    const char* name;
    BStr type, extraLoading;
    BStr tariff, label, allRider, transferFee, gross;
  };
  // "D" shows a tariff premium of 0.00. In the "T" case, with a loading of 150, the label reads
  // Extra Loading and the box shows 150.00 instead of 30.00. R and D show the gross premium of
  // 900, while T and E show the extension gross of 80.
  const Case cases[] = {
      {"renewal", u"R", u"0", u"1,234.50", u"All Rider Premium", u"30.00", u"0.00", u"900.00"},
      {"deletion shows no tariff premium", u"D", u"0", u"0.00", u"All Rider Premium", u"30.00", u"0.00", u"900.00"},
      {"transfer keeps its fee", u"T", u"150", u"1,234.50", u"Extra Loading", u"150.00", u"25.00", u"80.00"},
      {"extension", u"E", u"0", u"1,234.50", u"All Rider Premium", u"30.00", u"0.00", u"80.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The page is shown anew in each case, so each restore starts from a freshly loaded page and a
    // new grid.
    ShowTab(u"CNAAPrm.htm", u"COVPrem");
    r.TransactionType = c.type;
    r.TariffPremium = u"1234.5";
    r.AllRiderPremium = u"30";
    r.ExtraLoadingAmount = c.extraLoading;
    r.TransferFee = u"25";
    r.GrossPremium = u"900";
    r.ExtensionGrossPremium = u"80";
    r.ExtendedCovers.ExtCode = {u"WS", u"AN"};
    r.ExtendedCovers.ExtSumInsured = {u"1000", u"0"};
    r.ExtendedCovers.ExtPercentage = {u"15", u"0"};
    r.ExtendedCovers.ExtPremium = {u"150", u"20"};
    r.ExtendedCovers.ExtMethod = {u"P", u"F"};
    r.ExtendedCovers.ExtMinPremium = {u"50", u"10"};
    s.UserInExtPrm = {false, true};
    Restore(u"COVPrem");
    EXPECT_EQ(Value(u"txtTariffPremium"), c.tariff);
    EXPECT_EQ(El(u"lblAllRider")->InnerHTML(), c.label);
    EXPECT_EQ(Value(u"txtAllRiderPremium"), c.allRider);
    EXPECT_EQ(Text(u"lblTransferFee"), c.transferFee);
    EXPECT_EQ(Text(u"lblGrossPremium"), c.gross);
    EXPECT_EQ(Value(u"txtStampDuty"), u"10.00");
    // Only "T" keeps the held fee of "25" and shows it as 25.00. Every other type rewrites the fee
    // to "0.00".
    EXPECT_EQ(r.TransferFee, c.type == u"T" ? u"25" : u"0.00");
    // The covers as read-only rows; method and minimum premium emptied, one entry per cover.
    EXPECT_EQ(cx.ExtCoverGrid->GetNoOfExtCover(), 2);
    auto selects = BodySelects(u"divExtCover");
    ASSERT_FALSE(selects.empty());
    for (const auto& select : selects) EXPECT_TRUE(select->Disabled());
    EXPECT_EQ(r.ExtendedCovers.ExtMethod, (TextList{u"", u""}));
    EXPECT_EQ(r.ExtendedCovers.ExtMinPremium, (TextList{u"", u""}));
    EXPECT_EQ(El(u"lnkExtDelete")->GetStyle().Visibility(), u"hidden");
  }
}

TEST_F(RestoreTabsTest, RatedAndOtherPremiumTabs) {
  ShowTab(u"CNAANPrm.htm", u"COVNPrem");
  // On the rated premium tab a "D" still shows the tariff premium, and the transfer fee stays "25"
  // in the entry.
  r.TransactionType = u"D";
  r.TariffPremium = u"1234.5";
  r.BasicPremium = u"800";
  r.RMTRate = u"95";
  r.TransferFee = u"25";
  Restore(u"COVNPrem");
  EXPECT_EQ(Value(u"txtTariffPremium"), u"1,234.50");
  EXPECT_EQ(Value(u"txtBasicPremium"), u"800.00");
  EXPECT_EQ(Value(u"txtRMTRate"), u"95");
  EXPECT_EQ(Text(u"lblTransferFee"), u"25.00");
  EXPECT_EQ(r.TransferFee, u"25");
  // This test sets no extended covers, so the grid built by ShowTab has no rows.
  EXPECT_EQ(cx.ExtCoverGrid->GetNoOfExtCover(), 0);

  // COVOPrem builds no grid. Only the gross premium is formatted; the percentage and the remark
  // are shown as held.
  ShowTab(u"CNAAOPrm.htm", u"COVOPrem");
  r.GrossPremium = u"1000";
  r.ServiceTaxPercentage = u"6";
  r.Remark = u"ADJUSTED";
  Restore(u"COVOPrem");
  EXPECT_EQ(Value(u"txtGrossPremium"), u"1,000.00");
  EXPECT_EQ(Value(u"txtServiceTaxPercentage"), u"6");
  EXPECT_EQ(Value(u"txtRemark"), u"ADJUSTED");
}

TEST_F(RestoreTabsTest, NCDTabByItsTabIdOnly) {
  ShowTab(u"CNAAClm.htm", u"COVNCD");
  // Each NCD row is a value and its text joined by U+FFFE. The ex-NCD select filled from them is
  // what allows the value "25" to be chosen.
  s.NCDTable = {u"0\uFFFE0%", u"25\uFFFE25%", u"30\uFFFE30%"};
  r.HasExInsurer = true;
  r.ExInsurer = u"OLD INSURER";
  r.ExNCD = u"25";
  r.Claims.ClaimDate = {u"01-Jan-2023", u"02-Feb-2023"};
  r.Claims.VehicleNo = {u"WXY 1", u"WXY 1"};
  r.Claims.Insurer = {u"A", u"B"};
  r.Claims.NatureOfLoss = {u"OD", u"TP"};
  r.Claims.Amount = {u"100", u"200"};

  // "CNAAClaims" is not the id this restore acts on, so neither the ex-insurer box nor the claim
  // grid is filled.
  modCNAmendAdm::RestorePageState(cx, u"CNAAClaims", fe.MainDocument());
  EXPECT_EQ(Value(u"txtExInsurer"), u"");
  EXPECT_EQ(cx.ClaimGrid_->GetNoOfClaims(), 0);

  Restore(u"COVNCD");
  EXPECT_TRUE(El(u"optExInsurerYes")->Checked());
  EXPECT_EQ(Value(u"txtExInsurer"), u"OLD INSURER");
  EXPECT_EQ(Value(u"cboExNCD"), u"25");
  EXPECT_EQ(cx.ClaimGrid_->GetNoOfClaims(), 2);
  EXPECT_EQ(El(u"lnkAccDelete")->GetStyle().Visibility(), u"hidden");

  // Without a previous insurer only the NCD list is emptied; the boxes keep what the page has.
  r.HasExInsurer = false;
  El(u"txtExInsurer")->SetValue(u"typed");
  Restore(u"COVNCD");
  EXPECT_TRUE(El(u"optExInsurerNo")->Checked());
  EXPECT_EQ(Value(u"txtExInsurer"), u"typed");
  EXPECT_EQ(Value(u"cboExNCD"), u"");
  EXPECT_EQ(cx.ClaimGrid_->GetNoOfClaims(), 2);
}

}  // namespace
}  // namespace pelmar::amendment::test
