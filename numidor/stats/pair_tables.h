// Number-by-number tables over the draws up to a reference draw:
// announcements (b came out in the draw right after a draw holding a) and
// sympathies (a and b came out in the same draw).
#pragma once

#include <string>
#include <vector>

#include "common/draw_file.h"
#include "common/game.h"

namespace numidor::stats {

// Square matrix indexed [a][b], 0..numberMax (row and column 0 unused).
using PairMatrix = std::vector<std::vector<int>>;

// [a][b]: draw pairs (t - 1, t), t = 2..refDraw, with a in draw t - 1 and b
// in draw t, every ball combination counted.
PairMatrix announceMatrix(const DrawHistory& history, const GameParams& game, int refDraw);
// [a][b]: draws 1..refDraw holding both a and b; the diagonal is 0.
PairMatrix sympathyMatrix(const DrawHistory& history, const GameParams& game, int refDraw);

// For each number a of draw refDraw (ball order): the b with the largest
// (most) or smallest (!most) [a][b], lowest b among equals; a largest count
// of 0 names nothing. Repeats keep their last place.
std::vector<int> announcedNumbers(const PairMatrix& m, const DrawHistory& history, const GameParams& game,
                                  int refDraw, bool most);

struct Pair {
  int first = 0;
  int second = 0;
  int count = 0;
};

// The ten pairs a < b with the most (best) or fewest common outings, taken
// one after the other; among equals the first in the order a, then b.
std::vector<Pair> extremePairs(const PairMatrix& m, bool best);

std::string announcePage(const DrawHistory& history, const GameParams& game, int refDraw);
std::string sympathyPage(const DrawHistory& history, const GameParams& game, int refDraw);

}  // namespace numidor::stats
