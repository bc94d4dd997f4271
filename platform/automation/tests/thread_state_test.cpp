// State kept once per thread and per deliverable: made on first use, kept until the thread ends,
// dropped by a reset; two modules built from one library keep their own values.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/automation/tests/thread_state_probe/probe_state.h"
#include "platform/automation/thread_state.h"

namespace pelmar {
namespace {

struct SearchValues {
  std::string mode;
  int rows = 0;
};

// Counts the values alive, to see when one is destroyed.
struct Tracked {
  static inline int alive = 0;
  Tracked() { ++alive; }
  ~Tracked() { --alive; }
  int uses = 0;
};

class ThreadStateTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetThreadStates(); }
  void TearDown() override { ResetThreadStates(); }
};

TEST_F(ThreadStateTest, OneValuePerThreadMadeOnFirstUseAndDroppedByReset) {
  EXPECT_EQ(ThreadState<SearchValues>::Find(), nullptr);
  SearchValues& mine = ThreadState<SearchValues>::Current();
  EXPECT_EQ(mine.rows, 0);
  mine.mode = "renewal";
  mine.rows = 3;
  EXPECT_EQ(&ThreadState<SearchValues>::Current(), &mine);
  EXPECT_EQ(ThreadState<SearchValues>::Find(), &mine);

  std::string seenThere;
  std::thread other([&] {
    SearchValues& theirs = ThreadState<SearchValues>::Current();
    seenThere = theirs.mode + "/" + std::to_string(theirs.rows);
    theirs.mode = "policy";
  });
  other.join();
  EXPECT_EQ(seenThere, "/0");  // a thread of its own starts empty
  EXPECT_EQ(ThreadState<SearchValues>::Current().mode, "renewal");

  // Another kind of value is kept apart.
  ThreadState<Tracked>::Current().uses = 1;
  EXPECT_EQ(ThreadState<SearchValues>::ThreadCount(), 1u);  // the other thread's went with it

  ThreadState<SearchValues>::Reset();
  EXPECT_EQ(ThreadState<SearchValues>::Find(), nullptr);
  EXPECT_EQ(ThreadState<SearchValues>::Current().mode, "");
  EXPECT_EQ(ThreadState<Tracked>::Current().uses, 1);  // not reset

  ResetThreadStates();
  EXPECT_EQ(ThreadState<Tracked>::Find(), nullptr);
  EXPECT_EQ(ThreadState<SearchValues>::Find(), nullptr);
}

TEST_F(ThreadStateTest, AValueGoesWithItsThreadAndWithAResetOfEveryThread) {
  ASSERT_EQ(Tracked::alive, 0);
  int aliveInThread = 0;
  std::thread ends([&] {
    ThreadState<Tracked>::Current().uses = 2;
    aliveInThread = Tracked::alive;
  });
  ends.join();
  EXPECT_EQ(aliveInThread, 1);
  EXPECT_EQ(Tracked::alive, 0);

  // A reset from one thread drops the values of the threads still running too.
  std::mutex m;
  std::condition_variable cv;
  bool made = false;
  bool resetDone = false;
  Tracked* seenAfterReset = reinterpret_cast<Tracked*>(1);
  std::thread waits([&] {
    ThreadState<Tracked>::Current();
    std::unique_lock lock(m);
    made = true;
    cv.notify_all();
    cv.wait(lock, [&] { return resetDone; });
    seenAfterReset = ThreadState<Tracked>::Find();
  });
  {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return made; });
  }
  ThreadState<Tracked>::Current();
  EXPECT_EQ(Tracked::alive, 2);
  EXPECT_EQ(ThreadState<Tracked>::ThreadCount(), 2u);
  ThreadState<Tracked>::Reset();
  EXPECT_EQ(Tracked::alive, 0);
  {
    std::lock_guard lock(m);
    resetDone = true;
  }
  cv.notify_all();
  waits.join();
  EXPECT_EQ(seenAfterReset, nullptr);
}

// A value whose making uses another thread state, and whose destruction makes one again.
struct Outer {
  Outer() { ThreadState<SearchValues>::Current().rows += 10; }
  ~Outer() { ThreadState<SearchValues>::Current().rows += 1; }
};

TEST_F(ThreadStateTest, MakingAndDroppingAValueMayUseOtherValues) {
  ThreadState<Outer>::Current();
  EXPECT_EQ(ThreadState<SearchValues>::Current().rows, 10);
  ThreadState<Outer>::Reset();
  EXPECT_EQ(ThreadState<SearchValues>::Current().rows, 11);
  std::thread t([] { ThreadState<Outer>::Current(); });
  t.join();  // the thread's end drops both, the one made again while dropping too
  EXPECT_EQ(ThreadState<Outer>::ThreadCount(), 0u);
  EXPECT_EQ(ThreadState<SearchValues>::ThreadCount(), 1u);
}

TEST_F(ThreadStateTest, EachDeliverableBuiltFromOneLibraryKeepsItsOwnValues) {
  using CountCall = int (*)();
  void* a = dlopen(THREAD_STATE_PROBE_A, RTLD_NOW | RTLD_LOCAL);
  void* b = dlopen(THREAD_STATE_PROBE_B, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(a, nullptr) << dlerror();
  ASSERT_NE(b, nullptr) << dlerror();
  auto countA = reinterpret_cast<CountCall>(dlsym(a, "pelmar_probe_count_call"));
  auto countB = reinterpret_cast<CountCall>(dlsym(b, "pelmar_probe_count_call"));
  ASSERT_NE(countA, nullptr);
  ASSERT_NE(countB, nullptr);
  EXPECT_EQ(countA(), 1);
  EXPECT_EQ(countA(), 2);
  EXPECT_EQ(countB(), 1);
  EXPECT_EQ(probe::CountCall(), 1);  // this program links the library itself: a third value
  EXPECT_EQ(countA(), 3);
  ResetThreadStates();
  EXPECT_EQ(countA(), 1);
  EXPECT_EQ(countB(), 1);
  // The modules stay loaded, as deliverables do.
}

}  // namespace
}  // namespace pelmar
