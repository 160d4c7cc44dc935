// The menu "Listes": one draw, the list of every draw, the gap with which
// each ball came out, the frequency rank of each ball when it came out, and
// the table of the outputs of the last 200 draws. The pages are pure
// functions of the draw history; the sections ask, wait and show.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "common/draw_file.h"
#include "common/game.h"
#include "numidor/core/state.h"

namespace numidor::lists {

void drawShow(Numidor& n);     // 702 "Affichage d'un tirage"
void drawList(Numidor& n);     // 703 "liste  des tirages"
void gapList(Numidor& n);      // 704 "Liste des écarts sortis"
void rankList(Numidor& n);     // 705 "Liste des classements sortis"
void outputTable(Numidor& n);  // 706 "Tableau des sorties"

// Draws shown by the table of outputs.
inline constexpr int outputTableDraws = 200;

// Per draw (index 0 unused, rows 1..drawCount), per ball j (1..7): a value
// computed for that ball. Sized from the history.
using BallTable = std::vector<std::array<int, 8>>;

// Gap with which ball j of draw d came out: d - u - 1 for the newest earlier
// draw u holding the same value (main balls among the main balls, extras
// among the extras), d - 1 when no earlier draw holds it.
BallTable positionGaps(const DrawHistory& h, const GameParams& g);

// Place of ball j of draw d in the ranking of the counts of draws 1..d - 1
// (largest count first, the lower number first among equal counts); 0 for
// a value that did not come out before d.
BallTable drawRanks(const DrawHistory& h, const GameParams& g);

// numText of each value joined with "." (" 3. 17. 22").
std::string joined(const std::vector<float>& values);

std::string drawShowPage(const DrawHistory& h, const GameParams& g, int draw);
std::string drawListPage(const DrawHistory& h, const GameParams& g);
std::string gapListPage(const DrawHistory& h, const GameParams& g);
std::string rankListPage(const DrawHistory& h, const GameParams& g);

// First draw of the table of outputs: 200 draws back, never below draw 1.
int outputTableStart(int drawCount);
// `progress` gets the pie's percentage before every row.
std::string outputTablePage(const DrawHistory& h, const GameParams& g,
                            const std::function<void(float)>& progress = {});

}  // namespace numidor::lists
