/*
 * Checks the frequency forecast and the binomial forecast against synthetic or hand-built draw
 * histories. The expected picks, rankings and hits are mostly worked out again here from the plain
 * counting helpers, so that a mistake in the optimised or shared code does not repeat itself in
 * the expectation. The back tests are then followed through the forecast state, where the text of
 * a pass on draw r is stored under draw r + 1, and through the fragments of the report page built
 * from the returned run.
 */
#include "numidor/forecasts/forecast_freq.h"

#include <gtest/gtest.h>

#include "common/synthetic_draws.h"
#include "numidor/forecasts/forecast_bernoulli.h"
#include "numidor/forecasts/forecast_rules_test_support.h"

namespace numidor::forecasts {
namespace {

using namespace testing;

// The rule recounted from plain gaps and window counts.
std::vector<int> plainFrequencyPicks(const DrawHistory& h, int r, int selection) {
  std::vector<int> picks;
  for (int v = 1; v <= 49 && static_cast<int>(picks.size()) < selection; ++v) {
    // Both ends of the window count: at r = 150, a span of 18 covers draws 133..150 and a span of
    // 144 covers draws 7..150. The cast comes before the division, which would otherwise truncate
    // to 0 or 1.
    auto freq = [&](int span) {
      return static_cast<float>(plainOutings(h, r - span + 1, r, v, 1, 5)) / span;
    };
    // Example: 4 outings in 18 draws, 4 in 36, 7 in 72 and 14 in 144 give 0.222 - (0.111 + 0.097 +
    // 0.097) / 3 = 0.120, enough to pass the 0.09 threshold.
    const float trend = freq(18) - (freq(36) + freq(72) + freq(144)) / 3.0f;
    const int gap = plainGap(h, r, v, 1, 5);
    // Gap 0 means drawn on r itself; gaps 1 and 2 are left out, as are those from 26 up.
    const bool near = gap == 0 || (gap > 2 && gap < 26);
    // An outing in draws r-13..r-6 keeps the gap at 13 or less, so the second alternative covers
    // gaps 5..13. These are already near: what it changes is the falling threshold, eased from
    // -0.05 to -0.01.
    if ((near && (trend < -0.05f || trend > 0.09f)) ||
        (gap > 4 && trend < -0.01f && plainOutings(h, r - 13, r - 6, v, 1, 5) > 0)) {
      picks.push_back(v);
    }
  }
  return picks;
}

TEST(ForecastFrequencies, RuleMatchesAPlainRecount) {
  const DrawHistory h = syntheticHistory(DrawFileKind::loto, 400, 11);
  int nonEmpty = 0;
  for (int r = 150; r <= 400; r += 10) {
    // The small selection exercises the cut to the lowest numbers, the larger one leaves more room
    // for the later candidates.
    for (int selection : {5, 20}) {
      const std::vector<int> picks = frequencyRule(h, loto(), r, selection);
      EXPECT_EQ(picks, plainFrequencyPicks(h, r, selection)) << "draw " << r;
      nonEmpty += !picks.empty();
    }
  }
  EXPECT_GT(nonEmpty, 0);  // the fixture does reach the thresholds
}

TEST(ForecastFrequencies, BackTestStartsAt150AndScoresTheLastPass) {
  const DrawHistory h = syntheticHistory(DrawFileKind::loto, 260, 3);
  ForecastState state;
  // Draw 120 lies inside the requested range but before the raised start, so no pass writes to it.
  state.setHistory(frequencySlot, 120, "old", 4);
  const FrequencyRun run = frequencyBackTest(h, loto(), 100, 260, 10, state);
  EXPECT_EQ(run.firstDraw, 150);
  float passes = 0;
  for (float c : run.tally) passes += c;
  EXPECT_EQ(passes, 111.0f);  // 150..260, the last against a draw not held (0 hits)
  EXPECT_EQ(state.historyText(frequencySlot, 261), " 0");
  EXPECT_EQ(state.historyText(frequencySlot, 120), "old");  // not cleared before the run
  float wins = 0;
  // Stops at 259: the pass on 260 scores 0 hits and cannot add a win.
  for (int r = 150; r < 260; ++r) {
    const int hits = plainHits(h, r + 1, frequencyRule(h, loto(), r, 10));
    EXPECT_EQ(state.historyText(frequencySlot, r + 1), numText(static_cast<float>(hits)));
    wins += hits >= 2;
  }
  EXPECT_EQ(run.total, wins);
  // The divisor is 260 - 150 = 110, one less than the 111 passes in the tally.
  EXPECT_FLOAT_EQ(run.percent, wins / 110.0f * 100.0f);

  const std::string page = frequencyReport(loto(), run, 260, 1.5f);
  EXPECT_NE(page.find("Combinaison de numéros pour le tirage   261<br> "), std::string::npos);
  EXPECT_NE(page.find("Pour un intervalle de calcul du tirage 150 à  260<br> "), std::string::npos);
  EXPECT_NE(page.find("<Td>Au total</Td><TD>sorti  " + numText(wins) + " fois </TD>"), std::string::npos);
  EXPECT_NE(page.find("le pourcentage de réussite est de  " + numText(run.percent)), std::string::npos);
}

TEST(ForecastFrequencies, NoReferenceDrawGivesAnEmptyReport) {
  const DrawHistory h = syntheticHistory(DrawFileKind::euro, 100, 3);
  ForecastState state;
  // The start is raised to 150, past the range end of 0, so no pass runs and the percentage must
  // stay 0 instead of coming from a division.
  const FrequencyRun run = frequencyBackTest(h, euro(), 0, 0, 5, state);
  EXPECT_TRUE(run.proposal.empty());
  EXPECT_EQ(run.percent, 0.0f);
  EXPECT_NE(frequencyReport(euro(), run, 0, 1).find("le pourcentage de réussite est de  0<br>"),
            std::string::npos);
}

TEST(ForecastBernoulli, BinomialProbability) {
  // Three draws, two successes: 3 arrangements x 0.1² x 0.9 = 0.027. Fewer draws than successes
  // gives 0, and as many draws as successes leaves p to the power N.
  EXPECT_DOUBLE_EQ(binomialProbability(3, 2, 0.1), 3 * 0.01 * 0.9);
  EXPECT_DOUBLE_EQ(binomialProbability(1, 2, 0.1), 0.0);
  EXPECT_DOUBLE_EQ(binomialProbability(10, 10, 0.5), std::pow(0.5, 10));
  // Long spans stay finite and positive.
  EXPECT_GT(binomialProbability(5000, 10, 0.1), 0.0);
}

TEST(ForecastBernoulli, TwoSuccessesRankByTheCurrentGap) {
  const DrawHistory h = syntheticHistory(DrawFileKind::euro, 200, 5);
  const BernoulliRanking ranking = bernoulliRanking(h, euro(), 200, 2);
  // S = 2: N = gap + 1; a number of the reference draw (N = 1) has 0.
  std::vector<std::pair<double, int>> expected;
  for (int v = 1; v <= 50; ++v) {
    const int gap = plainGap(h, 200, v, 1, 5);
    const bool drawn = plainOutings(h, 1, 200, v, 1, 5) > 0;
    // Probabilities are stored negated so that an ascending stable sort puts the largest first and
    // keeps equal ones in number order. A number never drawn has no span and gets 0.
    expected.push_back({drawn ? -binomialProbability(gap + 1, 2, 0.1) : 0.0, v});
  }
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Stops the test here on a wrong size, since the loop below indexes 50 places.
  ASSERT_EQ(ranking.numbers.size(), 50u);
  for (std::size_t i = 0; i < 50; ++i) {
    EXPECT_EQ(ranking.numbers[i], expected[i].second) << "place " << i + 1;
    EXPECT_DOUBLE_EQ(ranking.probabilities[i], -expected[i].first) << "place " << i + 1;
  }
}

TEST(ForecastBernoulli, SpanCoversTheLastSuccesses) {
  // Number 7 in draws 2, 5 and 9 of 10: for S = 4 its span starts at draw 2 (N = 9).
  std::vector<std::array<int, 5>> mains = stats::testing::repeated({1, 2, 3, 4, 5}, 10);
  // Index t - 1 holds draw t. The 7 takes the place of the 1, which is why 1 misses these three
  // draws.
  for (int t : {2, 5, 9}) mains[static_cast<std::size_t>(t - 1)][0] = 7;
  const DrawHistory h = historyOf(mains);
  const BernoulliRanking ranking = bernoulliRanking(h, loto(), 10, 4);
  const auto at = std::find(ranking.numbers.begin(), ranking.numbers.end(), 7) - ranking.numbers.begin();
  // The span opens at the third latest outing, one fewer than S: draws 2..10, so N = 9.
  EXPECT_DOUBLE_EQ(ranking.probabilities[static_cast<std::size_t>(at)], binomialProbability(9, 4, 5.0 / 49));
  // 1 (draws 7, 8, 10): N = 4; 2..5 (every draw): N = 3, below S; the others
  // never came out: no span. Zeros follow in number order.
  EXPECT_EQ(std::vector<int>(ranking.numbers.begin(), ranking.numbers.begin() + 6),
            (std::vector<int>{7, 1, 2, 3, 4, 5}));
  EXPECT_DOUBLE_EQ(ranking.probabilities[1], binomialProbability(4, 4, 5.0 / 49));
  EXPECT_EQ(ranking.probabilities[2], 0.0);
}

TEST(ForecastBernoulli, BackTestAndReport) {
  const DrawHistory h = syntheticHistory(DrawFileKind::loto, 120, 9);
  ForecastState state;
  const BernoulliRun run = bernoulliBackTest(h, loto(), 100, 120, 6, 3, state);
  for (int r = 100; r <= 119; ++r) {
    const BernoulliRanking ranking = bernoulliRanking(h, loto(), r, 3);
    const std::vector<int> combo(ranking.numbers.begin(), ranking.numbers.begin() + 6);
    EXPECT_EQ(state.historyText(bernoulliSlot, r + 1),
              numText(static_cast<float>(plainHits(h, r + 1, combo))) + "N°");
  }
  // The pass on 120 is scored against draw 121, which the history does not hold.
  EXPECT_EQ(state.historyText(bernoulliSlot, 121), " 0N°");
  EXPECT_EQ(run.proposal.size(), 6u);
  const std::string page = bernoulliReport(run, 3, 100, 120, 2.0f);
  EXPECT_NE(page.find("Base de calcul etablie sur les  3 derniers succes<br> <br> "), std::string::npos);
  EXPECT_NE(page.find(joinNumbers(run.proposal) + "<br> <br> <br> "), std::string::npos);
  EXPECT_NE(page.find("<Td>" + numText(static_cast<float>(run.lastRanking.numbers[0])) + " </Td><Td>" +
                      numTextDouble(run.lastRanking.probabilities[0]) + " </Td><TR>"),
            std::string::npos);
}

}  // namespace
}  // namespace numidor::forecasts
