#pragma once
// Stand-in for the local server component that answers server calls while the workstation works
// offline. It answers from scripted replies ("Error", parameter separator, "ReturnValue") keyed by
// the AppID of the request, and records every call.
#include <functional>
#include <string>
#include <vector>

#include "client/proxy/local_server.h"
#include "platform/automation/com.h"

namespace pelmar::peers {

struct LocalServerCall {
  std::u16string userId;
  std::u16string request;
};

class LocalServerStandIn : public AutomationObject, public client::ILocalServer {
 public:
  HRESULT ExecuteRequest(const std::u16string& userId, const std::u16string& request, std::u16string& reply) override;
  bool Supports(const Guid& iid) const override;
};

// The class registration under the local server component's class identifier.
ClassInfo LocalServerClass();
// In-process registration for tests.
void RegisterLocalServer();
void UnregisterLocalServer();

// The reply to a request whose AppID (everything before the first parameter separator, a URL
// selector included) is appId. Without a script the answer is "1", separator, "No answer scripted".
void ScriptLocalAnswer(const std::u16string& appId, const std::u16string& reply);
void ClearLocalScript();

// A handler that computes the reply to an AppID from the user id and the request's input (the text
// behind the first parameter separator). A scripted answer for the same AppID takes precedence.
using LocalHandler = std::function<std::u16string(const std::u16string& userId, const std::u16string& input)>;
void SetLocalHandler(const std::u16string& appId, LocalHandler handler);
void ClearLocalHandlers();
std::vector<LocalServerCall> LocalServerCalls();

}  // namespace pelmar::peers
