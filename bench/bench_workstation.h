#pragma once
// The workstation the benchmarks run on: a fresh machine root under /tmp and the workstation the
// loopback tests start from (client/proxy/tests/workstation.h): the in-memory registry with the
// envelope's settings, the server's key and URL, a login, and the session values the screens read.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "client/envelope/security_settings.h"
#include "client/proxy/client_proxy.h"
#include "client/proxy/tests/workstation.h"
#include "peers/insurer/insurer_server.h"
#include "platform/registry/store.h"

namespace pelmar::bench {

// The session of the benchmarks' user: "benchuser" of agent A0001, type "A".
inline client::testing::SessionValues BenchSession() { return {u"benchuser", u"A0001", u"A"}; }

// A fresh machine root and workstation with the benchmarks' session values (or those given).
inline void PrepareWorkstation(const std::string& name,
                               const client::testing::SessionValues& session = BenchSession()) {
  std::string root = "/tmp/pelmar_bench_" + name + "_XXXXXX";
  if (mkdtemp(root.data())) {
    setenv("PELMAR_ROOT", root.c_str(), 1);
    // The machine root goes with the program, whichever way main ends.
    static std::string made;
    made = root;
    atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(made, ec);
    });
  }
  client::testing::PrepareWorkstation();
  client::testing::WriteSessionValues(session);
}

inline void PrepareRemoteCallWorkstation(const std::string& name,
                                         const client::testing::SessionValues& session = BenchSession()) {
  PrepareWorkstation(name, session);
}

// Points the workstation at the server on the listener's URL and leaves the session a login of
// "benchuser" leaves behind (its private key and user id), which the server knows.
inline void ConnectToServer(peers::InsurerServer& server, const std::u16string& proxyUrl) {
  client::testing::ConnectWorkstation(server, proxyUrl);
  client::testing::WriteLogin(server, u"benchuser", u"BenchPass");
}

}  // namespace pelmar::bench
