/*
 * Ranks numbers and extras by how often they came out in the window before a reference draw and
 * plays the leaders as forecast 3. There are two routes to the picks: a direct one that counts the
 * window afresh through windowOutings, and a prepared one that reads the counts from tables built
 * once for the whole interval. prepareRule takes the prepared route when a spec offers one, so a
 * change to the ranking must be made in both to keep them in step.
 */
#include "numidor/forecasts/forecast_form.h"

#include <algorithm>
#include <memory>

#include "numidor/forecasts/interval_tables.h"

namespace numidor::forecasts {

std::vector<int> rankMostOutings(const std::vector<int>& outings) {
  std::vector<int> values;
  std::vector<float> keys;
  // Values start at 1, so element 0 of the counts is not a number and is skipped.
  for (std::size_t v = 1; v < outings.size(); ++v) {
    values.push_back(static_cast<int>(v));
    keys.push_back(static_cast<float>(outings[v]));
  }
  std::vector<int> ranked = rankByKey(values, keys, RankOrder::mostFirst);
  // The ranking can be shorter than the list of values; filling it with 0 keeps one place per
  // value.
  ranked.resize(values.size(), 0);
  return ranked;
}

namespace {

std::vector<int> firstPlaces(std::vector<int> list, int places) {
  // Cuts or fills to the exact length. A negative count is taken as 0, since the cast would turn
  // it into a huge size.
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

namespace {

// Forecast 3 prepared for an interval: the window's outings from the
// interval's tables, ranked by counting, places without a value in form at
// 0 up to the selection.
PreparedRule preparedFormRule(const DrawHistory& h, const GameParams& g, const BackTestInput& in) {
  // Working memory kept from pass to pass. The tables must stay declared before the vectors and
  // places, because members are initialised in declaration order and these take their sizes from
  // the tables. The vectors have one element more than the highest value, so that value v sits at
  // index v.
  struct Work {
    Work(const DrawHistory& h, const GameParams& g, const BackTestInput& in)
        : tables(h, g, in.rangeStart, lastPassOf(h, in)),
          numbers(static_cast<std::size_t>(tables.numberMax()) + 1),
          extras(static_cast<std::size_t>(tables.extraMax()) + 1),
          places(std::clamp(in.selection, 0, tables.numberMax())),
          extraPlaces(std::clamp(in.extraCount, 0, tables.extraMax())) {}
    IntervalTables tables;
    std::vector<int> numbers, extras;
    int places, extraPlaces;
    CountRanking ranking;
  };
  // Copies of the returned function share this one Work and overwrite its vectors on each call, so
  // calls must not overlap.
  auto work = std::make_shared<Work>(h, g, in);
  return [work](int refDraw, int period, ForecastPicks& out) {
    Work& w = *work;
    const auto any = [](int) { return true; };
    w.tables.windowOutings(refDraw, period, w.numbers, w.extras);
    w.ranking.rank(w.numbers, RankOrder::mostFirst, any, w.places, out.main);
    out.main.resize(static_cast<std::size_t>(w.places), 0);
    w.ranking.rank(w.extras, RankOrder::mostFirst, any, w.extraPlaces, out.extra);
    out.extra.resize(static_cast<std::size_t>(w.extraPlaces), 0);
  };
}

}  // namespace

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
  s.prepare = preparedFormRule;
  return s;
}

void forecastFormNumbers(Numidor& n) { runForecastSection(n, formNumbersSpec()); }

}  // namespace numidor::forecasts
