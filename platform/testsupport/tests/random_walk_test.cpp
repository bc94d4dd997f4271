#include "platform/testsupport/random_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace pelmar::test {
namespace {

const std::vector<WalkAction> kActions = {
    {"Type", 2, [](std::uint32_t c) { return std::to_string(c % 100); }},
    {"Calculate", 1, {}},
    {"Issue", 1, {}},
    {"Never", 0, {}},
};

// A seed names one walk on every machine and with every standard library: a seed printed by a
// failing run replays the same steps here.
TEST(RandomWalk, ASeedIsAlwaysTheSameWalk) {
  const Walk walk = RandomWalk(1234, kActions, 6);
  EXPECT_EQ(WalkText(walk), "0.224297686,1.4061958310,2.4074778812,0.4054782450,0.3223564039,0.481734916");
  EXPECT_EQ(RandomWalk(1234, kActions, 6), walk);
  EXPECT_NE(RandomWalk(1235, kActions, 6), walk);
  // A longer walk of the same seed begins with the shorter one.
  const Walk longer = RandomWalk(1234, kActions, 40);
  EXPECT_TRUE(std::equal(walk.begin(), walk.end(), longer.begin()));
  // An action of weight 0 is never drawn.
  for (std::uint64_t seed = 1; seed < 50; ++seed)
    for (const WalkStep& s : RandomWalk(seed, kActions, 30)) ASSERT_NE(s.action, 3u);
  EXPECT_TRUE(RandomWalk(1, {}, 5).empty());
}

// The walk is cut down to the steps the failure needs, in their order, choices kept; the earliest
// steps that can go are dropped first.
TEST(RandomWalk, AFailingWalkIsCutToTheStepsItNeeds) {
  struct Row {
    const char* name;
    std::function<std::string(const Walk&)> play;
    std::string shortest;
  };
  // Fails when a Type with choice 7 comes before an Issue.
  auto typedThenIssued = [](const Walk& w) -> std::string {
    bool typed = false;
    for (const WalkStep& s : w) {
      if (s.action == 0 && s.choice == 7) typed = true;
      if (s.action == 2 && typed) return "issued after 7";
    }
    return "";
  };
  // Fails when the walk holds three Calculates or more.
  auto threeCalculations = [](const Walk& w) -> std::string {
    return std::count_if(w.begin(), w.end(), [](const WalkStep& s) { return s.action == 1; }) >= 3 ? "three" : "";
  };
  const Walk walk = *ParseWalkText("1.0,0.5,0.7,1.1,2.0,0.7,1.2,2.1,1.3,2.2");
  const std::vector<Row> rows = {
      {"an order of two steps", typedThenIssued, "0.7,2.2"},
      {"a count of steps", threeCalculations, "1.1,1.2,1.3"},
      {"every step needed", [](const Walk& w) { return w.size() == 10 ? "all" : ""; }, WalkText(walk)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string failure = row.play(walk);
    ASSERT_FALSE(failure.empty());
    EXPECT_EQ(WalkText(ShortestFailing(walk, row.play, failure)), row.shortest);
    EXPECT_FALSE(failure.empty());
  }
}

TEST(RandomWalk, StepsAreWrittenAndReadBack) {
  EXPECT_EQ(WalkText({{3, 17}, {5, 2}, {0, 4294967295u}}), "3.17,5.2,0.4294967295");
  ASSERT_TRUE(ParseWalkText("3.17,5.2,0.4294967295"));
  EXPECT_EQ(*ParseWalkText("3.17,5.2,0.4294967295"), (Walk{{3, 17}, {5, 2}, {0, 4294967295u}}));
  EXPECT_EQ(ParseWalkText("")->size(), 0u);
  for (const char* bad : {"3", "3.", ".3", "3.4294967296", "a.1", "1.2;3.4", "1.-2", "1.2,,3.4"})
    EXPECT_FALSE(ParseWalkText(bad)) << bad;
  EXPECT_EQ(DescribeWalk({{0, 1234}, {1, 9}, {7, 0}}, kActions), "  1. Type: 34\n  2. Calculate: 9\n  3. (no action 7)\n");
}

// PELMAR_WALK replays one seed or one list of steps, only for the walker PELMAR_WALK_TEST names.
TEST(RandomWalk, PelmarWalkReplaysWhatAFailurePrinted) {
  std::vector<Walk> played;
  auto play = [&](const Walk& w) {
    played.push_back(w);
    return std::string();
  };
  std::size_t walks = 0, steps = 0;
  EXPECT_FALSE(PlayWalks("w", 10, 3, 4, kActions, play, &walks, &steps));
  EXPECT_EQ(walks, 3u);
  EXPECT_EQ(steps, 12u);
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[2], RandomWalk(12, kActions, 4));

  played.clear();
  setenv("PELMAR_WALK", "steps:1.5,2.0", 1);
  setenv("PELMAR_WALK_TEST", "w", 1);
  EXPECT_FALSE(PlayWalks("w", 10, 3, 4, kActions, play));
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(WalkText(played[0]), "1.5,2.0");

  played.clear();
  setenv("PELMAR_WALK", "seed:77", 1);
  EXPECT_FALSE(PlayWalks("w", 10, 3, 4, kActions, play));
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0], RandomWalk(77, kActions, 4));

  played.clear();
  EXPECT_FALSE(PlayWalks("another", 10, 2, 4, kActions, play));
  EXPECT_EQ(played.size(), 2u);

  played.clear();
  auto failsOnIssue = [&](const Walk& w) {
    played.push_back(w);
    for (const WalkStep& s : w)
      if (s.action == 2) return std::string("issued");
    return std::string();
  };
  unsetenv("PELMAR_WALK");
  unsetenv("PELMAR_WALK_TEST");
  std::optional<WalkFailure> found = PlayWalks("w", 1, 100, 8, kActions, failsOnIssue);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->failure, "issued");
  ASSERT_EQ(found->shortest.size(), 1u);
  EXPECT_EQ(found->shortest[0].action, 2u);
  // The failing seed is the first whose walk issues.
  std::uint64_t first = 1;
  auto issues = [](const Walk& w) {
    return std::any_of(w.begin(), w.end(), [](const WalkStep& s) { return s.action == 2; });
  };
  while (!issues(RandomWalk(first, kActions, 8))) ++first;
  EXPECT_EQ(found->seed, first);
  EXPECT_EQ(played.front(), RandomWalk(1, kActions, 8));
}

}  // namespace
}  // namespace pelmar::test
