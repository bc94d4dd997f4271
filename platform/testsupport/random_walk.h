#pragma once
// Seeded random walks over what a user does, for end-to-end tests that play the roads no table
// lists.
//
// A walker names its actions (type a sum insured, answer a calculation with a status, Issue, ...)
// and plays a walk from a fresh start: a list of steps, each an action and a number the action turns
// into its own choice (which value to type, which answer the server gives). The walk of a seed is
// always the same, and a choice keeps its meaning when other steps are dropped, so a failing walk
// can be cut down to the shortest list of steps that still fails, replayed and turned into a table
// row.
//
// RunWalks plays the walks of a range of seeds and, at the first failure, fails the test with the
// seed, what went wrong and the shortest walk that still fails, written as text that PELMAR_WALK
// takes back:
//   PELMAR_WALK=seed:1234            replays the walk of seed 1234 alone (and cuts it down);
//   PELMAR_WALK=steps:3.17,5.2,0.9   replays exactly these steps (action.choice), nothing else.
// A test names its walker so that a PELMAR_WALK meant for one walker is not played by another:
// PELMAR_WALK_TEST=<the test's name> restricts it (unset: every walker of the program takes it).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelmar::test {

struct WalkStep {
  std::size_t action = 0;
  std::uint32_t choice = 0;
  bool operator==(const WalkStep&) const = default;
};

using Walk = std::vector<WalkStep>;

struct WalkAction {
  std::string name;
  // How often the action is chosen, against the others' weights.
  unsigned weight = 1;
  // Names the choice for the report ("53000", "declined (status 1)"); unset: the number.
  std::function<std::string(std::uint32_t choice)> describe;
};

// Plays a walk from a fresh start; returns what went wrong, or an empty text when every check held.
// A play may also end the walk early with a failure at the step that broke.
using PlayWalk = std::function<std::string(const Walk& walk)>;

// The walk of a seed: `length` steps, actions drawn by weight, choices uniform.
Walk RandomWalk(std::uint64_t seed, const std::vector<WalkAction>& actions, std::size_t length);

// Drops steps from a failing walk while it still fails (chunks first, then single steps, until no
// single step can go). `failure` is updated to the failure of the walk returned.
Walk ShortestFailing(Walk walk, const PlayWalk& play, std::string& failure);

// "3.17,5.2": the form PELMAR_WALK=steps: takes back.
std::string WalkText(const Walk& walk);
std::optional<Walk> ParseWalkText(const std::string& text);

// One line per step: "  3. Calculate: declined (status 1)".
std::string DescribeWalk(const Walk& walk, const std::vector<WalkAction>& actions);

struct WalkFailure {
  std::uint64_t seed = 0;  // 0 for a walk given as steps
  Walk shortest;
  std::string failure;
};

// Plays the walks of seeds first .. first + count - 1 (or what PELMAR_WALK names) and returns the
// first failure, cut down; nullopt when every walk held. `walks` and `steps`, when given, count what
// was played (the cutting down not included).
std::optional<WalkFailure> PlayWalks(const std::string& walker, std::uint64_t first, std::size_t count,
                                     std::size_t length, const std::vector<WalkAction>& actions,
                                     const PlayWalk& play, std::size_t* walks = nullptr,
                                     std::size_t* steps = nullptr);

// PlayWalks inside a test: a failure is a test failure that names the seed, what went wrong, the
// shortest walk step by step and the PELMAR_WALK text that replays it.
void RunWalks(const std::string& walker, std::uint64_t first, std::size_t count, std::size_t length,
              const std::vector<WalkAction>& actions, const PlayWalk& play);

}  // namespace pelmar::test
