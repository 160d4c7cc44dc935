// The interval tables against the plain recounts, the counting ranking
// against the repeated search, and every prepared rule of forecasts 1 to 5
// against its per-pass rule, pass by pass.
#include "numidor/forecasts/interval_tables.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "common/synthetic_draws.h"
#include "numidor/forecasts/forecast_frame.h"
#include "numidor/forecasts/forecast_rules_test_support.h"
#include "numidor/forecasts/period_search_reference.h"

namespace numidor::forecasts {
namespace {

using testing::euro;
using testing::loto;

// A Loto history with damaged records: repeated numbers, numbers out of
// range, a fractional ball and empty cells.
DrawHistory damagedLoto() {
  // Of the 260 draws, the window test takes references from 170 on. Draw 240 is damaged inside
  // that interval, while 100, 150 and 151 are reached only by windows: period 70 at draw 170
  // starts exactly at draw 100.
  DrawHistory h = syntheticHistory(DrawFileKind::loto, 260, 21);
  auto set = [&h](int t, std::array<float, 6> balls) {
    // Balls are numbered from 1, so the sixth value lands in cell 6, the extra number.
    for (std::size_t j = 0; j < balls.size(); ++j) h.draws[static_cast<std::size_t>(t)].balls[j + 1] = balls[j];
  };
  set(100, {7, 7, 7, 12, 13, 3});
  set(150, {0, 55, 3.5f, 20, 21, 11});
  set(151, {20, 20, 21, 21, 22, 0});
  set(240, {-4, 49, 49, 1, 2, 10});
  return h;
}

// The name only labels failure messages; the game must fit the kind of draws.
struct History {
  std::string name;
  DrawHistory draws;
  GameParams game;
};

const std::vector<History>& histories() {
  // Built on the first call and shared by the tests, which only read it.
  static const std::vector<History> all = [] {
    std::vector<History> out;
    out.push_back({"loto", syntheticHistory(DrawFileKind::loto, 300, 4), loto()});
    out.push_back({"euro", syntheticHistory(DrawFileKind::euro, 300, 8), euro()});
    // Second draws (no chance number) from 1766 on.
    out.push_back({"superloto", syntheticHistory(DrawFileKind::superloto, 1820, 2), gameParams(Game::superloto)});
    out.push_back({"damaged", damagedLoto(), loto()});
    return out;
  }();
  return all;
}

TEST(IntervalTables, WindowsAndCurrentGapsMatchThePlainCounts) {
  for (const History& hc : histories()) {
    const DrawHistory& h = hc.draws;
    const int first = h.drawCount - 90, last = h.drawCount + 10;  // past the last draw held too
    const IntervalTables t(h, hc.game, first, last);
    std::vector<int> numbers(static_cast<std::size_t>(t.numberMax()) + 1);
    std::vector<int> extras(static_cast<std::size_t>(t.extraMax()) + 1);
    for (int r = first; r <= last; r += 3) {
      // Period 0 leaves the reference draw alone, and 5000 exceeds the longest history, so that
      // window is cut at draw 1.
      for (int period : {0, 5, 33, 70, 5000}) {
        t.windowOutings(r, period, numbers, extras);
        const WindowOutings want = forecasts::windowOutings(h, hc.game, r, period);
        // Comparing whole vectors also checks cell 0, where balls out of range must leave nothing.
        ASSERT_EQ(numbers, want.numbers) << hc.name << " " << r << "/" << period;
        ASSERT_EQ(extras, want.extras) << hc.name << " " << r << "/" << period;
      }
      const auto gaps = t.numberGaps(r);
      ASSERT_EQ(std::vector<int>(gaps.begin(), gaps.end()), numberGaps(h, hc.game, r)) << hc.name << " " << r;
      const auto extraGapRow = t.extraGaps(r);
      ASSERT_EQ(std::vector<int>(extraGapRow.begin(), extraGapRow.end()), extraGaps(h, hc.game, r))
          << hc.name << " " << r;
    }
    // Gaps have no row before the first reference draw. Outings do have rows there, so their check
    // goes past the last draw instead.
    EXPECT_THROW(t.numberGaps(first - 1), std::out_of_range);
    EXPECT_THROW(t.windowOutings(last + 1, 5, numbers, extras), std::out_of_range);
  }
}

TEST(CountRanking, RanksAsTheRepeatedSearchDoes) {
  // The fixed seed gives the same rounds on every run.
  std::mt19937 random(5);
  // One object serves all 800 calls while sizes, counts and limits change, so list heads left over
  // from an earlier call would show up as wrong places.
  CountRanking ranking;
  std::vector<int> got;
  for (int round = 0; round < 400; ++round) {
    const int n = 1 + static_cast<int>(random() % 50);
    const int spread = round % 4 == 0 ? 130 : 8;  // counts past 100 now and then
    std::vector<int> counts(static_cast<std::size_t>(n) + 1, 0);
    for (int v = 1; v <= n; ++v) counts[static_cast<std::size_t>(v)] = static_cast<int>(random() % spread);
    const int threshold = static_cast<int>(random() % 10);
    // Runs from -2 to 22; zero and negative limits must give an empty list.
    const int limit = static_cast<int>(random() % 25) - 2;
    for (RankOrder order : {RankOrder::fewestFirst, RankOrder::mostFirst}) {
      // For fewest first the bound is 100 to 109, so with threshold 6 a count of 105 passes keep
      // and must be dropped by the ranking's own limit of 100.
      const auto keep = [&](int c) { return order == RankOrder::fewestFirst ? c < threshold + 100 : c > threshold; };
      std::vector<int> values;
      std::vector<float> keys;
      for (int v = 1; v <= n; ++v) {
        if (keep(counts[static_cast<std::size_t>(v)])) {
          values.push_back(v);
          keys.push_back(static_cast<float>(counts[static_cast<std::size_t>(v)]));
        }
      }
      std::vector<int> want = rankByKey(values, keys, order);
      // The repeated search ranks everything, so its result is cut here. A negative limit is
      // raised to 0 first, as it would turn into a huge unsigned size.
      want.resize(std::min(want.size(), static_cast<std::size_t>(std::max(limit, 0))));
      ranking.rank(counts, order, keep, limit, got);
      ASSERT_EQ(got, want) << "round " << round;
    }
  }
}

// Every prepared rule gives, on every pass, the first places of what its
// per-pass rule gives: in both games, with second draws, with damaged
// records, from the first draws on and past the last draw held, for odd and
// even selections and the periods at both ends of the search.
TEST(PreparedRules, GiveThePlainRulesPicksOnEveryPass) {
  struct Sizes {
    int selection, extras, thresholdPeriod;
  };
  const Sizes sizes[] = {{5, 1, 45}, {10, 2, 12}, {7, 3, 70}, {20, 5, 28}};
  // Reused from pass to pass, so a prepared rule must replace whatever picks the previous pass
  // left.
  ForecastPicks got;
  for (const History& hc : histories()) {
    const DrawHistory& h = hc.draws;
    const int n = h.drawCount;
    // For 300 draws these are 0 to 30, 260 to 300 and 295 to 303: before the first draw, up to the
    // last one, and beyond it.
    const std::pair<int, int> intervals[] = {{0, 30}, {n - 40, n}, {n - 5, n + 3}};
    for (int k = 1; k <= 5; ++k) {
      for (const Sizes& s : sizes) {
        for (auto [start, end] : intervals) {
          // The input carries thresholdPeriod while both rules are called with the loop's own
          // period. The two agree only at 12 and 70, so a rule that mixes them up has room to
          // fail.
          const BackTestInput in{start, end, s.thresholdPeriod, s.selection, s.extras};
          const ForecastSpec fc = *forecastSpec(k, in);
          ASSERT_TRUE(fc.prepare) << k;
          const SelectionRule plain = reference::plainRule(h, hc.game, fc);
          // Prepared once for the interval, then asked for every period and pass below.
          const PreparedRule prepared = prepareRule(h, hc.game, fc, in);
          for (int period : {5, 12, 70}) {
            // The draws start over for each period, so a prepared rule cannot count on being asked
            // in one rising sequence.
            for (int r = std::max(0, start); r <= lastPassOf(h, in); ++r) {
              ForecastPicks want = plain(h, hc.game, r, period);
              // Only the first places are played in a back-test, so both sides are cut to the
              // selection before comparing. A list that is already shorter keeps its length, and a
              // difference there still fails.
              want.main.resize(std::min(want.main.size(), static_cast<std::size_t>(s.selection)));
              want.extra.resize(std::min(want.extra.size(), static_cast<std::size_t>(s.extras)));
              prepared(r, period, got);
              got.main.resize(std::min(got.main.size(), static_cast<std::size_t>(s.selection)));
              got.extra.resize(std::min(got.extra.size(), static_cast<std::size_t>(s.extras)));
              ASSERT_EQ(got.main, want.main) << hc.name << " forecast " << k << " draw " << r << " period " << period
                                             << " selection " << s.selection;
              ASSERT_EQ(got.extra, want.extra) << hc.name << " forecast " << k << " draw " << r << " period "
                                               << period << " extras " << s.extras;
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace numidor::forecasts
