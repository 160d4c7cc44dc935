/*
 * Finds the best combinations by brute force, as a yardstick for faster searches. Both searches
 * build one combination at a time, score it with plainScore against the whole interval and offer
 * it to a PlainTable, whose rows stay sorted best first. plainRows brings packed rows into the
 * same form, so that two results compare with ==.
 */
#include "calculators/common/reference_search.h"

#include <algorithm>
#include <set>

namespace numidor::calc {

namespace {

class PlainTable {
 public:
  PlainTable(const KeepRule& rule, int k)
      : rule_(rule), rows_(static_cast<std::size_t>(rule.capacity),
                           PlainRow{std::vector<int32_t>(static_cast<std::size_t>(k), 0), rule.fillScore}) {}

  bool better(int32_t a, int32_t b) const { return rule_.better == Better::higher ? a > b : a < b; }

  // The row count never changes: an accepted entry pushes the last row out. With higher scores
  // better and rows 9 7 5, offering 7 gives 9 7 7; the newcomer lands at index 1 if later entries
  // win ties, otherwise at index 2.
  bool offer(std::vector<int32_t> numbers, int32_t score) {
    if (rows_.empty()) return false;
    if (better(rows_.back().score, score)) return false;
    if (!rule_.laterWinsTies && !better(score, rows_.back().score)) return false;
    if (!rule_.fillScoreEnters && !better(score, rule_.fillScore)) return false;
    std::sort(numbers.begin(), numbers.end());
    // The scan needs no bound check, because the tests above guarantee that the last row stops it.
    std::size_t p = 0;
    while (better(rows_[p].score, score) || (!rule_.laterWinsTies && rows_[p].score == score)) ++p;
    for (std::size_t r = rows_.size() - 1; r > p; --r) rows_[r] = rows_[r - 1];
    rows_[p] = PlainRow{std::move(numbers), score};
    return true;
  }

  const std::vector<PlainRow>& rows() const { return rows_; }

 private:
  KeepRule rule_;
  std::vector<PlainRow> rows_;
};

// Counts the draws with exactly m hits, not at least m: four shared numbers add nothing when m is
// 3. The combination must not repeat a number, which keeps hits within the six tallies.
int32_t plainScore(std::span<const MainNumbers> draws, const std::vector<int32_t>& combo, int m) {
  int32_t tally[6] = {0, 0, 0, 0, 0, 0};
  for (const MainNumbers& d : draws) {
    int hits = 0;
    for (int32_t ball : d) {
      for (int32_t n : combo) hits += ball == n;
    }
    ++tally[hits];
  }
  return m >= 2 && m <= 5 ? tally[m] : 0;
}

}  // namespace

std::vector<PlainRow> referenceSearch(std::span<const MainNumbers> draws,
                                      std::span<const int32_t> pool, int comboSize,
                                      int presenceRank, const KeepRule& rule) {
  const int k = comboSize;
  const int p = static_cast<int>(pool.size());
  PlainTable table(rule, k);
  if (k >= 1 && p >= k) {
    std::vector<int> pos(static_cast<std::size_t>(k));
    for (int j = 0; j < k; ++j) pos[j] = j;
    std::vector<int32_t> combo(static_cast<std::size_t>(k));
    for (;;) {
      for (int j = 0; j < k; ++j) combo[j] = pool[pos[j]];
      table.offer(combo, plainScore(draws, combo, presenceRank));
      // Steps to the next combination in lexicographic order. With p = 5 and k = 3, positions 0 3
      // 4 have their last two at the limit, so the first moves up and the others follow it: 1 2 3.
      int j = k - 1;
      while (j >= 0 && pos[j] == p - k + j) --j;
      if (j < 0) break;
      ++pos[j];
      for (int i = j + 1; i < k; ++i) pos[i] = pos[i - 1] + 1;
    }
  }
  return table.rows();
}

std::vector<PlainRow> referenceExtension(std::span<const MainNumbers> draws,
                                         std::span<const std::vector<int32_t>> entries,
                                         int numberMax, int presenceRank, const KeepRule& rule,
                                         int* reentries) {
  const int k = entries.empty() ? 1 : static_cast<int>(entries.front().size()) + 1;
  PlainTable table(rule, k);
  std::set<std::vector<int32_t>> dropped;
  for (const std::vector<int32_t>& entry : entries) {
    if (std::all_of(entry.begin(), entry.end(), [](int32_t n) { return n == 0; })) continue;
    for (int n = 1; n <= numberMax; ++n) {
      if (std::find(entry.begin(), entry.end(), n) != entry.end()) continue;
      std::vector<int32_t> combo = entry;
      combo.push_back(n);
      bool duplicate = false;
      // Different entries can lead to the same combination, as 1 2 plus 3 and 1 3 plus 2 do. Only
      // rows still in the table are compared, so a combination that dropped out may be offered
      // again.
      for (const PlainRow& row : table.rows()) {
        int equal = 0;
        for (int32_t a : combo) {
          for (int32_t b : row.numbers) equal += a == b;
        }
        if (equal == k) {
          duplicate = true;
          break;
        }
      }
      if (duplicate) continue;
      // Copied before the offer, which overwrites the last row when it succeeds.
      const PlainRow last = table.rows().empty() ? PlainRow{} : table.rows().back();
      if (table.offer(combo, plainScore(draws, combo, presenceRank))) {
        std::sort(combo.begin(), combo.end());
        if (reentries && dropped.count(combo)) ++*reentries;
        // Rows are ascending, so a leading zero marks a filler row, which doesn't count as a
        // dropped combination.
        if (last.numbers.size() && last.numbers.front() != 0) dropped.insert(last.numbers);
      }
    }
  }
  return table.rows();
}

std::vector<PlainRow> plainRows(std::span<const KeptRow> rows, int comboSize) {
  std::vector<PlainRow> out;
  out.reserve(rows.size());
  for (const KeptRow& r : rows) {
    std::vector<int32_t> numbers = numbersOf(r.numbers);
    numbers.resize(static_cast<std::size_t>(comboSize), 0);
    out.push_back(PlainRow{std::move(numbers), r.score});
  }
  return out;
}

}  // namespace numidor::calc
