#pragma once
// Timing the system and its bare counterpart alike: each round runs both, the one and then the
// other first in turn, so that a change of machine load touches both sides.
#include <chrono>

namespace pelmar::bench {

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
