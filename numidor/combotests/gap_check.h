// The test from gaps (menu code 602): the player ticks gap values 0..31 and,
// at every draw from draw 70 on, plays every main number and every star or
// chance number whose current gap is one of them against the next draw.
// The page gives the combination the rule proposes for the next draw to
// come, the tally and the average size the rule is expected to play.
#pragma once

#include <string>
#include <vector>

#include "common/draw_file.h"
#include "common/game.h"
#include "numidor/combotests/combotests_sections.h"
#include "numidor/combotests/prize_rank.h"
#include "numidor/core/state.h"

namespace numidor::combotests {

inline constexpr int gapTestFirstDraw = 70;
inline constexpr int gapValueCount = 32;  // gaps 0..31 on the grid

struct GapBackTest {
  PlayedCombo next;  // the combination computed at the last draw
  RankTally tally;   // draws gapTestFirstDraw + 1 .. drawCount scored
};

// The rule's combination as of draw r: for each chosen gap in order, the
// numbers (then the extras) with that current gap, ascending.
PlayedCombo gapCombination(const DrawHistory& history, const GameParams& game,
                           const std::vector<int>& chosenGaps, int r);

// The back-test over draws gapTestFirstDraw .. drawCount.
GapBackTest gapBackTest(const DrawHistory& history, const GameParams& game, const std::vector<int>& chosenGaps);

// Expected count of main numbers (extras) whose current gap is one of the
// chosen values.
float expectedGapNumbers(const GameParams& game, const std::vector<int>& chosenGaps);
float expectedGapExtras(const GameParams& game, const std::vector<int>& chosenGaps);

// The report page; the history holds more than gapTestFirstDraw draws.
std::string gapTestPage(const DrawHistory& history, const GameParams& game, const std::vector<int>& chosenGaps);

// The grid of gap values 0..31 (cell i is gap i - 1), set on the records.
void setGapGrid(PickerRecords& p);

// What follows the gap grid.
void runGapTest(Numidor& n, const std::vector<int>& chosenGaps);

}  // namespace numidor::combotests
