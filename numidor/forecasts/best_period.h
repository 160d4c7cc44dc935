// The best-period search: one forecast's back-test run for every period from
// 5 to 70 draws over one interval, and a single table of the success
// percentage, the wins by main numbers hit and the best number hit per
// period.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "numidor/combotests/prize_rank.h"
#include "numidor/core/state.h"
#include "numidor/forecasts/forecast_frame.h"

namespace numidor::forecasts {

inline constexpr int firstSearchPeriod = 5;
inline constexpr int lastSearchPeriod = 70;

struct PeriodRow {
  int period = 0;
  float score = 0;                  // success percentage
  std::array<float, 6> hits{};      // [m], m = 2..5: wins with m main numbers, any extras
  int bestRank = 0;                 // largest m whose plain row m is not 0, else 0
};

// One period's figures from its back-test tally. Euromillion wins are rows
// 2..15; Loto wins rows 2..6 (a chance number alone is no win here).
PeriodRow periodRow(const combotests::RankTally& tally, const GameParams& game, int period, int rangeStart,
                    int rangeEnd);

// Runs the back-test for every period; `input.period` is ignored.
std::vector<PeriodRow> periodTable(const DrawHistory& history, const GameParams& game, const ForecastSpec& fc,
                                   const BackTestInput& input, ForecastState& state,
                                   const std::function<void(float piePercent)>& progress = {});

std::string bestPeriodReport(const ForecastSpec& fc, const std::vector<PeriodRow>& rows, int rangeStart,
                             int rangeEnd, int selection);

// The dialog "Meilleure période Pronostic " with its objects' numbers.
struct SearchDialog {
  int dialog = 0;
  int start = 0;
  int end = 0;
  int selection = 0;
  int choice = 0;
  int validate = 0;
  int exit = 0;
};
SearchDialog makeSearchDialog(int drawCount);
// One pass's clamp: the selection into 5..20.
void clampSearchDialog(const SearchDialog& d);

// Menu section.
void bestPeriodSearch(Numidor& n);

}  // namespace numidor::forecasts
