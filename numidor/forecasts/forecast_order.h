// Forecast 6, gap order: the numbers of the reference draw first, then those
// of gap 1, and so on up to gap 7; the extras alike. The period plays no part.
#pragma once

#include "numidor/core/state.h"
#include "numidor/forecasts/forecast_frame.h"
#include "numidor/forecasts/forecast_late.h"

namespace numidor::forecasts {

inline constexpr int orderMaxGap = 7;

// Values with gaps 0..7, by gap then value; cut or filled with 0 to `places`.
std::vector<int> gapOrder(const std::vector<int>& gaps, int places);

// Forecast 6 always plays `selection` numbers and `extraSelection` extras.
RulePicks gapOrderRule(const DrawHistory& history, const GameParams& game, int refDraw, int selection,
                       int extraSelection);

// Forecast 6 as the back-test runs it (slot 6); the rule proposes every place.
ForecastSpec gapOrderSpec();
// Menu section "Pronostics..6" (307).
void forecastGapOrder(Numidor& n);

}  // namespace numidor::forecasts
