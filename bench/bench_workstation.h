#pragma once
// The workstation the remote-call benchmarks run on: a fresh machine root under /tmp, an
// in-memory registry with the envelope's settings and the product keys a session uses.
#include <stdlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/envelope/security_settings.h"
#include "client/proxy/client_proxy.h"
#include "platform/registry/store.h"

namespace pelmar::bench {

inline void PrepareRemoteCallWorkstation(const std::string& name) {
  std::string root = "/tmp/pelmar_bench_" + name + "_XXXXXX";
  if (mkdtemp(root.data())) setenv("PELMAR_ROOT", root.c_str(), 1);
  registry::SetCurrent(registry::Store::InMemory());
  auto& reg = registry::Current();
  using registry::Root;
  reg.CreateKey(Root::LocalMachine, client::kSecurityKeyPath);
  reg.SetString(Root::LocalMachine, client::kSecurityKeyPath, client::kPreLoginPassPhraseValue, u"CavrelLogIn");
  reg.SetBinary(Root::LocalMachine, client::kSecurityKeyPath, client::kMacPadValue,
                std::vector<std::uint8_t>(client::kMacPadSize, 0x5A));
  reg.CreateKey(Root::LocalMachine, client::kUiKey);
  reg.CreateKey(Root::LocalMachine, client::kUserIdKey);
}

}  // namespace pelmar::bench
