// The electronic cover-note remote call against the eCNote server stand-in over loopback HTTP.
#include "client/ecn/client_proxy_ecn.h"

#include <gtest/gtest.h>

#include "client/envelope/security_settings.h"
#include "client/proxy/tests/proxy_fixture.h"
#include "client/text/delimited.h"
#include "peers/insurer/insurer_server.h"
#include "platform/registry/classes.h"
#include "platform/registry/store.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::client {
namespace {

using registry::Root;
// The echo AppID makes the server return the input unchanged, so rv can be compared with the
// fields joined by the parameter separator.
const std::u16string kSep(ParamSeparator);
const std::u16string kEcho(peers::kEchoAppId);

class ClientProxyEcnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseInMemoryRegistry();
    testing::WriteSecuritySettings();
    auto& reg = registry::Current();
    // The server takes the eCNote configuration; the listener serves it over loopback and supplies
    // the URL written below.
    server = std::make_unique<peers::InsurerServer>(peers::EcnConfig());
    listener = std::make_unique<peers::HttpListener>(*server);
    reg.CreateKey(Root::LocalMachine, kEcnKey);
    reg.SetString(Root::LocalMachine, kEcnKey, u"Proxy Http Url", listener->Url("/eCNote/ProxyServer"));
    // The server's own public key, so requests are sealed for it and its replies verify.
    reg.SetBinary(Root::LocalMachine, kEcnKey, u"Server Public Key", server->Config().serverPublic);
    // A logged-in user on an offline workstation: neither matters to this component.
    reg.CreateKey(Root::LocalMachine, u"SOFTWARE\\Torvane\\Ulvo\\Pelmar\\UI");
    reg.SetDWord(Root::LocalMachine, u"SOFTWARE\\Torvane\\Ulvo\\Pelmar\\UI", u"Full Online", 0);
    reg.CreateKey(Root::LocalMachine, u"SOFTWARE\\Torvane\\Ulvo\\Pelmar\\UserId");
    reg.SetString(Root::LocalMachine, u"SOFTWARE\\Torvane\\Ulvo\\Pelmar\\UserId", u"_CurrentMode", u"OFF");
    // A logged user AGENT01 is present so the first test can show that requests still carry
    // _LOGIN.
    reg.SetString(Root::LocalMachine, u"SOFTWARE\\Torvane\\Ulvo\\Pelmar\\UserId", u"_CurrentUserID", u"AGENT01");
  }
  std::unique_ptr<peers::InsurerServer> server;
  std::unique_ptr<peers::HttpListener> listener;
};

TEST_F(ClientProxyEcnTest, EveryCallGoesOverHttpAsTheEcnIdentity) {
  std::u16string rv;
  // The AppID has a second record; only field 0 reaches the server, as the appId check in the log
  // shows.
  EXPECT_EQ(ClientProxyECN().Execute(kEcho + std::u16string(RecordSeparator) + u"1", u"N1" + kSep + u"N2", rv), 0);
  EXPECT_EQ(rv, u"N1" + kSep + u"N2");
  const auto log = server->Requests();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].url, "/eCNote/ProxyServer");
  EXPECT_EQ(log[0].userId, u"_LOGIN");
  EXPECT_EQ(log[0].appId, kEcho);

  // An empty AppID is sent all the same; the server's answer decides.
  EXPECT_EQ(ClientProxyECN().Execute(u"", u"", rv), 1);
  EXPECT_EQ(server->Requests().size(), 2u);
}

// Bodies without the eCNote marker, the error page included, give 98; bodies that carry it but
// cannot be read or verified give 95.
TEST_F(ClientProxyEcnTest, FailuresGiveTheirErrorAndKeepTheCallersValue) {
  struct Case {
    const char* name;
    peers::FailMode mode;
    std::int32_t error;
  } cases[] = {
      {"reply under the dispatcher's marker", peers::FailMode::WrongMarker, 98},
      {"error page", peers::FailMode::ErrorPage, 98},
      {"corrupted ciphertext", peers::FailMode::CorruptCiphertext, 95},
      {"zero tag in the header", peers::FailMode::ZeroTag, 95},
      {"truncated body", peers::FailMode::TruncatedBody, 95},
      {"empty body", peers::FailMode::NoReply, 95},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fail mode stays in force for every request until it is set again.
    server->SetFailMode(c.mode);
    std::u16string rv = u"kept";
    EXPECT_EQ(ClientProxyECN().Execute(kEcho, u"x", rv), c.error);
    EXPECT_EQ(rv, u"kept");
  }
  // The insurer's server does not hold the eCNote identity's key.
  registry::Current().SetString(Root::LocalMachine, kSecurityKeyPath, kEcnPassPhraseValue, u"CavrelLogIn");
  server->SetFailMode(peers::FailMode::None);
  std::u16string rv = u"kept";
  // The changed pass phrase derives another private key, and the server's answer to that key comes
  // back as 98.
  EXPECT_EQ(ClientProxyECN().Execute(kEcho, u"x", rv), 98);
  // Closing the listener leaves nothing at the URL, so the post gets no reply and the call gives
  // 97 with rv untouched.
  listener.reset();
  EXPECT_EQ(ClientProxyECN().Execute(kEcho, u"x", rv), 97);
  EXPECT_EQ(rv, u"kept");
}

TEST_F(ClientProxyEcnTest, DeliverableRegistersAndServesLateBoundCalls) {
  // Registers the library's class, then resolves the versioned ProgID through the registry as an
  // outside caller would.
  ASSERT_TRUE(test::RegisterDeliverable(ECN_PROXY_LIBRARY));
  registry::InstallClassResolver();
  const ObjectPtr proxy = CreateObject(u"UlvoClientProxyECN.ClientProxyECN.1");
  ASSERT_NE(proxy, nullptr);
  EXPECT_TRUE(proxy->Supports(IID_IClientProxyECN));
  // The third argument is the return-value slot, and Execute writes the echoed input into it.
  Arguments args{Variant(kEcho), Variant(u"late"), Variant()};
  EXPECT_EQ(Invoke(proxy, u"Execute", args).ToLong(), 0);
  EXPECT_EQ(args[2].Str(), u"late");
}

}  // namespace
}  // namespace pelmar::client
