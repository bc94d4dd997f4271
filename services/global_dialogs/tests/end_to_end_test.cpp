// The global dialogs class against the insurer-server stand-in over loopback HTTP, through the
// real remote-call component, message catalogue and formatting classes.
#include "client/message/message.h"
#include "client/proxy/tests/proxy_fixture.h"
#include "client/uiutility/formatting.h"
#include "peers/insurer/common/glbdlgs_handlers.h"
#include "peers/insurer/common/uiutility_handlers.h"
#include "platform/automation/clock.h"
#include "platform/ui/headless.h"
#include "platform/ui/headless_forms.h"
#include "services/global_dialogs/glb_dlgs.h"

namespace pelmar::services {
namespace {

class GlobalDialogsEndToEnd : public client::testing::ProxyFixture {
 protected:
  // The proxy, message and formatting classes are registered before the server handlers are
  // installed and the login runs. TearDown unregisters them, so tests that run afterwards start
  // without them.
  void SetUp() override {
    ProxyFixture::SetUp();
    auto& classes = ClassRegistry::Instance();
    classes.Register(client::ClientProxy::Class());
    classes.Register(client::MessageClass());
    classes.Register(uiutility::Formatting::Class());
    handlers = peers::InstallGlbDlgsHandlers(*server);
    peers::InstallUIUtilityHandlers(*server);
    Reg().SetString(registry::Root::LocalMachine, client::kPelmarKey, u"Version", u"5.1");
    LogIn(u"agent01", u"secret");
  }
  void TearDown() override {
    auto& classes = ClassRegistry::Instance();
    classes.Unregister(client::CLSID_ClientProxy);
    classes.Unregister(client::CLSID_Message);
    classes.Unregister(uiutility::CLSID_Formatting);
    ProxyFixture::TearDown();
  }

  std::shared_ptr<peers::GlbDlgsHandlers> handlers;
  // Time and the user interface are simulated: the manual clock starts at a fixed serial, message
  // boxes go to a transcript, and forms run their timers in simulated milliseconds.
  std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(45458.5);
  ScopedClock scopedClock{clock};
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  std::shared_ptr<ui::HeadlessForms> forms = std::make_shared<ui::HeadlessForms>();
  ui::ScopedFormHost scopedForms{forms};
  std::shared_ptr<clsGlbDlgs> dlg = std::make_shared<clsGlbDlgs>();
};

TEST_F(GlobalDialogsEndToEnd, VersionCheckAndSearchesReachTheServer) {
  const BStr P(client::ParamSeparator);
  EXPECT_EQ(dlg->CheckVersion(), u"1" + P + u"5.2.17");
  BStr sel = u"4", txt = u"o'hara", login = u"AG001", user = u"agent01";
  // An Empty bookmark converts to an empty text, which asks for the first page.
  Variant firstPage;
  Variant result = dlg->ReturnCoverNoteResultsEx(sel, txt, login, user, firstPage);
  EXPECT_EQ(client::GetField(result.Str(), P, 0), u"0");
  EXPECT_EQ(client::GetField(client::GetField(result.Str(), P, 1), client::FieldSeparator, 0), u"A-000101");
  BStr cn = u"A-000100";
  EXPECT_TRUE(dlg->CoverNoteUploaded(cn));
}

TEST_F(GlobalDialogsEndToEnd, NcdCancellationThroughTheProgressForm) {
  BStr arg = u"A-000100" + BStr(client::FieldSeparator) + u"F16";
  EXPECT_EQ(dlg->ShowNCDProgress(arg), u"0");
  auto written = handlers->WrittenRequests();
  ASSERT_EQ(written.size(), 1u);
  // Field 10 shows the leading "0" trimmed by LoadNCDCancelRequest; field 16 comes from the
  // argument.
  EXPECT_EQ(written[0][10], u"5");
  EXPECT_EQ(written[0][16], u"F16");
  // Three polls, at 500, 1000 and 1500 ms, with the third one answered. This matches the form's
  // simulated time checked below and a single status box with no time-out prompt.
  EXPECT_EQ(handlers->Polls(u"CCL000001"), 3);
  auto boxes = ui->Transcript();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Status : NCDCAN\r\nNCD confirmation cancelled");
  EXPECT_EQ(forms->NowMs(), 1500);
}

}  // namespace
}  // namespace pelmar::services
