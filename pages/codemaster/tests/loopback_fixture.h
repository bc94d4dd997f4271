#pragma once
// What the code-master roads against the stand-in over loopback share: the classes of a page run
// registered (and let go at the end), the clock at 14-Jun-2024 09:30, the headless user interface,
// the front end, and the user's steps on its main page.
#include <memory>
#include <string_view>
#include <vector>

#include "client/message/message.h"
#include "client/proxy/tests/proxy_fixture.h"
#include "frontend/frontend.h"
#include "pages/codemaster/mod_code_master.h"
#include "pages/codemaster/pages/page_classes.h"
#include "pages/toolkit/registry_component.h"
#include "platform/automation/thread_state.h"
#include "platform/automation/vb.h"
#include "platform/dom/user_input.h"
#include "platform/ui/headless.h"
#include "services/global_dialogs/glb_dlgs.h"
#include "services/security_rights/security.h"

namespace pelmar::codemaster::testing {

class LoopbackFixture : public client::testing::ProxyFixture {
 protected:
  // The proxy, message, registry, global-dialog and security classes and the page classes.
  void RegisterClasses() {
    ThreadState<CodeMasterValues>::Reset();
    std::vector<ClassInfo> infos = {client::ClientProxy::Class(), client::MessageClass(), toolkit::RegistryComponentClass(),
                                    services::clsGlbDlgs::Class(), services::Security::Class()};
    for (const ClassInfo& info : PageClassInfos()) infos.push_back(info);
    for (const ClassInfo& info : infos) {
      ClassRegistry::Instance().Register(info);
      classes.push_back(info.clsid);
    }
  }
  void TearDown() override {
    fe.reset();
    for (const Guid& clsid : classes) ClassRegistry::Instance().Unregister(clsid);
    ThreadState<CodeMasterValues>::Reset();
    ProxyFixture::TearDown();
  }
  dom::ElementPtr E(std::u16string_view id) {
    auto e = fe->MainDocument()->GetElementById(id);
    EXPECT_TRUE(e) << ToUtf8(id);
    return e;
  }
  void Enter(std::u16string_view id, std::u16string_view text) { dom::user::Enter(E(id), text); }
  void Click(std::u16string_view id) {
    dom::user::Click(E(id));
    fe->Settle();
  }
  void Command(std::u16string_view id) {
    EXPECT_TRUE(fe->ChooseCommand(id)) << ToUtf8(id);
    fe->Settle();
  }
  BStr LastBox() const { return ui->Transcript().empty() ? BStr() : ui->Transcript().back().text; }
  // From the menu: the option, then Go.
  void Open(std::u16string_view option) {
    ASSERT_EQ(fe->CurrentPage(), u"CDMMain.htm");
    Click(option);
    Click(u"btnGo");
  }

  std::vector<Guid> classes;
  std::shared_ptr<ManualClock> clock =
      std::make_shared<ManualClock>(vb::DateSerial(2024, 6, 14) + vb::TimeSerial(9, 30, 0));
  ScopedClock scopedClock{clock};
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  std::unique_ptr<frontend::FrontEnd> fe;
};

}  // namespace pelmar::codemaster::testing
