#include "peers/localserver/local_server_standin.h"

#include <map>
#include <mutex>

#include "client/text/delimited.h"

namespace pelmar::peers {

namespace {

struct Script {
  std::mutex mutex;
  std::map<std::u16string, std::u16string> answers;
  std::vector<LocalServerCall> calls;
};

Script& TheScript() {
  static Script script;
  return script;
}

}  // namespace

HRESULT LocalServerStandIn::ExecuteRequest(const std::u16string& userId, const std::u16string& request,
                                           std::u16string& reply) {
  Script& script = TheScript();
  std::lock_guard lock(script.mutex);
  script.calls.push_back({userId, request});
  auto it = script.answers.find(client::GetField(request, client::ParamSeparator, 0));
  if (it != script.answers.end()) {
    reply = it->second;
  } else {
    reply = u"1";
    reply += client::ParamSeparator;
    reply += u"No answer scripted";
  }
  return S_OK;
}

bool LocalServerStandIn::Supports(const Guid& iid) const {
  return iid == client::IID_ILocalServer || AutomationObject::Supports(iid);
}

ClassInfo LocalServerClass() {
  ClassInfo info;
  info.clsid = client::CLSID_LocalServer;
  info.description = u"Local server component stand-in";
  info.threading = ThreadingModel::Both;
  info.interfaces = {client::IID_ILocalServer};
  info.create = [] { return std::make_shared<LocalServerStandIn>(); };
  return info;
}

void RegisterLocalServer() { ClassRegistry::Instance().Register(LocalServerClass()); }

void UnregisterLocalServer() { ClassRegistry::Instance().Unregister(client::CLSID_LocalServer); }

void ScriptLocalAnswer(const std::u16string& appId, const std::u16string& reply) {
  std::lock_guard lock(TheScript().mutex);
  TheScript().answers[appId] = reply;
}

void ClearLocalScript() {
  std::lock_guard lock(TheScript().mutex);
  TheScript().answers.clear();
  TheScript().calls.clear();
}

std::vector<LocalServerCall> LocalServerCalls() {
  std::lock_guard lock(TheScript().mutex);
  return TheScript().calls;
}

}  // namespace pelmar::peers
