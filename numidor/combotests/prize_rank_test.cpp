/*
 * Checks the rank tally from single draws up to a long history, then the table built from it.
 * Hand-made draws pin down which index each kind of hit ends on, and a synthetic history is
 * compared with a count made by plain loops in the test. Matching is also tried with damaged
 * balls, so that both ways of counting give the same result. The table tests fill the counts
 * directly and so do not depend on the scoring.
 */
#include "numidor/combotests/prize_rank.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/synthetic_draws.h"
#include "numidor/stats/stats_test_support.h"

namespace numidor::combotests {
namespace {

using stats::testing::historyOf;

const GameParams euro = gameParams(Game::euro);
const GameParams loto = gameParams(Game::loto);

// Indexes not listed must be 0, so a draw that was added to its final rank but not taken off its
// main-hit rank would fail.
struct OneDrawCase {
  const char* what;
  bool euroGame;
  std::vector<int> extrasOfDraw;
  PlayedCombo combo;
  std::vector<int> expectedIndexes;  // every index that ends at 1
};

// The draw is always 1 2 3 4 5 plus the given extras.
TEST(RankTally, FilesOneDrawByTheRulesOfTheGame) {
  // Only 3 numbers or none with the chance number end on two indexes here. In the last case the
  // draw's second extra is 8 and 8 is played, but Loto reads a single extra, so index 7 stays at
  // 0.
  const std::vector<OneDrawCase> cases = {
      {"euro 1 number 1 star: index 1 only", true, {1, 2}, {{1, 40}, {2}}, {1}},
      {"euro 0 numbers 2 stars", true, {1, 2}, {{40}, {1, 2}}, {0}},
      {"euro 1 number 2 stars", true, {1, 2}, {{1}, {1, 2}}, {10}},
      {"euro 2 numbers 1 star", true, {1, 2}, {{1, 2}, {2, 9}}, {6}},
      {"euro 4 numbers no star", true, {1, 2}, {{1, 2, 3, 4}, {}}, {4}},
      {"euro 5 numbers 1 star", true, {1, 2}, {{1, 2, 3, 4, 5}, {1}}, {9}},
      {"euro 5 numbers 2 stars", true, {1, 2}, {{5, 4, 3, 2, 1}, {2, 1}}, {15}},
      {"euro 3 numbers 2 stars", true, {1, 2}, {{1, 3, 5}, {1, 2, 3}}, {13}},
      {"euro 8 numbers played: at most 5 hits", true, {1, 2}, {{1, 2, 3, 4, 5, 6, 7, 8}, {}}, {5}},
      {"loto 5 numbers + chance", false, {7}, {{1, 2, 3, 4, 5}, {7}}, {6}},
      {"loto 5 numbers without chance", false, {7}, {{1, 2, 3, 4, 5}, {8}}, {5}},
      {"loto 3 numbers + chance: counted twice", false, {7}, {{1, 2, 3}, {7}}, {3, 7}},
      {"loto chance only", false, {7}, {{40}, {6, 7}}, {0, 7}},
      {"loto second draw: empty chance cell matches no 0", false, {0}, {{1, 2}, {0}}, {2}},
      {"loto star cell ignored", false, {7, 8}, {{1, 2}, {8}}, {2}},
  };
  for (const OneDrawCase& c : cases) {
    SCOPED_TRACE(c.what);
    const DrawHistory h = historyOf({{1, 2, 3, 4, 5}}, {c.extrasOfDraw});
    const RankTally t = rankTally(h, c.euroGame ? euro : loto, c.combo, 1, 1);
    for (int i = 0; i < prizeRankCount; ++i) {
      const bool expected = std::find(c.expectedIndexes.begin(), c.expectedIndexes.end(), i) !=
                            c.expectedIndexes.end();
      EXPECT_EQ(t.counts[static_cast<std::size_t>(i)], expected ? 1.0f : 0.0f) << "index " << i;
    }
  }
}

// Over a long history every draw lands on exactly one rank, the
// sums follow the played sizes, and the totals agree with hits counted here.
TEST(RankTally, WholeHistoryAgreesWithAnIndependentCount) {
  for (const Game game : {Game::euro, Game::loto}) {
    const GameParams g = gameParams(game);
    const DrawHistory h = syntheticHistory(game == Game::euro ? DrawFileKind::euro : DrawFileKind::loto, 600, 7);
    const PlayedCombo combo{{3, 9, 17, 22, 31, 44, 48}, {2, 5, 8}};
    // The range 11 to 590 leaves out draws at both ends of the 600, so a tally that ignored its
    // limits would not match. It holds 580 draws, which makes 580 * 7 = 4060 main numbers and 580
    // * 3 = 1740 extras played.
    const int first = 11;
    const int last = 590;
    const RankTally t = rankTally(h, g, combo, first, last);
    const int draws = last - first + 1;
    // Loto's index 7 counts some draws a second time; Euromillion's is a rank.
    const float once = game == Game::euro ? tallySum(t, 0, 15) : tallySum(t, 0, 6);
    EXPECT_EQ(once, static_cast<float>(draws));
    EXPECT_EQ(t.counts[11], 0.0f);
    EXPECT_EQ(t.sumPlayedNumbers, static_cast<float>(draws * 7));
    EXPECT_EQ(t.sumPlayedExtra, static_cast<float>(draws * 3));

    // These are counted from the raw balls without drawHits or fileHits, so a mistake there cannot
    // hide in the expected values.
    int mainHits = 0, extraHits = 0, twoOrMore = 0, chanceDraws = 0, oneAndTwoStars = 0;
    const int extraCount = game == Game::euro ? 2 : 1;
    for (int d = first; d <= last; ++d) {
      int m = 0, e = 0;
      for (int j = 1; j <= 5; ++j)
        for (int v : combo.numbers) m += static_cast<int>(h.ball(j, d)) == v;
      for (int j = 6; j < 6 + extraCount; ++j)
        for (int v : combo.extras) e += static_cast<int>(h.ball(j, d)) == v;
      mainHits += m;
      extraHits += e;
      twoOrMore += m >= 2;
      // Five main hits are left out because that draw moves to index 6 and does not count at 7.
      chanceDraws += (e == 1 && m < 5);
      oneAndTwoStars += (m == 1 && e == 2);
    }
    EXPECT_EQ(t.sumHitsNumbers, static_cast<float>(mainHits));
    EXPECT_EQ(t.sumHitsExtra, static_cast<float>(extraHits));
    if (game == Game::euro) {
      // The two groups cannot overlap, since one needs two main hits or more and the other exactly
      // one. One number with one star belongs to neither and stays at index 1, outside the total.
      EXPECT_EQ(totalHits(t, g), static_cast<float>(twoOrMore + oneAndTwoStars));
      EXPECT_EQ(winTotal(t), totalHits(t, g));
    } else {
      EXPECT_EQ(totalHits(t, g), static_cast<float>(twoOrMore));
      EXPECT_EQ(t.counts[7], static_cast<float>(chanceDraws));
      // Both sums agree because Loto never fills indexes 8 to 15.
      EXPECT_EQ(chanceHits(t), winTotal(t));
    }
    // The tally must keep the hits of draw 590, the last in the range, not those of the last draw
    // in the history.
    const DrawHits lastHits = drawHits(h, g, last, combo);
    EXPECT_EQ(t.last.numbers, lastHits.numbers);
    EXPECT_EQ(t.last.extras, lastHits.extras);
  }
}

// Hits are the pairs (played value, ball) that are equal, whether the
// draw's balls are read as a set of bits or, for damaged records, one by one.
TEST(DrawHits, CountEveryEqualPairOfPlayedValueAndBall) {
  // In the first case 3, 3, 22 and 17 match main balls, which gives 4, while 9 is only a star;
  // played extras 2, 9 and 9 give 3. With balls 70 3 0 5 6, the played 70, 3 and 6 match and 0
  // does not, because the empty cell is dropped. Balls 2.5 and 3.5 are read as 2 and 4, halves
  // going to the even number, so all three played values hit.
  struct Case {
    const char* what;
    std::array<float, 7> balls;  // 5 main balls, 2 stars
    std::vector<int> numbers, extras;
    DrawHits hits;
  } cases[] = {
      {"a value played twice hits twice", {3, 17, 22, 40, 48, 2, 9}, {3, 3, 22, 17, 9}, {2, 9, 9}, {4, 3}},
      {"nothing, negative and past 63 match no ball", {3, 17, 22, 40, 48, 2, 9}, {0, -1, 64, 200}, {0}, {0, 0}},
      {"a repeated ball hits each time", {7, 7, 7, 12, 13, 1, 1}, {7, 13}, {1}, {4, 2}},
      {"a ball past 63 is matched one by one", {70, 3, 0, 5, 6, 0, 4}, {70, 0, 3, 6}, {0, 4}, {3, 1}},
      {"fractional balls are rounded", {2.5f, 3.5f, 10, 11, 12, 1, 2}, {2, 4, 12}, {}, {3, 0}},
  };
  for (const Case& c : cases) {
    DrawHistory h = historyOf({{1, 2, 3, 4, 5}});
    // Overwrites the one draw in place, so that fractions, empty cells and repeats reach drawBalls
    // as they are. Draws and balls both count from 1, hence draws[1] and j + 1.
    for (std::size_t j = 0; j < c.balls.size(); ++j) h.draws[1].balls[j + 1] = c.balls[j];
    const DrawHits got = drawHits(drawBalls(h, euro, 1), c.numbers, c.extras);
    EXPECT_EQ(got.numbers, c.hits.numbers) << c.what;
    EXPECT_EQ(got.extras, c.hits.extras) << c.what;
    // The version that reads the history itself must agree with the one on balls read beforehand.
    const DrawHits viaHistory = drawHits(h, euro, 1, {c.numbers, c.extras});
    EXPECT_EQ(viaHistory.numbers, c.hits.numbers) << c.what;
    EXPECT_EQ(viaHistory.extras, c.hits.extras) << c.what;
  }
}

TEST(ResultTable, LotoTestCaptionsExactly) {
  RankTally t;
  t.counts[2] = 12;
  t.counts[3] = 3;
  t.counts[6] = 1;
  // Large enough to stand out if the chance row slipped into the total, which is 12 + 3 + 1 = 16.
  t.counts[7] = 40;
  std::string html;
  EXPECT_EQ(appendResultTable(html, t, loto, TableCaptions::test), 16.0f);
  EXPECT_EQ(html,
            "<TABLE BORDER=><CAPTION> TABLEAU DES RESULTATS </CAPTION><TR><td>Combinaison </td><td>Résultats</td>"
            "<TR><Td>Numéro Chance</Td><TD>sorti   40 fois </TD>"
            "<TR><Td>2 numéros</Td><TD>sorti   12 fois </TD>"
            "<TR><Td>3 numéros</Td><TD>sorti   3 fois </TD>"
            "<TR><Td>4 numéros</Td><TD>sorti   0 fois </TD>"
            "<TR><Td>5 numéros</Td><TD>sorti   0 fois </TD>"
            "<TR><Td>5 numéros + N Chance </Td><TD>sorti   1 fois </TD>"
            "<TR><Td>Au total Sans le Numéro chance</Td><TD>sorti   16 fois </TD>"
            "<TR><br><br></TABLE>");
  std::string forecast;
  appendResultTable(forecast, t, loto, TableCaptions::forecast);
  EXPECT_NE(forecast.find("<Td>5 numéros + N Chance</Td>"), std::string::npos);
  EXPECT_NE(forecast.find("<Td>Au total</Td><TD>sorti   16 fois </TD>"), std::string::npos);
}

TEST(ResultTable, EuroRowsInOrderAndTotalLeavesOutIndexes0And1) {
  RankTally t;
  // A different value per index shows at once which count a row has printed, so a row tied to the
  // wrong index cannot pass.
  for (int i = 0; i < prizeRankCount; ++i) t.counts[static_cast<std::size_t>(i)] = static_cast<float>(100 + i);
  std::string html;
  // 13 rows: 2..10 and 12..15.
  const float expected = static_cast<float>(13 * 100 + (2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10) + (12 + 13 + 14 + 15));
  EXPECT_EQ(appendResultTable(html, t, euro, TableCaptions::test), expected);
  std::string order;
  for (const ResultRow& r : resultRows(euro, TableCaptions::test)) order += std::to_string(r.index) + ",";
  EXPECT_EQ(order, "10,2,6,12,3,7,13,4,8,14,5,9,15,");
  EXPECT_NE(html.find("<TR><Td>1 numéro + 2 étoiles </Td><TD>sorti   110 fois </TD><TR><Td>2 numéros</Td>"),
            std::string::npos);
  EXPECT_NE(html.find("<TR><Td>Au total</Td><TD>sorti   1408 fois </TD><TR><br><br></TABLE>"), std::string::npos);
  // 100 and 111 are the values of indexes 0 and 11, which have no row, so neither may appear in
  // the table.
  EXPECT_EQ(html.find("sorti   100 fois"), std::string::npos);
  EXPECT_EQ(html.find("sorti   111 fois"), std::string::npos);
}

TEST(SuccessPercent, DividesByTheDifferenceOfTheDrawNumbers) {
  EXPECT_EQ(successPercent(1, 9, 10), 100.0f);  // two draws scored, divided by 1
  // 3 / 40 is not exact in single precision, so the comparison allows a small rounding difference.
  EXPECT_FLOAT_EQ(successPercent(3, 1, 41), 7.5f);
}

}  // namespace
}  // namespace numidor::combotests
