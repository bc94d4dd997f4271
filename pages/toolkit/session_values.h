#pragma once
// modStdUI: the readers of registry values and session values. Each call creates the registry
// component, reads through GetKeyValue of HKEY_LOCAL_MACHINE and releases it; nothing is cached.
// None has an error handler: a value that cannot be read raises &H80041771 to the caller.
#include "platform/automation/ustring.h"

namespace pelmar::toolkit::modStdUI {

inline constexpr std::u16string_view kUserIdKey = u"Software\\Torvane\\Ulvo\\Pelmar\\UserId";

// GetKeyValue of HKEY_LOCAL_MACHINE, key path, value name.
BStr ReadRegistryValue(const BStr& keyPath, const BStr& valueName);
// The session values "_CurrentUserID", "_CurrentAgentCode", "_CurrentAgentType", read afresh.
BStr GetCachedUserID();
BStr GetCachedAgentCode();
BStr GetCachedAgentType();
// "ReadOnly", "TransactionPassword" and "CNPaymentInfo" as decimal texts joined by U+FFFD.
BStr GetUserIndReg();

}  // namespace pelmar::toolkit::modStdUI
