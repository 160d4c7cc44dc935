// The four game choices of the menu "B. de données" and the deletion of the
// newest draw. Neither writes a draw file: the save does.
#pragma once

#include <string>

#include "common/draw_file.h"
#include "common/game.h"
#include "numidor/core/state.h"

namespace numidor {

// Sets the game, writes "base.ini" and loads the game's draws; every game but
// "euro" then confirms with a Yes/No box and does it all again until Yes.
void chooseGame(Numidor& n, Game game);

// How many draws the deletion removes from the end of the history: 1; 2 when
// the newest is the second draw the files join to a Loto+Superloto draw
// from 1766 on (alone, it would be written back after the count); 0 when
// nothing may go (no draw; the Euromillion draws kept in
// "tirageseuro2004.csv", draws 1 to 378, and the recent part never empty).
int drawsToDelete(const DrawHistory& history, const GameParams& game);

// The question asked before a Loto+Superloto second draw goes with its
// first draw: it names both.
std::string twoDrawsQuestion(const DrawHistory& history);

// "Suppression dernier tirage": the count shown on the screen, a typed line
// awaited before and after, the box saying it is done. Two draws go only
// after a Yes to twoDrawsQuestion.
void deleteLastDraw(Numidor& n);

}  // namespace numidor
