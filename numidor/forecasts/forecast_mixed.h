// Forecast 4, mixed form and gaps: half of the numbers from those absent for
// at least 12 draws, the longest absent first, the other half from those in
// form in the window; the extras alike with a gap of at least 6.
#pragma once

#include "numidor/core/state.h"
#include "numidor/forecasts/forecast_frame.h"
#include "numidor/forecasts/forecast_late.h"

namespace numidor::forecasts {

// Set once per back-test run (once for a whole best-period search).
struct MixedThresholds {
  float numbers = 0;  // in form when outings are strictly above
  float extras = 0;   // in form when outings are equal or above
};
MixedThresholds mixedThresholds(const GameParams& game, int period);

inline constexpr int mixedNumberGap = 12;
inline constexpr int mixedExtraGap = 6;

// The extras played from the gap ranking and the form ranking: with five or
// more of each, selections 1..5 give g1 | g1 f1 | g1 f1 g3 | g1 g2 f1 f2 |
// g1 g2 g3 f2 g5.
std::vector<int> mixedExtraPicks(const std::vector<int>& gapRanked, const std::vector<int>& formRanked,
                                 int extraSelection);

// Forecast 4 plays `selection` numbers: selection / 2 (rounded down) from
// the gap half, then the rest from the form half; a half with too few
// numbers leaves 0 in its places. A number of both halves is played twice.
RulePicks mixedRule(const DrawHistory& history, const GameParams& game, int refDraw, int period,
                    int selection, int extraSelection, const MixedThresholds& thresholds);

// Forecast 4 as the back-test runs it (slot 4), for the selection sizes of
// `input`, with its thresholds set from input.period (in the best-period
// search: the period held when the search starts).
ForecastSpec mixedSpec(const BackTestInput& input);
// Menu section "Pronostics..4" (305).
void forecastMixed(Numidor& n);

}  // namespace numidor::forecasts
