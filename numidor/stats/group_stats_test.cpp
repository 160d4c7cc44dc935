/*
 * Tests the group statistics against a second computation that rescans the history for every
 * window and every gap, then against small histories whose page text can be worked out by hand.
 * The reference function fills a Reference through countBalls and gapLiteral, which rest on
 * groupOfLiteral instead of groupOf, so a grouping error cannot hide on both sides. The hand-built
 * cases settle what random draws may not show: tied records, a group that never comes out and a
 * draw with a single last digit.
 */
#include "numidor/stats/group_stats.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/synthetic_draws.h"
#include "numidor/stats/stats_test_support.h"

namespace numidor::stats {
namespace {

using testing::contains;
using testing::historyOf;
using testing::occurrences;
using testing::repeated;

TEST(GroupOf, MembersOfEachFamily) {
  // The cases sit on both sides of the group limits, such as 7 and 8 or 49 and 50 for septaines,
  // and include multiples of ten, whose finale is 0.
  struct Case {
    GroupFamily family;
    int n;
    int group;
  } cases[] = {
      {GroupFamily::septaine, 1, 0},  {GroupFamily::septaine, 7, 0},  {GroupFamily::septaine, 8, 1},
      {GroupFamily::septaine, 49, 6}, {GroupFamily::septaine, 50, 7}, {GroupFamily::dizaine, 10, 0},
      {GroupFamily::dizaine, 11, 1},  {GroupFamily::dizaine, 50, 4},  {GroupFamily::finale, 10, 0},
      {GroupFamily::finale, 50, 0},   {GroupFamily::finale, 7, 7},    {GroupFamily::finale, 41, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(groupOf(c.family, c.n), c.group) << c.n;
  EXPECT_EQ(groupCount(GroupFamily::septaine, gameParams(Game::loto)), 7);
  EXPECT_EQ(groupCount(GroupFamily::septaine, gameParams(Game::euro)), 8);
}

// The statistics taken literally: every window and every gap found by
// scanning the history again.
struct Reference {
  std::vector<int> total, last30, last10, gap;
  int max30 = 0, min30 = 100, max10 = 0, min10 = 100, gapRecord = 0, gapRecordDraw = 0;
  // The fixed size is enough because a gap stays below the reference draw, and the largest one
  // used here is 173.
  std::vector<int> histogram = std::vector<int>(400, 0);
  std::array<int, 6> finales{};
};

// Uses other arithmetic than groupOf on purpose: the last character of the decimal text, and a
// real division cut to its whole part. For 49 in septaines, 48 / 7.0 is about 6.86 and gives 6;
// for 50, 49 / 7.0 gives 7.
int groupOfLiteral(GroupFamily f, int n) {
  if (f == GroupFamily::finale) {
    const std::string text = std::to_string(n);
    return text.back() - '0';
  }
  return static_cast<int>((n - 1) / (f == GroupFamily::septaine ? 7.0 : 10.0));
}

// There is no clamp on from, so it must be at least 1. The 30-draw window therefore needs a
// reference draw of 30 or more.
std::vector<int> countBalls(const DrawHistory& h, GroupFamily f, int groups, int from, int to) {
  std::vector<int> c(static_cast<std::size_t>(groups), 0);
  for (int t = from; t <= to; ++t) {
    for (int j = 1; j <= 5; ++j)
      ++c[static_cast<std::size_t>(groupOfLiteral(f, static_cast<int>(h.ball(j, t))))];
  }
  return c;
}

int gapLiteral(const DrawHistory& h, GroupFamily f, int group, int w) {
  for (int t = w; t >= 1; --t) {
    for (int j = 1; j <= 5; ++j) {
      if (groupOfLiteral(f, static_cast<int>(h.ball(j, t))) == group) return w - t;
    }
  }
  return 0;
}

Reference reference(const DrawHistory& h, GroupFamily f, int groups, int ref) {
  Reference r;
  r.total = countBalls(h, f, groups, 1, ref);
  r.last30 = countBalls(h, f, groups, ref - 29, ref);
  r.last10 = countBalls(h, f, groups, ref - 9, ref);
  for (int g = 0; g < groups; ++g) r.gap.push_back(gapLiteral(h, f, g, ref));
  // Going down from the newest draw, the strict comparison below keeps the newest of equal
  // records, the same choice that computeGroupStats makes going up with ">=".
  for (int w = ref; w >= 10; --w) {
    int largest = 0;
    for (int g = 0; g < groups; ++g) {
      const int gap = gapLiteral(h, f, g, w);
      largest = std::max(largest, gap);
      ++r.histogram[static_cast<std::size_t>(gap)];
    }
    if (largest > r.gapRecord) {
      r.gapRecord = largest;
      r.gapRecordDraw = w;
    }
  }
  for (int size : {30, 10}) {
    for (int w = size; w <= ref; ++w) {
      const std::vector<int> c = countBalls(h, f, groups, w - size + 1, w);
      const int hi = *std::max_element(c.begin(), c.end());
      const int lo = *std::min_element(c.begin(), c.end());
      (size == 30 ? r.max30 : r.max10) = std::max(size == 30 ? r.max30 : r.max10, hi);
      (size == 30 ? r.min30 : r.min10) = std::min(size == 30 ? r.min30 : r.min10, lo);
    }
  }
  for (int t = 1; t <= ref; ++t) {
    std::vector<int> digits;
    for (int j = 1; j <= 5; ++j) digits.push_back(static_cast<int>(h.ball(j, t)) % 10);
    std::sort(digits.begin(), digits.end());
    // std::unique merges only neighbouring equals, hence the sort before it. The distance to its
    // result is the number of distinct digits, 1 to 5.
    ++r.finales[static_cast<std::size_t>(std::unique(digits.begin(), digits.end()) - digits.begin())];
  }
  return r;
}

TEST(GroupStats, MatchesALiteralRescanOfTheHistory) {
  struct Case {
    DrawFileKind kind;
    Game game;
    int count;
    int ref;
  } cases[] = {
      {DrawFileKind::loto, Game::loto, 120, 120},
      {DrawFileKind::loto, Game::loto, 120, 30},  // one 30-draw window only
      {DrawFileKind::euro, Game::euro, 200, 173},
  };
  // The last case stops at draw 173 of 200, so later draws that leaked into a statistic would show
  // as a difference.
  for (const Case& c : cases) {
    const DrawHistory h = syntheticHistory(c.kind, c.count, 11);
    const GameParams g = gameParams(c.game);
    for (GroupFamily f : {GroupFamily::septaine, GroupFamily::dizaine, GroupFamily::finale}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(f)) + " ref " + std::to_string(c.ref));
      const GroupStats s = computeGroupStats(h, g, f, c.ref);
      const Reference r = reference(h, f, groupCount(f, g), c.ref);
      EXPECT_EQ(s.total, r.total);
      EXPECT_EQ(s.last30, r.last30);
      EXPECT_EQ(s.last10, r.last10);
      EXPECT_EQ(s.gap, r.gap);
      EXPECT_EQ(s.max30, r.max30);
      EXPECT_EQ(s.min30, r.min30);
      EXPECT_EQ(s.max10, r.max10);
      EXPECT_EQ(s.min10, r.min10);
      EXPECT_EQ(s.gapRecord, r.gapRecord);
      EXPECT_EQ(s.gapRecordDraw, r.gapRecordDraw);
      // Stops the test on a wrong size, as the loop below would otherwise read past the end of the
      // histogram.
      ASSERT_EQ(s.gapHistogram.size(), static_cast<std::size_t>(r.gapRecord) + 1);
      for (int v = 0; v <= r.gapRecord; ++v)
        EXPECT_EQ(s.gapHistogram[static_cast<std::size_t>(v)], r.histogram[static_cast<std::size_t>(v)]) << v;
      // The reference fills finales for all three families, but computeGroupStats leaves
      // finalesPerDraw at zero except for finales.
      if (f == GroupFamily::finale) {
        EXPECT_EQ(s.finalesPerDraw, r.finales);
      }
    }
  }
}

TEST(GroupStats, EqualRecordGapsNameTheNewestDraw) {
  // Dizaine 4 (41-49) comes out at draws 1, 15, 29 and 40 only: its gap
  // reaches 13 at draws 14 and 28.
  const std::array<int, 5> without = {1, 2, 11, 21, 31};
  const std::array<int, 5> with = {1, 11, 21, 31, 41};
  std::vector<std::array<int, 5>> draws = repeated(without, 40);
  for (int t : {1, 15, 29, 40}) draws[static_cast<std::size_t>(t - 1)] = with;
  const std::string page = groupStatsPage(historyOf(draws), gameParams(Game::loto), GroupFamily::dizaine, 40);
  EXPECT_TRUE(contains(page, "l'écart maximal d'une dizaine à ce jour est de  13au tirage  28<br>"));
  // Ends 14 and 28 are the two that reach 13; before draw 40 the gap only climbs to 39 - 29 = 10.
  EXPECT_TRUE(contains(page, "Sur  40 tirages, il y a eu  2 dizaines sorties à l'écart  13<br>"));
  // Four dizaines always out, over the 31 draws 10..40, plus dizaine 4 at draws 15, 29 and 40.
  EXPECT_TRUE(contains(page, "Sur  40 tirages, il y a eu  127 dizaines sorties à l'écart  0<br>"));
  // The gap rows stop at the record, so even a row with a count of 0 must be absent here.
  EXPECT_FALSE(contains(page, "à l'écart  14<br>"));
  EXPECT_TRUE(contains(page, "la dizaine  4 est à l'écart  0<br>"));
  EXPECT_TRUE(contains(page, "la dizaine  4 est sortie  4 fois<br>"));
}

TEST(GroupStats, EuromillionLastSeptaineAndFinalesOfOneDigit) {
  // 50 never comes out: septaine 7 shows gap 0 and empty windows.
  std::vector<std::array<int, 5>> draws = repeated({1, 2, 3, 4, 5}, 30);
  // Index 4 is draw 5. Its numbers all lie outside septaine 0, which keeps 29 * 5 = 145 outings
  // from the other draws.
  draws[4] = {10, 20, 30, 40, 49};
  const DrawHistory h = historyOf(draws);
  const std::string septaines = groupStatsPage(h, gameParams(Game::euro), GroupFamily::septaine, 30);
  EXPECT_TRUE(
      contains(septaines, "<p>STATISTIQUES SUR LES SEPTAINES<br>la septaine  0 est sortie  145 fois<br>"));
  EXPECT_TRUE(contains(septaines, "la septaine  7 est sortie  0 fois<br>"));
  EXPECT_TRUE(contains(septaines, "la septaine  7 est à l'écart  0<br>"));
  EXPECT_TRUE(contains(septaines,
                       "Le record du plus petit nombre de sorties d'une septaine sur 30 tirages est  0<br>"));

  // With 50 in place of 49 all five numbers end in 0: one draw with a single finale, and 29 draws
  // with the five finales 1 to 5.
  draws[4] = {10, 20, 30, 40, 50};
  const std::string finales =
      groupStatsPage(historyOf(draws), gameParams(Game::euro), GroupFamily::finale, 30);
  EXPECT_TRUE(contains(finales,
                       "<p>STATISTIQUES SUR LES FINALES<br>Nombre total de sorties des FINALES<br> <br> la "
                       "finale  0 est sortie  5 fois<br>"));
  EXPECT_TRUE(
      contains(finales, "Il y a eu  1 tirages avec 1 finale<br>Il y a eu  0 tirages avec  2 finales<br>"));
  EXPECT_TRUE(contains(
      finales, "Il y a eu  29 tirages avec  5 finales<br><br> Sur les 30 derniers tirages ........ <br>"));
  // The capital letter separates the two window sections from the totals and the gaps, whose lines
  // start with a lower-case article.
  EXPECT_EQ(occurrences(finales, " La finale "), 20);  // ten groups, two windows
}

}  // namespace
}  // namespace numidor::stats
