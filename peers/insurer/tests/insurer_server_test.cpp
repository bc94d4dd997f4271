/*
 * Tests InsurerServer in process. A request is sealed the way the client seals it and passed to
 * Handle with a URL path, and the sealed reply is opened with the same private key. SetUp fills an
 * in-memory registry with the pre-login pass phrase and a 28-byte pad under kSecurityKeyPath
 * before any request is built. The request log also records bodies that fail to open, and it keeps
 * at most kRequestLogSize entries.
 */
#include "peers/insurer/insurer_server.h"

#include <gtest/gtest.h>

#include "client/envelope/security_settings.h"
#include "client/text/delimited.h"
#include "platform/registry/store.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::peers {
namespace {

using namespace client;

class InsurerServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::UseInMemoryRegistry();
    auto& reg = registry::Current();
    reg.CreateKey(registry::Root::LocalMachine, kSecurityKeyPath);
    reg.SetString(registry::Root::LocalMachine, kSecurityKeyPath, kPreLoginPassPhraseValue, u"CavrelLogIn");
    reg.SetBinary(registry::Root::LocalMachine, kSecurityKeyPath, kMacPadValue, std::vector<std::uint8_t>(28, 7));
  }

  // A request as the client seals it.
  static ByteArray Request(std::string_view phrase, const std::u16string& user, const std::u16string& appId,
                           const std::u16string& input, const PublicKey& serverKey, PrivateKey& priv) {
    PublicKey pub;
    // The key pair follows from the phrase bytes alone. priv goes back to the caller, who needs it
    // to open the reply.
    CSecureEnvelope().DeriveKeyPair(reinterpret_cast<const std::uint8_t*>(phrase.data()), phrase.size(), priv, pub);
    return ProxyEnvelope::BuildRequest(kProxyMarker, appId, input, priv, serverKey, *MakeUserIdField(user),
                                       ReadMacPad())
        .Bytes();
  }
};

TEST_F(InsurerServerTest, OpensRequestsOfKnownSendersAndSealsTheAnswer) {
  InsurerServer server(InsurerConfig());
  server.AddUser(u"AGENT01", u"secret");
  const std::u16string sep(ParamSeparator);
  struct Case {
    std::string phrase;
    std::u16string user;
  } senders[] = {{"CavrelLogIn", u"_LOGIN"}, {std::string("AGENT01secret\0", 14), u"AGENT01"}};
  for (const auto& s : senders) {
    PrivateKey priv;
    const ByteArray body = Request(s.phrase, s.user, std::u16string(kEchoAppId), u"a" + sep + u"b",
                                   server.Config().serverPublic, priv);
    // The echo AppID returns its input, so the opened reply must equal what was sent.
    const http::Reply reply = server.Handle("/p", body);
    std::u16string rv;
    EXPECT_EQ(ProxyEnvelope::ParseResponse(kProxyMarker, Variant(ByteArray(reply.body)), priv,
                                           server.Config().serverPublic, ReadMacPad(), rv),
              0);
    EXPECT_EQ(rv, u"a" + sep + u"b");
    // The log keeps the URL, the user id, and the opened AppID and input of the last request.
    const RequestRecord last = server.Requests().back();
    EXPECT_EQ(last.url, "/p");
    EXPECT_EQ(last.userId, s.user);
    EXPECT_EQ(last.appId, kEchoAppId);
    EXPECT_EQ(last.input, u"a" + sep + u"b");
  }
}

TEST_F(InsurerServerTest, RefusesWhatItCannotOpen) {
  InsurerServer server(InsurerConfig());
  PrivateKey priv;
  // A user the server does not know, and a known user with the wrong password.
  server.AddUser(u"AGENT01", u"secret");
  const ByteArray stranger =
      Request("x", u"STRANGER", std::u16string(kEchoAppId), u"", server.Config().serverPublic, priv);
  // A user never added through AddUser answers 403.
  EXPECT_EQ(server.Handle("/p", stranger).status, 403);
  // The same id with the wrong password gives 7 + 5 + 1 NUL = 13 bytes of key text, which also
  // answers 403.
  const ByteArray impostor = Request(std::string("AGENT01wrong\0", 13), u"AGENT01", std::u16string(kEchoAppId), u"",
                                     server.Config().serverPublic, priv);
  EXPECT_EQ(server.Handle("/p", impostor).status, 403);
  // Bodies too short to be framed answer 400, not 403.
  EXPECT_EQ(server.Handle("/p", std::vector<std::uint8_t>{1, 2, 3}).status, 400);
  EXPECT_EQ(server.Handle("/p", std::vector<std::uint8_t>{}).status, 400);
  // All four attempts were logged, the two refused with 403 and the two with 400.
  EXPECT_EQ(server.Requests().size(), 4u);
}

// A request whose header holds a zero tag needs no key, only a user id the server knows: it is
// refused as any request that does not open, and the server goes on serving.
TEST_F(InsurerServerTest, ARequestWithAZeroTagIsRefusedAndTheServerGoesOn) {
  InsurerServer server(InsurerConfig());
  PrivateKey priv;
  ByteArray good = Request("CavrelLogIn", u"_LOGIN", std::u16string(kEchoAppId), u"x", server.Config().serverPublic, priv);
  ProxyEnvelope::Frame frame;
  // ReadFrame splits the good body into its parts, so the header can be altered and framed again.
  ASSERT_EQ(ProxyEnvelope::ReadFrame(kProxyMarker, good, true, frame), ProxyEnvelope::FrameStatus::Ok);
  // The first 16 header bytes are zeroed, then the first 37; each altered body must answer 403.
  for (const std::size_t zeroed : {std::size_t{16}, std::size_t{37}}) {
    SCOPED_TRACE(zeroed);
    ProxyEnvelope::Frame bad = frame;
    std::fill_n(bad.header.begin(), zeroed, 0);
    // WriteFrame rebuilds a body with the same plain length, user id and ciphertext; only the
    // header differs.
    const ByteArray body = ProxyEnvelope::WriteFrame(kProxyMarker, bad.plainLength, &*bad.userId, bad.header, bad.ciphertext);
    EXPECT_EQ(server.Handle("/p", body).status, 403);
  }
  // The untouched request still opens afterwards, which shows the server went on serving.
  const http::Reply reply = server.Handle("/p", good);
  std::u16string rv;
  EXPECT_EQ(ProxyEnvelope::ParseResponse(kProxyMarker, Variant(ByteArray(reply.body)), priv, server.Config().serverPublic,
                                         ReadMacPad(), rv),
            0);
  EXPECT_EQ(rv, u"x");
}

// The request log keeps the most recent requests only.
TEST_F(InsurerServerTest, TheRequestLogIsABoundedWindowOfTheLatestRequests) {
  InsurerServer server(InsurerConfig());
  // The loop sends 25 more requests than the log holds, each to its own URL.
  const std::size_t total = InsurerServer::kRequestLogSize + 25;
  for (std::size_t i = 0; i < total; ++i) server.Handle("/p" + std::to_string(i), std::vector<std::uint8_t>{1});
  const auto log = server.Requests();
  ASSERT_EQ(log.size(), InsurerServer::kRequestLogSize);
  // The first 25 requests fell out, so the entries run from /p25 to /p(total - 1), exactly
  // kRequestLogSize of them.
  EXPECT_EQ(log.front().url, "/p25");
  EXPECT_EQ(log.back().url, "/p" + std::to_string(total - 1));
}

}  // namespace
}  // namespace pelmar::peers
