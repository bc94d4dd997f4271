#pragma once
// Timing the system and its bare counterpart alike: each round runs both, the one and then the
// other first in turn, so that a change of machine load touches both sides.
//
// Smoke mode (the environment variable PELMAR_BENCH_SMOKE set to "1", as the test command runs
// every benchmark): one short round of each measurement on smaller inputs, its ratio printed, no
// target judged; the exit code says only whether the benchmark started and measured.
#include <stdlib.h>

#include <chrono>
#include <cstring>

namespace pelmar::bench {

inline bool Smoke() {
  static const bool smoke = [] {
    const char* value = getenv("PELMAR_BENCH_SMOKE");
    return value && std::strcmp(value, "1") == 0;
  }();
  return smoke;
}

// The rounds of a measurement: `full`, or one in smoke mode.
inline int Rounds(int full) { return Smoke() ? 1 : full; }
// The size of an input: `full`, or `smoke` in smoke mode.
inline int Size(int full, int smoke) { return Smoke() ? smoke : full; }

// The verdict printed after a ratio.
inline const char* Judged(bool met) { return Smoke() ? "not judged (smoke run)" : met ? "met" : "MISSED"; }
// Whether both sides of a ratio were timed.
inline bool Measured(double systemSeconds, double bareSeconds) { return systemSeconds > 0 && bareSeconds > 0; }
// The exit code: 1 when a ratio was not measured; otherwise 0 when the targets are met, and always 0
// in smoke mode.
inline int ExitCode(bool measured, bool met) { return !measured ? 1 : Smoke() || met ? 0 : 1; }

template <class F>
double Seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Adds each side's time over `rounds` rounds to its total, the system first in even rounds.
template <class System, class Bare>
void TimeInTurn(int rounds, System&& system, Bare&& bare, double& systemSeconds, double& bareSeconds) {
  for (int round = 0; round < rounds; ++round) {
    if (round % 2 == 0) {
      systemSeconds += Seconds(system);
      bareSeconds += Seconds(bare);
    } else {
      bareSeconds += Seconds(bare);
      systemSeconds += Seconds(system);
    }
  }
}

}  // namespace pelmar::bench
