/*
 * Serves one HTTP answer per connection on a loopback port from a background thread. Run accepts a
 * connection, ReadRequest consumes the request, and Answer sends a head and a body of
 * flood_.bodyBytes bytes: flood_.start, then 'x' filler, framed as chunks, with a declared length
 * or with neither. The destructor sets stop_ and joins, so Run polls with a short timeout and
 * Answer checks stop_ between pieces. Finished connections are counted under mutex_, so
 * WaitForAnswers can block until a count is reached.
 */
#include "platform/testsupport/flood_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/testsupport/loopback_socket.h"

namespace pelmar::test {

namespace {

constexpr std::size_t kPiece = 64 * 1024;
constexpr int kPollMs = 20;
// The longest an answer may take: a caller that takes the whole flood takes it well within this.
constexpr std::chrono::seconds kAnswerLimit(120);

// Reads the request's head and as much body as its Content-Length says; false when the
// connection ends first.
bool ReadRequest(int client) {
  std::string request;
  char buffer[4096];
  std::size_t headEnd = std::string::npos;
  std::size_t bodyLength = 0;
  for (;;) {
    // Done when the head, its four-byte blank line and the declared body have arrived; without
    // Content-Length the request ends at the blank line.
    if (headEnd != std::string::npos && request.size() >= headEnd + 4 + bodyLength) return true;
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    request.append(buffer, static_cast<std::size_t>(n));
    if (headEnd == std::string::npos && (headEnd = request.find("\r\n\r\n")) != std::string::npos) {
      std::string head = request.substr(0, headEnd);
      // Header names are lowered so any casing matches.
      std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
      const std::size_t at = head.find("\r\ncontent-length:");
      // 17 is the length of "\r\ncontent-length:"; stoul skips the blank after the colon.
      if (at != std::string::npos) bodyLength = std::stoul(head.substr(at + 17));
    }
  }
}

}  // namespace

FloodListener::FloodListener(Flood flood) : flood_(std::move(flood)), piece_(kPiece) {
  fd_ = ListenOnLoopback(8, port_, "the flood listener");
  // Started last, once fd_ and port_ are set.
  thread_ = std::thread([this] { Run(); });
}

FloodListener::~FloodListener() {
  stop_ = true;
  thread_.join();
  ::close(fd_);
}

std::string FloodListener::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void FloodListener::Run() {
  while (!stop_) {
    pollfd listening{fd_, POLLIN, 0};
    // The timeout lets stop_ be checked every 20 ms.
    if (::poll(&listening, 1, kPollMs) <= 0) continue;
    const int client = ::accept(fd_, nullptr, nullptr);
    if (client < 0) continue;
    if (ReadRequest(client)) Answer(client);
    ::close(client);
    std::lock_guard lock(mutex_);
    // Counted even when the request was not read or the answer was cut off.
    ++finished_;
    ended_.notify_all();
  }
}

bool FloodListener::WaitForAnswers(int count) {
  std::unique_lock lock(mutex_);
  // False when kAnswerLimit passes first.
  return ended_.wait_for(lock, kAnswerLimit, [&] { return finished_ >= count; });
}

void FloodListener::Answer(int client) {
  // Reset for each answer.
  sent_ = 0;
  cutOff_ = false;
  std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
  if (flood_.framing == Framing::Chunked) head += "Transfer-Encoding: chunked\r\n";
  if (flood_.framing == Framing::DeclaredLength) head += "Content-Length: " + std::to_string(flood_.declaredLength) + "\r\n";
  head += "\r\n";
  ++answered_;
  if (!SendAll(client, head.data(), head.size())) {
    cutOff_ = true;
    return;
  }
  std::uint64_t sent = 0;
  while (sent < flood_.bodyBytes && !stop_) {
    // Pieces are at most 64 KiB; 150000 bytes go as 65536, 65536 and 18928.
    const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, flood_.bodyBytes - sent));
    // The start goes first; the rest is filler.
    std::fill(piece_.begin(), piece_.end(), 'x');
    // The start may span several pieces; only the part that falls in this piece is copied.
    if (sent < flood_.start.size())
      std::copy_n(flood_.start.data() + sent, std::min<std::uint64_t>(size, flood_.start.size() - sent), piece_.data());
    bool ok = true;
    if (flood_.framing == Framing::Chunked) {
      char size16[32];
      // The chunk size is in hex, so 65536 is sent as "10000\r\n".
      const int n = std::snprintf(size16, sizeof size16, "%zx\r\n", size);
      ok = SendAll(client, size16, static_cast<std::size_t>(n)) && SendAll(client, piece_.data(), size) &&
           SendAll(client, "\r\n", 2);
    } else {
      ok = SendAll(client, piece_.data(), size);
    }
    if (!ok) {
      cutOff_ = true;
      return;
    }
    sent += size;
    sent_ = sent;
  }
  // The final zero chunk is sent also when stop_ ended the loop early.
  if (flood_.framing == Framing::Chunked) SendAll(client, "0\r\n\r\n", 5);
}

}  // namespace pelmar::test
