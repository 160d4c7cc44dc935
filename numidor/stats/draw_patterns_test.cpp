/*
 * Checks the triple search and the cycle split on small hand-made histories, then the HTML built
 * from their results. Most tests send draws through historyOf into an analysis function, compare
 * its fields, and pass the same result to the page function. One test fills a Cycle by hand to
 * reach a page case on its own. Page checks compare exact text, including the space that stands
 * before each formatted number, so a change of spacing or tags breaks them.
 */
#include "numidor/stats/draw_patterns.h"

#include <gtest/gtest.h>

#include "numidor/stats/stats_test_support.h"

namespace numidor::stats {
namespace {

using testing::contains;
using testing::historyOf;
using testing::occurrences;

// Draw 1 holds 5 to 8 and gives the triples starting at 5 and 6. Draw 3 holds 7, 5, 6 out of order
// with 20 in between, and must still match. Draw 4 has steps of two and gives nothing. The entry
// for draw 3 comes before the second one of draw 1, because the first number sorts ahead of the
// draw.
TEST(ConsecutiveTriples, OrderedByFirstNumberThenDraw) {
  const DrawHistory h =
      historyOf({{5, 6, 7, 8, 40}, {12, 13, 14, 30, 31}, {7, 5, 20, 6, 33}, {1, 3, 5, 7, 9}});
  const std::vector<Triple> t = consecutiveTriples(h, gameParams(Game::loto));
  ASSERT_EQ(t.size(), 4u);
  const std::pair<int, int> expected[] = {{5, 1}, {5, 3}, {6, 1}, {12, 2}};
  for (std::size_t i = 0; i < t.size(); ++i) {
    EXPECT_EQ(t[i].first, expected[i].first) << i;
    EXPECT_EQ(t[i].draw, expected[i].second) << i;
  }
  const std::string page = consecutivePage(t);
  EXPECT_TRUE(
      contains(page,
               "<p>TABLEAU SERIES CONSECUTIVES A 3 NUMEROS<br><br> <br>  5 .  6 .  7 Au tirage :  1<br>  "
               "5 .  6 .  7 Au tirage :  3<br>  6 .  7 .  8 Au tirage :  1<br>  12 .  13 .  14 Au tirage :  "
               "2<br> <br> <br> "));
}

// The top triple must be found in both ranges: 47, 48, 49 for Loto and 48, 49, 50 for Euro. A loop
// bound one too low would miss them.
TEST(ConsecutiveTriples, EdgesOfTheRangeAndNoTriple) {
  EXPECT_EQ(consecutiveTriples(historyOf({{48, 49, 47, 1, 3}}), gameParams(Game::loto)).size(), 1u);
  EXPECT_EQ(consecutiveTriples(historyOf({{48, 49, 50, 1, 3}}), gameParams(Game::euro))[0].first, 48);
  const std::string page =
      consecutivePage(consecutiveTriples(historyOf({{1, 3, 5, 7, 9}}), gameParams(Game::loto)));
  EXPECT_EQ(occurrences(page, "Au tirage"), 0);
}

// Ten draws that bring out every Loto number, 1 twice.
std::vector<std::array<int, 5>> fullCycle() {
  std::vector<std::array<int, 5>> draws;
  // The nine rows cover 1 to 45 in blocks of five; the tenth adds 46 to 49 and needs a fifth ball,
  // hence the second outing of 1.
  for (int k = 0; k < 9; ++k) draws.push_back({5 * k + 1, 5 * k + 2, 5 * k + 3, 5 * k + 4, 5 * k + 5});
  draws.push_back({46, 47, 48, 49, 1});
  return draws;
}

TEST(OutingCycles, HistoryEndingWithACompletedCycle) {
  const std::vector<Cycle> cycles = outingCycles(historyOf(fullCycle()), gameParams(Game::loto));
  ASSERT_EQ(cycles.size(), 2u);
  EXPECT_EQ(cycles[0].start, 1);
  EXPECT_EQ(cycles[0].end, 10);
  EXPECT_EQ(cycles[0].maxOutings, 2);
  // Draw 10 closes the first cycle, so the second starts at 11, one past the last draw, and holds
  // no outing.
  EXPECT_EQ(cycles[1].start, 11);
  EXPECT_EQ(cycles[1].end, 0);
  const std::string page = cyclesPage(cycles);
  std::string all;
  for (int n = 1; n <= 49; ++n) all += numText(static_cast<float>(n)) + ".";
  std::string twoToNine;
  for (int n = 2; n <= 49; ++n) twoToNine += numText(static_cast<float>(n)) + ".";
  EXPECT_TRUE(contains(
      page,
      "<br> cycle : 1    début = tirage  1    fin de cycle = tirage  10 <br> <br> <br> <TABLE BORDER=>"));
  EXPECT_TRUE(contains(
      page, "<Td> 1 fois</Td><Td>" + twoToNine + "</Td><TR><Td> 2 fois</Td><Td> 1.</Td><TR><br></TABLE>"));
  EXPECT_TRUE(contains(page,
                       "<br> cycle : 2    début = tirage  11    fin de cycle = tirage  0 <br> <br> "
                       "Cycle toujours en cours ......<br> <br> <TABLE BORDER=>"));
  // With maxOutings still 0, the empty cycle's table has the 0 row alone, listing all 49 numbers.
  EXPECT_TRUE(contains(page, "<td>Numéros</td><TR><Td> 0 fois</Td><Td>" + all + "</Td><TR><br></TABLE>"));
  EXPECT_EQ(occurrences(page, "Cycle toujours en cours"), 1);
}

// 130 full cycles of ten draws make 1300 draws, so the cycle at index 129 spans 1291 to 1300. The
// two added draws share 2, 6 and 8, which reach two outings, while 3, 4, 10 and 11 stay at one.
TEST(OutingCycles, MoreThanAHundredCyclesAndARunningOne) {
  std::vector<std::array<int, 5>> draws;
  for (int c = 0; c < 130; ++c) {
    for (const auto& d : fullCycle()) draws.push_back(d);
  }
  draws.push_back({2, 4, 6, 8, 10});
  draws.push_back({2, 3, 6, 8, 11});
  const std::vector<Cycle> cycles = outingCycles(historyOf(draws), gameParams(Game::loto));
  ASSERT_EQ(cycles.size(), 131u);
  EXPECT_EQ(cycles[129].start, 1291);
  EXPECT_EQ(cycles[129].end, 1300);
  const Cycle& running = cycles.back();
  EXPECT_EQ(running.start, 1301);
  EXPECT_EQ(running.end, 0);
  EXPECT_EQ(running.maxOutings, 2);
  const std::string page = cyclesPage(cycles);
  // The four closing breaks, two from the table and two from the page end, tie this match to the
  // last cycle.
  EXPECT_TRUE(contains(page,
                       "<Td> 1 fois</Td><Td> 3. 4. 10. 11.</Td><TR><Td> 2 fois</Td><Td> 2. 6. "
                       "8.</Td><TR><br></TABLE><br><br><br><br>"));
}

// Number 9 has three outings and the others one, so the row for two must appear with an empty
// cell. The end of 12 marks the cycle as complete, which keeps the 0 row out.
TEST(OutingCycles, ACountNoNumberHasShowsAnEmptyCell) {
  Cycle c;
  c.start = 1;
  c.end = 12;
  c.counts.assign(50, 1);
  c.counts[0] = 0;
  c.counts[9] = 3;
  c.maxOutings = 3;
  const std::string page = cyclesPage({c});
  EXPECT_TRUE(
      contains(page, "</Td><TR><Td> 2 fois</Td><Td></Td><TR><Td> 3 fois</Td><Td> 9.</Td><TR><br></TABLE>"));
  EXPECT_FALSE(contains(page, " 0 fois"));
}

}  // namespace
}  // namespace numidor::stats
