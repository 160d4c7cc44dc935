// Fixtures the forecast tests share: games, histories written out draw by
// draw, and plain recounts of the history to compare the rules with.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "common/draw_file.h"
#include "common/game.h"
#include "numidor/stats/stats_test_support.h"

namespace numidor::forecasts::testing {

using stats::testing::historyOf;

inline GameParams loto() { return gameParams(Game::loto); }
inline GameParams euro() { return gameParams(Game::euro); }

// Gap of value v as of draw r by a plain forward scan over balls first..last.
inline int plainGap(const DrawHistory& h, int r, int v, int first, int last) {
  int newest = 0;
  for (int t = 1; t <= r; ++t) {
    for (int j = first; j <= last; ++j) {
      if (static_cast<int>(h.ball(j, t)) == v) newest = t;
    }
  }
  return newest == 0 ? 0 : r - newest;
}

// Outings of value v in draws from..to over balls first..last.
inline int plainOutings(const DrawHistory& h, int from, int to, int v, int first, int last) {
  int count = 0;
  for (int t = std::max(from, 1); t <= to; ++t) {
    for (int j = first; j <= last; ++j) count += static_cast<int>(h.ball(j, t)) == v;
  }
  return count;
}

// Main hits of a combination on draw t (a value played twice counts twice).
inline int plainHits(const DrawHistory& h, int t, const std::vector<int>& combination) {
  int hits = 0;
  for (int v : combination) {
    for (int j = 1; j <= 5; ++j) hits += v != 0 && static_cast<int>(h.ball(j, t)) == v;
  }
  return hits;
}

}  // namespace numidor::forecasts::testing
