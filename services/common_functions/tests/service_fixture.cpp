/*
 * Backs the scripted workstation fixtures. ScriptedProxy logs each Execute call and then answers
 * it from the ScriptedServer handler for that AppID. Callers can reach Execute early-bound through
 * IClientProxy or late-bound through a one-entry member table. ScriptedWorkstationTest::SetUp
 * switches to the in-memory registry and installs the clock and headless UI scopes. It then
 * registers the message class and a proxy class whose factory binds each new proxy to the
 * fixture's `server`. TearDown unregisters everything in `registered` before dropping the scopes,
 * and ServiceTest adds the registry component to that list and reads or writes local-machine
 * values.
 */
#include "services/common_functions/tests/service_fixture.h"

#include "client/message/message.h"
#include "pages/toolkit/registry_component.h"
#include "platform/registry/store.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::services::testing {

using registry::Root;

std::vector<BStr> ScriptedServer::AppIds() const {
  std::vector<BStr> out;
  // Calls are listed in the order they were made, so a test can check the sequence of AppIDs as
  // well as their number.
  for (const ServerCall& c : calls) out.push_back(c.appId);
  return out;
}

std::int32_t ScriptedProxy::Execute(const std::u16string& appId, const std::u16string& inputValue,
                                    std::u16string& returnValue) {
  // The call is logged before the handler lookup, so calls to unknown AppIDs are recorded too.
  server_.calls.push_back({appId, inputValue});
  auto it = server_.handlers.find(appId);
  if (it == server_.handlers.end()) {
    returnValue.clear();
    return 0;
  }
  ServerReply reply = it->second(inputValue);
  returnValue = reply.answer;
  return reply.error;
}

const MemberTable* ScriptedProxy::Members() const {
  // The table is a function-local static built once and shared by every proxy. The lambda reaches
  // the instance only through `self`, so the table holds no per-object state.
  static const MemberTable table{MemberTable::Method<ScriptedProxy>(
      u"Execute", client::DISPID_Execute, [](ScriptedProxy& self, Arguments& a) {
        // The third argument is an optional by-reference reply: its current text seeds `result`,
        // and it is written back only when it was passed.
        BStr result = a.size() > 2 ? a[2].ToDisplayText() : BStr();
        std::int32_t error = self.Execute(a.at(0).ToBStr(), a.at(1).ToBStr(), result);
        if (a.size() > 2) a[2] = Variant(result);
        return Variant(error);
      })};
  return &table;
}

void ScriptedWorkstationTest::SetUp() {
  pelmar::test::UseInMemoryRegistry();
  scopedClock = std::make_unique<ScopedClock>(clock);
  scopedUi = std::make_unique<ui::ScopedUserInterface>(ui);

  auto& classes = ClassRegistry::Instance();
  ClassInfo proxy;
  proxy.clsid = client::CLSID_ClientProxy;
  proxy.create = [this] { return std::make_shared<ScriptedProxy>(server); };
  classes.Register(proxy);
  classes.Register(client::MessageClass());
  registered = {client::CLSID_ClientProxy, client::CLSID_Message};
}

void ScriptedWorkstationTest::TearDown() {
  for (const Guid& clsid : registered) ClassRegistry::Instance().Unregister(clsid);
  scopedUi.reset();
  scopedClock.reset();
}

// Only the proxy class goes, and its GUID stays in `registered`, so TearDown unregisters it a
// second time.
void ScriptedWorkstationTest::RemoveProxy() { ClassRegistry::Instance().Unregister(client::CLSID_ClientProxy); }

void ServiceTest::SetUp() {
  ScriptedWorkstationTest::SetUp();
  ClassRegistry::Instance().Register(toolkit::RegistryComponentClass());
  // Adding the GUID to `registered` makes the base TearDown remove the component as well, so
  // ServiceTest needs no TearDown of its own.
  registered.push_back(toolkit::CLSID_RegistryComponent);
}

void ServiceTest::SetString(std::u16string_view key, std::u16string_view name, std::u16string_view value) {
  // The key is created first so that the write has a key to land in on a fresh in-memory registry.
  registry::Current().CreateKey(Root::LocalMachine, key);
  registry::Current().SetString(Root::LocalMachine, key, name, value);
}

void ServiceTest::SetDWord(std::u16string_view key, std::u16string_view name, std::uint32_t value) {
  registry::Current().CreateKey(Root::LocalMachine, key);
  registry::Current().SetDWord(Root::LocalMachine, key, name, value);
}

std::optional<BStr> ServiceTest::String(std::u16string_view key, std::u16string_view name) const {
  BStr text;
  // Any status other than Ok gives nullopt, which lets a test tell an absent value from an empty
  // one.
  if (registry::Current().GetString(Root::LocalMachine, key, name, &text) != registry::Status::Ok) return std::nullopt;
  return text;
}

std::optional<std::uint32_t> ServiceTest::DWord(std::u16string_view key, std::u16string_view name) const {
  std::uint32_t number = 0;
  if (registry::Current().GetDWord(Root::LocalMachine, key, name, &number) != registry::Status::Ok) return std::nullopt;
  return number;
}

}  // namespace pelmar::services::testing
