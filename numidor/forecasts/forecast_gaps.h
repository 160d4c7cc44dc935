// Forecasts 1 and 5, the gap forecasts: in a window of recent draws, count
// how many balls came out with each gap (draws since the number's previous
// outing), compare each gap value's share with its expected share, and
// propose the numbers whose current gap is one of the selected gap values.
// Forecast 1 takes the gap values seen less often than expected ("late"),
// forecast 5 those seen more often ("in form").
#pragma once

#include <array>
#include <vector>

#include "common/draw_file.h"
#include "common/game.h"
#include "numidor/core/state.h"
#include "numidor/forecasts/forecast_frame.h"

namespace numidor::forecasts {

enum class GapMode { late, inForm };

// Gap values that can be selected: 0..30.
inline constexpr int gapValueCount = 31;
using GapShares = std::array<float, gapValueCount>;

// Expected balls per draw coming out with each gap value.
const GapShares& expectedGapShares(const GameParams& game, bool extras);

// The gap with which each ball came out, for draws 0..lastDraw: index
// [t][p], p = 1..7; draws strictly between t and the latest earlier draw
// holding the number at a position of the same kind (t - 1 when none; draw 0
// is all zero). Built in one pass over the history.
using BallGaps = std::vector<std::array<int, 8>>;
BallGaps ballGaps(const DrawHistory& history, const GameParams& game, int lastDraw);

// Whether a gap value seen `count` times in a window of `windowDraws` draws
// is selected, and its sort key: forecast 1 selects the gap values seen less
// often than expected, forecast 5 those seen more often; a count of 0 counts
// as 0.00001.
bool gapCandidate(float count, float expected, float windowDraws, GapMode mode, float& key);

// The selected gap values in rank order (largest key first, ties to the
// smaller gap), from the window's count per gap value and its draw count.
std::vector<int> rankedGapValues(const std::vector<float>& outings, const GapShares& expected, int windowDraws,
                                 GapMode mode);

// The rule for the pass on refDraw; `gaps` must cover refDraw.
ForecastPicks gapRule(const DrawHistory& history, const GameParams& game, const BallGaps& gaps, int refDraw,
                      int period, GapMode mode);

ForecastSpec lateGapsSpec();  // forecast 1
ForecastSpec formGapsSpec();  // forecast 5

// The menu sections.
void forecastLateGaps(Numidor& n);
void forecastFormGaps(Numidor& n);

}  // namespace numidor::forecasts
