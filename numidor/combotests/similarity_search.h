// Similarity search (menu "Tests de Cb", "Recherche de similitudes entre
// tirages"): every pair of draws of an interval sharing at least K main
// numbers, with the shared numbers, in one table. A plain pairwise
// comparison; the list is capped, and a list that reaches the cap is not
// shown (a box says the interval is too wide or K too small).
#pragma once

#include <functional>
#include <vector>

#include "common/draw_file.h"
#include "numidor/core/state.h"

namespace numidor::combotests {

void similaritySearch(Numidor& n);  // 604 "Recherche de similitudes entre tirages"

// The search stops once this many pairs are stored.
inline constexpr int pairCap = 2000;
// From this many pairs on the list is not shown.
inline constexpr int tooLong = 1999;

struct SimilarPair {
  int first = 0;   // T1
  int second = 0;  // T2, after T1
  std::vector<float> common;  // a ball of T1 for each ball of T2 equal to it, in the ball order of T1
};

// Called once per first draw with the progress percentage to show.
using Progress = std::function<void(float percent)>;

// Pairs T1 < T2 of draws start..end (ascending T1, then T2) with at least
// `wanted` pairs of equal balls among their balls 1 to 5 (a number a record
// repeats counts each time it matches); at most pairCap of them.
std::vector<SimilarPair> findSimilarPairs(const DrawHistory& h, int start, int end, int wanted,
                                          const Progress& progress = {});

// The report page of a list shorter than tooLong.
std::string similarityPage(const std::vector<SimilarPair>& pairs, int start, int end);
}  // namespace numidor::combotests
