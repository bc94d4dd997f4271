// The cover-note lookups against the insurer-server stand-in over loopback HTTP, through the real
// remote-call component.
#include "client/message/message.h"
#include "client/proxy/tests/proxy_fixture.h"
#include "covernote/mod_cover_note.h"
#include "covernote/pages/page_classes.h"
#include "frontend/frontend.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "peers/insurer/covernote_handlers.h"
#include "peers/insurer/frontend_handlers.h"
#include "peers/insurer/glbdlgs_handlers.h"
#include "peers/insurer/toolkit_handlers.h"
#include "platform/registry/store.h"
#include "platform/ui/headless.h"

namespace pelmar::covernote {
namespace {

class CoverNoteEndToEnd : public client::testing::ProxyFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    ClassRegistry::Instance().Register(client::ClientProxy::Class());
    peers::InstallGlbDlgsHandlers(*server);
    peers::InstallCoverNoteHandlers(*server);
    LogIn(u"agent01", u"secret");
  }
  void TearDown() override {
    ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
    ProxyFixture::TearDown();
  }
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  CoverNoteComponent cx;
};

TEST_F(CoverNoteEndToEnd, ACodeWithAnApostropheReachesTheServerAsOneLiteral) {
  EXPECT_EQ(modCoverNote::ReadSqlField(modCoverNote::SelectJPJCodeByPIAMCode(u"O'B", false), 0), u"21");
  EXPECT_EQ(modCoverNote::ReadSqlField(modCoverNote::SelectJPJCodeByPIAMCode(u"P14", true), 0), u"14");
  EXPECT_EQ(modCoverNote::ReadSqlField(modCoverNote::SelectPIAMMotorCover(u"01"), 0), u"COMP");
}

TEST_F(CoverNoteEndToEnd, NumberingAndTheRatingTablesOfTheClass) {
  cx.Entry().UserAgentCode = u"AG001";
  EXPECT_TRUE(modCoverNote::GetNextCoverNoteNumber(cx));
  EXPECT_EQ(cx.Entry().NextCoverNoteNumber, u"A-000001");

  auto page = dom::Document::Parse(
      u"<select id=cboClassCode><option value=P01>Private car</select>"
      u"<select id=cboMotorCoverCode><option value=03>Third party</select>");
  cx.Entry().Record.ClassCode = u"P01";
  cx.Entry().Record.MotorCoverCode = u"03";
  modCoverNote::LoadNCDTable(cx, page, false);
  EXPECT_EQ(cx.Entry().NCDTable.size(), 6u);
  EXPECT_EQ(cx.Entry().LowestNCDCode, u"0");
  EXPECT_EQ(cx.Entry().HighestNCDCode, u"5");
  modCoverNote::LoadExtendedCoverTable(cx, page, true);
  ASSERT_EQ(cx.Entry().ExtCoverTable.size(), 2u);
  modCoverNote::AddExtendedCoverFull(cx, u"AD");
  EXPECT_EQ(cx.Entry().Record.ExtPremiums, TextList{u"20"});
  EXPECT_EQ(cx.Entry().Record.ExtMethods, TextList{u"F"});
}

// The screen opened by an agent against the stand-in: the start-up lists come from its operations,
// and a cover note read into the entry is cancelled on the server.
class CoverNoteScreenEndToEnd : public client::testing::ProxyFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    auto& classes = ClassRegistry::Instance();
    classes.Register(client::ClientProxy::Class());
    classes.Register(toolkit::RegistryComponentClass());
    classes.Register(client::MessageClass());
    for (const ClassInfo& info : PageClassInfos()) classes.Register(info);
    peers::InstallGlbDlgsHandlers(*server);
    peers::InstallToolkitHandlers(*server);
    peers::InstallFrontEndHandlers(*server);
    cancelled = peers::InstallCoverNoteHandlers(*server);
    LogIn(u"agent01", u"secret");
    const std::u16string key(toolkit::modStdUI::kUserIdKey);
    for (auto [name, value] : {std::pair{u"_CurrentAgentCode", u"A0001"}, std::pair{u"_CurrentAgentType", u"A"},
                               std::pair{u"ReadOnly", u"0"}, std::pair{u"TransactionPassword", u"0"},
                               std::pair{u"CNPaymentInfo", u"0"}})
      Reg().SetString(registry::Root::LocalMachine, key, name, value);
    Reg().CreateKey(registry::Root::LocalMachine, std::u16string(toolkit::modStdUI::kUiKey));
    Reg().SetString(registry::Root::LocalMachine, std::u16string(toolkit::modStdUI::kUiKey), u"Use Local Table", u"0");
  }
  void TearDown() override {
    for (const ClassInfo& info : PageClassInfos()) ClassRegistry::Instance().Unregister(info.clsid);
    ClassRegistry::Instance().Unregister(client::CLSID_Message);
    ClassRegistry::Instance().Unregister(toolkit::CLSID_RegistryComponent);
    ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
    ProxyFixture::TearDown();
  }
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  std::shared_ptr<peers::CoverNoteState> cancelled;
};

TEST_F(CoverNoteScreenEndToEnd, TheScreenLoadsItsListsAndCancelsTheNoteRead) {
  frontend::FrontEnd fe;
  fe.AddPageFamily(u"covernote");
  fe.Cookies().Set(u"Cover Note", u"ReadCN");
  fe.Show(u"COVMain.htm");
  auto component = std::dynamic_pointer_cast<CoverNoteComponent>(fe.CurrentPageClass()->Context());
  ASSERT_TRUE(component);
  CoverNoteEntryState& s = component->Entry();
  EXPECT_EQ(fe.Title(), u"Read Cover Note");
  EXPECT_TRUE(ui->Transcript().empty());
  EXPECT_EQ(s.UserAgentCodeForTypeA, u"A0001");
  EXPECT_EQ(s.MotorCoverList.size(), 3u);
  EXPECT_EQ(s.NationalityList.size(), 2u);
  EXPECT_EQ(s.OccupationList.size(), 3u);
  EXPECT_EQ(s.DefaultRegion, u"W");
  EXPECT_EQ(fe.TabDocument()->GetElementById(u"cboTown")->Options().size(), 4u);  // a blank first

  s.IsExistingCoverNote = true;
  s.Record.CoverNoteNumber = u"A-000100";
  fe.TabDocument()->GetElementById(u"txtCoverNoteNumber")->SetValue(u"A-000100");
  ui->Answer(ui::IDYES);
  fe.AnswerDialog(u"dlgCNMaint.htm", Variant(BStr(u"True;VEHICLE SOLD")));
  fe.MainDocument()->GetElementById(u"UIF_ID_Msg")->SetValue(u"cmdCancel");
  ASSERT_EQ(ui->Transcript().size(), 2u);
  EXPECT_EQ(ui->Transcript()[1].text, u"Cover Note No. of [ A-000100 ] has been cancelled successfully.");
  EXPECT_EQ(cancelled->cancelled.at(u"A-000100"), u"VEHICLE SOLD");
}

}  // namespace
}  // namespace pelmar::covernote
