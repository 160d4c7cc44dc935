// The combination test (menu code 601): a combination of main numbers and
// stars or chance numbers, ticked on two grids, scored against every draw of
// an interval with the prize-rank tally; one page with the result table, the
// success percentage and the expectation.
#pragma once

#include <string>

#include "common/draw_file.h"
#include "common/game.h"
#include "numidor/combotests/combotests_sections.h"
#include "numidor/combotests/prize_rank.h"
#include "numidor/core/state.h"

namespace numidor::combotests {

// The report page for the combination over draws first..last (first < last).
std::string combinationTestPage(const DrawHistory& history, const GameParams& game,
                                const PlayedCombo& combo, int first, int last);

// The two grids of the section, set on the picker records: the numbers in
// the main layout, then the stars or chance numbers in the extra layout.
void setCombinationNumberGrid(PickerRecords& p, int numberMax);
void setCombinationExtraGrid(PickerRecords& p, int extraMax, bool euro);

// What follows the two grids: the interval questions, the tally and the page.
void runCombinationTest(Numidor& n, const PlayedCombo& combo);

}  // namespace numidor::combotests
