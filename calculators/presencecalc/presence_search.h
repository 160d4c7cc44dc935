// presencecalc's search: the combination present at the winnings for the
// longest run of recent draws.
//
// The presence of a combination is the number of consecutive draws, from the
// newest back, whose five main numbers hold at least presenceRank of its
// numbers; a run that reaches back past the oldest draw counts every draw.
// Among the combinations of comboSize numbers of a pool, enumerated by pool
// position (positions 1 2 3 4 5, then 1 2 3 4 6, ...), the search keeps the
// first one met with the highest presence, and none when every presence is 0.
//
// How: branch and bound. A partial combination can reach no draw beyond the
// first one that its hits so far, plus those of the draw's numbers still ahead
// in the pool (at most the count of numbers left to choose), keep below
// presenceRank. A subtree whose bound cannot beat the best combination met is
// skipped whole, which leaves the answer of the full enumeration unchanged.
// Threads take the subtrees of the first two positions in enumeration order and
// share the best; a tie goes to the subtree met first, so the answer does not
// depend on the thread count. Most searches end within milliseconds on one
// thread, so the others join only a search that lasts.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "calculators/common/draw_sets.h"
#include "calculators/common/search.h"

namespace numidor::calc {

struct PresenceSpec {
  std::span<const MainNumbers> draws;  // the draws to measure, oldest first
  std::vector<int32_t> pool;           // distinct numbers 1..63, in enumeration order
  int comboSize = 0;
  int presenceRank = 0;
  int threads = 0;  // 0: one per CPU the process may use
  // How long one thread works alone before the others join.
  std::chrono::milliseconds helperDelay{20};
};

struct PresenceFound {
  std::vector<int32_t> combo;  // in enumeration order; empty when none was kept
  int32_t presence = 0;
};

// The best combination met so far, shared by the threads of one search and
// read by the progress window.
class PresenceBest {
 public:
  // Whether a subtree of task `task` whose presence can reach `bound` may hold
  // a combination that would be kept.
  bool worthVisiting(int32_t bound, uint32_t task) const {
    return bound > 0 && keyOf(bound, task) > key_.load(std::memory_order_relaxed);
  }
  // Keeps the combination when it beats the best (a higher presence, or the
  // same presence met in an earlier task).
  void offer(int32_t presence, uint32_t task, std::span<const int32_t> combo);
  PresenceFound snapshot() const;

 private:
  static uint64_t keyOf(int32_t presence, uint32_t task) {
    return (static_cast<uint64_t>(presence) << 32) | (0xFFFFFFFFu - task);
  }
  std::atomic<uint64_t> key_{0};
  mutable std::mutex mutex_;
  PresenceFound best_;
};

// Runs the search; monitor->visited counts the combinations settled (measured
// or skipped), monitor->stop ends it early with the best met so far. `best`
// (when given) is the shared best, which the caller may watch.
PresenceFound presenceSearch(const PresenceSpec& request, SearchMonitor* monitor = nullptr,
                             PresenceBest* best = nullptr);

// The window's entry: the numbers in enumeration order, each followed by a
// blank, then "  S=" and the presence ("7 23 41 12 3 44   S=5"); empty when
// nothing was kept.
std::string presenceEntryText(const PresenceFound& found);

}  // namespace numidor::calc
