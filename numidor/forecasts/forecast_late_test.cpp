#include "numidor/forecasts/forecast_late.h"

#include <gtest/gtest.h>

#include <numeric>

#include "common/synthetic_draws.h"
#include "numidor/forecasts/forecast_rules_test_support.h"

namespace numidor::forecasts {
namespace {

using namespace testing;

TEST(ForecastShared, GapsAndOutingsMatchAPlainRecount) {
  const DrawHistory h = syntheticHistory(DrawFileKind::euro, 300, 7);
  const GameParams g = euro();
  for (int r : {1, 2, 40, 299, 300}) {
    const std::vector<int> gaps = numberGaps(h, g, r);
    const std::vector<int> stars = extraGaps(h, g, r);
    const WindowOutings w = windowOutings(h, g, r, 45);
    for (int v = 1; v <= 50; ++v) {
      EXPECT_EQ(gaps[v], plainGap(h, r, v, 1, 5)) << "draw " << r << " number " << v;
      EXPECT_EQ(w.numbers[v], plainOutings(h, r - 45, r, v, 1, 5)) << "draw " << r << " number " << v;
    }
    for (int v = 1; v <= 12; ++v) {
      EXPECT_EQ(stars[v], plainGap(h, r, v, 6, 7)) << "draw " << r << " star " << v;
      EXPECT_EQ(w.extras[v], plainOutings(h, r - 45, r, v, 6, 7)) << "draw " << r << " star " << v;
    }
  }
}

TEST(ForecastShared, RankingKeepsListOrderAmongEqualKeys) {
  const std::vector<int> entries{4, 9, 12, 30};
  const std::vector<float> keys{2, 1, 2, 1};
  EXPECT_EQ(rankByKey(entries, keys, RankOrder::fewestFirst), (std::vector<int>{9, 30, 4, 12}));
  EXPECT_EQ(rankByKey(entries, keys, RankOrder::mostFirst), (std::vector<int>{4, 12, 9, 30}));
}

TEST(ForecastLate, ThresholdsPerGame) {
  EXPECT_EQ(lateThresholds(loto(), 49).numbers, 5.0f);
  EXPECT_EQ(lateThresholds(loto(), 49).extras, 4.9f);
  EXPECT_EQ(lateThresholds(euro(), 10).numbers, 1.0f);
  EXPECT_EQ(lateThresholds(euro(), 10).extras, static_cast<float>(10 / 5.5));
}

TEST(ForecastLate, EuroPeriodTenKeepsAbsentNumbersAndRareStars) {
  // Draws 1..11 hold 1..5 and stars 1, 2; draw 12 holds 6..10 and stars 3, 1.
  // The window of draw 12 with period 10 is draws 2..12.
  std::vector<std::array<int, 5>> mains = stats::testing::repeated({1, 2, 3, 4, 5}, 11);
  std::vector<std::vector<int>> stars(11, {1, 2});
  mains.push_back({6, 7, 8, 9, 10});
  stars.push_back({3, 1});
  const DrawHistory h = historyOf(mains, stars);
  const RulePicks p = lateNumbersRule(h, euro(), 12, 10, lateThresholds(euro(), 10));

  std::vector<int> absent(40);
  std::iota(absent.begin(), absent.end(), 11);
  EXPECT_EQ(p.main, absent);  // seen once (6..10) is not below 1
  // Stars never seen come first, then star 3 seen once; star 2 (10 times) is not late.
  EXPECT_EQ(p.extra, (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 3}));
}

TEST(ForecastLate, LotoPeriod49ThresholdIsExactlyFive) {
  // Window draws 1..50 of reference draw 50 (draw 0 is empty). Number 1 comes
  // out 5 times, number 2 four times, number 3 every draw.
  std::vector<std::array<int, 5>> mains;
  for (int t = 1; t <= 50; ++t) {
    mains.push_back({3, t <= 5 ? 1 : 10, t <= 4 ? 2 : 11, 12, 13});
  }
  const DrawHistory h = historyOf(mains, std::vector<std::vector<int>>(50, {1}));
  const RulePicks p = lateNumbersRule(h, loto(), 50, 49, lateThresholds(loto(), 49));
  ASSERT_FALSE(p.main.empty());
  EXPECT_EQ(std::count(p.main.begin(), p.main.end(), 1), 0);
  EXPECT_EQ(std::count(p.main.begin(), p.main.end(), 2), 1);
  // Never seen numbers (0 outings) rank before number 2 (4 outings).
  EXPECT_EQ(p.main.front(), 4);
  EXPECT_EQ(p.main.back(), 2);
  // Chance number 1 in every draw is not late; 2..10 never seen are.
  EXPECT_EQ(p.extra, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(ForecastLate, ShortHistoryReadsNothingBeforeDrawOne) {
  const DrawHistory h = historyOf({{1, 2, 3, 4, 5}}, {{1, 2}});
  const RulePicks p = lateNumbersRule(h, euro(), 1, 70, lateThresholds(euro(), 70));
  EXPECT_EQ(p.main.size(), 50u);  // threshold 7: every number is late
  EXPECT_EQ(p.main[45], 1);       // the five drawn ones last, in number order
}

}  // namespace
}  // namespace numidor::forecasts
