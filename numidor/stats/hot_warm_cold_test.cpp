/*
 * Tests the heat classes, the numbering of compositions, the study and its page. The numbering is
 * checked by reading every label back into its three counts. Long synthetic histories compare
 * gapsBeforeEachDraw and studyHeat with backward scans, which are slower but follow the rule
 * directly. A history of 16 draws then fixes the compositions and the page text, with counts that
 * can be followed by hand.
 */
#include "numidor/stats/hot_warm_cold.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "common/synthetic_draws.h"
#include "numidor/stats/stats_test_support.h"

namespace numidor::stats {
namespace {

using testing::contains;
using testing::historyOf;
using testing::occurrences;

// The gap before draw t of ball p, by the backward scan of the rule.
int gapBeforeLiteral(const DrawHistory& h, int t, int p) {
  const float v = h.ball(p, t);
  // The scan starts at the draw before t, so a number repeated from the previous draw has gap 0.
  // For draw 1 the loop does not run and the result is also 0.
  for (int u = t - 1; u >= 1; --u) {
    for (int j = 1; j <= 5; ++j) {
      if (h.ball(j, u) == v) return t - u - 1;
    }
  }
  return t - 1;
}

// (hot, warm, cold) read back from a label: "2C 1T 2F", or the first one.
std::array<int, 3> parseLabel(const std::string& label) {
  std::array<int, 3> c{};
  // This label is spelled out in words, so the scan pattern below cannot read it: after the first
  // 0 it expects the letter C and meets a space.
  if (label == "0 Chaud 0 Tiède 5 Froids") return {0, 0, 5};
  EXPECT_EQ(std::sscanf(label.c_str(), "%dC %dT %dF", &c[0], &c[1], &c[2]), 3) << label;
  return c;
}

TEST(HotWarmCold, GapClassBoundaries) {
  struct Case {
    int gap;
    Heat heat;
  } cases[] = {{0, Heat::hot},   {3, Heat::hot},   {4, Heat::warm},
               {10, Heat::warm}, {11, Heat::cold}, {400, Heat::cold}};
  for (const Case& c : cases) EXPECT_EQ(heatOf(c.gap), c.heat) << c.gap;
}

TEST(HotWarmCold, EveryCompositionHasItsOwnRowAndLabel) {
  std::array<bool, 22> seen{};
  for (int hot = 0; hot <= 5; ++hot) {
    for (int warm = 0; hot + warm <= 5; ++warm) {
      const int index = compositionIndex(hot, warm);
      // The range is asserted before the index is used on seen. There are 21 compositions, so
      // distinct indexes within 1 to 21 also prove that no row is left over.
      ASSERT_GE(index, 1);
      ASSERT_LE(index, 21);
      EXPECT_FALSE(seen[static_cast<std::size_t>(index)]) << index;
      seen[static_cast<std::size_t>(index)] = true;
      const std::array<int, 3> expected = {hot, warm, 5 - hot - warm};
      EXPECT_EQ(parseLabel(compositionLabel(index)), expected) << index;
    }
  }
}

TEST(HotWarmCold, MatchesTheBackwardScanOnLongHistories) {
  struct Case {
    DrawFileKind kind;
    Game game;
  } cases[] = {{DrawFileKind::euro, Game::euro}, {DrawFileKind::superloto, Game::superloto}};
  for (const Case& c : cases) {
    const DrawHistory h = syntheticHistory(c.kind, c.kind == DrawFileKind::superloto ? 1800 : 400, 11);
    const GameParams g = gameParams(c.game);
    const auto gaps = gapsBeforeEachDraw(h, g);
    std::array<int, 22> counts{};
    for (int t = 1; t <= h.drawCount; ++t) {
      int hot = 0, warm = 0;
      for (int p = 1; p <= 5; ++p) {
        const int literal = gapBeforeLiteral(h, t, p);
        ASSERT_EQ(gaps[static_cast<std::size_t>(t)][static_cast<std::size_t>(p)], literal) << t << " " << p;
        hot += literal <= 3;
        warm += literal >= 4 && literal <= 10;
      }
      ++counts[static_cast<std::size_t>(compositionIndex(hot, warm))];
    }
    const HeatStudy s = studyHeat(h, g);
    EXPECT_EQ(s.compositionCount, counts);
    int total = 0;
    // The sum shows that every draw landed in one composition, with none lost or counted twice.
    for (int v : s.compositionCount) total += v;
    EXPECT_EQ(total, h.drawCount);
    for (int k = 1; k <= static_cast<int>(g.numberMax); ++k) {
      // Zero stands for a number never drawn as well as for one in the newest draw, as in
      // currentGap.
      int literal = 0;
      for (int t = h.drawCount; t >= 1; --t) {
        bool found = false;
        for (int j = 1; j <= 5; ++j) found = found || static_cast<int>(h.ball(j, t)) == k;
        if (found) {
          literal = h.drawCount - t;
          break;
        }
      }
      EXPECT_EQ(s.currentGap[static_cast<std::size_t>(k)], literal) << k;
    }
  }
}

TEST(HotWarmCold, SmallHistoryPage) {
  // Draws 1-4: every gap below 4, all hot. Draw 5: 1 (gap 3) and 6 (gap 2)
  // hot, 21-23 new with gap 4, warm. Draw 6: five new numbers, gap 5, warm.
  // Draw 10 brings 45 (gap 9, warm); draw 11 takes 44 back (gap 1, hot).
  const std::array<int, 5> repeat = {40, 41, 42, 43, 44};
  const DrawHistory h = historyOf({{1, 2, 3, 4, 5},
                                   {6, 7, 8, 9, 10},
                                   {11, 12, 13, 14, 15},
                                   {16, 17, 18, 19, 20},
                                   {1, 6, 21, 22, 23},
                                   repeat, repeat, repeat, repeat,
                                   {40, 41, 42, 43, 45},
                                   repeat, repeat, repeat, repeat, repeat, repeat});
  const GameParams g = gameParams(Game::loto);
  const HeatStudy s = studyHeat(h, g);
  std::array<int, 22> expected{};
  // The 13 all-hot draws are 1 to 4, 7 to 9 and 11 to 16. With one draw for each of the three
  // other compositions, this makes the 16 of the history.
  expected[static_cast<std::size_t>(compositionIndex(5, 0))] = 13;
  expected[static_cast<std::size_t>(compositionIndex(2, 3))] = 1;
  expected[static_cast<std::size_t>(compositionIndex(0, 5))] = 1;
  expected[static_cast<std::size_t>(compositionIndex(4, 1))] = 1;
  EXPECT_EQ(s.compositionCount, expected);

  const std::string page = hotWarmColdPage(h, g);
  EXPECT_TRUE(contains(page, "<TD>  13 </TD><TD> 5C 0T 0F </TD><TR>"));
  EXPECT_TRUE(contains(page, "<TD>  0 </TD><TD> 0 Chaud 0 Tiède 5 Froids </TD><TR>"));
  // The header row closes its cells with lower-case tags, so this counts the composition rows
  // alone, those with a count of 0 included.
  EXPECT_EQ(occurrences(page, "</TD><TR>"), 21);
  EXPECT_TRUE(contains(page, "Au tirage  16 la composition des groupes est la suivante<TR><br>"));
  // After draw 16: 40-44 just drawn and 24-39, 46-49 never drawn are hot,
  // 45 (gap 6) warm, 1-23 (gaps 11 and more) cold.
  std::string hot, cold;
  // Numbers are added in increasing order because the page lists them so. Number 23, last drawn at
  // draw 5, has gap 16 - 5 = 11, the smallest cold one.
  for (int k = 1; k <= 49; ++k) {
    const std::string item = numText(static_cast<float>(k)) + " . ";
    if (k <= 23) cold += item;
    if (k >= 24 && k != 45) hot += item;
  }
  EXPECT_TRUE(contains(page, "Numéros Chauds :<TR><br>" + hot + "<br><br>Numéros Tièdes :<TR><br> 45 . <br><br>"
                             "Numéros Froids :<TR><br>" + cold + "<br><br><br>"));
}

}  // namespace
}  // namespace numidor::stats
