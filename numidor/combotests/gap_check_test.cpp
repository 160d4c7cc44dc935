/*
 * Checks the incremental gap back-test against a slow reference that rescans the history for every
 * value, then pins the order of the combination, the expected sizes, the page text and the minimum
 * history length. The reference shares no last-seen record with the code under test, so an error
 * in updating that record shows up as a difference. The section test runs on the fake promptkit,
 * whose call record shows which boxes were opened.
 */
#include "numidor/combotests/gap_check.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/num_text.h"
#include "common/synthetic_draws.h"
#include "numidor/combotests/combotests_test_support.h"
#include "numidor/stats/stats_test_support.h"

namespace numidor::combotests {
namespace {

using stats::testing::contains;
using stats::testing::historyOf;

// Gap of value v over balls first..last as of draw r, scanning back.
int naiveGap(const DrawHistory& h, int r, int v, int first, int last) {
  // Scanning down from r means the first match is the newest one, so r - t is the current gap.
  for (int t = r; t >= 1; --t) {
    for (int j = first; j <= last; ++j) {
      if (static_cast<int>(h.ball(j, t)) == v) return r - t;
    }
  }
  // A value absent from draws 1..r gets gap 0, the same convention as the tested code; another
  // value here would make the two disagree early in a history.
  return 0;
}

// Keeps the output order of the tested code, gaps as given and values ascending, because the
// vectors are compared element by element.
PlayedCombo naiveCombination(const DrawHistory& h, const GameParams& g, const std::vector<int>& gaps, int r) {
  const int extraLast = 5 + static_cast<int>(g.extraCount);
  PlayedCombo c;
  for (int gap : gaps) {
    for (int v = 1; v <= static_cast<int>(g.numberMax); ++v)
      if (naiveGap(h, r, v, 1, 5) == gap) c.numbers.push_back(v);
    for (int v = 1; v <= static_cast<int>(g.extraMax); ++v)
      if (naiveGap(h, r, v, 6, extraLast) == gap) c.extras.push_back(v);
  }
  return c;
}

// Compares totals over all scored draws, then the final proposal element by element.
TEST(GapTest, BackTestPlaysWhatAScanBackGives) {
  for (const Game game : {Game::euro, Game::loto}) {
    const GameParams g = gameParams(game);
    const DrawHistory h = syntheticHistory(game == Game::euro ? DrawFileKind::euro : DrawFileKind::loto, 160, 11);
    // Gap 0 is included so that the values of the latest draw are played as well as older ones.
    const std::vector<int> gaps = {0, 3, 7, 20};
    const GapBackTest test = gapBackTest(h, g, gaps);
    float played = 0, playedExtras = 0, hits = 0, extraHits = 0;
    // Stops before the last draw, since each combination is scored on draw r + 1: with 160 draws,
    // r runs from 70 to 159, giving 90 scored draws.
    for (int r = gapTestFirstDraw; r < h.drawCount; ++r) {
      const PlayedCombo c = naiveCombination(h, g, gaps, r);
      played += static_cast<float>(c.numbers.size());
      playedExtras += static_cast<float>(c.extras.size());
      const DrawHits d = drawHits(h, g, r + 1, c);
      hits += static_cast<float>(d.numbers);
      extraHits += static_cast<float>(d.extras);
    }
    // Exact comparison works on floats here because the sums are small whole numbers.
    EXPECT_EQ(test.tally.sumPlayedNumbers, played);
    EXPECT_EQ(test.tally.sumPlayedExtra, playedExtras);
    EXPECT_EQ(test.tally.sumHitsNumbers, hits);
    EXPECT_EQ(test.tally.sumHitsExtra, extraHits);
    // Each scored draw must land in exactly one rank slot, so the slots add up to 160 - 70 = 90;
    // Euromillion spreads them over slots up to 15.
    EXPECT_EQ(tallySum(test.tally, 0, 6) + (game == Game::euro ? tallySum(test.tally, 7, 15) : 0.0f),
              static_cast<float>(h.drawCount - gapTestFirstDraw));
    const PlayedCombo last = naiveCombination(h, g, gaps, h.drawCount);
    EXPECT_EQ(test.next.numbers, last.numbers);
    EXPECT_EQ(test.next.extras, last.extras);
  }
}

// The second draw is given in descending order to show that the result is sorted by value, not by
// ball position.
TEST(GapTest, CombinationOrderAndNeverSeenNumbers) {
  // Draw 1: 1..5 star 1 2; draw 2: 6..10 stars 3 4. As of draw 2, gap 0 is
  // draw 2 itself plus every value never drawn, gap 1 is draw 1.
  const DrawHistory h = historyOf({{1, 2, 3, 4, 5}, {10, 9, 8, 7, 6}}, {{1, 2}, {3, 4}});
  const GameParams g = gameParams(Game::euro);
  const PlayedCombo one = gapCombination(h, g, {1}, 2);
  EXPECT_EQ(one.numbers, (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(one.extras, (std::vector<int>{1, 2}));
  // Chosen gaps in order: gap 1 first, then gap 0.
  const PlayedCombo both = gapCombination(h, g, {0, 1}, 2);
  // All 50 numbers have gap 0 or 1 here. Gap 0 fills indexes 0..4 with 6..10 and 5..44 with the
  // undrawn 11..50, then gap 1 fills 45..49 with 1..5.
  ASSERT_EQ(both.numbers.size(), 50u);
  EXPECT_EQ(both.numbers[0], 6);
  EXPECT_EQ(both.numbers[5], 11);
  EXPECT_EQ(both.numbers[45], 1);
  EXPECT_EQ(both.extras.size(), 12u);
}

// The tables hold rounded figures, so the full sums are compared with a tolerance, while single
// gaps are checked against table entry times factor.
TEST(GapTest, ExpectedSizesFollowTheGapChance) {
  std::vector<int> all;
  for (int i = 0; i < gapValueCount; ++i) all.push_back(i);
  // Close to 5 p (1 - p)^g summed, times numberMax / 5, with p = 5 / numberMax.
  auto geometric = [](double p, double scale) {
    // For Euromillion mains this gives 50 x (1 - 0.9^32), about 48.3: the few numbers missing from
    // 50 are those with gaps beyond 31.
    double s = 0;
    for (int i = 0; i < gapValueCount; ++i) s += p * std::pow(1 - p, i) * scale;
    return s;
  };
  EXPECT_NEAR(expectedGapNumbers(gameParams(Game::euro), all), geometric(0.1, 50), 0.5);
  EXPECT_NEAR(expectedGapNumbers(gameParams(Game::loto), all), geometric(5.0 / 49, 49), 0.5);
  EXPECT_NEAR(expectedGapExtras(gameParams(Game::loto), all), geometric(0.1, 10), 0.1);
  EXPECT_FLOAT_EQ(expectedGapNumbers(gameParams(Game::euro), {0}), 5.0f);
  EXPECT_FLOAT_EQ(expectedGapExtras(gameParams(Game::euro), {0, 1}), (0.364216f + 0.297857f) * 5.5f);
  // Loto's gap 31, which the shared tables leave out, is set and small.
  const float g31 = expectedGapNumbers(gameParams(Game::loto), {31});
  // One more draw without coming out must be rarer, so gap 31 has to stay below gap 30.
  EXPECT_GT(g31, 0.0f);
  EXPECT_LT(g31, expectedGapNumbers(gameParams(Game::loto), {30}));
}

// The expected strings include the space that numText puts before a number, hence the wider blanks
// around figures.
TEST(GapTest, PageLinesPerGame) {
  const DrawHistory euroH = syntheticHistory(DrawFileKind::euro, 120, 3);
  const std::vector<int> gaps = {0};
  const std::string euro = gapTestPage(euroH, gameParams(Game::euro), gaps);
  const GapBackTest e = gapBackTest(euroH, gameParams(Game::euro), gaps);
  // Finding the text at position 0 proves the page starts with it, not merely that it occurs
  // somewhere.
  EXPECT_EQ(euro.rfind("<html><body bgcolor = '#dde2b0' text = '#040400'  link = '#3399ff' vlink = '#3399ff' "
                       "alink = '#3399ff'<center><font size='+2' color='#aabbcc'><b>Numidor</B></FONT><br>"
                       "<p>Test de combinaisons constituées à partir des écarts<br><br> <br> "
                       "Combinaison de numéros pour le tirage   121<br> <br> <br> ",
                       0),
            0u);
  EXPECT_TRUE(contains(euro, "Statistiques Test Ecart combinaisons<br> "
                             "Pour un intervalle de calcul du tirage 69 à  120<br> <br> <br> <TABLE BORDER=>"));
  EXPECT_TRUE(contains(euro, "<Td>Au total</Td>"));
  // The divisor 50 is the number of scored draws, 120 - 70. The averages for gap 0 are 0.5 x 10 =
  // 5 and 0.364216 x 5.5 = 2.003188.
  EXPECT_TRUE(contains(euro, "</TABLE><br><br>le pourcentage de reussite est de " +
                                 numText(winTotal(e.tally) / 50.0f * 100.0f) +
                                 "<br>pour une combinaison moyenne de  5 numéros et  2.003188 étoiles"));

  const DrawHistory lotoH = syntheticHistory(DrawFileKind::loto, 90, 4);
  const std::string loto = gapTestPage(lotoH, gameParams(Game::loto), {2});
  const GapBackTest l = gapBackTest(lotoH, gameParams(Game::loto), {2});
  EXPECT_TRUE(contains(loto, "Combinaison de Numeros chance <br> "));
  EXPECT_TRUE(contains(loto, "<Td>5 numéros + N Chance</Td>"));
  EXPECT_TRUE(contains(loto, "<Td>Au total</Td>"));
  // Here 90 - 70 = 20 draws are scored. The third line break belongs to the Loto branch, and the
  // averages use the gap 2 entries, 0.411 and 0.081.
  EXPECT_TRUE(contains(loto, "</TABLE><br><br><br>le pourcentage de réussite sans N°Chance est de " +
                                 numText(totalHits(l.tally, gameParams(Game::loto)) / 20.0f * 100.0f) +
                                 "<br>le pourcentage de réussite avec N°Chance est de " +
                                 numText(chanceHits(l.tally) / 20.0f * 100.0f) + "<br>pour une combinaison moyenne de " +
                                 numText(0.411f * 9.8f) + " numéros et " + numText(0.081f * 10.0f) + " Numéro Chance"));
}

// Tests both sides of the limit: 70 draws leave nothing to score, 71 leave exactly one.
TEST(GapTestSection, ShortHistoryIsRefusedAndALongOneShowsThePage) {
  Numidor shortOne = testing::contextFor(Game::euro, syntheticHistory(DrawFileKind::euro, 70, 5));
  // Set after the context is built, because building it empties the answer list; the refusal box
  // takes this answer.
  testing::answers() = {"1"};
  runGapTest(shortOne, {0});
  EXPECT_EQ(testing::callTrail(), (std::vector<std::string>{"MsgBox:Test ecart "}));

  const DrawHistory h = syntheticHistory(DrawFileKind::euro, 71, 5);
  Numidor n = testing::contextFor(Game::euro, h);
  // The new context also emptied the call record, so the trail holds this run alone. No answer is
  // queued, so an unexpected message box would fail the test.
  runGapTest(n, {0, 5});
  ASSERT_EQ(testing::callTrail(), (std::vector<std::string>{"HtmlBox:Test ecart "}));
  EXPECT_EQ(testing::calls()[0].text, gapTestPage(h, n.game, {0, 5}));
  EXPECT_EQ(n.intervalStart, 70.0f);
  EXPECT_EQ(n.intervalEnd, 71.0f);
}

}  // namespace
}  // namespace numidor::combotests
