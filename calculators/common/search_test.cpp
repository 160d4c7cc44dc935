#include "calculators/common/search.h"

#include <gtest/gtest.h>

#include "calculators/common/reference_search.h"
#include "calculators/common/test_draws.h"

namespace numidor::calc {
namespace {

struct Case {
  int comboSize;
  int extraPool;  // pool = comboSize + extraPool numbers
  int presenceRank;
  int drawCount;
  KeepRule rule;
};

std::string describe(const Case& c, uint32_t seed, int threads) {
  return "k=" + std::to_string(c.comboSize) + " pool+" + std::to_string(c.extraPool) +
         " m=" + std::to_string(c.presenceRank) + " draws=" + std::to_string(c.drawCount) +
         " cap=" + std::to_string(c.rule.capacity) + " seed=" + std::to_string(seed) +
         " threads=" + std::to_string(threads);
}

// The fast search gives the reference's rows, ties and unfilled rows included,
// with one thread and with several.
TEST(SearchCombinations, EqualsTheReference) {
  const KeepRule best{40, Better::higher, 0, true};
  const KeepRule bestSix{40, Better::higher, 0, false};
  const KeepRule late{40, Better::lower, 1000, true};
  const KeepRule lateLowSentinel{25, Better::lower, 2, true};
  const KeepRule roomy{5000, Better::higher, 0, true};
  const KeepRule earlierWins{40, Better::higher, 0, true, false};
  const std::vector<Case> cases = {
      {5, 4, 2, 120, best},   {5, 6, 3, 64, best},     {6, 4, 2, 65, bestSix},
      {6, 5, 3, 200, bestSix}, {7, 3, 4, 150, best},   {7, 4, 5, 300, best},
      {8, 3, 3, 90, late},     {8, 4, 2, 130, best},   {9, 3, 4, 70, lateLowSentinel},
      {9, 4, 5, 129, best},    {6, 6, 2, 0, best},     {5, 5, 4, 1, late},
      {6, 3, 2, 100, roomy},   {5, 2, 7, 50, best},    {6, 2, 1, 50, bestSix},
      {5, 3, 0, 50, late},
      // Every score 0 (no draw, or a level no draw can match): the rule alone decides.
      {7, 5, 3, 0, late},      {6, 4, 2, 0, bestSix},  {6, 6, 0, 100, earlierWins},
      {5, 5, 3, 0, earlierWins}, {5, 8, 9, 30, best},
  };
  uint32_t seed = 1;
  for (const Case& c : cases) {
    for (int numberMax : {49, 50}) {
      ++seed;
      const std::vector<MainNumbers> draws = randomDraws(c.drawCount, numberMax, seed);
      // A pool of frequent-ish numbers makes high match levels score.
      const std::vector<int32_t> pool = randomPool(c.comboSize + c.extraPool, numberMax, seed * 7);
      const std::vector<PlainRow> expected =
          referenceSearch(draws, pool, c.comboSize, c.presenceRank, c.rule);
      for (int threads : {1, 3}) {
        SearchSpec task{draws, pool, c.comboSize, c.presenceRank, c.rule, threads};
        const SearchResult got = searchCombinations(task);
        EXPECT_EQ(plainRows(got.rows, c.comboSize), expected) << describe(c, seed, threads);
        EXPECT_EQ(got.visited, static_cast<uint64_t>(combinationCount(static_cast<int>(pool.size()), c.comboSize)));
        EXPECT_FALSE(got.stopped);
      }
    }
  }
}

// Damaged draws: a number twice in a draw counts twice, zeros and numbers past
// the game never match, as a slot-by-slot comparison has it.
TEST(SearchCombinations, DamagedDrawsCountSlotBySlot) {
  std::vector<MainNumbers> draws = randomDraws(80, 49, 99);
  draws[3] = {7, 7, 12, 0, 60};
  draws[70] = {7, 7, 7, 12, 12};
  draws[71] = {0, 0, 0, 0, 0};
  const std::vector<int32_t> pool = {7, 12, 1, 2, 3, 4, 5, 6, 8, 9};
  for (int m = 2; m <= 5; ++m) {
    const KeepRule rule{60, Better::higher, 0, true};
    SearchSpec task{draws, pool, 6, m, rule, 2};
    EXPECT_EQ(plainRows(searchCombinations(task).rows, 6), referenceSearch(draws, pool, 6, m, rule))
        << "m=" << m;
  }
}

TEST(SearchCombinations, PoolSmallerThanTheSizeLeavesTheTableAsReset) {
  const std::vector<MainNumbers> draws = randomDraws(10, 49, 5);
  SearchSpec task{draws, {1, 2, 3, 4}, 5, 2, {3, Better::lower, 10000, true}, 2};
  const SearchResult got = searchCombinations(task);
  EXPECT_EQ(got.visited, 0u);
  ASSERT_EQ(got.rows.size(), 3u);
  EXPECT_EQ(got.rows[2], (KeptRow{0, 10000, 0}));
}

TEST(SearchCombinations, StopEndsTheSearchWithTheRowsKeptSoFar) {
  const std::vector<MainNumbers> draws = randomDraws(100, 49, 8);
  const std::vector<int32_t> pool = randomPool(30, 49, 9);
  SearchMonitor monitor;
  monitor.stop = true;
  SearchSpec task{draws, pool, 6, 3, {16000, Better::higher, 0, false}, 2};
  const SearchResult got = searchCombinations(task, &monitor);
  EXPECT_TRUE(got.stopped);
  EXPECT_LT(got.visited, 593775u);
  EXPECT_EQ(got.rows.size(), 16000u);
}

TEST(CombinationCount, MatchesTheCounts) {
  EXPECT_EQ(combinationCount(32, 6), 906192.0);
  EXPECT_EQ(combinationCount(46, 12), 38910617655.0);
  EXPECT_EQ(combinationCount(40, 12), 5586853480.0);
  EXPECT_EQ(combinationCount(4, 5), 0.0);
  EXPECT_EQ(combinationCount(5, 5), 1.0);
}

}  // namespace
}  // namespace numidor::calc
