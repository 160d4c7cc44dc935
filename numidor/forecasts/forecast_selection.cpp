/*
 * Scores the main numbers as of a reference draw r, turns the scores into a combination and
 * replays this over an interval, counting the hits on draw r + 1. selectionScores feeds
 * combinationFromScores, which ranks through rankByScore; the back-test chains them draw after
 * draw and fills a SelectionRun for the report. The preferences are passed by reference and
 * outlive a draw, so the order of the draws can matter. selectionForecast ties it together: gate,
 * criteria grid, back-test, report, then the curve, which needs the texts the back-test stored.
 */
#include "numidor/forecasts/forecast_selection.h"

#include <algorithm>

#include "common/num_text.h"
#include "numidor/combotests/pick_grids.h"
#include "numidor/core/conventions.h"
#include "numidor/core/report.h"
#include "numidor/forecasts/forecast_frame.h"
#include "numidor/forecasts/forecast_freq.h"
#include "numidor/forecasts/forecast_late.h"
#include "numidor/stats/stats_common.h"
#include "numidor/widgets/pie.h"

namespace numidor::forecasts {

using stats::ballAt;
using stats::numberMaxOf;

namespace {

// The next prime is 53, above the highest number, 50, so the list can end at 47.
constexpr int primeList[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47};

bool isPrime(int v) {
  return std::find(std::begin(primeList), std::end(primeList), v) != std::end(primeList);
}

// Gap of each group as of r: r minus the newest draw whose main balls hold a
// member; 0 when none does. group(v) gives the group of number v.
template <typename Group>
std::vector<int> groupGaps(const DrawHistory& h, int numberMax, int r, int groups, Group group) {
  std::vector<int> gaps(static_cast<std::size_t>(groups), 0);
  // A gap of 0 cannot tell a group drawn on r itself from one not met yet, so the groups already
  // settled are marked apart.
  std::vector<bool> found(gaps.size(), false);
  int left = groups;
  // Going backwards makes the first meeting with a group its newest outing, and left ends the scan
  // once each group has been met. A group that never came out keeps the scan going down to draw 1.
  for (int t = std::min(r, h.drawCount); t >= 1 && left > 0; --t) {
    for (int j = 1; j <= 5; ++j) {
      const int v = ballAt(h, t, j, numberMax);
      if (v == 0) continue;
      const auto gi = static_cast<std::size_t>(group(v));
      if (gi >= found.size() || found[gi]) continue;
      found[gi] = true;
      gaps[gi] = r - t;
      --left;
    }
  }
  return gaps;
}

// Main balls of draws from..to that pass `test`.
template <typename Test>
int ballsIn(const DrawHistory& h, int numberMax, int from, int to, Test test) {
  int count = 0;
  // Both ends are held inside the history: with r = 4 the window asked for starts at -5 and the
  // count starts at draw 1.
  for (int t = std::max(from, 1); t <= std::min(to, h.drawCount); ++t) {
    for (int j = 1; j <= 5; ++j) {
      const int v = ballAt(h, t, j, numberMax);
      count += v != 0 && test(v);
    }
  }
  return count;
}

}  // namespace

// Points from the ticked criteria add up. Number 23 belongs to septaine 3, dizaine 2 and last
// digit 3; if their gaps are 2, 0 and 5 it has 7 points, 8 when primes are favoured, plus one for
// each recent outing.
std::vector<float> selectionScores(const DrawHistory& h, const GameParams& g, int r, const Criteria& criteria,
                                   SelectionPreferences& prefs) {
  const int numberMax = numberMaxOf(g);
  const bool euro = g.isEuro == 1;
  // Room up to 50: the dizaine and last-digit points may fall on 50 in Loto,
  // where they are never placed.
  std::vector<float> score(static_cast<std::size_t>(std::max(numberMax, 50)) + 1, 0.0f);
  // at() throws on a number outside the table instead of writing past its end.
  auto add = [&](int v, float points) { score.at(static_cast<std::size_t>(v)) += points; };

  // Eight groups are needed because 50 falls in group 49 / 7 = 7. The scoring loop below stops at
  // septaine 6, so 50 gets no septaine points.
  const std::vector<int> septaine = groupGaps(h, numberMax, r, 8, [](int v) { return (v - 1) / 7; });
  const std::vector<int> dizaine = groupGaps(h, numberMax, r, 5, [](int v) { return (v - 1) / 10; });
  const std::vector<int> finale = groupGaps(h, numberMax, r, 10, [](int v) { return v % 10; });

  // Parity and primes over the last 10 draws, worked out whatever is ticked.
  const int evenLimit = euro ? 50 : 48;
  const int evens = ballsIn(h, numberMax, r - 9, r, [&](int v) { return v % 2 == 0 && v <= evenLimit; });
  const float evenExpected = euro ? 25.0f : 24.4898f;
  // Ten draws hold 50 main balls. In Euro exactly 25 evens enter neither branch and the preference
  // of the previous call stands; the Loto expectation is not a whole number, so one branch is
  // always taken there.
  if (static_cast<float>(evens) > evenExpected) {
    prefs.favourOdd = 1;
    prefs.favourEven = 0;
  } else if (static_cast<float>(evens) < evenExpected) {
    prefs.favourEven = 1;
    prefs.favourOdd = 0;
  }
  const int primeCount = ballsIn(h, numberMax, r - 9, r, isPrime);
  // The comparison is strict: 15 primes are below 15.30612 and favour the primes in Loto, but do
  // not in Euro.
  prefs.favourPrimes = static_cast<float>(primeCount) < (euro ? 15.0f : 15.30612f) ? 1.0f : 0.0f;

  if (criteria[septaines]) {
    for (int s = 0; s <= 6; ++s) {
      const int gap = septaine[static_cast<std::size_t>(s)];
      // A gap of 0 means the group came out on r or has no outing at all; both give no points.
      if (gap > 0) {
        for (int v = 7 * s + 1; v <= 7 * s + 7; ++v) add(v, static_cast<float>(gap));
      }
    }
  }
  if (criteria[dizaines]) {
    for (int d = 0; d <= 4; ++d) {
      const int gap = dizaine[static_cast<std::size_t>(d)];
      if (gap > 0) {
        for (int v = 10 * d + 1; v <= 10 * d + 10; ++v) add(v, static_cast<float>(gap));
      }
    }
  }
  if (criteria[finales]) {
    for (int f = 0; f <= 9; ++f) {
      const int gap = finale[static_cast<std::size_t>(f)];
      if (gap <= 0) continue;
      // Last digit 3 reaches 3, 13, 23, 33 and 43. Digit 0 is shifted by one ten to give 10 to 50,
      // as there is no number 0.
      for (int tens = 0; tens <= 4; ++tens)
        add(f == 0 ? 10 * (tens + 1) : 10 * tens + f, static_cast<float>(gap));
    }
  }
  if (criteria[parity]) {
    if (prefs.favourEven == 1) {
      for (int v = 2; v <= evenLimit; v += 2) add(v, 1);
    }
    if (prefs.favourOdd == 1) {
      for (int v = 1; v <= 49; v += 2) add(v, 1);
    }
  }
  if (criteria[primes] && prefs.favourPrimes == 1) {
    for (int v : primeList) add(v, 1);
  }
  if (criteria[recentForm]) {
    // This window has eleven draws, r - 10 to r, one more than the parity and prime counts above.
    for (int t = std::max(r - 10, 1); t <= std::min(r, h.drawCount); ++t) {
      for (int j = 1; j <= 5; ++j) {
        const int v = ballAt(h, t, j, numberMax);
        if (v != 0) add(v, 1);
      }
    }
  }
  // Cuts the spare place off again in Loto. Points left on 50 would otherwise count as a score
  // when the back-test looks for any positive value.
  score.resize(static_cast<std::size_t>(numberMax) + 1);
  return score;
}

// Works on a copy of the scores. Members 3, 8 and 12 with scores 1, 4 and 4 give 8, 12, 3; had 3
// scored 0, the last place would be 0. Each member must be a valid index of scores, or at()
// throws.
std::vector<int> rankByScore(const std::vector<int>& members, const std::vector<float>& scores) {
  std::vector<float> work;
  for (int v : members) work.push_back(scores.at(static_cast<std::size_t>(v)));
  std::vector<int> places;
  for (std::size_t place = 0; place < members.size(); ++place) {
    float best = 0;
    std::size_t chosen = members.size();
    for (std::size_t i = 0; i < members.size(); ++i) {
      // Strictly greater keeps the first listed member on a tie, and starting from 0 keeps members
      // without points out.
      if (work[i] > best) {
        best = work[i];
        chosen = i;
      }
    }
    if (chosen == members.size()) {
      places.push_back(0);
      continue;
    }
    places.push_back(members[chosen]);
    // A score of 0 cannot win again, so a member takes one place at most.
    work[chosen] = 0;
  }
  return places;
}

// The remainder of the division by 3 goes to the hot share first, then to the warm one: 7 gives 3
// 2 2 and 8 gives 3 3 2. The shares add up to the selection.
std::array<int, 3> heatShares(int selection) {
  const int q = selection / 3, m = selection - 3 * q;
  return {m == 1 || m == 2 ? q + 1 : q, m == 2 ? q + 1 : q, q};
}

std::vector<int> selectionCombination(const DrawHistory& h, const GameParams& g, int r, int selection,
                                      const Criteria& criteria, SelectionPreferences& prefs) {
  return combinationFromScores(h, g, r, selection, criteria, selectionScores(h, g, r, criteria, prefs));
}

// Without C.T.F the whole range is ranked and then cut. With it each heat class is ranked alone
// and the parts are joined hot, warm, cold, so a cold number can hold a place although a hot one
// left out scored more.
std::vector<int> combinationFromScores(const DrawHistory& h, const GameParams& g, int r, int selection,
                                       const Criteria& criteria, const std::vector<float>& scores) {
  const int numberMax = numberMaxOf(g);
  std::vector<int> combination;
  if (!criteria[ctf]) {
    std::vector<int> all;
    for (int v = 1; v <= numberMax; ++v) all.push_back(v);
    combination = rankByScore(all, scores);
  } else {
    const std::vector<int> gaps = numberGaps(h, g, r);
    std::array<std::vector<int>, 3> heat;  // hot (gap < 4), warm (4..10), cold (> 10)
    for (int v = 1; v <= numberMax; ++v) {
      const int gap = gaps[static_cast<std::size_t>(v)];
      // The limits are inclusive on the warm side: gap 3 is hot, 4 and 10 are warm, 11 is cold.
      heat[gap < 4 ? 0 : gap <= 10 ? 1 : 2].push_back(v);
    }
    const std::array<int, 3> shares = heatShares(selection);
    for (std::size_t c = 0; c < 3; ++c) {
      std::vector<int> ranked = rankByScore(heat[c], scores);
      // A class shorter than its share leaves 0 in the places it cannot fill.
      ranked.resize(static_cast<std::size_t>(shares[c]), 0);
      combination.insert(combination.end(), ranked.begin(), ranked.end());
    }
  }
  combination.resize(static_cast<std::size_t>(std::max(selection, 0)), 0);
  return combination;
}

// The draws are taken in rising order because prefs passes from one to the next. A restart returns
// early with total and percent still 0, while the texts already written to state remain.
SelectionRun selectionBackTest(const DrawHistory& h, const GameParams& g, int rangeStart, int rangeEnd,
                               int selection, const Criteria& criteria, SelectionPreferences& prefs,
                               ForecastState& state, const std::function<bool()>& goOnWithoutScore,
                               const std::function<void(float)>& progress) {
  SelectionRun run;
  const int part = (rangeEnd - rangeStart) / 100;
  int step = 0;
  float fraction = 0;
  const char* extraMark = g.isEuro == 1 ? "E" : "N°C";
  for (int r = rangeStart; r <= rangeEnd; ++r) {
    // From 100 to 350 part is 2, so the fraction grows by 0.01 on every second pass.
    if (++step == part) {
      step = 0;
      fraction += 0.01f;
    }
    if (progress) progress(fraction * 100 + 1);
    const std::vector<float> scores = selectionScores(h, g, r, criteria, prefs);
    if (criteria[ctf]) {
      // Index 0 stands for no number and is left out. With an empty callback the run goes on
      // without asking.
      const bool anyScore = std::any_of(scores.begin() + 1, scores.end(), [](float v) { return v > 0; });
      if (!anyScore && goOnWithoutScore && !goOnWithoutScore()) {
        run.restart = true;
        return run;
      }
    }
    // Overwritten on each pass, so what remains at the end is the combination for draw rangeEnd +
    // 1.
    run.proposal = combinationFromScores(h, g, r, selection, criteria, scores);
    const int hits = mainHitsOn(h, g, run.proposal, r + 1);
    run.tally[static_cast<std::size_t>(hits)] += 1;
    // The text belongs to the draw that was forecast, not to the reference draw. No extras are
    // played, hence the fixed 0 before the mark.
    state.setHistory(selectionSlot, r + 1, numText(static_cast<float>(hits)) + "N+" + numText(0) + extraMark,
                     static_cast<float>(hits));
  }
  run.total = run.tally[2] + run.tally[3] + run.tally[4] + run.tally[5];
  const int divisor = rangeEnd - rangeStart;
  run.percent = divisor > 0 ? run.total / static_cast<float>(divisor) * 100.0f : 0.0f;
  return run;
}

std::string selectionReport(const GameParams& g, const SelectionRun& run, int rangeStart, int rangeEnd,
                            float expectation) {
  std::string s = reportHead(PageHead::centred);
  s += "<p>Pronostic par Sélection <br><br> <br> ";
  // The proposal was worked out on rangeEnd, so it is announced for the draw after it.
  s += "Combinaison de numéros pour le tirage  " + numText(static_cast<float>(rangeEnd + 1)) +
       "<br> <br> <br> ";
  s += joinNumbers(run.proposal) + "<br> <br> <br> ";
  s += "Statistiques du Pronostic sélectif basé sur une sélection calculée<br> ";
  s += "à partir des statistiques sur les Septaines, les Dizaines, les Finales<br> ";
  s += "la Parité, les Nombres Premiers, la Forme récente, les C.T.F.  <br> ";
  s += "Pour un intervalle de calcul du tirage" + numText(static_cast<float>(rangeStart)) + " à " +
       numText(static_cast<float>(rangeEnd)) + "<br> <br> <br> ";
  s += mainHitsTable(run.tally, run.total);
  if (g.isEuro == 1) {
    s += "le pourcentage de réussite est de " + numText(run.percent) + "<br>";
    s += "Pour une Espérance Mathématique EM= " + numText(expectation) + "<br>";
  } else {
    s += "le pourcentage de réussite sans N°Chance est de " + numText(run.percent) + "<br>";
    s += "Pour une espérance mathématique Sans Numéro chance EM = " + numText(expectation) + "<br>";
  }
  return s;
}

}  // namespace numidor::forecasts

namespace numidor::forecasts {

namespace {

constexpr const char* criterionCaptions[criterionCount] = {
    " Septaines", " Dizaines", " Finales", " Parité", " Nbres Premiers", " Forme récente", " C.T.F"};

// The criteria grid; nothing when no cell is ticked (also after "SORTIR").
std::optional<Criteria> askCriteria(Numidor& n) {
  PickerRecords& p = n.picker;
  gridScreen(p);
  combotests::setMainLayout(p, criterionCount,
                            " Choisissez les options que vous souhaitez retenir pour la sélection", 20);
  p.pickerGrid.columns = 3;
  // Captions and picked cells count from 1 while Criterion counts from 0, hence the i + 1 here and
  // below: cell 2 is dizaines.
  for (int i = 0; i < criterionCount; ++i)
    p.pickerCaptions[static_cast<std::size_t>(i + 1)] = criterionCaptions[i];
  p.pickMask = pickFromGrid(p);
  p.pickCount = static_cast<float>(decodePick(p.pickMask, criterionCount, p.pickedNumbers));
  if (p.pickCount == 0) return std::nullopt;
  Criteria c{};
  for (int i = 0; i < criterionCount; ++i)
    c[static_cast<std::size_t>(i)] = p.pickedNumbers[static_cast<std::size_t>(i + 1)] == 1;
  return c;
}

}  // namespace

// Loops only for a restart after C.T.F alone; the gate is then checked again and the criteria are
// asked afresh. An empty choice leaves the section.
void selectionForecast(Numidor& n) {
  ForecastState& s = n.forecast;
  while (true) {
    if (!gateOpen(n, ForecastSpec{})) {
      settingsMissing(n);
      return;
    }
    const std::optional<Criteria> criteria = askCriteria(n);
    if (!criteria) return;
    const int selection = toInt(s.calcSelection), rangeStart = toInt(s.rangeStart),
              rangeEnd = toInt(s.rangeEnd);
    const float expectation = expectationOf(n, selection, 0);
    // C.T.F alone scores nothing: OK starts the section again, any other
    // answer goes on with that draw.
    auto goOn = [&n] {
      pause(n, 1);
      // OK makes this false, which stops the back-test with restart set.
      return msgBox(n, "le choix seul de CTF est impossible  ", "recommencez   ", 1) != answerOk;
    };
    const SelectionRun run = selectionBackTest(n.history, n.game, rangeStart, rangeEnd, selection, *criteria,
                                               n.selectionPreferences, s, goOn, progressPie());
    if (run.restart) continue;
    n.htmlText = selectionReport(n.game, run, rangeStart, rangeEnd, expectation);
    pause(n, 1);
    htmlBox(n, reportWidth, reportHeight, "Pronostic par selection de criteres.", n.htmlText);
    n.htmlText.clear();
    if (s.forecastGraph == 1) {
      responseCurve(
          n, mainOnlyCurve(n.game, selectionSlot, "Comportement du pronostic selection sur les ", selection));
    }
    return;
  }
}

}  // namespace numidor::forecasts
