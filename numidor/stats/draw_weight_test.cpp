/*
 * Checks the weight ranges, the ball text, the study of a whole history and the finished page. The
 * tests build tables with historyOf and compare results with hand-worked values or with a plain
 * recount. A shared 33-draw fixture holds tied extremes and weights on both sides of range limits,
 * and serves both the study test and the page test. Its length also matters: it is two draws more
 * than the page's table lists, so the cut-off can be seen.
 */
#include "numidor/stats/draw_weight.h"

#include <gtest/gtest.h>

#include "numidor/stats/stats_test_support.h"

namespace numidor::stats {
namespace {

using testing::contains;
using testing::historyOf;
using testing::occurrences;

// Each range is tried at its lowest and highest listed weight, so a limit moved by one in either
// direction fails.
TEST(DrawWeight, BucketBoundaries) {
  struct Case {
    int weight, bucket;
  } cases[] = {{15, 1}, {75, 1}, {76, 2}, {100, 2}, {101, 3}, {125, 3}, {126, 4}, {150, 4},
               {151, 5}, {175, 5}, {176, 6}, {200, 6}, {201, 7}, {225, 7}, {226, 8}, {240, 8}};
  for (const Case& c : cases) EXPECT_EQ(weightBucket(c.weight), c.bucket) << c.weight;
}

TEST(DrawWeight, BallsTextPadsNumbersBelowTen) {
  // The second draw's extras are 10 and 0: 10 takes no padding, while the 0 is still printed, with
  // padding.
  const DrawHistory h = historyOf({{7, 12, 23, 31, 44}, {1, 2, 3, 4, 5}}, {{2, 11}, {10, 0}});
  EXPECT_EQ(ballsText(h, 1, 1, 5), "0 7. 12. 23. 31. 44.");
  EXPECT_EQ(ballsText(h, 1, 6, 7), "0 2. 11.");
  // A second draw's missing chance number.
  EXPECT_EQ(ballsText(h, 2, 6, 7), " 10.0 0.");
}

// Draws 3 and 7 share the lowest weight, 2 and 9 the highest: the older
// one is named.
std::vector<std::array<int, 5>> tieFixture() {
  // The base draw weighs 60. Indexes here start at 0 and draw numbers at 1, so mains[2] is draw 3
  // and mains[1] is draw 2.
  std::vector<std::array<int, 5>> mains(33, {10, 11, 12, 13, 14});
  mains[2] = mains[6] = {1, 2, 3, 4, 5};
  mains[1] = mains[8] = {45, 46, 47, 48, 49};
  mains[10] = {5, 10, 15, 20, 25};   // 75
  mains[11] = {5, 10, 15, 20, 26};   // 76
  mains[12] = {41, 44, 45, 47, 48};  // 225
  mains[13] = {41, 44, 45, 47, 49};  // 226
  return mains;
}

TEST(DrawWeight, OldestOfEqualExtremesAndTheMean) {
  const auto mains = tieFixture();
  const DrawHistory h = historyOf(mains);
  const WeightStudy s = studyWeights(h);
  EXPECT_EQ(s.minWeight, 15);
  EXPECT_EQ(s.lightest, 3);
  EXPECT_EQ(s.maxWeight, 235);
  EXPECT_EQ(s.heaviest, 2);
  // The sum and the range counts are redone from the raw draws, independent of the table. The
  // total is 2602: 1500 from the 25 base draws, 30 and 470 from the tied ones, 602 from the four
  // near the limits.
  long long sum = 0;
  std::array<int, 9> buckets{};
  for (const auto& d : mains) {
    const int w = d[0] + d[1] + d[2] + d[3] + d[4];
    sum += w;
    ++buckets[static_cast<std::size_t>(weightBucket(w))];
  }
  // Exact float equality is fair here because the study divides the same integer sum by the same
  // count in the same type.
  EXPECT_EQ(s.mean, static_cast<float>(sum) / 33.0f);
  EXPECT_EQ(s.bucketCount, buckets);
  EXPECT_EQ(buckets[1], 28);  // 25 of weight 60, two of 15, one of 75
  EXPECT_EQ(buckets[8], 3);   // 235 twice and 226
}

TEST(DrawWeight, LightestIsARealDrawWhenEveryWeightIsHigh) {
  // Every draw weighs 210, above the usual starting bound of 200.
  const DrawHistory h = historyOf(testing::repeated({40, 41, 42, 43, 44}, 31));
  const WeightStudy s = studyWeights(h);
  EXPECT_EQ(s.minWeight, 210);
  // All weights are equal, so draw 1 must be named for both extremes; a non-strict comparison
  // would name draw 31.
  EXPECT_EQ(s.lightest, 1);
  EXPECT_EQ(s.heaviest, 1);
}

TEST(DrawWeight, HugeBallsDoNotOverflowTheWeight) {
  // Balls no draw file can bring any more, held by the table all the same.
  DrawHistory h = historyOf(testing::repeated({1, 2, 3, 4, 5}, 31));
  // As a float this literal rounds up to 2147483648, one past the int range. The expected weight
  // therefore also requires toInt to bring each ball back to 2147483647 before adding.
  for (int j = 1; j <= 5; ++j) h.draw(2).balls[static_cast<std::size_t>(j)] = 2147483647.0f;
  EXPECT_EQ(drawWeightOf(h, 2), 5LL * 2147483647);
  const WeightStudy s = studyWeights(h);
  EXPECT_EQ(s.maxWeight, 5LL * 2147483647);
  EXPECT_EQ(s.heaviest, 2);
  EXPECT_EQ(s.bucketCount[8], 1);
  EXPECT_GT(s.mean, 15.0f);
}

// Both games read the same table with two extras per draw. The Euro row shows both, "0 3.0 9.",
// while the Loto row must stop after the first, "0 3.".
TEST(DrawWeight, PageOfEachGame) {
  auto mains = tieFixture();
  std::vector<std::vector<int>> extras(33, {3, 9});
  // The last draw gets its own balls, weighing 117, so the end of the page can be told apart from
  // the base rows.
  mains[32] = {7, 12, 23, 31, 44};
  const DrawHistory h = historyOf(mains, extras);
  struct Case {
    Game game;
    const char* range;
    const char* since;
    const char* extraHeader;
    const char* lastRow;
  } cases[] = {
      {Game::euro, "A l'Euromillion, les poids peuvent varier entre les valeurs de 15  (mini) et 240 (maxi)<br> ",
       "Depuis le début de Euromillion :<br> ", "<td>Etoiles</td>",
       "<Td> 33</Td><Td>0 7. 12. 23. 31. 44.</Td><Td>0 3.0 9.</Td><Td> 117</Td><TR></TABLE>"},
      {Game::loto, "Au Loto, les poids peuvent varier entre les valeurs de 15  (mini) et 235 (maxi)<br> ",
       "Depuis le début du Loto :<br> ", "<td>N Chance</td>",
       "<Td> 33</Td><Td>0 7. 12. 23. 31. 44.</Td><Td>0 3.</Td><Td> 117</Td><TR></TABLE>"},
  };
  for (const Case& c : cases) {
    const std::string page = weightPage(h, gameParams(c.game));
    EXPECT_TRUE(contains(page, c.range));
    EXPECT_TRUE(contains(page, c.since));
    EXPECT_TRUE(contains(page, std::string("<td>Numéros</td>") + c.extraHeader + "<td>Poids </td><TR>"));
    EXPECT_TRUE(contains(page, "le poids le plus faible obtenu est  15 au tirage  3<br> "));
    EXPECT_TRUE(contains(page, "le poids le plus élevé obtenu est 235 au tirage   2<br> "));
    EXPECT_TRUE(contains(page, " tirages sont sortis avec un poids < 75 <br> "));
    EXPECT_TRUE(contains(page, " 3 tirages sont sortis avec un poids compris entre 226 et 240 <br> "));
    // 31 rows, draws 3 to 33, the newest last.
    EXPECT_EQ(occurrences(page, "</Td><TR>"), weightTableDraws);
    EXPECT_TRUE(contains(page, "<TR><Td> 3</Td><Td>0 1.0 2.0 3.0 4.0 5.</Td>"));
    // Draw 2 is just outside the table, yet it is still named above as the heaviest, since the
    // extremes cover the whole history.
    EXPECT_FALSE(contains(page, "<Td> 2</Td>"));
    EXPECT_TRUE(page.ends_with(c.lastRow)) << page.substr(page.size() - 120);
  }
}

}  // namespace
}  // namespace numidor::stats
