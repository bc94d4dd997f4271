/*
 * Logs a user in by sending verification calls through a remote-call proxy and, on success,
 * writing a key pair derived from the id and password, together with the user id, under the
 * registry's user-id key. VerifyUser picks the route from a registry flag. When the flag is on (or
 * unreadable), it asks once. Otherwise it sets the session mode OFF, tests the connection and asks
 * the local server. An answer of 1 leads to DownloadUser, which fetches the user's record, stores
 * it in the local [User] table and resets the user's per-table synch dates. Each step creates its
 * own proxy and turns exceptions into kLoginComponentFailed. The member table exposes VerifyUser
 * to automation callers.
 */
#include "client/login/user_login.h"

#include "client/proxy/client_proxy.h"
#include "client/text/datetext.h"
#include "client/text/delimited.h"
#include "client/text/delimited_record.h"
#include "platform/automation/codepage.h"
#include "platform/registry/store.h"

namespace pelmar::client {

namespace {

// Prepended to kVerifyUserAppId when VerifyOnServer is called with online set.
constexpr std::u16string_view kOnlinePrefix = u"ONLINE.";
constexpr std::u16string_view kOnlineGetUserAppId = u"ONLINE.CavrelLoginServer.ServerLogin.GetUser";
constexpr std::u16string_view kCheckConnectionAppId = u"CavrelSynchServer.ServerSynch.CheckConnection";
constexpr std::u16string_view kSynchAgentAppId = u"CavrelSynchServer.ServerSynch.SynchAgent";
// A stored machine id longer than this many characters is discarded, and MachineId makes a new
// GUID instead.
constexpr std::size_t kMachineIdLength = 38;

registry::Store& Registry() { return registry::Current(); }
constexpr registry::Root HKLM = registry::Root::LocalMachine;

// The remote-call component, created by class identifier for one step; null when it cannot be.
std::shared_ptr<IClientProxy> CreateClientProxy() {
  try {
    return CreateAs<IClientProxy>(CLSID_ClientProxy);
  } catch (const ComError&) {
    return nullptr;
  }
}

// A missing or unreadable value counts as on, as does any non-zero DWORD; only a stored 0 selects
// VerifyUser's offline path.
bool FullOnline() {
  std::uint32_t value = 1;
  if (Registry().GetDWord(HKLM, kUiKey, kFullOnlineValue, &value) != registry::Status::Ok) return true;
  return value != 0;
}

// Puts ParamSeparator between the parts, with none before the first or after the last, so {"ann",
// "pw"} gives "ann", separator, "pw". Empty parts still get their separators, so the field
// positions stay fixed.
std::u16string Join(std::initializer_list<std::u16string_view> parts) {
  std::u16string text;
  bool first = true;
  for (auto p : parts) {
    if (!first) text += ParamSeparator;
    text += p;
    first = false;
  }
  return text;
}

}  // namespace

UserLogin::UserLogin() = default;
UserLogin::~UserLogin() = default;

void UserLogin::DeriveSessionKeys(const std::u16string& UserId, const std::u16string& Password, PrivateKey& privateKey,
                                  PublicKey& publicKey) {
  // The explicit '\0' is counted in text.size(), so the terminator is part of the key material.
  // Removing it would change every user's key pair.
  std::string text = ToAnsi(UserId) + ToAnsi(Password);
  text.push_back('\0');
  CSecureEnvelope().DeriveKeyPair(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), privateKey,
                                  publicKey);
}

std::int32_t UserLogin::VerifyUser(const std::u16string& UserId, const std::u16string& Password, bool& vbConnectted,
                                   std::u16string& ReturnValue) {
  std::int32_t Error = 0;
  // Only the offline path changes this, from CheckConnection's answer.
  vbConnectted = true;
  try {
    std::int32_t r = 0;
    if (FullOnline()) {
      r = VerifyOnServer(UserId, Password, ReturnValue, false);
    } else {
      // The mode goes back to ON only further down, after a successful login with the server
      // reachable. Any failure leaves it OFF.
      SetCurrentMode(false);
      vbConnectted = CheckConnection();
      r = VerifyOnServer(UserId, Password, ReturnValue, false);  // answered by the local server component
      // On 1, the user is downloaded. A download that succeeds returns 0, so r becomes 0 and login
      // proceeds without another verification. When another offline-registered user already exists
      // and the server is reachable, the ONLINE. route decides instead.
      if (r == 1) {
        r = DownloadUser(UserId, Password, ReturnValue);
        if (vbConnectted && r == kLoginOfflineUserRegistered) r = VerifyOnServer(UserId, Password, ReturnValue, true);
      }
      if (r == 0 && vbConnectted) SetCurrentMode(true);
    }
    if (r != 0) return r;  // the previous session's key and user id stay

    PrivateKey privateKey{};
    PublicKey publicKey{};
    DeriveSessionKeys(UserId, Password, privateKey, publicKey);
    // The user-id key must already exist, because nothing here creates it. If any write fails, the
    // result is kLoginSessionNotStored even though verification passed.
    if (!Registry().KeyExists(HKLM, kUserIdKey) ||
        Registry().SetBinary(HKLM, kUserIdKey, u"", privateKey) != registry::Status::Ok ||
        Registry().SetString(HKLM, kUserIdKey, kCurrentUserIdValue, UserId) != registry::Status::Ok) {
      Error = kLoginSessionNotStored;
    }
  } catch (...) {
    Error = kLoginComponentFailed;
  }
  return Error;
}

std::int32_t UserLogin::VerifyOnServer(const std::u16string& UserId, const std::u16string& Password,
                                       std::u16string& ReturnValue, bool online) {
  try {
    // A proxy that cannot be created counts as a component failure, not as a refusal by the
    // server.
    auto proxy = CreateClientProxy();
    if (!proxy) return kLoginComponentFailed;
    std::u16string appId = online ? std::u16string(kOnlinePrefix) + std::u16string(kVerifyUserAppId)
                                  : std::u16string(kVerifyUserAppId);
    // The proxy's result code is passed back unchanged as the verification result.
    return proxy->Execute(appId, Join({UserId, Password}), ReturnValue);
  } catch (...) {
    return kLoginComponentFailed;
  }
}

bool UserLogin::CheckConnection() {
  try {
    auto proxy = CreateClientProxy();
    // A missing proxy or an exception counts as connected. Only a non-zero answer from the test
    // call gives false.
    if (!proxy) return true;
    std::u16string answer;
    return proxy->Execute(std::u16string(kCheckConnectionAppId), u"", answer) == 0;
  } catch (...) {
    return true;
  }
}

void UserLogin::SetCurrentMode(bool on) {
  // The result of the write is not checked.
  if (!Registry().KeyExists(HKLM, kUserIdKey)) return;
  Registry().SetString(HKLM, kUserIdKey, kCurrentModeValue, on ? u"ON" : u"OFF");
}

std::u16string UserLogin::MachineId(bool& keyOpens) const {
  keyOpens = Registry().KeyExists(HKLM, kPelmarKey);
  // With the key closed, the id is empty and DownloadUser sends an empty third field and stores
  // nothing back.
  if (!keyOpens) return {};
  std::u16string stored;
  if (Registry().GetString(HKLM, kPelmarKey, u"", &stored) == registry::Status::Ok && !stored.empty() &&
      stored.size() <= kMachineIdLength) {
    return stored;
  }
  // No machine id yet, or a value too long to be one: the workstation gets a new one.
  return Guid::New().ToString();
}

std::int32_t UserLogin::DownloadUser(const std::u16string& UserId, const std::u16string& Password,
                                     std::u16string& ReturnValue) {
  try {
    {
      // Any row with Online = 0 stops the download before the server is contacted. The inner block
      // closes this recordset before the proxy work.
      CDBRecord registered(&connections_, kEditionDatabase, u"SELECT * FROM [User] Where Online = 0");
      if (registered.m_pRecordset->RecordCount() >= 1) return kLoginOfflineUserRegistered;
    }
    auto proxy = CreateClientProxy();
    if (!proxy) return kLoginComponentFailed;

    bool keyOpens = false;
    std::u16string machineId = MachineId(keyOpens);

    std::u16string result;
    std::int32_t Error = proxy->Execute(std::u16string(kOnlineGetUserAppId), Join({UserId, Password, machineId}), result);
    // The proxy is released before the answer is parsed and the database is written.
    proxy.reset();
    // Field 0 goes to ReturnValue even when the call failed, and field 1 is the user record.
    ReturnValue = GetField(result, ParamSeparator, 0);
    std::u16string userRecord = GetField(result, ParamSeparator, 1);
    if (Error != 0) {
      // These three server codes become kLoginDownloadFailed, and any other non-zero code passes
      // through unchanged.
      if (Error == 95 || Error == 97 || Error == 98) Error = kLoginDownloadFailed;
      return Error;
    }
    StoreUser(UserId, Password, userRecord, Error);
    // Writes the machine id back, so a newly generated GUID is reused at the next download. This
    // happens whatever StoreUser reported.
    if (keyOpens) Registry().SetString(HKLM, kPelmarKey, u"", machineId);
    return Error;
  } catch (...) {
    return kLoginComponentFailed;
  }
}

void UserLogin::StoreUser(const std::u16string& UserId, const std::u16string& Password,
                          const std::u16string& userRecord, std::int32_t& Error) {
  Error = 0;
  try {
    PrivateKey privateKey{};
    PublicKey publicKey{};
    DeriveSessionKeys(UserId, Password, privateKey, publicKey);

    // The record's fields are read by position 0–5, so their order must match what the server's
    // GetUser call returns.
    CDelimitedString record(userRecord);
    CDBRecord user(&connections_, kEditionDatabase, u"SELECT * FROM [User] WHERE UserId = ?", {Variant(UserId)});
    db::Recordset& rs = *user.m_pRecordset;
    // Reference synchronisation may already have written the user's row: it is brought up to date.
    if (rs.Eof()) {
      rs.AddNew();
      user["UserId"] = UserId;
    }
    user["Date"] = record.GetField(0);
    user["Name"] = record.GetField(1);
    user["UserType"] = record.GetField(2);
    user["AgentCode"] = record.GetField(3);
    user["PasswordDate"] = record.GetField(4);
    user["AccessType"] = record.GetField(5);
    // Online = 0 is what DownloadUser counts next time to refuse another download.
    user["Online"] = "0";
    // The public key is written as a byte array through the field object rather than through the
    // text indexer.
    rs.GetFields().Item(u"PublicKey").SetValue(Variant(ByteArray(publicKey.begin(), publicKey.end())));
    user["ReadOnly"] = "0";
    user["TransactionPassword"] = "0";
    user["CNPaymentInfo"] = "0";
    user["TimeStamp"] = GetNowString();
    rs.Update();

    // Runs after the row is saved. A failure here still reports kLoginComponentFailed with the
    // user row already written.
    ResetSynchState(UserId);
  } catch (...) {
    Error = kLoginComponentFailed;
  }
}

void UserLogin::ResetSynchState(const std::u16string& UserId) {
  // The table names are gathered inside their own scope, so that recordset is closed before the
  // transaction rows are deleted and reopened.
  std::vector<std::u16string> tables;
  {
    CDBRecord synchTables(&connections_, kEditionDatabase, u"SELECT * FROM SynchClientTable");
    db::Recordset& rs = *synchTables.m_pRecordset;
    for (; !rs.Eof(); rs.MoveNext()) tables.push_back(synchTables.Get("TableName"));
  }
  CDBRecord transactions(&connections_, kEditionDatabase);
  // Existing rows for the user are deleted first, so the reopened recordset is empty and each
  // table gets exactly one new row.
  transactions.GetConnection(&connections_)
      ->Execute(u"DELETE FROM SynchClientTransaction WHERE UserId = ?", {Variant(UserId)}, nullptr,
                db::adExecuteNoRecords);
  transactions.ReOpen(u"SELECT * FROM SynchClientTransaction WHERE UserId = ?", {Variant(UserId)});
  std::u16string now = GetNowString();
  db::Recordset& rs = *transactions.m_pRecordset;
  for (const std::u16string& table : tables) {
    rs.AddNew();
    transactions["UserId"] = UserId;
    transactions["TableName"] = table;
    // This fixed early date makes every table look never synchronised. An empty SynchClientTable
    // leaves the user with no rows.
    transactions["LastSynchDate"] = u"1-Jan-2000";
    transactions["TimeStamp"] = now;
    rs.Update();
  }
}

bool UserLogin::IsSynchOverdue(const std::u16string& UserId) {
  // The result is true only when the user's row exists with a non-null LastSynchDate that, plus 3
  // days, is still before now. A synch four days ago is overdue, and one two days ago is not.
  CDBRecord user(&connections_, kEditionDatabase,
                 u"SELECT * FROM [User] WHERE UserId = ? AND (DATEADD(d, 3, LastSynchDate) < GETDATE()) AND NOT "
                 u"(LastSynchDate IS NULL)",
                 {Variant(UserId)});
  return !user.m_pRecordset->Eof();
}

void UserLogin::SynchAgent(const std::u16string& UserId) {
  try {
    auto proxy = CreateClientProxy();
    if (!proxy) return;
    std::u16string result;
    proxy->Execute(std::u16string(kSynchAgentAppId), UserId, result);
    proxy.reset();
    CDBRecord agent(&connections_, kEditionDatabase,
                    u"SELECT * FROM [Agent] WHERE AgentCode = (SELECT AgentCode FROM [User] WHERE UserId = ?)",
                    {Variant(UserId)});
    db::Recordset& rs = *agent.m_pRecordset;
    if (rs.Eof()) {
      rs.AddNew();
      // Field 0 sets the agent code only when a new row is added. An existing row keeps its code.
      agent["AgentCode"] = GetField(result, FieldSeparator, 0);
    }
    std::int32_t count = CountFields(result, FieldSeparator);
    // Fields are copied to columns by position, bounded by both counts. A 4-field result copied
    // into a 10-column row writes columns 1, 2 and 3.
    for (std::int32_t i = 1; i < count && i < rs.GetFields().Count(); ++i) agent[i] = GetField(result, FieldSeparator, i);
    rs.Update();
  } catch (...) {
    // The agent's row is a convenience; a failure leaves it as it was.
  }
}

bool UserLogin::Supports(const Guid& iid) const {
  return iid == IID_IUserLogin || AutomationObject::Supports(iid);
}

const MemberTable* UserLogin::Members() const {
  // Built once and shared by every instance.
  static const MemberTable table{
      MemberTable::Method<UserLogin>(u"VerifyUser", DISPID_VerifyUser, [](UserLogin& self, Arguments& a) {
        // (UserId, Password, vbConnectted, ReturnValue): the error number is the return value.
        std::u16string userId = a.size() > 0 ? a[0].ToBStr() : std::u16string();
        std::u16string password = a.size() > 1 ? a[1].ToBStr() : std::u16string();
        bool connected = false;
        // ReturnValue is taken as input only when the fourth argument is a string. Outputs are
        // written back only to arguments the caller supplied.
        std::u16string answer = a.size() > 3 && a[3].IsString() ? a[3].ToBStr() : std::u16string();
        std::int32_t error = self.VerifyUser(userId, password, connected, answer);
        if (a.size() > 2) a[2] = Variant(connected);
        if (a.size() > 3) a[3] = Variant(answer);
        return Variant(error);
      }),
  };
  return &table;
}

ClassInfo UserLogin::Class() {
  // The factory makes a new shared UserLogin for each creation, registered for both threading
  // models.
  return ClassInfo{CLSID_UserLogin,
                   std::u16string(kUserLoginProgId),
                   std::u16string(kUserLoginVersionedProgId),
                   u"UserLogin Class",
                   ThreadingModel::Both,
                   {IID_IUserLogin},
                   [] { return std::make_shared<UserLogin>(); }};
}

}  // namespace pelmar::client
