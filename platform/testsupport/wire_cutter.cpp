/*
 * A loopback proxy for tests. The constructor starts an acceptor thread, which polls the listening
 * socket and starts one worker thread per connection. Each worker reads one HTTP request, numbers
 * it, chooses a cut from the planned map or the one-shot served rule, and then drops the request,
 * holds it, or forwards it and relays all, half or none of the reply. Every loop polls in short
 * steps and checks stop_, so the destructor can set that flag and join all threads. mutex_ guards
 * the plan, the rule, the history and the worker list, while the counters are atomics read without
 * it.
 */
#include "platform/testsupport/wire_cutter.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/testsupport/loopback_socket.h"

namespace pelmar::test {

namespace {

using Clock = std::chrono::steady_clock;

// The longest the server may take to answer one forwarded request.
constexpr std::chrono::seconds kUpstreamLimit(60);
// Each poll waits at most this many milliseconds, which bounds how long any thread takes to notice
// stop_.
constexpr int kPollMs = 20;

std::string Lower(std::string text) {
  // The character goes through unsigned char so that negative char values never reach
  // std::tolower.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The value of a header in a head (the lines before the blank line), or "" when absent.
std::string HeaderValue(const std::string& head, const std::string& name) {
  // Lowercasing keeps every offset unchanged, so a position found in lower is used to slice the
  // original head.
  const std::string lower = Lower(head);
  // The leading CRLF matches the name only at the start of a line; for example, "Content-Length:
  // 12" after the request line gives "12".
  const std::string key = "\r\n" + Lower(name) + ":";
  const std::size_t at = lower.find(key);
  if (at == std::string::npos) return {};
  std::size_t start = at + key.size();
  const std::size_t end = head.find("\r\n", start);
  while (start < end && (head[start] == ' ' || head[start] == '\t')) ++start;
  return head.substr(start, end - start);
}

// The head without the named header's lines.
std::string WithoutHeader(const std::string& head, const std::string& name) {
  std::string out;
  std::size_t pos = 0;
  // No CRLF prefix is used here because the text is compared against the start of each line.
  const std::string key = Lower(name) + ":";
  while (pos < head.size()) {
    std::size_t end = head.find("\r\n", pos);
    // A last line without CRLF runs to the end of the head.
    end = end == std::string::npos ? head.size() : end + 2;
    const std::string line = head.substr(pos, end - pos);
    // The match ignores case, so both "Expect:" and "expect:" lines are left out.
    if (Lower(line.substr(0, key.size())) != key) out += line;
    pos = end;
  }
  return out;
}

}  // namespace

WireCutter::WireCutter(int upstreamPort) : upstreamPort_(upstreamPort) {
  fd_ = ListenOnLoopback(16, port_, "the wire cutter");
  // The thread starts only after fd_ is set, because Accept polls it from its first iteration.
  acceptor_ = std::thread([this] { Accept(); });
}

WireCutter::~WireCutter() {
  // Setting stop_ first ends the acceptor's loop within one poll step, so no new worker is added
  // after the swap below.
  stop_ = true;
  acceptor_.join();
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(mutex_);
    // The workers are joined outside the lock because each one takes mutex_ while recording its
    // exchange.
    workers.swap(workers_);
  }
  for (std::thread& t : workers) t.join();
  ::close(fd_);
}

std::string WireCutter::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void WireCutter::CutExchange(int exchange, Cut cut) {
  std::lock_guard lock(mutex_);
  // A later call for the same number replaces the earlier cut; a number that has already been
  // served is never looked up again.
  planned_[exchange] = cut;
}

void WireCutter::CutReplyIf(std::function<bool(int exchange)> served, Cut cut) {
  std::lock_guard lock(mutex_);
  // Only one rule is kept, so a new call replaces the previous rule even if it was not spent.
  servedRule_ = std::move(served);
  servedCut_ = cut;
}

std::vector<Cut> WireCutter::History() const {
  std::lock_guard lock(mutex_);
  return history_;
}

void WireCutter::Accept() {
  while (!stop_) {
    pollfd p{fd_, POLLIN, 0};
    // A timeout, a poll error or any event other than POLLIN goes back to check stop_.
    if (::poll(&p, 1, kPollMs) <= 0 || !(p.revents & POLLIN)) continue;
    const int client = ::accept(fd_, nullptr, nullptr);
    if (client < 0) continue;
    std::lock_guard lock(mutex_);
    // The worker closes its client socket on every path out of Serve.
    workers_.emplace_back([this, client] {
      Serve(client);
      ::close(client);
    });
  }
}

// Reads one request: the head up to the blank line and a body of its Content-Length. A client
// that expects "100 Continue" gets it here, and the header is not forwarded.
bool WireCutter::ReadRequest(int client, std::string& request) {
  std::string data;
  std::size_t headEnd = std::string::npos;
  std::size_t total = 0;
  bool continued = false;
  const Clock::time_point deadline = Clock::now() + kUpstreamLimit;
  while (!stop_ && Clock::now() < deadline) {
    if (headEnd == std::string::npos) {
      headEnd = data.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        const std::string head = data.substr(0, headEnd + 2);
        const std::string length = HeaderValue(head, "Content-Length");
        // For example, headEnd 40 and Content-Length 10 give total 40 + 4 + 10 = 54 bytes; a head
        // without Content-Length has no body.
        total = headEnd + 4 + (length.empty() ? 0 : std::stoul(length));
        // continued makes sure 100 Continue is sent only once per request.
        if (!continued && Lower(HeaderValue(head, "Expect")) == "100-continue") {
          continued = true;
          static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
          if (!SendAll(client, kContinue, sizeof kContinue - 1)) return false;
        }
      }
    }
    if (headEnd != std::string::npos && data.size() >= total) {
      std::string head = data.substr(0, headEnd + 2);
      // Expect is removed because the cutter already answered it; Connection is replaced by
      // "Connection: close" so the server closes after replying, which Forward relies on when
      // there is no Content-Length.
      head = WithoutHeader(WithoutHeader(head, "Expect"), "Connection");
      // Any bytes past total are not kept.
      request = head + "Connection: close\r\n\r\n" + data.substr(headEnd + 4, total - headEnd - 4);
      return true;
    }
    pollfd p{client, POLLIN, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    char buffer[16384];
    const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    // 0 means the client closed before the whole request arrived.
    if (n <= 0) return false;
    data.append(buffer, static_cast<std::size_t>(n));
  }
  return false;
}

// Sends the request to the server and reads its whole reply (up to its Content-Length, or until
// the server closes: the forwarded request asks it to).
bool WireCutter::Forward(const std::string& request, std::string& reply, std::size_t& bodyStart) {
  const int upstream = ::socket(AF_INET, SOCK_STREAM, 0);
  if (upstream < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(upstreamPort_));
  // A failed connect leaves ok false, so the loop is skipped and the function returns false
  // because bodyStart is still npos.
  bool ok = ::connect(upstream, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            SendAll(upstream, request.data(), request.size());
  reply.clear();
  bodyStart = std::string::npos;
  std::size_t total = std::string::npos;
  const Clock::time_point deadline = Clock::now() + kUpstreamLimit;
  while (ok && !stop_ && Clock::now() < deadline) {
    if (bodyStart == std::string::npos) {
      const std::size_t headEnd = reply.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        bodyStart = headEnd + 4;
        const std::string length = HeaderValue(reply.substr(0, headEnd + 2), "Content-Length");
        // Without Content-Length, total stays npos and reading goes on until the server closes or
        // the deadline passes.
        if (!length.empty()) total = bodyStart + std::stoul(length);
      }
    }
    if (total != std::string::npos && reply.size() >= total) break;
    pollfd p{upstream, POLLIN, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    char buffer[16384];
    const ssize_t n = ::recv(upstream, buffer, sizeof buffer, 0);
    // A receive error fails the forward, while 0 (an orderly close) ends the loop with ok
    // unchanged.
    if (n < 0) ok = false;
    if (n <= 0) break;
    reply.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(upstream);
  // There is no reply without a complete head, and none when the body is shorter than its
  // Content-Length.
  if (bodyStart == std::string::npos) return false;
  if (total != std::string::npos && reply.size() < total) return false;
  return ok;
}

// Keeps the connection open, unanswered, until the client gives up, the hold limit passes or the
// cutter stops.
void WireCutter::Hold(int client) {
  // holdLimit_ is read once, so calling SetHoldLimit later does not change exchanges that are
  // already held.
  const Clock::time_point deadline = Clock::now() + holdLimit_.load();
  while (!stop_ && Clock::now() < deadline) {
    pollfd p{client, POLLIN, 0};
    if (::poll(&p, 1, kPollMs) <= 0) continue;
    char buffer[4096];
    // Whatever the client sends is discarded; 0 or an error means it gave up.
    if (::recv(client, buffer, sizeof buffer, 0) <= 0) return;
  }
}

void WireCutter::Serve(int client) {
  std::string request;
  if (!ReadRequest(client, request)) return;
  // A number is given only after the whole request has been read, so a client that closes early
  // gets none, and numbers follow the order in which reads finish across workers.
  const int exchange = ++exchanges_;
  Cut cut = Cut::None;
  {
    std::lock_guard lock(mutex_);
    if (auto it = planned_.find(exchange); it != planned_.end()) cut = it->second;
  }
  auto record = [&](Cut applied) {
    std::lock_guard lock(mutex_);
    // Exchanges can finish out of order: if exchange 3 records first, history becomes [None, None,
    // cut] and 1 and 2 overwrite their slots later.
    if (history_.size() < static_cast<std::size_t>(exchange)) history_.resize(exchange, Cut::None);
    history_[exchange - 1] = applied;
    if (applied != Cut::None) ++cuts_;
  };
  if (cut == Cut::DropRequest) {
    record(cut);
    return;
  }
  if (cut == Cut::NeverAnswer) {
    record(cut);
    Hold(client);
    return;
  }
  std::string reply;
  std::size_t bodyStart = 0;
  if (!Forward(request, reply, bodyStart)) {
    // A failed forward is recorded as passed through, even if a reply cut was planned for it.
    record(Cut::None);
    return;  // the server did not answer: neither does the cutter
  }
  if (cut == Cut::None) {
    std::lock_guard lock(mutex_);
    // The rule is asked only about exchanges with no planned cut whose forward succeeded; clearing
    // it under the lock means only one exchange can spend it.
    if (servedRule_ && servedRule_(exchange)) {
      cut = servedCut_;
      servedRule_ = nullptr;
    }
  }
  record(cut);
  switch (cut) {
    case Cut::DropReply:
      return;
    case Cut::HoldReply:
      Hold(client);
      return;
    case Cut::HalfReply:
      // For example, a 100-byte head (bodyStart 100) and a 50-byte body send 100 + 25 = 125 bytes.
      SendAll(client, reply.data(), bodyStart + (reply.size() - bodyStart) / 2);
      return;
    // Reached for None; DropRequest and NeverAnswer have already returned above.
    default:
      SendAll(client, reply.data(), reply.size());
      return;
  }
}

}  // namespace pelmar::test
