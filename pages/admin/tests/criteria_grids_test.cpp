// The three criteria grids on one page of the headless front end, driven through the row scripts
// the data-entry behaviour runs (clicks, edits, leaving a field) and scripted box answers.
#include "pages/admin/criteria/criteria_grids.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "frontend/frontend.h"
#include "pages/admin/criteria/mod_criteria_mtn.h"
#include "platform/automation/thread_state.h"
#include "platform/dom/user_input.h"
#include "platform/ui/headless.h"

namespace pelmar::admin::test {
namespace {

// The page holds the command span the row scripts write to, each grid's header and body holders
// inside scroll divs whose heights the grids set, and the delete link the scores grid shows.
constexpr char16_t kPage[] =
    u"<html><body><span id=esExecuteCommand style=\"display:none\"></span>"
    u"<div id=ClassGroupHeaderScroll><div id=divClassGroupHeader>x</div></div>"
    u"<div id=ClassGroupScroll><div id=divClassGroup>x</div></div>"
    u"<div id=FactorsHeaderScroll><div id=divFactorsHeader></div></div>"
    u"<div id=FactorsScroll><div id=divFactors></div></div>"
    u"<div id=ScoresHeaderScroll><div id=divScoresHeader></div></div>"
    u"<div id=ScoresScroll><div id=divScores></div></div>"
    u"<a id=lnkDelete style=\"visibility:hidden\">Delete</a><input id=txtElsewhere>"
    u"</body></html>";

class CriteriaGridsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset runs before the Build*List calls so the lists they fill belong to this test's fresh
    // state.
    ThreadState<modCriteriaMtn::CriteriaState>::Reset();
    modCriteriaMtn::BuildWeightList();
    modCriteriaMtn::BuildRiskScoreList();
    modCriteriaMtn::BuildActivatedList();
    modCriteriaMtn::BuildOperatorList();
    fe.AddPage(u"Criteria.htm", kPage);
    fe.Show(u"Criteria.htm");
    // The delete link is placed in the state before any Scores grid exists; the delete test
    // expects it to become visible on a row click.
    State().ScoresDeleteLink = ById(u"lnkDelete");
  }
  // Resetting again keeps rows and changed flags of this test out of the next one.
  void TearDown() override { ThreadState<modCriteriaMtn::CriteriaState>::Reset(); }

  static modCriteriaMtn::CriteriaState& State() { return modCriteriaMtn::State(); }
  dom::ElementPtr ById(BStrView id) { return fe.MainDocument()->GetElementById(id); }
  dom::ElementPtr In(BStrView rowId, BStrView id) { return ById(rowId)->All(id); }
  // Builds the header, then the body, handing both the command span through which row scripts send
  // their commands.
  template <class Grid>
  std::unique_ptr<Grid> Make(BStrView head, BStrView body) {
    auto grid = std::make_unique<Grid>();
    grid->BuildHeader(ById(u"esExecuteCommand"), ById(head));
    grid->BuildUI(ById(u"esExecuteCommand"), ById(body));
    return grid;
  }
  std::unique_ptr<ClassCroup> MakeClass() { return Make<ClassCroup>(u"divClassGroupHeader", u"divClassGroup"); }
  std::unique_ptr<Factors> MakeFactors() { return Make<Factors>(u"divFactorsHeader", u"divFactors"); }
  std::unique_ptr<Scores> MakeScores() { return Make<Scores>(u"divScoresHeader", u"divScores"); }
  // Reads the body rows in document order, so the vector index is the row position minus one.
  static std::vector<BStr> Classes(const toolkit::grids::GridBase& grid) {
    std::vector<BStr> classes;
    for (const auto& row : grid.BodyTable()->Rows()) classes.push_back(row->ClassName());
    return classes;
  }
  static std::vector<BStr> Ids(const toolkit::grids::GridBase& grid) {
    std::vector<BStr> ids;
    for (const auto& row : grid.BodyTable()->Rows()) ids.push_back(row->Id());
    return ids;
  }
  // Settle lets the scripts the click started finish before the test looks at rows or state.
  void Click(BStrView rowId) {
    dom::user::Click(ById(rowId));
    fe.Settle();
  }
  // Writes the command text into the span and clicks it, as a row script does; Settle lets the
  // grid handle every command in the text.
  void Send(BStrView text) {
    auto eec = ById(u"esExecuteCommand");
    eec->SetInnerText(text);
    eec->Click();
    fe.Settle();
  }
  // The boxes shown through the headless interface since the last ClearTranscript, in order.
  std::vector<ui::MessageBoxRecord> Boxes() const { return ui->Transcript(); }

  // Members are built in declaration order: the headless interface exists before scopedUi installs
  // it, and the front end is built after that.
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  frontend::FrontEnd fe;
};

TEST_F(CriteriaGridsTest, TablesCarryTheirIdsCaptionsAndBodyHeights) {
  struct Case {
    std::int32_t height;
    const char16_t* classHeight;
    const char16_t* factorHeight;
    const char16_t* scoreHeight;
  };
  // Heights 0 and -40 expect the smaller percentages, 450 and 601 the larger; at 0 both products
  // round to 0.
  for (const Case& c : {Case{0, u"81%", u"74%", u"58%"}, Case{-40, u"81%", u"74%", u"58%"},
                        Case{450, u"92%", u"84%", u"68%"}, Case{601, u"92%", u"84%", u"68%"}}) {
    // Each failure is labelled with the page height of its case.
    SCOPED_TRACE(c.height);
    State().PageClientHeight = c.height;
    auto classes = MakeClass();
    auto factors = MakeFactors();
    auto scores = MakeScores();
    EXPECT_EQ(ById(u"ClassGroupScroll")->GetStyle().Get(u"height"), c.classHeight);
    EXPECT_EQ(ById(u"FactorsScroll")->GetStyle().Get(u"height"), c.factorHeight);
    EXPECT_EQ(ById(u"ScoresScroll")->GetStyle().Get(u"height"), c.scoreHeight);
    EXPECT_EQ(ById(u"ScoresScroll")->GetStyle().Get(u"display"), u"");
    EXPECT_EQ(ById(u"ClassGroupHeaderScroll")->GetStyle().Get(u"height"), u"18px");
    EXPECT_EQ(classes->HeaderTable()->Id(), u"ClassGroupHeaderTbl");
    EXPECT_EQ(factors->BodyTable()->Id(), u"FactorsTbl");
    EXPECT_EQ(scores->BodyTable()->GetStyle().Get(u"tableLayout"), u"fixed");
    EXPECT_TRUE(classes->TableBuilt() && classes->HeadBuilt());
    std::vector<BStr> captions;
    // The captions come from the first row of the scores header's head section.
    for (const auto& cell : scores->HeaderTable()->THead()->Rows()[0]->Cells()) captions.push_back(cell->InnerText());
    EXPECT_EQ(captions, (std::vector<BStr>{u"Operator", u"Value", u"Description", u"Score", u"Remark",
                                           u"Recommendation"}));
  }
}

// The two heights are compared after rounding (halves to even): a page of 2 pixels rounds 1.84
// and 1.62 both to 2, so the smaller height is taken.
TEST(CriteriaBodyHeight, HeightsAreComparedRounded) {
  EXPECT_EQ(CriteriaGrid::BodyHeight(2, 0.92, 0.81, u"92%", u"81%"), u"81%");
  // A page of 3 gives 2.76 and 2.43, which round to 3 and 2, so the larger height is taken.
  EXPECT_EQ(CriteriaGrid::BodyHeight(3, 0.92, 0.81, u"92%", u"81%"), u"92%");
  // With 0.68 and 0.58 a page of 3 gives 2.04 and 1.74, both round to 2, so the smaller is taken
  // again.
  EXPECT_EQ(CriteriaGrid::BodyHeight(3, 0.68, 0.58, u"68%", u"58%"), u"58%");
}

TEST_F(CriteriaGridsTest, ClassGroupRowsHighlightAndReadBack) {
  auto grid = MakeClass();
  grid->Add(u"A01", u"Private cars", u"10");
  grid->Add(u"A02", u"Commercial", u"20");
  grid->Add(u"A03", u"Motorcycles", u"5");
  // Row ids count from 1 and the row classes alternate starting with the odd class.
  EXPECT_EQ(Ids(*grid), (std::vector<BStr>{u"ClassGroup1", u"ClassGroup2", u"ClassGroup3"}));
  EXPECT_EQ(Classes(*grid), (std::vector<BStr>{u"clsOddRow", u"clsEvenRow", u"clsOddRow"}));
  EXPECT_EQ(In(u"ClassGroup2", u"lblClassGroupCode")->InnerText(), u"A02");

  // Row 1 is highlighted first so the click on row 2 shows the earlier highlight returning to its
  // plain class.
  grid->HighliteRow(1);
  Click(u"ClassGroup2");
  EXPECT_EQ(Classes(*grid), (std::vector<BStr>{u"clsOddRow", u"clsHighliteRow", u"clsOddRow"}));
  EXPECT_EQ(grid->Get_ClassGroup(), u"Commercial");
  EXPECT_EQ(grid->Get_ClassGroupCode(), u"A02");
  EXPECT_EQ(State().SelectedClassGroupRow, 2);
  EXPECT_EQ(State().SelectedClassGroupName, u"Commercial");

  // Editing the highlighted row's description: the grid follows, the module keeps the old name.
  dom::user::Enter(In(u"ClassGroup2", u"lblDescription"), u"Goods vehicles");
  fe.Settle();
  EXPECT_EQ(grid->Get_ClassGroup(), u"Goods vehicles");
  EXPECT_EQ(State().SelectedClassGroupName, u"Commercial");
  EXPECT_TRUE(State().ClassGroupsChanged);
  EXPECT_TRUE(Boxes().empty());

  EXPECT_EQ(grid->GetNoOfClass(), 3);
  // The output vectors are sized to the row count beforehand; a shorter one raises ComError, as
  // the factor test shows.
  std::vector<BStr> codes(3), descriptions(3), points(3);
  grid->GetClassDetails(codes, descriptions, points);
  EXPECT_EQ(codes, (std::vector<BStr>{u"A01", u"A02", u"A03"}));
  EXPECT_EQ(descriptions[1], u"Goods vehicles");
  EXPECT_EQ(points, (std::vector<BStr>{u"10", u"20", u"5"}));

  // Cleared and filled again, rows are numbered from 1 and their scripts carry 1.
  grid->ClearTable();
  EXPECT_EQ(grid->RowCount(), 0);
  EXPECT_EQ(grid->GetNoOfClass(), 0);
  grid->Add(u"B01", u"Again", u"1");
  EXPECT_EQ(Ids(*grid), std::vector<BStr>{u"ClassGroup1"});
  // The row's click script carries its row number after the "{#,#}" separator, so this shows
  // numbering restarting after ClearTable.
  EXPECT_NE(ById(u"ClassGroup1")->GetAttribute(u"onClicked").find(u"{#,#}1'"), BStr::npos);
}

TEST_F(CriteriaGridsTest, NumberChecksOfGoodRiskPointAndScoreValue) {
  struct Case {
    const char16_t* typed;
    const char16_t* message;  // nullptr: passes
  };
  // Texts padded with blanks still pass, while blanks alone count as no value; a failing text
  // yields one box whose caption is the grid's title and resets the field to "0".
  const Case cases[] = {{u" 7 ", nullptr},
                        {u"-3", nullptr},
                        {u"2.5", nullptr},
                        {u"abc", u"Value must be numerical."},
                        {u"", u"Must enter a value!"},
                        {u"   ", u"Must enter a value!"}};
  auto classes = MakeClass();
  auto scores = MakeScores();
  classes->Add(u"A01", u"Private", u"1");
  scores->Add(u"2", u"5", u"", u"0", u"", u"");
  for (const auto& c : cases) {
    // SCOPED_TRACE takes a narrow string, so the test text is copied unit by unit; the texts here
    // are plain ASCII.
    SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
    for (auto [field, title] : {std::tuple{In(u"ClassGroup1", u"lblGoodRiskPoint"), u"Class"},
                                std::tuple{In(u"rowScore1", u"lblValue"), u"Scores"}}) {
      // The transcript is cleared per field so each check sees only the box that field caused.
      ui->ClearTranscript();
      dom::user::Enter(field, c.typed);
      fe.Settle();
      if (c.message == nullptr) {
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(field->Value(), c.typed);
      } else {
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text, c.message);
        EXPECT_EQ(Boxes()[0].caption, title);
        EXPECT_EQ(field->Value(), u"0");
      }
    }
  }
  EXPECT_TRUE(State().ClassGroupsChanged);
  EXPECT_TRUE(State().ScoresChanged);

  // A change to the description of a class-group row with an empty point checks the point.
  classes->Add(u"A02", u"Trade", u"");
  ui->ClearTranscript();
  dom::user::Enter(In(u"ClassGroup2", u"lblDescription"), u"Trade plates");
  fe.Settle();
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes()[0].text, u"Must enter a value!");
  EXPECT_EQ(In(u"ClassGroup2", u"lblGoodRiskPoint")->Value(), u"0");
}

TEST_F(CriteriaGridsTest, FactorRowsFillTheirListsAndReadBackOptionValues) {
  auto grid = MakeFactors();
  grid->Add(u"F1", u"Age of driver", u"10", u"3", u"1");
  grid->Add(u"F2", u"Vehicle age", u"50", u"0", u"0");
  EXPECT_EQ(Ids(*grid), (std::vector<BStr>{u"RowFactor1", u"RowFactor2"}));
  // The option counts come from the lists built in SetUp: three weights, six risk scores, and
  // "Yes" as the second activated option.
  EXPECT_EQ(In(u"RowFactor1", u"selWeight")->Options().size(), 3u);
  EXPECT_EQ(In(u"RowFactor1", u"selRiskScores")->Options().size(), 6u);
  EXPECT_EQ(In(u"RowFactor2", u"selActivated")->Options()[1]->InnerText(), u"Yes");

  Click(u"RowFactor2");
  EXPECT_EQ(grid->Get_Factor(), u"F2");
  EXPECT_EQ(grid->Get_FactorDesc(), u"Vehicle age");
  EXPECT_EQ(State().SelectedFactorRow, 2);
  // Choosing weight "1" in row 1 replaces its 10, which the read-back below shows as the first
  // weight.
  dom::user::Choose(In(u"RowFactor1", u"selWeight"), u"1");
  fe.Settle();
  EXPECT_TRUE(State().FactorsChanged);

  EXPECT_EQ(grid->GetNoOfFactor(), 2);
  std::vector<BStr> f(2), d(2), w(2), r(2), a(2);
  grid->GetFactorDetails(f, d, w, r, a);
  EXPECT_EQ(w, (std::vector<BStr>{u"1", u"50"}));
  EXPECT_EQ(r, (std::vector<BStr>{u"3", u"0"}));
  EXPECT_EQ(a, (std::vector<BStr>{u"1", u"0"}));
  // A target vector shorter than the two rows makes the read-back raise ComError.
  std::vector<BStr> tooShort(1);
  EXPECT_THROW(grid->GetFactorDetails(tooShort, d, w, r, a), ComError);
}

TEST_F(CriteriaGridsTest, ScoresDeleteRebuildsTheRowsNumberedAfresh) {
  auto grid = MakeScores();
  grid->Add(u"0", u"1", u"Low", u"1", u"r1", u"c1");
  grid->Add(u"2", u"5", u"Mid", u"3", u"r2", u"c2");
  grid->Add(u"4", u"9", u"High", u"5", u"r3", u"c3");

  // With no highlighted row Delete rebuilds the same rows, so ids and values stay put.
  grid->Delete();  // none highlighted: the same rows in the same order
  EXPECT_EQ(Ids(*grid), (std::vector<BStr>{u"rowScore1", u"rowScore2", u"rowScore3"}));
  EXPECT_EQ(In(u"rowScore2", u"lblDescription")->Value(), u"Mid");

  Click(u"rowScore2");
  EXPECT_EQ(ById(u"lnkDelete")->GetStyle().Visibility(), u"visible");
  EXPECT_EQ(grid->CurrentRow(), 2);
  // Deleting row 2 moves the old row 3 up: rowScore2 now holds operator 4, value 9 and score 5,
  // and its click script carries 2.
  grid->Delete();
  EXPECT_EQ(Ids(*grid), (std::vector<BStr>{u"rowScore1", u"rowScore2"}));
  EXPECT_EQ(Classes(*grid), (std::vector<BStr>{u"clsOddRow", u"clsEvenRow"}));
  EXPECT_EQ(In(u"rowScore2", u"lblValue")->Value(), u"9");
  EXPECT_EQ(In(u"rowScore2", u"lblOperator")->Value(), u"4");
  EXPECT_EQ(In(u"rowScore2", u"lblScore")->Value(), u"5");
  EXPECT_EQ(grid->CurrentRow(), 2);
  EXPECT_NE(ById(u"rowScore2")->GetAttribute(u"onClicked").find(u"{#,#}2'"), BStr::npos);
}

TEST_F(CriteriaGridsTest, ScoresReadBackTakesTheRowsTheCountTakes) {
  auto grid = MakeScores();
  // The padded value and description come back trimmed, and the row with an empty value is still
  // read and counted.
  grid->Add(u"0", u" 1 ", u" Low ", u"1", u"", u"");
  grid->Add(u"3", u"", u"No value", u"2", u"", u"");
  EXPECT_EQ(grid->GetNoOfScores(), 2);
  Click(u"rowScore1");
  std::vector<BStr> o(2), v(2), d(2), s(2), r(2), c(2);
  grid->GetScoreDetail(o, v, d, s, r, c);
  EXPECT_EQ(o, (std::vector<BStr>{u"0", u"3"}));
  EXPECT_EQ(v, (std::vector<BStr>{u"1", u""}));
  EXPECT_EQ(d, (std::vector<BStr>{u"Low", u"No value"}));
  EXPECT_EQ(s, (std::vector<BStr>{u"1", u"2"}));
  // Reading the details back leaves no current row, although row 1 was clicked before.
  EXPECT_EQ(grid->CurrentRow(), 0);
  // The row highlighted before keeps its highlight; a new highlight gives row 1 "clsOddRow".
  Click(u"rowScore2");
  EXPECT_EQ(Classes(*grid), (std::vector<BStr>{u"clsOddRow", u"clsHighliteRow"}));
}

TEST_F(CriteriaGridsTest, DuplicateValueComparesTextsAndOperatorNumbers) {
  struct Case {
    std::vector<std::pair<const char16_t*, const char16_t*>> rows;  // operator, value
    bool duplicate;
  };
  // A duplicate needs the same operator and the same value text: "5" against "5.0" or "a" against
  // "A" differ; the two rows need not be next to each other, and an empty grid has none.
  const Case cases[] = {{{}, false},
                        {{{u"2", u"5"}, {u"2", u"5"}}, true},
                        {{{u"2", u"5"}, {u"2", u"5.0"}}, false},
                        {{{u"2", u"5"}, {u"3", u"5"}}, false},
                        {{{u"1", u"a"}, {u"2", u"5"}, {u"1", u"a"}}, true},
                        {{{u"1", u"a"}, {u"1", u"A"}}, false}};
  for (const auto& c : cases) {
    auto grid = MakeScores();
    for (const auto& [op, value] : c.rows) grid->Add(op, value, u"", u"0", u"", u"");
    // The row count labels a failing case.
    EXPECT_EQ(grid->DuplicateValue(), c.duplicate) << c.rows.size();
  }
}

// A command text is a name, "{#+#}", a field id, "{#,#}" and a row number; "{#.#}" separates
// commands sent in one text.
TEST_F(CriteriaGridsTest, CommandTextsAndErrors) {
  auto grid = MakeScores();
  grid->Add(u"0", u"1", u"", u"0", u"", u"");
  grid->Add(u"1", u"x", u"", u"0", u"", u"");
  // Two commands: highlight row 2, then check its value.
  Send(u"HighliteRow{#+#}lblValue{#,#}2{#.#}CheckValue{#+#}lblValue{#,#}2");
  EXPECT_EQ(Classes(*grid), (std::vector<BStr>{u"clsOddRow", u"clsHighliteRow"}));
  // Row 2 holds "x", so the value check shows one box and resets the field to "0".
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, u"Value must be numerical.");
  EXPECT_EQ(In(u"rowScore2", u"lblValue")->Value(), u"0");

  // A known command without its row: the number and the description, no title.
  ui->ClearTranscript();
  Send(u"CheckValue{#+#}lblValue");
  ASSERT_EQ(Boxes().size(), 1u);
  // Only the first character of the text is checked, and the caption is expected empty.
  EXPECT_EQ(Boxes()[0].text.substr(0, 1), u"9");
  EXPECT_EQ(Boxes()[0].caption, u"");
  // Unknown names are ignored.
  ui->ClearTranscript();
  Send(u"Nothing{#+#}x{#,#}1");
  EXPECT_TRUE(Boxes().empty());

  // A remembered row beyond the rows: the error is shown, the current row stays.
  auto classes = MakeClass();
  classes->Add(u"A01", u"One", u"1");
  classes->HighliteRow(1);
  // Highlighting row 5 of a one-row grid shows an error box and leaves both the current row and
  // the module's selected row at 1.
  classes->HighliteRow(5);
  EXPECT_FALSE(Boxes().empty());
  EXPECT_EQ(classes->CurrentRow(), 1);
  EXPECT_EQ(State().SelectedClassGroupRow, 1);

  // Before the body is built nothing is added.
  Factors unbuilt;
  // Add and ClearTable on a grid whose body was never built do nothing and raise no error; the row
  // count stays 0.
  unbuilt.Add(u"F", u"", u"1", u"0", u"0");
  unbuilt.ClearTable();
  EXPECT_EQ(unbuilt.RowCount(), 0);
}

}  // namespace
}  // namespace pelmar::admin::test
