/*
 * Builds the shared workstation for the global dialogs tests. SetUp runs the base scripted
 * workstation first and then opens a scoped form host on forms. It registers a class that creates
 * FakeLogin objects bound to login, registers the formatting class, and installs the server
 * handler for the cover-note series check. TearDown closes the form host before the base tears
 * down, and ServerCalls hands tests the recorded calls without the series checks.
 */
#include "services/global_dialogs/tests/glb_fixture.h"

namespace pelmar::services::testing {

std::vector<Call> GlbDlgsTest::ServerCalls() const {
  std::vector<Call> out;
  for (const Call& c : server.calls)
    if (c.appId != uiutility::kAppIdVerifyCNoteSeries) out.push_back(c);
  return out;
}

// Records the credentials and answers from the script, which is held by reference, so a test may
// change login between calls.
std::int32_t FakeLogin::VerifyUser(const std::u16string& UserId, const std::u16string& Password, bool& vbConnectted,
                                   std::u16string& ReturnValue) {
  script_.seen.emplace_back(UserId, Password);
  vbConnectted = script_.connected;
  ReturnValue = script_.answer;
  return script_.error;
}

void GlbDlgsTest::SetUp() {
  ScriptedWorkstationTest::SetUp();
  scopedForms = std::make_unique<ui::ScopedFormHost>(forms);

  auto& classes = ClassRegistry::Instance();
  ClassInfo userLogin;
  userLogin.clsid = client::CLSID_UserLogin;
  // Each creation makes a new FakeLogin, but every one of them shares the fixture's login script.
  userLogin.create = [this] { return std::make_shared<FakeLogin>(login); };
  classes.Register(userLogin);
  classes.Register(uiutility::Formatting::Class());
  registered.insert(registered.end(), {client::CLSID_UserLogin, uiutility::CLSID_Formatting});
  // The series check answers the letters before the "-" of a number whose series it knows.
  server.handlers[BStr(uiutility::kAppIdVerifyCNoteSeries)] = [](const BStr& number) {
    // For example "AB-12" answers 0 with "AB", while "-12", "12" and "A1-2" answer 1 with empty
    // text.
    std::size_t dash = number.find(u'-');
    if (dash == BStr::npos || dash == 0) return Reply{1, u""};
    for (std::size_t i = 0; i < dash; ++i)
      if (!((number[i] >= u'A' && number[i] <= u'Z') || (number[i] >= u'a' && number[i] <= u'z'))) return Reply{1, u""};
    return Reply{0, number.substr(0, dash)};
  };
}

void GlbDlgsTest::TearDown() {
  // This is the reverse of SetUp: the form host closes while the base workstation still stands.
  scopedForms.reset();
  ScriptedWorkstationTest::TearDown();
}

}  // namespace pelmar::services::testing
