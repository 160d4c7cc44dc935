/*
 * Back-tests the numbered forecasts in turn and sets their results side by side on one page. The
 * runs pass nothing back directly: each leaves its success, texts and hits in its slot of the
 * ForecastState, and comparisonReport reads those slots, so the runs must come first and use the
 * same interval. forecastComparison checks the settings, holds compareMode at 1 while the runs and
 * the page last, then offers the analysis engine.
 */
#include "numidor/forecasts/forecast_compare.h"

#include "common/num_text.h"
#include "numidor/core/conventions.h"
#include "numidor/core/report.h"
#include "numidor/forecasts/analysis_engine.h"
#include "numidor/forecasts/forecast_form.h"
#include "numidor/forecasts/forecast_freq.h"
#include "numidor/forecasts/forecast_gaps.h"
#include "numidor/forecasts/forecast_late.h"
#include "numidor/forecasts/forecast_mixed.h"
#include "numidor/forecasts/forecast_order.h"

namespace numidor::forecasts {

bool runComparedForecasts(Numidor& n) {
  // The optional is dereferenced unchecked, which holds because forecastSpec has a spec for every
  // k from 1 to 6; raising comparedForecasts needs new cases there.
  for (int k = 1; k <= comparedForecasts; ++k) {
    // Built just before its run: forecast 4 takes the sizes of the moment.
    if (!runForecastForCaller(n, *forecastSpec(k, workingInput(n.forecast)))) return false;
  }
  return true;
}

std::string comparisonReport(const ForecastState& s, int rangeStart, int rangeEnd, float expectation) {
  std::string h = reportHead(PageHead::centred);
  h += "<p>COMPARAISON DES PRONOSTICS<br><br> <br> ";
  h += "Ce module récapitule les performances des 6 premiers pronostics.<br> <br> <br> ";
  h += "L'Espérance Mathématique pour ce type de combinaison sans Numéro complémentaire est EM= " +
       numText(expectation) + "<br><br> <br> ";
  h += "<TABLE BORDER=><CAPTION> TABLEAU DES RESULTATS DE LA COMPARAISON</CAPTION><TR><td>Tirage </td>";
  for (int k = 1; k <= comparedForecasts; ++k) h += "<td>Pronostic " + std::to_string(k) + " </td>";
  h += "<TR><Td>Réussite</Td>";
  for (int k = 1; k <= comparedForecasts; ++k) {
    h += "<Td>" + numText(s.fcSuccess.at(static_cast<std::size_t>(k))) + " </Td>";
  }
  h += "<TR>";
  // Slots count from 1, so element 0 stays unused.
  std::array<float, comparedForecasts + 1> sums{};
  // Draw rangeStart is only a reference draw, so its row is left out: 10 to 14 gives rows 11 to 14
  // and means over 4 draws.
  for (int d = rangeStart + 1; d <= rangeEnd; ++d) {
    h += "<Td>" + numText(static_cast<float>(d)) + " </Td>";
    for (int k = 1; k <= comparedForecasts; ++k) {
      h += "<Td>" + s.historyText(k, d) + " </Td>";
      sums[static_cast<std::size_t>(k)] += s.historyHits(k, d);
    }
    h += "<TR>";
  }
  const float draws = static_cast<float>(rangeEnd - rangeStart);
  h += "<Td>Moyenne</Td>";
  for (int k = 1; k <= comparedForecasts; ++k) {
    // An interval of a single draw has no rows, and its means are written as 0 instead of dividing
    // by zero.
    h += "<Td>" + numText(draws > 0 ? sums[static_cast<std::size_t>(k)] / draws : 0.0f) + " </Td>";
  }
  h += "<TR><TR><br><br></TABLE><br><br>";
  return h;
}

void forecastComparison(Numidor& n) {
  ForecastState& s = n.forecast;
  if (!gateOpen(n, lateGapsSpec())) {
    settingsMissing(n);
    return;
  }
  const float expectation = expectationOf(n, toInt(s.calcSelection), toInt(s.calcExtraCount));
  s.compareMode = 1;
  if (!runComparedForecasts(n)) {
    // Each way out after this mode is set must put it back to 0.
    s.compareMode = 0;
    return;
  }
  n.htmlText = comparisonReport(s, toInt(s.rangeStart), toInt(s.rangeEnd), expectation);
  pause(n, 1);
  htmlBox(n, reportWidth, reportHeight, "Comparaison des Pronostics ", n.htmlText);
  n.htmlText.clear();
  s.compareMode = 0;
  pause(n, 1);
  if (msgBox(n, "Hello", "Moteur d'Analyse", 1) == answerOk) analysisEngine(n);
}

}  // namespace numidor::forecasts
