/*
 * Keeps the offline password of each user in one process-wide Holder guarded by a mutex, and
 * exposes ChangePassword to automation callers through a member table. Each call is logged before
 * its arguments are checked. ResetOfflinePasswords empties both the passwords and the log.
 */
#include "peers/offlinepassword/offline_password.h"

namespace pelmar::peers {

namespace {

struct Holder {
  std::mutex mutex;
  std::map<BStr, BStr> passwords;
  std::vector<OfflinePasswordCall> calls;
};

Holder& State() {
  static Holder holder;
  return holder;
}

}  // namespace

bool OfflinePassword::Supports(const Guid& iid) const {
  return iid == IID_IOfflinePassword || AutomationObject::Supports(iid);
}

const MemberTable* OfflinePassword::Members() const {
  static const MemberTable table{MemberTable::Method<OfflinePassword>(
      u"ChangePassword", 1, [](OfflinePassword& self, Arguments& a) {
        // Fewer than three arguments raise DISP_E_BADPARAMCOUNT; any beyond the third are ignored.
        if (a.size() < 3) ThrowHr(DISP_E_BADPARAMCOUNT);
        return self.ChangePassword(a[0].ToDisplayText(), a[1].ToDisplayText(), a[2].ToDisplayText());
      })};
  return &table;
}

ClassInfo OfflinePassword::Class() {
  ClassInfo info;
  info.clsid = CLSID_OfflinePassword;
  info.progId = BStr(kOfflinePasswordProgId);
  info.description = u"Offline password stand-in";
  info.threading = ThreadingModel::Apartment;
  info.interfaces = {IID_IOfflinePassword};
  info.create = [] { return std::make_shared<OfflinePassword>(); };
  return info;
}

Variant OfflinePassword::ChangePassword(BStr userId, BStr oldPassword, BStr newPassword) {
  Holder& state = State();
  std::lock_guard lock(state.mutex);
  state.calls.push_back({userId, oldPassword, newPassword});
  // An empty id or new password answers 2 and leaves the stored passwords unchanged, though the
  // call is already logged.
  if (userId.empty() || newPassword.empty()) return Variant(std::int32_t{2});
  auto it = state.passwords.find(userId);
  // A user seen before must give the stored old password. A user's first call sets the password
  // whatever old password it gives.
  if (it != state.passwords.end() && it->second != oldPassword) return Variant(std::int32_t{1});
  state.passwords[userId] = newPassword;
  return Variant(std::int32_t{0});
}

std::vector<OfflinePasswordCall> OfflinePasswordCalls() {
  std::lock_guard lock(State().mutex);
  return State().calls;
}

void ResetOfflinePasswords() {
  std::lock_guard lock(State().mutex);
  State().passwords.clear();
  State().calls.clear();
}

}  // namespace pelmar::peers
