#include "client/proxy/tests/proxy_fixture.h"

#include "client/envelope/security_settings.h"
#include "platform/automation/codepage.h"
#include "platform/http/http.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::client::testing {

using registry::Root;

void WriteSecuritySettings() {
  auto& reg = registry::Current();
  reg.CreateKey(Root::LocalMachine, kSecurityKeyPath);
  reg.SetString(Root::LocalMachine, kSecurityKeyPath, kPreLoginPassPhraseValue, u"CavrelLogIn");
  reg.SetString(Root::LocalMachine, kSecurityKeyPath, kEcnPassPhraseValue, u"CavrelECNote");
  std::vector<std::uint8_t> pad(kMacPadSize);
  for (std::size_t i = 0; i < pad.size(); ++i) pad[i] = static_cast<std::uint8_t>(0xA0 + i);
  reg.SetBinary(Root::LocalMachine, kSecurityKeyPath, kMacPadValue, pad);
}

void ProxyFixture::SetUp() {
  test::UseInMemoryRegistry();
  WriteSecuritySettings();
  Reg().CreateKey(Root::LocalMachine, kUiKey);
  Reg().CreateKey(Root::LocalMachine, kUserIdKey);
  server = std::make_unique<peers::InsurerServer>(peers::InsurerConfig());
  StartListener();
  const auto key = server->Config().serverPublic;
  Reg().SetBinary(Root::LocalMachine, kPelmarKey, kServerPublicKeyValue, key);
}

void ProxyFixture::StartListener() {
  cutter.reset();
  listener = std::make_unique<peers::HttpListener>(*server);
  Reg().SetString(Root::LocalMachine, kUiKey, kProxyHttpUrlValue, listener->Url("/servlet/proxy"));
  Reg().SetString(Root::LocalMachine, kUiKey, kProxyOnlineValue, listener->Url("/servlet/online"));
}

test::WireCutter& ProxyFixture::CutTheWire() {
  cutter = std::make_unique<test::WireCutter>(listener->Port());
  Reg().SetString(Root::LocalMachine, kUiKey, kProxyHttpUrlValue, FromUtf8(cutter->Url("/servlet/proxy")));
  Reg().SetString(Root::LocalMachine, kUiKey, kProxyOnlineValue, FromUtf8(cutter->Url("/servlet/online")));
  return *cutter;
}

void ProxyFixture::SetReplyTimeout(std::uint32_t milliseconds) {
  registry::Current().CreateKey(Root::LocalMachine, http::kHttpSettingsKey);
  registry::Current().SetDWord(Root::LocalMachine, http::kHttpSettingsKey, http::kReplyTimeoutValue, milliseconds);
}

void ProxyFixture::TearDown() {
  cutter.reset();
  listener.reset();
  server.reset();
}

void ProxyFixture::SetFullOnline(std::optional<std::uint32_t> value) {
  if (value) {
    Reg().SetDWord(Root::LocalMachine, kUiKey, kFullOnlineValue, *value);
  } else {
    Reg().DeleteValue(Root::LocalMachine, kUiKey, kFullOnlineValue);
  }
}

void ProxyFixture::SetMode(std::optional<std::u16string> mode) {
  if (mode) {
    Reg().SetString(Root::LocalMachine, kUserIdKey, kCurrentModeValue, *mode);
  } else {
    Reg().DeleteValue(Root::LocalMachine, kUserIdKey, kCurrentModeValue);
  }
}

void ProxyFixture::LogIn(const std::u16string& userId, const std::u16string& password) {
  std::string text = ToAnsi(userId) + ToAnsi(password);
  text.push_back('\0');
  PrivateKey priv;
  PublicKey pub;
  CSecureEnvelope().DeriveKeyPair(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), priv, pub);
  Reg().SetBinary(Root::LocalMachine, kUserIdKey, u"", priv);
  Reg().SetString(Root::LocalMachine, kUserIdKey, kCurrentUserIdValue, userId);
  server->AddUser(userId, password);
}

void ProxyFixture::LogOut() {
  Reg().DeleteValue(Root::LocalMachine, kUserIdKey, kCurrentUserIdValue);
  Reg().DeleteValue(Root::LocalMachine, kUserIdKey, u"");
}

void ProxyFixture::DeclareCacheable(const std::u16string& name) {
  Reg().CreateKey(Root::LocalMachine, kCacheKey);
  Reg().SetString(Root::LocalMachine, kCacheKey, name, u"");
}

std::optional<std::u16string> ProxyFixture::CacheValue(const std::u16string& name) {
  std::vector<registry::NamedValue> values;
  Reg().EnumValues(Root::LocalMachine, kCacheKey, &values);
  for (const auto& v : values) {
    if (v.name == name) return registry::TextOfBytes(v.value.data);
  }
  return std::nullopt;
}

}  // namespace pelmar::client::testing
