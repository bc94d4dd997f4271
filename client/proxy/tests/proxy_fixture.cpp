#include "client/proxy/tests/proxy_fixture.h"

#include "client/envelope/security_settings.h"
#include "platform/automation/codepage.h"
#include "platform/http/http.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::client::testing {

using registry::Root;

void ProxyFixture::SetUp() {
  PrepareWorkstation();
  server = std::make_unique<peers::InsurerServer>(peers::InsurerConfig());
  StartListener();
}

void ProxyFixture::StartListener() {
  // The old cutter forwards to the old listener's port, so it goes before the URLs are pointed at
  // the new listener.
  cutter.reset();
  listener = std::make_unique<peers::HttpListener>(*server);
  ConnectWorkstation(*server, listener->Url("/servlet/proxy"), listener->Url("/servlet/online"));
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
  WriteLogin(*server, userId, password);
}

void ProxyFixture::LogOut() {
  Reg().DeleteValue(Root::LocalMachine, kUserIdKey, kCurrentUserIdValue);
  // Both the current user id value and the key's default value are removed.
  Reg().DeleteValue(Root::LocalMachine, kUserIdKey, u"");
}

void ProxyFixture::DeclareCacheable(const std::u16string& name) {
  Reg().CreateKey(Root::LocalMachine, kCacheKey);
  // A declaration is an empty string value named by the AppID, alone or followed by ;input or
  // ;UserID.
  Reg().SetString(Root::LocalMachine, kCacheKey, name, u"");
}

std::optional<std::u16string> ProxyFixture::CacheValue(const std::u16string& name) {
  std::vector<registry::NamedValue> values;
  Reg().EnumValues(Root::LocalMachine, kCacheKey, &values);
  for (const auto& v : values) {
    // An empty text means declared but not cached; nullopt means no value of that name exists.
    if (v.name == name) return registry::TextOfBytes(v.value.data);
  }
  return std::nullopt;
}

}  // namespace pelmar::client::testing
