/*
 * Answers ILocalServer requests from one process-wide Script guarded by a mutex. The Script holds
 * fixed replies and handler functions, both keyed by AppID, and a log of every call.
 * ExecuteRequest logs the call, then uses a fixed reply, else a handler, else answers error 1 with
 * "No answer scripted". It returns S_OK in each case, so the outcome travels in the reply text.
 * ClearLocalScript clears replies and calls but leaves the handlers in place.
 */
#include "peers/localserver/local_server_standin.h"

#include <map>
#include <mutex>

#include "client/text/delimited.h"

namespace pelmar::peers {

namespace {

struct Script {
  std::mutex mutex;
  std::map<std::u16string, std::u16string> answers;
  std::map<std::u16string, LocalHandler> handlers;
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
  std::unique_lock lock(script.mutex);
  script.calls.push_back({userId, request});
  const std::u16string appId = client::GetField(request, client::ParamSeparator, 0);
  auto it = script.answers.find(appId);
  auto handler = script.handlers.find(appId);
  if (it != script.answers.end()) {
    reply = it->second;
  } else if (handler != script.handlers.end()) {
    // The handler is copied out before the unlock, so it stays usable even if SetLocalHandler or
    // ClearLocalHandlers change the map while it runs.
    LocalHandler run = handler->second;
    lock.unlock();  // a handler may take its time (the local database)
    const std::size_t cut = request.find(client::ParamSeparator);
    // The input is everything after the first separator, and a request without one passes empty
    // input. For example, appId + sep + "x" + sep + "y" passes "x" + sep + "y".
    reply = run(userId, cut == std::u16string::npos ? std::u16string() : request.substr(cut + 1));
  } else {
    reply = std::u16string(u"1").append(client::ParamSeparator).append(u"No answer scripted");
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
  // Each creation makes a new object, and all of them share the one Script.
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

void SetLocalHandler(const std::u16string& appId, LocalHandler handler) {
  std::lock_guard lock(TheScript().mutex);
  TheScript().handlers[appId] = std::move(handler);
}

void ClearLocalHandlers() {
  std::lock_guard lock(TheScript().mutex);
  TheScript().handlers.clear();
}

std::vector<LocalServerCall> LocalServerCalls() {
  std::lock_guard lock(TheScript().mutex);
  // Returns a copy taken under the lock, so callers can read it while calls go on.
  return TheScript().calls;
}

}  // namespace pelmar::peers
