#pragma once
// The one injectable clock. No code reads the system time directly.
#include <cstdint>
#include <memory>

namespace pelmar {

class Clock {
 public:
  virtual ~Clock() = default;
  // Local date and time as an OLE date (days since 30 Dec 1899, time as the fraction).
  virtual double Now() const = 0;
  // Milliseconds on a monotonic scale (timers, time-outs).
  virtual std::int64_t TickMs() const = 0;
};

// The machine's clock: local time of the process's time zone.
class SystemClock : public Clock {
 public:
  double Now() const override;
  std::int64_t TickMs() const override;
};

// A clock that moves only when told: tests and the headless front end.
class ManualClock : public Clock {
 public:
  explicit ManualClock(double now = 0.0) : now_(now) {}
  double Now() const override { return now_; }
  std::int64_t TickMs() const override { return tick_; }
  void Set(double oleDate) { now_ = oleDate; }
  // Advances both the date and the tick by the given milliseconds.
  void AdvanceMs(std::int64_t ms) {
    tick_ += ms;
    now_ += static_cast<double>(ms) / 86400000.0;
  }

 private:
  double now_;
  std::int64_t tick_ = 0;
};

// The clock every component reads; the system clock unless one was installed.
Clock& CurrentClock();
// The same clock as a shared object (for hosts that keep it, such as the headless front end).
std::shared_ptr<Clock> CurrentClockShared();
// Installs a clock (nullptr restores the system clock). Returns the previous one.
std::shared_ptr<Clock> SetCurrentClock(std::shared_ptr<Clock> clock);

// Installs a clock for one scope, restoring the previous one on exit.
class ScopedClock {
 public:
  explicit ScopedClock(std::shared_ptr<Clock> clock) : previous_(SetCurrentClock(std::move(clock))) {}
  ~ScopedClock() { SetCurrentClock(previous_); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  std::shared_ptr<Clock> previous_;
};

}  // namespace pelmar
