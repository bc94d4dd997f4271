// The code-master grids on a page of their own in the headless front end: the header and body
// they build, the rows' ids, classes and command scripts before and after a delete and rebuild,
// the commands, the arrays, the checks and the duplicate-key test.
#include "pages/codemaster/grids/cdm_grid.h"
#include "pages/codemaster/tests/codemaster_testkit.h"

namespace pelmar::codemaster::test {
namespace {

// The markup of the grid page. esExecuteCommand is the hidden span that the row scripts write a
// command into and then click. The CMDet header and scroll ids serve CDMExDet, the Det ids serve
// CDMShort, and lnkDelete starts hidden.
constexpr char16_t kGridPage[] =
    u"<html><body>"
    u"<span id=esExecuteCommand style=\"display:none\"></span>"
    u"<div id=CMDetHead><div id=divCMDetHead></div></div><div id=CMDetScroll><div id=divCMDetTable></div></div>"
    u"<div id=DetHead><div id=divDetHead></div></div><div id=DetScroll><div id=divDetTable></div></div>"
    u"<a id=lnkAdd>Add</a><a id=lnkDelete style=\"visibility:hidden\">Delete</a>"
    u"</body></html>";

// A page whose load builds one grid, as the grid pages do.
template <class Grid>
class GridPage : public AutomationObject, public dom::PageClass {
 public:
  // The delete link is put into the shared Values before the grid is made, so a row click can make
  // it visible, as RowsAfterADeleteAndTheRebuild expects.
  void DHTMLPage_Load() override {
    auto doc = GetDocument();
    auto& values = modCodeMaster::Values();
    values.GridDeleteLink = doc->GetElementById(u"lnkDelete");
    grid = std::make_unique<Grid>();
    auto gec = doc->GetElementById(u"esExecuteCommand");
    // if constexpr chooses the builder pair at compile time. CDMExDet builds into the CMDet divs,
    // and any other Grid builds into the Det divs. Because of the &&, the body is not built when
    // the header build returns false, and built is true only when both succeed.
    if constexpr (std::is_same_v<Grid, CDMExDet>) {
      built = grid->BuildCMDetHead(gec, doc->GetElementById(u"divCMDetHead")) &&
              grid->BuildCMDetTable(gec, doc->GetElementById(u"divCMDetTable"));
    } else {
      built = grid->BuildDetHead(gec, doc->GetElementById(u"divDetHead")) &&
              grid->BuildDetTable(gec, doc->GetElementById(u"divDetTable"));
    }
    // The link is hidden again after the build, so no row starts out deletable.
    values.GridDeleteLink->SetStyle(u"visibility", u"hidden");
  }
  std::unique_ptr<Grid> grid;
  bool built = false;
};

// This fixture shows one grid page at a time, sends commands the way the row scripts do, and reads
// back the row ids and classes.
class GridTest : public CodeMasterTest {
 protected:
  void SetUp() override {
    CodeMasterTest::SetUp();
    auto& v = Values();
    // Each list item is a code and a caption joined by U+FFFE. The lists must be filled before a
    // grid adds rows: ARowWhoseListWasNeverFilledIsTakenOffAgain empties MotorCoverList, and the
    // add then fails.
    v.ClassCodeList = {u"PC01\uFFFEPRIVATE CAR", u"CV01\uFFFEGOODS VEHICLE"};
    v.MotorCoverList = {u"C\uFFFEComprehensive", u"T\uFFFEThird party"};
    v.DurationUOMList = {u"D\uFFFEDAY", u"M\uFFFEMONTH"};
  }
  // The factory hands back the same shared page, so the test can reach its grid. Settle runs the
  // load. exPage keeps the page alive, because the returned reference points into page->grid.
  CDMExDet& ShowExDet() {
    auto page = std::make_shared<GridPage<CDMExDet>>();
    fe.AddPage(u"ExGrid.htm", kGridPage, [page] { return page; });
    fe.Show(u"ExGrid.htm");
    fe.Settle();
    EXPECT_TRUE(page->built);
    exPage = page;
    return *page->grid;
  }
  // This uses its own file name, so one test can show both grid pages, as TheChecksOfBothGrids
  // does.
  CDMShort& ShowShort() {
    auto page = std::make_shared<GridPage<CDMShort>>();
    fe.AddPage(u"ShortGrid.htm", kGridPage, [page] { return page; });
    fe.Show(u"ShortGrid.htm");
    fe.Settle();
    EXPECT_TRUE(page->built);
    shortPage = page;
    return *page->grid;
  }
  dom::ElementPtr ById(BStrView id) { return fe.MainDocument()->GetElementById(id); }
  // Returns null when the row is gone rather than dereferencing a missing element.
  dom::ElementPtr Cell(BStrView rowId, BStrView id) {
    auto row = ById(rowId);
    return row ? row->All(id) : nullptr;
  }
  // Same path as a row script: a command has the form name{#+#}element{#,#}row, several commands
  // are joined by {#.#}, and the click makes the grid run them.
  void SendCommand(BStrView text) {
    auto gec = ById(u"esExecuteCommand");
    gec->SetInnerText(text);
    gec->Click();
    fe.Settle();
  }
  // Each row gives "id class", for example "Row2 clsHighliteRow", so one comparison checks both
  // the numbering and the styling.
  std::vector<BStr> RowIds(const dom::ElementPtr& table) {
    std::vector<BStr> ids;
    for (const auto& row : table->Rows()) ids.push_back(row->Id() + u" " + row->ClassName());
    return ids;
  }
  std::shared_ptr<GridPage<CDMExDet>> exPage;
  std::shared_ptr<GridPage<CDMShort>> shortPage;
};

TEST_F(GridTest, TheExtendedCoverGridBuildsItsHeaderAndBody) {
  CDMExDet& grid = ShowExDet();
  auto header = grid.HeaderTable();
  ASSERT_TRUE(header);
  EXPECT_EQ(header->ClassName(), u"clsEmbrossBorder");
  EXPECT_EQ(header->GetAttribute(u"width"), u"100%");
  auto headerRow = header->Rows().at(0);
  EXPECT_EQ(headerRow->Id(), u"Header");
  EXPECT_EQ(headerRow->ClassName(), u"clsNormHeader");
  std::vector<BStr> captions, widths, aligns;
  for (const auto& cell : headerRow->Cells()) {
    captions.push_back(cell->InnerText());
    widths.push_back(cell->GetAttribute(u"width"));
    aligns.push_back(cell->GetAttribute(u"align"));
    EXPECT_EQ(cell->TabIndex(), -1);
  }
  // There are eight columns, and the first and last have blank captions.
  EXPECT_EQ(captions, (std::vector<BStr>{u"", u"Motor Class Code", u"Motor Cover Code", u"Percentage", u"Premium",
                                         u"MinPremium", u"ClauseCode", u""}));
  EXPECT_EQ(widths, (std::vector<BStr>{u"3%", u"30%", u"18%", u"12%", u"12%", u"12%", u"10%", u"3%"}));
  EXPECT_EQ(aligns, (std::vector<BStr>{u"", u"", u"", u"middle", u"middle", u"middle", u"middle", u""}));
  EXPECT_EQ(ById(u"CMDetHead")->GetStyle().Get(u"height"), u"18px");
  EXPECT_EQ(ById(u"CMDetScroll")->GetStyle().Get(u"height"), u"50%");
  EXPECT_EQ(grid.BodyTable()->GetAttribute(u"rules"), u"rows");
  EXPECT_EQ(grid.GetNoOfDet(), 0);

  grid.AddCMDet(u"CV01", u"T", u"5", u"100.00", u"50.00", u"CL1");
  EXPECT_EQ(Cell(u"Row1", u"CMClassCode")->Value(), u"CV01");
  EXPECT_EQ(Cell(u"Row1", u"CMCoverCode")->Value(), u"T");
  EXPECT_EQ(Cell(u"Row1", u"CMClauseCode")->Value(), u"CL1");
  // The script reads the element id at event time, but the row number 1 is fixed in the text when
  // the row is added.
  EXPECT_EQ(Cell(u"Row1", u"CMPercent")->GetAttribute(u"onInpBlur"),
            u"esExecuteCommand.innerText='CheckValue{#+#}' + event.srcElement.id + '{#,#}1';esExecuteCommand.click();");
  EXPECT_EQ(ById(u"Row1")->GetAttribute(u"onClicked"),
            u"esExecuteCommand.innerText='Row_OnClicked{#+#}' + event.srcElement.id + '{#,#}1';esExecuteCommand.click();");
}

TEST_F(GridTest, RowsAfterADeleteAndTheRebuild) {
  CDMExDet& grid = ShowExDet();
  grid.AddCMDet(u"PC01", u"C", u"1", u"", u"", u"A");
  grid.AddCMDet(u"PC01", u"T", u"2", u"", u"", u"B");
  grid.AddCMDet(u"CV01", u"C", u"3", u"", u"", u"C");
  // Rows alternate odd and even classes by position, starting with clsOddRow.
  EXPECT_EQ(RowIds(grid.BodyTable()), (std::vector<BStr>{u"Row1 clsOddRow", u"Row2 clsEvenRow", u"Row3 clsOddRow"}));

  // Row 2 highlighted: the delete link shows.
  dom::user::Click(ById(u"Row2"));
  fe.Settle();
  EXPECT_EQ(grid.CurrentRow(), 2);
  EXPECT_EQ(ById(u"lnkDelete")->GetStyle().Visibility(), u"visible");
  EXPECT_EQ(RowIds(grid.BodyTable()), (std::vector<BStr>{u"Row1 clsOddRow", u"Row2 clsHighliteRow", u"Row3 clsOddRow"}));

  std::vector<BStr> classes, covers, percents, premiums, minimums, clauses;
  grid.StoreCMDetail(classes, covers, percents, premiums, minimums, clauses);
  EXPECT_EQ(percents, (std::vector<BStr>{u"1", u"3"}));
  // StoreCMDetail leaves out the highlighted row: of the percentages 1, 2 and 3 it keeps 1 and 3.
  // It also resets CurrentRow to 0.
  EXPECT_EQ(grid.CurrentRow(), 0);
  grid.Delete();
  EXPECT_EQ(ById(u"lnkDelete")->GetStyle().Visibility(), u"hidden");
  // Before the rebuild the former row 3 keeps its id and still sends 3.
  EXPECT_EQ(RowIds(grid.BodyTable()), (std::vector<BStr>{u"Row1 clsOddRow", u"Row3 clsOddRow"}));
  // After a Delete, the surviving rows keep their ids and the row numbers in their scripts. A
  // command from the former row 3 therefore still names 3 until the table is rebuilt.
  EXPECT_NE(Cell(u"Row3", u"CMPercent")->GetAttribute(u"onInpChanged").find(u"{#,#}3'"), BStr::npos);

  // Clearing the table and adding the stored rows again renumbers them: the former Row3 becomes
  // Row2 and its scripts send 2.
  grid.ClearCMTable();
  for (std::size_t i = 0; i < classes.size(); ++i)
    grid.AddCMDet(classes[i], covers[i], percents[i], premiums[i], minimums[i], clauses[i]);
  EXPECT_EQ(RowIds(grid.BodyTable()), (std::vector<BStr>{u"Row1 clsOddRow", u"Row2 clsEvenRow"}));
  EXPECT_EQ(Cell(u"Row2", u"CMPercent")->Value(), u"3");
  EXPECT_NE(Cell(u"Row2", u"CMPercent")->GetAttribute(u"onInpChanged").find(u"{#,#}2'"), BStr::npos);
  EXPECT_EQ(grid.GetNoOfDet(), 2);

  // The only row highlighted and stored: one empty item per array.
  grid.ClearCMTable();
  grid.AddCMDet(u"PC01", u"C", u"1", u"", u"", u"");
  dom::user::Click(ById(u"Row1"));
  fe.Settle();
  // With the only row highlighted, each array comes back holding one empty item, not empty.
  grid.StoreCMDetail(classes, covers, percents, premiums, minimums, clauses);
  EXPECT_EQ(classes, std::vector<BStr>{u""});
  EXPECT_EQ(percents, std::vector<BStr>{u""});
  // No rows: the save arrays hold one empty text each, and the detail text is empty.
  grid.Delete();
  grid.ClearCMTable();
  EXPECT_EQ(grid.GetNoOfDet(), 0);
  // With no rows, the save arrays still hold one empty text each, and GridDetailText with a count
  // of 0 returns an empty text.
  grid.GetSaveDetails(classes, covers, percents, premiums, minimums, clauses);
  EXPECT_EQ(clauses, std::vector<BStr>{u""});
  EXPECT_EQ(GridDetailText({classes, covers, percents, premiums, minimums, clauses}, grid.GetNoOfDet()), u"");
}

TEST_F(GridTest, CommandsRunInOrderAndAChangeChecksTheRow) {
  CDMExDet& grid = ShowExDet();
  grid.AddCMDet(u"PC01", u"C", u"1", u"", u"", u"");
  grid.AddCMDet(u"PC01", u"T", u"", u"", u"", u"");
  Values().GridDataChanged = false;
  // The two commands run in order. The click highlights row 2 first. CheckValue then finds the
  // empty percentage, reports it and sets it to "0". GridDataChanged stays false.
  SendCommand(u"Row_OnClicked{#+#}CMPercent{#,#}2{#.#}CheckValue{#+#}CMPercent{#,#}2");
  EXPECT_EQ(grid.CurrentRow(), 2);
  EXPECT_EQ(ById(u"Row2")->ClassName(), u"clsHighliteRow");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Value must be numerical."});
  EXPECT_EQ(BoxCaptions(), std::vector<BStr>{u"Invalid Data"});
  EXPECT_EQ(Cell(u"Row2", u"CMPercent")->Value(), u"0");
  EXPECT_FALSE(Values().GridDataChanged);
  // Clicking the highlighted row again changes nothing but shows the link.
  ById(u"lnkDelete")->SetStyle(u"visibility", u"hidden");
  SendCommand(u"Row_OnClicked{#+#}Row2{#,#}2");
  EXPECT_EQ(RowIds(grid.BodyTable()), (std::vector<BStr>{u"Row1 clsOddRow", u"Row2 clsHighliteRow"}));
  EXPECT_EQ(ById(u"lnkDelete")->GetStyle().Visibility(), u"visible");
  // A change anywhere in the row checks its percentage and marks the data changed all the same.
  ClearSeen();
  Cell(u"Row1", u"CMPercent")->SetValue(u"abc");
  // DataChanged sent from the clause cell still checks row 1's percentage and marks the data
  // changed.
  SendCommand(u"DataChanged{#+#}CMClauseCode{#,#}1");
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Value must be numerical."});
  EXPECT_TRUE(Values().GridDataChanged);
  // An unknown command does nothing; a row with no body row is reported.
  ClearSeen();
  SendCommand(u"Nothing{#+#}x{#,#}1");
  EXPECT_TRUE(BoxTexts().empty());
  // Row 7 has no body row, and the one message box shown starts with a number followed by ": ".
  SendCommand(u"Row_OnClicked{#+#}x{#,#}7");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].rfind(u"424: ", 0), 0u) << ToUtf8(BoxTexts()[0]);
}

TEST_F(GridTest, TheChecksOfBothGrids) {
  CDMExDet& ex = ShowExDet();
  // " 12.5 " passes CheckValue. CheckRows fails on row 1 for its missing class and on row 2 for
  // its missing cover, and the focus ends on row 2's cover cell.
  ex.AddCMDet(u"", u"", u" 12.5 ", u"", u"", u"");
  ex.AddCMDet(u"PC01", u"", u"x", u"", u"", u"");
  EXPECT_TRUE(ex.CheckValue(1));
  EXPECT_FALSE(ex.CheckRows(1));
  EXPECT_FALSE(ex.CheckRows(2));
  EXPECT_EQ(BoxTexts(), (std::vector<BStr>{u"Please select a Class!", u"Please select a Cover!"}));
  EXPECT_EQ(BoxCaptions(), (std::vector<BStr>{u"Invalid Selection", u"Invalid Selection"}));
  EXPECT_EQ(fe.MainDocument()->ActiveElement(), Cell(u"Row2", u"CMCoverCode"));

  CDMShort& sh = ShowShort();
  EXPECT_EQ(sh.HeaderTable()->GetAttribute(u"width"), u"70%");
  EXPECT_EQ(ById(u"DetScroll")->GetStyle().Get(u"height"), u"71%");
  sh.AddDet(u"", u"D", u"1");
  sh.AddDet(u"3", u"", u"abc");
  sh.AddDet(u"6", u"M", u" 40 ");
  struct Case {
    std::function<bool()> check;
    bool result;
    std::vector<BStr> boxes;
  };
  // ClearSeen runs before each check, so each case's boxes are that check's alone.
  const Case cases[] = {
      {[&] { return sh.CheckValue(1); }, false, {u"Please enter a Duration!"}},
      {[&] { return sh.CheckValue(2); }, false, {u"Value must be numerical."}},
      {[&] { return sh.CheckValue(3); }, true, {}},
      {[&] { return sh.CheckDuraUOM(2); }, false, {u"Please select Duration UOM!"}},
      {[&] { return sh.CheckDuraUOM(3); }, true, {}},
  };
  for (const Case& c : cases) {
    ClearSeen();
    EXPECT_EQ(c.check(), c.result);
    EXPECT_EQ(BoxTexts(), c.boxes);
  }
  // The failed check on row 2 left its rate cell at "0".
  EXPECT_EQ(Cell(u"Row2", u"lblRate")->Value(), u"0");
}

TEST_F(GridTest, DuplicateKeys) {
  CDMShort& sh = ShowShort();
  // Five rows are added. Keys are compared as text, so "1" and "01" differ, and rows 1 and 5 are
  // the first equal pair found.
  for (auto [d, u] : {std::pair{u"1", u"D"}, std::pair{u"2", u"M"}, std::pair{u"01", u"D"}, std::pair{u"2", u"M"},
                      std::pair{u"1", u"D"}})
    sh.AddDet(d, u, u"1");
  EXPECT_TRUE(sh.DuplicateValue());
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Duplicate Key Fields Found!"});
  // The first equal pair in (i, j) order is rows 1 and 5 ("1" and "01" differ): the focus on row 5.
  EXPECT_EQ(fe.MainDocument()->ActiveElement(), Cell(u"Row5", u"lblDuration"));

  CDMExDet& ex = ShowExDet();
  // Class and cover differ here, so there is no duplicate. The third row repeats PC01 and C with
  // another percentage and counts as a duplicate, so the percentage takes no part in the key.
  ex.AddCMDet(u"PC01", u"C", u"1", u"", u"", u"");
  ex.AddCMDet(u"PC01", u"T", u"1", u"", u"", u"");
  ClearSeen();
  EXPECT_FALSE(ex.DuplicateValue());
  ex.AddCMDet(u"PC01", u"C", u"9", u"", u"", u"");
  EXPECT_TRUE(ex.DuplicateValue());
  EXPECT_EQ(BoxTexts(), std::vector<BStr>{u"Duplicate Key Fields Found!"});
}

// With MotorCoverList empty, the second add reports a message starting with "9: ". The half-made
// row is removed, leaving the count, the body rows and the save arrays with the first row only.
TEST_F(GridTest, ARowWhoseListWasNeverFilledIsTakenOffAgain) {
  CDMExDet& grid = ShowExDet();
  grid.AddCMDet(u"PC01", u"C", u"1", u"", u"", u"");
  Values().MotorCoverList.clear();
  grid.AddCMDet(u"PC01", u"C", u"2", u"", u"", u"");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].rfind(u"9: ", 0), 0u);
  EXPECT_EQ(grid.GetNoOfDet(), 1);
  EXPECT_EQ(grid.BodyTable()->Rows().size(), 1u);
  std::vector<BStr> a, b, c, d, e, f;
  grid.GetSaveDetails(a, b, c, d, e, f);
  EXPECT_EQ(c, std::vector<BStr>{u"1"});
}

// Within a field, rows are joined by U+FFFD, and fields are joined by U+FFFE. With a count of 0
// the text is empty. GridDetailColumns skips the leading "X" and splits the next items back into
// columns at U+FFFD.
TEST(GridDetailTextTest, ColumnsByFieldRowsByMark) {
  EXPECT_EQ(GridDetailText({{u"PC01", u"CV01"}, {u"C", u"T"}, {u"1", u""}}, 2),
            u"PC01\uFFFDCV01\uFFFEC\uFFFDT\uFFFE1\uFFFD");
  EXPECT_EQ(GridDetailText({{u""}, {u""}, {u""}}, 0), u"");
  EXPECT_EQ(GridDetailText({{u"PC01"}, {u"C"}, {u""}}, 1), u"PC01\uFFFEC\uFFFE");
  auto columns = GridDetailColumns({u"X", u"PC01\uFFFDCV01", u"C\uFFFDT"}, 1, 2);
  EXPECT_EQ(columns, (std::vector<std::vector<BStr>>{{u"PC01", u"CV01"}, {u"C", u"T"}}));
}

}  // namespace
}  // namespace pelmar::codemaster::test
