/*
 * Reads values from fixed HKEY_LOCAL_MACHINE keys through a newly created registry component on
 * every call, handing each value back as text.
 */
#include "pages/toolkit/session_values.h"

#include "pages/toolkit/registry_component.h"

namespace pelmar::toolkit::modStdUI {

BStr ReadRegistryValue(const BStr& keyPath, const BStr& valueName) {
  auto component = CreateRegistryComponent();
  BStr value;
  component->GetKeyValue(HKEY_LOCAL_MACHINE, keyPath, valueName, value);
  return value;
}

BStr GetCachedUserID() { return ReadRegistryValue(BStr(kUserIdKey), u"_CurrentUserID"); }
BStr GetCachedAgentCode() { return ReadRegistryValue(BStr(kUserIdKey), u"_CurrentAgentCode"); }
BStr GetCachedAgentType() { return ReadRegistryValue(BStr(kUserIdKey), u"_CurrentAgentType"); }

// The three flags are read through one component in a fixed order; if any read fails, it raises
// before anything is joined or returned.
BStr GetUserIndReg() {
  auto component = CreateRegistryComponent();
  std::vector<BStr> flags(3);
  const BStr key(kUserIdKey);
  component->GetKeyValue(HKEY_LOCAL_MACHINE, key, u"ReadOnly", flags[0]);
  component->GetKeyValue(HKEY_LOCAL_MACHINE, key, u"TransactionPassword", flags[1]);
  component->GetKeyValue(HKEY_LOCAL_MACHINE, key, u"CNPaymentInfo", flags[2]);
  return JoinText(flags, u"\uFFFD");
}

}  // namespace pelmar::toolkit::modStdUI
