// The administrator's read end to end, in the headless front end against the insurer-server
// stand-in over loopback through the real remote-call component: a cover note issued on the
// cover-note screen by agent01 is read on the amendment screen by clerk01, whose role allows
// amendment; agent01's session is refused whatever agent code the request carries.
#include <gtest/gtest.h>

#include "pages/amendment/amendment_state.h"
#include "pages/amendment/pages/page_classes.h"
#include "pages/covernote/tests/road_fixture.h"
#include "peers/insurer/amendment/amendment_handlers.h"
#include "peers/insurer/common/uiutility_handlers.h"
#include "platform/dom/user_input.h"

namespace pelmar::amendment::test {
namespace {

class AmendmentReadEndToEnd : public covernote::testing::RoadFixture {
 protected:
  void SetUp() override {
    RoadFixture::SetUp();
    if (HasFatalFailure()) return;
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Register(info);
    auto agents = std::make_shared<peers::AgentStore>(peers::FixtureAgents(), peers::FixtureLoginUsers());
    peers::InstallUIUtilityHandlers(*server);  // the series check of the number typed
    peers::InstallAmendmentHandlers(*server, issue.coverNotes);
    adminRead = peers::InstallAmendmentReadHandler(*server, issue.stored, agents);
    fe->AddPageFamily(u"amendment");
  }
  void TearDown() override {
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Unregister(info.clsid);
    RoadFixture::TearDown();
  }
  // The session login leaves for a user of the amendment screen.
  void SessionOf(const std::u16string& userId, const std::u16string& password) {
    LogIn(userId, password);
    Reg().SetString(registry::Root::LocalMachine, client::kUserIdKey, u"_CurrentAgentCode", u"A0001");
    Reg().SetString(registry::Root::LocalMachine, client::kUserIdKey, u"_CurrentAgentType", u"H");
  }
  AmendmentComponent& OpenAmendment() {
    fe->Show(u"CNAAMain.htm");
    fe->Settle();
    screen = std::dynamic_pointer_cast<AmendmentComponent>(fe->CurrentPageClass()->Context());
    EXPECT_TRUE(screen);
    return *screen;
  }
  void Read(const std::u16string& number) {
    dom::DocumentPtr tab = fe->TabDocument();
    tab->GetElementById(u"txtCoverNoteNumber")->SetValue(number);
    dom::user::Click(tab->GetElementById(u"cmdReadCNoteNo"));
    fe->Settle();
  }
  std::string Boxes() const {
    std::string out;
    for (const auto& box : ui->Transcript()) out += "box: " + ToUtf8(box.text) + "\n";
    return out;
  }

  std::shared_ptr<peers::AdminReadState> adminRead;
  std::shared_ptr<AmendmentComponent> screen;
};

TEST_F(AmendmentReadEndToEnd, ANoteIssuedOnTheCoverNoteScreenIsReadForAmendment) {
  covernote::road::IssueEntry entry;
  ASSERT_TRUE(road_->FillAll(entry).empty()) << Boxes();
  ASSERT_TRUE(road_->Calculate()) << Boxes();
  ASSERT_TRUE(road_->Issue()) << Boxes();

  SessionOf(u"clerk01", u"Clerk001");
  AmendmentComponent& cx = OpenAmendment();
  ASSERT_EQ(fe->FocusedTab(), u"COVCover");
  ui->ClearTranscript();
  Read(u"A-000501");
  EXPECT_TRUE(ui->Transcript().empty()) << Boxes();
  const CoverNoteAmendmentRecord& r = cx.State.Record;
  EXPECT_EQ(r.Name, u"TAN AH KOW");
  EXPECT_EQ(r.CoverNoteNumber, u"A-000501");
  EXPECT_EQ(cx.State.OriginalCoverNoteNumber, u"A-000501");
  EXPECT_EQ(fe->TabDocument()->GetElementById(u"txtName")->Value(), u"TAN AH KOW");
  EXPECT_EQ(fe->Title(), u"Cover Note Amendment - Administrator : A-000501");
  // An issued note is no referred risk: Save stays off.
  const frontend::CmdButton* save = fe->CommandButton(u"cmdSave");
  ASSERT_TRUE(save);
  EXPECT_FALSE(save->enabled);

  // A status the server gives: the note uploaded to the host empties the tab.
  adminRead->SetStatus(u"A-000501", 6);
  Read(u"A-000501");
  ASSERT_EQ(ui->Transcript().size(), 1u) << Boxes();
  EXPECT_EQ(ui->Transcript()[0].text, u"Record has been uploaded to host. No amendment allowed.");
  EXPECT_EQ(r.Name, u"");
  adminRead->SetStatus(u"A-000501", 0);

  // agent01's session is refused, though the request names the same agent.
  SessionOf(u"agent01", u"secret");
  ui->ClearTranscript();
  Read(u"A-000501");
  ASSERT_EQ(ui->Transcript().size(), 1u) << Boxes();
  EXPECT_EQ(ui->Transcript()[0].caption, u"Get Cover Note");
  EXPECT_EQ(r.Name, u"");
}

}  // namespace
}  // namespace pelmar::amendment::test
