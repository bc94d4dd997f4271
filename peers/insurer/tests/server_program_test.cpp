// The stand-in as a program: started on a free loopback port, it answers a sealed request of a
// user given on its command line, reading the installation's settings from the machine root.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "client/envelope/proxy_envelope.h"
#include "client/envelope/security_settings.h"
#include "client/text/delimited.h"
#include "peers/insurer/insurer_server.h"
#include "platform/http/http.h"
#include "platform/testsupport/testsupport.h"

namespace pelmar::peers {
namespace {

TEST(InsurerServerProgram, ServesSealedRequestsOnLoopback) {
  test::InstallFreshMachine();  // the program reads the same store file
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::execl(INSURER_SERVER_PROGRAM, INSURER_SERVER_PROGRAM, "--user", "AGENT01:secret", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  FILE* text = ::fdopen(out[0], "r");
  char line[256] = {};
  ASSERT_NE(std::fgets(line, sizeof line, text), nullptr);
  std::string url(line);
  ASSERT_EQ(url.rfind("Listening on ", 0), 0u) << url;
  url = url.substr(13, url.find('\n') - 13) + "Pelmar/ProxyServer";

  const std::string userKeyText("AGENT01secret\0", 14);
  client::PrivateKey priv;
  client::PublicKey pub;
  client::CSecureEnvelope().DeriveKeyPair(reinterpret_cast<const std::uint8_t*>(userKeyText.data()),
                                          userKeyText.size(), priv, pub);
  const client::PublicKey serverKey = PublicKeyOfPhrase(kInsurerKeyPhrase);
  const Variant body = client::ProxyEnvelope::BuildRequest(client::kProxyMarker, kEchoAppId, u"ping", priv, serverKey,
                                                           *client::MakeUserIdField(u"AGENT01"), client::ReadMacPad());
  http::XmlHttpRequest request;
  request.Open(u"POST", FromUtf8(url), false);
  request.Send(body);
  std::u16string rv;
  EXPECT_EQ(client::ProxyEnvelope::ParseResponse(client::kProxyMarker, request.ResponseBody(), priv, serverKey,
                                                 client::ReadMacPad(), rv),
            0);
  EXPECT_EQ(rv, u"ping");

  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::fclose(text);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace pelmar::peers
