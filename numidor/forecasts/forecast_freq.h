// Forecast 7, frequencies: for each reference draw, the numbers whose
// frequency over the last 18 draws moved away from their frequency over the
// last 36, 72 and 144 draws, with conditions on their current gap; the lowest
// of them, at most the selection, are played. Main numbers only.
//
// Also the small page parts the forecasts with a main-numbers-only table
// share (forecast 7 and the selection forecast).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "common/draw_file.h"
#include "common/game.h"
#include "numidor/core/state.h"
#include "numidor/core/forecast_state.h"
#include "numidor/forecasts/response_curve.h"

namespace numidor::forecasts {

inline constexpr int frequencySlot = 8;
inline constexpr int frequencyFirstDraw = 150;  // the 144-draw window stays above draw 0

// Hits of a combination on draw t; a draw the history does not hold scores
// nothing.
int mainHitsOn(const DrawHistory& history, const GameParams& game, const std::vector<int>& combination,
               int t);

// "n1.n2. ... .nk" with numText, no final ".".
std::string joinNumbers(const std::vector<int>& numbers);

// The result table reduced to the main hits (rows 2..5 and "Au total").
std::string mainHitsTable(const std::array<float, 16>& tally, float total);

// Candidates of one reference draw, ascending, cut to `selection`.
std::vector<int> frequencyRule(const DrawHistory& history, const GameParams& game, int refDraw,
                               int selection);

struct FrequencyRun {
  int firstDraw = 0;  // rangeStart raised to 150
  std::array<float, 16> tally{};
  std::vector<int> proposal;  // the combination of the last reference draw
  float total = 0;            // rows 2..5
  float percent = 0;          // total / (rangeEnd - firstDraw) * 100; 0 when no draw was scored
};

// Every pass is scored, the one on rangeEnd included (against rangeEnd + 1),
// and its text goes to slot 8; other draws of the slot keep their texts.
FrequencyRun frequencyBackTest(const DrawHistory& history, const GameParams& game, int rangeStart,
                               int rangeEnd, int selection, ForecastState& state,
                               const std::function<void(float piePercent)>& progress = {});

std::string frequencyReport(const GameParams& game, const FrequencyRun& run, int rangeEnd, float expectation);

// The response curve of a forecast that plays main numbers only (no 25-draw
// average; expectation 5 / numberMax x selection).
CurveSpec mainOnlyCurve(const GameParams& game, int slot, const char* title, int selection);
// Runs the expectation of the game for these sizes into the forecast state
// and returns it.
float expectationOf(Numidor& n, int selection, int extraSelection);

// Menu section "Pronostics..7" (308).
void forecastFrequencies(Numidor& n);

}  // namespace numidor::forecasts
