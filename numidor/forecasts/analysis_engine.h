// The analysis engine: from the hits forecasts 1 to 6 scored on every draw
// of the comparison's interval, it scores the six on each draw with a rolling
// 15-draw analysis, picks the forecast to play for the next draw, and reports
// per draw the six hits, the pick and what the pick would have scored.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "numidor/core/state.h"
#include "numidor/core/forecast_state.h"

namespace numidor::forecasts {

inline constexpr int engineSlot = 10;
inline constexpr int engineWindow = 15;  // draws of the rolling range
inline constexpr float engineScale = 3;

// The engine's tables over draws 0..last (rows before the first analysed
// draw stay 0). hits/norm/score indexed [forecast 0..6][draw]; forecast 0 is
// no forecast and always 0.
struct EngineTables {
  int first = 0;  // s: the first draw the forecasts scored (rangeStart + 1)
  int last = 0;   // rangeEnd
  std::array<std::vector<float>, 7> hits, norm, normMean, avg10, score;
  std::vector<int> choice;  // forecast chosen at draw i, to play for i + 1; 0 before the first choice
  float average = 0;        // mean hits of the choices over s + 29 .. last - 1 (0 when none is scored)
};

// Runs the analysis on the hits texts of slots 1..6 for the draws
// rangeStart + 1 .. rangeEnd; `expected` is 5 / numberMax x selection.
EngineTables analyseForecasts(const ForecastState& state, int rangeStart, int rangeEnd, float expected);

// The engine's hits against draw d: what the forecast chosen at d - 1 hit.
float engineResult(const EngineTables& t, int d);

// The page; also writes the engine's hits per draw into slot 10.
std::string engineReport(const EngineTables& t, ForecastState& state,
                         const std::function<void(float piePercent)>& progress = {});

// Entered from the comparison when the user asks for it.
void analysisEngine(Numidor& n);

}  // namespace numidor::forecasts
