/*
 * Compares extendStoredList with a plain reference search on seeded random draws, so a failing
 * case can be repeated from its printed seed. The stored entries are made to overlap, which leads
 * different entries to the same combination and exercises the duplicate test and the return of
 * dropped rows. Further tests cover an empty list, an early stop, and damaged entries, which must
 * act exactly like unfilled rows.
 */
#include "calculators/common/extension.h"

#include <gtest/gtest.h>

#include <random>

#include "calculators/common/reference_search.h"
#include "calculators/common/test_draws.h"

namespace numidor::calc {
namespace {

// Stored entries that overlap a lot, so that many extensions meet again.
std::vector<std::vector<int32_t>> overlappingEntries(int count, int size, int numberMax, uint32_t seed) {
  // Entries made from one base share all but at most two numbers. From the base 1 to 6, the
  // entries 1 2 3 4 5 9 and 1 2 3 4 5 12 both extend to 1 2 3 4 5 9 12.
  std::mt19937 rng(seed);
  std::vector<std::vector<int32_t>> entries;
  std::vector<int32_t> base = randomPool(size, numberMax, seed);
  for (int i = 0; i < count; ++i) {
    std::vector<int32_t> e = base;
    // Swap one number for another the entry lacks.
    std::uniform_int_distribution<int> slot(0, size - 1), number(1, numberMax);
    int n;
    // Drawing again until the number is new keeps the entry free of repeats; it ends only if size
    // is below numberMax.
    do n = number(rng); while (std::find(e.begin(), e.end(), n) != e.end());
    e[slot(rng)] = n;
    // About one entry in three becomes the next base, so the list drifts away from its start while
    // neighbours stay close.
    if (rng() % 3 == 0) base = e;
    entries.push_back(e);
  }
  return entries;
}

// Equal to the literal loops, re-entry after eviction included: small tables
// evict constantly, and overlapping entries reach evicted combinations again.
TEST(ExtendStoredList, EqualsTheReference) {
  struct Case {
    int storedSize;
    int entries;
    int presenceRank;
    int drawCount;
    KeepRule rule;
  };
  // The case with capacity 5000 gets at most 15 * 41 = 615 combinations, so none can be pushed
  // out; its 64 draws fill exactly one word of a set. The first case offers over a thousand to 20
  // rows.
  const std::vector<Case> cases = {
      {6, 30, 3, 150, {20, Better::higher, 0, true}},
      {6, 40, 2, 80, {60, Better::higher, 0, true}},
      {7, 25, 4, 200, {15, Better::higher, 0, true}},
      {8, 20, 5, 300, {30, Better::lower, 10000, true}},
      {9, 15, 3, 64, {5000, Better::higher, 0, true}},
      {10, 12, 2, 100, {10, Better::lower, 10000, true}},
      {6, 20, 3, 0, {25, Better::higher, 0, true}},   // no draws: every score 0
      {6, 20, 9, 50, {25, Better::higher, 0, true}},  // level outside 2..5
  };
  uint32_t seed = 100;
  // Summed over all the cases by the reference search, as a single case need not bring any
  // combination back.
  int reentries = 0;
  for (const Case& c : cases) {
    for (int numberMax : {49, 50}) {
      ++seed;
      const std::vector<MainNumbers> draws = randomDraws(c.drawCount, numberMax, seed);
      std::vector<std::vector<int32_t>> entries = overlappingEntries(c.entries, c.storedSize, numberMax, seed);
      entries.push_back(std::vector<int32_t>(static_cast<std::size_t>(c.storedSize), 0));  // unfilled row
      const ExtensionSpec task{draws, entries, numberMax, c.presenceRank, c.rule};
      const SearchResult got = extendStoredList(task);
      EXPECT_EQ(plainRows(got.rows, c.storedSize + 1),
                referenceExtension(draws, entries, numberMax, c.presenceRank, c.rule, &reentries))
          << "k=" << c.storedSize + 1 << " seed=" << seed;
      // The unfilled row counts as visited although it yields nothing.
      EXPECT_EQ(got.visited, entries.size());
    }
  }
  EXPECT_GT(reentries, 0);  // the cases do bring dropped combinations back
}

TEST(ExtendStoredList, NoEntryAndStop) {
  const std::vector<MainNumbers> draws = randomDraws(30, 49, 3);
  const KeepRule rule{5000, Better::higher, 0, true};
  const SearchResult empty = extendStoredList({draws, {}, 49, 3, rule});
  // With nothing offered, the table still returns its full capacity of rows, in their starting
  // state.
  EXPECT_EQ(empty.rows.size(), 5000u);
  EXPECT_EQ(empty.rows.front(), (KeptRow{0, 0, 0}));

  const std::vector<std::vector<int32_t>> entries = overlappingEntries(10, 6, 49, 4);
  SearchMonitor monitor;
  // Set before the call: the flag is read ahead of the first entry, so none of the ten is begun.
  monitor.stop = true;
  const SearchResult stopped = extendStoredList({draws, entries, 49, 3, rule}, &monitor);
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(stopped.visited, 0u);
}

// A damaged entry (a number out of 1..numberMax or twice) yields nothing, as an
// unfilled row, whoever read the list: numbers past 63 cannot even be held.
TEST(ExtendStoredList, DamagedEntriesYieldNothing) {
  const std::vector<MainNumbers> draws = randomDraws(120, 49, 21);
  const KeepRule rule{40, Better::higher, 0, true};
  const std::vector<std::vector<int32_t>> good = overlappingEntries(12, 6, 49, 22);
  std::vector<std::vector<int32_t>> salted = good, blanked = good;
  const std::vector<int32_t> zeros(6, 0);
  // The numbers 50, 64 and 1000 are above the game's 49, and the last two would also shift past a
  // 64-bit set. The others are a negative number, a zero among real numbers, and a 7 given twice.
  for (const std::vector<int32_t>& bad : {std::vector<int32_t>{1, 2, 3, 4, 5, 50},
                                          std::vector<int32_t>{1, 2, 3, 4, 5, 64},
                                          std::vector<int32_t>{1, 2, 3, 4, 5, 1000},
                                          std::vector<int32_t>{-1, 2, 3, 4, 5, 6},
                                          std::vector<int32_t>{0, 2, 3, 4, 5, 6},
                                          std::vector<int32_t>{7, 7, 3, 4, 5, 6}}) {
    // Both lists grow at the same place, so the good entries keep the same order and positions.
    // Good entries follow the bad ones, which shows that the run carries on past them.
    salted.insert(salted.begin() + 2, bad);
    blanked.insert(blanked.begin() + 2, zeros);
  }
  const SearchResult got = extendStoredList({draws, salted, 49, 3, rule});
  // The reference sees zeros where the search sees damage, so equal rows mean that the damaged
  // entries added nothing.
  EXPECT_EQ(plainRows(got.rows, 7), referenceExtension(draws, blanked, 49, 3, rule));
  EXPECT_EQ(got.visited, salted.size());
}

TEST(ValidStoredEntry, RangeRepeatsAndUnfilledRows) {
  struct Row {
    std::vector<int32_t> entry;
    int numberMax;
    bool valid;
  };
  // The same six numbers ending in 50 fail for a game of 49 and pass for one of 50. Zeros pass
  // only when the whole entry is zero.
  const std::vector<Row> rows = {
      {{1, 2, 3, 4, 5, 49}, 49, true}, {{1, 2, 3, 4, 5, 50}, 49, false},
      {{1, 2, 3, 4, 5, 50}, 50, true}, {{1, 2, 3, 4, 4, 6}, 49, false},
      {{0, 0, 0, 0, 0, 0}, 49, true},  {{0, 2, 3, 4, 5, 6}, 49, false},
      {{-3, 2, 3, 4, 5, 6}, 49, false},
  };
  // Printing entry[5] is in range because each row above has six numbers.
  for (const Row& r : rows) EXPECT_EQ(validStoredEntry(r.entry, r.numberMax), r.valid) << r.entry[5];
}

}  // namespace
}  // namespace numidor::calc
