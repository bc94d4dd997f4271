#pragma once
// The workstation every loopback test and every benchmark starts from, written once so the two
// cannot drift apart: an in-memory registry store with the envelope settings the installation
// writes, the server's public key and URLs, what login leaves behind (the session key and the user
// id) and the session values the screens read through the registry (agent code and type, the
// user's flags). Part of pelmar_client_proxy_testkit; the tests' ProxyFixture calls it too.
#include <string>

#include "peers/insurer/insurer_server.h"

namespace pelmar::client::testing {

// Writes the envelope settings the installation writes.
void WriteSecuritySettings();

// A fresh in-memory registry store with the envelope settings and the empty keys "UI" and "UserId".
void PrepareWorkstation();

// Points the workstation at the server: its public key and the remote-call URL (and the online
// URL when one is given).
void ConnectWorkstation(const peers::InsurerServer& server, const std::u16string& proxyUrl,
                        const std::u16string& onlineUrl = u"");

// What login leaves behind: the user id and the session private key; the server learns the user.
void WriteLogin(peers::InsurerServer& server, const std::u16string& userId, const std::u16string& password);

// The session values login leaves for the pages.
struct SessionValues {
  std::u16string userId;
  std::u16string agentCode;
  std::u16string agentType = u"A";
  std::u16string readOnly = u"0";
  std::u16string transactionPassword = u"0";
  std::u16string cnPaymentInfo = u"0";
};
void WriteSessionValues(const SessionValues& session);

}  // namespace pelmar::client::testing
