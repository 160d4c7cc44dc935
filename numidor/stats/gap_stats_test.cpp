/*
 * Checks the gap functions and the page built on them against a slow backward rescan and against
 * hand-built draws. gapLiteral finds one gap by scanning back from a draw, and recordLiteral calls
 * it for every value at every window end, so the expected results share no code with gapsAsOf or
 * gapRecordOf. Synthetic histories compare the two ways, while repeated draws produce ties that
 * can be settled by hand. The page tests match exact French text, spacing included.
 */
#include "numidor/stats/gap_stats.h"

#include <gtest/gtest.h>

#include "common/synthetic_draws.h"
#include "numidor/stats/stats_test_support.h"

namespace numidor::stats {
namespace {

using testing::contains;
using testing::historyOf;
using testing::occurrences;
using testing::repeated;

// Gap of v as of w on balls first..last, scanning back from w.
int gapLiteral(const DrawHistory& h, int v, int w, int first, int last) {
  for (int t = w; t >= 1; --t) {
    for (int j = first; j <= last; ++j) {
      if (static_cast<int>(h.ball(j, t)) == v) return w - t;
    }
  }
  // A value not drawn up to w gives 0, the same result as a value drawn at w itself, so the caller
  // cannot tell the two apart.
  return 0;
}

// Both comparisons are strict: within one window end the lowest of equal values is named, and
// across ends the earliest record stays. A gap of 0 can never become a record. The draw stored is
// the one after the window end.
GapRecord recordLiteral(const DrawHistory& h, int firstEnd, int ref, int first, int last, int limit) {
  GapRecord r;
  for (int w = firstEnd; w <= ref; ++w) {
    int best = 0, number = 0;
    for (int v = 1; v <= limit; ++v) {
      const int gap = gapLiteral(h, v, w, first, last);
      if (gap > best) {
        best = gap;
        number = v;
      }
    }
    if (best > r.gap) r = {best, w + 1, number};
  }
  return r;
}

TEST(GapStats, GapsAndRecordsMatchALiteralRescan) {
  struct Case {
    DrawFileKind kind;
    Game game;
    int ref;
  } cases[] = {{DrawFileKind::euro, Game::euro, 160}, {DrawFileKind::loto, Game::loto, 200}};
  for (const Case& c : cases) {
    const DrawHistory h = syntheticHistory(c.kind, 200, 3);
    const GameParams g = gameParams(c.game);
    const int lastExtra = 5 + static_cast<int>(g.extraCount);
    const std::vector<int> gaps = gapsAsOf(h, c.ref, 1, 5, 50);
    for (int v = 1; v <= 50; ++v)
      EXPECT_EQ(gaps[static_cast<std::size_t>(v)], gapLiteral(h, v, c.ref, 1, 5)) << v;
    const GapRecord mine = gapRecordOf(h, 50, c.ref, 1, 5, static_cast<int>(g.numberMax));
    const GapRecord literal = recordLiteral(h, 50, c.ref, 1, 5, static_cast<int>(g.numberMax));
    EXPECT_EQ(mine.gap, literal.gap);
    EXPECT_EQ(mine.draw, literal.draw);
    EXPECT_EQ(mine.number, literal.number);
    const GapRecord extra = gapRecordOf(h, 30, c.ref, 6, lastExtra, static_cast<int>(g.extraMax));
    const GapRecord extraLiteral = recordLiteral(h, 30, c.ref, 6, lastExtra, static_cast<int>(g.extraMax));
    EXPECT_EQ(extra.gap, extraLiteral.gap);
    EXPECT_EQ(extra.draw, extraLiteral.draw);
    EXPECT_EQ(extra.number, extraLiteral.number);

    // The page must agree with the record searched from window end 50 on, the start given to
    // recordLiteral above; a different start in the page could yield a different record.
    const std::string page = gapStatsPage(h, g, c.ref);
    EXPECT_TRUE(contains(page, "Le record du plus grand écart d'un numéro est de " +
                                   numText(float(literal.gap)) + " cassé au tirage" +
                                   numText(float(literal.draw)) + " par le numéro " +
                                   numText(float(literal.number)) + "<BR> "));
  }
}

TEST(GapStats, EqualGapsNameTheLowestNumberAndTheFirstRecordStays) {
  // 1..5 out at draws 1..49 and 56..61, 6..10 at draws 50..55 and 62. At
  // window end 55 the numbers 1..5 share gap 6 (number 1 named); at end 61
  // the numbers 6..10 reach 6 again, which does not replace it.
  std::vector<std::array<int, 5>> draws = repeated({1, 2, 3, 4, 5}, 49);
  for (int t = 0; t < 6; ++t) draws.push_back({6, 7, 8, 9, 10});
  for (int t = 0; t < 6; ++t) draws.push_back({1, 2, 3, 4, 5});
  draws.push_back({6, 7, 8, 9, 10});
  const DrawHistory h = historyOf(draws);
  const GapRecord r = gapRecordOf(h, 50, h.drawCount, 1, 5, 49);
  EXPECT_EQ(r.gap, 6);
  // The draw is 55 + 1. Had the equal gap at end 61 replaced the record, draw 62 and number 6
  // would stand here.
  EXPECT_EQ(r.draw, 56);
  EXPECT_EQ(r.number, 1);
}

TEST(GapStats, RankedTableEndsWithTheReferenceDraw) {
  const DrawHistory h = syntheticHistory(DrawFileKind::loto, 120, 21);
  const std::string page = gapStatsPage(h, gameParams(Game::loto), 120);
  const std::string ranked = page.substr(page.find("Classés par écart"));
  std::vector<int> mains = testing::mainsOf(h, 120);
  // The five numbers of draw 120 share gap 0 and are ranked in increasing order, so they must be
  // sorted. A number never drawn would tie with them.
  std::sort(mains.begin(), mains.end());
  std::string tail;
  for (int n : mains) tail += "<td>Numéro " + numText(float(n)) + "</td><TD>écart   0</TD> </TR>";
  EXPECT_TRUE(contains(ranked, tail + "</TABLE>"));
}

TEST(GapStats, EarlyReferenceDrawStillGroupsEveryNumber) {
  const DrawHistory h = syntheticHistory(DrawFileKind::euro, 60, 8);
  const std::string page = gapStatsPage(h, gameParams(Game::euro), 40);
  // Window ends start at 50, past reference draw 40, so no record is set and its three fields keep
  // their initial 0.
  EXPECT_TRUE(contains(
      page, "Le record du plus grand écart d'un numéro est de  0 cassé au tirage 0 par le numéro  0<BR> "));
  const std::string grouped = page.substr(page.find("TABLEAU DES ECARTS REGROUPES"));
  const std::string table = grouped.substr(0, grouped.find("</TABLE>"));
  // Every number 1..50 that came out by draw 40 sits in one group; those that
  // never did sit in the group of gap 0.
  EXPECT_EQ(occurrences(table, "<TD>"), 50);
  const std::vector<int> gaps = gapsAsOf(h, 40, 1, 5, 50);
  const int top = *std::max_element(gaps.begin(), gaps.end());
  EXPECT_TRUE(contains(table, "<td>Ecart " + numText(float(top)) + "</td>"));
}

TEST(GapStats, ExtraTableFollowsTheGame) {
  struct Case {
    Game game;
    DrawFileKind kind;
    const char* caption;
    const char* row;
    int rows;
  } cases[] = {
      {Game::euro, DrawFileKind::euro, "TABLEAU DES ECARTS DES ETOILES", "<td>Etoile ", 12},
      {Game::loto, DrawFileKind::loto, "TABLEAU DES ECARTS NUMERO CHANCE", "<td>Numéro ", 10},
  };
  for (const Case& c : cases) {
    const DrawHistory h = syntheticHistory(c.kind, 80, 4);
    const std::string page = gapStatsPage(h, gameParams(c.game), 80);
    // The text is cut at the caption because Loto rows of main numbers start with the same words
    // as the chance rows. It runs to the end of the page, so one closing table tag means this
    // table is the last.
    const std::string extra = page.substr(page.find(c.caption));
    EXPECT_EQ(occurrences(extra, c.row), c.rows) << c.caption;
    EXPECT_EQ(occurrences(extra, "</TABLE>"), 1);
  }
}

}  // namespace
}  // namespace numidor::stats
