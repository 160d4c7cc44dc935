// Gaps of the numbers and of the stars or chance numbers as of a reference
// draw: the current gaps, in number order, ranked and grouped by value, and
// the record gaps over the history with the draw that broke them.
#pragma once

#include <string>
#include <vector>

#include "common/draw_file.h"
#include "common/game.h"

namespace numidor::stats {

// Gap of every value 1..limit (index 0 unused) as of draw w, looking at balls
// firstBall..lastBall: w minus the newest draw up to w that holds it, 0 when
// none does.
std::vector<int> gapsAsOf(const DrawHistory& history, int w, int firstBall, int lastBall, int limit);

struct GapRecord {
  int gap = 0;
  int draw = 0;  // the window end that reached it, plus one
  int number = 0;
};

// Over the window ends firstEnd..refDraw, the largest gap of a value (lowest
// value among equals at one end); a later equal gap does not replace it.
GapRecord gapRecordOf(const DrawHistory& history, int firstEnd, int refDraw, int firstBall, int lastBall,
                      int limit);

// Numbers by decreasing gap, equal gaps in increasing number order.
std::vector<int> rankByGap(const std::vector<int>& gaps);

std::string gapStatsPage(const DrawHistory& history, const GameParams& game, int refDraw);

}  // namespace numidor::stats
