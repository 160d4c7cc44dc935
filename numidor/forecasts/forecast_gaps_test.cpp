#include "numidor/forecasts/forecast_gaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "common/synthetic_draws.h"
#include "numidor/forecasts/forecast_rules_test_support.h"

namespace numidor::forecasts {
namespace {

using testing::euro;
using testing::historyOf;
using testing::loto;
using testing::plainGap;

int cell(const DrawHistory& h, int t, int p) { return static_cast<int>(h.ball(p, t)); }

// Gap of ball p of draw t by scanning back draw by draw, as the rule reads it.
int plainBallGap(const DrawHistory& h, const GameParams& g, int t, int p) {
  if (t == 0) return 0;
  const bool extra = p > 5;
  const int first = extra ? 6 : 1, last = extra ? 5 + static_cast<int>(g.extraCount) : 5;
  for (int u = t - 1; u >= 1; --u) {
    for (int q = first; q <= last; ++q) {
      if (cell(h, u, q) == cell(h, t, p)) return t - u - 1;
    }
  }
  return t - 1;
}

// The whole rule written out plainly: counts over every gap, candidates by
// the share test, ranking by a stable sort, picks by current gap.
ForecastPicks plainRule(const DrawHistory& h, const GameParams& g, int r, int period, GapMode mode) {
  const int floor = r - period, w = r - floor + 1, lastExtra = 5 + static_cast<int>(g.extraCount);
  ForecastPicks out;
  for (bool extras : {false, true}) {
    std::vector<float> counts(200, 0.0f);
    for (int t = std::max(floor, 0); t <= r; ++t) {
      for (int p = extras ? 6 : 1; p <= (extras ? lastExtra : 5); ++p) counts[static_cast<std::size_t>(plainBallGap(h, g, t, p))] += 1;
    }
    const GapShares& e = expectedGapShares(g, extras);
    std::vector<std::pair<int, float>> cands;
    for (int gv = 0; gv <= 30; ++gv) {
      const float c = counts[static_cast<std::size_t>(gv)] == 0 ? 0.00001f : counts[static_cast<std::size_t>(gv)];
      const float ex = e[static_cast<std::size_t>(gv)];
      if (mode == GapMode::late && ex > c / static_cast<float>(w)) cands.push_back({gv, ex / (c / static_cast<float>(w))});
      if (mode == GapMode::inForm && c / (ex * static_cast<float>(w)) > 1) cands.push_back({gv, c / (ex * static_cast<float>(w))});
    }
    std::stable_sort(cands.begin(), cands.end(), [](auto a, auto b) { return a.second > b.second; });
    const int limit = extras ? static_cast<int>(g.extraMax) : static_cast<int>(g.numberMax);
    const int overdue = extras ? 30 : 39;
    std::vector<int>& picks = extras ? out.extra : out.main;
    const int first = extras ? 6 : 1, last = extras ? lastExtra : 5;
    for (auto [gv, key] : cands) {
      for (int v = 1; v <= limit; ++v) {
        if (plainGap(h, r, v, first, last) == gv) picks.push_back(v);
      }
    }
    for (int v = 1; v <= limit; ++v) {
      if (plainGap(h, r, v, first, last) > overdue) picks.push_back(v);
    }
  }
  return out;
}

TEST(GapForecast, BallGapsMatchABackwardScan) {
  for (const auto& [kind, game] : {std::pair{DrawFileKind::loto, loto()}, std::pair{DrawFileKind::euro, euro()}}) {
    const DrawHistory h = syntheticHistory(kind, 260, 11);
    const BallGaps gaps = ballGaps(h, game, h.drawCount);
    ASSERT_EQ(gaps.size(), static_cast<std::size_t>(h.drawCount) + 1);
    for (int t = 0; t <= h.drawCount; ++t) {
      for (int p = 1; p <= 5 + static_cast<int>(game.extraCount); ++p) {
        ASSERT_EQ(gaps[static_cast<std::size_t>(t)][static_cast<std::size_t>(p)], plainBallGap(h, game, t, p))
            << game.gameName << " draw " << t << " ball " << p;
      }
    }
  }
}

TEST(GapForecast, RuleMatchesAPlainReadingInBothGamesAndModes) {
  struct Case {
    int refDraw;
    int period;
  };
  // 70 / 70: the window reaches draw 0, whose balls count as gap 0.
  const Case cases[] = {{70, 70}, {71, 5}, {120, 45}, {199, 70}, {259, 12}};
  for (const auto& [kind, game] : {std::pair{DrawFileKind::loto, loto()}, std::pair{DrawFileKind::euro, euro()}}) {
    const DrawHistory h = syntheticHistory(kind, 260, 5);
    const BallGaps gaps = ballGaps(h, game, h.drawCount);
    for (GapMode mode : {GapMode::late, GapMode::inForm}) {
      for (const Case& c : cases) {
        const ForecastPicks want = plainRule(h, game, c.refDraw, c.period, mode);
        const ForecastPicks got = gapRule(h, game, gaps, c.refDraw, c.period, mode);
        EXPECT_EQ(got.main, want.main) << game.gameName << " " << c.refDraw << "/" << c.period;
        EXPECT_EQ(got.extra, want.extra) << game.gameName << " " << c.refDraw << "/" << c.period;
        // The forecast's unprepared rule gives the same picks.
        const ForecastSpec fc = mode == GapMode::late ? lateGapsSpec() : formGapsSpec();
        EXPECT_EQ(fc.rule(h, game, c.refDraw, c.period).main, want.main);
      }
    }
  }
}

TEST(GapForecast, SelectedGapValuesRankLargestKeyFirstTiesToTheSmallerGap) {
  GapShares half;
  half.fill(0.5f);
  // Ten draws: a count of 5 is exactly the expected share (no candidate).
  std::vector<float> outings(gapValueCount, 5.0f);
  outings[1] = 2;   // share 0.2: late, key 2.5
  outings[2] = 4;   // late, key 1.25
  outings[3] = 6;   // in form, ratio 1.2
  outings[4] = 10;  // in form, ratio 2
  outings[5] = 2;   // late, same key as gap 1
  outings[6] = 0;   // counted as 0.00001: the largest late key
  EXPECT_EQ(rankedGapValues(outings, half, 10, GapMode::late), (std::vector<int>{6, 1, 5, 2}));
  EXPECT_EQ(rankedGapValues(outings, half, 10, GapMode::inForm), (std::vector<int>{4, 3}));
}

TEST(GapForecast, ExpectedSharesFollowTheGame) {
  GameParams superloto = gameParams(Game::superloto);
  EXPECT_FLOAT_EQ(expectedGapShares(euro(), false)[0], 0.5f);
  EXPECT_FLOAT_EQ(expectedGapShares(euro(), true)[30], 0.000861f);
  EXPECT_FLOAT_EQ(expectedGapShares(loto(), false)[3], 0.37f);
  EXPECT_FLOAT_EQ(expectedGapShares(superloto, true)[0], 0.1f);
  EXPECT_FLOAT_EQ(expectedGapShares(gameParams(Game::euro2004), true)[1], 0.297857f);
}

TEST(GapForecast, LongAbsentNumbersFollowTheRankedOnesAndMidGapsAreNeverProposed) {
  // Numbers 1..40 in turn, five a draw: every ball comes out with gap 7.
  std::vector<std::array<int, 5>> draws;
  for (int t = 1; t <= 120; ++t) {
    const int base = ((t - 1) % 8) * 5;
    draws.push_back({base + 1, base + 2, base + 3, base + 4, base + 5});
  }
  draws[74][4] = 45;  // draw 75: absent for 45 draws at draw 120
  draws[84][4] = 46;  // draw 85: absent for 35 draws
  // Chance numbers 1..10 in turn: every one comes out with gap 9.
  std::vector<std::vector<int>> chance;
  for (int t = 1; t <= 120; ++t) chance.push_back({(t - 1) % 10 + 1});
  const DrawHistory h = historyOf(draws, chance);
  const BallGaps gaps = ballGaps(h, loto(), h.drawCount);
  ASSERT_EQ(plainGap(h, 120, 45, 1, 5), 45);
  for (GapMode mode : {GapMode::late, GapMode::inForm}) {
    const ForecastPicks p = gapRule(h, loto(), gaps, 120, 45, mode);
    ASSERT_FALSE(p.main.empty());
    EXPECT_EQ(p.main.back(), 45);
    EXPECT_EQ(std::count(p.main.begin(), p.main.end(), 46), 0);
  }
  // In form: gap 7 is the one selected, so the draw 113's numbers lead.
  const ForecastPicks form = gapRule(h, loto(), gaps, 120, 45, GapMode::inForm);
  EXPECT_EQ(std::vector<int>(form.main.begin(), form.main.begin() + 5), (std::vector<int>{1, 2, 3, 4, 5}));
  // Late: gap 0 is selected (no ball came out with it), so the numbers of
  // draw 120 and those never drawn (47..49) are proposed.
  const ForecastPicks late = gapRule(h, loto(), gaps, 120, 45, GapMode::late);
  for (int v : {36, 37, 38, 39, 40, 47, 48, 49}) EXPECT_EQ(std::count(late.main.begin(), late.main.end(), v), 1) << v;
  // Chance numbers: in form only gap 9 (draw 111's 1); late every other
  // gap, the larger expected share first, so by current gap 0, 1, ... 8.
  EXPECT_EQ(form.extra, (std::vector<int>{1}));
  EXPECT_EQ(late.extra, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2}));
}

}  // namespace
}  // namespace numidor::forecasts
