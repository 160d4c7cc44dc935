/*
 * Turns the draw history into running totals for each value, so that a window's outings come from
 * subtracting two rows, and into rows of current gaps for the reference draws. The constructor
 * does all the counting in one forward walk from draw 1, and the other methods only read the
 * finished tables. The tables are flat arrays whose rows have one cell more than the highest
 * value, so a value is its own index.
 */
#include "numidor/forecasts/interval_tables.h"

#include <algorithm>
#include <stdexcept>

#include "numidor/stats/stats_common.h"

namespace numidor::forecasts {

using stats::ballAt;
using stats::extraCountOf;
using stats::extraMaxOf;
using stats::numberMaxOf;

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

}  // namespace

// A negative first draw becomes 0, and the last is held to at least one below the first, so a
// reversed interval leaves no gap rows instead of a negative size: 10 and 3 become 10 and 9.
IntervalTables::IntervalTables(const DrawHistory& h, const GameParams& g, int firstDraw, int lastDraw)
    : numberMax_(numberMaxOf(g)),
      extraMax_(extraMaxOf(g)),
      firstDraw_(std::max(0, firstDraw)),
      lastDraw_(std::max(lastDraw, std::max(0, firstDraw) - 1)) {
  const int lastExtra = 5 + extraCountOf(g);
  const std::size_t numberRow = at(numberMax_) + 1, extraRow = at(extraMax_) + 1;
  const int rows = lastDraw_ + 1;
  numberRuns_.assign(at(rows) * numberRow, 0);
  extraRuns_.assign(at(rows) * extraRow, 0);
  const int gapRows = lastDraw_ - firstDraw_ + 1;
  numberGaps_.assign(at(gapRows) * numberRow, 0);
  extraGaps_.assign(at(gapRows) * extraRow, 0);

  // Newest draw holding each value so far (0: none).
  std::vector<int> newestNumber(numberRow, 0), newestExtra(extraRow, 0);
  for (int t = 1; t <= lastDraw_; ++t) {
    int* numbers = &numberRuns_[at(t) * numberRow];
    int* extras = &extraRuns_[at(t) * extraRow];
    // Each row starts from the totals of the draw before. Row 0 stays all zero, which gives draw 1
    // a row to copy.
    std::copy(numbers - numberRow, numbers, numbers);
    std::copy(extras - extraRow, extras, extras);
    // Draws past the history hold nothing, as the plain counts stop there.
    if (t <= h.drawCount) {
      for (int j = 1; j <= 5; ++j) {
        const int v = ballAt(h, t, j, numberMax_);
        // A value repeated within a draw counts each time: 7, 7, 7 adds 3 to its outings.
        ++numbers[v];
        newestNumber[at(v)] = t;
      }
      for (int j = 6; j <= lastExtra; ++j) {
        const int v = ballAt(h, t, j, extraMax_);
        ++extras[v];
        newestExtra[at(v)] = t;
      }
      // Cell 0 gathers the balls outside the range.
      numbers[0] = 0;
      extras[0] = 0;
    }
    // Earlier draws need no gap row, but the walk must still pass through them to fill the totals
    // and the newest draws.
    if (t < firstDraw_) continue;
    int* gaps = &numberGaps_[at(t - firstDraw_) * numberRow];
    // Last out in draw 90, a value has gap 10 at draw 100. Gap 0 means out in draw t itself or not
    // out so far.
    for (int v = 1; v <= numberMax_; ++v) gaps[v] = newestNumber[at(v)] == 0 ? 0 : t - newestNumber[at(v)];
    int* extraGaps = &extraGaps_[at(t - firstDraw_) * extraRow];
    for (int v = 1; v <= extraMax_; ++v) extraGaps[v] = newestExtra[at(v)] == 0 ? 0 : t - newestExtra[at(v)];
  }
}

void IntervalTables::windowOutings(int refDraw, int period, std::span<int> numbers, std::span<int> extras) const {
  const std::size_t numberRow = at(numberMax_) + 1, extraRow = at(extraMax_) + 1;
  // The loops below write a whole row, so the spans must match its width exactly.
  if (refDraw < 0 || refDraw > lastDraw_ || numbers.size() != numberRow || extras.size() != extraRow) {
    throw std::out_of_range("window outside the interval tables");
  }
  // Both ends count: period 5 at draw 100 covers the six draws 95 to 100, which is row 100 minus
  // row 94.
  const int from = std::max(1, refDraw - period);
  // Happens at reference draw 0 or with a negative period, where the window holds no draw.
  if (from > refDraw) {
    std::fill(numbers.begin(), numbers.end(), 0);
    std::fill(extras.begin(), extras.end(), 0);
    return;
  }
  const int* newest = &numberRuns_[at(refDraw) * numberRow];
  const int* oldest = &numberRuns_[at(from - 1) * numberRow];
  for (std::size_t v = 0; v < numberRow; ++v) numbers[v] = newest[v] - oldest[v];
  newest = &extraRuns_[at(refDraw) * extraRow];
  oldest = &extraRuns_[at(from - 1) * extraRow];
  for (std::size_t v = 0; v < extraRow; ++v) extras[v] = newest[v] - oldest[v];
}

// The span points into the table itself, so it must not outlive this object.
std::span<const int> IntervalTables::numberGaps(int refDraw) const {
  if (refDraw < firstDraw_ || refDraw > lastDraw_) throw std::out_of_range("gaps outside the interval tables");
  const std::size_t row = at(numberMax_) + 1;
  return {&numberGaps_[at(refDraw - firstDraw_) * row], row};
}

std::span<const int> IntervalTables::extraGaps(int refDraw) const {
  if (refDraw < firstDraw_ || refDraw > lastDraw_) throw std::out_of_range("gaps outside the interval tables");
  const std::size_t row = at(extraMax_) + 1;
  return {&extraGaps_[at(refDraw - firstDraw_) * row], row};
}

}  // namespace numidor::forecasts
