// Statistics of the groups of main numbers: septaines (sevens), dizaines
// (tens) and finales (last digits), as of a reference draw.
//
// For every group: its outings over the whole history and over the last 30
// and 10 draws, its current gap; over the history: the record highs and lows
// of the windowed counts, the largest group gap with the newest draw that
// reached it, and how many group gaps each gap value had. Finales also count
// the draws by their number of distinct last digits.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/draw_file.h"
#include "common/game.h"

namespace numidor::stats {

enum class GroupFamily { septaine, dizaine, finale };

// Group of main number n (0 when n is outside the game).
int groupOf(GroupFamily family, int n);
// Number of groups: septaines 7 (8 in Euromillion, the eighth holding 50
// alone), dizaines 5, finales 10.
int groupCount(GroupFamily family, const GameParams& game);

struct GroupStats {
  std::vector<int> total;   // per group, draws 1..refDraw
  std::vector<int> last30;  // draws refDraw - 29 .. refDraw
  std::vector<int> last10;
  std::vector<int> gap;  // current gap (0 when never out)
  int max30 = 0, min30 = 100, max10 = 0, min10 = 100;
  int gapRecord = 0;
  int gapRecordDraw = 0;
  // Indexed by gap value 0..gapRecord; sized from the data.
  std::vector<int> gapHistogram;
  // Draws with exactly k distinct last digits (k = 1..5); finales only.
  std::array<int, 6> finalesPerDraw{};
};

// Needs 30 <= refDraw <= drawCount.
GroupStats computeGroupStats(const DrawHistory& history, const GameParams& game, GroupFamily family,
                             int refDraw);

std::string groupStatsPage(const DrawHistory& history, const GameParams& game, GroupFamily family,
                           int refDraw);

}  // namespace numidor::stats
