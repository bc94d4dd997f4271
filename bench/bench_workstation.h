#pragma once
// The workstation the remote-call benchmarks run on: a fresh machine root under /tmp, an
// in-memory registry with the envelope's settings and the product keys a session uses.
#include <stdlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/envelope/secure_envelope.h"
#include "client/envelope/security_settings.h"
#include "client/proxy/client_proxy.h"
#include "peers/insurer/insurer_server.h"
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

// Points the workstation at the server on the listener's URL and leaves the session a login of
// "benchuser" leaves behind (its private key and user id), which the server knows.
inline void ConnectToServer(peers::InsurerServer& server, const std::u16string& proxyUrl) {
  auto& reg = registry::Current();
  using registry::Root;
  reg.SetBinary(Root::LocalMachine, client::kPelmarKey, client::kServerPublicKeyValue, server.Config().serverPublic);
  reg.SetString(Root::LocalMachine, client::kUiKey, client::kProxyHttpUrlValue, proxyUrl);
  std::string text = "benchuser";
  text += "BenchPass";
  text.push_back('\0');
  client::PrivateKey priv;
  client::PublicKey pub;
  client::CSecureEnvelope().DeriveKeyPair(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), priv, pub);
  reg.SetBinary(Root::LocalMachine, client::kUserIdKey, u"", priv);
  reg.SetString(Root::LocalMachine, client::kUserIdKey, client::kCurrentUserIdValue, u"benchuser");
  server.AddUser(u"benchuser", u"BenchPass");
}

}  // namespace pelmar::bench
