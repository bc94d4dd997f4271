#pragma once
// State a deliverable keeps once per thread while it is loaded: the module-level values of a
// library whose pages and classes run on the thread of their hosting page (a local-table switch
// read once, a cached code list, a shared helper object, a hidden form or a report object made on
// first use and kept, the criteria a service remembers between calls).
//
//   struct ParameterCache { BStr list; bool loaded = false; };
//   ParameterCache& cache = ThreadState<ParameterCache>::Current();
//
// One value of T exists per thread and per deliverable: made (value-initialised) at its first use
// on a thread, kept until that thread ends or a reset drops it. A deliverable links its static
// libraries with hidden symbols, so the instantiation of ThreadState<T> in its code is its own and
// two deliverables compiled from the same library keep separate values; a program that links the
// libraries itself (a test) is one deliverable. Deliverables are never unloaded, so "while the
// component is loaded" is the life of the thread.
//
// Tests start from a clean state with ThreadState<T>::Reset() (every thread's value of T) or
// ResetThreadStates() (every value of every deliverable). A reference from Current() is good
// until the value is reset or its thread ends: hold none across a reset.
#include <cstddef>
#include <functional>
#include <memory>

namespace pelmar {

namespace thread_state {
// The store of the process, keyed by a value kind (an address unique to one deliverable's
// ThreadState<T>) and the thread. Values are destroyed outside the store's lock.
void* Find(const void* kind);
void* Add(const void* kind, std::shared_ptr<void> value);  // keeps a value made meanwhile
void Reset(const void* kind);
std::size_t ThreadCount(const void* kind);
}  // namespace thread_state

// Every value of every ThreadState of the process, on every thread (tests).
void ResetThreadStates();

template <class T>
class ThreadState {
 public:
  // The calling thread's value, made on first use.
  static T& Current() {
    if (void* found = thread_state::Find(Kind())) return *static_cast<T*>(found);
    // Made outside the store's lock: T's constructor may use other thread states.
    return *static_cast<T*>(thread_state::Add(Kind(), std::make_shared<T>()));
  }
  // The calling thread's value, or nullptr when it has none yet.
  static T* Find() { return static_cast<T*>(thread_state::Find(Kind())); }
  // Drops the value of T on every thread; the next Current() on a thread makes a new one.
  static void Reset() { thread_state::Reset(Kind()); }
  // How many threads hold a value of T.
  static std::size_t ThreadCount() { return thread_state::ThreadCount(Kind()); }

 private:
  static const void* Kind() {
    static char kind;
    return &kind;
  }
};

}  // namespace pelmar
