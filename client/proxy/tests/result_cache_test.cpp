// The result cache of the HTTP road, against the server stand-in over loopback.
#include "client/proxy/tests/proxy_fixture.h"

namespace pelmar::client::testing {
namespace {

// Counts the calls that reach the server's Codes.List handler, whose reply is answer followed by
// the input, so a call served from the cache leaves served unchanged.
class ResultCacheTest : public ProxyFixture {
 protected:
  void SetUp() override {
    ProxyFixture::SetUp();
    LogIn(u"AGENT01", u"secret");
    server->SetHandler(u"Codes.List", [this](const std::u16string&, const std::u16string& input) {
      ++served;
      return peers::HandlerResult{0, answer + input};
    });
  }
  std::u16string Get(const std::u16string& input, std::int32_t expectError = 0) {
    // Starts from "old", so a failed call shows that the caller's value was kept.
    std::u16string rv = u"old";
    EXPECT_EQ(Call(u"Codes.List", input, rv), expectError);
    return rv;
  }
  int served = 0;
  std::u16string answer = u"list:";
};

// Only the declared input A is cached: two calls with A reach the server once and two with B
// twice, so served goes 1 then 3, and the lower-case C declaration adds two more, giving 5.
TEST_F(ResultCacheTest, ExactDeclarationCachesThatInputOnly) {
  DeclareCacheable(u"Codes.List;A");
  EXPECT_EQ(Get(u"A"), u"list:A");
  EXPECT_EQ(Get(u"A"), u"list:A");
  EXPECT_EQ(served, 1);
  EXPECT_EQ(CacheValue(u"Codes.List;A"), u"list:A");
  Get(u"B");
  Get(u"B");
  EXPECT_EQ(served, 3);
  EXPECT_FALSE(CacheValue(u"Codes.List;B"));
  DeclareCacheable(u"codes.list;C");  // names compare exactly
  Get(u"C");
  Get(u"C");
  EXPECT_EQ(served, 5);
}

// The UserID suffix caches each input under AppID;input, so the repeated calls with A, B and the
// empty input leave served at 3.
TEST_F(ResultCacheTest, GenericDeclarationCachesEveryInputUnderItsOwnName) {
  DeclareCacheable(u"Codes.List;UserID");
  Get(u"A");
  Get(u"B");
  Get(u"");
  EXPECT_EQ(Get(u"A"), u"list:A");
  EXPECT_EQ(Get(u"B"), u"list:B");
  EXPECT_EQ(Get(u""), u"list:");
  EXPECT_EQ(served, 3);
  EXPECT_EQ(CacheValue(u"Codes.List;A"), u"list:A");
  EXPECT_EQ(CacheValue(u"Codes.List;B"), u"list:B");
  EXPECT_EQ(CacheValue(u"Codes.List"), u"list:");  // an empty input uses the bare AppID
}

TEST_F(ResultCacheTest, EverySeparatorSurvivesTheCache) {
  DeclareCacheable(u"Codes.List");
  // The answer mixes the record and field separators, two special characters, ';' and '|', all of
  // which must come back unchanged from the cache.
  answer = u"a" + kRec + u"b" + kFld + u"c" + std::u16string(1, 0xFFFD) + u"d" + std::u16string(1, 0xFFFC) + u"e" +
           kSep + u"f;g|h";
  const std::u16string first = Get(u"");
  EXPECT_EQ(first, answer);
  EXPECT_EQ(Get(u""), answer);
  EXPECT_EQ(served, 1);
  const auto stored = CacheValue(u"Codes.List");
  ASSERT_TRUE(stored);
  // The stored registry text is checked for the form that the first separators take there.
  EXPECT_NE(stored->find(u"a|~|b|@|c"), std::u16string::npos);
}

TEST_F(ResultCacheTest, OneCharacterResultIsServed) {
  DeclareCacheable(u"Codes.List");
  answer = u"Z";
  EXPECT_EQ(Get(u""), u"Z");
  EXPECT_EQ(Get(u""), u"Z");
  EXPECT_EQ(served, 1);
}

TEST_F(ResultCacheTest, FailuresAreNeverCached) {
  DeclareCacheable(std::u16string(peers::kFailAppId) + u";UserID");
  DeclareCacheable(u"Codes.List");
  std::u16string rv;
  // A nonzero error number is not cached, so the second call reaches the server again.
  EXPECT_EQ(Call(std::u16string(peers::kFailAppId), u"7", rv), 7);
  EXPECT_EQ(Call(std::u16string(peers::kFailAppId), u"7", rv), 7);  // asked again, not served as a success
  EXPECT_EQ(server->Requests().size(), 2u);
  EXPECT_FALSE(CacheValue(std::u16string(peers::kFailAppId) + u";7"));

  // A reply that fails to open gives 95 and leaves the declaration empty; once the server is
  // repaired the call succeeds.
  server->SetFailMode(peers::FailMode::CorruptCiphertext);
  Get(u"", 95);
  EXPECT_EQ(CacheValue(u"Codes.List"), u"");
  server->SetFailMode(peers::FailMode::None);
  EXPECT_EQ(Get(u""), u"list:");
}

// Login empties every entry, declarations included, but keeps their names. The default value
// stays, and A is fetched again, which raises served to 3.
TEST_F(ResultCacheTest, ServerLoginEmptiesEveryEntryAndKeepsTheDeclarations) {
  DeclareCacheable(u"Codes.List;UserID");
  Reg().SetString(registry::Root::LocalMachine, kCacheKey, u"", u"default stays");
  Get(u"A");
  Get(u"B");
  server->SetHandler(std::u16string(kVerifyUserAppId), [](const std::u16string&, const std::u16string&) {
    return peers::HandlerResult{0, u""};
  });
  std::u16string rv;
  EXPECT_EQ(Call(std::u16string(kVerifyUserAppId), u"AGENT01" + kSep + u"secret", rv), 0);
  EXPECT_EQ(CacheValue(u"Codes.List;A"), u"");
  EXPECT_EQ(CacheValue(u"Codes.List;B"), u"");
  EXPECT_EQ(CacheValue(u"Codes.List;UserID"), u"");
  EXPECT_EQ(CacheValue(u""), u"default stays");
  Get(u"A");
  EXPECT_EQ(served, 3);

  // Another spelling of the login AppID still empties the cache.
  Call(u"cavrelloginserver.serverlogin.VERIFYUSER", u"x", rv);
  EXPECT_EQ(CacheValue(u"Codes.List;A"), u"");
}

TEST_F(ResultCacheTest, NoDeclarationsNoCache) {
  Get(u"A");
  Get(u"A");
  EXPECT_EQ(served, 2);
  // Without declarations the cache key is never created.
  EXPECT_FALSE(Reg().KeyExists(registry::Root::LocalMachine, kCacheKey));
}

}  // namespace
}  // namespace pelmar::client::testing
