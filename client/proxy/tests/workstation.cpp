/*
 * Sets up the registry state of a test workstation in whatever store `registry::Current()`
 * returns. `PrepareWorkstation` swaps in a fresh in-memory store, so it must run before the other
 * writers: anything written earlier is discarded. `ConnectWorkstation`, `WriteLogin` and
 * `WriteSessionValues` then add the server's public key and URLs, the login's private key and user
 * id, and the session values. `WriteLogin` also registers the user with the given server, so both
 * sides agree on the credentials.
 */
#include "client/proxy/tests/workstation.h"

#include <cstdint>
#include <string>
#include <vector>

#include "client/envelope/secure_envelope.h"
#include "client/envelope/security_settings.h"
#include "client/proxy/client_proxy.h"
#include "platform/automation/codepage.h"
#include "platform/registry/store.h"

namespace pelmar::client::testing {

using registry::Root;

void WriteSecuritySettings() {
  auto& reg = registry::Current();
  reg.CreateKey(Root::LocalMachine, kSecurityKeyPath);
  reg.SetString(Root::LocalMachine, kSecurityKeyPath, kPreLoginPassPhraseValue, u"CavrelLogIn");
  reg.SetString(Root::LocalMachine, kSecurityKeyPath, kEcnPassPhraseValue, u"CavrelECNote");
  std::vector<std::uint8_t> pad(kMacPadSize);
  // The pad holds consecutive byte values starting at 0xA0: pad[0] = 0xA0, pad[1] = 0xA1, and so
  // on for kMacPadSize bytes.
  for (std::size_t i = 0; i < pad.size(); ++i) pad[i] = static_cast<std::uint8_t>(0xA0 + i);
  reg.SetBinary(Root::LocalMachine, kSecurityKeyPath, kMacPadValue, pad);
}

void PrepareWorkstation() {
  // Replacing the store here drops every value an earlier test wrote, so each test starts from the
  // same keys.
  registry::SetCurrent(registry::Store::InMemory());
  WriteSecuritySettings();
  auto& reg = registry::Current();
  reg.CreateKey(Root::LocalMachine, kUiKey);
  reg.CreateKey(Root::LocalMachine, kUserIdKey);
}

void ConnectWorkstation(const peers::InsurerServer& server, const std::u16string& proxyUrl,
                        const std::u16string& onlineUrl) {
  auto& reg = registry::Current();
  reg.SetBinary(Root::LocalMachine, kPelmarKey, kServerPublicKeyValue, server.Config().serverPublic);
  reg.SetString(Root::LocalMachine, kUiKey, kProxyHttpUrlValue, proxyUrl);
  // An empty online URL leaves the value unwritten instead of storing an empty text.
  if (!onlineUrl.empty()) reg.SetString(Root::LocalMachine, kUiKey, kProxyOnlineValue, onlineUrl);
}

void WriteLogin(peers::InsurerServer& server, const std::u16string& userId, const std::u16string& password) {
  // The key pair is derived from the ANSI user id and password joined with no separator, plus a
  // terminating zero that counts in the length. For example, "ab" and "cd" give the 5 bytes
  // "abcd\0".
  std::string text = ToAnsi(userId) + ToAnsi(password);
  text.push_back('\0');
  PrivateKey priv;
  PublicKey pub;
  CSecureEnvelope().DeriveKeyPair(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), priv, pub);
  auto& reg = registry::Current();
  // The private key is stored as the unnamed value of the UserId key.
  reg.SetBinary(Root::LocalMachine, kUserIdKey, u"", priv);
  reg.SetString(Root::LocalMachine, kUserIdKey, kCurrentUserIdValue, userId);
  server.AddUser(userId, password);
}

void WriteSessionValues(const SessionValues& session) {
  auto& reg = registry::Current();
  reg.CreateKey(Root::LocalMachine, kUserIdKey);
  // Each pair maps a value name to the session member written under it; all six are written as
  // text under the UserId key.
  for (auto [name, value] : {std::pair{kCurrentUserIdValue, &session.userId},
                             {std::u16string_view(u"_CurrentAgentCode"), &session.agentCode},
                             {std::u16string_view(u"_CurrentAgentType"), &session.agentType},
                             {std::u16string_view(u"ReadOnly"), &session.readOnly},
                             {std::u16string_view(u"TransactionPassword"), &session.transactionPassword},
                             {std::u16string_view(u"CNPaymentInfo"), &session.cnPaymentInfo}})
    reg.SetString(Root::LocalMachine, kUserIdKey, name, *value);
}

}  // namespace pelmar::client::testing
