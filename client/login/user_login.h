#pragma once
// Login: checks a user's id and password, online against the server or offline through the local
// server component, registers the user on the workstation the first time they log in offline, and
// opens the session: the user's private key and id go into the registry, where the remote-call
// dispatcher takes them for every later call, and the session mode decides its routing.
#include <cstdint>
#include <string>

#include "client/envelope/secure_envelope.h"
#include "client/records/dbrecord.h"
#include "platform/automation/com.h"

namespace pelmar::client {

inline const Guid CLSID_UserLogin = Guid::Of(u"{9E625B38-F75C-4E5E-9ED1-3B044353F9F1}");
inline const Guid IID_IUserLogin = Guid::Of(u"{C3907525-6B06-448C-A1DD-D2662C50B083}");
inline const Guid LIBID_PelmarLoginClient = Guid::Of(u"{6E1293F0-1FBD-4C75-A17F-F47D0709DE8A}");
inline constexpr std::u16string_view kUserLoginProgId = u"PelmarLoginClient.UserLogin";
inline constexpr std::u16string_view kUserLoginVersionedProgId = u"PelmarLoginClient.UserLogin.1";
inline constexpr std::int32_t DISPID_VerifyUser = 0x60020000;

// Errors of VerifyUser beyond those of the server, the local server component and the dispatcher.
inline constexpr std::int32_t kLoginOfflineUserRegistered = 6;
inline constexpr std::int32_t kLoginDownloadFailed = 8;
inline constexpr std::int32_t kLoginSessionNotStored = 9;
inline constexpr std::int32_t kLoginComponentFailed = 99;

class IUserLogin {
 public:
  virtual ~IUserLogin() = default;
  // Always succeeds at the COM level; the outcome is the error number it gives (0: logged in).
  // vbConnectted tells whether the server was reachable; ReturnValue is the verification's answer.
  virtual std::int32_t VerifyUser(const std::u16string& UserId, const std::u16string& Password, bool& vbConnectted,
                                  std::u16string& ReturnValue) = 0;
};

class UserLogin : public AutomationObject, public IUserLogin {
 public:
  UserLogin();
  ~UserLogin() override;

  std::int32_t VerifyUser(const std::u16string& UserId, const std::u16string& Password, bool& vbConnectted,
                          std::u16string& ReturnValue) override;

  bool Supports(const Guid& iid) const override;
  const MemberTable* Members() const override;
  static ClassInfo Class();

  // ---- the steps of a login
  // The login call through the dispatcher; the "ONLINE." form takes the HTTP road while offline.
  std::int32_t VerifyOnServer(const std::u16string& UserId, const std::u16string& Password,
                              std::u16string& ReturnValue, bool online);
  // True unless the connection test reached the server and was refused or failed in transport.
  bool CheckConnection();
  // "_CurrentMode" = "ON" or "OFF"; nothing when the session key is missing.
  void SetCurrentMode(bool on);
  // Fetches the user's record from the server into the local [User] table (first offline login).
  std::int32_t DownloadUser(const std::u16string& UserId, const std::u16string& Password, std::u16string& ReturnValue);
  // Writes the user's row; an existing row of the same user is brought up to date.
  void StoreUser(const std::u16string& UserId, const std::u16string& Password, const std::u16string& userRecord,
                 std::int32_t& Error);
  // Marks every synchronised table as never loaded for the user.
  void ResetSynchState(const std::u16string& UserId);

  // Operations no login flow uses.
  bool IsSynchOverdue(const std::u16string& UserId);
  void SynchAgent(const std::u16string& UserId);

  // The session key pair of a user: derived from the ANSI user id, the ANSI password and one zero
  // byte. The same id and password give the same keys on every workstation.
  static void DeriveSessionKeys(const std::u16string& UserId, const std::u16string& Password, PrivateKey& privateKey,
                                PublicKey& publicKey);

 private:
  // The machine id of the workstation: the edition key's default value, or a new GUID; empty when
  // the key cannot be opened.
  std::u16string MachineId(bool& keyOpens) const;

  DBConnections connections_{RecordErrorRoute::LogFileAndRaise};
};

}  // namespace pelmar::client
