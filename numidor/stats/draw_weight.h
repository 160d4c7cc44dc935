// Weight of the draws: the sum of the five main numbers of a draw. Over the
// whole history: the lightest and heaviest draws, the mean weight, the draws
// per weight range, and the newest draws with their weights.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/draw_file.h"
#include "common/game.h"

namespace numidor::stats {

// Draws the page's table lists: the newest and the 30 before it.
inline constexpr int weightTableDraws = 31;

// Sum of balls 1 to 5 of draw t (extras not added).
long long drawWeightOf(const DrawHistory& history, int t);

// Range 1..8 of a weight: up to 75, then by 25 up to 225, then above.
int weightBucket(long long weight);

struct WeightStudy {
  int lightest = 0;  // draw number; the oldest among equal weights
  long long minWeight = 0;
  int heaviest = 0;  // draw number; the oldest among equal weights
  long long maxWeight = 0;
  float mean = 0;
  std::array<int, 9> bucketCount{};  // draws per range 1..8
};

// Over draws 1..drawCount (at least one).
WeightStudy studyWeights(const DrawHistory& history);

// "0 7. 12. 23." for the balls first..last of draw t: a ball below 10 gets
// a 0 before its number text, every ball a "." after it.
std::string ballsText(const DrawHistory& history, int t, int first, int last);

// The page of section "Poids"; needs weightTableDraws draws.
std::string weightPage(const DrawHistory& history, const GameParams& game);

}  // namespace numidor::stats
