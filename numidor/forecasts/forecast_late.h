// Forecast 2, late numbers, and the steps it shares with forecasts 3, 4 and
// 6: the outings of every number in the window of draws before a reference
// draw, the current gaps, and the ranking by repeated search.
//
// A selection rule reads only draws 1 to the reference draw and returns the
// main picks and extra picks in rank order; the back-test cuts them to the
// selection sizes and scores them against the next draw.
#pragma once

#include <vector>

#include "common/draw_file.h"
#include "common/game.h"
#include "numidor/core/state.h"
#include "numidor/forecasts/forecast_frame.h"

namespace numidor::forecasts {

// What a rule proposes for the draw after the reference draw.
using RulePicks = ForecastPicks;

// Outings of each value in a window of draws (index 0 unused).
struct WindowOutings {
  std::vector<int> numbers;  // 1..numberMax, balls 1..5
  std::vector<int> extras;   // 1..extraMax, the extra balls
};

// Outings in draws refDraw - period .. refDraw; the window stops at draw 1.
WindowOutings windowOutings(const DrawHistory& history, const GameParams& game, int refDraw, int period);

// Current gaps as of refDraw (index 0 unused): refDraw minus the newest draw
// up to it holding the value, 0 when none does. Balls firstBall..lastBall,
// values 1..limit.
std::vector<int> currentGaps(const DrawHistory& history, int refDraw, int firstBall, int lastBall, int limit);
std::vector<int> numberGaps(const DrawHistory& history, const GameParams& game, int refDraw);
std::vector<int> extraGaps(const DrawHistory& history, const GameParams& game, int refDraw);

// Ranks the entries by their keys, most first or fewest first; equal keys
// keep list order, so the lower number comes first.
enum class RankOrder { fewestFirst, mostFirst };
std::vector<int> rankByKey(const std::vector<int>& entries, const std::vector<float>& keys, RankOrder order);

// Forecast 2's thresholds for one back-test run.
struct LateThresholds {
  float numbers = 0;  // period / (numberMax / 5)
  float extras = 0;   // period / 10 in Loto, period / 5.5 in Euromillion
};
LateThresholds lateThresholds(const GameParams& game, int period);

// Forecast 2: the numbers and extras seen fewer times than the threshold in
// the window, fewest first.
RulePicks lateNumbersRule(const DrawHistory& history, const GameParams& game, int refDraw, int period,
                          const LateThresholds& thresholds);

// Forecast 2 as the back-test runs it (slot 2).
ForecastSpec lateNumbersSpec();
// Menu section "Pronostics..2" (303).
void forecastLateNumbers(Numidor& n);

}  // namespace numidor::forecasts
