// The per-draw tables the forecast rules read, built once for a back-test
// interval so that its passes, and the 66 back-tests of the best-period
// search, read them instead of recounting the history on every pass: the
// outings of every value up to each draw (a window's outings are the
// difference of two rows) and the current gaps as of every reference draw,
// carried forward draw by draw. Also the ranking of small counts that the
// prepared rules share.
#pragma once

#include <span>
#include <vector>

#include "common/draw_file.h"
#include "common/game.h"
#include "numidor/forecasts/forecast_late.h"

namespace numidor::forecasts {

class IntervalTables {
 public:
  // Reference draws firstDraw..lastDraw; rows before firstDraw are kept for
  // the windows that reach back.
  IntervalTables(const DrawHistory& history, const GameParams& game, int firstDraw, int lastDraw);

  int numberMax() const { return numberMax_; }
  int extraMax() const { return extraMax_; }
  int firstDraw() const { return firstDraw_; }
  int lastDraw() const { return lastDraw_; }

  // The outings windowOutings counts (draws refDraw - period .. refDraw, cut
  // at draw 1 and at the last draw held), into spans of numberMax + 1 and
  // extraMax + 1 cells (cell 0 is 0).
  void windowOutings(int refDraw, int period, std::span<int> numbers, std::span<int> extras) const;

  // The current gaps numberGaps and extraGaps give as of refDraw, from
  // firstDraw to lastDraw (cell 0 unused).
  std::span<const int> numberGaps(int refDraw) const;
  std::span<const int> extraGaps(int refDraw) const;

 private:
  int numberMax_, extraMax_, firstDraw_, lastDraw_;
  std::vector<int> numberRuns_, extraRuns_;  // row t: outings in draws 1..t
  std::vector<int> numberGaps_, extraGaps_;  // row refDraw - firstDraw
};

// Ranks the values 1..n of `counts` (cell 0 unused) by their counts as
// rankByKey does: fewest first takes the counts below 100, most first those
// above 0, and equal counts keep the lower value first. Only the values
// whose count passes `keep`, and only the first `limit` places, are written
// to `out`. Its time grows with n and the largest count, not n squared.
class CountRanking {
 public:
  template <class Keep>
  void rank(std::span<const int> counts, RankOrder order, Keep keep, int limit, std::vector<int>& out);

 private:
  std::vector<int> head_;  // first value of each count
  std::vector<int> next_;  // next value of the same count, 0 at the end
};

template <class Keep>
void CountRanking::rank(std::span<const int> counts, RankOrder order, Keep keep, int limit, std::vector<int>& out) {
  out.clear();
  if (limit <= 0 || counts.size() < 2) return;
  const bool fewest = order == RankOrder::fewestFirst;
  const int n = static_cast<int>(counts.size()) - 1;
  next_.resize(counts.size());
  // One list per count, pushed from the highest value down so that each
  // list ascends; head_ is all 0 between calls.
  int largest = -1;
  for (int v = n; v >= 1; --v) {
    const int c = counts[static_cast<std::size_t>(v)];
    if (c < 0 || (fewest ? c >= 100 : c == 0) || !keep(c)) continue;
    if (c > largest) {
      largest = c;
      if (head_.size() <= static_cast<std::size_t>(c)) head_.resize(static_cast<std::size_t>(c) + 1, 0);
    }
    next_[static_cast<std::size_t>(v)] = head_[static_cast<std::size_t>(c)];
    head_[static_cast<std::size_t>(c)] = v;
  }
  for (int i = 0; i <= largest && static_cast<int>(out.size()) < limit; ++i) {
    const int c = fewest ? i : largest - i;
    for (int v = head_[static_cast<std::size_t>(c)]; v != 0 && static_cast<int>(out.size()) < limit;
         v = next_[static_cast<std::size_t>(v)]) {
      out.push_back(v);
    }
  }
  std::fill_n(head_.begin(), largest + 1, 0);
}

}  // namespace numidor::forecasts
