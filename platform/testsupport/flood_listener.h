#pragma once
// A hostile server on loopback: it reads each request and answers 200 with a body far longer
// than any reply should be, sent as fast as the caller takes it, framed in one of the ways a body
// can be (a declared length, chunked, or up to the connection's end), and counts how much of it
// the caller took before the connection ended. For the tests of the reply size limit: a caller
// that refuses a long reply ends the connection long before the body is through.
//
// Usage:
//   test::FloodListener flood({.start = frameHead, .framing = test::Framing::Chunked, .bodyBytes = 64 << 20});
//   point the caller at flood.Url("/servlet/proxy"), make the call
//   ASSERT_TRUE(flood.WaitForAnswers(1));
//   EXPECT_TRUE(flood.CutOff());  EXPECT_LT(flood.BytesSent(), ...);
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pelmar::test {

enum class Framing {
  UntilClose,      // no length: the body ends when the connection does
  Chunked,         // chunks of 64 KiB, no length
  DeclaredLength,  // a Content-Length header of `declaredLength` (which may be a lie)
};

struct Flood {
  std::string start;                 // the first bytes of the body (a frame head, say)
  Framing framing = Framing::UntilClose;
  std::uint64_t bodyBytes = 0;       // the body's bytes in all, `start` included
  std::uint64_t declaredLength = 0;  // for DeclaredLength
};

class FloodListener {
 public:
  explicit FloodListener(Flood flood);
  ~FloodListener();
  FloodListener(const FloodListener&) = delete;
  FloodListener& operator=(const FloodListener&) = delete;

  // "http://127.0.0.1:<port><path>"
  std::string Url(const std::string& path = "/") const;
  // Requests answered so far (the answer begun).
  int Answered() const { return answered_; }
  // Waits until `count` answers have ended (the connection closed), at most two minutes; false
  // when they have not.
  bool WaitForAnswers(int count);
  // Body bytes of the last answer the caller's side took before the connection ended, and
  // whether it ended before the whole body was sent.
  std::uint64_t BytesSent() const { return sent_; }
  bool CutOff() const { return cutOff_; }

 private:
  void Run();
  void Answer(int client);

  Flood flood_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> answered_{0};
  std::atomic<std::uint64_t> sent_{0};
  std::atomic<bool> cutOff_{false};
  std::vector<char> piece_;
  std::mutex mutex_;
  std::condition_variable ended_;
  int finished_ = 0;
  std::thread thread_;
};

}  // namespace pelmar::test
