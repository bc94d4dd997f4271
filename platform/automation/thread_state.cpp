#include "platform/automation/thread_state.h"

#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace pelmar {

namespace {

using Key = std::pair<const void*, std::thread::id>;

struct Store {
  std::mutex mutex;
  std::map<Key, std::shared_ptr<void>> values;
};

// Never destroyed: values still held at exit go with their threads (the main thread's before the
// statics of the deliverables), and a thread ending late finds the store still there.
Store& TheStore() {
  static Store* store = new Store;
  return *store;
}

void DropThread(std::thread::id thread) {
  Store& s = TheStore();
  std::vector<std::shared_ptr<void>> dropped;
  {
    std::lock_guard lock(s.mutex);
    for (auto it = s.values.begin(); it != s.values.end();) {
      if (it->first.second == thread) {
        dropped.push_back(std::move(it->second));
        it = s.values.erase(it);
      } else {
        ++it;
      }
    }
  }
  dropped.clear();  // outside the lock: a value's destructor may use the store
}

// Made on a thread when it stores its first value; drops the thread's values when it ends.
struct ThreadEnd {
  ~ThreadEnd() {
    // A destructor may store a value again on the ending thread: drop until none is left.
    for (int round = 0; round < 4; ++round) DropThread(std::this_thread::get_id());
  }
};

void WatchThreadEnd() {
  thread_local ThreadEnd watcher;
  (void)watcher;
}

}  // namespace

namespace thread_state {

void* Find(const void* kind) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(Key{kind, std::this_thread::get_id()});
  return it == s.values.end() ? nullptr : it->second.get();
}

void* Add(const void* kind, std::shared_ptr<void> value) {
  WatchThreadEnd();
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  auto [it, added] = s.values.try_emplace(Key{kind, std::this_thread::get_id()}, std::move(value));
  return it->second.get();
}

void Reset(const void* kind) {
  Store& s = TheStore();
  std::vector<std::shared_ptr<void>> dropped;
  {
    std::lock_guard lock(s.mutex);
    for (auto it = s.values.begin(); it != s.values.end();) {
      if (it->first.first == kind) {
        dropped.push_back(std::move(it->second));
        it = s.values.erase(it);
      } else {
        ++it;
      }
    }
  }
  dropped.clear();  // outside the lock: a value's destructor may use the store
}

std::size_t ThreadCount(const void* kind) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  std::size_t n = 0;
  for (const auto& [key, value] : s.values)
    if (key.first == kind) ++n;
  return n;
}

}  // namespace thread_state

void ResetThreadStates() {
  Store& s = TheStore();
  std::map<Key, std::shared_ptr<void>> dropped;
  {
    std::lock_guard lock(s.mutex);
    dropped.swap(s.values);
  }
  dropped.clear();
}

}  // namespace pelmar
