/*
 * Runs a forecast's rule over an interval of past draws, scores its picks against the draws that
 * followed, and turns the tally into a report page. A menu section goes through gateOpen,
 * workingInput, the expectation and backTest, then shows forecastReport and perhaps the response
 * curve; runForecastForCaller runs the same back-test without a page. backTest first prepares the
 * rule and the drawn balls, then backTestWith walks the passes. Results are returned in a
 * BackTestRun and also filed in the ForecastState under the forecast's slot, where the comparison
 * finds them.
 */
#include "numidor/forecasts/forecast_frame.h"

#include <algorithm>
#include <memory>

#include "common/num_text.h"
#include "numidor/combotests/expectation.h"
#include "numidor/core/conventions.h"
#include "numidor/core/report.h"
#include "numidor/forecasts/forecast_form.h"
#include "numidor/forecasts/forecast_gaps.h"
#include "numidor/forecasts/forecast_late.h"
#include "numidor/forecasts/forecast_mixed.h"
#include "numidor/forecasts/forecast_order.h"
#include "numidor/forecasts/response_curve.h"
#include "numidor/widgets/pie.h"

namespace numidor::forecasts {

namespace {

std::string joinPicks(const std::vector<int>& picks) {
  std::string out;
  for (std::size_t i = 0; i < picks.size(); ++i) {
    if (i > 0) out += ".";
    out += numText(static_cast<float>(picks[i]));
  }
  return out;
}

// value / (rangeEnd - rangeStart) * 100 in single precision; 0 when no pass
// was scored.
float percentOf(float value, const BackTestInput& in) {
  // The divisor is the number of scored passes: the interval 150 to 200 scores 50, so 10 wins give
  // 20.
  if (in.rangeEnd <= in.rangeStart) return 0;
  return value / static_cast<float>(in.rangeEnd - in.rangeStart) * 100.0f;
}

// Only shortens, so a list with fewer picks than places stays as it is; a negative size empties
// it.
void cut(std::vector<int>& picks, int size) {
  if (static_cast<int>(picks.size()) > size) picks.resize(static_cast<std::size_t>(std::max(0, size)));
}

}  // namespace

// For 3 numbers and 1 extra this gives " 3N+ 1E" in a Euro game and " 3N+ 1N°C" otherwise; the
// blanks come from numText.
std::string hitsText(const GameParams& game, const combotests::DrawHits& hits) {
  return numText(static_cast<float>(hits.numbers)) + "N" + "+" + numText(static_cast<float>(hits.extras)) +
         (combotests::isEuroGame(game) ? "E" : "N°C");
}

int lastPassOf(const DrawHistory& history, const BackTestInput& in) {
  // The pass on rangeEnd is not scored, so it needs no draw after it even
  // when rangeEnd is the table's last cell.
  return std::min(in.rangeEnd, static_cast<int>(history.draws.size()) - 1);
}

PreparedRule prepareRule(const DrawHistory& history, const GameParams& game, const ForecastSpec& fc,
                         const BackTestInput& in) {
  if (fc.prepare) return fc.prepare(history, game, in);
  // History and game are held by reference and must outlive the returned function. The rule and
  // the input are copied, so the spec itself may go.
  return [&history, &game, rule = fc.rule, in](int refDraw, int period, ForecastPicks& out) {
    out = rule(history, game, refDraw, period);
    cut(out.main, in.selection);
    cut(out.extra, in.extraCount);
  };
}

BackTestRun backTest(const DrawHistory& history, const GameParams& game, const ForecastSpec& fc,
                     const BackTestInput& in, ForecastState& state, bool keepPicks,
                     const std::function<void(float piePercent)>& progress) {
  return backTestWith(history, game, fc, in, prepareBackTest(history, game, fc, in), &state, keepPicks, progress);
}

// Does the work that doesn't depend on the period, so that one preparation can serve several
// backTestWith calls. Draw d is stored at index d - firstScored: for 150 to 200, firstScored is
// 151 and there are 50 entries.
PreparedBackTest prepareBackTest(const DrawHistory& history, const GameParams& game, const ForecastSpec& fc,
                                 const BackTestInput& in) {
  PreparedBackTest p{prepareRule(history, game, fc, in), std::max(0, in.rangeStart) + 1, {}};
  const int lastScored = lastPassOf(history, in);
  for (int t = p.firstScored; t <= lastScored; ++t) p.scored.push_back(combotests::drawBalls(history, game, t));
  return p;
}

// The input must fit the preparation: its interval may not reach outside the prepared one, or the
// lookup of the next draw throws, and it can ask for fewer picks than were prepared but not get
// more. The period is free, as it is handed to the rule on each pass. With a null state nothing is
// filed and the result is only returned.
BackTestRun backTestWith(const DrawHistory& history, const GameParams& game, const ForecastSpec& fc,
                         const BackTestInput& in, const PreparedBackTest& prepared, ForecastState* state,
                         bool keepPicks, const std::function<void(float piePercent)>& progress) {
  const int k = fc.slot;
  if (state) {
    // Texts of an earlier run are cleared over the whole history, not just this interval, so that
    // a shorter interval leaves no old rows behind.
    auto& texts = state->fcHistoryText.at(static_cast<std::size_t>(k));
    for (int d = 1; d <= history.drawCount && d < static_cast<int>(texts.size()); ++d) {
      texts[static_cast<std::size_t>(d)].clear();
    }
    state->fcSuccess.at(static_cast<std::size_t>(k)) = 0;
  }

  BackTestRun run;
  // The draw table ends at its capacity; passes past it have nothing to read.
  const int lastPass = lastPassOf(history, in);
  // A hundredth of the interval in whole draws. For 300 draws it is 3: the plain test moves the
  // pie on every third pass, the pieAfterStep test on every fourth.
  const int stepPart = (in.rangeEnd - in.rangeStart) / 100;
  int progressStep = 0;
  float progressFraction = 0;
  // One object serves all passes, so a rule must overwrite both lists and not append to them.
  ForecastPicks picks;
  for (int refDraw = std::max(0, in.rangeStart); refDraw <= lastPass; ++refDraw) {
    ++progressStep;
    if (fc.pieAfterStep ? progressStep > stepPart : progressStep == stepPart) {
      progressStep = 0;
      progressFraction += 0.01f;
    }
    if (progress) progress(progressFraction * 100.0f + 1.0f);

    prepared.rule(refDraw, in.period, picks);
    // Repeated here because a forecast's own prepared rule may return more picks than the
    // selection.
    cut(picks.main, in.selection);
    cut(picks.extra, in.extraCount);
    // The last pass has no following draw inside the interval, so it is not scored and only gives
    // the proposal. The interval 150 to 200 makes 51 passes, of which 50 are scored and the one on
    // 200 proposes for draw 201.
    if (refDraw < lastPass) {
      const combotests::DrawBalls& next =
          prepared.scored.at(static_cast<std::size_t>(refDraw + 1 - prepared.firstScored));
      const combotests::DrawHits hits = combotests::drawHits(next, picks.main, picks.extra);
      combotests::fileHits(run.tally, game, hits);
      // Filed under the draw that was forecast, not the reference draw. The count kept beside the
      // text holds the main numbers only.
      if (state) state->setHistory(k, refDraw + 1, hitsText(game, hits), static_cast<float>(hits.numbers));
    }
    // Overwritten on each pass, so the picks of the last pass remain.
    if (keepPicks && state) state->fcPicks.at(static_cast<std::size_t>(k)) = picks.main;
    if (refDraw == lastPass) run.proposal = picks;
  }
  run.winTotal = combotests::winTotal(run.tally);
  run.success = percentOf(run.winTotal, in);
  if (state) state->fcSuccess.at(static_cast<std::size_t>(k)) = run.success;
  return run;
}

// Writes the page from a finished run without running anything again. A Euro game gets one
// percentage and one expectation, the other games a pair each, without and with the chance number.
std::string forecastReport(const GameParams& game, const ForecastSpec& fc, const BackTestInput& in,
                           const BackTestRun& run, float expectation, float expectationAll) {
  const bool euro = combotests::isEuroGame(game);
  std::string h = reportHead(PageHead::centred);
  h += pageTitle(fc.title);
  h += "<br> <br> ";
  h += "Combinaison de numéros pour le tirage  " + numText(static_cast<float>(in.rangeEnd + 1)) + "<br> ";
  h += "<br> <br> ";
  h += joinPicks(run.proposal.main) + "<br> <br> ";
  h += euro ? "Combinaison d'Etoiles <br> " : "Combinaison de numéros chance<br> ";
  h += joinPicks(run.proposal.extra);
  for (int i = 0; i < fc.breaksBeforeRule; ++i) h += "<br> ";
  h += fc.ruleLine + "<br> ";
  if (fc.periodLine) h += "Sur une Période de calcul de" + numText(static_cast<float>(in.period)) + "<br> ";
  h += "Pour un intervalle de calcul du tirage" + numText(static_cast<float>(in.rangeStart)) + " à " +
       numText(static_cast<float>(in.rangeEnd)) + "<br> ";
  h += "<br> <br> ";
  // Appends the table to the page and returns its total in one call, so it must stay at this
  // point, between the interval lines and the percentages that use the total.
  const float total = combotests::appendResultTable(h, run.tally, game, combotests::TableCaptions::forecast);
  h += "<br><br>";
  if (euro) {
    h += "le pourcentage de reussite est de " + numText(percentOf(run.winTotal, in)) + "<br>";
    h += "Pour une Espérance Mathématique EM= " + numText(expectation) + "<br>";
  } else {
    const float chance = combotests::chanceHits(run.tally);
    h += "le pourcentage de réussite sans N°Chance est de " + numText(percentOf(total, in)) + "<br>";
    h += "le pourcentage de réussite avec N°Chance est de " + numText(percentOf(chance, in)) + "<br>";
    h += "Pour une espérance mathématique Sans Numéro chance EM = " + numText(expectation) + "<br>";
    h += "Pour une espérance mathématique Avec Numéro chance EMC = " + numText(expectationAll) + "<br>";
  }
  return h;
}

BackTestInput workingInput(const ForecastState& s) {
  return {toInt(s.rangeStart), toInt(s.rangeEnd), toInt(s.calcPeriod), toInt(s.calcSelection),
          toInt(s.calcExtraCount)};
}

// Equal bounds pass the test: the back-test then makes a single unscored pass, which gives a
// proposal and a success of 0.
bool gateOpen(const Numidor& n, const ForecastSpec& fc) {
  (void)fc;
  if (n.forecastSet == 0) return false;
  const ForecastState& s = n.forecast;
  // Every forecast refuses an interval the history no longer holds (a draw
  // deleted since the settings), and settings never validated (first use
  // after "Annuler"), which would back-test draw 0 alone.
  return s.rangeStart >= 1 && s.rangeEnd >= s.rangeStart && s.rangeEnd <= static_cast<float>(n.history.drawCount);
}

void settingsMissing(Numidor& n) {
  pause(n, 1);
  msgBox(n, "Réglages pronostics", "Vous devez régler les pronostics", 0);
}

void runForecastSection(Numidor& n, const ForecastSpec& fc) {
  if (!gateOpen(n, fc)) {
    settingsMissing(n);
    return;
  }
  ForecastState& s = n.forecast;
  const BackTestInput in = workingInput(s);
  // Starts from the stored values, so whatever runExpectation doesn't set keeps its former value
  // when both are written back.
  combotests::Expectation e{s.expectation, s.expectationAll};
  combotests::runExpectation(n.game, in.selection, in.extraCount, e);
  s.expectation = e.expectation;
  s.expectationAll = e.expectationAll;

  const BackTestRun run = backTest(n.history, n.game, fc, in, s, s.synthesisMode == 1, progressPie());
  n.htmlText = forecastReport(n.game, fc, in, run, s.expectation, s.expectationAll);
  pause(n, 1);
  htmlBox(n, reportWidth, reportHeight, fc.boxTitle, n.htmlText);
  // Emptied once the box has returned, before the curve, so that no page text is left in the
  // shared state.
  n.htmlText.clear();
  if (s.forecastGraph == 1) responseCurve(n, curveSpecOf(n, fc));
}

// For callers that have already checked the settings: it tests just the interval's end, and only
// if the spec asks for it. On refusal it ends compare mode itself and shows the message, so a
// caller that gets false has only to stop.
bool runForecastForCaller(Numidor& n, const ForecastSpec& fc) {
  ForecastState& s = n.forecast;
  if (fc.gateChecksRangeEnd && s.rangeEnd > static_cast<float>(n.history.drawCount)) {
    s.compareMode = 0;
    settingsMissing(n);
    return false;
  }
  backTest(n.history, n.game, fc, workingInput(s), s, s.synthesisMode == 1, progressPie());
  return true;
}

// Only forecast 4 depends on the input, so its spec must be built again when the settings change.
// A number outside 1 to 6 gives nullopt.
std::optional<ForecastSpec> forecastSpec(int k, const BackTestInput& input) {
  switch (k) {
    case 1: return lateGapsSpec();
    case 2: return lateNumbersSpec();
    case 3: return formNumbersSpec();
    case 4: return mixedSpec(input);
    case 5: return formGapsSpec();
    case 6: return gapOrderSpec();
    default: return std::nullopt;
  }
}

}  // namespace numidor::forecasts
