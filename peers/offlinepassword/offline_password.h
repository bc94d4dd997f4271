#pragma once
// The offline-password component: an outside component that changes the password a user logs in
// with while the workstation works offline. The first page creates it by class identifier for one
// call and hands it the user id, the old and the new password.
//
// This is our stand-in for it. It keeps, per process, the offline password of each user it has
// changed, and answers:
//   0  the password was changed
//   1  the old password does not match the one it holds for the user (a user it has not seen
//      yet takes any old password)
//   2  the user id or the new password is empty
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/automation/com.h"
#include "platform/automation/variant.h"

namespace pelmar::peers {

inline const Guid CLSID_OfflinePassword = Guid::Of(u"{AA75AA7C-F996-4FFB-8392-902CB7D509BF}");
inline const Guid IID_IOfflinePassword = Guid::Of(u"{57663CE1-859C-4FAE-9D44-4CC21654AC73}");
inline constexpr std::u16string_view kOfflinePasswordProgId = u"PelmarOfflinePassword.OfflinePassword";

class IOfflinePassword {
 public:
  virtual ~IOfflinePassword() = default;
  // User id, old password, new password (by value); the outcome as a Variant.
  virtual Variant ChangePassword(BStr userId, BStr oldPassword, BStr newPassword) = 0;
};

class OfflinePassword : public AutomationObject, public IOfflinePassword {
 public:
  bool Supports(const Guid& iid) const override;
  const MemberTable* Members() const override;
  static ClassInfo Class();

  Variant ChangePassword(BStr userId, BStr oldPassword, BStr newPassword) override;
};

// What the stand-in saw and holds (tests and the demo).
struct OfflinePasswordCall {
  BStr userId;
  BStr oldPassword;
  BStr newPassword;
};
std::vector<OfflinePasswordCall> OfflinePasswordCalls();
void ResetOfflinePasswords();

}  // namespace pelmar::peers
