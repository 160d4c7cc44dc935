/*
 * Picks the numbers and extra balls drawn less often than a period-based threshold in a window of
 * recent draws, fewest outings first. The plain path recounts the window from the history, filters
 * the counts against the thresholds and ranks what is left by repeated search. The prepared path
 * builds tables once for a back-test interval and reuses its buffers from call to call. Both are
 * handed to the back-test through one spec. The window counts, current gaps and key ranking do not
 * depend on this forecast's thresholds, so other rules can use them too.
 */
#include "numidor/forecasts/forecast_late.h"

#include <algorithm>
#include <memory>

#include "numidor/forecasts/interval_tables.h"
#include "numidor/stats/stats_common.h"

namespace numidor::forecasts {

using stats::ballAt;
using stats::extraCountOf;
using stats::extraMaxOf;
using stats::numberMaxOf;

// Both ends of the window count, so it spans period + 1 draws: refDraw 12 with period 10 covers
// draws 2 to 12. Near the start of the history it is shorter, while the thresholds still use the
// full period.
WindowOutings windowOutings(const DrawHistory& h, const GameParams& g, int refDraw, int period) {
  const int numberMax = numberMaxOf(g), extraMax = extraMaxOf(g), lastExtra = 5 + extraCountOf(g);
  WindowOutings out{std::vector<int>(static_cast<std::size_t>(numberMax) + 1, 0),
                    std::vector<int>(static_cast<std::size_t>(extraMax) + 1, 0)};
  const int last = std::min(refDraw, h.drawCount);
  for (int t = std::max(1, refDraw - period); t <= last; ++t) {
    for (int j = 1; j <= 5; ++j) ++out.numbers[static_cast<std::size_t>(ballAt(h, t, j, numberMax))];
    for (int j = 6; j <= lastExtra; ++j) ++out.extras[static_cast<std::size_t>(ballAt(h, t, j, extraMax))];
  }
  // Cell 0 gathered the balls outside the range.
  out.numbers[0] = 0;
  out.extras[0] = 0;
  return out;
}

// A result of 0 has two meanings: the value came out in refDraw itself, or no draw up to refDraw
// holds it.
std::vector<int> currentGaps(const DrawHistory& h, int refDraw, int firstBall, int lastBall, int limit) {
  std::vector<int> gaps(static_cast<std::size_t>(limit) + 1, 0);
  std::vector<bool> seen(gaps.size(), false);
  int left = limit;
  // Newest draw first, stopping once every value is found.
  for (int t = std::min(refDraw, h.drawCount); t >= 1 && left > 0; --t) {
    for (int j = firstBall; j <= lastBall; ++j) {
      const int v = ballAt(h, t, j, limit);
      // Skipping values already seen keeps the newest draw's gap and lowers the countdown once per
      // value; otherwise older draws would overwrite gaps and end the scan early.
      if (v == 0 || seen[static_cast<std::size_t>(v)]) continue;
      seen[static_cast<std::size_t>(v)] = true;
      gaps[static_cast<std::size_t>(v)] = refDraw - t;
      --left;
    }
  }
  return gaps;
}

std::vector<int> numberGaps(const DrawHistory& h, const GameParams& g, int refDraw) {
  return currentGaps(h, refDraw, 1, 5, numberMaxOf(g));
}

std::vector<int> extraGaps(const DrawHistory& h, const GameParams& g, int refDraw) {
  return currentGaps(h, refDraw, 6, 5 + extraCountOf(g), extraMaxOf(g));
}

// Needs at least one key per entry. Keys must lie strictly inside the start value to be ranked:
// below 100 for fewestFirst, above 0 for mostFirst; others are dropped.
std::vector<int> rankByKey(const std::vector<int>& entries, const std::vector<float>& keys, RankOrder order) {
  std::vector<float> work = keys;
  const float start = order == RankOrder::fewestFirst ? 100.0f : 0.0f;
  std::vector<int> ranked;
  ranked.reserve(entries.size());
  for (std::size_t round = 0; round < entries.size(); ++round) {
    float best = start;
    std::size_t chosen = entries.size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // The strict comparison leaves the earlier entry in place on a tie: entries 4, 9, 12, 30
      // with keys 2, 1, 2, 1 rank fewest first as 9, 30, 4, 12.
      const bool better = order == RankOrder::fewestFirst ? work[i] < best : work[i] > best;
      if (better) {
        best = work[i];
        chosen = i;
      }
    }
    if (chosen == entries.size()) break;  // every key left sits at the start value
    ranked.push_back(entries[chosen]);
    // Back at the start value, this entry can't win a later round.
    work[chosen] = start;
  }
  return ranked;
}

// Loto with period 49 gives 49 / (49 / 5) = 5 for numbers and 4.9 for extras; a 50-number game
// with period 10 gives 1 and about 1.82.
LateThresholds lateThresholds(const GameParams& g, int period) {
  const double p = period;
  LateThresholds t;
  t.numbers = static_cast<float>(p / (static_cast<double>(g.numberMax) / 5.0));
  t.extras = static_cast<float>(numberMaxOf(g) == 49 ? p / 10.0 : p / 5.5);
  return t;
}

namespace {

// Values 1..limit whose outings are below the threshold, fewest first.
std::vector<int> lateValues(const std::vector<int>& outings, float threshold) {
  std::vector<int> candidates;
  std::vector<float> keys;
  for (std::size_t v = 1; v < outings.size(); ++v) {
    // Strictly below: with a threshold of 5, five outings are not late but four are.
    if (static_cast<float>(outings[v]) < threshold) {
      candidates.push_back(static_cast<int>(v));
      keys.push_back(static_cast<float>(outings[v]));
    }
  }
  return rankByKey(candidates, keys, RankOrder::fewestFirst);
}

}  // namespace

RulePicks lateNumbersRule(const DrawHistory& h, const GameParams& g, int refDraw, int period,
                          const LateThresholds& thresholds) {
  const WindowOutings w = windowOutings(h, g, refDraw, period);
  return {lateValues(w.numbers, thresholds.numbers), lateValues(w.extras, thresholds.extras)};
}

namespace {

// Forecast 2 prepared for an interval: the window's outings from the
// interval's tables, ranked by counting.
PreparedRule preparedLateRule(const DrawHistory& h, const GameParams& g, const BackTestInput& in) {
  struct Work {
    Work(const DrawHistory& h, const GameParams& g, const BackTestInput& in)
        : tables(h, g, in.rangeStart, lastPassOf(h, in)),
          game(g),
          numbers(static_cast<std::size_t>(tables.numberMax()) + 1),
          extras(static_cast<std::size_t>(tables.extraMax()) + 1),
          selection(in.selection),
          extraSelection(in.extraCount) {}
    // Must stay declared before the count vectors, whose initialisers read their sizes from it.
    IntervalTables tables;
    GameParams game;
    std::vector<int> numbers, extras;
    int selection, extraSelection;
    int period = 0;
    LateThresholds thresholds;
    CountRanking ranking;
  };
  auto work = std::make_shared<Work>(h, g, in);
  // Matches the thresholds to the initial period of 0, so the change test in the rule holds from
  // the first call.
  work->thresholds = lateThresholds(g, work->period);
  // Copies of this rule share one Work, including its count buffers and cached thresholds.
  return [work](int refDraw, int period, ForecastPicks& out) {
    Work& w = *work;
    // The thresholds follow the period of the run.
    if (period != w.period) {
      w.period = period;
      w.thresholds = lateThresholds(w.game, period);
    }
    w.tables.windowOutings(refDraw, period, w.numbers, w.extras);
    const LateThresholds& t = w.thresholds;
    w.ranking.rank(w.numbers, RankOrder::fewestFirst, [&t](int c) { return static_cast<float>(c) < t.numbers; },
                   w.selection, out.main);
    w.ranking.rank(w.extras, RankOrder::fewestFirst, [&t](int c) { return static_cast<float>(c) < t.extras; },
                   w.extraSelection, out.extra);
  };
}

}  // namespace

ForecastSpec lateNumbersSpec() {
  ForecastSpec s;
  s.slot = 2;
  s.title = "Pronostic 2 Numéros en retard";
  s.ruleLine = "Statistiques du Pronostic 2 basé sur les Numéros en retard";
  s.boxTitle = "Pronostic2 Numéros en retard ";
  s.periodPageLine = "<p>Pronostic 2 Numeros en retard<br>";
  s.periodRuleLine = "Statistiques du Pronostic 2 basé sur les Numeros en retard";
  s.periodBoxTitle = "Pronostic 2 Numeros en retard ";
  s.curveTitle = "Comportement du pronostic 2 sur les ";
  s.breaksBeforeRule = 3;
  // The thresholds follow the period of the run.
  s.rule = [](const DrawHistory& h, const GameParams& g, int refDraw, int period) {
    return lateNumbersRule(h, g, refDraw, period, lateThresholds(g, period));
  };
  // Has to keep the same thresholds and strict test as the plain rule above, or the two would pick
  // differently.
  s.prepare = preparedLateRule;
  return s;
}

void forecastLateNumbers(Numidor& n) { runForecastSection(n, lateNumbersSpec()); }

}  // namespace numidor::forecasts
