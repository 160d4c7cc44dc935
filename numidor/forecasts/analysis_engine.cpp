/*
 * Scores six forecasts draw by draw from their stored hits, picks one to play on the following
 * draw and tabulates what that pick would have hit. analyseForecasts fills its tables in order of
 * dependency: hits, their rolling scaling, the means, then score and choice. engineReport reads
 * those tables, returns to the state for the six forecasts' own hits and writes the engine's hits
 * into slot 10. analysisEngine names that slot in the curve request, so the report has to run
 * first.
 */
#include "numidor/forecasts/analysis_engine.h"

#include <algorithm>

#include "common/num_text.h"
#include "numidor/core/conventions.h"
#include "numidor/core/report.h"
#include "numidor/forecasts/forecast_frame.h"
#include "numidor/forecasts/forecast_freq.h"
#include "numidor/forecasts/response_curve.h"
#include "numidor/widgets/pie.h"

namespace numidor::forecasts {

namespace {

constexpr int forecastCount = 6;

float& cell(std::array<std::vector<float>, 7>& table, int k, int i) {
  return table[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)];
}
float cellOf(const std::array<std::vector<float>, 7>& table, int k, int i) {
  return table[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)];
}

}  // namespace

EngineTables analyseForecasts(const ForecastState& state, int rangeStart, int rangeEnd, float expected) {
  EngineTables t;
  t.first = rangeStart + 1;
  // A negative rangeEnd becomes 0, which keeps the rows at least 2 long. Rows are indexed by the
  // draw number itself, so draws before the interval keep their zeros.
  t.last = std::max(rangeEnd, 0);
  const int s = t.first, size = t.last + 2;
  for (auto* table : {&t.hits, &t.norm, &t.normMean, &t.avg10, &t.score}) {
    for (auto& row : *table) row.assign(static_cast<std::size_t>(size), 0.0f);
  }
  t.choice.assign(static_cast<std::size_t>(size), 0);

  for (int k = 1; k <= forecastCount; ++k) {
    for (int i = std::max(s, 0); i <= t.last; ++i) {
      cell(t.hits, k, i) = numberValueSingle(state.historyText(k, i));
    }
    // Where draw i's hits lie within the 15 draws i - 14 .. i, from 0 to 3.
    for (int i = std::max(s + engineWindow, 0); i <= t.last; ++i) {
      float low = 10, high = 0;
      for (int y = i - engineWindow + 1; y <= i; ++y) {
        low = std::min(low, cellOf(t.hits, k, y));
        high = std::max(high, cellOf(t.hits, k, y));
      }
      // Flat hits over the range carry no signal: 0 rather than 0 / 0.
      cell(t.norm, k, i) = high > low ? (cellOf(t.hits, k, i) - low) / (high - low) * engineScale : 0.0f;
    }
    for (int i = std::max(s + 2 * engineWindow - 1, engineWindow); i <= t.last; ++i) {
      float sum = 0;
      // Draw i is left out, so its scaled hits can be compared with the 15 draws before it.
      for (int y = i - engineWindow; y <= i - 1; ++y) sum += cellOf(t.norm, k, y);
      cell(t.normMean, k, i) = sum / engineWindow;
    }
    for (int r = std::max(s + 10, 10); r <= t.last; ++r) {
      float sum = 0;
      for (int y = r - 10; y <= r - 1; ++y) sum += cellOf(t.hits, k, y);
      cell(t.avg10, k, r) = sum / 10;
    }
  }

  // The thresholds are double while the averages are float. With expected at 1, seven hits in ten
  // draws give 0.7f, a shade under the double 0.7, and count as low; float thresholds would change
  // such picks.
  const double low = static_cast<double>(expected) * 0.7, high = static_cast<double>(expected) * 1.3;
  int previous = 1;  // no earlier choice to repeat: forecast 1
  for (int i = std::max(s + 2 * engineWindow - 1, 11); i <= t.last; ++i) {
    // The lowest sum the rules below can give is -3 - 4 = -7, so -15 lets forecast 1 in. The
    // strict comparison leaves ties with the lower forecast number.
    float best = -15;
    int chosen = 0;
    for (int k = 1; k <= forecastCount; ++k) {
      // With thresholds 0.7 and 1.3, norm 3 against a mean of 1.2 gives 1.8; two hits add 1, an
      // average of 0.6 adds 2 and its rise from 0.5 adds 2 more: 6.8.
      float score = cellOf(t.norm, k, i) - cellOf(t.normMean, k, i);
      const float hits = cellOf(t.hits, k, i), avg = cellOf(t.avg10, k, i),
                  before = cellOf(t.avg10, k, i - 1);
      if (hits == 2) score += 1;
      if (hits > 2) score += 2;
      if (avg < low) score += 2;
      if (before < avg && avg < low) score += 2;
      if (before > avg && avg > high) score -= 4;
      cell(t.score, k, i) = score;
      if (score > best) {
        best = score;
        chosen = k;
      }
    }
    if (chosen == 0) chosen = previous;
    t.choice[static_cast<std::size_t>(i)] = chosen;
    previous = chosen;
  }

  float sum = 0;
  int count = 0;
  // A choice made at i is scored on draw i + 1, so the loop stops one draw before the last.
  for (int i = std::max(s + 2 * engineWindow - 1, 11); i <= t.last - 1; ++i) {
    sum += cellOf(t.hits, t.choice[static_cast<std::size_t>(i)], i + 1);
    ++count;
  }
  t.average = count > 0 ? sum / static_cast<float>(count) : 0.0f;
  return t;
}

float engineResult(const EngineTables& t, int d) {
  if (d < 1 || d > t.last) return 0;
  // Before the first choice the index is 0 and the read lands on the all-zero row 0, which gives 0
  // without a separate test.
  return cellOf(t.hits, t.choice[static_cast<std::size_t>(d - 1)], d);
}

std::string engineReport(const EngineTables& t, ForecastState& state,
                         const std::function<void(float)>& progress) {
  std::string h = reportHead(PageHead::centred);
  h += "<p>MOTEUR D'ANALYSE DE PRONOSTICS<br><br> <br> ";
  h += "Ce module essaie de prédire le meilleur pronostic à jouer<br> <br> <br> <br> <br>";
  h += "<TABLE BORDER=><CAPTION> TABLEAU DES RESULTATS </CAPTION><TR><td>Tirage </td>";
  for (int k = 1; k <= forecastCount; ++k) h += "<td>Prono" + numText(static_cast<float>(k)) + "</td>";
  h += "<td>Prono retenu </td><td>Result moteur</td><TR>";
  std::array<float, forecastCount + 1> sums{};
  int draws = 0;
  // With last - first at 400, part is 4 and the percentage rises by 1 every fourth draw. Under
  // 100, part is 0, which step never equals, and the percentage stays at 1.
  const int part = (t.last - t.first) / 100;
  int step = 0;
  float fraction = 0;
  for (int d = std::max(t.first + 1, 1); d <= t.last; ++d) {
    ++draws;
    h += "<Td>" + numText(static_cast<float>(d)) + " </Td>";
    for (int k = 1; k <= forecastCount; ++k) {
      sums[static_cast<std::size_t>(k)] += state.historyHits(k, d);
      h += "<Td>" + state.historyText(k, d) + " </Td>";
    }
    const float result = engineResult(t, d);
    h += "<Td>" + numText(static_cast<float>(t.choice[static_cast<std::size_t>(d)])) + " </Td>";
    h += "<Td>" + numText(result) + " </Td><TR>";
    state.setHistory(engineSlot, d, numText(result), result);
    if (++step == part) {
      step = 0;
      fraction += 0.01f;
    }
    if (progress) progress(fraction * 100 + 1);
  }
  h += "<Td>Moyenne</Td>";
  for (int k = 1; k <= forecastCount; ++k) {
    h += "<Td>" + numText(draws > 0 ? sums[static_cast<std::size_t>(k)] / static_cast<float>(draws) : 0.0f) +
         " </Td>";
  }
  // This mean covers only draws that had a choice the draw before, while the six means beside it
  // cover every row of the table.
  h += "<Td>    </Td><Td>" + numText(t.average) + "</Td><TR>";
  h += "<TR><br><br></TABLE><br><br>";
  return h;
}

void analysisEngine(Numidor& n) {
  ForecastState& s = n.forecast;
  gfx::clear(gfx::rgb(0, 0, 0));
  const float expected = 5.0f / n.game.numberMax * s.calcSelection;
  const EngineTables t = analyseForecasts(s, toInt(s.rangeStart), toInt(s.rangeEnd), expected);
  n.htmlText = engineReport(t, s, progressPie());
  pause(n, 1);
  htmlBox(n, reportWidth, reportHeight, "Comparaison pronostics + M.A.P.        ", n.htmlText);
  n.htmlText.clear();
  if (s.forecastGraph != 1) return;
  CurveSpec c;
  c.slot = engineSlot;
  c.title = "Comportement du pronostic 'MAP' sur les ";
  c.expectation = expected;
  responseCurve(n, c);
}

}  // namespace numidor::forecasts
