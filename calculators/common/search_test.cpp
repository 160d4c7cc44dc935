#include "calculators/common/search.h"

#include <gtest/gtest.h>
#include <sched.h>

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
  const std::vector<Case> cases = {
      {5, 4, 2, 120, best},   {5, 6, 3, 64, best},     {6, 4, 2, 65, bestSix},
      {6, 5, 3, 200, bestSix}, {7, 3, 4, 150, best},   {7, 4, 5, 300, best},
      {8, 3, 3, 90, late},     {8, 4, 2, 130, best},   {9, 3, 4, 70, lateLowSentinel},
      {9, 4, 5, 129, best},    {6, 6, 2, 0, best},     {5, 5, 4, 1, late},
      {6, 3, 2, 100, roomy},   {5, 2, 7, 50, best},    {6, 2, 1, 50, bestSix},
      {5, 3, 0, 50, late},
      // Every score 0 (no draw, or a level no draw can match): the rule alone decides.
      {7, 5, 3, 0, late},      {6, 4, 2, 0, bestSix},  {5, 8, 9, 30, best},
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

// Every version of the kernels gives the reference's rows, on row sizes that
// each have a version of their own (1 to 10 vectors of 512 draws, the
// partial vector included) and past them (the loop over words).
TEST(SearchCombinations, EveryKernelEqualsTheReference) {
  struct Size {
    int drawCount;
    int comboSize;
    int presenceRank;
    KeepRule rule;
  };
  const KeepRule bestSix{30, Better::higher, 0, false};
  const KeepRule best{30, Better::higher, 0, true};
  const KeepRule late{30, Better::lower, 1000, true};
  const std::vector<Size> sizes = {
      {1, 6, 2, late},      {63, 5, 2, best},      {64, 6, 3, bestSix},  {65, 7, 2, late},
      {511, 6, 4, best},    {513, 8, 3, late},     {1100, 5, 5, best},   {2575, 6, 3, bestSix},
      {3000, 2, 2, late},   {4000, 3, 2, best},    {5000, 8, 4, late},   {5121, 6, 3, bestSix},
      {6000, 7, 2, best},
  };
  uint32_t seed = 100;
  for (const Size& c : sizes) {
    ++seed;
    const std::vector<MainNumbers> draws = randomDraws(c.drawCount, 49, seed);
    const std::vector<int32_t> pool = randomPool(c.comboSize + 4, 49, seed);
    const std::vector<PlainRow> expected = referenceSearch(draws, pool, c.comboSize, c.presenceRank, c.rule);
    for (LeafKernel kernel : {LeafKernel::generic, LeafKernel::popcnt, LeafKernel::avx2, LeafKernel::avx512}) {
      if (!leafKernelAvailable(kernel)) continue;
      for (int threads : {1, 3}) {
        SearchSpec task{draws, pool, c.comboSize, c.presenceRank, c.rule, threads, kernel};
        EXPECT_EQ(plainRows(searchCombinations(task).rows, c.comboSize), expected)
            << leafKernelName(kernel) << " draws=" << c.drawCount << " k=" << c.comboSize
            << " m=" << c.presenceRank << " threads=" << threads;
      }
    }
  }
}

// Many threads over many combinations for a small table: the bar the threads
// share must never cost the result a row, ties at the last row included.
TEST(SearchCombinations, ThreadsSharingTheirBarKeepEveryRow) {
  for (uint32_t seed : {77u, 78u, 79u}) {
    const std::vector<MainNumbers> draws = randomDraws(120, 49, seed);
    const std::vector<int32_t> pool = randomPool(14, 49, seed + 10);
    for (int capacity : {1, 7, 25, 200}) {
      for (const KeepRule& rule : {KeepRule{capacity, Better::higher, 0, true},
                                   KeepRule{capacity, Better::lower, 1000, true},
                                   KeepRule{capacity, Better::higher, 0, false, false}}) {
        for (int m : {2, 4}) {
          const std::vector<PlainRow> expected = referenceSearch(draws, pool, 6, m, rule);
          for (int threads : {2, 5, 8}) {
            EXPECT_EQ(plainRows(searchCombinations({draws, pool, 6, m, rule, threads}).rows, 6), expected)
                << "seed=" << seed << " capacity=" << capacity << " m=" << m << " threads=" << threads
                << " better=" << static_cast<int>(rule.better) << " later wins=" << rule.laterWinsTies;
          }
        }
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

// With no draw every score is 0: the table is what it would be after every
// combination was offered in order, whatever the rule, without visiting them.
TEST(SearchCombinations, NoDrawKeepsWhatTheTableKeepsOfZeroScores) {
  const std::vector<KeepRule> rules = {
      {40, Better::higher, 0, true},          {40, Better::higher, 0, false},  // size 6 wants a score above 0
      {40, Better::lower, 1000, true},        {40, Better::higher, 0, true, false},
      {500, Better::lower, 1000, true},  // more room than combinations
  };
  for (const KeepRule& rule : rules) {
    for (int k : {5, 6}) {
      const std::vector<int32_t> pool = randomPool(k + 4, 49, static_cast<uint32_t>(k));
      KeptTable all(rule);
      uint64_t order = 0;
      std::vector<int> pos = {0, 1, 2, 3, 4, 5};
      pos.resize(static_cast<std::size_t>(k));
      for (;;) {
        uint64_t set = 0;
        for (int q : pos) set |= uint64_t{1} << pool[static_cast<std::size_t>(q)];
        all.offer(set, 0, order++);
        int j = k - 1;
        while (j >= 0 && pos[j] == static_cast<int>(pool.size()) - k + j) --j;
        if (j < 0) break;
        ++pos[j];
        for (int i = j + 1; i < k; ++i) pos[i] = pos[i - 1] + 1;
      }
      const SearchResult got = searchCombinations({{}, pool, k, 3, rule, 2});
      EXPECT_EQ(plainRows(got.rows, k), plainRows(all.rows(), k))
          << "k=" << k << " cap=" << rule.capacity << " fill=" << rule.fillScore;
      EXPECT_EQ(got.visited, order);
    }
  }
  // 121 399 651 100 combinations of 12 in a pool of 50 are not visited one by
  // one: the last of them heads the table.
  std::vector<int32_t> fifty(50);
  for (int n = 1; n <= 50; ++n) fifty[static_cast<std::size_t>(n - 1)] = n;
  const SearchResult big = searchCombinations({{}, fifty, 12, 4, {5000, Better::higher, 0, true}, 2});
  EXPECT_EQ(big.visited, 121399651100u);
  ASSERT_EQ(big.rows.size(), 5000u);
  EXPECT_EQ(numbersOf(big.rows[0].numbers), (std::vector<int32_t>{39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50}));
  EXPECT_EQ(numbersOf(big.rows[1].numbers), (std::vector<int32_t>{38, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50}));
}

TEST(SearchCombinations, PoolSmallerThanTheSizeLeavesTheTableAsReset) {
  const std::vector<MainNumbers> draws = randomDraws(10, 49, 5);
  SearchSpec task{draws, {1, 2, 3, 4}, 5, 2, {3, Better::lower, 10000, true}, 2};
  const SearchResult got = searchCombinations(task);
  EXPECT_EQ(got.visited, 0u);
  ASSERT_EQ(got.rows.size(), 3u);
  EXPECT_EQ(got.rows[2], (KeptRow{0, 10000, 0}));
}

// Pools the search cannot number (a number outside 1..63 or twice) leave the
// table as reset too.
TEST(SearchCombinations, PoolOfNumbersOutsideTheSetsOrRepeatedLeavesTheTableAsReset) {
  const std::vector<MainNumbers> draws = randomDraws(10, 49, 5);
  const KeptTable reset({3, Better::higher, 0, true});
  for (const std::vector<int32_t>& pool : std::vector<std::vector<int32_t>>{
           {0, 1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 64}, {1, 2, 3, 3, 4, 5}, {7, 1, 2, 3, 4, 7}}) {
    const SearchResult got = searchCombinations({draws, pool, 5, 2, reset.rule(), 2});
    EXPECT_EQ(got.visited, 0u);
    EXPECT_EQ(got.rows, reset.rows());
  }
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

// The pool of threads follows the CPUs the process may run on (taskset, a
// container), read for the calling thread: here one CPU, then two.
TEST(ThreadCount, FollowsTheCpusTheProcessMayUse) {
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c) {
    if (CPU_ISSET(c, &saved)) cpus.push_back(c);
  }
  EXPECT_EQ(threadCount(0), static_cast<int>(cpus.size()));
  for (std::size_t allowed : {std::size_t{1}, std::size_t{2}}) {
    if (cpus.size() < allowed) continue;
    cpu_set_t mask;
    CPU_ZERO(&mask);
    for (std::size_t i = 0; i < allowed; ++i) CPU_SET(cpus[i], &mask);
    ASSERT_EQ(sched_setaffinity(0, sizeof mask, &mask), 0);
    EXPECT_EQ(threadCount(0), static_cast<int>(allowed));
    EXPECT_EQ(searchThreads(0, 49, 8, 2575), static_cast<int>(allowed));
    // A search started under the mask still gives the one-thread rows.
    const std::vector<MainNumbers> draws = randomDraws(1100, 49, 21);
    const std::vector<int32_t> pool = randomPool(45, 49, 22);
    const KeepRule rule{50, Better::higher, 0, true};
    EXPECT_EQ(searchCombinations({draws, pool, 5, 3, rule, 0}).rows,
              searchCombinations({draws, pool, 5, 3, rule, 1}).rows);
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
  EXPECT_EQ(threadCount(3), 3);
}

// A search too short to share runs on one thread unless a count is asked for.
TEST(SearchThreads, ShortSearchesTakeOneThread) {
  EXPECT_EQ(searchThreads(0, 30, 6, 1000), 1);
  EXPECT_EQ(searchThreads(0, 20, 8, 2575), 1);
  EXPECT_EQ(searchThreads(2, 30, 6, 1000), 2);
  EXPECT_EQ(searchThreads(0, 49, 6, 2575), threadCount(0));
  EXPECT_EQ(searchThreads(0, 46, 8, 5000), threadCount(0));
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
