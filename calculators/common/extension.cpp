/*
 * Completes stored combinations by one number and scores each result by the draws that hold
 * exactly m of its numbers. An entry's hit counts are built once at plane depth 0 and reduced to
 * two masks, from which scoreLeaves scores all candidates together; depth 1 serves candidates that
 * a draw repeats. The results then go one by one to the bounded table, with `held` mirroring its
 * rows to skip duplicates.
 */
#include "calculators/common/extension.h"

#include <algorithm>
#include <unordered_set>

#include "calculators/common/leaf_score.h"

namespace numidor::calc {

bool validStoredEntry(std::span<const int32_t> entry, int numberMax) {
  if (std::all_of(entry.begin(), entry.end(), [](int32_t n) { return n == 0; })) return true;
  uint64_t seen = 0;
  for (int32_t n : entry) {
    // The range test must come before the shift, which is undefined from 64 on. A zero among other
    // numbers fails here too.
    if (n < 1 || n > numberMax || n > 63) return false;
    const uint64_t bit = uint64_t{1} << n;
    if (seen & bit) return false;
    seen |= bit;
  }
  return true;
}

SearchResult extendStoredList(const ExtensionSpec& task, SearchMonitor* monitor) {
  SearchResult result;
  // Number n is bit n of a 64-bit set, so 63 is the highest that fits.
  const int numberMax = std::clamp(task.numberMax, 0, 63);
  const DrawSets sets(task.draws, numberMax);
  const int words = sets.words();
  // No draw in the interval, or a level no draw can match: every score is 0
  // and the draws are never looked at.
  const bool zeroScores = task.draws.empty() || task.presenceRank < 2 || task.presenceRank > 5;
  const int m = task.presenceRank;

  KeptTable table(task.rule);
  std::unordered_set<uint64_t> held;
  held.reserve(static_cast<std::size_t>(task.rule.capacity) * 2 + 1);
  PlaneStack planes(1, words);
  std::vector<uint64_t> a(static_cast<std::size_t>(words)), u(static_cast<std::size_t>(words));
  std::vector<const uint64_t*> rows;
  std::vector<int32_t> candidates, scores;
  uint64_t order = 0;

  for (const std::vector<int32_t>& entry : task.entries) {
    if (monitor && monitor->stop.load(std::memory_order_relaxed)) {
      result.stopped = true;
      break;
    }
    ++result.visited;
    if (monitor) monitor->visited.fetch_add(1, std::memory_order_relaxed);
    // An unfilled row yields nothing; nor does a bad entry, whoever read it.
    if (std::all_of(entry.begin(), entry.end(), [](int32_t n) { return n == 0; })) continue;
    if (!validStoredEntry(entry, numberMax)) continue;
    const uint64_t base = setOf(entry);

    candidates.clear();
    for (int n = 1; n <= numberMax; ++n) {
      if (!(base & (uint64_t{1} << n))) candidates.push_back(n);
    }
    scores.assign(candidates.size(), 0);
    if (!zeroScores && !candidates.empty()) {
      HitPlanes h = planes.at(0);
      // The planes still hold the previous entry's counts. Their three rows are contiguous, so one
      // fill from p0 clears them all.
      std::fill_n(h.p0, 3 * static_cast<std::size_t>(words), 0);
      for (int32_t n : entry) addNumber(h, sets, n);
      // One more number lifts a draw from m - 1 to m hits or from m to m + 1. With m = 3, only
      // draws now at 2 or 3 matter.
      for (int w = 0; w < words; ++w) {
        a[w] = exactlyWord(h, w, m);
        u[w] = a[w] | exactlyWord(h, w, m - 1);
      }
      rows.clear();
      for (int32_t n : candidates) rows.push_back(sets.holding(n));
      scoreLeaves(a.data(), u.data(), words, rows.data(), static_cast<int>(rows.size()), scores.data());
      for (std::size_t i = 0; i < candidates.size(); ++i) {
        // The row used above marks a draw once even if it holds the number twice, so such
        // candidates are recounted with all their layers.
        if (sets.repeats(candidates[i]) > 1) {
          planes.copyDown(0);
          const HitPlanes g = planes.at(1);
          addNumber(g, sets, candidates[i]);
          int32_t s = 0;
          for (int w = 0; w < words; ++w) s += __builtin_popcountll(exactlyWord(g, w, m));
          scores[i] = s;
        }
      }
    }
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      const uint64_t set = base | (uint64_t{1} << candidates[i]);
      if (held.contains(set)) continue;
      // Stays 0 when no combination drops out; a real set has at least one bit.
      uint64_t evicted = 0;
      if (table.offer(set, scores[i], order++, &evicted)) {
        held.insert(set);
        if (evicted) held.erase(evicted);
        if (monitor) monitor->publishKept(set, scores[i]);
      }
    }
  }
  result.rows = table.rows();
  return result;
}

}  // namespace numidor::calc
