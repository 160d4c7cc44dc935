// The sections of the menu "Stats." that study classes of numbers (primes,
// even, odd, low, high), hot, warm and cold numbers, the weight of the draws,
// and the statistics table. Each builds its page from the draw history,
// shows it and returns to the menu loop.
#pragma once

#include "numidor/core/state.h"

namespace numidor::stats {

void primeStudy(Numidor& n);   // 210 "Nombres Premiers"
void evenStudy(Numidor& n);    // 211 "Nombres Pairs"
void oddStudy(Numidor& n);     // 212 "Nombres Impairs"
void hotWarmCold(Numidor& n);  // 213 "Chauds Tièdes Froids"
void weightStats(Numidor& n);  // 214 "Poids"
void lowStudy(Numidor& n);     // 215 "Nombres Bas"
void highStudy(Numidor& n);    // 216 "Nombres Hauts"
void statsTable(Numidor& n);   // 220 "Tableau des Statistiques"

// The settings dialog of the statistics table, drawn over the current
// screen; made the same way for tests and scripts that drive it.
struct StatsDialog {
  int dialog = 0;
  int start = 0;
  int end = 0;
  int ascending = 0;
  int descending = 0;
  int sortKey = 0;
  int validate = 0;
  int exit = 0;
};
StatsDialog makeStatsDialog(int drawCount);

}  // namespace numidor::stats
