// The direct combination search of the batch calculators.
//
// Every combination of comboSize numbers taken from the pool (enumerated by pool
// position, lexicographically: positions 1 2 3 4 5 6, then 1 2 3 4 5 7, ...) gets
// its score, the number of draws of the interval whose five main numbers hold
// exactly presenceRank of its numbers (0 for a presenceRank outside 2..5), and
// is offered to a KeptTable. The result is the table a plain one-thread scan in
// that order would leave, ties included, whatever the thread count.
//
// How: the draws are bitsets (draw_sets.h), the hit counts of every draw are
// carried down the enumeration (one bit-sliced addition per level), and the
// last two numbers are one loop nest (leaf_score.h): for the next-to-last
// number the draws with exactly m hits and with m - 1, then for each last
// number a popcount over the interval. Only the scores that reach the table's
// bar are offered. The enumeration is cut into tasks by its first positions;
// threads take tasks in order, each fills its own table, and the tables are
// merged by (score, order).
//
// When every score is 0 (no draw in the interval, a presenceRank outside
// 2..5 or above the combination size) the result follows from the keep rule
// alone: only the combinations that end in the table are offered, and the
// draws are never looked at.
//
// A stop (monitor.stop) ends the search within a few thousand combinations; the
// result then holds the best rows among the combinations scored so far (with
// several threads these are not exactly a prefix of the enumeration).
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "calculators/common/draw_sets.h"
#include "calculators/common/kept_table.h"
#include "calculators/common/leaf_score.h"

namespace numidor::calc {

struct SearchSpec {
  std::span<const MainNumbers> draws;  // the interval, oldest first
  std::vector<int32_t> pool;           // distinct numbers 1..63, in enumeration order
  int comboSize = 0;
  int presenceRank = 0;
  KeepRule rule;
  int threads = 0;  // 0: as many as the work is worth, at most one per CPU the process may use
  LeafKernel kernel = bestLeafKernel();
};

// Shared between a running search and whoever watches it (the progress window).
class SearchMonitor {
 public:
  std::atomic<uint64_t> visited{0};  // combinations taken so far
  std::atomic<bool> stop{false};     // set to end the search early

  // The combination that entered a table last (as far as the watcher can tell).
  void publishKept(uint64_t numbers, int32_t score);
  bool lastKept(uint64_t& numbers, int32_t& score) const;

 private:
  mutable std::mutex mutex_;
  bool hasKept_ = false;
  uint64_t keptNumbers_ = 0;
  int32_t keptScore_ = 0;
};

struct SearchResult {
  std::vector<KeptRow> rows;  // capacity rows, table order
  uint64_t visited = 0;       // combinations scored
  bool stopped = false;
};

SearchResult searchCombinations(const SearchSpec& task, SearchMonitor* monitor = nullptr);

// C(n, k) as a double (0 when k < 0 or n < k): the count of a direct search.
double combinationCount(int n, int k);

// Threads to use for a request of `threads` (0: one per CPU the process may run on).
int threadCount(int threads);

// Threads a search of these sizes takes for a request of `threads`: the
// request when it names a count, else one for a search too short to share,
// threadCount(0) otherwise.
int searchThreads(int threads, int poolSize, int comboSize, int drawCount);

}  // namespace numidor::calc
