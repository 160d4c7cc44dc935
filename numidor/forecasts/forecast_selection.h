// The selection forecast: every main number is scored by the criteria the
// user ticked (gaps of its septaine, dizaine and last digit, the parity and
// the primes that came out less than expected, its recent form), and the best
// scores form the combination, or, with C.T.F, the best of the hot, warm and
// cold numbers in thirds. Main numbers only.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/draw_file.h"
#include "common/game.h"
#include "numidor/core/state.h"
#include "numidor/core/selection_preferences.h"
#include "numidor/core/forecast_state.h"

namespace numidor::forecasts {

inline constexpr int selectionSlot = 9;  // shared with the binomial forecast

// The seven criteria, in grid order.
enum Criterion { septaines, dizaines, finales, parity, primes, recentForm, ctf, criterionCount };
using Criteria = std::array<bool, criterionCount>;

// Score of every number 1..numberMax (index 0 unused) for reference draw r;
// updates the preferences.
std::vector<float> selectionScores(const DrawHistory& history, const GameParams& game, int refDraw,
                                   const Criteria& criteria, SelectionPreferences& prefs);

// Places 1..numberMax by repeated maximum over the given members (ties to the
// first listed, a score of 0 never wins): member or 0.
std::vector<int> rankByScore(const std::vector<int>& members, const std::vector<float>& scores);

// Places of the hot, warm and cold thirds: 5 -> 2 2 1, 10 -> 4 3 3, 20 -> 7 7 6.
std::array<int, 3> heatShares(int selection);

// The combination of one reference draw (selection places, 0 for a place
// without a number).
std::vector<int> selectionCombination(const DrawHistory& history, const GameParams& game, int refDraw,
                                      int selection, const Criteria& criteria, SelectionPreferences& prefs);

// The same from scores already worked out for refDraw.
std::vector<int> combinationFromScores(const DrawHistory& history, const GameParams& game, int refDraw,
                                       int selection, const Criteria& criteria,
                                       const std::vector<float>& scores);

struct SelectionRun {
  std::array<float, 16> tally{};
  std::vector<int> proposal;  // combination of rangeEnd
  float total = 0;            // rows 2..5, also the wins
  float percent = 0;          // total / (rangeEnd - rangeStart) * 100; 0 for a single pass
  bool restart = false;       // C.T.F without any score: the user chose to start again
};

// Every pass is scored, the one on rangeEnd included; texts go to slot 9.
// With C.T.F, a draw where no number scores asks `goOnWithoutScore`; false
// stops the run with restart set.
SelectionRun selectionBackTest(const DrawHistory& history, const GameParams& game, int rangeStart,
                               int rangeEnd, int selection, const Criteria& criteria,
                               SelectionPreferences& prefs, ForecastState& state,
                               const std::function<bool()>& goOnWithoutScore,
                               const std::function<void(float piePercent)>& progress = {});

std::string selectionReport(const GameParams& game, const SelectionRun& run, int rangeStart, int rangeEnd,
                            float expectation);

// Menu section "Pronostics Sélection" (310).
void selectionForecast(Numidor& n);

}  // namespace numidor::forecasts
