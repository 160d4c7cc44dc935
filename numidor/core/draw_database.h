// numidor's draw database: the settings files read at start-up, the load of
// the chosen game with its opening page, the download by drawfetch and the
// reload that follows it, and the save.
//
// Every failure shows one run-time error box (Yes goes on, No ends the
// program), never one per missing item.
#pragma once

#include <string>

#include "common/status.h"
#include "numidor/core/state.h"

namespace numidor {

inline constexpr const char* optimFileName = "regloptim.ini";
inline constexpr const char* drawfetchProgram = "drawfetch";

// The 62 numbers of "regloptim.ini" as 31 (Euromillion, Loto) pairs, for
// presence rank 2 and sizes 5 to 16, rank 3 and sizes 5 to 16, rank 4 and
// sizes 10 to 16. Cells not reached stay 0; a short file reads what it
// holds and says so (pastEnd).
Status parseOptimTables(std::string bytes, OptimTable& euro, OptimTable& loto);

// Start-up steps: the look-back tables, the game word, and the load of that
// game with its opening page (any other word loads nothing: no game).
void readOptimFile(Numidor& n);
std::string readBaseFile(Numidor& n);
void loadAtStartUp(Numidor& n, const std::string& gameWord);

// Loads the draws of a game (no page, game parameters untouched).
void loadGame(Numidor& n, Game game);

// After a download: the game word picks the load; euro2004 keeps its flags;
// any word that is not a game loads the Loto game.
void reloadDraws(Numidor& n);

// Menu sections.
void downloadDraws(Numidor& n);
void saveDraws(Numidor& n);

}  // namespace numidor
