/*
 * Holds connections open without ever writing. The constructor binds a loopback socket on a port
 * the system chooses and starts a thread that accepts each connection and drains what arrives. The
 * destructor stops that thread before it closes the accepted sockets and the listening one.
 */
#pragma once
// A loopback listener that accepts connections and reads what comes, but never answers: a server
// that has stopped answering, for the tests of what the caller does then.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace pelmar::test {

class SilentListener {
 public:
  SilentListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    ::listen(fd_, 8);
    thread_ = std::thread([this] { Run(); });
  }
  ~SilentListener() {
    stop_ = true;
    // The join comes before the closes, since connections_ is touched only by the thread while it
    // runs.
    thread_.join();
    for (int c : connections_) ::close(c);
    ::close(fd_);
  }
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;

  std::string Url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Accepted() const { return accepted_; }

 private:
  void Run() {
    while (!stop_) {
      std::vector<pollfd> fds{{fd_, POLLIN, 0}};
      for (int c : connections_) fds.push_back({c, POLLIN, 0});
      // The 20 ms timeout bounds how long a stop waits to be seen; a timeout or an error just
      // loops back to check stop_.
      if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
      if (fds[0].revents & POLLIN) {
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c >= 0) {
          // Kept open, so the caller's connection stays up and unanswered until the destructor.
          connections_.push_back(c);
          ++accepted_;
        }
      }
      char buffer[4096];
      for (std::size_t i = 1; i < fds.size(); ++i)
        if (fds[i].revents & POLLIN) (void)::read(fds[i].fd, buffer, sizeof buffer);  // read, never answer
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0};
  std::vector<int> connections_;
  std::thread thread_;
};

}  // namespace pelmar::test
