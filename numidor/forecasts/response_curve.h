// The response curve drawn after a forecast's report: the main numbers the
// forecast hit on each of the last N back-tested draws, their moving
// averages over the 10 (and for forecast 1 the 25) draws before, and the
// hits a random selection of the same size would expect, on one screen.
// The user chooses N (100 to 1000) and may draw it again for another N.
#pragma once

#include <string>
#include <vector>

#include "numidor/core/state.h"
#include "numidor/forecasts/forecast_frame.h"
#include "numidor/core/forecast_state.h"

namespace numidor::forecasts {

inline constexpr int curveScreenWidth = 960;
inline constexpr int curveScreenHeight = 640;

struct CurveSpec {
  int slot = 0;             // whose history is shown
  std::string title;        // "Comportement du pronostic k sur les "
  bool avg25 = false;       // the 25-draw average and its legend line
  float expectation = 0;    // expected main hits per draw
};

// The forecast's curve: its slot, title, average and 5 / numberMax x
// calcSelection as the expectation.
CurveSpec curveSpecOf(const Numidor& n, const ForecastSpec& fc);

// Values per index 0..N (index i is draw curveEnd - N + i; index 0 is never
// filled and stays 0, as do the averages before they have a full window).
struct CurveData {
  int length = 0;
  std::vector<float> hits;
  std::vector<float> avg10;  // mean of the 10 draws before index i, from i = 11
  std::vector<float> avg25;  // mean of the 25 draws before index i, from i = 26
  float maxHits = 0;
};
// Hits read from the slot's history texts (their leading number; draws
// without a text, including those before draw 0, count 0).
CurveData curveData(const ForecastState& state, int slot, int curveEnd, int length, bool avg25);

// The first five characters of numText(expectation).
std::string expectationText(float expectation);

// Draws the curve on the current destination (960 x 640).
void drawResponseCurve(const CurveData& data, const CurveSpec& fc);

// Asks N, draws, and offers another curve; ends at the main screen.
void responseCurve(Numidor& n, const CurveSpec& fc);

}  // namespace numidor::forecasts
