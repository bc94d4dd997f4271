#pragma once
// What the two remote-call classes (ClientProxy and ClientProxyECN) share: their late-bound
// Execute member and the carrying of a sealed request to the server over HTTP.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/automation/com.h"

namespace pelmar::client {

// The member Execute(AppID, InputValue, ReturnValue) of a class T with
// std::int32_t T::Execute(const std::u16string&, const std::u16string&, std::u16string&): fewer
// than three arguments raise DISP_E_BADPARAMCOUNT; AppID and InputValue are read as text, a
// ReturnValue that is no text starts empty; the result is written back into the third argument
// and the error number is the member's value.
template <class T>
Member ExecuteMember(std::int32_t dispid) {
  return MemberTable::Method<T>(u"Execute", dispid, [](T& self, Arguments& args) -> Variant {
    if (args.size() < 3) ThrowHr(DISP_E_BADPARAMCOUNT);
    const std::u16string appId = args[0].ToDisplayText();
    const std::u16string input = args[1].ToDisplayText();
    std::u16string returnValue = args[2].IsString() ? args[2].Str() : std::u16string();
    const std::int32_t error = self.Execute(appId, input, returnValue);
    args[2] = Variant(returnValue);
    return Variant(error);
  });
}

// Posts a sealed request to url (synchronous) and gives the reply body; nullopt when the request
// cannot be opened or carried (the caller's transport failure).
std::optional<Variant> PostRequest(const std::u16string& url, const Variant& request);

}  // namespace pelmar::client
