/*
 * Supplies the system clock and a process-wide clock that can be replaced. The current clock lives
 * in one slot that starts as a system clock on first use. Every read and swap of the slot takes
 * the same mutex, and installing nullptr puts a fresh system clock back.
 */
#include "platform/automation/clock.h"

#include <chrono>
#include <ctime>
#include <mutex>

#include "platform/automation/oledate.h"

namespace pelmar {

double SystemClock::Now() const {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  // localtime_r applies the process's time zone, so Now gives local time and not UTC.
  localtime_r(&t, &local);
  int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  // The millisecond part is added as a fraction of a day. For example, 500 ms adds 500 / 86400000,
  // about 0.0000058.
  return MakeOleDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec) +
         (ms / 86400000.0);
}

std::int64_t SystemClock::TickMs() const {
  using namespace std::chrono;
  // steady_clock does not jump when the wall clock is set, so time-outs measured with TickMs stay
  // monotonic.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {
std::mutex g_clockMutex;
std::shared_ptr<Clock>& Slot() {
  static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
  return clock;
}
}  // namespace

Clock& CurrentClock() {
  std::lock_guard<std::mutex> lock(g_clockMutex);
  return *Slot();
}

std::shared_ptr<Clock> CurrentClockShared() {
  std::lock_guard<std::mutex> lock(g_clockMutex);
  return Slot();
}

std::shared_ptr<Clock> SetCurrentClock(std::shared_ptr<Clock> clock) {
  std::lock_guard<std::mutex> lock(g_clockMutex);
  auto previous = Slot();
  Slot() = clock ? std::move(clock) : std::make_shared<SystemClock>();
  return previous;
}

}  // namespace pelmar
