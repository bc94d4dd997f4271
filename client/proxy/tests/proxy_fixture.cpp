#include "client/proxy/tests/proxy_fixture.h"

#include "client/envelope/security_settings.h"

namespace pelmar::client::testing {

using registry::Root;

void ProxyFixture::SetUp() {
  PrepareWorkstation();
  server = std::make_unique<peers::InsurerServer>(peers::InsurerConfig());
  StartListener();
}

void ProxyFixture::StartListener() {
  listener = std::make_unique<peers::HttpListener>(*server);
  ConnectWorkstation(*server, listener->Url("/servlet/proxy"), listener->Url("/servlet/online"));
}

void ProxyFixture::TearDown() {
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
  WriteLogin(*server, userId, password);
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
