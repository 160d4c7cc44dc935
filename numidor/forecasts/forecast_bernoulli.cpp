/*
 * Ranks the numbers by a binomial probability drawn from their latest appearances, and back-tests
 * the top of that ranking on the following draw. forecastBernoulli asks for the number of
 * successes, bernoulliBackTest ranks afresh at every draw of the interval through
 * bernoulliRanking, and bernoulliReport prints the tally with the final ranking. The back-test
 * also writes its hits into the forecast's history slot, which the curve request at the end names,
 * so it has to run before the curve.
 */
#include "numidor/forecasts/forecast_bernoulli.h"

#include <algorithm>
#include <cmath>

#include "common/num_text.h"
#include "numidor/core/conventions.h"
#include "numidor/core/report.h"
#include "numidor/forecasts/forecast_frame.h"
#include "numidor/forecasts/forecast_freq.h"
#include "numidor/stats/stats_common.h"
#include "numidor/widgets/pie.h"

namespace numidor::forecasts {

using stats::ballAt;
using stats::numberMaxOf;

double binomialProbability(int trials, int successes, double p) {
  if (trials < successes || successes < 0) return 0;
  double c = 1;
  // Each step leaves a whole binomial coefficient, which avoids large factorials. For 4 trials and
  // 2 successes c goes 3 / 1 = 3, then 3 * 4 / 2 = 6; with p = 0.1 the result is 6 * 0.01 * 0.81 =
  // 0.0486.
  for (int i = 1; i <= successes; ++i) c = c * static_cast<double>(trials - successes + i) / i;
  return c * std::pow(p, successes) * std::pow(1 - p, trials - successes);
}

// For each number, goes back from draw r to its appearance number successes - 1, then asks how
// likely `successes` hits are in the draws from there to r. With successes 3, r 100 and the second
// latest appearance at 91, that is 3 hits in 10 trials, about 0.057 at p = 0.1. A number with too
// few appearances keeps 0 but is still ranked. successes must be at least 2, or no appearance ever
// matches.
BernoulliRanking bernoulliRanking(const DrawHistory& h, const GameParams& g, int r, int successes) {
  const int numberMax = numberMaxOf(g);
  const double p = 5.0 / static_cast<double>(g.numberMax);
  std::vector<double> prob(static_cast<std::size_t>(numberMax) + 1, 0.0);
  for (int v = 1; v <= numberMax; ++v) {
    int seen = 0;
    for (int t = std::min(r, h.drawCount); t >= 1; --t) {
      bool holds = false;
      for (int j = 1; j <= 5; ++j) holds = holds || ballAt(h, t, j, numberMax) == v;
      // seen grows only when the draw holds v, thanks to the short circuit, so swapping the two
      // operands would count every draw.
      if (holds && ++seen == successes - 1) {
        // With successes 2 and v in draw r itself there is 1 trial for 2 hits, so the probability
        // is 0.
        prob[static_cast<std::size_t>(v)] = binomialProbability(r - t + 1, successes, p);
        break;
      }
    }
  }
  // Repeated maximum from -1: ties go to the lower number.
  BernoulliRanking out;
  for (int place = 1; place <= numberMax; ++place) {
    double best = -1;
    int chosen = 0;
    for (int v = 1; v <= numberMax; ++v) {
      if (prob[static_cast<std::size_t>(v)] > best) {
        best = prob[static_cast<std::size_t>(v)];
        chosen = v;
      }
    }
    out.numbers.push_back(chosen);
    out.probabilities.push_back(best);
    // At -1 a placed number can no longer beat the starting best, so each number is ranked once.
    prob[static_cast<std::size_t>(chosen)] = -1;
  }
  return out;
}

BernoulliRun bernoulliBackTest(const DrawHistory& h, const GameParams& g, int rangeStart, int rangeEnd,
                               int selection, int successes, ForecastState& state,
                               const std::function<void(float)>& progress) {
  BernoulliRun run;
  const int part = (rangeEnd - rangeStart) / 100;
  int step = 0;
  float fraction = 0;
  for (int r = rangeStart; r <= rangeEnd; ++r) {
    if (++step == part) {
      step = 0;
      fraction += 0.01f;
    }
    if (progress) progress(fraction * 100 + 1);
    run.lastRanking = bernoulliRanking(h, g, r, successes);
    // The clamp keeps the end iterator inside the ranking: a negative selection proposes nothing,
    // one that is too large proposes every number.
    run.proposal.assign(run.lastRanking.numbers.begin(),
                        run.lastRanking.numbers.begin() +
                            std::clamp<std::ptrdiff_t>(
                                selection, 0, static_cast<std::ptrdiff_t>(run.lastRanking.numbers.size())));
    const int hits = mainHitsOn(h, g, run.proposal, r + 1);
    run.tally[static_cast<std::size_t>(hits)] += 1;
    // Stored under the draw that was forecast, r + 1, not the draw the ranking was made from.
    state.setHistory(bernoulliSlot, r + 1, numText(static_cast<float>(hits)) + "N°",
                     static_cast<float>(hits));
  }
  run.wins = run.tally[2] + run.tally[3] + run.tally[4] + run.tally[5];
  const int divisor = rangeEnd - rangeStart;
  run.percent = divisor > 0 ? run.wins / static_cast<float>(divisor) * 100.0f : 0.0f;
  return run;
}

// The proposal and ranking printed are those of the last pass, r = rangeEnd, which is why the page
// announces them for draw rangeEnd + 1. The probability table lists every number, not only the
// selection.
std::string bernoulliReport(const BernoulliRun& run, int successes, int rangeStart, int rangeEnd,
                            float expectation) {
  std::string s = reportHead(PageHead::centred);
  s += "<p>Pronostic loi Binomiale - Bernoulli<br>";
  s += "Base de calcul etablie sur les " + numText(static_cast<float>(successes)) +
       " derniers succes<br> <br> ";
  s += "Combinaison de numéros pour le tirage  " + numText(static_cast<float>(rangeEnd + 1)) +
       "<br> <br> <br> ";
  s += joinNumbers(run.proposal) + "<br> <br> <br> ";
  s += "Statistiques du Pronostic Bernoulli<br> ";
  s += "Pour un intervalle de calcul du tirage" + numText(static_cast<float>(rangeStart)) + " à " +
       numText(static_cast<float>(rangeEnd)) + "<br> <br> <br> ";
  s += "<TABLE BORDER=><CAPTION> TABLEAU DES RESULTATS </CAPTION><TR><TD>Combinaisons "
       "</TD><TD>Résultats</TD><TR>";
  for (int k = 2; k <= 5; ++k) {
    s += "<Td>" + numText(static_cast<float>(k)) + " Numéros = </Td><TD> " +
         numText(run.tally[static_cast<std::size_t>(k)]) + " fois </TD><TR>";
  }
  s += "<TR><br><br></TABLE><br><br>";
  s += "le pourcentage de réussite est de " + numText(run.percent) + "<br>";
  s += "Pour une Espérance Mathématique Em= " + numText(expectation) + "<br><br> <br> ";
  s += "<TABLE BORDER=><CAPTION> Probabilté de succès des numéros </CAPTION><TR><TD>Numéro "
       "</TD><TD>Probabilité</TD><TR>";
  for (std::size_t k = 0; k < run.lastRanking.numbers.size(); ++k) {
    s += "<Td>" + numText(static_cast<float>(run.lastRanking.numbers[k])) + " </Td><Td>" +
         numTextDouble(run.lastRanking.probabilities[k]) + " </Td><TR>";
  }
  s += "<br>";
  return s;
}

}  // namespace numidor::forecasts

namespace numidor::forecasts {

void forecastBernoulli(Numidor& n) {
  int successes = 0;
  while (true) {
    // The gate is tested again on each pass, so an answer outside 2..10 leads back through it
    // before the question is repeated.
    if (!gateOpen(n, ForecastSpec{})) {
      settingsMissing(n);
      return;
    }
    pause(n, 1);
    const float value = numberValueSingle(
        inputBox(n, "Nombre de sorties", "Calcul de probabilités pour S sorties - Entrez 2 <= S <= 10"));
    if (value >= 2 && value <= 10) {
      successes = toInt(value);
      break;
    }
  }
  // The interval and selection are read only once the gate has passed.
  ForecastState& s = n.forecast;
  const int selection = toInt(s.calcSelection), rangeStart = toInt(s.rangeStart),
            rangeEnd = toInt(s.rangeEnd);
  const float expectation = expectationOf(n, selection, toInt(s.calcExtraCount));
  const BernoulliRun run =
      bernoulliBackTest(n.history, n.game, rangeStart, rangeEnd, selection, successes, s, progressPie());
  n.htmlText = bernoulliReport(run, successes, rangeStart, rangeEnd, expectation);
  pause(n, 1);
  htmlBox(n, reportWidth, reportHeight, "Pronostic Bernoulli", n.htmlText);
  n.htmlText.clear();
  // The curve always follows, whatever the settings ask.
  responseCurve(
      n, mainOnlyCurve(n.game, bernoulliSlot, "Comportement du pronostic Bernoulli sur les ", selection));
}

}  // namespace numidor::forecasts
