// Which road a call takes, against a recording transport (in front of the server stand-in) and the
// local server component stand-in.
#include "client/proxy/tests/proxy_fixture.h"
#include "peers/localserver/local_server_standin.h"
#include "platform/http/http.h"

namespace pelmar::client::testing {
namespace {

class RecordingTransport : public http::Transport {
 public:
  explicit RecordingTransport(peers::InsurerServer& server) : server_(server) {}
  http::Reply Post(const std::string& url, std::span<const std::uint8_t> body) override {
    urls.push_back(url);
    return server_.Handle(url, body);
  }
  std::vector<std::string> urls;

 private:
  peers::InsurerServer& server_;
};

class ClientProxyRoutingTest : public ProxyFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    LogIn(u"AGENT01", u"secret");
    // The transport holds a reference to the server, so it can only be made after
    // ProxyFixture::SetUp has created one.
    transport = std::make_shared<RecordingTransport>(*server);
    scope = std::make_unique<http::ScopedTransport>(transport);
    // The local script is cleared before the local component is registered, so no scripted answer
    // from an earlier test is still there.
    peers::ClearLocalScript();
    peers::RegisterLocalServer();
  }
  void TearDown() override {
    peers::UnregisterLocalServer();
    peers::ClearLocalScript();
    // The scope is dropped before ProxyFixture::TearDown destroys the server that
    // RecordingTransport refers to.
    scope.reset();
    ProxyFixture::TearDown();
  }
  std::shared_ptr<RecordingTransport> transport;
  std::unique_ptr<http::ScopedTransport> scope;
};

enum class Road { Http, Local };

// A nullopt fullOnline or mode makes the case delete that registry value rather than write it.
struct RouteCase {
  const char* name;
  std::optional<std::uint32_t> fullOnline;
  std::optional<std::u16string> mode;
  std::u16string appId;
  Road road;
  std::u16string seen;  // the AppID the server saw, or the request text the local component got
};

TEST_F(ClientProxyRoutingTest, RoadOfEachCall) {
  const std::u16string echo(peers::kEchoAppId);
  const std::u16string check(peers::kCheckConnectionAppId);
  // In these cases the local road is taken only with Full Online 0 and mode OFF in any letter
  // case. For example, mode "oFf" sends echo plus kSep plus "in" to the local component, while an
  // exact "ONLINE." prefix or the check-connection AppID forces HTTP.
  const RouteCase cases[] = {
      {"Full Online missing", std::nullopt, u"OFF", echo, Road::Http, echo},
      {"fully online", 1, u"OFF", echo, Road::Http, echo},
      {"offline workstation, mode missing", 0, std::nullopt, echo, Road::Http, echo},
      {"offline workstation, mode ON", 0, u"ON", echo, Road::Http, echo},
      {"mode OFF", 0, u"OFF", echo, Road::Local, echo + kSep + u"in"},
      {"mode off, any case", 0, u"oFf", echo, Road::Local, echo + kSep + u"in"},
      {"selector goes to the local component", 0, u"OFF", echo + kRec + u"1", Road::Local,
       echo + kRec + u"1" + kSep + u"in"},
      {"ONLINE. asks for HTTP", 0, u"OFF", u"ONLINE." + echo, Road::Http, echo},
      {"synchronisation always over HTTP", 0, u"OFF", check, Road::Http, check},
      {"ONLINE. kept when online", 1, std::nullopt, u"ONLINE." + echo, Road::Http, u"ONLINE." + echo},
      {"ONLINE. must be exact case", 0, u"OFF", u"online." + echo, Road::Local, u"online." + echo + kSep + u"in"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetFullOnline(c.fullOnline);
    SetMode(c.mode);
    // Each record is cleared per case, so the size and back() checks see only this call.
    server->ClearRequests();
    transport->urls.clear();
    peers::ClearLocalScript();
    std::u16string rv;
    // The error number is not checked here, only which road was taken and what reached it.
    Call(c.appId, u"in", rv);
    if (c.road == Road::Http) {
      ASSERT_EQ(transport->urls.size(), 1u);
      EXPECT_EQ(server->Requests().back().appId, c.seen);
      EXPECT_TRUE(peers::LocalServerCalls().empty());
    } else {
      EXPECT_TRUE(transport->urls.empty());
      ASSERT_EQ(peers::LocalServerCalls().size(), 1u);
      EXPECT_EQ(peers::LocalServerCalls()[0].request, c.seen);
      EXPECT_EQ(peers::LocalServerCalls()[0].userId, u"AGENT01");
    }
  }
}

// A local reply is read as an error number, then the return value after the first kSep. For
// example, "-7" kSep "why" gives -7 and "why", while a reply without a leading number gives -1 and
// leaves the caller's value.
TEST_F(ClientProxyRoutingTest, LocalRoadAnswers) {
  SetFullOnline(0);
  SetMode(u"OFF");
  struct Case {
    const char* name;
    std::u16string reply;
    std::int32_t error;
    std::u16string returnValue;
  } cases[] = {
      {"success", u"0" + kSep + u"R1" + kSep + u"R2", 0, u"R1" + kSep + u"R2"},
      {"error number", u"-7" + kSep + u"why", -7, u"why"},
      {"number alone", u"3", 3, u""},
      {"no number", u"garbage", -1, u"kept"},
      {"empty", u"", -1, u"kept"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    peers::ScriptLocalAnswer(u"Local.App", c.reply);
    std::u16string rv = u"kept";
    EXPECT_EQ(Call(u"Local.App", u"", rv), c.error);
    EXPECT_EQ(rv, c.returnValue);
  }
  // The local road does not require a logged-in user, nor does it use the result cache.
  LogOut();
  DeclareCacheable(u"Local.App");
  peers::ScriptLocalAnswer(u"Local.App", u"0" + kSep + u"X");
  std::u16string rv;
  EXPECT_EQ(Call(u"Local.App", u"", rv), 0);
  EXPECT_EQ(peers::LocalServerCalls().back().userId, u"");
  EXPECT_EQ(CacheValue(u"Local.App"), u"");
}

// With no local component the call fails with -1 and does not fall back to HTTP.
TEST_F(ClientProxyRoutingTest, MissingLocalComponentGivesMinusOne) {
  peers::UnregisterLocalServer();
  SetFullOnline(0);
  SetMode(u"OFF");
  std::u16string rv = u"kept";
  EXPECT_EQ(Call(u"Local.App", u"x", rv), -1);
  EXPECT_EQ(rv, u"kept");
  EXPECT_TRUE(transport->urls.empty());
}

// The ONLINE. prefix sends the login over HTTP even offline, stripped of the prefix and signed as
// _LOGIN, and the earlier cached text is emptied.
TEST_F(ClientProxyRoutingTest, OfflineLoginGoesOverHttpAndClearsTheCache) {
  SetFullOnline(0);
  SetMode(u"OFF");
  DeclareCacheable(u"Some.List");
  Reg().SetString(registry::Root::LocalMachine, kCacheKey, u"Some.List", u"cached");
  std::u16string rv;
  Call(u"ONLINE.CavrelLoginServer.ServerLogin.VerifyUser", u"AGENT01" + kSep + u"secret", rv);
  ASSERT_EQ(transport->urls.size(), 1u);
  EXPECT_EQ(server->Requests().back().appId, u"CavrelLoginServer.ServerLogin.VerifyUser");
  EXPECT_EQ(server->Requests().back().userId, u"_LOGIN");
  EXPECT_EQ(CacheValue(u"Some.List"), u"");
}

}  // namespace
}  // namespace pelmar::client::testing
