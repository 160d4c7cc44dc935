/*
 * Checks the form and outing pages through their HTML text. The expected figures come from a
 * separate recount of the draws, and the order of the numbers is read back from the table cells
 * with a regular expression. One hand-made history pins down exact places, while synthetic ones
 * cover longer intervals.
 */
#include "numidor/stats/outing_stats.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "common/synthetic_draws.h"
#include "numidor/stats/stats_test_support.h"

namespace numidor::stats {
namespace {

using testing::contains;
using testing::historyOf;
using testing::mainsOf;
using testing::occurrences;

// Outings of n in draws from..to, counted draw by draw.
int outingsOf(const DrawHistory& h, int n, int from, int to) {
  int count = 0;
  // Starts no lower than draw 1, so an interval reaching down to draw 0 counts the same draws as
  // the page does.
  for (int t = std::max(from, 1); t <= to; ++t) {
    for (int b : mainsOf(h, t)) count += b == n;
  }
  return count;
}

// The numbers of a table's "<td>Numéro n</td>" cells, in page order, from
// the text after `from`.
std::vector<int> numbersListed(const std::string& page, const std::string& from) {
  // Cutting the page at a heading selects the table to read. If the heading is absent, find gives
  // npos and substr throws, which fails the test.
  const std::string rest = page.substr(page.find(from));
  std::vector<int> out;
  const std::regex cell("<td>Numéro ([ 0-9]+)</td>");
  for (auto it = std::sregex_iterator(rest.begin(), rest.end(), cell); it != std::sregex_iterator(); ++it) {
    // The captured text can start with spaces, which stoi skips.
    out.push_back(std::stoi((*it)[1]));
  }
  return out;
}

TEST(FormStats, CountsTheLast31And11DrawsIncludingDrawZero) {
  const DrawHistory h = syntheticHistory(DrawFileKind::euro, 90, 5);
  // Reference 30 makes the longer interval begin at draw 0, which holds nothing. Reference 90 is
  // the last draw of the history.
  for (int ref : {30, 90}) {
    const std::string page = formStatsPage(h, gameParams(Game::euro), ref);
    for (int n : {1, 17, 50}) {
      EXPECT_TRUE(contains(
          page, "<td>Forme sur 30 du " + numText(static_cast<float>(n)) + "</td><TD>sorti  " +
                    numText(static_cast<float>(outingsOf(h, n, ref - 30, ref))) + " fois </TD> </TR>"))
          << n << " ref " << ref;
      EXPECT_TRUE(contains(
          page, "<td>Forme sur 10 du " + numText(static_cast<float>(n)) + "</td><TD>sorti  " +
                    numText(static_cast<float>(outingsOf(h, n, ref - 10, ref))) + " fois </TD> </TR>"));
    }
    // One row for each of the 50 numbers, including those that did not come out.
    EXPECT_EQ(occurrences(page, "<td>Forme sur 30 du "), 50);
    EXPECT_EQ(occurrences(page, "</TABLE>"), 2);
  }
}

TEST(OutingStats, SingleDrawRanksItsNumbersFirst) {
  const DrawHistory h = historyOf({{1, 2, 3, 4, 5}, {40, 8, 30, 3, 12}, {6, 7, 9, 10, 11}});
  const std::string page = outingStatsPage(h, gameParams(Game::loto), 2, 2);
  EXPECT_TRUE(contains(page, "<td>Numéro  40</td><TD>sorti   1 fois </TD> </TR>"));
  EXPECT_TRUE(contains(page, "<td>Numéro  1</td><TD>sorti   0 fois </TD> </TR>"));
  const std::vector<int> ranked = numbersListed(page, "Classés par nombre de sorties");
  ASSERT_EQ(ranked.size(), 49u);
  // The five numbers of draw 2 each count 1 and so come in increasing order, not ball order. The
  // others count 0 and follow from 1 up to 49.
  EXPECT_EQ(std::vector<int>(ranked.begin(), ranked.begin() + 6), (std::vector<int>{3, 8, 12, 30, 40, 1}));
  EXPECT_EQ(ranked.back(), 49);
}

TEST(OutingStats, RankingMatchesCountsWithLowestNumberFirstAmongEquals) {
  const DrawHistory h = syntheticHistory(DrawFileKind::loto, 200, 9);
  const int first = 37, last = 150;
  const std::string page = outingStatsPage(h, gameParams(Game::loto), first, last);
  const std::vector<int> ordered = numbersListed(page, "Dans l'ordre des Num");
  ASSERT_EQ(ordered.size(), 98u);  // both tables
  // Reading began at the first table, so the first 49 entries are in number order and the rest are
  // the ranking.
  const std::vector<int> ranked(ordered.begin() + 49, ordered.end());
  std::set<int> seen(ranked.begin(), ranked.end());
  // 49 different values among 49 places mean that no number is repeated or left out.
  EXPECT_EQ(seen.size(), 49u);
  for (std::size_t p = 1; p < ranked.size(); ++p) {
    const int before = outingsOf(h, ranked[p - 1], first, last), now = outingsOf(h, ranked[p], first, last);
    // Comparing neighbours is enough: if each pair is in order, the whole list is.
    EXPECT_TRUE(before > now || (before == now && ranked[p - 1] < ranked[p])) << p;
  }
  EXPECT_TRUE(contains(
      page, "<center><font size='+2' color='#aabbcc'><b>Numidor</B></FONT><br><p>NOMBRE DE SORTIES"));
}

}  // namespace
}  // namespace numidor::stats
