// The opener of web addresses: one GET of the address, and the fresh machine's association that
// starts it.
#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "platform/shell/shell.h"
#include "platform/testsupport/testsupport.h"
#include "tools/tests/tool_runner.h"

namespace pelmar {
namespace {

using test::BuildDir;
using test::RunProgram;

// A web server on loopback that notes every request: method and target.
class RecordingServer {
 public:
  explicit RecordingServer(int status = 200) {
    server_.Get(".*", [this, status](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      requests_.push_back(req.method + " " + req.target);
      res.status = status;
      res.set_content(std::string(100000, 'x'), "text/html");
    });
    server_.Post(".*", [this](const httplib::Request& req, httplib::Response&) {
      std::lock_guard lock(mutex_);
      requests_.push_back(req.method + " " + req.target);
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~RecordingServer() {
    server_.stop();
    thread_.join();
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> requests_;
};

TEST(OpenUrl, GetsTheAddressOnceAndEnds) {
  const std::string opener = BuildDir() + "/bin/pelmar_open_url";
  RecordingServer server;
  const std::string page = "/SendEmailFromClient.ASP?Param01=%41%2B1&Param02=a%20b";
  auto r = RunProgram(opener, {server.Base() + page});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(server.Requests(), (std::vector<std::string>{"GET " + page}));
  EXPECT_EQ(r.output, "");  // the answer is thrown away

  RecordingServer failing(500);  // an error page is still an answer
  EXPECT_EQ(RunProgram(opener, {"HTTP://127.0.0.1:" + failing.Base().substr(17) + "/x"}).exitCode, 0);
  EXPECT_EQ(failing.Requests().size(), 1u);

  // Nothing but one http or https address; nothing listening is a failed request.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {server.Base() + "/a", server.Base() + "/b"}, {"file:///etc/passwd"}, {"ftp://127.0.0.1/x"},
           {"127.0.0.1/x"}})
    EXPECT_EQ(RunProgram(opener, args).exitCode, 1) << (args.empty() ? "" : args[0]);
  // An option is never taken for an address: the usage, exit code 2.
  EXPECT_EQ(RunProgram(opener, {"-o/tmp/x"}).exitCode, 2);
  EXPECT_EQ(server.Requests().size(), 1u);
}

// No answer: exit code 2, and standard error says which address and why, in words, never silence
// or a bare library code.
TEST(OpenUrl, NoAnswerIsSaidInWords) {
  const std::string opener = BuildDir() + "/bin/pelmar_open_url";
  RecordingServer* gone = new RecordingServer;
  const std::string closed = gone->Base() + "/x";
  delete gone;
  struct Case {
    std::string address;
    std::string said;  // the start of standard error
  };
  for (const Case& c : std::vector<Case>{
           {closed, "pelmar_open_url: could not open " + closed + ": nothing answers at that address ("},
           {"http://no-such-host.invalid/x",
            "pelmar_open_url: could not open http://no-such-host.invalid/x: the host name is not known ("},
       }) {
    test::RunOptions options;
    options.separateError = true;
    const auto r = RunProgram(opener, {c.address}, {}, options);
    EXPECT_EQ(r.exitCode, 2) << c.address;
    EXPECT_EQ(r.output, "") << c.address;
    EXPECT_EQ(r.error.rfind(c.said, 0), 0u) << r.error;
    EXPECT_EQ(r.error.back(), '\n') << r.error;
  }
}

TEST(OpenUrl, AFreshMachineOpensAnAddressThroughTheOpener) {
  test::InstallFreshMachine();
  RecordingServer server;
  const std::string page = "/ReportListing.asp?Param01=3&Param02=A%2F1&Param03=01-Jan-2005";
  shell::OpenAddress(FromUtf8(server.Base() + page), shell::WindowStyle::Hidden).Detach();
  shell::WaitForStartedProcesses();
  EXPECT_EQ(server.Requests(), (std::vector<std::string>{"GET " + page}));
}

}  // namespace
}  // namespace pelmar
