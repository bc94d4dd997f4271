// Round trips over real loopback HTTP between the dispatcher and the insurer-server stand-in.
#include "client/proxy/tests/proxy_fixture.h"
#include "platform/http/http.h"
#include "platform/testsupport/flood_listener.h"
#include "platform/testsupport/heap_watch.h"
#include "platform/testsupport/silent_listener.h"

namespace pelmar::client::testing {
namespace {

using peers::FailMode;

const std::u16string kEcho(peers::kEchoAppId);
const std::u16string kFail(peers::kFailAppId);

class ClientProxyHttpTest : public ProxyFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    LogIn(u"AGENT01", u"secret");
  }
};

TEST_F(ClientProxyHttpTest, OrdinaryCallIsSignedWithTheSessionAndAnswered) {
  std::u16string rv = u"old";
  const std::u16string input = u"A" + kSep + u"B" + kFld + u"C";
  EXPECT_EQ(Call(kEcho, input, rv), 0);
  EXPECT_EQ(rv, input);
  const auto log = server->Requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].url, "/servlet/proxy");
  EXPECT_EQ(log[0].userId, u"AGENT01");
  EXPECT_EQ(log[0].appId, kEcho);
  EXPECT_EQ(log[0].input, input);
}

TEST_F(ClientProxyHttpTest, ServerErrorNumberAndResultComeBack) {
  std::u16string rv;
  EXPECT_EQ(Call(kFail, u"7", rv), 7);
  EXPECT_EQ(rv, u"Failed");
  EXPECT_EQ(Call(kFail, u"-12", rv), -12);
}

TEST_F(ClientProxyHttpTest, LoginAppIdsAreSignedWithThePreLoginKey) {
  LogOut();  // no session is needed before login
  server->SetHandler(u"CavrelLoginServer.ServerLogin.VerifyUser",
                     [](const std::u16string& user, const std::u16string& input) {
                       return peers::HandlerResult{0, user + u":" + input};
                     });
  std::u16string rv;
  const std::u16string input = u"AGENT01" + kSep + u"secret";
  EXPECT_EQ(Call(u"CavrelLoginServer.ServerLogin.VerifyUser", input, rv), 0);
  EXPECT_EQ(rv, u"_LOGIN:" + input);
  EXPECT_EQ(server->Requests().back().userId, u"_LOGIN");

  // The key choice is exact: another spelling is signed with the session, here missing (91).
  EXPECT_EQ(Call(u"cavrelloginserver.serverlogin.verifyuser", input, rv), 91);
  LogIn(u"AGENT01", u"secret");
  EXPECT_EQ(Call(u"CAVRELLOGINSERVER.ServerLogin.VerifyUser", input, rv), 1);  // no handler under that name
  EXPECT_EQ(server->Requests().back().userId, u"AGENT01");
}

TEST_F(ClientProxyHttpTest, UrlSelectorChoosesProxyOnlineAndIsNeverSent) {
  struct Case {
    std::u16string selector;
    const char* url;
  } cases[] = {{u"1", "/servlet/online"}, {u"2x", "/servlet/online"}, {u"0", "/servlet/proxy"},
               {u"x", "/servlet/proxy"}, {u"", "/servlet/proxy"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.selector));
    std::u16string rv;
    EXPECT_EQ(Call(kEcho + kRec + c.selector, u"in", rv), 0);
    EXPECT_EQ(rv, u"in");
    EXPECT_EQ(server->Requests().back().url, c.url);
    EXPECT_EQ(server->Requests().back().appId, kEcho);
  }
}

TEST_F(ClientProxyHttpTest, OnlinePrefixIsStrippedWhileOffline) {
  SetFullOnline(0);
  SetMode(u"OFF");
  std::u16string rv;
  EXPECT_EQ(Call(u"ONLINE." + kEcho, u"x", rv), 0);
  EXPECT_EQ(server->Requests().back().appId, kEcho);
  EXPECT_EQ(Call(u"CavrelSynchServer.ServerSynch.CheckConnection", u"", rv), 0);
  EXPECT_EQ(server->Requests().back().userId, u"AGENT01");
}

TEST_F(ClientProxyHttpTest, FailuresGiveTheirErrorAndKeepTheCallersValue) {
  struct Case {
    const char* name;
    FailMode mode;
    std::int32_t error;
  } cases[] = {
      {"error page", FailMode::ErrorPage, 98},
      {"wrong marker", FailMode::WrongMarker, 98},
      {"corrupted ciphertext", FailMode::CorruptCiphertext, 95},
      {"zero tag in the header", FailMode::ZeroTag, 95},
      {"truncated body", FailMode::TruncatedBody, 95},
      {"empty body", FailMode::NoReply, 95},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server->SetFailMode(c.mode);
    std::u16string rv = u"kept";
    EXPECT_EQ(Call(kEcho, u"x", rv), c.error);
    EXPECT_EQ(rv, u"kept");
  }
}

TEST_F(ClientProxyHttpTest, RequestsThatCannotBeMadeOrSent) {
  std::u16string rv = u"kept";
  EXPECT_EQ(Call(u"", u"x", rv), 99);

  LogOut();
  EXPECT_EQ(Call(kEcho, u"x", rv), 91);
  LogIn(std::u16string(32, u'U'), u"pw");  // does not fit the 32-byte user id field
  EXPECT_EQ(Call(kEcho, u"x", rv), 91);
  LogIn(std::u16string(31, u'U'), u"pw");
  EXPECT_EQ(Call(kEcho, u"x", rv), 0);
  rv = u"kept";

  const std::u16string url = listener->Url("/servlet/proxy");
  listener.reset();  // nobody listens any more
  EXPECT_EQ(Call(kEcho, u"x", rv), 97);
  Reg().DeleteValue(registry::Root::LocalMachine, kUiKey, kProxyHttpUrlValue);
  EXPECT_EQ(Call(kEcho, u"x", rv), 97);
  Reg().SetString(registry::Root::LocalMachine, kUiKey, kProxyHttpUrlValue, url + std::u16string(256, u'x'));
  EXPECT_EQ(Call(kEcho, u"x", rv), 97);  // too long for the URL buffer: no URL
  EXPECT_EQ(rv, u"kept");
  EXPECT_EQ(server->Requests().size(), 1u);
}

// A server that takes the request and never answers: once the reply time-out of the machine's
// settings has run out the call fails as a request that could not be carried (97), the caller's
// value stays and nothing is cached.
TEST_F(ClientProxyHttpTest, ServerThatNeverAnswersGivesTheTransportErrorAndWritesNothing) {
  Reg().CreateKey(registry::Root::LocalMachine, http::kHttpSettingsKey);
  Reg().SetDWord(registry::Root::LocalMachine, http::kHttpSettingsKey, http::kReplyTimeoutValue, 300);
  test::SilentListener silent;
  Reg().SetString(registry::Root::LocalMachine, kUiKey, kProxyHttpUrlValue, FromUtf8(silent.Url("/servlet/proxy")));
  std::u16string rv = u"kept";
  EXPECT_EQ(Call(kEcho, u"x", rv), 97);
  EXPECT_EQ(rv, u"kept");

  DeclareCacheable(kEcho + u";UserID");
  EXPECT_EQ(Call(kEcho, u"x", rv), 97);
  EXPECT_EQ(silent.Accepted(), 2);
  EXPECT_FALSE(CacheValue(kEcho + u";x"));
  std::vector<registry::NamedValue> cached;
  Reg().EnumValues(registry::Root::LocalMachine, kCacheKey, &cached);
  ASSERT_EQ(cached.size(), 1u);  // the declaration only
  EXPECT_EQ(cached[0].name, kEcho + u";UserID");
  EXPECT_TRUE(server->Requests().empty());
}

// The wire cut at one exchange: the call fails as a request that could not be carried (97) or
// as a reply that does not open (95), the caller's value stays, and the stand-in's log tells
// whether the server acted. The exchanges before and after pass through untouched.
TEST_F(ClientProxyHttpTest, WireCutAtOneExchangeFailsThatCallOnly) {
  // Long enough that a call the wire passes is answered on a loaded machine (a sanitizer build
  // beside other tests), short enough that the cut calls do not hold the test up.
  SetReplyTimeout(2000);
  struct Case {
    const char* name;
    test::Cut cut;
    std::int32_t error;
    bool serverActed;
  } cases[] = {
      {"request dropped", test::Cut::DropRequest, 97, false},
      {"reply dropped after the server acted", test::Cut::DropReply, 97, true},
      {"reply cut in half", test::Cut::HalfReply, 97, true},
      {"never answered", test::Cut::NeverAnswer, 97, false},
      {"reply held back after the server acted", test::Cut::HoldReply, 97, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server->ClearRequests();
    test::WireCutter& wire = CutTheWire();
    wire.CutExchange(2, c.cut);
    std::u16string rv;
    EXPECT_EQ(Call(kEcho, u"first", rv), 0);
    EXPECT_EQ(rv, u"first");
    rv = u"kept";
    EXPECT_EQ(Call(kEcho, u"second", rv), c.error);
    EXPECT_EQ(rv, u"kept");
    EXPECT_EQ(Call(kEcho + kRec + u"1", u"third", rv), 0);  // the online URL goes through it too
    EXPECT_EQ(rv, u"third");
    EXPECT_EQ(wire.Exchanges(), 3);
    EXPECT_EQ(wire.CutsMade(), 1);
    EXPECT_EQ(wire.History(), (std::vector<test::Cut>{test::Cut::None, c.cut, test::Cut::None}));
    std::vector<std::u16string> inputs;
    for (const auto& r : server->Requests()) inputs.push_back(r.input);
    const std::vector<std::u16string> expected =
        c.serverActed ? std::vector<std::u16string>{u"first", u"second", u"third"}
                      : std::vector<std::u16string>{u"first", u"third"};
    EXPECT_EQ(inputs, expected);
    StartListener();
  }
}

// A reply cut by what the server did: the rule looks at the stand-in's log once it has answered.
TEST_F(ClientProxyHttpTest, WireCutByTheRequestTheServerServed) {
  test::WireCutter& wire = CutTheWire();
  wire.CutReplyIf([this](int) { return server->Requests().back().input == u"write"; }, test::Cut::DropReply);
  std::u16string rv;
  EXPECT_EQ(Call(kEcho, u"read", rv), 0);
  EXPECT_EQ(Call(kEcho, u"write", rv), 97);
  EXPECT_EQ(Call(kEcho, u"write", rv), 0);  // the rule is spent
  EXPECT_EQ(server->Requests().size(), 3u);
  EXPECT_EQ(wire.History(), (std::vector<test::Cut>{test::Cut::None, test::Cut::DropReply, test::Cut::None}));
}

// A hostile server: a reply that begins as a sealed reply does (marker, length text, header) and
// then goes on far past the machine's reply size limit. However the reply is framed, the call
// fails as a request that could not be carried (97) and the client holds at most the limit of it
// at any time: the reply is cut off where it passes the limit, or refused before its body is read
// when it declares a longer one, and never kept whole (the server is left with most of its body
// unsent). The same limit lets an ordinary reply through.
TEST_F(ClientProxyHttpTest, ReplyLongerThanTheLimitIsCutOffAndRefused) {
  constexpr std::uint32_t kLimit = 1 << 20;
  constexpr std::uint64_t kFlood = std::uint64_t{64} << 20;
  // The body's room while it grows (the old room and the new one, never more than the limit each),
  // and the curl handle, its buffers and the request beside it.
  constexpr std::size_t kHeld = 2 * kLimit + 256 * 1024;
  Reg().CreateKey(registry::Root::LocalMachine, http::kHttpSettingsKey);
  Reg().SetDWord(registry::Root::LocalMachine, http::kHttpSettingsKey, http::kReplySizeLimitValue, kLimit);
  // The frame head of a sealed reply whose ciphertext is the rest of the flood.
  constexpr std::uint64_t kCipher = (kFlood - 16 - 10 - 85) / 16 * 16;
  std::string head(kProxyMarker);
  head += std::to_string(kCipher - 16);
  head += '\0';
  head += std::string(85, '\x5A');
  const std::uint64_t body = head.size() + kCipher;
  // A declared length past the limit is refused before any of the body is taken.
  constexpr std::size_t kHeadOnly = 256 * 1024;
  struct Case {
    const char* name;
    test::Framing framing;
    std::uint64_t declared;
    std::size_t mostHeld;
  } cases[] = {
      {"a valid head, then more than the limit up to the connection's end", test::Framing::UntilClose, 0, kHeld},
      {"chunked, with no length", test::Framing::Chunked, 0, kHeld},
      {"a declared length past the limit", test::Framing::DeclaredLength, body, kHeadOnly},
      {"a declared length past the bytes", test::Framing::DeclaredLength, std::uint64_t{1} << 40, kHeadOnly},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::FloodListener flood({head, c.framing, body, c.declared});
    Reg().SetString(registry::Root::LocalMachine, kUiKey, kProxyHttpUrlValue, FromUtf8(flood.Url("/servlet/proxy")));
    std::u16string rv = u"kept";
    std::size_t held = 0;
    {
      test::HeapWatch watch;
      EXPECT_EQ(Call(kEcho, u"x", rv), 97);
      held = watch.Peak();
    }
    EXPECT_EQ(rv, u"kept");
    ASSERT_TRUE(flood.WaitForAnswers(1));
    EXPECT_EQ(flood.Answered(), 1);
    EXPECT_TRUE(flood.CutOff()) << flood.BytesSent() << " bytes sent";
    EXPECT_LT(flood.BytesSent(), body);
    if (test::HeapWatch::Available()) {
      EXPECT_LT(held, c.mostHeld);
    }
  }

  // The stand-in's replies under the same limit: one a little longer than it, one just within.
  StartListener();
  server->SetHandler(u"PelmarStandIn.Test.Long", [](const std::u16string&, const std::u16string& input) {
    return peers::HandlerResult{0, std::u16string(std::stoul(ToUtf8(input)), u'L')};
  });
  std::u16string rv = u"kept";
  EXPECT_EQ(Call(u"PelmarStandIn.Test.Long", u"525000", rv), 97);  // a sealed reply of 1,050,125 bytes
  EXPECT_EQ(rv, u"kept");
  EXPECT_EQ(Call(u"PelmarStandIn.Test.Long", u"524000", rv), 0);  // 1,048,125 bytes
  EXPECT_EQ(rv.size(), 524000u);
}

TEST_F(ClientProxyHttpTest, WrongServerKeyIsRefusedByTheServer) {
  Reg().SetBinary(registry::Root::LocalMachine, kPelmarKey, kServerPublicKeyValue,
                  peers::PublicKeyOfPhrase("another server"));
  std::u16string rv = u"kept";
  EXPECT_EQ(Call(kEcho, u"x", rv), 98);  // the server answers with its error page
  EXPECT_EQ(rv, u"kept");
}

TEST_F(ClientProxyHttpTest, CreatedByProgIdAndCalledLateBound) {
  ClassRegistry::Instance().Register(ClientProxy::Class());
  const ObjectPtr proxy = CreateObject(u"UlvoClientProxyYelt.ClientProxy");
  ASSERT_TRUE(proxy);
  EXPECT_TRUE(proxy->Supports(IID_IClientProxy));
  Arguments args{Variant(kEcho), Variant(u"late"), Variant()};
  EXPECT_EQ(Invoke(proxy, u"Execute", args).ToLong(), 0);
  EXPECT_EQ(args[2].Str(), u"late");
  ClassRegistry::Instance().Unregister(CLSID_ClientProxy);
}

}  // namespace
}  // namespace pelmar::client::testing
