// The forecast comparison: forecasts 1 to 6 back-tested one after the other
// on the same settings, then one table of their success, their hits per draw
// and their mean hits; the analysis engine may follow.
#pragma once

#include <optional>
#include <string>

#include "numidor/core/state.h"
#include "numidor/forecasts/forecast_frame.h"
#include "numidor/core/forecast_state.h"

namespace numidor::forecasts {

inline constexpr int comparedForecasts = 6;

// Runs forecasts 1..6 on the working settings, each leaving its slot. False
// when one refused to run (forecast 1 with an interval the history no longer
// holds); its message was shown.
bool runComparedForecasts(Numidor& n);

// The comparison page: rows rangeStart + 1 .. rangeEnd, the draws the runs scored.
std::string comparisonReport(const ForecastState& state, int rangeStart, int rangeEnd, float expectation);

// Menu section "Comparaison des pronostics" (309).
void forecastComparison(Numidor& n);

}  // namespace numidor::forecasts
