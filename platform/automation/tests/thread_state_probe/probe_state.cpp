/*
 * Counts calls in this thread's ProbeValues, made zeroed on first use.
 */
#include "platform/automation/tests/thread_state_probe/probe_state.h"

#include "platform/automation/thread_state.h"

namespace pelmar::probe {
int CountCall() { return ++ThreadState<ProbeValues>::Current().calls; }
}  // namespace pelmar::probe
