// modCriteriaMtn over a scripted server: reading and restoring each level into its grid, saving,
// and what leaving a tab with unsaved changes does for every answer.
#include "pages/admin/criteria/mod_criteria_mtn.h"

#include <gtest/gtest.h>

#include <memory>

#include "pages/admin/criteria/criteria_grids.h"
#include "pages/toolkit/tests/page_services_fixture.h"
#include "platform/automation/thread_state.h"
#include "platform/dom/user_input.h"

namespace pelmar::admin::test {
namespace {

using namespace modCriteriaMtn;

// Minimal page holding every element the grids and the module look up: the hidden command element,
// the three labels, the delete link, and a header and body container for each grid.
constexpr char16_t kPage[] =
    u"<html><body><span id=esExecuteCommand style=\"display:none\"></span>"
    u"<span id=lblClsGrp></span><span id=lblClassGroup></span><span id=lblFactor></span>"
    u"<a id=lnkDelete>Delete</a>"
    u"<div id=ClassGroupHeaderScroll><div id=divClassGroupHeader></div></div>"
    u"<div id=ClassGroupScroll><div id=divClassGroup></div></div>"
    u"<div id=FactorsHeaderScroll><div id=divFactorsHeader></div></div>"
    u"<div id=FactorsScroll><div id=divFactors></div></div>"
    u"<div id=ScoresHeaderScroll><div id=divScoresHeader></div></div>"
    u"<div id=ScoresScroll><div id=divScores></div></div>"
    u"</body></html>";

// Separators for building server inputs and answers: the tests join fields with F, rows with R,
// and the codes ahead of the rows with P.
const BStr F = u"\uFFFE";
const BStr R = u"\uFFFF";
const BStr P = u"\uFFFB";

// Unchanged makes no edit. YesDuplicates applies to Scores only and fails the duplicate check
// before sending. YesRefused leaves the save unscripted, and the module then reports a refused
// save.
enum class Answer { Unchanged, Yes, YesDuplicates, YesRefused, No, Cancel };

// Everything one tab needs for the loop: the save app id, the first row, and the scripted read and
// save.
struct Level {
  const char16_t* tab;
  const char16_t* saveAppId;
  const char16_t* firstRow;  // id of the first body row
  BStr readInput;
  BStr readAnswer;
  BStr savedInput;  // what the save sends after row 1's description became "Edited"
};

// Class saves send the rows alone, Factors prefix them with the group code and P, and Scores with
// the group code, P, the factor code and P. The read inputs use A01 and F1 because SetUp selects
// them.
const Level kLevels[] = {
    {kClassTab, kSaveMainAppId, u"ClassGroup1", P + P + u"0",
     u"A01" + F + u"Private" + F + u"10" + R + u"A02" + F + u"Commercial" + F + u"20",
     u"A01" + F + u"Edited" + F + u"10" + R + u"A02" + F + u"Commercial" + F + u"20"},
    {kFactorsTab, kSaveFactorAppId, u"RowFactor1", u"A01" + P + P + u"1",
     u"F1" + F + u"Age" + F + u"10" + F + u"3" + F + u"1" + R + u"F2" + F + u"Vehicle" + F + u"50" + F + u"0" + F + u"0",
     u"A01" + P + u"F1" + F + u"Edited" + F + u"10" + F + u"3" + F + u"1" + R + u"F2" + F + u"Vehicle" + F + u"50" + F +
         u"0" + F + u"0"},
    {kScoresTab, kSaveScoreAppId, u"rowScore1", u"A01" + P + u"F1" + P + u"2",
     u"2" + F + u"5" + F + u"Low" + F + u"1" + F + u"r" + F + u"c" + R + u"3" + F + u"9" + F + u"High" + F + u"5" + F + F,
     u"A01" + P + u"F1" + P + u"2" + F + u"5" + F + u"Edited" + F + u"1" + F + u"r" + F + u"c" + R + u"3" + F + u"9" + F +
         u"High" + F + u"5" + F + F},
};

// Fixture that drives the module's load, leave and save directly on a single page, without the
// frame and its tabs.
class CriteriaModuleTest : public toolkit::test::PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    UseRealUtilityClasses();
    ThreadState<CriteriaState>::Reset();
    ResetCriteriaState();
    // The four lists are built once per test, before any ShowTab builds a grid.
    BuildWeightList();
    BuildRiskScoreList();
    BuildActivatedList();
    BuildOperatorList();
    fe.AddPage(u"Criteria.htm", kPage);
    auto& s = State();
    // These selections make the factor and score reads match the inputs in kLevels.
    s.SelectedClassGroupCode = u"A01";
    s.SelectedFactorCode = u"F1";
    for (const auto& level : kLevels) server.Answer(kReadAppId, level.readInput, level.readAnswer);
  }
  void TearDown() override {
    ThreadState<CriteriaState>::Reset();
    PageServicesTest::TearDown();
  }
  // The page of one tab with its grid, as the tab page's load builds it (the grids share the
  // page's one command element, so a page carries one grid).
  void ShowTab(BStrView tab) {
    // Showing the page again gives a fresh document, so the delete link and grids held in the
    // state are looked up or built anew. Resetting all three grids leaves only the one for this
    // tab.
    fe.Show(u"Criteria.htm");
    auto& s = State();
    s.ScoresDeleteLink = ById(u"lnkDelete");
    s.ClassGroupGrid.reset();
    s.FactorGrid.reset();
    s.ScoreGrid.reset();
    if (tab == kClassTab) s.ClassGroupGrid = Build<ClassCroup>(u"divClassGroupHeader", u"divClassGroup");
    if (tab == kFactorsTab) s.FactorGrid = Build<Factors>(u"divFactorsHeader", u"divFactors");
    if (tab == kScoresTab) s.ScoreGrid = Build<Scores>(u"divScoresHeader", u"divScores");
  }
  // Header and body are built against the same command element, which is why a page carries one
  // grid.
  template <class Grid>
  std::shared_ptr<Grid> Build(BStrView head, BStrView body) {
    auto grid = std::make_shared<Grid>();
    grid->BuildHeader(ById(u"esExecuteCommand"), ById(head));
    grid->BuildUI(ById(u"esExecuteCommand"), ById(body));
    return grid;
  }
  dom::ElementPtr ById(BStrView id) { return fe.MainDocument()->GetElementById(id); }
  dom::DocumentPtr Doc() { return fe.MainDocument(); }
  void Edit(BStrView rowId, BStrView field, BStrView text) {
    dom::user::Enter(ById(rowId)->All(field), text);
    fe.Settle();
  }
  // Collects every call whose text contains Save; this is how the tests tell saves apart from
  // reads.
  std::vector<BStr> Saves() const {
    std::vector<BStr> saves;
    for (const auto& call : server.calls)
      if (call.find(u"Save") != BStr::npos) saves.push_back(call);
    return saves;
  }
  // Any tab other than Class or Factors maps to the scores flag.
  static bool Changed(BStrView tab) {
    auto& s = State();
    return tab == kClassTab ? s.ClassGroupsChanged : tab == kFactorsTab ? s.FactorsChanged : s.ScoresChanged;
  }

  frontend::FrontEnd fe;
};

TEST_F(CriteriaModuleTest, LeavingATabForEveryAnswer) {
  const Answer answers[] = {Answer::Unchanged, Answer::Yes, Answer::YesDuplicates, Answer::YesRefused,
                            Answer::No, Answer::Cancel};
  for (const auto& level : kLevels) {
    for (Answer answer : answers) {
      const BStr tab = level.tab;
      if (answer == Answer::YesDuplicates && tab != kScoresTab) continue;
      SCOPED_TRACE(std::string(tab.begin(), tab.end()) + " answer " + std::to_string(static_cast<int>(answer)));
      server.calls.clear();
      // Drops the save answer scripted by the previous iteration so YesRefused finds none.
      server.answers.erase(BStr(level.saveAppId) + u"|" + level.savedInput);
      ui->ClearTranscript();
      State().TabMessage.clear();
      ShowTab(tab);
      LoadTabData(tab, Doc());
      // The first row is highlighted so leaving takes A01 or F1, the same codes SetUp selected.
      if (tab == kClassTab) State().ClassGroupGrid->HighliteRow(1);
      if (tab == kFactorsTab) State().FactorGrid->HighliteRow(1);
      ASSERT_FALSE(Changed(tab));
      if (answer != Answer::Unchanged) {
        // Row 1's description becomes Edited, which is the change savedInput expects.
        Edit(level.firstRow, u"lblDescription", u"Edited");
        EXPECT_TRUE(Changed(tab));
      }
      if (answer == Answer::YesDuplicates) {
        // Row 2 gets operator 2 and value 5, the same first two fields as row 1 (the toolbar save
        // input shows the order), so the save check sees a duplicate.
        dom::user::Choose(ById(u"rowScore2")->All(u"lblOperator"), u"2");
        Edit(u"rowScore2", u"lblValue", u"5");
      }
      // YesRefused is left unscripted, so the module shows a second Save box.
      if (answer != Answer::YesRefused) server.Answer(level.saveAppId, level.savedInput, u"");
      ui->ClearTranscript();
      switch (answer) {
        case Answer::Unchanged: break;
        case Answer::Yes: case Answer::YesDuplicates: case Answer::YesRefused: ui->Answer(ui::IDYES); break;
        case Answer::No: ui->Answer(ui::IDNO); break;
        case Answer::Cancel: ui->Answer(ui::IDCANCEL); break;
      }
      LeaveTab(tab, Doc());

      // These three outcomes keep the user on the tab; every other answer lets the switch go
      // ahead.
      const bool sentBack = answer == Answer::YesDuplicates || answer == Answer::YesRefused || answer == Answer::Cancel;
      const auto boxes = ui->Transcript();
      if (answer == Answer::Unchanged) {
        EXPECT_TRUE(boxes.empty());
      } else {
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0].text, u"Save changes made in \"" + BStr(tab == kClassTab ? u"Class" : tab == kFactorsTab ? u"Factors" : u"Scores") + u"\"?");
        EXPECT_EQ(boxes[0].caption, u"Save");
        if (answer == Answer::Yes || answer == Answer::No || answer == Answer::Cancel) {
          EXPECT_EQ(boxes.size(), 1u);
        }
      }
      if (answer == Answer::YesDuplicates) {
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].text, u"There are some duplicate values. Save cannot be performed!");
        EXPECT_EQ(boxes[1].caption, u"Save Scores");
      }
      if (answer == Answer::YesRefused) {
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].caption, u"Save");
      }
      // What is sent.
      if (answer == Answer::Yes || answer == Answer::YesRefused) {
        EXPECT_EQ(Saves(), std::vector<BStr>{BStr(level.saveAppId) + u"|" + level.savedInput});
      } else {
        EXPECT_TRUE(Saves().empty());
      }
      // The change flag survives only when the user is sent back, because No rereads the rows and
      // a successful save clears the flag.
      EXPECT_EQ(Changed(tab), sentBack);
      // A send-back leaves ShowTab; followed by the tab for the frame.
      EXPECT_EQ(State().TabMessage, sentBack ? u"ShowTab;" + tab : BStr());
      if (answer == Answer::No) {
        // Read again from the server: the edit is gone.
        EXPECT_EQ(ById(level.firstRow)->All(u"lblDescription")->Value(),
                  tab == kClassTab ? u"Private" : tab == kFactorsTab ? u"Age" : u"Low");
      }
      if (sentBack) {
        // The frame turns the message round; the returning tab shows the stored rows as typed.
        State().TabMessage = u"RefreshTab;StoredData";
        // Made visible so the check below shows the stored-data reload hides it again.
        ById(u"lnkDelete")->SetStyle(u"visibility", u"visible");
        server.calls.clear();
        ShowTab(tab);
        LoadTabData(tab, Doc());
        // Reloading from stored data makes no server call.
        EXPECT_TRUE(server.calls.empty());
        EXPECT_EQ(ById(level.firstRow)->All(u"lblDescription")->Value(), u"Edited");
        EXPECT_TRUE(Changed(tab));
        // The reload uses up the message.
        EXPECT_EQ(State().TabMessage, u"");
        if (tab == kScoresTab) {
          EXPECT_EQ(ById(u"lnkDelete")->GetStyle().Visibility(), u"hidden");
        }
      }
    }
  }
}

// Leaving Class with row 2 highlighted takes A02 and clears both the factor code and the factor
// name. Nothing had changed, so no prompt appears.
TEST_F(CriteriaModuleTest, LeavingTheClassTabTakesTheHighlightedGroupAndDropsTheFactor) {
  State().SelectedFactorName = u"Age";
  ShowTab(kClassTab);
  LoadTabData(kClassTab, Doc());
  State().ClassGroupGrid->HighliteRow(2);
  LeaveTab(kClassTab, Doc());
  EXPECT_EQ(State().SelectedClassGroupCode, u"A02");
  EXPECT_EQ(State().SelectedFactorCode, u"");
  EXPECT_EQ(State().SelectedFactorName, u"");
  EXPECT_TRUE(ui->Transcript().empty());
}

// The toolbar save sends rows that leaving a tab with Yes would refuse as duplicates.
TEST_F(CriteriaModuleTest, ToolbarSaveSendsDuplicatesAndAnEmptyGridSendsNothing) {
  ShowTab(kScoresTab);
  LoadTabData(kScoresTab, Doc());
  // The label shows the selected factor name, which this test never sets.
  EXPECT_EQ(ById(u"lblFactor")->InnerText(), u"");
  dom::user::Choose(ById(u"rowScore2")->All(u"lblOperator"), u"2");
  Edit(u"rowScore2", u"lblValue", u"5");
  // Row 2 now goes as 2 and 5, the same leading fields as row 1.
  const BStr input = u"A01" + P + u"F1" + P + u"2" + F + u"5" + F + u"Low" + F + u"1" + F + u"r" + F + u"c" + R + u"2" +
                     F + u"5" + F + u"High" + F + u"5" + F + F;
  server.Answer(kSaveScoreAppId, input, u"");
  EXPECT_TRUE(SaveTab(kScoresTab));
  EXPECT_EQ(Saves(), std::vector<BStr>{BStr(kSaveScoreAppId) + u"|" + input});
  EXPECT_FALSE(State().ScoresChanged);
  EXPECT_TRUE(ui->Transcript().empty());

  server.calls.clear();
  // With no rows left the save sends nothing, still reports success and clears the flag that was
  // set by hand.
  State().ScoreGrid->ClearTable();
  State().ScoresChanged = true;
  EXPECT_TRUE(SaveTab(kScoresTab));
  EXPECT_TRUE(Saves().empty());
  EXPECT_FALSE(State().ScoresChanged);
}

TEST_F(CriteriaModuleTest, ARefusedToolbarSaveKeepsTheChanges) {
  ShowTab(kFactorsTab);
  LoadTabData(kFactorsTab, Doc());
  EXPECT_EQ(ById(u"lblClsGrp")->InnerText(), u"");
  Edit(u"RowFactor1", u"lblDescription", u"Edited");
  // Status 1 makes the server refuse this save, so SaveTab returns false and keeps the flag.
  server.Answer(kSaveFactorAppId, kLevels[1].savedInput, u"", 1);
  EXPECT_FALSE(SaveTab(kFactorsTab));
  EXPECT_TRUE(State().FactorsChanged);
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].caption, u"Save");
}

TEST_F(CriteriaModuleTest, ScoresWithoutClassGroupOrFactorReadNothing) {
  State().SelectedClassGroupName = u"Private";
  State().SelectedFactorName = u"Age";
  // An empty group code or an empty factor code each stop the score read. The labels still show
  // the selected names, and the grid has no rows.
  for (auto [group, factor] : {std::pair<BStr, BStr>{u"", u"F1"}, {u"A01", u""}}) {
    State().SelectedClassGroupCode = group;
    State().SelectedFactorCode = factor;
    server.calls.clear();
    ShowTab(kScoresTab);
    LoadTabData(kScoresTab, Doc());
    EXPECT_TRUE(server.calls.empty());
    EXPECT_EQ(ById(u"lblClassGroup")->InnerText(), u"Private");
    EXPECT_EQ(ById(u"lblFactor")->InnerText(), u"Age");
    EXPECT_EQ(State().ScoreGrid->RowCount(), 0);
  }
}

}  // namespace
}  // namespace pelmar::admin::test
