#include "numidor/forecasts/forecast_mixed.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

#include "common/num_text.h"
#include "numidor/forecasts/interval_tables.h"

namespace numidor::forecasts {

MixedThresholds mixedThresholds(const GameParams& g, int period) {
  const double p = period;
  MixedThresholds t;
  const bool euro = g.isEuro == 1;
  t.numbers = static_cast<float>(euro ? p / 10.0 : p / 9.8);
  t.extras = static_cast<float>(euro ? p / 5.6 : p / 10.0);
  return t;
}

namespace {

// Values whose gap is at least minGap, largest gap first.
std::vector<int> longGaps(std::span<const int> gaps, int minGap) {
  std::vector<int> values;
  std::vector<float> keys;
  for (std::size_t v = 1; v < gaps.size(); ++v) {
    if (gaps[v] >= minGap) {
      values.push_back(static_cast<int>(v));
      keys.push_back(static_cast<float>(gaps[v]));
    }
  }
  return rankByKey(values, keys, RankOrder::mostFirst);
}

// Values passing the form test, most outings first.
template <typename InForm>
std::vector<int> inForm(const std::vector<int>& outings, InForm test) {
  std::vector<int> values;
  std::vector<float> keys;
  for (std::size_t v = 1; v < outings.size(); ++v) {
    if (test(static_cast<float>(outings[v]))) {
      values.push_back(static_cast<int>(v));
      keys.push_back(static_cast<float>(outings[v]));
    }
  }
  return rankByKey(values, keys, RankOrder::mostFirst);
}

int at(std::span<const int> list, std::size_t i) { return i < list.size() ? list[i] : 0; }

// mixedExtraPicks into `picks`, with `places` as its work table.
void mixedExtraPicksInto(std::span<const int> gapRanked, std::span<const int> formRanked, int extraSelection,
                         std::vector<int>& places, std::vector<int>& picks) {
  // The gap half takes whole places 1..m1; the form half is written from
  // place count + 1 on in steps of one from a count that ends in .5 when the
  // extra selection is odd, each place rounded half to even, so a later extra
  // may overwrite an earlier one. Only the whole places up to the final count
  // are played.
  const float half = static_cast<float>(extraSelection) / 2.0f;
  places.assign(std::max(gapRanked.size(), static_cast<std::size_t>(std::max(extraSelection, 0))) + 2, 0);
  std::copy(gapRanked.begin(), gapRanked.end(), places.begin() + 1);
  float count = std::min(static_cast<float>(gapRanked.size()), half);
  const float formCount = std::min(static_cast<float>(formRanked.size()), half);
  std::size_t next = 0;
  for (float i = count + 1; i <= count + formCount; i += 1) {
    places.at(static_cast<std::size_t>(toInt(i))) = at(formRanked, next++);
  }
  count += formCount;
  picks.clear();
  for (int p = 1; static_cast<float>(p) <= count; ++p) picks.push_back(places[static_cast<std::size_t>(p)]);
}

// Forecast 4 prepared for an interval. The gap halves do not depend on the
// period: they are ranked once per reference draw, as far as they can be
// played; the form halves come from the window's outings, ranked by
// counting. A ranking cut to the places it can fill plays the same extras
// (mixedExtraPicks reads no further than the extra selection).
PreparedRule preparedMixedRule(const DrawHistory& h, const GameParams& g, const BackTestInput& in, int selection,
                               int extraSelection, const MixedThresholds& thresholds) {
  struct Work {
    Work(const DrawHistory& h, const GameParams& g, const BackTestInput& in, int selection, int extraSelection,
         const MixedThresholds& thresholds)
        : tables(h, g, in.rangeStart, lastPassOf(h, in)),
          thresholds(thresholds),
          numbers(static_cast<std::size_t>(tables.numberMax()) + 1),
          extras(static_cast<std::size_t>(tables.extraMax()) + 1),
          lateHalfCount(selection / 2),
          formHalfCount(selection - selection / 2),
          extraSelection(extraSelection) {
      const auto firstOf = [](std::vector<int> list, int places) {
        list.resize(std::min(list.size(), static_cast<std::size_t>(std::max(places, 0))));
        return list;
      };
      for (int r = tables.firstDraw(); r <= tables.lastDraw(); ++r) {
        gapHalf.push_back(firstOf(longGaps(tables.numberGaps(r), mixedNumberGap), lateHalfCount));
        extraGapHalf.push_back(firstOf(longGaps(tables.extraGaps(r), mixedExtraGap), extraSelection));
      }
    }
    IntervalTables tables;
    MixedThresholds thresholds;
    std::vector<int> numbers, extras;
    int lateHalfCount, formHalfCount, extraSelection;
    std::vector<std::vector<int>> gapHalf, extraGapHalf;  // per reference draw from the first
    std::vector<int> formHalf, extraFormHalf, places;
    CountRanking ranking;
  };
  auto work = std::make_shared<Work>(h, g, in, selection, extraSelection, thresholds);
  return [work](int refDraw, int period, ForecastPicks& out) {
    Work& w = *work;
    const std::size_t r = static_cast<std::size_t>(refDraw - w.tables.firstDraw());
    w.tables.windowOutings(refDraw, period, w.numbers, w.extras);
    const MixedThresholds& t = w.thresholds;
    w.ranking.rank(w.numbers, RankOrder::mostFirst, [&t](int c) { return static_cast<float>(c) > t.numbers; },
                   w.formHalfCount, w.formHalf);
    const std::vector<int>& gapHalf = w.gapHalf.at(r);
    out.main.clear();
    for (int i = 0; i < w.lateHalfCount; ++i) out.main.push_back(at(gapHalf, static_cast<std::size_t>(i)));
    for (int i = 0; i < w.formHalfCount; ++i) out.main.push_back(at(w.formHalf, static_cast<std::size_t>(i)));
    w.ranking.rank(w.extras, RankOrder::mostFirst, [&t](int c) { return static_cast<float>(c) >= t.extras; },
                   w.extraSelection, w.extraFormHalf);
    mixedExtraPicksInto(w.extraGapHalf.at(r), w.extraFormHalf, w.extraSelection, w.places, out.extra);
  };
}

}  // namespace

std::vector<int> mixedExtraPicks(const std::vector<int>& gapRanked, const std::vector<int>& formRanked,
                                 int extraSelection) {
  std::vector<int> places, picks;
  mixedExtraPicksInto(gapRanked, formRanked, extraSelection, places, picks);
  return picks;
}

RulePicks mixedRule(const DrawHistory& h, const GameParams& g, int refDraw, int period, int selection,
                    int extraSelection, const MixedThresholds& thresholds) {
  const WindowOutings w = windowOutings(h, g, refDraw, period);
  const std::vector<int> gapHalf = longGaps(numberGaps(h, g, refDraw), mixedNumberGap);
  const std::vector<int> formHalf =
      inForm(w.numbers, [&](float outings) { return outings > thresholds.numbers; });

  RulePicks picks;
  const int lateHalfCount = selection / 2;
  const int formHalfCount = selection - lateHalfCount;
  for (int i = 0; i < lateHalfCount; ++i) picks.main.push_back(at(gapHalf, static_cast<std::size_t>(i)));
  for (int i = 0; i < formHalfCount; ++i) picks.main.push_back(at(formHalf, static_cast<std::size_t>(i)));

  picks.extra = mixedExtraPicks(longGaps(extraGaps(h, g, refDraw), mixedExtraGap),
                                inForm(w.extras, [&](float outings) { return outings >= thresholds.extras; }),
                                extraSelection);
  return picks;
}

ForecastSpec mixedSpec(const BackTestInput& input) {
  ForecastSpec s;
  s.slot = 4;
  s.title = "Pronostic 4 Mixte Forme Ecart";
  s.ruleLine = "Statistiques du Pronostic 4 mixte forme/écarts";
  s.boxTitle = "Pronostic 4 Mixte Forme Ecarts   ";
  s.periodPageLine = "<p>Pronostic 4 Mixte Forme/Ecarts<br>";
  s.periodRuleLine = "Statistiques du Pronostic 4 ";
  s.periodBoxTitle = "Pronostic 4 Mixte Forme/Ecarts";
  s.curveTitle = "Comportement du pronostic 4 sur les ";
  const int selection = input.selection, extraSelection = input.extraCount, thresholdPeriod = input.period;
  s.rule = [=](const DrawHistory& h, const GameParams& g, int refDraw, int period) {
    return mixedRule(h, g, refDraw, period, selection, extraSelection, mixedThresholds(g, thresholdPeriod));
  };
  s.prepare = [=](const DrawHistory& h, const GameParams& g, const BackTestInput& in) {
    return preparedMixedRule(h, g, in, selection, extraSelection, mixedThresholds(g, thresholdPeriod));
  };
  return s;
}

void forecastMixed(Numidor& n) { runForecastSection(n, mixedSpec(workingInput(n.forecast))); }

}  // namespace numidor::forecasts
