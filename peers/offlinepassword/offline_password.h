#pragma once
// Stand-in for the outside offline-password component (its interface: services/navbar_panel/
// offline_password.h). It keeps, per process, the offline password of each user it has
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
#include "services/navbar_panel/offline_password.h"

namespace pelmar::peers {

// The component's interface is the system's own (the first page declares what it calls).
using services::CLSID_OfflinePassword;
using services::IID_IOfflinePassword;
using services::IOfflinePassword;
using services::kOfflinePasswordProgId;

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
