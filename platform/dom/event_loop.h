#pragma once
// The page runtime's event loop: posted tasks and timers on a virtual clock.
//
// Nothing runs on its own. The front end (or a test) lets pending events run with RunPending and
// moves time with AdvanceMs; page code lets them run through Window::DoEvents. Timers fire in the
// order of their due time, then of their creation.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <deque>

#include "platform/automation/clock.h"

namespace pelmar::dom {

class EventLoop {
 public:
  // With a manual clock the loop keeps its time on that clock: AdvanceMs moves it, and time that
  // others move it by (a modal form's loop) counts for the timers too, which then run at the next
  // RunPending. Without one the loop counts its own virtual milliseconds from 0.
  explicit EventLoop(std::shared_ptr<ManualClock> clock = nullptr);

  // Queues a task to run at the next RunPending.
  void Post(std::function<void()> task);

  // A timer due after ms milliseconds (repeating every ms when repeat). Returns its id (> 0).
  int SetTimer(std::int64_t ms, std::function<void()> task, bool repeat);
  // Stops a timer; unknown ids are ignored.
  void ClearTimer(int id);

  // Runs the queued tasks, also those queued while running, and timers already due.
  // Returns how many tasks and timers ran. A task's exception reaches the caller; the tasks
  // behind it stay queued.
  int RunPending();

  // Moves the virtual time forward by ms, running every timer that falls due on the way at its
  // own time, with pending tasks run before each timer and at the end.
  void AdvanceMs(std::int64_t ms);

  std::int64_t NowMs() const { return clock_ ? clock_->TickMs() : now_; }
  const std::shared_ptr<ManualClock>& GetClock() const { return clock_; }
  std::size_t PendingCount() const { return tasks_.size(); }
  std::size_t TimerCount() const { return timers_.size(); }

 private:
  struct Timer {
    std::int64_t due;
    std::int64_t interval;
    bool repeat;
    std::function<void()> task;
  };
  bool RunOneDueTimer();
  void MoveTo(std::int64_t ms);

  std::shared_ptr<ManualClock> clock_;
  std::int64_t now_ = 0;
  int nextId_ = 1;
  std::deque<std::function<void()>> tasks_;
  std::map<int, Timer> timers_;
};

}  // namespace pelmar::dom
