#include "numidor/forecasts/forecast_form.h"

#include <gtest/gtest.h>

#include "common/num_text.h"
#include "common/synthetic_draws.h"
#include "numidor/forecasts/forecast_mixed.h"
#include "numidor/forecasts/forecast_order.h"
#include "numidor/forecasts/forecast_rules_test_support.h"

namespace numidor::forecasts {
namespace {

using namespace testing;

TEST(ForecastForm, MostFrequentFirstAndZeroPlacesWhenTooFewCameOut) {
  // Window of draw 6 with period 5: draws 1..6. 7 comes out 3 times, 2 twice,
  // everything else once; ten numbers came out in all.
  const DrawHistory h = historyOf({{7, 2, 1, 3, 4},
                                   {7, 2, 5, 6, 8},
                                   {7, 9, 10, 3, 4},
                                   {1, 2, 3, 4, 5},
                                   {6, 7, 8, 9, 10},
                                   {1, 2, 3, 4, 5}},
                                  std::vector<std::vector<int>>(6, {4, 4}));
  const RulePicks p = formNumbersRule(h, euro(), 6, 5, 20, 3);
  const std::vector<int> expected{2, 3, 4, 7, 1, 5, 6, 8, 9, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(p.main, expected);
  // One star only came out: the other extra places hold 0.
  EXPECT_EQ(p.extra, (std::vector<int>{4, 0, 0}));
}

TEST(ForecastMixed, ThresholdsPerGame) {
  EXPECT_EQ(mixedThresholds(loto(), 49).numbers, 5.0f);
  EXPECT_EQ(mixedThresholds(euro(), 28).extras, 5.0f);
  EXPECT_EQ(mixedThresholds(euro(), 28).numbers, 2.8f);
}

TEST(ForecastMixed, ExtraPlacesPerSelection) {
  const std::vector<int> g{101, 102, 103, 104, 105};
  const std::vector<int> f{201, 202, 203, 204, 205};
  struct Case {
    int selection;
    std::vector<int> played;
  };
  const Case cases[] = {{0, {}},
                        {1, {101}},
                        {2, {101, 201}},
                        {3, {101, 201, 103}},
                        {4, {101, 102, 201, 202}},
                        {5, {101, 102, 103, 202, 105}}};
  for (const Case& c : cases) EXPECT_EQ(mixedExtraPicks(g, f, c.selection), c.played) << c.selection;
  // A single extra needs one in form; with no gap extra the form half alone plays.
  EXPECT_EQ(mixedExtraPicks(g, {}, 1), std::vector<int>{});
  EXPECT_EQ(mixedExtraPicks({}, f, 2), std::vector<int>{201});
  // Too few gap extras: the form half follows on from the places they fill.
  EXPECT_EQ(mixedExtraPicks({101}, f, 5), (std::vector<int>{101, 201, 202}));
}

TEST(ForecastMixed, GapHalfThenFormHalf) {
  // Loto, reference draw 60, period 49 (window 11..60, threshold 5). Draws 49..60
  // alternate 1..5 and 6..10 (6 outings each: in form); draws 1..48 spread
  // 11..49 so that none reaches 6 outings in the window.
  std::vector<std::array<int, 5>> mains;
  for (int t = 1; t <= 60; ++t) {
    if (t >= 49) {
      mains.push_back(t % 2 ? std::array<int, 5>{1, 2, 3, 4, 5} : std::array<int, 5>{6, 7, 8, 9, 10});
    } else {
      std::array<int, 5> d{};
      for (int j = 0; j < 5; ++j) d[j] = 11 + (5 * (t - 1) + j) % 39;
      mains.push_back(d);
    }
  }
  const DrawHistory h = historyOf(mains, std::vector<std::vector<int>>(60, {1}));
  const RulePicks p = mixedRule(h, loto(), 60, 49, 7, 0, mixedThresholds(loto(), 49));

  // The gap half recounted: numbers with gap >= 12, largest gap first.
  std::vector<std::pair<int, int>> gaps;
  for (int v = 1; v <= 49; ++v) {
    const int gap = plainGap(h, 60, v, 1, 5);
    if (gap >= 12) gaps.push_back({-gap, v});
  }
  std::sort(gaps.begin(), gaps.end());
  ASSERT_GE(gaps.size(), 3u);
  const std::vector<int> expected{gaps[0].second, gaps[1].second, gaps[2].second, 1, 2, 3, 4};
  EXPECT_EQ(p.main, expected);
  EXPECT_TRUE(p.extra.empty());
}

TEST(ForecastOrder, ReferenceDrawFirstThenGapOneAndNeverDrawnWithGapZero) {
  // Draw 3 holds 1..5; draw 2 adds 6, 7; draw 1 adds 8. Stars: only 1, 2 ever.
  const DrawHistory h = historyOf({{8, 1, 2, 3, 4}, {6, 7, 1, 2, 3}, {5, 4, 3, 2, 1}},
                                  std::vector<std::vector<int>>(3, {2, 1}));
  const RulePicks p = gapOrderRule(h, euro(), 3, 8, 3);
  // Gap 0: 1..5 and every never-drawn number; the list is cut at 8 places.
  EXPECT_EQ(p.main, (std::vector<int>{1, 2, 3, 4, 5, 9, 10, 11}));
  EXPECT_EQ(p.extra, (std::vector<int>{1, 2, 3}));
  // Gaps above 7 are left out, and short lists are filled with 0.
  std::vector<int> gaps(6, 20);
  gaps[4] = 7;
  EXPECT_EQ(gapOrder(gaps, 3), (std::vector<int>{4, 0, 0}));
}

}  // namespace
}  // namespace numidor::forecasts

namespace numidor::forecasts {
namespace {

using namespace testing;

std::string joinPicksForTest(const std::vector<int>& picks) {
  std::string s;
  for (std::size_t i = 0; i < picks.size(); ++i) s += (i ? "." : "") + numText(static_cast<float>(picks[i]));
  return s;
}

TEST(NumberedForecasts, ReportsCarryEachForecastsTexts) {
  const DrawHistory h = syntheticHistory(DrawFileKind::euro, 200, 12);
  const BackTestInput in{150, 200, 30, 7, 3};
  struct Case {
    ForecastSpec fc;
    std::string afterExtras;  // from the extra picks to the interval line
  };
  const Case cases[] = {
      {lateNumbersSpec(),
       "<br> <br> <br> Statistiques du Pronostic 2 basé sur les Numéros en retard<br> "
       "Sur une Période de calcul de 30<br> Pour un intervalle"},
      {formNumbersSpec(),
       "<br> <br> Statistiques du Pronostic 3 basé sur les Numéros en forme<br> "
       "Sur une Période de calcul de 30<br> Pour un intervalle"},
      {mixedSpec(in), "<br> <br> Statistiques du Pronostic 4 mixte forme/écarts<br> Sur une Période"},
      {gapOrderSpec(), "<br> <br> Statistiques du Pronostic 6<br> Pour un intervalle"},
  };
  for (const Case& c : cases) {
    ForecastState state;
    const BackTestRun run = backTest(h, euro(), c.fc, in, state, false);
    const std::string page = forecastReport(euro(), c.fc, in, run, 1, 1);
    EXPECT_NE(page.find("<p>" + c.fc.title + "<br>"), std::string::npos) << c.fc.slot;
    EXPECT_NE(page.find(joinPicksForTest(run.proposal.extra) + c.afterExtras), std::string::npos)
        << c.fc.slot;
    // Forecasts 3, 4 and 6 play every place; the proposal is the pass on 200.
    if (c.fc.slot != 2) {
      EXPECT_EQ(run.proposal.main.size(), 7u) << c.fc.slot;
    }
    EXPECT_EQ(state.historyText(c.fc.slot, 150), "");
    EXPECT_NE(state.historyText(c.fc.slot, 200), "");
  }
  // Forecast 6's picks are the gap order of draw 200.
  ForecastState state;
  const BackTestRun run = backTest(h, euro(), gapOrderSpec(), in, state, false);
  EXPECT_EQ(run.proposal.main, gapOrder(numberGaps(h, euro(), 200), 7));
  EXPECT_EQ(run.proposal.extra, gapOrder(extraGaps(h, euro(), 200), 3));
}

}  // namespace
}  // namespace numidor::forecasts
