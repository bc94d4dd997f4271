#pragma once
// The outside offline-password component as the first page calls it: it changes the password a
// user logs in with while the workstation works offline. The first page creates it by class
// identifier for one call and hands it the user id, the old and the new password; the outcome
// comes back as a Variant (0 changed, other numbers refused).
#include <string_view>

#include "platform/automation/guid.h"
#include "platform/automation/ustring.h"
#include "platform/automation/variant.h"

namespace pelmar::services {

inline const Guid CLSID_OfflinePassword = Guid::Of(u"{AA75AA7C-F996-4FFB-8392-902CB7D509BF}");
inline const Guid IID_IOfflinePassword = Guid::Of(u"{57663CE1-859C-4FAE-9D44-4CC21654AC73}");
inline constexpr std::u16string_view kOfflinePasswordProgId = u"PelmarOfflinePassword.OfflinePassword";

class IOfflinePassword {
 public:
  virtual ~IOfflinePassword() = default;
  // User id, old password, new password (by value); the outcome as a Variant.
  virtual Variant ChangePassword(BStr userId, BStr oldPassword, BStr newPassword) = 0;
};

}  // namespace pelmar::services
