#include "calculators/presencecalc/presence_search.h"

#include <gtest/gtest.h>

#include <random>

#include "calculators/common/test_draws.h"
#include "calculators/presencecalc/presence_reference.h"

namespace numidor::calc {
namespace {

// Draws whose numbers may repeat within a draw, as a damaged file gives them.
std::vector<MainNumbers> drawsWithRepeats(int count, int numberMax, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> number(1, numberMax);
  std::vector<MainNumbers> draws(static_cast<std::size_t>(count));
  for (MainNumbers& d : draws) {
    for (int32_t& n : d) n = number(rng);
  }
  return draws;
}

// The branch and bound keeps the plain loops' answer: the first combination
// met with the highest presence, on one thread and on several. Small games
// give long presences, runs over every draw and many ties; ranks 0 and 6 keep
// the first combination and none.
TEST(PresenceSearch, EqualsThePlainLoops) {
  struct Case {
    int k, numberMax, poolSize, m, drawCount;
    bool repeats;
  };
  const std::vector<Case> cases = {
      {5, 12, 12, 2, 60, false},  {5, 50, 20, 2, 300, false}, {5, 50, 50, 3, 40, false},
      {6, 14, 14, 3, 80, false},  {6, 10, 10, 1, 30, false},  {7, 16, 16, 3, 80, false},
      {7, 20, 16, 2, 120, false}, {8, 16, 16, 4, 100, false}, {8, 14, 14, 2, 25, false},
      {9, 18, 18, 4, 100, false}, {9, 15, 15, 2, 40, false},  {9, 16, 16, 3, 60, false},
      {6, 12, 12, 0, 20, false},  {7, 14, 14, 6, 20, false},  {6, 10, 10, 3, 50, true},
      {8, 12, 12, 4, 50, true},
  };
  uint32_t seed = 700;
  for (const Case& c : cases) {
    for (int round = 0; round < 3; ++round) {
      ++seed;
      const std::vector<MainNumbers> draws = c.repeats ? drawsWithRepeats(c.drawCount, c.numberMax, seed)
                                                       : randomDraws(c.drawCount, c.numberMax, seed);
      const std::vector<int32_t> pool = randomPool(c.poolSize, c.numberMax, seed * 7);
      const PresenceFound expected = referencePresenceSearch(draws, pool, c.k, c.m);
      for (int threads : {1, 4}) {
        const PresenceFound got =
            presenceSearch({draws, pool, c.k, c.m, threads, std::chrono::milliseconds(0)});
        EXPECT_EQ(got.combo, expected.combo)
            << "k=" << c.k << " m=" << c.m << " seed=" << seed << " threads=" << threads;
        EXPECT_EQ(got.presence, expected.presence) << "k=" << c.k << " m=" << c.m << " seed=" << seed;
      }
    }
  }
}

// A combination present in every draw back to the oldest reports them all.
TEST(PresenceSearch, RunBackToTheOldestDrawCountsEveryDraw) {
  const std::vector<MainNumbers> draws = {{1, 2, 3, 4, 5}, {1, 2, 6, 7, 8}, {1, 2, 9, 10, 11}};
  const std::vector<int32_t> pool = {9, 1, 2, 6, 3, 4, 30};
  const PresenceFound f = presenceSearch({draws, pool, 5, 2, 1});
  EXPECT_EQ(f.presence, 3);
  EXPECT_EQ(f.combo, (std::vector<int32_t>{9, 1, 2, 6, 3}));  // the first met, in pool order
  // One draw only: the combinations holding two of its numbers have presence 1.
  const std::vector<MainNumbers> one = {{1, 2, 3, 4, 5}};
  EXPECT_EQ(presenceSearch({one, pool, 5, 2, 1}).presence, 1);
  // No draw: nothing to be present in.
  EXPECT_TRUE(presenceSearch({{}, pool, 5, 2, 1}).combo.empty());
}

// Threads share the best: a presence met first in a later subtree must not
// cut an earlier subtree that holds the same presence, which wins the tie.
TEST(PresenceSearch, TieGoesToTheEarlierSubtree) {
  PresenceBest best;
  const std::vector<int32_t> late = {40, 41, 42, 43, 44};
  best.offer(5, 7, late);
  EXPECT_TRUE(best.worthVisiting(5, 3));
  EXPECT_FALSE(best.worthVisiting(5, 7));
  EXPECT_FALSE(best.worthVisiting(5, 9));
  EXPECT_FALSE(best.worthVisiting(4, 0));
  EXPECT_TRUE(best.worthVisiting(6, 9));
  best.offer(5, 8, {{1, 2, 3, 4, 5}});
  EXPECT_EQ(best.snapshot().combo, late);
  best.offer(5, 6, {{6, 7, 8, 9, 10}});
  EXPECT_EQ(best.snapshot().combo, (std::vector<int32_t>{6, 7, 8, 9, 10}));

  // A search whose best was already met by the last subtree still hands back
  // the first combination of that presence.
  const std::vector<MainNumbers> draws = randomDraws(60, 14, 77);
  const std::vector<int32_t> pool = randomPool(14, 14, 78);
  const PresenceFound expected = referencePresenceSearch(draws, pool, 7, 3);
  ASSERT_GT(expected.presence, 0);
  PresenceBest seeded;
  seeded.offer(expected.presence, 0xFFFFFFF0u, late);
  EXPECT_EQ(presenceSearch({draws, pool, 7, 3, 1}, nullptr, &seeded).combo, expected.combo);
}

// Progress counts every combination once, measured or skipped, so the window
// reaches its end; a stop before the start keeps nothing; a pool smaller
// than k visits nothing.
TEST(PresenceSearch, ProgressCoversEveryCombinationAndStopKeepsWhatWasMet) {
  const std::vector<MainNumbers> draws = randomDraws(200, 30, 5);
  const std::vector<int32_t> pool = randomPool(22, 30, 6);
  for (int threads : {1, 3}) {
    SearchMonitor monitor;
    const PresenceFound f =
        presenceSearch({draws, pool, 7, 2, threads, std::chrono::milliseconds(0)}, &monitor);
    EXPECT_EQ(monitor.visited.load(), 170544u) << threads;  // C(22, 7)
    EXPECT_EQ(f.presence, referencePresenceSearch(draws, pool, 7, 2).presence);
  }
  SearchMonitor stopped;
  stopped.stop = true;
  EXPECT_TRUE(presenceSearch({draws, pool, 7, 2, 1}, &stopped).combo.empty());
  SearchMonitor small;
  EXPECT_TRUE(presenceSearch({draws, {1, 2, 3, 4}, 5, 2, 1}, &small).combo.empty());
  EXPECT_EQ(small.visited.load(), 0u);
}

}  // namespace
}  // namespace numidor::calc
