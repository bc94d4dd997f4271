// The entry point of a probe module.
#include "platform/automation/tests/thread_state_probe/probe_state.h"

extern "C" [[gnu::visibility("default")]] int pelmar_probe_count_call() { return pelmar::probe::CountCall(); }
