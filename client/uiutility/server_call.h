#pragma once
// The library's road to the insurer's server: a ClientProxy created by class identifier, called
// through its Execute member and released again.
#include <cstdint>
#include <optional>

#include "platform/automation/com.h"
#include "platform/automation/ustring.h"

namespace pelmar::uiutility {

// Creates a ClientProxy; nullptr when the class cannot be created.
ObjectPtr CreateClientProxy();

// Calls Execute(AppID, InputValue, ReturnValue) on a proxy and gives its Error. ReturnValue is
// preset to "" and receives the result. nullopt when the call itself could not be made (no proxy,
// or the proxy raised instead of answering).
std::optional<std::int32_t> ExecuteOnProxy(const ObjectPtr& proxy, std::u16string_view appId,
                                           std::u16string_view inputValue, BStr& returnValue);

}  // namespace pelmar::uiutility
