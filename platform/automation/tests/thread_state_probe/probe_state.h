#pragma once
// A library with a thread state of its own, linked into two probe modules as a deliverable links
// its libraries: each module must keep its own value.
namespace pelmar::probe {
struct ProbeValues {
  int calls = 0;
};
int CountCall();
}  // namespace pelmar::probe
