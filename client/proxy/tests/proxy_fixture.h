#pragma once
// A workstation with the insurer-server stand-in on a loopback port: the envelope settings, the
// server's public key and both server URLs in the registry store, and a user the server knows.
// Shared by the tests of the remote call, of login and of the front end's start-up
// (pelmar_client_proxy_testkit).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "client/proxy/client_proxy.h"
#include "client/proxy/tests/workstation.h"
#include "client/text/delimited.h"
#include "peers/insurer/insurer_server.h"
#include "platform/registry/store.h"

namespace pelmar::client::testing {

inline const std::u16string kSep(ParamSeparator);
inline const std::u16string kRec(RecordSeparator);
inline const std::u16string kFld(FieldSeparator);

class ProxyFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static registry::Store& Reg() { return registry::Current(); }
  // Serves the server on a new loopback port and writes both server URLs; StopListener makes the
  // server unreachable (nothing listens at the URLs any more).
  void StartListener();
  void StopListener() { listener.reset(); }
  static void SetFullOnline(std::optional<std::uint32_t> value);
  static void SetMode(std::optional<std::u16string> mode);
  // What login leaves behind: the user id and the session private key; the server learns the user.
  void LogIn(const std::u16string& userId, const std::u16string& password);
  static void LogOut();
  static void DeclareCacheable(const std::u16string& name);
  static std::optional<std::u16string> CacheValue(const std::u16string& name);

  std::int32_t Call(const std::u16string& appId, const std::u16string& input, std::u16string& returnValue) {
    return ClientProxy().Execute(appId, input, returnValue);
  }

  std::unique_ptr<peers::InsurerServer> server;
  std::unique_ptr<peers::HttpListener> listener;
};

}  // namespace pelmar::client::testing
