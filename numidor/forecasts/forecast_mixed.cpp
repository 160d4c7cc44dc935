#include "numidor/forecasts/forecast_mixed.h"

#include <algorithm>
#include <cmath>

#include "common/num_text.h"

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
std::vector<int> longGaps(const std::vector<int>& gaps, int minGap) {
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

int at(const std::vector<int>& list, std::size_t i) { return i < list.size() ? list[i] : 0; }

}  // namespace

std::vector<int> mixedExtraPicks(const std::vector<int>& gapRanked, const std::vector<int>& formRanked,
                                 int extraSelection) {
  // The gap half takes whole places 1..m1; the form half is written from
  // place count + 1 on in steps of one from a count that ends in .5 when the
  // extra selection is odd, each place rounded half to even, so a later extra
  // may overwrite an earlier one. Only the whole places up to the final count
  // are played.
  const float half = static_cast<float>(extraSelection) / 2.0f;
  std::vector<int> places(
      std::max(gapRanked.size(), static_cast<std::size_t>(std::max(extraSelection, 0))) + 2, 0);
  std::copy(gapRanked.begin(), gapRanked.end(), places.begin() + 1);
  float count = std::min(static_cast<float>(gapRanked.size()), half);
  const float formCount = std::min(static_cast<float>(formRanked.size()), half);
  std::size_t next = 0;
  for (float i = count + 1; i <= count + formCount; i += 1) {
    places.at(static_cast<std::size_t>(toInt(i))) = at(formRanked, next++);
  }
  count += formCount;
  std::vector<int> picks;
  for (int p = 1; static_cast<float>(p) <= count; ++p) picks.push_back(places[static_cast<std::size_t>(p)]);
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
  return s;
}

void forecastMixed(Numidor& n) { runForecastSection(n, mixedSpec(workingInput(n.forecast))); }

}  // namespace numidor::forecasts
