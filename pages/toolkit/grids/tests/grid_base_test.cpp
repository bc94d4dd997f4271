// The grid base on its own, without a page component behind it: a small grid of two inputs per
// row on a page of the headless front end, numbered from 0 and from 1, driven through the row
// scripts the data-entry behaviour runs.
#include "pages/toolkit/grids/grid_base.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "frontend/frontend.h"
#include "platform/dom/user_input.h"
#include "platform/testsupport/testsupport.h"
#include "platform/ui/headless.h"

namespace pelmar::toolkit::grids::test {
namespace {

constexpr char16_t kPage[] =
    u"<html><body><span id=esExecuteCommand style=\"display:none\"></span>"
    u"<div id=divHead>old header</div><div id=divBody>old body</div><input id=txtElsewhere>"
    u"</body></html>";

// Rows of a code and a value; a click highlights the row, an edit reports "DataChanged", leaving
// the value "CheckValue"; "Fail" raises. Every command is noted with its arguments.
class TestGrid : public GridBase {
 public:
  explicit TestGrid(std::int32_t firstRow) : GridBase(firstRow) {}

  void Build(const dom::ElementPtr& eec, const dom::ElementPtr& head, const dom::ElementPtr& body) {
    BuildHeaderWith([&] {
      KeepCommandElement(eec);
      headerTable_ = PlaceHeaderTable(head, u"TestHeaderTbl");
      BuildHeaderRow(headerTable_, {{u"Code", u"40%"}, {u"Value", u"60%", u"", u"5%"}}, false, true);
    });
    BuildBodyWith(
        [&] {
          KeepCommandElement(eec);
          bodyTable_ = PlaceBodyTable(body);
          ResetRowNumbers();
        },
        true);
  }
  void Add(const BStr& code, const BStr& value) {
    if (!isUIBuilt_) return;
    std::int32_t number = lastRow_ + 1;
    auto row = AppendRow(number, {{u"<input id=txtCode>", u"40%"}, {u"<input id=txtValue>", u"60%", u"", u"5%"}});
    AttachRowCommand(row, u"Row_OnClicked", number);
    AttachInputCommand(Field(row, u"txtCode"), u"DataChanged", number);
    AttachInputCommand(Field(row, u"txtValue"), u"DataChanged", number);
    AttachBlurCommand(Field(row, u"txtValue"), u"CheckValue", number);
    Field(row, u"txtCode")->SetValue(code);
    Field(row, u"txtValue")->SetValue(value);
    lastRow_ = number;
  }
  void Clear() { DeleteNumberedRows(); }
  dom::ElementPtr Row(std::int32_t number) const { return RowAt(number); }
  std::vector<dom::ElementPtr> ById() const { return RowsById(); }
  std::size_t Count() const { return BodyRowCount(); }
  static std::vector<dom::ElementPtr> Find(const dom::ElementPtr& row, const std::vector<BStrView>& ids) {
    std::vector<dom::ElementPtr> found(ids.size(), row);
    FindFields(row, ids, found);
    return found;
  }

  std::vector<std::pair<BStr, BStr>> commands;
  std::int32_t current = 0;  // the highlighted row's number; 0 at the start

 protected:
  BStr RowPrefix() const override { return u"Row"; }
  bool ExecuteCommand(const BStr& command, const BStr& arguments) override {
    commands.emplace_back(command, arguments);
    if (command == u"Row_OnClicked") {
      std::int32_t row = RowIndexOf(arguments);
      MoveHighlightClasses(current, row);
      current = row;
      return true;
    }
    if (command == u"Fail") RaiseError(5);
    return command == u"DataChanged" || command == u"CheckValue";
  }
};

// A grid that shows a command's error as its own box: the number followed by the description.
class OwnErrorGrid : public TestGrid {
 public:
  using TestGrid::TestGrid;

 protected:
  void ShowCommandError(const ComError& error) override {
    ui::MessageBox(ui::GetActiveWindow(), ToText(error.Number()) + error.Description(), u"", ui::MB_OK);
  }
};

class GridBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fe.AddPage(u"Grid.htm", kPage);
    fe.Show(u"Grid.htm");
  }
  template <class Grid = TestGrid>
  std::unique_ptr<Grid> MakeGrid(std::int32_t firstRow) {
    auto grid = std::make_unique<Grid>(firstRow);
    grid->Build(ById(u"esExecuteCommand"), ById(u"divHead"), ById(u"divBody"));
    return grid;
  }
  dom::ElementPtr ById(BStrView id) { return fe.MainDocument()->GetElementById(id); }
  dom::ElementPtr Cell(std::int32_t number, BStrView id) { return ById(u"Row" + ToText(number))->All(id); }
  std::vector<BStr> Classes(const TestGrid& grid) {
    std::vector<BStr> classes;
    for (const auto& row : grid.BodyTable()->Rows()) classes.push_back(row->ClassName());
    return classes;
  }
  void SendCommand(BStrView text) {
    auto eec = ById(u"esExecuteCommand");
    eec->SetInnerText(text);
    eec->Click();
    fe.Settle();
  }

  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  frontend::FrontEnd fe;
};

TEST_F(GridBaseTest, TablesArePlacedInsideTheContainers) {
  auto grid = MakeGrid(1);
  EXPECT_TRUE(grid->IsHeaderBuilt());
  EXPECT_TRUE(grid->IsUIBuilt());
  auto head = grid->HeaderTable();
  EXPECT_EQ(head->Parent(), ById(u"divHead"));
  EXPECT_EQ(ById(u"divHead")->ChildNodes().size(), 1u);  // the old text is gone
  EXPECT_EQ(head->Id(), u"TestHeaderTbl");
  EXPECT_EQ(head->ClassName(), u"clsEmbrossBorder");
  auto header = head->THead()->Rows();
  ASSERT_EQ(header.size(), 1u);
  EXPECT_EQ(header[0]->Id(), u"Header");
  EXPECT_EQ(header[0]->ClassName(), u"clsNormHeader");
  auto captions = header[0]->Cells();
  ASSERT_EQ(captions.size(), 2u);
  EXPECT_EQ(captions[1]->InnerText(), u"Value");
  EXPECT_EQ(captions[1]->GetAttribute(u"width"), u"60%");
  EXPECT_EQ(captions[1]->GetStyle().Get(u"paddingRight"), u"5%");
  auto body = grid->BodyTable();
  EXPECT_EQ(body->Parent(), ById(u"divBody"));
  EXPECT_EQ(ById(u"divBody")->ChildNodes().size(), 1u);
  EXPECT_EQ(body->GetAttribute(u"rules"), u"rows");
  EXPECT_EQ(body->GetStyle().Get(u"borderCollapse"), u"collapse");
  EXPECT_TRUE(body->Rows().empty());
  EXPECT_EQ(grid->LastRow(), 0);
  EXPECT_EQ(grid->RowCount(), 0);
}

TEST_F(GridBaseTest, WithoutACommandElementNothingIsBuilt) {
  TestGrid grid(1);
  EXPECT_EQ(::pelmar::test::ErrorOf([&] { grid.Build(nullptr, ById(u"divHead"), ById(u"divBody")); }),
            VbErrorHr(424));
  EXPECT_FALSE(grid.IsHeaderBuilt());
  grid.Add(u"A", u"1");  // before the body is built: nothing
  EXPECT_EQ(grid.RowCount(), 0);
  EXPECT_EQ(ById(u"divBody")->InnerText(), u"old body");
}

// The same grid numbered from 0 and from 1.
class NumberedGridTest : public GridBaseTest, public ::testing::WithParamInterface<std::int32_t> {
 protected:
  void SetUp() override {
    GridBaseTest::SetUp();
    first = GetParam();
    grid = MakeGrid(first);
    grid->Add(u"A", u"1");
    grid->Add(u"B", u"2");
    grid->Add(u"C", u"3");
  }
  std::int32_t first = 0;
  std::unique_ptr<TestGrid> grid;
};

INSTANTIATE_TEST_SUITE_P(FirstRow, NumberedGridTest, ::testing::Values(0, 1),
                         [](const auto& info) { return "From" + std::to_string(info.param); });

TEST_P(NumberedGridTest, RowsAreNamedByNumberAndClassedByPosition) {
  auto rows = grid->BodyTable()->Rows();
  ASSERT_EQ(rows.size(), 3u);
  for (std::int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::int32_t number = first + i;
    auto row = rows[static_cast<std::size_t>(i)];
    EXPECT_EQ(row->Id(), u"Row" + ToText(number));
    EXPECT_EQ(grid->Row(number), row);
    EXPECT_EQ(grid->ById()[static_cast<std::size_t>(i)], row);
    // The row and each control carry the behaviour and their command scripts with the number.
    EXPECT_TRUE(row->HasBehavior(kDataEntryBehaviour));
    EXPECT_EQ(row->GetAttribute(u"onClicked"), GridCommandScript(u"Row_OnClicked", number));
    auto code = row->All(u"txtCode");
    auto value = row->All(u"txtValue");
    EXPECT_TRUE(code->HasBehavior(kDataEntryBehaviour));
    EXPECT_TRUE(value->HasBehavior(kDataEntryBehaviour));
    EXPECT_EQ(code->GetAttribute(u"onInpChanged"), GridCommandScript(u"DataChanged", number));
    EXPECT_EQ(code->GetAttribute(u"onInpBlur"), u"");
    EXPECT_EQ(value->GetAttribute(u"onInpChanged"), GridCommandScript(u"DataChanged", number));
    EXPECT_EQ(value->GetAttribute(u"onInpBlur"), GridCommandScript(u"CheckValue", number));
    EXPECT_EQ(row->Cells()[1]->GetStyle().Get(u"paddingRight"), u"5%");
  }
  EXPECT_EQ(Classes(*grid), (std::vector<BStr>{u"clsOddRow", u"clsEvenRow", u"clsOddRow"}));
  EXPECT_EQ(GridCommandScript(u"Row_OnClicked", 2),
            u"esExecuteCommand.innerText='Row_OnClicked{#+#}' + event.srcElement.id + '{#,#}2';"
            u"esExecuteCommand.click();");
  EXPECT_EQ(grid->LastRow(), first + 2);
  EXPECT_EQ(grid->RowCount(), 3);
  // No row before the first number or after the last.
  EXPECT_EQ(::pelmar::test::ErrorOf([&] { grid->Row(first - 1); }), VbErrorHr(424));
  EXPECT_EQ(::pelmar::test::ErrorOf([&] { grid->Row(first + 3); }), VbErrorHr(424));
}

TEST_P(NumberedGridTest, UserActionsReachTheGridsCommandHandler) {
  dom::user::Click(Cell(first + 1, u"txtCode"));
  ASSERT_EQ(grid->commands.size(), 1u);
  EXPECT_EQ(grid->commands[0], std::make_pair(BStr(u"Row_OnClicked"), u"txtCode{#,#}" + ToText(first + 1)));
  EXPECT_EQ(ById(u"esExecuteCommand")->InnerText(), GridCommandText(u"Row_OnClicked", u"txtCode", first + 1));
  grid->commands.clear();

  // An edit of the value and leaving it: its change, then its blur. Leaving it unchanged: the blur
  // alone. The code reports no blur.
  dom::user::Enter(Cell(first, u"txtValue"), u"42");
  dom::user::Focus(Cell(first + 2, u"txtValue"));
  dom::user::Focus(Cell(first + 2, u"txtCode"));
  dom::user::Focus(ById(u"txtElsewhere"));
  const BStr row0 = ToText(first);
  const BStr row2 = ToText(first + 2);
  EXPECT_EQ(grid->commands, (std::vector<std::pair<BStr, BStr>>{{u"DataChanged", u"txtValue{#,#}" + row0},
                                                                {u"CheckValue", u"txtValue{#,#}" + row0},
                                                                {u"CheckValue", u"txtValue{#,#}" + row2}}));
  EXPECT_TRUE(ui->Transcript().empty());
}

TEST_P(NumberedGridTest, TheHighlightGivesRowsBackTheClassOfTheirPosition) {
  dom::user::Click(Cell(first + 2, u"txtCode"));
  EXPECT_EQ(Classes(*grid), (std::vector<BStr>{u"clsOddRow", u"clsEvenRow", u"clsHighliteRow"}));
  dom::user::Click(Cell(first + 1, u"txtCode"));
  EXPECT_EQ(Classes(*grid), (std::vector<BStr>{u"clsOddRow", u"clsHighliteRow", u"clsOddRow"}));
  EXPECT_EQ(grid->current, first + 1);
  // A grid that forgot its highlight (0) restores the first row when the next one is clicked;
  // the row highlighted before keeps its highlight.
  grid->current = 0;
  dom::user::Click(Cell(first + 2, u"txtCode"));
  EXPECT_EQ(Classes(*grid), (std::vector<BStr>{u"clsOddRow", u"clsHighliteRow", u"clsHighliteRow"}));
  // A row number without a row: the earlier highlight is taken off, then the error is shown.
  grid->current = first;
  ById(u"Row" + ToText(first))->SetClassName(kHighlightRowClass);
  SendCommand(u"Row_OnClicked{#+#}x{#,#}" + ToText(first + 7));
  EXPECT_EQ(ById(u"Row" + ToText(first))->ClassName(), u"clsOddRow");
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].text.substr(0, 5), u"424: ");
  EXPECT_EQ(grid->current, first);
}

TEST_P(NumberedGridTest, ClearingStartsTheNumbersAgain) {
  grid->Clear();
  EXPECT_TRUE(grid->BodyTable()->Rows().empty());
  EXPECT_EQ(grid->LastRow(), first - 1);
  EXPECT_TRUE(grid->ById().empty());
  grid->Add(u"D", u"4");
  auto rows = grid->BodyTable()->Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->Id(), u"Row" + ToText(first));
  EXPECT_EQ(rows[0]->ClassName(), u"clsOddRow");
  EXPECT_EQ(rows[0]->GetAttribute(u"onClicked"), GridCommandScript(u"Row_OnClicked", first));
}

TEST_P(NumberedGridTest, RowsByIdTakeOnlyThePlainNumbersOfThisGrid) {
  // A row whose id is no plain number of the grid is none of its rows; a second row with a
  // number already taken loses to the first.
  auto extra = grid->BodyTable()->InsertRow(-1);
  extra->SetId(u"Row0" + ToText(first + 1));
  auto twin = grid->BodyTable()->InsertRow(-1);
  twin->SetId(u"row" + ToText(first + 2));
  ById(u"Row" + ToText(first + 1))->SetId(u"Other");
  auto rows = grid->ById();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], grid->BodyTable()->Rows()[0]);
  EXPECT_EQ(rows[1], nullptr);
  EXPECT_EQ(rows[2], grid->BodyTable()->Rows()[2]);
}

TEST_P(NumberedGridTest, RowsAreFoundByPositionInTheOrderTheTableListsThem) {
  // Head rows first, then the bodies' rows and rows placed in the table itself in their order,
  // then the foot's rows; text nodes between them are no rows.
  auto table = grid->BodyTable();
  auto doc = fe.MainDocument();
  table->CreateTHead()->InsertRow(-1)->SetId(u"HeadRow");
  auto own = table->AppendChild(doc->CreateElement(u"tr"));
  table->AppendChild(dom::Element::MakeText(u" ", doc));
  auto foot = table->AppendChild(doc->CreateElement(u"TFOOT"));
  foot->AppendChild(doc->CreateElement(u"TR"));
  table->InsertBefore(doc->CreateElement(u"TBODY"), own)->AppendChild(doc->CreateElement(u"TR"));
  const auto rows = table->Rows();
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(grid->Count(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(grid->Row(first + static_cast<std::int32_t>(i)), rows[i]) << i;
  for (std::int32_t outside : {first - 1, first + 7}) {
    try {
      grid->Row(outside);
      ADD_FAILURE() << outside;
    } catch (const ComError& e) {
      EXPECT_EQ(e.Number(), 424);
    }
  }
}

TEST_F(GridBaseTest, FieldsOfARowAreFoundAsEachWouldBeAlone) {
  // By id or name ignoring case, the first in document order, nested ones too; none: nullptr.
  auto grid = MakeGrid(1);
  auto row = grid->BodyTable()->InsertRow(-1);
  row->InsertCell(-1)->SetInnerHTML(u"<span><input name=TXTA></span><input id=txtB><input id=txta>");
  row->InsertCell(-1)->SetInnerHTML(u"<select id=lstC><option>1</option></select><input id=txtB>");
  const std::vector<BStrView> ids = {u"txtB", u"txtA", u"nothing", u"LSTC", u"txtB"};
  const auto found = TestGrid::Find(row, ids);
  ASSERT_EQ(found.size(), ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(found[i], row->All(ids[i])) << i;
  EXPECT_EQ(found[1]->Name(), u"TXTA");
  EXPECT_EQ(found[2], nullptr);
  EXPECT_EQ(found[4], found[0]);
}

TEST_F(GridBaseTest, ACommandTextRunsItsCommandsInOrderUntilOneFails) {
  auto grid = MakeGrid(1);
  grid->Add(u"A", u"1");
  grid->Add(u"B", u"2");
  SendCommand(u"");
  EXPECT_TRUE(grid->commands.empty());
  SendCommand(u"Row_OnClicked{#+#}txtCode{#,#}2{#.#}CheckValue{#+#}txtValue{#,#}2{#.#}Unknown");
  using Command = std::pair<BStr, BStr>;
  EXPECT_EQ(grid->commands, (std::vector<Command>{{u"Row_OnClicked", u"txtCode{#,#}2"},
                                                  {u"CheckValue", u"txtValue{#,#}2"},
                                                  {u"Unknown", u""}}));
  EXPECT_EQ(grid->Row(2)->ClassName(), kHighlightRowClass);
  // An error ends the click: the page error box, and the commands after it do not run.
  grid->commands.clear();
  SendCommand(u"DataChanged{#+#}x{#,#}1{#.#}Fail{#+#}x{#,#}1{#.#}CheckValue{#+#}x{#,#}1");
  EXPECT_EQ(grid->commands, (std::vector<Command>{{u"DataChanged", u"x{#,#}1"}, {u"Fail", u"x{#,#}1"}}));
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].text.substr(0, 3), u"5: ");
  EXPECT_EQ(ui->Transcript()[0].style, ui::MB_OK | ui::MB_ICONEXCLAMATION);
  // A row command without a row number, or with one that is no number.
  ui->ClearTranscript();
  SendCommand(u"Row_OnClicked{#+#}txtCode");
  SendCommand(u"Row_OnClicked{#+#}txtCode{#,#}two");
  ASSERT_EQ(ui->Transcript().size(), 2u);
  EXPECT_EQ(ui->Transcript()[0].text.substr(0, 3), u"9: ");
  EXPECT_EQ(ui->Transcript()[1].text.substr(0, 4), u"13: ");
}

TEST_F(GridBaseTest, AGridCanShowACommandsErrorItsOwnWay) {
  auto grid = MakeGrid<OwnErrorGrid>(1);
  SendCommand(u"Fail{#+#}x{#,#}1");
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].text, u"5" + StandardDescription(5));
  EXPECT_EQ(ui->Transcript()[0].style, static_cast<std::uint32_t>(ui::MB_OK));
}

TEST_F(GridBaseTest, TheCommandElementReachesOnlyTheGridThatHoldsIt) {
  auto grid = MakeGrid(0);
  grid->Add(u"A", u"1");
  // Building again binds the element once: one click, one command.
  grid->Build(ById(u"esExecuteCommand"), ById(u"divHead"), ById(u"divBody"));
  grid->Add(u"A", u"1");
  dom::user::Click(Cell(0, u"txtCode"));
  EXPECT_EQ(grid->commands.size(), 1u);
  // A grid that ended leaves its handler on the element; a click then reaches nothing.
  grid.reset();
  auto next = std::make_unique<TestGrid>(1);
  SendCommand(u"Row_OnClicked{#+#}x{#,#}1");
  EXPECT_TRUE(ui->Transcript().empty());
  // A grid that took the element reaches it, the old handler still nothing.
  next->Build(ById(u"esExecuteCommand"), ById(u"divHead"), ById(u"divBody"));
  next->Add(u"B", u"2");
  SendCommand(u"CheckValue{#+#}x{#,#}1");
  EXPECT_EQ(next->commands.size(), 1u);
}

}  // namespace
}  // namespace pelmar::toolkit::grids::test
