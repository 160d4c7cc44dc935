// The sections of the menu "Stats." built here: each asks its questions
// through promptkit, builds its page from the draw history and shows it, or
// draws on the graphics window, then returns to the menu loop.
#pragma once

#include "numidor/core/state.h"

namespace numidor::stats {

void septaineStats(Numidor& n);       // 202 "Septaines"
void dizaineStats(Numidor& n);        // 203 "Dizaines"
void finaleStats(Numidor& n);         // 204 "Finales"
void formStats(Numidor& n);           // 205 "Formes"
void outingStats(Numidor& n);         // 206 "Nombre de Sorties"
void gapStats(Numidor& n);            // 207 "Ecarts"
void numberStudy(Numidor& n);         // 208 "Etude de Numéro "
void consecutiveTriples(Numidor& n);  // 209 "Numéros Consécutifs"
void outingCycles(Numidor& n);        // 217 "Cycles de sorties"
void announceTable(Numidor& n);       // 218 "Tableau des Annoncés"
void sympathyTable(Numidor& n);       // 219 "Tableau des Sympathies"

// Fewest draws the windowed statistics need, and the gap curve.
inline constexpr int windowDraws = 30;
inline constexpr int curveDraws = 100;

// The message shown instead of a statistic the history is too short for.
inline constexpr const char* tooShortText =
    "Il n'y a pas assez de tirages pour cette statistique : il en faut au moins ";

}  // namespace numidor::stats
