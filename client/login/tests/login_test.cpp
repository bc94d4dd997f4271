// End-to-end login: the insurer-server stand-in over loopback, the remote-call component
// registered in-process, and the local server component stand-in answering from the local
// [User] table.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "client/login/user_login.h"
#include "client/proxy/client_proxy.h"
#include "client/proxy/tests/proxy_fixture.h"
#include "client/records/schema.h"
#include "client/text/delimited.h"
#include "peers/insurer/common/login_handlers.h"
#include "peers/localserver/local_server_standin.h"
#include "peers/localserver/login_answer.h"
#include "platform/automation/clock.h"
#include "platform/automation/codepage.h"
#include "platform/automation/oledate.h"
#include "platform/db/connection.h"
#include "platform/registry/classes.h"
#include "platform/files/machine.h"
#include "platform/registry/store.h"
#include "platform/testsupport/testsupport.h"

using namespace pelmar;
using namespace pelmar::client;
using registry::Root;

namespace {

// Parameter separator as a string, so expected request inputs can be built by concatenation.
const std::u16string kSep(ParamSeparator);

struct Outcome {
  // Starts at a value none of the expected codes equals, so a VerifyUser that left the code
  // unwritten would be noticed.
  std::int32_t error = -12345;
  bool connected = false;
  std::u16string answer;
};

// The workstation and the server stand-in of the remote-call tests, with a local database.
class LoginTest : public client::testing::ProxyFixture {
 protected:
  // Registry values for the data source, catalog and error log are set before anything that reads
  // them; the log folder is mapped to a local path and created.
  void SetUp() override {
    ProxyFixture::SetUp();
    auto& reg = Reg();
    reg.SetString(Root::LocalMachine, kPelmarKey, u"Data Source", u"(local)");
    reg.SetString(Root::LocalMachine, kPelmarKey, u"Initial Catalog", u"PelmarClient");
    reg.SetString(Root::LocalMachine, kPelmarKey, u"Error Log Path", u"D:\\Logs\\");
    std::filesystem::create_directories(files::ToLocalPath(u"D:\\Logs\\"));

    // A fresh local database with the client schema, reached through the member connection that
    // the tests query.
    db::CreateDatabase(u"(local)", u"PelmarClient");
    local = db::Connection::Create();
    local->Open(u"Provider=SQLOLEDB.1;Data Source=(local);Initial Catalog=PelmarClient");
    CreateLocalSchema(*local);

    peers::InstallLoginHandlers(*server);
    server->AddUser(u"previous", u"pw");  // the user of the session an earlier login left

    // Registering the remote-call class lets UserLogin create it;
    // MissingRemoteCallComponentGives99 unregisters it to provoke the failure.
    ClassRegistry::Instance().Register(ClientProxy::Class());
    peers::RegisterLocalServer();
    peers::InstallLocalLoginAnswer();
  }

  // Undoes the registrations from SetUp, and drops the connection only after the base fixture has
  // shut down.
  void TearDown() override {
    ClassRegistry::Instance().Unregister(CLSID_ClientProxy);
    peers::UnregisterLocalServer();
    peers::ClearLocalHandlers();
    peers::ClearLocalScript();
    ProxyFixture::TearDown();
    local.reset();
  }

  // A new UserLogin per call, so no state carries between logins; the error is VerifyUser's
  // return, and connected and answer are its out arguments.
  static Outcome Login(const std::u16string& id, const std::u16string& password) {
    Outcome o;
    UserLogin login;
    o.error = login.VerifyUser(id, password, o.connected, o.answer);
    return o;
  }

  // Returns nullopt when the value cannot be read, so tests can tell a missing value from an empty
  // one.
  static std::optional<std::u16string> Text(std::u16string_view key, std::u16string_view name) {
    std::u16string text;
    if (Reg().GetString(Root::LocalMachine, key, name, &text) != registry::Status::Ok) return std::nullopt;
    return text;
  }
  // Reads the key's unnamed binary value, where the session's private key is stored; a failed read
  // leaves the bytes empty.
  static registry::Bytes SessionKey() {
    registry::Bytes bytes;
    Reg().GetBinary(Root::LocalMachine, kUserIdKey, u"", &bytes);
    return bytes;
  }
  // The expected stored key: the private half of the pair DeriveSessionKeys gives for this id and
  // password.
  static registry::Bytes PrivateOf(const std::u16string& id, const std::u16string& password) {
    PrivateKey priv{};
    PublicKey pub{};
    UserLogin::DeriveSessionKeys(id, password, priv, pub);
    return registry::Bytes(priv.begin(), priv.end());
  }
  // Public half as a ByteArray, the form in which the [User] PublicKey field is compared.
  static ByteArray PublicOf(const std::u16string& id, const std::u16string& password) {
    PrivateKey priv{};
    PublicKey pub{};
    UserLogin::DeriveSessionKeys(id, password, priv, pub);
    return ByteArray(pub.begin(), pub.end());
  }
  // A session some earlier user left behind.
  static void PreviousSession() {
    Reg().SetString(Root::LocalMachine, kUserIdKey, kCurrentUserIdValue, u"previous");
    Reg().SetBinary(Root::LocalMachine, kUserIdKey, u"", PrivateOf(u"previous", u"pw"));
  }
  // Used after a failed login: both the user id and the stored key must still be the earlier
  // session's.
  static void ExpectPreviousSession() {
    EXPECT_EQ(Text(kUserIdKey, kCurrentUserIdValue), u"previous");
    EXPECT_EQ(SessionKey(), PrivateOf(u"previous", u"pw"));
  }
  static void ExpectSession(const std::u16string& id, const std::u16string& password) {
    EXPECT_EQ(Text(kUserIdKey, kCurrentUserIdValue), id);
    EXPECT_EQ(SessionKey(), PrivateOf(id, password));
  }

  // First column of the first row as an integer; meant for COUNT queries.
  std::int64_t Count(std::u16string_view sql) {
    auto rs = local->Execute(sql);
    return rs->GetFields().Item(0).Value().ToLong();
  }
  std::vector<std::u16string> AppIdsSeen() const {
    std::vector<std::u16string> ids;
    for (const auto& r : server->Requests()) ids.push_back(r.appId);
    return ids;
  }

  // Registers agent01 for offline work on this workstation (the first offline login).
  void RegisterAgent01() {
    // Offline mode with a prior session, so the connection test reaches the server and this first
    // login downloads agent01.
    SetFullOnline(0);
    PreviousSession();
    ASSERT_EQ(Login(u"agent01", u"Secret01").error, 0);
    // Cleared so that the tests which follow see only their own requests.
    server->ClearRequests();
  }

  std::shared_ptr<db::Connection> local;
};

const peers::LoginUser& Fixture(std::u16string_view id) {
  for (const auto& u : peers::FixtureLoginUsers())
    if (u.userId == id) return u;
  throw std::runtime_error("no such fixture user");
}

}  // namespace

TEST_F(LoginTest, OnlineSuccessOpensTheSessionAndEmptiesTheResultCache) {
  SetFullOnline(1);
  // A cached result is planted to check that a successful online login empties it.
  Reg().CreateKey(Root::LocalMachine, kCacheKey);
  Reg().SetString(Root::LocalMachine, kCacheKey, u"Cavrel.Find.Browse", u"cached rows");

  Outcome o = Login(u"agent01", u"Secret01");
  EXPECT_EQ(o.error, 0);
  EXPECT_TRUE(o.connected);
  EXPECT_EQ(o.answer, peers::LoginAnswerText(Fixture(u"agent01")));
  ExpectSession(u"agent01", u"Secret01");
  EXPECT_EQ(Text(kUserIdKey, kCurrentModeValue), std::nullopt);  // the mode is not touched online
  // u"" rather than nullopt: the cached value is emptied, not deleted.
  EXPECT_EQ(Text(kCacheKey, u"Cavrel.Find.Browse"), u"");
  ASSERT_EQ(server->Requests().size(), 1u);
  EXPECT_EQ(server->Requests()[0].userId, u"_LOGIN");
  // The login request travels as the _LOGIN user, with id and password joined by the parameter
  // separator.
  EXPECT_EQ(server->Requests()[0].input, u"agent01" + kSep + u"Secret01");

  // The stored key is the one the server holds for the user: an ordinary call now goes through.
  std::u16string echoed;
  EXPECT_EQ(ClientProxy().Execute(u"PelmarStandIn.Test.Echo", u"ping", echoed), 0);
  EXPECT_EQ(echoed, u"ping");
  // The echo request carries agent01 as its user, not _LOGIN.
  EXPECT_EQ(server->Requests().back().userId, u"agent01");
}

TEST_F(LoginTest, MissingFullOnlineValueCountsAsOnline) {
  // With no value at all the login takes the online path, so VerifyUser is the only request.
  SetFullOnline(std::nullopt);
  Outcome o = Login(u"agent02", u"Secret02");
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(AppIdsSeen(), std::vector<std::u16string>{u"CavrelLoginServer.ServerLogin.VerifyUser"});
  ExpectSession(u"agent02", u"Secret02");
}

TEST_F(LoginTest, OnlineRefusalsKeepThePreviousSession) {
  SetFullOnline(1);
  struct Case {
    std::u16string id, password;
    std::int32_t error;
  } cases[] = {
      {u"nobody", u"x", peers::kLoginUnknownUser},
      {u"agent01", u"wrong", peers::kLoginWrongPassword},
      {u"agent04", u"Secret04", peers::kLoginAgentInactive},
      {u"agent05", u"Secret05", peers::kLoginPasswordExpired},
      {u"agent06", u"Secret06", peers::kLoginUserInactive},
      {u"agent07", u"Secret07", peers::kLoginBlockedPasswords},
      {u"agent08", u"Secret08", peers::kLoginBlockedInactivity},
  };
  for (const auto& c : cases) {
    // Reset for each case, so every case starts from the same earlier session.
    PreviousSession();
    Outcome o = Login(c.id, c.password);
    EXPECT_EQ(o.error, c.error) << ToUtf8(c.id);
    EXPECT_TRUE(o.connected);
    EXPECT_EQ(o.answer, u"Login refused");
    ExpectPreviousSession();
  }
}

TEST_F(LoginTest, OnlineWithTheServerDownGivesTheTransportError) {
  SetFullOnline(1);
  StopListener();
  PreviousSession();
  Outcome o = Login(u"agent01", u"Secret01");
  // 97 is the code expected with the listener stopped; the earlier session is left in place.
  EXPECT_EQ(o.error, 97);
  EXPECT_TRUE(o.connected);  // always true on a fully online workstation
  ExpectPreviousSession();
}

TEST_F(LoginTest, OfflineFirstLoginDownloadsAndRegistersTheUser) {
  SetFullOnline(0);
  PreviousSession();  // the connection test travels with the keys of the last session
  Outcome o = Login(u"agent01", u"Secret01");
  ASSERT_EQ(o.error, 0);
  EXPECT_TRUE(o.connected);
  EXPECT_EQ(o.answer, peers::LoginAnswerText(Fixture(u"agent01")));
  EXPECT_EQ(Text(kUserIdKey, kCurrentModeValue), u"ON");
  ExpectSession(u"agent01", u"Secret01");
  // Offline, the connection test comes first and the user is then downloaded with GetUser; no
  // VerifyUser reaches the server.
  EXPECT_EQ(AppIdsSeen(), (std::vector<std::u16string>{u"CavrelSynchServer.ServerSynch.CheckConnection",
                                                        u"CavrelLoginServer.ServerLogin.GetUser"}));
  // The local component was asked first and did not know the user.
  auto calls = peers::LocalServerCalls();
  // Exactly one local call, the local component's VerifyUser, made before the download.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].request, u"CavrelLoginServer.ServerLogin.VerifyUser" + kSep + u"agent01" + kSep + u"Secret01");

  // The machine id: a new GUID, sent with GetUser and kept in the edition key.
  auto machine = Text(kPelmarKey, u"");
  ASSERT_TRUE(machine);
  // 38 characters is the length of a GUID written with braces and hyphens.
  EXPECT_EQ(machine->size(), 38u);
  EXPECT_TRUE(Guid::Parse(*machine));
  // The machine id is the third field of GetUser's input, after the id and the password.
  EXPECT_EQ(server->Requests()[1].input, u"agent01" + kSep + u"Secret01" + kSep + *machine);

  // Exactly one [User] row, filled from the downloaded user, with every flag false and the public
  // key derived from the id and password.
  auto rs = local->Execute(u"SELECT * FROM [User]");
  ASSERT_FALSE(rs->Eof());
  auto field = [&](const char16_t* name) { return rs->GetFields().Item(name).Value(); };
  EXPECT_EQ(field(u"UserId").ToBStr(), u"agent01");
  EXPECT_EQ(field(u"Name").ToBStr(), u"Tan Ah Kow");
  EXPECT_EQ(field(u"UserType").ToBStr(), u"AGENT");
  EXPECT_EQ(field(u"AgentCode").ToBStr(), u"A0001");
  EXPECT_EQ(field(u"AccessType").ToBStr(), u"A");
  EXPECT_FALSE(field(u"Online").ToBool());
  EXPECT_FALSE(field(u"ReadOnly").ToBool());
  EXPECT_FALSE(field(u"TransactionPassword").ToBool());
  EXPECT_FALSE(field(u"CNPaymentInfo").ToBool());
  EXPECT_EQ(field(u"PublicKey").Bytes(), PublicOf(u"agent01", u"Secret01"));
  EXPECT_FALSE(field(u"TimeStamp").IsNull());
  rs->MoveNext();
  EXPECT_TRUE(rs->Eof());

  // Every synchronised table starts again from the beginning for the user.
  EXPECT_GT(Count(u"SELECT COUNT(*) FROM SynchClientTable"), 0);
  EXPECT_EQ(Count(u"SELECT COUNT(*) FROM SynchClientTransaction WHERE UserId = 'agent01'"),
            Count(u"SELECT COUNT(*) FROM SynchClientTable"));
  EXPECT_EQ(Count(u"SELECT COUNT(*) FROM SynchClientTransaction WHERE LastSynchDate <> '2000-01-01 00:00:00'"), 0)
      << "every table marked as never loaded";

  // The next offline login is answered by the local component; the machine id stays.
  server->ClearRequests();
  // The local component now knows agent01, so only the connection test reaches the server.
  Outcome again = Login(u"agent01", u"Secret01");
  EXPECT_EQ(again.error, 0);
  EXPECT_EQ(AppIdsSeen(), std::vector<std::u16string>{u"CavrelSynchServer.ServerSynch.CheckConnection"});
  EXPECT_EQ(Text(kPelmarKey, u""), machine);
}

// On a workstation where nobody has logged in yet the connection test has no session keys to travel
// with (the dispatcher answers 91), so it reports the server unreachable even though the download
// of the user reaches it: the login succeeds and the session stays offline.
TEST_F(LoginTest, OfflineFirstLoginOnAVirginWorkstationStaysOffline) {
  SetFullOnline(0);
  // No prior session, yet the user is still downloaded and stored, as the single [User] row shows.
  Outcome o = Login(u"agent01", u"Secret01");
  EXPECT_EQ(o.error, 0);
  EXPECT_FALSE(o.connected);
  EXPECT_EQ(Text(kUserIdKey, kCurrentModeValue), u"OFF");
  ExpectSession(u"agent01", u"Secret01");
  EXPECT_EQ(Count(u"SELECT COUNT(*) FROM [User]"), 1);
}

TEST_F(LoginTest, OfflineRegisteredUserLogsInWithoutTheServer) {
  RegisterAgent01();
  StopListener();
  // Mode set to ON first, to show that an unreachable server switches it to OFF.
  Reg().SetString(Root::LocalMachine, kUserIdKey, kCurrentModeValue, u"ON");
  PreviousSession();
  Outcome o = Login(u"agent01", u"Secret01");
  EXPECT_EQ(o.error, 0);
  EXPECT_FALSE(o.connected);
  EXPECT_EQ(Text(kUserIdKey, kCurrentModeValue), u"OFF");
  ExpectSession(u"agent01", u"Secret01");
  // The answer is built locally from the stored row: id, name, agent code, user type and three
  // zero fields, joined by ItemSeparator.
  EXPECT_EQ(o.answer, JoinText({u"agent01", u"Tan Ah Kow", u"A0001", u"AGENT", u"0", u"0", u"0"}, ItemSeparator));
}

TEST_F(LoginTest, StoringAUserWhoseRowAlreadyExistsUpdatesIt) {
  // Reference synchronisation wrote the user as an online user before the first offline login.
  local->Execute(u"INSERT INTO [User] (UserId, Name, Online, ReadOnly) VALUES ('agent01', 'Old Name', 1, 1)", nullptr,
                 db::adExecuteNoRecords);
  SetFullOnline(0);
  Outcome o = Login(u"agent01", u"Secret01");
  EXPECT_EQ(o.error, 0);
  // Still one row: the existing row is updated, and its Online and ReadOnly flags are cleared.
  EXPECT_EQ(Count(u"SELECT COUNT(*) FROM [User]"), 1);
  auto rs = local->Execute(u"SELECT Name, Online, ReadOnly FROM [User]");
  EXPECT_EQ(rs->GetFields().Item(0).Value().ToBStr(), u"Tan Ah Kow");
  EXPECT_FALSE(rs->GetFields().Item(1).Value().ToBool());
  EXPECT_FALSE(rs->GetFields().Item(2).Value().ToBool());
}

TEST_F(LoginTest, OfflineOtherUserIsVerifiedThroughAReachableServer) {
  RegisterAgent01();
  // agent01 is registered but agent02 is not, so the reachable server verifies agent02 under
  // _LOGIN and nothing is stored locally.
  Outcome o = Login(u"agent02", u"Secret02");
  EXPECT_EQ(o.error, 0);
  EXPECT_TRUE(o.connected);
  EXPECT_EQ(o.answer, peers::LoginAnswerText(Fixture(u"agent02")));
  EXPECT_EQ(Text(kUserIdKey, kCurrentModeValue), u"ON");
  ExpectSession(u"agent02", u"Secret02");
  EXPECT_EQ(AppIdsSeen(), (std::vector<std::u16string>{u"CavrelSynchServer.ServerSynch.CheckConnection",
                                                        u"CavrelLoginServer.ServerLogin.VerifyUser"}));
  EXPECT_EQ(server->Requests()[1].userId, u"_LOGIN");
  EXPECT_EQ(Count(u"SELECT COUNT(*) FROM [User]"), 1);  // agent02 is not registered

  // The server's refusal is the outcome; the mode stays offline.
  PreviousSession();
  // The session was reset just before, so the check after this refusal shows the earlier session
  // untouched.
  Outcome refused = Login(u"agent02", u"wrong");
  EXPECT_EQ(refused.error, peers::kLoginWrongPassword);
  EXPECT_EQ(Text(kUserIdKey, kCurrentModeValue), u"OFF");
  ExpectPreviousSession();
}

TEST_F(LoginTest, OfflineOtherUserWithTheServerUnreachableGetsError6) {
  RegisterAgent01();
  StopListener();
  PreviousSession();
  // With agent01 registered and the server stopped, another user cannot be checked anywhere; the
  // result is kLoginOfflineUserRegistered and the session stays.
  Outcome o = Login(u"agent02", u"Secret02");
  EXPECT_EQ(o.error, kLoginOfflineUserRegistered);
  EXPECT_FALSE(o.connected);
  EXPECT_EQ(Text(kUserIdKey, kCurrentModeValue), u"OFF");
  ExpectPreviousSession();
}

TEST_F(LoginTest, OfflineDownloadRefusalsAndTransportFailure) {
  SetFullOnline(0);
  struct Case {
    std::u16string id, password;
    std::int32_t error;
  } cases[] = {
      {u"clerk01", u"Clerk001", peers::kLoginOnlyAgentsOffline},
      {u"agent03", u"Secret03", peers::kLoginNotOffline},
      {u"agent05", u"Secret05", peers::kLoginPasswordExpired},
      {u"nobody", u"x", peers::kLoginUnknownUser},
      // An apostrophe in the user id reaches SQL as a bound value: an ordinary refusal, no 99.
      {u"o'brien", u"x", peers::kLoginUnknownUser},
  };
  for (const auto& c : cases) {
    PreviousSession();
    Outcome o = Login(c.id, c.password);
    EXPECT_EQ(o.error, c.error) << ToUtf8(c.id);
    // Two refusals carry their own answer text; every other refusal answers "Login refused".
    EXPECT_EQ(o.answer, (c.error == peers::kLoginNotOffline || c.error == peers::kLoginOnlyAgentsOffline)
                            ? std::u16string(c.error == peers::kLoginNotOffline ? u"Offline work not allowed"
                                                                                  : u"Only agents work offline")
                            : std::u16string(u"Login refused"));
    ExpectPreviousSession();
  }
  // None of the refused users was stored.
  EXPECT_EQ(Count(u"SELECT COUNT(*) FROM [User]"), 0);

  // The server cannot be reached: the download fails in transport.
  StopListener();
  // With the listener stopped the download itself fails, and no [User] or synchronisation rows are
  // written.
  Outcome o = Login(u"agent01", u"Secret01");
  EXPECT_EQ(o.error, kLoginDownloadFailed);
  EXPECT_FALSE(o.connected);
  EXPECT_EQ(Count(u"SELECT COUNT(*) FROM [User]"), 0);
  EXPECT_EQ(Count(u"SELECT COUNT(*) FROM SynchClientTransaction"), 0);
  ExpectPreviousSession();
}

TEST_F(LoginTest, MachineIdTooLongToBeOneIsReplacedByANewOne) {
  // 40 characters is longer than a braced GUID, so the login writes a new machine id and sends
  // that one.
  Reg().SetString(Root::LocalMachine, kPelmarKey, u"", std::u16string(40, u'X'));
  SetFullOnline(0);
  PreviousSession();
  ASSERT_EQ(Login(u"agent01", u"Secret01").error, 0);
  auto machine = Text(kPelmarKey, u"");
  ASSERT_TRUE(machine);
  EXPECT_TRUE(Guid::Parse(*machine)) << ToUtf8(*machine);
  // Field index 2 of the last request's input is the machine id sent with GetUser.
  EXPECT_EQ(GetField(server->Requests().back().input, ParamSeparator, 2), *machine);
}

TEST_F(LoginTest, SynchronisationIsOverdueAfterThreeDays) {
  // The clock is fixed so the gaps below are exact: five days, and three days and one hour, are
  // overdue; one day is not; a null date counts as not overdue.
  ScopedClock clock(std::make_shared<ManualClock>(MakeOleDate(2026, 3, 10, 9, 0, 0)));
  struct Case {
    const char16_t* id;
    std::optional<double> lastSynch;
    bool overdue;
  } cases[] = {
      {u"five", MakeOleDate(2026, 3, 5), true},
      {u"justover", MakeOleDate(2026, 3, 7, 8, 0, 0), true},
      {u"one", MakeOleDate(2026, 3, 9), false},
      {u"never", std::nullopt, false},
  };
  for (const auto& c : cases) {
    // Values are bound as parameters, the date as a date variant or as null.
    local->Execute(u"INSERT INTO [User] (UserId, LastSynchDate) VALUES (?, ?)",
                   {Variant(std::u16string(c.id)), c.lastSynch ? Variant::Date(*c.lastSynch) : Variant::Null()},
                   nullptr, db::adExecuteNoRecords);
  }
  UserLogin login;
  for (const auto& c : cases) EXPECT_EQ(login.IsSynchOverdue(c.id), c.overdue) << ToUtf8(c.id);
  // An id shaped like SQL text matches no row and gives false.
  EXPECT_FALSE(login.IsSynchOverdue(u"x' OR '1'='1"));
}

TEST_F(LoginTest, UserRegisteredOnAnotherMachineIsRefused) {
  RegisterAgent01();
  // Another workstation: its own machine id, nobody registered yet.
  local->Execute(u"DELETE FROM [User]", nullptr, db::adExecuteNoRecords);
  // A new machine id makes this look like another workstation; the server refuses agent01 as
  // registered elsewhere, and nothing is stored.
  Reg().SetString(Root::LocalMachine, kPelmarKey, u"", Guid::New().ToString());
  Outcome o = Login(u"agent01", u"Secret01");
  EXPECT_EQ(o.error, peers::kLoginOtherMachine);
  EXPECT_EQ(Count(u"SELECT COUNT(*) FROM [User]"), 0);
}

TEST_F(LoginTest, MissingRemoteCallComponentGives99) {
  ClassRegistry::Instance().Unregister(CLSID_ClientProxy);
  // In both modes, without the remote-call component the login returns kLoginComponentFailed and
  // the session stays.
  for (std::uint32_t fullOnline : {1u, 0u}) {
    SetFullOnline(fullOnline);
    PreviousSession();
    Outcome o = Login(u"agent01", u"Secret01");
    EXPECT_EQ(o.error, kLoginComponentFailed) << fullOnline;
    EXPECT_TRUE(o.connected) << "a connection test that cannot run counts as reachable";
    ExpectPreviousSession();
  }
}

TEST_F(LoginTest, SessionKeyThatCannotBeWrittenGives9) {
  SetFullOnline(1);
  // With the session key deleted, storing the keys fails after the server has accepted the login.
  Reg().DeleteKey(Root::LocalMachine, kUserIdKey);
  Outcome o = Login(u"agent01", u"Secret01");
  EXPECT_EQ(o.error, kLoginSessionNotStored);
  EXPECT_FALSE(Reg().KeyExists(Root::LocalMachine, kUserIdKey));  // keys are opened, never created
}

TEST_F(LoginTest, LateBoundCallWritesTheOutArguments) {
  SetFullOnline(1);
  auto login = std::make_shared<UserLogin>();
  // Positional arguments: id, password, then the connected flag and the answer, which VerifyUser
  // writes back.
  Arguments args{Variant(u"agent01"), Variant(u"Secret01"), Variant(false), Variant(u"")};
  // Called through the dispatch identifier, so the out values must land in args[2] and args[3].
  Variant error = InvokeById(login, DISPID_VerifyUser, args);
  EXPECT_EQ(error.ToLong(), 0);
  EXPECT_TRUE(args[2].ToBool());
  EXPECT_EQ(args[3].ToBStr(), peers::LoginAnswerText(Fixture(u"agent01")));
}

// The deliverable registers itself and is created by programmatic identifier; inside it the
// remote-call component the host registered is found by class identifier.
TEST_F(LoginTest, DeliverableLogsInThroughTheHostsRemoteCallComponent) {
  // The built library must register before its class can be resolved.
  ASSERT_TRUE(test::RegisterDeliverable(LOGIN_CLIENT_LIBRARY));
  registry::InstallClassResolver();
  std::u16string model;
  // The registered class key must declare the Both threading model.
  Reg().GetString(Root::ClassesRoot, u"CLSID\\{9E625B38-F75C-4E5E-9ED1-3B044353F9F1}\\InprocServer32",
                  u"ThreadingModel", &model);
  EXPECT_EQ(model, u"Both");

  SetFullOnline(1);
  // Created by programmatic identifier; VerifyUser is then invoked by name.
  ObjectPtr login = CreateObject(u"PelmarLoginClient.UserLogin");
  ASSERT_NE(login, nullptr);
  Arguments args{Variant(u"agent01"), Variant(u"Secret01"), Variant(false), Variant(u"")};
  EXPECT_EQ(Invoke(login, u"VerifyUser", args).ToLong(), 0);
  EXPECT_TRUE(args[2].ToBool());
  ExpectSession(u"agent01", u"Secret01");
}

TEST(SessionKeys, SameIdAndPasswordGiveTheSameKeys) {
  PrivateKey a{}, b{}, c{};
  PublicKey pa{}, pb{}, pc{};
  // Same inputs twice and one with a changed password: derivation is deterministic and depends on
  // the password.
  UserLogin::DeriveSessionKeys(u"agent01", u"Secret01", a, pa);
  UserLogin::DeriveSessionKeys(u"agent01", u"Secret01", b, pb);
  UserLogin::DeriveSessionKeys(u"agent01", u"Secret02", c, pc);
  EXPECT_EQ(a, b);
  EXPECT_EQ(pa, pb);
  EXPECT_NE(a, c);
  // The text hashed is the user id, the password and one zero byte.
  std::string text = "agent01Secret01";
  text.push_back('\0');
  PrivateKey d{};
  PublicKey pd{};
  CSecureEnvelope().DeriveKeyPair(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), d, pd);
  // The session key equals the envelope's derivation over that text, so the two paths agree byte
  // for byte.
  EXPECT_EQ(a, d);
}
