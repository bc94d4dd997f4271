/*
 * Builds seeded walks, shrinks a failing walk, writes walks as text and reads them back, and plays
 * a range of seeds or the walk PELMAR_WALK names. PlayWalks draws each seed's walk with RandomWalk
 * and plays it. On the first failure it hands the walk to ShortestFailing. RunWalks turns that
 * result into one test failure, whose replay text WalkText writes and AskedOf reads back through
 * ParseWalkText.
 */
#include "platform/testsupport/random_walk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>

namespace pelmar::test {

Walk RandomWalk(std::uint64_t seed, const std::vector<WalkAction>& actions, std::size_t length) {
  Walk walk;
  if (actions.empty()) return walk;
  // The generator and the draws are spelled out (not std::discrete_distribution) so that a seed
  // gives the same walk with every standard library.
  std::mt19937_64 random(seed);
  std::uint64_t total = 0;
  for (const WalkAction& a : actions) total += a.weight;
  for (std::size_t i = 0; i < length && total > 0; ++i) {
    // Each step takes two draws, the action and then the choice, so a longer walk of a seed begins
    // with the shorter one. The pick walks down the weights. With weights 2,1,1,0 (total 4), a
    // pick of 3 skips action 0 (3 to 1) and action 1 (1 to 0) and lands on action 2. A weight of 0
    // is never landed on.
    std::uint64_t pick = random() % total;
    std::size_t action = 0;
    while (pick >= actions[action].weight) pick -= actions[action++].weight;
    walk.push_back({action, static_cast<std::uint32_t>(random() >> 32)});
  }
  return walk;
}

Walk ShortestFailing(Walk walk, const PlayWalk& play, std::string& failure) {
  // Cut chunks of halving size; after a full pass at size one with nothing dropped, the walk is
  // as short as dropping steps makes it.
  for (std::size_t chunk = walk.size() / 2; chunk >= 1;) {
    bool dropped = false;
    for (std::size_t start = 0; start + chunk <= walk.size();) {
      Walk shorter(walk.begin(), walk.begin() + static_cast<std::ptrdiff_t>(start));
      shorter.insert(shorter.end(), walk.begin() + static_cast<std::ptrdiff_t>(start + chunk), walk.end());
      std::string why = play(shorter);
      if (!why.empty()) {
        // start stays put after a drop, so the steps that slid into its place are tried next.
        walk = std::move(shorter);
        failure = std::move(why);
        dropped = true;
      } else {
        start += chunk;
      }
    }
    if (chunk == 1 && !dropped) break;
    if (chunk > 1) chunk /= 2;
  }
  return walk;
}

std::string WalkText(const Walk& walk) {
  std::string text;
  for (const WalkStep& s : walk) {
    if (!text.empty()) text += ',';
    text += std::to_string(s.action) + '.' + std::to_string(s.choice);
  }
  return text;
}

std::optional<Walk> ParseWalkText(const std::string& text) {
  Walk walk;
  std::istringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    const std::size_t dot = item.find('.');
    // An item with no dot, nothing before the dot or nothing after it is refused, as is an empty
    // item between two commas.
    if (dot == std::string::npos || dot == 0 || dot + 1 == item.size()) return std::nullopt;
    for (std::size_t i = 0; i < item.size(); ++i)
      if (i != dot && (item[i] < '0' || item[i] > '9')) return std::nullopt;
    try {
      const unsigned long long action = std::stoull(item.substr(0, dot));
      const unsigned long long choice = std::stoull(item.substr(dot + 1));
      // A choice above 32 bits is refused here, and a number too large even for stoull throws and
      // is refused below.
      if (choice > UINT32_MAX) return std::nullopt;
      walk.push_back({static_cast<std::size_t>(action), static_cast<std::uint32_t>(choice)});
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  return walk;
}

std::string DescribeWalk(const Walk& walk, const std::vector<WalkAction>& actions) {
  std::string text;
  for (std::size_t i = 0; i < walk.size(); ++i) {
    const WalkStep& s = walk[i];
    text += "  " + std::to_string(i + 1) + ". ";
    if (s.action >= actions.size()) {
      text += "(no action " + std::to_string(s.action) + ")\n";
      continue;
    }
    const WalkAction& a = actions[s.action];
    text += a.name + ": " + (a.describe ? a.describe(s.choice) : std::to_string(s.choice)) + "\n";
  }
  return text;
}

namespace {

// What PELMAR_WALK asks of this walker: nothing (play the range), one seed, or one list of steps.
struct Asked {
  std::optional<std::uint64_t> seed;
  std::optional<Walk> steps;
};

Asked AskedOf(const std::string& walker) {
  Asked asked;
  const char* walk = std::getenv("PELMAR_WALK");
  const char* only = std::getenv("PELMAR_WALK_TEST");
  // An unset or empty PELMAR_WALK, or a PELMAR_WALK_TEST naming another walker, leaves both fields
  // empty, so the seed range is played.
  if (!walk || !*walk || (only && *only && walker != only)) return asked;
  const std::string text = walk;
  // A malformed value adds a test failure but leaves asked empty, so the seed range is still
  // played.
  if (text.rfind("seed:", 0) == 0) {
    try {
      asked.seed = std::stoull(text.substr(5));
    } catch (const std::exception&) {
      ADD_FAILURE() << "PELMAR_WALK=" << text << ": no seed";
    }
  } else if (text.rfind("steps:", 0) == 0) {
    asked.steps = ParseWalkText(text.substr(6));
    if (!asked.steps) ADD_FAILURE() << "PELMAR_WALK=" << text << ": steps are action.choice, comma separated";
  } else {
    ADD_FAILURE() << "PELMAR_WALK=" << text << ": give seed:N or steps:A.C,A.C";
  }
  return asked;
}

}  // namespace

std::optional<WalkFailure> PlayWalks(const std::string& walker, std::uint64_t first, std::size_t count,
                                     std::size_t length, const std::vector<WalkAction>& actions,
                                     const PlayWalk& play, std::size_t* walks, std::size_t* steps) {
  const Asked asked = AskedOf(walker);
  auto played = [&](const Walk& w) {
    if (walks) ++*walks;
    if (steps) *steps += w.size();
  };
  if (asked.steps) {
    // A given list of steps is played once, is not cut down, and is reported with seed 0.
    played(*asked.steps);
    std::string failure = play(*asked.steps);
    if (failure.empty()) return std::nullopt;
    return WalkFailure{0, *asked.steps, failure};
  }
  const std::uint64_t from = asked.seed.value_or(first);
  const std::size_t n = asked.seed ? 1 : count;
  // PELMAR_WALK=seed:N plays that one seed in place of the range.
  for (std::uint64_t seed = from; seed < from + n; ++seed) {
    Walk walk = RandomWalk(seed, actions, length);
    played(walk);
    std::string failure = play(walk);
    if (failure.empty()) continue;
    // The cutting down calls play directly, so its plays are not counted in walks or steps.
    Walk shortest = ShortestFailing(std::move(walk), play, failure);
    return WalkFailure{seed, std::move(shortest), std::move(failure)};
  }
  return std::nullopt;
}

void RunWalks(const std::string& walker, std::uint64_t first, std::size_t count, std::size_t length,
              const std::vector<WalkAction>& actions, const PlayWalk& play) {
  std::optional<WalkFailure> found = PlayWalks(walker, first, count, length, actions, play);
  if (!found) return;
  // A seed of 0 is reported as the walk given.
  ADD_FAILURE() << walker << ": " << (found->seed ? "the walk of seed " + std::to_string(found->seed) : "the walk given")
                << " failed: " << found->failure << "\nThe shortest walk that still fails ("
                << found->shortest.size() << " steps):\n"
                << DescribeWalk(found->shortest, actions) << "Replay it with PELMAR_WALK_TEST=" << walker
                << " PELMAR_WALK=steps:" << WalkText(found->shortest);
}

}  // namespace pelmar::test
