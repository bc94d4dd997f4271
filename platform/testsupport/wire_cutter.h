#pragma once
// A loopback listener that sits in front of a server (the insurer-server stand-in's HttpListener,
// or any HTTP server on 127.0.0.1) and passes each exchange through, or cuts the wire at a chosen
// exchange: the request dropped before the server sees it, the reply dropped after the server
// acted, the reply cut in half, or no answer at all.
//
// Usage:
//   test::WireCutter cutter(listener->Port());              // in front of the stand-in
//   write cutter.Url("/servlet/proxy") (and "/servlet/online") where the client reads its server URLs
//   cutter.CutExchange(cutter.Exchanges() + 1, test::Cut::DropReply);   // the next request
//   ... the user's step ...
//   EXPECT_EQ(cutter.CutsMade(), 1);
// Tests built on ProxyFixture (client/proxy/tests/proxy_fixture.h) call CutTheWire(), which does the
// first two steps. Exchanges are the HTTP requests the listener received, numbered from 1 in the
// order they arrived (the client opens one connection per request). CutReplyIf cuts by what the
// server did instead (a test can look at the stand-in's request log once the server has answered).
//
// Nothing here waits for ever: an exchange held unanswered ends when the client gives up (set the
// client's reply time-out short), after HoldLimit, or when the cutter is destroyed.
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pelmar::test {

enum class Cut {
  None,         // passed through
  DropRequest,  // the request read, never forwarded; the connection closed without a reply
  DropReply,    // forwarded and answered by the server; the connection closed without a reply
  HalfReply,    // forwarded; the reply's head and half its body sent, then the connection closed
  NeverAnswer,  // the request read, never forwarded, the connection held open and never answered
  HoldReply,    // forwarded and answered by the server; the connection held open, the reply withheld
};

class WireCutter {
 public:
  // In front of the server on 127.0.0.1:upstreamPort; listens on a free loopback port.
  explicit WireCutter(int upstreamPort);
  ~WireCutter();
  WireCutter(const WireCutter&) = delete;
  WireCutter& operator=(const WireCutter&) = delete;

  int Port() const { return port_; }
  // "http://127.0.0.1:<port><path>"
  std::string Url(const std::string& path = "/") const;

  // Cuts exchange number `exchange` (1 = the first request the listener received).
  void CutExchange(int exchange, Cut cut);
  // After the server answered an exchange not cut otherwise, asks `served(exchange)`; when true,
  // that reply is cut (DropReply, HalfReply or HoldReply) and the rule is spent.
  void CutReplyIf(std::function<bool(int exchange)> served, Cut cut);
  // How long a held exchange (NeverAnswer, HoldReply) stays open at most; 10 s unless set.
  void SetHoldLimit(std::chrono::milliseconds limit) { holdLimit_ = limit; }

  // Requests received so far, and exchanges cut so far.
  int Exchanges() const { return exchanges_; }
  int CutsMade() const { return cuts_; }
  // The cut applied to each exchange so far, in order (Cut::None for those passed through).
  std::vector<Cut> History() const;

 private:
  void Accept();
  void Serve(int client);
  bool ReadRequest(int client, std::string& request);
  bool Forward(const std::string& request, std::string& reply, std::size_t& bodyStart);
  void Hold(int client);

  int upstreamPort_ = 0;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> exchanges_{0};
  std::atomic<int> cuts_{0};
  std::atomic<std::chrono::milliseconds> holdLimit_{std::chrono::milliseconds(10'000)};
  mutable std::mutex mutex_;
  std::map<int, Cut> planned_;
  std::function<bool(int)> servedRule_;
  Cut servedCut_ = Cut::None;
  std::vector<Cut> history_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

}  // namespace pelmar::test
