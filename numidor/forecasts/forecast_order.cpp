/*
 * Lists values by gap, shortest first, either cut to the selection in gapOrderRule or, in the spec
 * that forecastGapOrder runs, with one place for each value of the game.
 */
#include "numidor/forecasts/forecast_order.h"

#include <algorithm>

namespace numidor::forecasts {

// Index 0 of gaps is skipped because values start at 1. With gaps {0, 1, 0, 1} and 4 places, value
// 2 comes first, then 1 and 3, then a filling 0.
std::vector<int> gapOrder(const std::vector<int>& gaps, int places) {
  std::vector<int> list;
  for (int g = 0; g <= orderMaxGap; ++g) {
    for (std::size_t v = 1; v < gaps.size(); ++v) {
      if (gaps[v] == g) list.push_back(static_cast<int>(v));
    }
  }
  // A negative count has to become 0 before the cast, which would otherwise make it a huge size.
  list.resize(static_cast<std::size_t>(std::max(places, 0)), 0);
  return list;
}

RulePicks gapOrderRule(const DrawHistory& h, const GameParams& g, int refDraw, int selection,
                       int extraSelection) {
  return {gapOrder(numberGaps(h, g, refDraw), selection), gapOrder(extraGaps(h, g, refDraw), extraSelection)};
}

ForecastSpec gapOrderSpec() {
  ForecastSpec s;
  s.slot = 6;
  s.title = "Pronostic 6";
  s.ruleLine = "Statistiques du Pronostic 6";
  s.boxTitle = "Pronostic 6  ";
  s.curveTitle = "Comportement du pronostic 6 sur les ";
  s.periodLine = false;
  s.pieAfterStep = true;
  s.rule = [](const DrawHistory& h, const GameParams& g, int refDraw, int) {
    return ForecastPicks{gapOrder(numberGaps(h, g, refDraw), static_cast<int>(g.numberMax)),
                         gapOrder(extraGaps(h, g, refDraw), static_cast<int>(g.extraMax))};
  };
  return s;
}

void forecastGapOrder(Numidor& n) { runForecastSection(n, gapOrderSpec()); }

}  // namespace numidor::forecasts
