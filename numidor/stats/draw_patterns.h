// Patterns over the whole history: draws holding three consecutive numbers,
// and the outing cycles (a cycle ends at the first draw by which every main
// number has come out since it began).
#pragma once

#include <string>
#include <vector>

#include "common/draw_file.h"
#include "common/game.h"

namespace numidor::stats {

struct Triple {
  int first = 0;  // the triple first, first + 1, first + 2
  int draw = 0;
};

// Ordered by first number, then by draw; a draw with four consecutive
// numbers gives two entries.
std::vector<Triple> consecutiveTriples(const DrawHistory& history, const GameParams& game);
std::string consecutivePage(const std::vector<Triple>& triples);

struct Cycle {
  int start = 0;
  int end = 0;              // 0 while the cycle still runs
  std::vector<int> counts;  // outings per number (index 1..numberMax)
  int maxOutings = 0;
};

// Every completed cycle, then the running one (which holds no draw when the
// last draw closed a cycle). As many cycles as the history makes.
std::vector<Cycle> outingCycles(const DrawHistory& history, const GameParams& game);
std::string cyclesPage(const std::vector<Cycle>& cycles);

}  // namespace numidor::stats
