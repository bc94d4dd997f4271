/*
 * Counts the heap held during a watch through the sanitizer's allocator hooks. Each allocation
 * adds its size to one shared count and raises the recorded most, and each free subtracts the
 * freed block's size, but only while a watch is on. The constructor installs the hooks once per
 * process and zeroes both counts before it switches the watch on; the destructor switches it off.
 */
#include "platform/testsupport/heap_watch.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define PELMAR_HEAP_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELMAR_HEAP_HOOKS 1
#endif
#endif

#if PELMAR_HEAP_HOOKS
// The sanitizer's allocator interface (its header is not always installed).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
}
#endif

namespace pelmar::test {
namespace {

// One watch at a time: the bytes taken less the bytes given back since it began, and the most.
std::atomic<bool> watching{false};
std::atomic<std::int64_t> held{0};
std::atomic<std::int64_t> most{0};

#if PELMAR_HEAP_HOOKS
void Taken(const volatile void*, std::size_t size) {
  if (!watching.load(std::memory_order_relaxed)) return;
  const std::int64_t now = held.fetch_add(static_cast<std::int64_t>(size)) + static_cast<std::int64_t>(size);
  std::int64_t seen = most.load();
  // Raises most to now unless another thread has already stored a larger value; a failed exchange
  // reloads seen and the test runs again.
  while (now > seen && !most.compare_exchange_weak(seen, now)) {
  }
}

void GivenBack(const volatile void* block) {
  if (!watching.load(std::memory_order_relaxed) || !block) return;
  // The free hook is given no size, so the allocator is asked for the block's size.
  held.fetch_sub(static_cast<std::int64_t>(__sanitizer_get_allocated_size(block)));
}
#endif

}  // namespace

HeapWatch::HeapWatch() {
#if PELMAR_HEAP_HOOKS
  static std::once_flag installed;
  std::call_once(installed, [] { __sanitizer_install_malloc_and_free_hooks(&Taken, &GivenBack); });
#endif
  held = 0;
  most = 0;
  watching = true;
}

HeapWatch::~HeapWatch() { watching = false; }

bool HeapWatch::Available() {
#if PELMAR_HEAP_HOOKS
  return true;
#else
  return false;
#endif
}

std::size_t HeapWatch::Peak() const { return static_cast<std::size_t>(most.load()); }

}  // namespace pelmar::test
