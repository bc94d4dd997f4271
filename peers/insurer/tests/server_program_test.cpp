// The stand-in as a program: started on a free loopback port, it answers a sealed request of a
// user given on its command line, reading the installation's settings from the machine root. It
// listens where the machine's client calls unless told a port, and refuses a port in use.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/envelope/proxy_envelope.h"
#include "client/envelope/security_settings.h"
#include "client/text/delimited.h"
#include "peers/insurer/insurer_server.h"
#include "platform/http/http.h"
#include "platform/registry/store.h"
#include "platform/testsupport/testsupport.h"
#include "tools/tests/tool_runner.h"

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
    ::execl(INSURER_SERVER_PROGRAM, INSURER_SERVER_PROGRAM, "--port", "0", "--user", "AGENT01:secret",
            static_cast<char*>(nullptr));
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

// A loopback port nobody listens on just now.
int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(s);
    return 0;
  }
  ::close(s);
  return ntohs(address.sin_port);
}

// A server started in the background: its pid and the first line it printed.
struct Started {
  pid_t pid = -1;
  std::string line;
};

Started Start(std::vector<const char*> args) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(out[1], STDERR_FILENO);
    ::close(out[0]);
    args.insert(args.begin(), INSURER_SERVER_PROGRAM);
    args.push_back(nullptr);
    ::execv(INSURER_SERVER_PROGRAM, const_cast<char* const*>(args.data()));
    ::_exit(127);
  }
  ::close(out[1]);
  Started started{pid, {}};
  char c;
  while (::read(out[0], &c, 1) == 1 && c != '\n') started.line.push_back(c);
  ::close(out[0]);
  return started;
}

int Stop(pid_t pid) {
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InsurerServerProgram, ListensOnTheMachinesPortAndRefusesAPortInUse) {
  test::InstallFreshMachine();
  const int port = FreePort();
  ASSERT_GT(port, 0);
  const std::string p = std::to_string(port);
  registry::Current().SetString(registry::Root::LocalMachine, u"Software\\Torvane\\Ulvo\\Pelmar\\UI",
                                u"Proxy Http Url", FromUtf8("http://127.0.0.1:" + p + "/Pelmar/ProxyServer"));

  // Without --port: the port of the machine's "Proxy Http Url", printed as bound.
  const Started first = Start({});
  ASSERT_GT(first.pid, 0);
  EXPECT_EQ(first.line, "Listening on http://127.0.0.1:" + p + "/");

  // A second server on that port, named or configured, is refused and says why.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--port", p}, std::vector<std::string>{}}) {
    const auto second = test::RunProgram(INSURER_SERVER_PROGRAM, args);
    EXPECT_EQ(second.exitCode, 1) << second.output;
    EXPECT_EQ(second.output.find("Listening"), std::string::npos) << second.output;
    EXPECT_EQ(second.output, "pelmar_insurer_server: The stand-in server could not listen on 127.0.0.1: port " + p +
                                 " is in use by another program (stop it, or choose another port with --port).\n");
  }
  EXPECT_EQ(Stop(first.pid), 0);

  // Once free, the port is taken when named; 0 takes any free port and prints the one bound.
  const Started named = Start({"--port", p.c_str()});
  EXPECT_EQ(named.line, "Listening on http://127.0.0.1:" + p + "/");
  EXPECT_EQ(Stop(named.pid), 0);
  const Started any = Start({"--port", "0"});
  ASSERT_EQ(any.line.rfind("Listening on http://127.0.0.1:", 0), 0u) << any.line;
  const int bound = std::atoi(any.line.c_str() + std::string("Listening on http://127.0.0.1:").size());
  EXPECT_GT(bound, 0);
  EXPECT_NE(any.line, "Listening on http://127.0.0.1:0/");
  EXPECT_EQ(Stop(any.pid), 0);
}

}  // namespace
}  // namespace pelmar::peers
