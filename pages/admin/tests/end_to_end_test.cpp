// The criteria screen against the insurer-server stand-in over loopback HTTP, through the real
// remote-call component, in the headless front end: Class → Factors → Scores with the rows
// highlighted when each tab was left, a refused save that keeps the changes, and a save the
// store keeps.
#include "client/message/message.h"
#include "client/proxy/tests/proxy_fixture.h"
#include "frontend/frontend.h"
#include "pages/admin/criteria/cm_main.h"
#include "pages/admin/criteria/mod_criteria_mtn.h"
#include "pages/toolkit/registry_component.h"
#include "peers/insurer/admin/criteria_handlers.h"
#include "platform/automation/thread_state.h"
#include "platform/dom/user_input.h"
#include "platform/ui/headless.h"

namespace pelmar::admin {
namespace {

using modCriteriaMtn::CriteriaState;

// Fixture that runs the criteria screen through the real remote-call component and the criteria
// handlers on the fixture's server. Every class it registers is recorded in classes so TearDown
// unregisters exactly those.
class CriteriaEndToEnd : public client::testing::ProxyFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    ThreadState<CriteriaState>::Reset();
    std::vector<ClassInfo> infos = {client::ClientProxy::Class(), client::MessageClass(),
                                    toolkit::RegistryComponentClass()};
    for (const ClassInfo& info : PageClassInfos()) infos.push_back(info);
    for (const ClassInfo& info : infos) {
      ClassRegistry::Instance().Register(info);
      classes.push_back(info.clsid);
    }
    // Returns the store the handlers read from and write to; the tests seed it here and later
    // inspect what the saves left in it.
    store = peers::InstallCriteriaHandlers(*server);
    store->SetClassGroups({{u"A01", u"Private", u"10"}, {u"A02", u"Commercial", u"20"}});
    store->SetFactors(u"A02", {{u"F7", u"Age", u"10", u"3", u"1"}, {u"F8", u"Use", u"50", u"0", u"0"}});
    store->SetFactors(u"A01", {{u"F1", u"Other", u"1", u"1", u"1"}});
    // One score row for F8 of A02, so the added row becomes the second.
    store->SetScores(u"A02", u"F8", {{u"2", u"5", u"Low", u"1", u"", u""}});
    LogIn(u"clerk01", u"Secret01");
    ui->SetActiveWindow(1);
    fe = std::make_unique<frontend::FrontEnd>();
    fe->AddPageFamily(u"admin");
  }
  void TearDown() override {
    // The front end goes first so its pages unload while their classes are still registered.
    fe.reset();
    for (const Guid& clsid : classes) ClassRegistry::Instance().Unregister(clsid);
    ThreadState<CriteriaState>::Reset();
    ProxyFixture::TearDown();
  }
  // Unlike the screen test's helper this checks the frame and reports a missing element by id. It
  // then returns null, so a later dereference still fails.
  dom::ElementPtr InTab(BStrView id) {
    auto frame = fe->MainWindow()->Frame(u"UIF_ID_UserEx");
    auto e = frame ? frame->GetDocument()->GetElementById(id) : nullptr;
    EXPECT_TRUE(e) << ToUtf8(id);
    return e;
  }
  void ClickRow(BStrView id) {
    dom::user::Click(InTab(id));
    fe->Settle();
  }
  bool TabVisible(BStrView id) { return fe->Tab(id) && fe->Tab(id)->visible; }

  std::vector<Guid> classes;
  std::shared_ptr<peers::CriteriaStore> store;
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  std::unique_ptr<frontend::FrontEnd> fe;
};

TEST_F(CriteriaEndToEnd, ClassFactorsScoresAndTheirSaves) {
  fe->Show(u"CMMain.htm");
  fe->Settle();
  // The class-group grid shows the code from the store in its second row.
  EXPECT_EQ(InTab(u"ClassGroup2")->All(u"lblClassGroupCode")->InnerText(), u"A02");
  EXPECT_FALSE(TabVisible(modCriteriaMtn::kScoresTab));
  ClickRow(u"ClassGroup2");
  ASSERT_TRUE(fe->ChooseTab(modCriteriaMtn::kFactorsTab));
  EXPECT_EQ(InTab(u"lblClsGrp")->InnerText(), u"Commercial");
  EXPECT_EQ(InTab(u"RowFactor2")->All(u"lblFactor")->InnerText(), u"F8");
  EXPECT_TRUE(TabVisible(modCriteriaMtn::kScoresTab));
  ClickRow(u"RowFactor2");
  ASSERT_TRUE(fe->ChooseTab(modCriteriaMtn::kScoresTab));
  EXPECT_EQ(InTab(u"lblFactor")->InnerText(), u"Use");
  EXPECT_EQ(InTab(u"rowScore1")->All(u"lblDescription")->Value(), u"Low");

  // A refused save keeps the changes and says so; the store is untouched.
  dom::user::Click(InTab(u"lnkAdd"));
  fe->Settle();
  dom::user::Enter(InTab(u"rowScore2")->All(u"lblValue"), u"9");
  fe->Settle();
  // The next score save answers status 1, which the screen treats as refused.
  store->QueueStatus(peers::kCriteriaSaveScoreAppId, 1);
  ASSERT_TRUE(fe->ChooseCommand(u"cmdSave"));
  fe->Settle();
  // A refused save keeps the change flag, and the caption of its box is Save.
  EXPECT_TRUE(modCriteriaMtn::State().ScoresChanged);
  ASSERT_FALSE(ui->Transcript().empty());
  EXPECT_EQ(ui->Transcript().back().caption, u"Save");
  EXPECT_EQ(store->Scores(u"A02", u"F8").size(), 1u);

  // Saved again: the store holds both rows.
  ui->ClearTranscript();
  // No status is queued this time, so the same rows are saved.
  ASSERT_TRUE(fe->ChooseCommand(u"cmdSave"));
  fe->Settle();
  EXPECT_TRUE(ui->Transcript().empty());
  EXPECT_FALSE(modCriteriaMtn::State().ScoresChanged);
  auto scores = store->Scores(u"A02", u"F8");
  ASSERT_EQ(scores.size(), 2u);
  // The added row keeps its defaults apart from the 9 typed into lblValue, which goes as its
  // second field.
  EXPECT_EQ(scores[1], (peers::ScoreRecord{u"0", u"9", u"", u"0", u"", u""}));
}

}  // namespace
}  // namespace pelmar::admin
