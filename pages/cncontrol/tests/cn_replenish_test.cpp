// CNReplenish: the cover-note and payment tables of the confirmation page, drawn on the page as it
// loads them and driven through their caption links and rows as the user clicks them.
#include <algorithm>

#include "pages/cncontrol/tests/replen_testkit.h"
#include "platform/automation/vb.h"

namespace pelmar::cncontrol::test {
namespace {

using Texts = std::vector<BStr>;

class CNReplenishTest : public ReplenTest {
 protected:
  void SetUp() override {
    ReplenTest::SetUp();
    OpenPage();
  }
  const grids::ConfirmationTable& CN() { return Tables().CNTable(); }
  const grids::ConfirmationTable& Pay() { return Tables().PayTable(); }
  // "date|number|vehicle|premium|GST|OTC|commission|GST commission|amount" per row.
  void AddCN(const Texts& rows) {
    for (const auto& row : rows) {
      auto f = SplitText(row, u"|");
      Tables().AddCNDetails(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]);
    }
  }
  // "mode|bank|cheque|date|amount|remark" per row.
  void AddPay(const Texts& rows) {
    for (const auto& row : rows) {
      auto f = SplitText(row, u"|");
      Tables().AddPayDetails(f[0], f[1], f[2], f[3], f[4], f[5]);
    }
  }
  void BuildTotals() {
    Tables().BuildCNTotal(El(u"esExecuteCommand"), El(u"divCNFoot"));
    Tables().BuildPayTotal(El(u"esExecuteCommand"), El(u"divPayFoot"));
  }
  SubmissionTotals& Sums() { return Component().Totals; }
};

TEST_F(CNReplenishTest, CaptionTablesHoldTheLinksAndHiddenMarkersInTheSecondRow) {
  auto cnRows = CN().HeaderTable()->Rows();
  ASSERT_EQ(cnRows.size(), 2u);
  EXPECT_TRUE(cnRows[0]->Cells().empty());
  EXPECT_EQ(cnRows[1]->Id(), u"Header");
  EXPECT_EQ(cnRows[1]->ClassName(), u"clsLinkHeader");
  auto cn = cnRows[1]->Cells();
  ASSERT_EQ(cn.size(), 11u);
  EXPECT_EQ(cn[0]->All(u"ttlCNDate")->InnerText(), u"Cover Note Date");
  EXPECT_EQ(Marker(CN(), u"ttlCNTri1"), u"hidden Images/triangleup.gif");
  EXPECT_EQ(Marker(CN(), u"ttlCNTri4"), u"hidden images/triangleup.gif");
  EXPECT_EQ(cn[5]->Children().size(), 1u);  // marker only
  EXPECT_EQ(cn[5]->GetAttribute(u"tabIndex"), u"");
  EXPECT_EQ(cn[3]->GetAttribute(u"tabIndex"), u"-1");
  EXPECT_EQ(cn[3]->GetAttribute(u"align"), u"right");
  EXPECT_EQ(cn[7]->GetAttribute(u"width"), u"11%");
  EXPECT_EQ(cn[9]->All(u"ttlCNAmount")->GetAttribute(u"onClicked"),
            u"esExecuteCommand.innerText='CNAmount_OnClicked{#+#}' + event.srcElement.id + '{#,#}0';"
            u"esExecuteCommand.click();");
  auto pay = Pay().HeaderTable()->Rows().at(1)->Cells();
  ASSERT_EQ(pay.size(), 8u);
  EXPECT_EQ(pay[2]->All(u"ttlChequeNum")->InnerText(), u"Cheque Number");
  EXPECT_EQ(pay[5]->GetAttribute(u"tabIndex"), u"-1");
  EXPECT_EQ(pay[6]->GetAttribute(u"align"), u"left");
  EXPECT_EQ(pay[7]->Id(), u"Blank");
  EXPECT_EQ(Marker(Pay(), u"ttlPayTri5"), u"hidden images/triangleup.gif");
  EXPECT_EQ(El(u"CNHead")->GetStyle().Get(u"height"), u"18px");
  EXPECT_EQ(El(u"PayScroll")->GetStyle().Get(u"height"), u"10%");
  EXPECT_EQ(CN().BodyTable()->GetStyle().Get(u"tableLayout"), u"fixed");
  EXPECT_EQ(CN().SortAscending(), std::vector<bool>(8, true));
}

TEST_F(CNReplenishTest, CoverNoteScrollAreaFollowsTheClientHeight) {
  struct Case {
    std::int16_t height;
    const char16_t* area;
  };
  for (const Case& c : {Case{600, u"40%"}, Case{0, u"27%"}, Case{1, u"40%"}, Case{2, u"27%"}, Case{3, u"40%"}}) {
    Component().CNReplenClientHeight = c.height;
    ASSERT_TRUE(Tables().BuildCNTable(El(u"esExecuteCommand"), El(u"divCNTable")));
    EXPECT_EQ(El(u"CNScroll")->GetStyle().Get(u"height"), c.area) << c.height;
  }
  // A rebuild leaves only the new table in the container.
  EXPECT_EQ(El(u"divCNTable")->Children().size(), 1u);
}

TEST_F(CNReplenishTest, RowsShowFormattedValuesAndFeedTheTotals) {
  AddCN({u"2004-01-05|CN001|WAA1234|1234.5|74.07|9.99|185.18|11.11|1049.32",
         u"|CN002|WBB5|||1||||", u"not a date|CN003|X|-5|0|0|0|0|-5"});
  AddPay({u"E|MBB|C123|5/1/2004|1234.5|first", u"e|||||", u"|||||", u"W|||||online"});
  EXPECT_EQ(Ids(CN()), (Texts{u"Row1", u"Row2", u"Row3"}));
  EXPECT_EQ(Classes(CN()), (Texts{u"clsOddRow", u"clsEvenRow", u"clsOddRow"}));
  EXPECT_EQ(Column(CN(), u"CNDate"), (Texts{u"05-Jan-2004", u"", u"not a date"}));
  EXPECT_EQ(Column(CN(), u"TotalPremium"), (Texts{u"1,234.50", u"", u"-5.00"}));
  EXPECT_EQ(Column(CN(), u"CNAmount"), (Texts{u"1,049.32", u"", u"-5.00"}));
  // The OTC amount is in no cell.
  for (const auto& row : BodyRows(CN())) {
    ASSERT_EQ(row->Cells().size(), 11u);
    EXPECT_EQ(row->InnerText().find(u"9.99"), BStr::npos);
  }
  EXPECT_EQ(Column(Pay(), u"PayMode"), (Texts{u"CREDIT CARD", u"", u"", u"ONLINE PAYMENT"}));
  EXPECT_EQ(Column(Pay(), u"ChequeDate"), (Texts{u"05-Jan-2004", u"", u"", u""}));
  EXPECT_EQ(Column(Pay(), u"PaymentAmount"), (Texts{u"1,234.50", u"", u"", u""}));
  EXPECT_EQ(Ids(Pay()), (Texts{u"Row1", u"Row2", u"Row3", u"Row4"}));
  EXPECT_EQ(BodyRows(Pay())[3]->GetAttribute(u"onClicked"),
            u"esExecuteCommand.innerText='PayRow_Clicked{#+#}' + event.srcElement.id + '{#,#}4';"
            u"esExecuteCommand.click();");
  BuildTotals();
  EXPECT_EQ(TotalCell(CN(), u"ttlCNTotal"), u"TOTAL");
  EXPECT_EQ(TotalCell(CN(), u"SUMTotalPremium"), u"1,229.50");
  EXPECT_EQ(TotalCell(CN(), u"SUMGSTPremium"), u"74.07");
  EXPECT_EQ(TotalCell(CN(), u"SUMCommission"), u"185.18");
  EXPECT_EQ(TotalCell(CN(), u"SUMGSTCommission"), u"11.11");
  EXPECT_EQ(TotalCell(CN(), u"SUMCNAmount"), u"1,044.32");
  EXPECT_EQ(TotalCell(Pay(), u"SUMPaymentAmount"), u"1,234.50");
  EXPECT_EQ(CN().TotalTable()->Rows().at(1)->ClassName(), u"clsNormHeader");
  EXPECT_TRUE(BoxTexts().empty());
}

// Each date and amount cell shows what Format gives with "dd-MMM-yyyy" and "###,##0.00", and an
// amount sorted back into its cell shows what it showed before (the number going through its plain
// text where that text would not give it back exactly).
TEST_F(CNReplenishTest, CellsShowWhatTheFormatPatternsGive) {
  const Texts dates = {u"2004-01-05", u"5/1/2004 13:45", u"29-Feb-2000", u"31/12/1899", u"1/1/100", u"31-Dec-9999",
                       u"5/1/04", u"12 March 1950 23:59:59"};
  const Texts amounts = {u"0.005", u"2.675", u"-0.004", u"1e3", u"12345678901.235", u"1,234.5", u"-1234567.891",
                         u"123456789012345.67", u"  42  ", u"0", u"1234.5", u"-60", u"0.05", u"007.10", u"-0.00",
                         u"999999999999999", u"123456789012.34", u"-1000000", u"100", u"1.", u".5", u"-.25"};
  Texts rows;
  for (std::size_t i = 0; i < std::max(dates.size(), amounts.size()); ++i) {
    const BStr date = i < dates.size() ? dates[i] : u"";
    const BStr amount = i < amounts.size() ? amounts[i] : u"";
    const BStr number = (i < 10 ? u"N0" : u"N") + ToText(static_cast<long long>(i));
    rows.push_back(date + u"|" + number + u"|V|" + amount + u"|" + amount + u"|0|" + amount + u"|" + amount + u"|" +
                   amount);
  }
  AddCN(rows);
  auto shownDate = [](const BStr& text) -> BStr {
    if (text.empty() || !vb::IsDate(Variant(text))) return text;
    return vb::Format(Variant::Date(vb::CDate(Variant(text))), u"dd-MMM-yyyy");
  };
  auto shownAmount = [](const BStr& text) -> BStr {
    if (text.empty() || !vb::IsNumeric(Variant(text))) return text;
    return vb::Format(Variant(vb::CDbl(Variant(text))), u"###,##0.00");
  };
  Texts wantDates, wantAmounts;
  for (const auto& row : rows) {
    auto f = SplitText(row, u"|");
    wantDates.push_back(shownDate(f[0]));
    wantAmounts.push_back(shownAmount(f[3]));
  }
  EXPECT_EQ(Column(CN(), u"CNDate"), wantDates);
  EXPECT_EQ(Column(CN(), u"TotalPremium"), wantAmounts);
  EXPECT_EQ(Column(CN(), u"CNAmount"), wantAmounts);
  double sum = 0;
  for (const auto& shown : wantAmounts)
    if (!shown.empty()) sum += vb::CDbl(Variant(shown));
  EXPECT_EQ(Sums().TotalPremium, sum);
  // Sorted by number (the order the rows were added): each shown amount read, written as plain
  // text and shown again.
  ClickCaption(CN(), u"ttlCNNum");
  Texts wantSorted;
  for (const auto& shown : wantAmounts)
    wantSorted.push_back(shownAmount(vb::CStr(Variant(shown.empty() ? 0.0 : vb::CDbl(Variant(shown))))));
  EXPECT_EQ(Column(CN(), u"TotalPremium"), wantSorted);
  EXPECT_EQ(Column(CN(), u"CNAmount"), wantSorted);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(CNReplenishTest, EmptyTablesTotalZero) {
  BuildTotals();
  for (const char16_t* id : {u"SUMTotalPremium", u"SUMGSTPremium", u"SUMCommission", u"SUMGSTCommission", u"SUMCNAmount"})
    EXPECT_EQ(TotalCell(CN(), id), u"0.00");
  EXPECT_EQ(TotalCell(Pay(), u"SUMPaymentAmount"), u"0.00");
}

TEST_F(CNReplenishTest, AnAmountThatIsNoNumberLeavesNothingOfItsRow) {
  AddCN({u"|CN1||100|||||", u"|CN2||200|x7||||"});
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_NE(BoxTexts()[0].find(u"Type mismatch"), BStr::npos);
  EXPECT_EQ(Column(CN(), u"CNNum"), (Texts{u"CN1"}));
  EXPECT_EQ(Sums().TotalPremium, 100);
  // The next row takes the number the failed one would have had.
  AddCN({u"|CN3||1|||||"});
  EXPECT_EQ(Ids(CN()), (Texts{u"Row1", u"Row2"}));
  AddPay({u"C||||abc|"});
  EXPECT_TRUE(BodyRows(Pay()).empty());
  EXPECT_EQ(Sums().PaymentAmount, 0);
}

TEST_F(CNReplenishTest, ClearingRowsAndTotals) {
  AddCN({u"|A||10|1||2|3|4"});
  AddPay({u"C||||50|"});
  BuildTotals();
  // The payment total keeps its sum while the payment table still has rows.
  Tables().ClearPayTotal();
  EXPECT_EQ(Sums().PaymentAmount, 50);
  EXPECT_EQ(Pay().TotalTable()->Rows().size(), 1u);
  Tables().ClearPayTable();
  Tables().BuildPayTotal(El(u"esExecuteCommand"), El(u"divPayFoot"));
  Tables().ClearPayTotal();
  EXPECT_EQ(Sums().PaymentAmount, 0);
  Tables().ClearCNTotal();
  EXPECT_EQ(Sums().TotalPremium + Sums().GSTPremium + Sums().Commission + Sums().GSTCommission + Sums().CNAmount, 0);
  EXPECT_FALSE(CN().TotalBuilt());
  Tables().ClearCNTotal();  // nothing left to clear
  Tables().ClearCNTable();
  EXPECT_TRUE(BodyRows(CN()).empty());
  EXPECT_EQ(CN().RowCount(), 0);

  // Before its table is built, an add draws nothing and adds nothing.
  grids::CNReplenish unbuilt(Component());
  EXPECT_FALSE(unbuilt.AddCNDetails(u"", u"A", u"", u"5", u"", u"", u"", u"", u""));
  EXPECT_FALSE(unbuilt.AddPayDetails(u"C", u"", u"", u"", u"5", u""));
  unbuilt.ClearCNTable();
  unbuilt.ResetCNSort();
  EXPECT_EQ(Sums().TotalPremium, 0);
  EXPECT_FALSE(unbuilt.BuildCNHead(El(u"esExecuteCommand"), nullptr));
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(CNReplenishTest, RowClicksMoveTheHighlight) {
  AddCN({u"|1|||||||", u"|2|||||||", u"|3|||||||", u"|4|||||||", u"|5|||||||"});
  AddPay({u"C|||||", u"Q|||||"});
  ClickRow(CN(), 3);
  ClickRow(CN(), 5);
  EXPECT_EQ(Classes(CN()), (Texts{u"clsOddRow", u"clsEvenRow", u"clsOddRow", u"clsEvenRow", u"clsHighliteRow"}));
  ClickRow(CN(), 5);
  EXPECT_EQ(Classes(CN())[4], u"clsHighliteRow");
  EXPECT_EQ(CN().SelectedRow(), 5);
  // The payment table keeps its own highlight.
  ClickRow(Pay(), 2);
  EXPECT_EQ(Classes(Pay()), (Texts{u"clsOddRow", u"clsHighliteRow"}));
  EXPECT_EQ(CN().SelectedRow(), 5);
  // A row command without a number: the error box, nothing highlighted.
  El(u"esExecuteCommand")->SetInnerText(u"CNRow_Clicked{#+#}x");
  El(u"esExecuteCommand")->Click();
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(CN().SelectedRow(), 5);
  // After a clear the number survives; a later click gives that row its parity class back.
  Tables().ClearCNTable();
  AddCN({u"|a|||||||", u"|b|||||||", u"|c|||||||", u"|d|||||||", u"|e|||||||"});
  ClickRow(CN(), 1);
  EXPECT_EQ(Classes(CN()), (Texts{u"clsHighliteRow", u"clsEvenRow", u"clsOddRow", u"clsEvenRow", u"clsOddRow"}));
}

TEST_F(CNReplenishTest, CaptionSortsKeepOneDirectionPerColumn) {
  AddCN({u"01-Mar-2004|9|b|300|3|0|30|0|270", u"|10|B|100|1|0|10|0|90", u"05-Jan-2004|9a|a|200|2|0|20|0|"});
  struct Step {
    const char16_t* link;
    Texts numbers;                // the cover-note numbers top to bottom after the click
    const char16_t* markerShown;  // "" for none
    const char16_t* picture;
  };
  const Step steps[] = {
      {u"ttlTotalPremium", {u"10", u"9a", u"9"}, u"ttlCNTri4", u"images/triangleup.gif"},
      {u"ttlTotalPremium", {u"9", u"9a", u"10"}, u"ttlCNTri4", u"images/triangledown.gif"},
      // Texts by character code: "10" before "9", upper case before lower case.
      {u"ttlCNNum", {u"10", u"9", u"9a"}, u"ttlCNTri2", u"images/triangleup.gif"},
      {u"ttlVehNum", {u"10", u"9a", u"9"}, u"ttlCNTri3", u"images/triangleup.gif"},
      // The empty date first; the date column's own flag is still ascending.
      {u"ttlCNDate", {u"10", u"9a", u"9"}, u"ttlCNTri1", u"images/triangleup.gif"},
      {u"ttlCNDate", {u"9", u"9a", u"10"}, u"ttlCNTri1", u"images/triangledown.gif"},
      // No marker of its own: every marker hidden.
      {u"ttlGSTPremium", {u"10", u"9a", u"9"}, u"", u""},
      {u"ttlCommision", {u"10", u"9a", u"9"}, u"ttlCNTri5", u"images/triangleup.gif"},
      // The empty amount counts as 0.
      {u"ttlCNAmount", {u"9a", u"10", u"9"}, u"ttlCNTri6", u"images/triangleup.gif"},
  };
  for (const Step& step : steps) {
    ClickCaption(CN(), step.link);
    EXPECT_EQ(Column(CN(), u"CNNum"), step.numbers) << ToUtf8(step.link);
    for (const char16_t* marker : {u"ttlCNTri1", u"ttlCNTri2", u"ttlCNTri3", u"ttlCNTri4", u"ttlCNTri5", u"ttlCNTri6"}) {
      const bool shown = BStr(marker) == step.markerShown;
      EXPECT_EQ(CN().HeaderTable()->All(marker)->GetStyle().Get(u"visibility"), shown ? u"visible" : u"hidden")
          << ToUtf8(step.link) << " " << ToUtf8(marker);
      if (shown) {
        EXPECT_EQ(CN().HeaderTable()->All(marker)->GetAttribute(u"src"), step.picture);
      }
    }
  }
  EXPECT_TRUE(BoxTexts().empty());
  // Redrawn rows: renumbered, parity by position, the empty amount as 0.00 and the empty date empty.
  EXPECT_EQ(Ids(CN()), (Texts{u"Row1", u"Row2", u"Row3"}));
  EXPECT_EQ(Classes(CN()), (Texts{u"clsOddRow", u"clsEvenRow", u"clsOddRow"}));
  EXPECT_EQ(Column(CN(), u"CNAmount"), (Texts{u"0.00", u"90.00", u"270.00"}));
  EXPECT_EQ(Column(CN(), u"CNDate"), (Texts{u"05-Jan-2004", u"", u"01-Mar-2004"}));
  // A reset hides the marker and makes the next sort of any column ascending.
  Tables().ResetCNSort();
  EXPECT_EQ(Marker(CN(), u"ttlCNTri6"), u"hidden images/triangleup.gif");
  ClickCaption(CN(), u"ttlTotalPremium");
  EXPECT_EQ(Column(CN(), u"CNNum"), (Texts{u"10", u"9a", u"9"}));
  // After a sort a click highlights the row at that position in the new order.
  ClickRow(CN(), 1);
  EXPECT_EQ(BodyRows(CN())[0]->All(u"CNNum")->InnerText(), u"10");
  EXPECT_EQ(Classes(CN())[0], u"clsHighliteRow");
}

TEST_F(CNReplenishTest, SortsAddTheirRowsToTheSumsAgainAndKeepEqualKeysInOrder) {
  AddPay({u"Q|B1|1|01-Jan-2004|10|r1", u"E|B2|2|01-Jan-2004|10|r2", u"C|B3|3||10|r3"});
  ASSERT_EQ(Sums().PaymentAmount, 30);
  ClickCaption(Pay(), u"ttlPaymentAmount");  // all equal: the order stays, ascending and descending
  EXPECT_EQ(Column(Pay(), u"Remarks"), (Texts{u"r1", u"r2", u"r3"}));
  ClickCaption(Pay(), u"ttlPaymentAmount");
  EXPECT_EQ(Column(Pay(), u"Remarks"), (Texts{u"r1", u"r2", u"r3"}));
  EXPECT_EQ(Sums().PaymentAmount, 90);
  ClickCaption(Pay(), u"ttlPayMode");  // by the shown text: CASH, CHEQUE, CREDIT CARD
  EXPECT_EQ(Column(Pay(), u"PayMode"), (Texts{u"CASH", u"CHEQUE", u"CREDIT CARD"}));
  EXPECT_EQ(Marker(Pay(), u"ttlPayTri1"), u"visible images/triangleup.gif");
  ClickCaption(Pay(), u"ttlChequeDate");
  EXPECT_EQ(Column(Pay(), u"ChequeDate"), (Texts{u"", u"01-Jan-2004", u"01-Jan-2004"}));
  EXPECT_EQ(Column(Pay(), u"Remarks"), (Texts{u"r3", u"r1", u"r2"}));
}

// A row changed after it was added (a cell put in front, a cell's text made markup) still gives
// each column the text of the cell with its id.
TEST_F(CNReplenishTest, SortsReadChangedRowsByTheirCellIds) {
  AddCN({u"01-Jan-2004|a|A|300|0|0|0|0|0", u"02-Jan-2004|b|B|100|0|0|0|0|0", u"03-Jan-2004|c|C|200|0|0|0|0|0"});
  BodyRows(CN()).at(1)->InsertCell(0)->SetInnerText(u"999");
  BodyRows(CN()).at(2)->All(u"TotalPremium")->SetInnerHTML(u"<B>2</B>00.00");
  ClickCaption(CN(), u"ttlTotalPremium");
  EXPECT_EQ(Column(CN(), u"CNNum"), (Texts{u"b", u"c", u"a"}));
  EXPECT_EQ(Column(CN(), u"TotalPremium"), (Texts{u"100.00", u"200.00", u"300.00"}));
  EXPECT_EQ(Column(CN(), u"CNDate"), (Texts{u"02-Jan-2004", u"03-Jan-2004", u"01-Jan-2004"}));
  for (const auto& row : BodyRows(CN())) EXPECT_EQ(row->Cells().size(), 11u);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(CNReplenishTest, CaptionClicksOnShortTablesOrUnreadableCellsChangeNothing) {
  ClickCaption(CN(), u"ttlCNDate");
  AddCN({u"01-Jan-2004|1|||||||"});
  ClickCaption(CN(), u"ttlCNDate");
  EXPECT_EQ(CN().SortAscending()[0], true);
  EXPECT_EQ(Marker(CN(), u"ttlCNTri1"), u"hidden Images/triangleup.gif");
  // A date cell that is no date: the error box, the rows as they were, the flag kept.
  AddCN({u"someday|2|||||||"});
  ClickCaption(CN(), u"ttlCNNum");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(Column(CN(), u"CNNum"), (Texts{u"1", u"2"}));
  EXPECT_EQ(CN().SortAscending()[1], true);
}

}  // namespace
}  // namespace pelmar::cncontrol::test
