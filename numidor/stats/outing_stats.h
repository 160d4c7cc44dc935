// Outings of the main numbers: their form (outings in the last 31 and 11
// draws up to a reference draw) and their outing counts over an interval,
// listed in number order and ranked by count.
#pragma once

#include <string>
#include <vector>

#include "common/draw_file.h"
#include "common/game.h"

namespace numidor::stats {

// Outings of each number (index 1..numberMax; index 0 unused) in draws
// from..to; draws below 1 hold nothing, an interval ending before it starts
// counts nothing.
std::vector<int> countOutings(const DrawHistory& history, const GameParams& game, int from, int to);

// The numbers 1..numberMax by decreasing count, equal counts in increasing
// number order.
std::vector<int> rankByCount(const std::vector<int>& counts);

// Form as of refDraw: draws refDraw - 30 .. refDraw and refDraw - 10 .. refDraw.
std::string formStatsPage(const DrawHistory& history, const GameParams& game, int refDraw);

// Outing counts over draws first..last.
std::string outingStatsPage(const DrawHistory& history, const GameParams& game, int first, int last);

}  // namespace numidor::stats
