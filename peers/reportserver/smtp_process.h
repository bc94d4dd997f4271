#pragma once
// A real SMTP server for the tests and the demo: Debian's aiosmtpd on a free loopback port, writing
// each mail into a maildir that does not exist before it starts; stopped by its process id.
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace pelmar::peers {

class SmtpServer {
 public:
  // maildir: a new name inside the test's folder.
  explicit SmtpServer(std::filesystem::path maildir) : maildir_(std::move(maildir)) {
    port_ = FreePort();
    const std::string listen = "127.0.0.1:" + std::to_string(port_);
    pid_ = fork();
    if (pid_ == 0) {
      execl("/usr/bin/python3", "python3", "-m", "aiosmtpd", "-n", "-l", listen.c_str(), "-c",
            "aiosmtpd.handlers.Mailbox", maildir_.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // Waited for until it accepts connections (at most 15 s).
    for (int i = 0; i < 300 && !Accepts(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~SmtpServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  SmtpServer(const SmtpServer&) = delete;
  SmtpServer& operator=(const SmtpServer&) = delete;

  bool Running() const { return Accepts(); }
  std::string Url() const { return "smtp://127.0.0.1:" + std::to_string(port_); }

  // The mails delivered so far, polled for up to `wait` until at least `atLeast` are there.
  std::vector<std::string> Mails(std::size_t atLeast = 0, std::chrono::milliseconds wait = std::chrono::seconds(15)) const {
    const auto end = std::chrono::steady_clock::now() + wait;
    for (;;) {
      std::vector<std::string> mails;
      std::error_code ec;
      for (const auto& e : std::filesystem::directory_iterator(maildir_ / "new", ec)) {
        std::ifstream in(e.path(), std::ios::binary);
        mails.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
      if (mails.size() >= atLeast || std::chrono::steady_clock::now() >= end) return mails;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

 private:
  static int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
  }
  bool Accepts() const {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port_));
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
  }

  std::filesystem::path maildir_;
  int port_ = 0;
  pid_t pid_ = -1;
};

// A mail server that is down: a loopback port held while it lives (bound, never listening), so a
// connection to it is refused and no other program takes the port meanwhile.
class DownMailServer {
 public:
  DownMailServer() : socket_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(socket_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(socket_, reinterpret_cast<sockaddr*>(&a), &n);
    port_ = ntohs(a.sin_port);
  }
  ~DownMailServer() { close(socket_); }
  DownMailServer(const DownMailServer&) = delete;
  DownMailServer& operator=(const DownMailServer&) = delete;

  std::string Url() const { return "smtp://127.0.0.1:" + std::to_string(port_); }

 private:
  int socket_;
  int port_ = 0;
};

}  // namespace pelmar::peers
