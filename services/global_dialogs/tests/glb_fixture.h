#pragma once
// A workstation for the global dialogs class: the scripted remote-call component of the service
// tests (pelmar_service_testkit), which records every call, a scripted login component, the real message catalogue and formatting classes, a headless
// user interface and form host on a manual clock, and an in-memory registry.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/login/user_login.h"
#include "client/message/message.h"
#include "client/proxy/client_proxy.h"
#include "client/text/delimited.h"
#include "client/uiutility/formatting.h"
#include "platform/automation/clock.h"
#include "platform/testsupport/testsupport.h"
#include "platform/ui/headless.h"
#include "platform/ui/headless_forms.h"
#include "services/common_functions/tests/service_fixture.h"
#include "services/global_dialogs/glb_dlgs.h"

namespace pelmar::services::testing {

using Call = ServerCall;
using Reply = ServerReply;

struct LoginScript {
  std::int32_t error = 0;
  bool connected = true;
  BStr answer;
  std::vector<std::pair<BStr, BStr>> seen;  // user id and password as received
};

class FakeLogin : public AutomationObject, public client::IUserLogin {
 public:
  explicit FakeLogin(LoginScript& script) : script_(script) {}
  std::int32_t VerifyUser(const std::u16string& UserId, const std::u16string& Password, bool& vbConnectted,
                          std::u16string& ReturnValue) override;

 private:
  LoginScript& script_;
};

// The scripted workstation of the service tests with the scripted login, the formatting class
// and a headless form host.
class GlbDlgsTest : public ScriptedWorkstationTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The calls other than the cover-note series check of the formatting class.
  std::vector<Call> ServerCalls() const;

  LoginScript login;
  std::shared_ptr<ui::HeadlessForms> forms = std::make_shared<ui::HeadlessForms>();
  std::unique_ptr<ui::ScopedFormHost> scopedForms;
  std::shared_ptr<clsGlbDlgs> dlg = std::make_shared<clsGlbDlgs>();
};

}  // namespace pelmar::services::testing
