// The statistics table: thirteen statistics of every main number over a
// draw interval (outings, form, gaps, announcements, sympathies) in one
// table, its rows sorted by number, outings or current gap.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/draw_file.h"
#include "common/game.h"

namespace numidor::stats {

// Columns of a row, in table order.
enum StatsColumn : int {
  colNumber = 0,
  colOutings,      // outings in the interval
  colMeanSpacing,  // whole part of the interval's length / outings (0 without outing)
  colForm100,      // outings in the 100 draws up to the last one (cut at draw 1)
  colForm25,       // the same over 25 draws
  colGap,          // current gap as of the last draw
  colLongestGap,   // largest gap as of any draw from firstGapDraw to the last one
  colMeanGap,      // whole part of the mean of those gaps (0 when none is taken)
  colMedianGap,    // median spacing of consecutive outings over the whole history
  colMostAnnouncer,
  colLeastAnnouncer,
  colMostSympathy,
  colLeastSympathy,
  statsColumns
};

using StatsRow = std::array<int, statsColumns>;

// First draw whose gaps count in the longest and mean gap columns.
inline constexpr int firstGapDraw = 54;

// The interval of the dialog's two boxes: an empty (0) first draw is 1, an
// empty last draw drawCount; nothing when the first draw is not in
// 1..drawCount - 1 or the last not above it and up to drawCount.
struct StatsInterval {
  float first = 0;
  float last = 0;
};
std::optional<StatsInterval> statsInterval(float first, float last, int drawCount);

// One row per number 1..numberMax, in number order, over draws first..last.
std::vector<StatsRow> statsRows(const DrawHistory& history, const GameParams& game, int first, int last);

// Median spacing of the sorted outing draws: the spacings in decreasing
// order with a 0 after them, the value at position floor(k / 2) (from 1) for
// k outings; 0 for at most one outing.
int medianSpacing(const std::vector<int>& outingDraws);

// Display order. key: "Numéro", "Ecarts", anything else sorts by outings;
// order "Décroissant" is descending, anything else ascending. Equal values
// keep the lower number first.
std::vector<StatsRow> sortStatsRows(std::vector<StatsRow> rows, const std::string& key, const std::string& order);

std::string statsTablePage(const std::vector<StatsRow>& sorted);

}  // namespace numidor::stats
