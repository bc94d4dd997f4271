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
#include "platform/testsupport/wire_cutter.h"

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
  void StopListener() {
    cutter.reset();
    listener.reset();
  }
  // Puts a wire cutter in front of the stand-in and points both server URLs at it: every later
  // request goes through it and can be cut at any exchange (see platform/testsupport/wire_cutter.h).
  // StartListener takes it away again.
  test::WireCutter& CutTheWire();
  // The client's reply time-out (the machine's HTTP settings): how long it waits for an answer
  // held back (Cut::NeverAnswer, Cut::HoldReply) before the call fails.
  static void SetReplyTimeout(std::uint32_t milliseconds);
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
  std::unique_ptr<test::WireCutter> cutter;
};

}  // namespace pelmar::client::testing
