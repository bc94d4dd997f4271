#pragma once
// How much heap the process took while a piece of a test ran: the most bytes it held at once
// above what it held when the watch began, every thread counted. For the tests that show a reply
// or a text from outside is never kept whole when it is too long (no timing, a count of bytes).
//
// Counted through the address sanitizer's allocation hooks (the test command's build). Without the
// sanitizer nothing can be counted: Available() is false and Peak() is 0, and a test checks what
// else it can.
//
// Usage:
//   test::HeapWatch watch;
//   ... the call ...
//   if (test::HeapWatch::Available()) EXPECT_LT(watch.Peak(), limit + slack);
#include <cstddef>

namespace pelmar::test {

class HeapWatch {
 public:
  HeapWatch();
  ~HeapWatch();
  HeapWatch(const HeapWatch&) = delete;
  HeapWatch& operator=(const HeapWatch&) = delete;

  static bool Available();
  // The most bytes held at once above the start, so far.
  std::size_t Peak() const;
};

}  // namespace pelmar::test
