// The criteria screen in the headless front end: the frame page with its tabs and Save, the tab
// pages hosting their grids, the send-back of a cancelled tab switch, over a scripted server.
#include <gtest/gtest.h>

#include "pages/admin/criteria/cm_main.h"
#include "pages/admin/criteria/criteria_grids.h"
#include "pages/admin/criteria/mod_criteria_mtn.h"
#include "pages/toolkit/tests/page_services_fixture.h"
#include "platform/automation/thread_state.h"
#include "platform/dom/user_input.h"

namespace pelmar::admin::test {
namespace {

using namespace modCriteriaMtn;

const BStr F = u"\uFFFE";
const BStr R = u"\uFFFF";
const BStr P = u"\uFFFB";

// Fixture that shows the criteria screen over the scripted server. Page classes are registered per
// test and unregistered in TearDown only after the screen is unloaded, and the per-thread criteria
// state is reset at both ends so selections and change flags never carry over between tests.
class CriteriaScreenTest : public toolkit::test::PageServicesTest {
 protected:
  void SetUp() override {
    PageServicesTest::SetUp();
    UseRealUtilityClasses();
    ThreadState<CriteriaState>::Reset();
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Register(info);
    fe.AddPageFamily(u"admin");
    // The three reads the screen makes in the tests, with inputs ending in 0, 1 and 2. The
    // class-group read carries no codes and answers with two groups, A01 and A02.
    server.Answer(kReadAppId, P + P + u"0",
                  u"A01" + F + u"Private" + F + u"10" + R + u"A02" + F + u"Commercial" + F + u"20");
    // Only the factors of group A02 are scripted, so the tests must pick ClassGroup2 before
    // opening Factors.
    server.Answer(kReadAppId, u"A02" + P + P + u"1",
                  u"F7" + F + u"Age" + F + u"10" + F + u"3" + F + u"1" + R + u"F8" + F + u"Use" + F + u"50" + F + u"0" +
                      F + u"0");
    // One score row for factor F8 of group A02; its description Low is what the Scores tab shows
    // in rowScore1.
    server.Answer(kReadAppId, u"A02" + P + u"F8" + P + u"2", u"2" + F + u"5" + F + u"Low" + F + u"1" + F + F);
  }
  void TearDown() override {
    fe.Show(u"CMClsGrp.htm");  // unloads the screen while the classes are still registered
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Unregister(info.clsid);
    ThreadState<CriteriaState>::Reset();
    PageServicesTest::TearDown();
  }
  // The current tab page lives in the frame UIF_ID_UserEx, and this returns null when that frame
  // is absent. InTab dereferences the result without a check, so it needs a tab page to be loaded.
  dom::DocumentPtr TabDoc() {
    auto frame = fe.MainWindow()->Frame(u"UIF_ID_UserEx");
    return frame ? frame->GetDocument() : nullptr;
  }
  dom::ElementPtr InTab(BStrView id) { return TabDoc()->GetElementById(id); }
  // Settle runs the click's handlers, such as highlighting the row, before the caller asserts or
  // chooses a tab.
  void ClickRow(BStrView rowId) {
    dom::user::Click(InTab(rowId));
    fe.Settle();
  }
  bool TabVisible(BStrView id) { return fe.Tab(id) && fe.Tab(id)->visible; }
  // Server calls are recorded as the app id, a bar, then the input (see the save check in the
  // second test). This keeps only the inputs of the reads, e.g. kReadAppId + "|A02" + P + P + "1"
  // yields "A02" + P + P + "1".
  std::vector<BStr> Reads() const {
    std::vector<BStr> reads;
    for (const auto& call : server.calls)
      if (call.rfind(kReadAppId, 0) == 0) reads.push_back(call.substr(call.find(u'|') + 1));
    return reads;
  }

  frontend::FrontEnd fe;
};

TEST_F(CriteriaScreenTest, ClassThenFactorsThenScoresFollowTheHighlightedRows) {
  fe.Show(u"CMMain.htm");
  fe.Settle();
  EXPECT_EQ(fe.Title(), u"Criteria Maintenance");
  ASSERT_EQ(fe.Tabs().size(), 3u);
  EXPECT_EQ(fe.Tabs()[2].caption, u"Scores");
  ASSERT_TRUE(fe.CommandButton(u"cmdSave"));
  EXPECT_EQ(fe.CurrentTabPage(), u"CMClsGrp.htm");
  EXPECT_EQ(State().PageClientHeight, 450);
  EXPECT_EQ(InTab(u"ClassGroupScroll")->GetStyle().Get(u"height"), u"92%");
  EXPECT_EQ(InTab(u"ClassGroup1")->ClassName(), u"clsHighliteRow");
  // Scores stays hidden until a class group has been taken and the Factors tab shown.
  EXPECT_FALSE(TabVisible(kScoresTab));

  ClickRow(u"ClassGroup2");
  // Leaving Class takes the highlighted row, so the group becomes A02 and its factors are read.
  ASSERT_TRUE(fe.ChooseTab(kFactorsTab));
  EXPECT_EQ(State().SelectedClassGroupCode, u"A02");
  EXPECT_EQ(InTab(u"lblClsGrp")->InnerText(), u"Commercial");
  EXPECT_EQ(InTab(u"RowFactor1")->All(u"lblFactor")->InnerText(), u"F7");
  EXPECT_TRUE(TabVisible(kScoresTab));

  ClickRow(u"RowFactor2");
  ASSERT_TRUE(fe.ChooseTab(kScoresTab));
  EXPECT_EQ(InTab(u"lblFactor")->InnerText(), u"Use");
  EXPECT_EQ(InTab(u"rowScore1")->All(u"lblDescription")->Value(), u"Low");
  // The delete link stays hidden until a score row is clicked; the delete test shows it turning
  // visible.
  EXPECT_EQ(InTab(u"lnkDelete")->GetStyle().Visibility(), u"hidden");
  // Nothing was edited, so no tab switch asked to save.
  EXPECT_TRUE(ui->Transcript().empty());
  // Exactly one read per level, in the order the tabs were opened.
  EXPECT_EQ(Reads(), (std::vector<BStr>{P + P + u"0", u"A02" + P + P + u"1", u"A02" + P + u"F8" + P + u"2"}));

  // Back on Class the Scores tab is hidden again; the factor chosen is dropped.
  ASSERT_TRUE(fe.ChooseTab(kClassTab));
  // Going back to Class hides Scores again, and the row highlighted when Class was left is
  // highlighted once more.
  EXPECT_FALSE(TabVisible(kScoresTab));
  EXPECT_EQ(InTab(u"ClassGroup2")->ClassName(), u"clsHighliteRow");
}

TEST_F(CriteriaScreenTest, ACancelledSwitchSendsTheUserBackWithTheRowsAsTyped) {
  fe.Show(u"CMMain.htm");
  fe.Settle();
  ClickRow(u"ClassGroup2");
  ASSERT_TRUE(fe.ChooseTab(kFactorsTab));
  ClickRow(u"RowFactor2");
  ASSERT_TRUE(fe.ChooseTab(kScoresTab));
  // Adding a row creates rowScore2, whose description is then typed. The edit marks the scores as
  // changed.
  dom::user::Click(InTab(u"lnkAdd"));
  fe.Settle();
  dom::user::Enter(InTab(u"rowScore2")->All(u"lblDescription"), u"Typed");
  fe.Settle();
  EXPECT_TRUE(State().ScoresChanged);

  // Cancel answers the save prompt that leaving Scores raises, so the switch is refused.
  ui->Answer(ui::IDCANCEL);
  ASSERT_TRUE(fe.ChooseTab(kFactorsTab));
  // The user is sent back to Scores, and the reloaded page still shows the typed row without a
  // fresh read.
  EXPECT_EQ(fe.CurrentTabPage(), u"CMScores.htm");
  EXPECT_EQ(InTab(u"rowScore2")->All(u"lblDescription")->Value(), u"Typed");
  EXPECT_EQ(InTab(u"lnkDelete")->GetStyle().Visibility(), u"hidden");
  EXPECT_TRUE(State().ScoresChanged);
  // The message that drove the send-back was used up by the round trip.
  EXPECT_EQ(State().TabMessage, u"");

  // The next leave asks again; Yes saves the rows.
  const BStr saved = u"A02" + P + u"F8" + P + u"2" + F + u"5" + F + u"Low" + F + u"1" + F + F + R + u"0" + F + u"0" + F +
                     u"Typed" + F + u"0" + F + F;
  server.Answer(kSaveScoreAppId, saved, u"");
  ui->ClearTranscript();
  ui->Answer(ui::IDYES);
  ASSERT_TRUE(fe.ChooseTab(kFactorsTab));
  EXPECT_EQ(fe.CurrentTabPage(), u"CMFactor.htm");
  // Only the save prompt appears; a save the server accepts shows no further box.
  ASSERT_EQ(ui->Transcript().size(), 1u);
  ASSERT_GE(server.calls.size(), 2u);
  // The save goes out before the Factors tab reads A02's factors again on arrival.
  EXPECT_EQ(server.calls[server.calls.size() - 2], BStr(kSaveScoreAppId) + u"|" + saved);
  EXPECT_EQ(server.calls.back(), BStr(kReadAppId) + u"|A02" + P + P + u"1");
  EXPECT_FALSE(State().ScoresChanged);
}

TEST_F(CriteriaScreenTest, TheDeleteLinkAsksAndHidesItself) {
  fe.Show(u"CMMain.htm");
  fe.Settle();
  ClickRow(u"ClassGroup2");
  ASSERT_TRUE(fe.ChooseTab(kFactorsTab));
  ClickRow(u"RowFactor2");
  ASSERT_TRUE(fe.ChooseTab(kScoresTab));
  ClickRow(u"rowScore1");
  EXPECT_EQ(InTab(u"lnkDelete")->GetStyle().Visibility(), u"visible");
  // No answers the Remove row prompt. The row and the change flag stay as they were, but the link
  // hides anyway.
  ui->Answer(ui::IDNO);
  dom::user::Click(InTab(u"lnkDelete"));
  fe.Settle();
  EXPECT_EQ(InTab(u"lnkDelete")->GetStyle().Visibility(), u"hidden");
  ASSERT_EQ(ui->Transcript().size(), 1u);
  EXPECT_EQ(ui->Transcript()[0].caption, u"Remove row");
  EXPECT_TRUE(InTab(u"rowScore1"));
  EXPECT_FALSE(State().ScoresChanged);

  // The row is clicked again because the link was hidden by the refused delete.
  ClickRow(u"rowScore1");
  ui->Answer(ui::IDYES);
  dom::user::Click(InTab(u"lnkDelete"));
  fe.Settle();
  EXPECT_FALSE(InTab(u"rowScore1"));
  EXPECT_TRUE(State().ScoresChanged);

  // Toolbar Save with no rows sends nothing and clears the flag.
  server.calls.clear();
  // With the last row gone, a toolbar Save makes no server call but still clears the change flag.
  ASSERT_TRUE(fe.ChooseCommand(u"cmdSave"));
  fe.Settle();
  EXPECT_TRUE(server.calls.empty());
  EXPECT_FALSE(State().ScoresChanged);
}

}  // namespace
}  // namespace pelmar::admin::test
