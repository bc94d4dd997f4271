// CNIssue: the issuance history table on the issuance page, driven through its caption links and
// rows as the user clicks them.
#include "pages/cncontrol/grids/cn_issue.h"
#include "pages/cncontrol/pages/cnc_issue.h"
#include "pages/cncontrol/tests/cncontrol_testkit.h"

namespace pelmar::cncontrol::test {
namespace {

class CNIssueTest : public CNControlTest {
 protected:
  void SetUp() override {
    CNControlTest::SetUp();
    Open(u"CNCIssue.htm");
    // The history area is shown once a history is read; these tests fill the table themselves.
    El(u"divTable")->SetStyle(u"visibility", u"visible");
  }
  grids::CNIssue& Grid() { return *Page<CNCIssue>().History(); }
  void Add(const std::vector<BStr>& rows) {
    for (const auto& row : rows) {
      auto f = SplitText(row, u"|");
      Grid().AddCNHistDet(f[0], f[1], f[2], f[3], f[4]);
    }
  }
  std::vector<dom::ElementPtr> BodyRows() { return Grid().BodyTable()->Rows(); }
  // One column of the body, top to bottom.
  std::vector<BStr> Column(BStrView cellId) {
    std::vector<BStr> texts;
    for (const auto& row : BodyRows()) texts.push_back(row->All(cellId)->InnerText());
    return texts;
  }
  std::vector<BStr> Classes() {
    std::vector<BStr> classes;
    for (const auto& row : BodyRows()) classes.push_back(row->ClassName());
    return classes;
  }
  void ClickCaption(BStrView linkId) { dom::user::Click(Grid().HeaderTable()->All(linkId)); }
  void ClickRow(int n) { dom::user::Click(BodyRows().at(static_cast<std::size_t>(n - 1))->All(u"CNSerialCode")); }
  // The marker of a column: its visibility and picture.
  BStr Arrow(int column) {
    auto image = Grid().HeaderTable()->All(u"imgTriangle" + ToText(column));
    return image->GetStyle().Get(u"visibility") + u" " + image->GetAttribute(u"src");
  }
};

TEST_F(CNIssueTest, BuildsTheCaptionRowAfterAnEmptyHeadRowAndSizesTheScrollArea) {
  ASSERT_TRUE(Grid().HeadBuilt());
  ASSERT_TRUE(Grid().TableBuilt());
  auto rows = Grid().HeaderTable()->Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[0]->Cells().empty());
  EXPECT_EQ(rows[1]->Id(), u"Header");
  EXPECT_EQ(rows[1]->ClassName(), u"clsLinkHeader");
  ASSERT_EQ(rows[1]->Cells().size(), 5u);
  EXPECT_EQ(rows[1]->All(u"ttlCNDate")->InnerText(), u"Issuance Date  ");
  EXPECT_EQ(rows[1]->Cells()[4]->GetAttribute(u"width"), u"19%");
  EXPECT_EQ(rows[1]->All(u"ttlCNFrom")->GetAttribute(u"onClicked"),
            u"esExecuteCommand.innerText='CNFrom_OnClicked{#+#}' + event.srcElement.id + '{#,#}0';esExecuteCommand.click();");
  EXPECT_EQ(Arrow(0), u"hidden Images/triangleup.gif");
  EXPECT_EQ(El(u"CNHistHead")->GetStyle().Get(u"height"), u"18px");
  // 600 pixels: 0.42 x 600 = 252 is above 174.
  EXPECT_EQ(Component().CNIssueClientHeight, 600);
  EXPECT_EQ(El(u"CNHistScroll")->GetStyle().Get(u"height"), u"50%");
  EXPECT_EQ(Doc()->Body()->GetAttribute(u"scroll"), u"no");
}

TEST_F(CNIssueTest, RowsShowDatesAsDayMonthYearAndOtherTextsAsGiven) {
  Add({u"ISS1|2004-03-05|A|000120|000130", u"ISS2|not a date|B||9"});
  EXPECT_EQ(Column(u"CNDate"), (std::vector<BStr>{u"05-Mar-2004", u"not a date"}));
  EXPECT_EQ(Column(u"CNFrom"), (std::vector<BStr>{u"000120", u""}));
  EXPECT_EQ(BodyRows()[1]->Id(), u"Row2");
  EXPECT_EQ(Classes(), (std::vector<BStr>{u"clsOddRow", u"clsEvenRow"}));
  EXPECT_EQ(BodyRows()[0]->Cells().size(), 6u);
  EXPECT_EQ(BodyRows()[0]->Cells()[5]->Id(), u"Blank");
}

TEST_F(CNIssueTest, EverySortInvertsAllFlagsTogether) {
  Add({u"ISS1|10-Jan-2024|A|300|310", u"ISS2|05-Jan-2024|A|100|110", u"ISS3|20-Jan-2024|B|200|210"});
  ClickCaption(u"ttlCNDate");
  EXPECT_EQ(Column(u"CoverNoteIssuanceCode"), (std::vector<BStr>{u"ISS2", u"ISS1", u"ISS3"}));
  EXPECT_EQ(Arrow(1), u"visible Images/triangleup.gif");
  // From right after: descending, the down arrow on From only.
  ClickCaption(u"ttlCNFrom");
  EXPECT_EQ(Column(u"CoverNoteIssuanceCode"), (std::vector<BStr>{u"ISS1", u"ISS3", u"ISS2"}));
  EXPECT_EQ(Arrow(3), u"visible Images/triangledown.gif");
  EXPECT_EQ(Arrow(1), u"hidden Images/triangleup.gif");
  ClickCaption(u"ttlCNDate");
  EXPECT_EQ(Column(u"CoverNoteIssuanceCode"), (std::vector<BStr>{u"ISS2", u"ISS1", u"ISS3"}));
  EXPECT_EQ(Classes(), (std::vector<BStr>{u"clsOddRow", u"clsEvenRow", u"clsOddRow"}));
  EXPECT_EQ(Column(u"CNDate"), (std::vector<BStr>{u"05-Jan-2024", u"10-Jan-2024", u"20-Jan-2024"}));
  // A reset makes the next sort ascending again.
  ClickCaption(u"ttlCNDate");
  Grid().ResetCNHistSort();
  EXPECT_EQ(Arrow(1), u"hidden Images/triangledown.gif");  // hidden; its picture stays
  ClickCaption(u"ttlCNICode");
  EXPECT_EQ(Column(u"CoverNoteIssuanceCode"), (std::vector<BStr>{u"ISS1", u"ISS2", u"ISS3"}));
}

TEST_F(CNIssueTest, EqualKeysKeepTheirOrderEmptyDatesComeFirstNumbersLoseLeadingZeros) {
  Add({u"K1||A|000120|5", u"K2|01-Feb-2024|A||5", u"K3||B|7|5", u"K4|01-Jan-2024|A|7|5"});
  ClickCaption(u"ttlCNSerialCode");  // ascending: A rows in their order, then B
  EXPECT_EQ(Column(u"CoverNoteIssuanceCode"), (std::vector<BStr>{u"K1", u"K2", u"K4", u"K3"}));
  EXPECT_EQ(Column(u"CNFrom"), (std::vector<BStr>{u"120", u"0", u"7", u"7"}));
  ClickCaption(u"ttlCNTo");  // descending, all equal: the order stays
  EXPECT_EQ(Column(u"CoverNoteIssuanceCode"), (std::vector<BStr>{u"K1", u"K2", u"K4", u"K3"}));
  ClickCaption(u"ttlCNDate");  // ascending: the empty dates first, in their order, and still empty
  EXPECT_EQ(Column(u"CoverNoteIssuanceCode"), (std::vector<BStr>{u"K1", u"K3", u"K4", u"K2"}));
  EXPECT_EQ(Column(u"CNDate"), (std::vector<BStr>{u"", u"", u"01-Jan-2024", u"01-Feb-2024"}));
  ClickCaption(u"ttlCNDate");  // descending: the empty dates last
  EXPECT_EQ(Column(u"CoverNoteIssuanceCode"), (std::vector<BStr>{u"K2", u"K4", u"K1", u"K3"}));
}

TEST_F(CNIssueTest, SortOfOneRowOrAnUnreadableNumber) {
  Add({u"ONE|01-Jan-2024|A|1|2"});
  ClickCaption(u"ttlCNDate");
  EXPECT_EQ(Arrow(1), u"hidden Images/triangleup.gif");
  EXPECT_EQ(Grid().SortAscending()[0], true);
  Add({u"TWO|01-Jan-2024|A|x1|2"});
  ClickCaption(u"ttlCNFrom");
  ASSERT_EQ(BoxTexts().size(), 1u);  // the conversion error, shown; the rows stay as drawn
  EXPECT_EQ(Column(u"CoverNoteIssuanceCode"), (std::vector<BStr>{u"ONE", u"TWO"}));
  EXPECT_EQ(Grid().SortAscending()[0], true);
}

TEST_F(CNIssueTest, HighlightMovesAndGivesTheParityClassBack) {
  Add({u"A|||1|1", u"B|||2|2", u"C|||3|3"});
  ClickRow(2);
  EXPECT_EQ(Classes(), (std::vector<BStr>{u"clsOddRow", u"clsHighliteRow", u"clsOddRow"}));
  ClickRow(3);
  EXPECT_EQ(Classes(), (std::vector<BStr>{u"clsOddRow", u"clsEvenRow", u"clsHighliteRow"}));
  ClickRow(3);
  EXPECT_EQ(Classes(), (std::vector<BStr>{u"clsOddRow", u"clsEvenRow", u"clsHighliteRow"}));
  EXPECT_EQ(Grid().SelectedRow(), 3);
  // A sort redraws without the highlight; the selected number survives.
  ClickCaption(u"ttlCNICode");
  EXPECT_EQ(Classes(), (std::vector<BStr>{u"clsOddRow", u"clsEvenRow", u"clsOddRow"}));
  EXPECT_EQ(Grid().SelectedRow(), 3);
  Grid().ClearCNTable();
  EXPECT_TRUE(BodyRows().empty());
  EXPECT_FALSE(Grid().HasRows());
  Grid().ClearCNTable();  // nothing to do
}

TEST_F(CNIssueTest, MethodsBeforeTheBuildDoNothing) {
  grids::CNIssue unbuilt(Component());
  EXPECT_FALSE(unbuilt.AddCNHistDet(u"A", u"", u"A", u"1", u"2"));
  unbuilt.ClearCNTable();
  unbuilt.ResetCNHistSort();
  EXPECT_EQ(unbuilt.RowCount(), 0);
  EXPECT_TRUE(BoxTexts().empty());
  // A build without its containers fails quietly.
  EXPECT_FALSE(unbuilt.BuildCNHistHead(El(u"esExecuteCommand"), nullptr));
  EXPECT_FALSE(unbuilt.HeadBuilt());
  EXPECT_TRUE(BoxTexts().empty());
}

}  // namespace
}  // namespace pelmar::cncontrol::test
