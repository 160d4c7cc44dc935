// Forecast 3, numbers in form: the numbers and extras that came out most
// often in the window before the reference draw.
#pragma once

#include "numidor/core/state.h"
#include "numidor/forecasts/forecast_frame.h"
#include "numidor/forecasts/forecast_late.h"

namespace numidor::forecasts {

// Every value with an outing in the window, most outings first (lower value
// first among equals), then 0 for the places no such value is left for.
std::vector<int> rankMostOutings(const std::vector<int>& outings);

// Forecast 3 always plays `selection` numbers and `extraSelection` extras:
// places without a value in form hold 0.
RulePicks formNumbersRule(const DrawHistory& history, const GameParams& game, int refDraw, int period,
                          int selection, int extraSelection);

// Forecast 3 as the back-test runs it (slot 3). The rule proposes every
// place, so the back-test's cut leaves exactly the selection.
ForecastSpec formNumbersSpec();
// Menu section "Pronostics..3" (304).
void forecastFormNumbers(Numidor& n);

}  // namespace numidor::forecasts
