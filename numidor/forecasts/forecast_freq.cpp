/*
 * Proposes main numbers whose recent outing rate departs from their longer-run rate, back-tests
 * that rule over an interval and shows the result page. forecastFrequencies drives a run: it reads
 * the settings from ForecastState, refreshes the expectation, lets frequencyBackTest call the rule
 * on successive reference draws, then hands the run to the report. The hits per draw go into the
 * forecast's slot of the same state, so the back-test has to come before the optional response
 * curve. Extras play no part in the rule or the score.
 */
#include "numidor/forecasts/forecast_freq.h"

#include <algorithm>

#include "common/num_text.h"
#include "numidor/combotests/expectation.h"
#include "numidor/core/conventions.h"
#include "numidor/core/report.h"
#include "numidor/forecasts/forecast_frame.h"
#include "numidor/forecasts/forecast_late.h"
#include "numidor/forecasts/response_curve.h"
#include "numidor/stats/stats_common.h"
#include "numidor/widgets/pie.h"

namespace numidor::forecasts {

using stats::ballAt;
using stats::numberMaxOf;

// A draw outside the history scores 0, so a pass on the last known draw needs no special case.
// Zeros are places without a number and are skipped; a number listed twice would count twice.
int mainHitsOn(const DrawHistory& h, const GameParams& g, const std::vector<int>& combination, int t) {
  if (t < 1 || t > h.drawCount) return 0;
  int hits = 0;
  for (int v : combination) {
    if (v == 0) continue;
    for (int j = 1; j <= 5; ++j) hits += ballAt(h, t, j, numberMaxOf(g)) == v;
  }
  return hits;
}

std::string joinNumbers(const std::vector<int>& numbers) {
  std::string s;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) s += ".";
    s += numText(static_cast<float>(numbers[i]));
  }
  return s;
}

std::string mainHitsTable(const std::array<float, 16>& tally, float total) {
  std::string s =
      "<TABLE BORDER=><CAPTION> TABLEAU DES RESULTATS </CAPTION><TR><td>Combinaison </td><td>Résultats</td>";
  for (int k = 2; k <= 5; ++k) {
    s += "<TR><Td>" + std::to_string(k) + " numéros</Td><TD>sorti  " +
         numText(tally[static_cast<std::size_t>(k)]) + " fois </TD>";
  }
  s += "<TR><Td>Au total</Td><TD>sorti  " + numText(total) + " fois </TD>";
  s += "<TR><br><br></TABLE><br><br>";
  return s;
}

namespace {

// Outings of every number in draws from..to (draws outside the history count nothing).
std::vector<int> outingsIn(const DrawHistory& h, const GameParams& g, int from, int to) {
  const int numberMax = numberMaxOf(g);
  std::vector<int> counts(static_cast<std::size_t>(numberMax) + 1, 0);
  // Near the start of the history the window is cut short, but the rule still divides by its full
  // length, which lowers the rates.
  for (int t = std::max(from, 1); t <= std::min(to, h.drawCount); ++t) {
    for (int j = 1; j <= 5; ++j) ++counts[static_cast<std::size_t>(ballAt(h, t, j, numberMax))];
  }
  return counts;
}

}  // namespace

// Numbers are tried in ascending order and the scan stops at `selection`, so low numbers win over
// high ones whatever their trend. Fewer picks, or none, come back when too few numbers qualify.
std::vector<int> frequencyRule(const DrawHistory& h, const GameParams& g, int r, int selection) {
  const std::vector<int> gaps = numberGaps(h, g, r);
  const std::vector<int> o144 = outingsIn(h, g, r - 143, r), o72 = outingsIn(h, g, r - 71, r),
                         o36 = outingsIn(h, g, r - 35, r), o18 = outingsIn(h, g, r - 17, r),
                         lagged = outingsIn(h, g, r - 13, r - 6);
  std::vector<int> picks;
  for (int v = 1; v <= numberMaxOf(g) && static_cast<int>(picks.size()) < selection; ++v) {
    const auto i = static_cast<std::size_t>(v);
    // Rate over the last 18 draws minus the mean of the rates over 36, 72 and 144. With 4, 8 and
    // 16 outings in the long windows the mean is 0.111: 4 outings in 18 give +0.111 (rule B's
    // side), 1 gives -0.056 (rule A's).
    const float trend = static_cast<float>(o18[i]) / 18.0f -
                        (static_cast<float>(o36[i]) / 36.0f + static_cast<float>(o72[i]) / 72.0f +
                         static_cast<float>(o144[i]) / 144.0f) /
                            3.0f;
    const int gap = gaps[i];
    // Gaps of 1 and 2 fail here and in rule C too, so such numbers are never picked.
    const bool gapFits = gap == 0 || (gap > 2 && gap < 26);
    const bool ruleA = gapFits && trend < -0.05f;
    const bool ruleB = gapFits && trend > 0.09f;
    const bool ruleC = gap > 4 && trend < -0.01f && lagged[i] > 0;
    if (ruleA || ruleB || ruleC) picks.push_back(v);
  }
  return picks;
}

// When the interval ends before the first allowed draw no pass runs: the proposal stays empty and
// the percentage is 0.
FrequencyRun frequencyBackTest(const DrawHistory& h, const GameParams& g, int rangeStart, int rangeEnd,
                               int selection, ForecastState& state,
                               const std::function<void(float)>& progress) {
  FrequencyRun run;
  run.firstDraw = std::max(rangeStart, frequencyFirstDraw);
  // An interval of 300 advances the pie on each third pass; below 100 `part` is 0, which `step`
  // never equals, and the pie stays at 1.
  const int part = (rangeEnd - run.firstDraw) / 100;
  int step = 0;
  float fraction = 0;
  for (int r = run.firstDraw; r <= rangeEnd; ++r) {
    if (++step == part) {
      step = 0;
      fraction += 0.01f;
    }
    if (progress) progress(fraction * 100 + 1);
    // Overwritten on each pass, so what remains after the loop is the pass on rangeEnd, the
    // combination the report prints.
    run.proposal = frequencyRule(h, g, r, selection);
    const int hits = mainHitsOn(h, g, run.proposal, r + 1);
    // The rule's picks are distinct, so five balls give at most 5 hits and the index stays within
    // the tally.
    run.tally[static_cast<std::size_t>(hits)] += 1;
    state.setHistory(frequencySlot, r + 1, numText(static_cast<float>(hits)), static_cast<float>(hits));
  }
  // Passes with 0 or 1 hit are tallied but do not count as successes.
  run.total = run.tally[2] + run.tally[3] + run.tally[4] + run.tally[5];
  const int divisor = rangeEnd - run.firstDraw;
  run.percent = divisor > 0 ? run.total / static_cast<float>(divisor) * 100.0f : 0.0f;
  return run;
}

// Prints run.firstDraw rather than the start set by the user, since the back-test may have moved
// it later.
std::string frequencyReport(const GameParams& g, const FrequencyRun& run, int rangeEnd, float expectation) {
  std::string s = reportHead(PageHead::centred);
  s += "<p>Pronostic 7  Frequences <br><br> <br> ";
  s += "Combinaison de numéros pour le tirage  " + numText(static_cast<float>(rangeEnd + 1)) + "<br> <br> ";
  s += "Il est possible que la combinaison calculee soit plus courte que prévue<br> ";
  s += "selon les conditions de calcul .<br> ";
  s += joinNumbers(run.proposal) + "<br> <br> <br> ";
  s += "Statistiques du Pronostic 7<br> ";
  s += "Pour un intervalle de calcul du tirage" + numText(static_cast<float>(run.firstDraw)) + " à " +
       numText(static_cast<float>(rangeEnd)) + "<br> <br> <br> ";
  s += mainHitsTable(run.tally, run.total);
  if (g.isEuro == 1) {
    s += "le pourcentage de réussite est de " + numText(run.percent) + "<br>";
    s += "Pour une Espérance Mathématique EM= " + numText(expectation) + "<br>";
  } else {
    s += "le pourcentage de réussite est de  " + numText(run.percent) + "<br>";
    s += "Pour une espérance mathématique  EM = " + numText(expectation) + "<br>";
  }
  return s;
}

}  // namespace numidor::forecasts

namespace numidor::forecasts {

// A curve of a main-numbers-only forecast: the 10-draw average only, and the
// expected hits of `selection` numbers.
CurveSpec mainOnlyCurve(const GameParams& g, int slot, const char* title, int selection) {
  CurveSpec c;
  c.slot = slot;
  c.title = title;
  c.avg25 = false;
  // Five balls drawn among numberMax: 10 numbers out of 50 give 5 / 50 * 10 = 1 expected hit per
  // draw.
  c.expectation = 5.0f / g.numberMax * static_cast<float>(selection);
  return c;
}

// The stored values seed the calculation and both are written back, so a value runExpectation
// leaves alone survives.
float expectationOf(Numidor& n, int selection, int extraSelection) {
  ForecastState& s = n.forecast;
  combotests::Expectation e{s.expectation, s.expectationAll};
  combotests::runExpectation(n.game, selection, extraSelection, e);
  s.expectation = e.expectation;
  s.expectationAll = e.expectationAll;
  return e.expectation;
}

void forecastFrequencies(Numidor& n) {
  // No settings gate: the run uses the working values as they are.
  ForecastState& s = n.forecast;
  const int selection = toInt(s.calcSelection), rangeEnd = toInt(s.rangeEnd);
  const float expectation = expectationOf(n, selection, 0);
  const FrequencyRun run =
      frequencyBackTest(n.history, n.game, toInt(s.rangeStart), rangeEnd, selection, s, progressPie());
  n.htmlText = frequencyReport(n.game, run, rangeEnd, expectation);
  pause(n, 1);
  htmlBox(n, reportWidth, reportHeight, "Pronostic 7    ", n.htmlText);
  // The page text is shared state, emptied once shown and before the curve starts.
  n.htmlText.clear();
  if (s.forecastGraph == 1) {
    responseCurve(n, mainOnlyCurve(n.game, frequencySlot, "Comportement du pronostic 7 sur les ", selection));
  }
}

}  // namespace numidor::forecasts
