/*
 * Checks the pair tables from three sides. Matrices built from a synthetic history are compared
 * with a plain recount, the ranking functions run on small hand-filled matrices whose ties are
 * known in advance, and the two page builders are searched for exact fragments of their text. The
 * hand-made histories are short enough that each expected count can be worked out from the listed
 * draws.
 */
#include "numidor/stats/pair_tables.h"

#include <gtest/gtest.h>

#include <set>

#include "common/synthetic_draws.h"
#include "numidor/stats/stats_test_support.h"

namespace numidor::stats {
namespace {

using testing::contains;
using testing::historyOf;
using testing::mainsOf;
using testing::occurrences;

bool holds(const DrawHistory& h, int t, int n) {
  for (int b : mainsOf(h, t)) {
    if (b == n) return true;
  }
  return false;
}

TEST(PairTables, MatricesCountDrawsAndSuccessions) {
  const DrawHistory h = syntheticHistory(DrawFileKind::euro, 90, 13);
  const GameParams g = gameParams(Game::euro);
  // The reference lies before the last of the 90 draws, so a matrix that also counted draws 76 to
  // 90 would differ from the recount below.
  const int ref = 75;
  const PairMatrix announce = announceMatrix(h, g, ref);
  const PairMatrix sympathy = sympathyMatrix(h, g, ref);
  for (int a : {1, 7, 23, 50}) {
    for (int b : {1, 2, 7, 31, 50}) {
      int follows = 0, together = 0;
      for (int t = 1; t <= ref; ++t) {
        // The t >= 2 test must come first: it stops the evaluation before draw 0 is read. A number
        // that repeats in the next draw counts as announcing itself, so a == b is allowed here.
        follows += t >= 2 && holds(h, t - 1, a) && holds(h, t, b);
        // A number is not paired with itself, so the expected diagonal of the sympathy matrix is
        // 0.
        together += a != b && holds(h, t, a) && holds(h, t, b);
      }
      EXPECT_EQ(announce[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)], follows) << a << " " << b;
      EXPECT_EQ(sympathy[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)], together)
          << a << " " << b;
    }
  }
}

TEST(PairTables, AnnouncedNumbersTieToTheLowestAndRepeatsKeepTheLastPlace) {
  // Draw 2 holds 10 20 30 40 45. Most announced: by 10 -> 7 (7 and 9 tie),
  // by 20 -> 3, by 30 -> 7, by 40 -> nothing (row of zeros), by 45 -> 1.
  const DrawHistory h = historyOf({{1, 2, 3, 4, 5}, {10, 20, 30, 40, 45}});
  PairMatrix m(50, std::vector<int>(50, 0));
  m[10][7] = 4;
  m[10][9] = 4;
  m[20][3] = 2;
  m[30][7] = 5;
  m[45][1] = 1;
  // Every cell of these four rows gains 1, so row 10 becomes 5 for 7 and 9 and 1 elsewhere. Row 40
  // is left out and stays all zero.
  for (int b = 1; b <= 49; ++b) {
    for (int a : {10, 20, 30, 45}) m[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] += 1;
  }
  m[20][6] = 0;
  m[30][6] = 0;
  const GameParams g = gameParams(Game::loto);
  // The raw choices are 7, 3, 7, none, 1. The first 7 gives way to the later one, which leaves 3,
  // 7, 1.
  EXPECT_EQ(announcedNumbers(m, h, g, 2, true), (std::vector<int>{3, 7, 1}));
  // Least announced: 10 -> 1, 20 -> 6, 30 -> 6, 40 -> 1 (all zero), 45 -> 2.
  EXPECT_EQ(announcedNumbers(m, h, g, 2, false), (std::vector<int>{6, 1, 2}));
}

TEST(PairTables, ExtremePairsInScanOrderAmongEquals) {
  PairMatrix m(11, std::vector<int>(11, 3));
  // Both halves are written because a pair table is symmetric.
  auto set = [&](int a, int b, int v) {
    m[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = v;
    m[static_cast<std::size_t>(b)][static_cast<std::size_t>(a)] = v;
  };
  set(4, 9, 8);
  set(2, 5, 8);
  set(1, 10, 7);
  set(3, 6, 1);
  set(2, 3, 1);
  const std::vector<Pair> best = extremePairs(m, true);
  ASSERT_EQ(best.size(), 10u);
  // 2-5 and 4-9 both count 8. 2-5 leads because the scan meets it first, although 4-9 was set
  // first.
  EXPECT_EQ(best[0].first, 2);
  EXPECT_EQ(best[0].second, 5);
  EXPECT_EQ(best[1].first, 4);
  EXPECT_EQ(best[2].count, 7);
  EXPECT_EQ(best[3].first, 1);  // then the pairs of 3 in scan order: 1-2, 1-3, ...
  EXPECT_EQ(best[3].second, 2);
  const std::vector<Pair> worst = extremePairs(m, false);
  EXPECT_EQ(worst[0].first, 2);
  EXPECT_EQ(worst[0].second, 3);
  EXPECT_EQ(worst[1].first, 3);
  EXPECT_EQ(worst[1].second, 6);
}

TEST(PairTables, LeastFoundEvenWhenEveryCountIsLarge) {
  // Numbers 1 to 5 form exactly ten pairs, so the full list of ten must contain each pair once.
  PairMatrix m(6, std::vector<int>(6, 250));
  m[4][5] = m[5][4] = 240;
  const std::vector<Pair> worst = extremePairs(m, false);
  ASSERT_EQ(worst.size(), 10u);
  EXPECT_EQ(worst[0].first, 4);
  EXPECT_EQ(worst[0].count, 240);
  std::set<std::pair<int, int>> distinct;
  for (const Pair& p : worst) distinct.insert({p.first, p.second});
  EXPECT_EQ(distinct.size(), 10u);
}

TEST(PairTables, PagesShowTheGuideAndTheMatrix) {
  const DrawHistory h = historyOf({{1, 2, 3, 4, 5}, {1, 2, 6, 7, 8}, {2, 1, 3, 9, 10}});
  const GameParams g = gameParams(Game::loto);
  const std::string sympathy = sympathyPage(h, g, 3);
  EXPECT_TRUE(contains(sympathy, " 1- 2 avec  3  sorties communes <br> 1- 3 avec  2  sorties communes <br>"));
  EXPECT_TRUE(contains(
      sympathy,
      "Le numéro 1 est sorti  3 fois avec le 2 ,  2 fois avec le 3 ,   1 fois avec le 4 .....  <br> "));
  EXPECT_TRUE(contains(sympathy, "<TR><Td> 1 </Td><Td> 0 </Td><Td> 3 </Td>"));
  // One row end for each of the 49 Loto numbers.
  EXPECT_EQ(occurrences(sympathy, " </Td><TR>"), 49);

  const std::string announce = announcePage(h, g, 3);
  // 1 -> 1 and 2 -> 2 twice; the most announced by 2, 1, 3, 9, 10 are 1, 1, 1, 0, 0.
  EXPECT_TRUE(contains(announce, "Les numéros les plus annoncés pour le tirage  4 sont :<br>  1<br> "));
  EXPECT_TRUE(contains(
      announce,
      "Le numéro 1 est annoncé  2 fois par le 1 ,  2 fois par le 2 ,   1 fois par le 3 .....  <br> "));
  EXPECT_TRUE(contains(announce, "<CAPTION> TABLEAU DES ANNONCES</CAPTION><TR><td>Numéro </td><td> 1</td>"));
  EXPECT_TRUE(contains(announce, "<TR><Td> 1 </Td><Td> 2 </Td><Td> 2 </Td><Td> 1 </Td>"));
}

}  // namespace
}  // namespace numidor::stats
