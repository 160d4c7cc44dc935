#include "numidor/forecasts/forecast_form.h"

namespace numidor::forecasts {

std::vector<int> rankMostOutings(const std::vector<int>& outings) {
  std::vector<int> values;
  std::vector<float> keys;
  for (std::size_t v = 1; v < outings.size(); ++v) {
    values.push_back(static_cast<int>(v));
    keys.push_back(static_cast<float>(outings[v]));
  }
  std::vector<int> ranked = rankByKey(values, keys, RankOrder::mostFirst);
  ranked.resize(values.size(), 0);
  return ranked;
}

namespace {

std::vector<int> firstPlaces(std::vector<int> list, int places) {
  list.resize(static_cast<std::size_t>(std::max(places, 0)), 0);
  return list;
}

}  // namespace

RulePicks formNumbersRule(const DrawHistory& h, const GameParams& g, int refDraw, int period, int selection,
                          int extraSelection) {
  const WindowOutings w = windowOutings(h, g, refDraw, period);
  return {firstPlaces(rankMostOutings(w.numbers), selection),
          firstPlaces(rankMostOutings(w.extras), extraSelection)};
}

ForecastSpec formNumbersSpec() {
  ForecastSpec s;
  s.slot = 3;
  s.title = "Pronostic 3 Forme des numéros";
  s.ruleLine = "Statistiques du Pronostic 3 basé sur les Numéros en forme";
  s.boxTitle = "Pronostic 3 Forme des numéros ";
  s.periodPageLine = "<p>Pronostic 3 Forme des Numéros<br>";
  s.periodRuleLine = "Statistiques du Pronostic 3 basé sur la Forme des Numéros";
  s.periodBoxTitle = "Pronostic 3 Forme des Numéros";
  s.curveTitle = "Comportement du pronostic 3 sur les ";
  s.rule = [](const DrawHistory& h, const GameParams& g, int refDraw, int period) {
    const WindowOutings w = windowOutings(h, g, refDraw, period);
    return ForecastPicks{rankMostOutings(w.numbers), rankMostOutings(w.extras)};
  };
  return s;
}

void forecastFormNumbers(Numidor& n) { runForecastSection(n, formNumbersSpec()); }

}  // namespace numidor::forecasts
