/*
 * Runs a queue of posted tasks and a map of timers keyed by id, on a shared manual clock or its
 * own millisecond counter. RunPending empties the task queue before each due timer, so tasks a
 * timer posts run before the next timer. AdvanceMs moves time to each due time in turn.
 */
#include "platform/dom/event_loop.h"

namespace pelmar::dom {

EventLoop::EventLoop(std::shared_ptr<ManualClock> clock) : clock_(std::move(clock)) {}

void EventLoop::Post(std::function<void()> task) { tasks_.push_back(std::move(task)); }

int EventLoop::SetTimer(std::int64_t ms, std::function<void()> task, bool repeat) {
  if (ms < 0) ms = 0;
  int id = nextId_++;
  timers_.emplace(id, Timer{NowMs() + ms, ms, repeat, std::move(task)});
  return id;
}

void EventLoop::ClearTimer(int id) { timers_.erase(id); }

bool EventLoop::RunOneDueTimer() {
  auto best = timers_.end();
  const std::int64_t now = NowMs();
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->second.due > now) continue;
    // Strict < keeps the first of equal due times, and the map walks ids in ascending order, so
    // ties go to the oldest timer.
    if (best == timers_.end() || it->second.due < best->second.due) best = it;
  }
  if (best == timers_.end()) return false;
  int id = best->first;
  // Copied because erasing the timer destroys its stored task.
  std::function<void()> task = best->second.task;
  if (best->second.repeat) {
    // A zero interval would fire forever within one instant; repeat no faster than 1 ms.
    best->second.due = now + (best->second.interval > 0 ? best->second.interval : 1);
  } else {
    timers_.erase(best);
  }
  (void)id;
  task();
  return true;
}

int EventLoop::RunPending() {
  int ran = 0;
  for (;;) {
    if (!tasks_.empty()) {
      std::function<void()> task = std::move(tasks_.front());
      tasks_.pop_front();
      ++ran;
      task();
      continue;
    }
    if (RunOneDueTimer()) {
      ++ran;
      continue;
    }
    return ran;
  }
}

void EventLoop::MoveTo(std::int64_t ms) {
  // Time never moves backwards.
  if (ms <= NowMs()) return;
  if (clock_) clock_->AdvanceMs(ms - clock_->TickMs());
  else now_ = ms;
}

void EventLoop::AdvanceMs(std::int64_t ms) {
  std::int64_t end = NowMs() + (ms > 0 ? ms : 0);
  RunPending();
  for (;;) {
    std::int64_t next = end;
    bool found = false;
    for (const auto& [id, t] : timers_) {
      // Repeats reschedule at least 1 ms later, so this ends: end 100, due 30, interval 40 fires
      // at 30 and 70, then 110 exceeds end.
      if (t.due <= end && (!found || t.due < next)) {
        next = t.due;
        found = true;
      }
    }
    if (!found) break;
    MoveTo(next);
    RunPending();
  }
  MoveTo(end);
  RunPending();
}

}  // namespace pelmar::dom
