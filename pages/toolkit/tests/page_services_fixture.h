#pragma once
// A page component's surroundings for the toolkit's page services: a scripted remote-call
// component and lookup component registered in-process under their class identifiers, the
// registry component, the headless message boxes and the headless front end.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "client/message/message.h"
#include "client/proxy/client_proxy.h"
#include "client/uiutility/find.h"
#include "client/uiutility/formatting.h"
#include "client/uiutility/validation.h"
#include "frontend/frontend.h"
#include "pages/toolkit/tests/toolkit_fixture.h"
#include "pages/toolkit/toolkit_state.h"
#include "platform/ui/headless.h"

namespace pelmar::toolkit::test {

// The server as the page sees it: answers by AppID and input, and a log of the calls.
struct ScriptedServer {
  struct Answer {
    std::int32_t error = 0;
    BStr result;
  };
  std::map<BStr, Answer> answers;  // key: AppID "|" input
  std::vector<BStr> calls;
  void Answer(const BStr& appId, const BStr& input, BStr result, std::int32_t error = 0) {
    answers[appId + u"|" + input] = {error, std::move(result)};
  }
};

class ScriptedProxy : public AutomationObject, public client::IClientProxy {
 public:
  explicit ScriptedProxy(ScriptedServer& server) : server_(server) {}
  std::int32_t Execute(const std::u16string& appId, const std::u16string& input, std::u16string& result) override {
    server_.calls.push_back(appId + u"|" + input);
    auto it = server_.answers.find(appId + u"|" + input);
    if (it == server_.answers.end()) return 97;
    result = it->second.result;
    return it->second.error;
  }

 private:
  ScriptedServer& server_;
};

class ScriptedFind : public AutomationObject, public uiutility::IFind {
 public:
  explicit ScriptedFind(BStr& systemParameters, int& browses) : list_(systemParameters), browses_(browses) {}
  HRESULT Browse(NullableBStr& results, uiutility::MotorUIFindSourceConstants source,
                 uiutility::MotorUIFindResultConstants& rc) override {
    ++browses_;
    results = source == uiutility::mufSourceSystemParameter ? list_ : BStr();
    rc = uiutility::mufResultSuccess;
    return S_OK;
  }
  HRESULT FindMotorClass(NullableBStr&, uiutility::MotorUIFindClassConstants, uiutility::MotorUIFindResultConstants&) override {
    return E_NOTIMPL;
  }
  HRESULT GetClassGroup(BStr&, std::int32_t&) override { return E_NOTIMPL; }
  HRESULT BrowseUOM(NullableBStr&, BStr&, uiutility::MotorUIFindResultConstants&) override { return E_NOTIMPL; }

 private:
  BStr& list_;
  int& browses_;
};

class PageServicesTest : public ToolkitRegistryTest {
 protected:
  void SetUp() override {
    ToolkitRegistryTest::SetUp();
    ClassInfo proxy;
    proxy.clsid = client::CLSID_ClientProxy;
    proxy.progId = BStr(client::kClientProxyProgId);
    proxy.create = [this] { return std::make_shared<ScriptedProxy>(server); };
    ClassRegistry::Instance().Register(proxy);
    ClassInfo find;
    find.clsid = uiutility::CLSID_Find;
    find.create = [this] { return std::make_shared<ScriptedFind>(localSystemParameters, localBrowses); };
    ClassRegistry::Instance().Register(find);
  }
  void TearDown() override {
    if (realUtilityClasses_) {
      ClassRegistry::Instance().Unregister(uiutility::CLSID_Formatting);
      ClassRegistry::Instance().Unregister(uiutility::CLSID_Validation);
      ClassRegistry::Instance().Unregister(client::CLSID_Message);
    }
    ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy);
    ClassRegistry::Instance().Unregister(uiutility::CLSID_Find);
    ToolkitRegistryTest::TearDown();
  }
  // The real Formatting, Validation and Message classes (the test links pelmar_client_uiutility
  // and pelmar_message), unregistered at the end of the test.
  void UseRealUtilityClasses() {
    ClassRegistry::Instance().Register(uiutility::Formatting::Class());
    ClassRegistry::Instance().Register(uiutility::Validation::Class());
    ClassRegistry::Instance().Register(client::MessageClass());
    realUtilityClasses_ = true;
  }
  void SetUseLocalTable(const BStr& value) {
    CreateRegistryComponent()->SetKeyValue(HKEY_LOCAL_MACHINE, u"Software\\Torvane\\Ulvo\\Pelmar\\UI",
                                           u"Use Local Table", value);
  }
  // Records joined by U+FFFF of fields joined by U+FFFE.
  static BStr Records(const std::vector<std::vector<BStr>>& rows) {
    std::vector<BStr> lines;
    for (const auto& r : rows) lines.push_back(JoinText(r, u"\uFFFE"));
    return JoinText(lines, u"\uFFFF");
  }

  ScriptedServer server;
  BStr localSystemParameters;
  int localBrowses = 0;
  std::shared_ptr<ui::HeadlessUi> ui = std::make_shared<ui::HeadlessUi>();
  ui::ScopedUserInterface scopedUi{ui};
  ToolkitState state;

 private:
  bool realUtilityClasses_ = false;
};

}  // namespace pelmar::toolkit::test
