/*
 * Creates the server proxy by class identifier and calls its Execute member. Every ComError is
 * turned into nullptr or nullopt.
 */
#include "client/uiutility/server_call.h"

#include "client/uiutility/uiutility_ids.h"
#include "platform/automation/error.h"

namespace pelmar::uiutility {

ObjectPtr CreateClientProxy() {
  try {
    return CreateObject(CLSID_ClientProxy);
  } catch (const ComError&) {
    return nullptr;
  }
}

std::optional<std::int32_t> ExecuteOnProxy(const ObjectPtr& proxy, std::u16string_view appId,
                                           std::u16string_view inputValue, BStr& returnValue) {
  // Cleared first so that each early return leaves an empty result.
  returnValue.clear();
  if (!proxy) return std::nullopt;
  try {
    // The third argument is an empty placeholder. The proxy fills it, and it is read back from
    // args[2] after the call.
    Arguments args{Variant(appId), Variant(inputValue), Variant(BStr())};
    Variant error = Invoke(proxy, u"Execute", args);
    const Variant& result = args[2];
    returnValue = (result.IsEmpty() || result.IsNull()) ? BStr() : result.ToBStr();
    return error.ToLong();
  } catch (const ComError&) {
    returnValue.clear();
    return std::nullopt;
  }
}

}  // namespace pelmar::uiutility
