/*
 * Checks the combination test on histories of one to four draws, small enough to count the hits by
 * hand. The page tests call combinationTestPage directly, comparing the euro page in full and the
 * loto page by its distinctive pieces. The section tests pass a ready combination to
 * runCombinationTest, bypassing the grids, and queue the user's replies in answers() beforehand;
 * input boxes and message boxes take from that same queue in order. What was shown is then read
 * back from calls().
 */
#include "numidor/combotests/combo_check.h"

#include <gtest/gtest.h>

#include "common/num_text.h"
#include "numidor/combotests/combotests_test_support.h"
#include "numidor/combotests/expectation.h"
#include "numidor/stats/stats_test_support.h"

namespace numidor::combotests {
namespace {

using stats::testing::historyOf;
using testing::calls;
using testing::answers;

// Played 1 2 3 with stars 1 2: draw 1 hits 3 + 2 stars, draw 2 nothing,
// draw 3 2 numbers + 1 star, draw 4 1 number + 2 stars.
DrawHistory euroFixture() {
  // The first list holds the main numbers of each draw, the second the stars of the same draws,
  // matched by position.
  return historyOf({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {1, 2, 20, 21, 22}, {1, 30, 31, 32, 33}},
                   {{1, 2}, {3, 4}, {1, 5}, {1, 2}});
}

// The whole text is compared, so any change to a caption, a blank or a tag in the page or its
// table shows up here.
TEST(CombinationTestPage, EuroPageWholly) {
  const PlayedCombo combo{{1, 2, 3}, {1, 2}};
  const std::string page = combinationTestPage(euroFixture(), gameParams(Game::euro), combo, 1, 4);
  std::string rows;
  const char* captions[] = {"1 numéro + 2 étoiles ", "2 numéros", "2 numéros + 1 étoile ", "2 numéros + 2 étoiles ",
                            "3 numéros", "3 numéros + 1 étoile ", "3 numéros + 2 étoiles ", "4 numéros",
                            "4 numéros + 1 étoile ", "4 numéros + 2 étoiles ", "5 numéros", "5 numéros + 1 étoile ",
                            "5 numéros + 2 étoiles "};
  // In the order of the captions: draw 4 gives the 1 at index 0 (1 number + 2 stars), draw 3 the
  // one at index 2 (2 + 1) and draw 1 the one at index 6 (3 + 2). Draw 2 falls in no row, hence
  // the total of 3 below.
  const int counts[] = {1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 13; ++i) {
    rows += std::string("<TR><Td>") + captions[i] + "</Td><TD>sorti   " + std::to_string(counts[i]) + " fois </TD>";
  }
  // The doubled blank in "de  100" comes from the caption's own blank followed by the one numText
  // puts before a positive number.
  const std::string expected =
      "<html><body bgcolor = '#dde2b0' text = '#040400'  link = '#3399ff' vlink = '#3399ff' alink = '#3399ff'"
      "<center><font size='+2' color='##040400'><b>Numidor</B></FONT><br><p>Test de combinaison<br>"
      "<br> <br> Combinaison de numéros testée<br> <br> <br>  1. 2. 3<br> <br> Combinaison d'Etoiles <br>  1. 2<br> "
      "<br> <TABLE BORDER=><CAPTION> TABLEAU DES RESULTATS </CAPTION><TR><td>Combinaison </td><td>Résultats</td>" +
      rows +
      "<TR><Td>Au total</Td><TD>sorti   3 fois </TD><TR><br><br></TABLE>"
      "<br><br>le pourcentage de reussite est de  100<br>"
      "L'Espérance Mathématique est de EM= " + numText(expectationEuro(3, 2, 50)) + "<br>";
  EXPECT_EQ(page, expected);
}

TEST(CombinationTestPage, LotoPageHeadCaptionsAndChanceRow) {
  // Chance 7 played twice over: 3 numbers + chance, chance only, 5 + chance.
  const DrawHistory h = historyOf({{1, 2, 3, 40, 41}, {30, 31, 32, 33, 34}, {1, 2, 3, 4, 5}}, {{7}, {7}, {7}});
  const PlayedCombo combo{{5, 4, 3, 2, 1}, {7, 9}};
  // The interval 2 to 3 leaves out draw 1, whose 3 numbers + chance must not be counted. Draw 2
  // fills the chance row alone and draw 3 the row of 5 numbers + chance, so the total without the
  // chance number is 1.
  const std::string page = combinationTestPage(h, gameParams(Game::loto), combo, 2, 3);
  // Searching backwards from position 0 can match only at the very start, so this checks the head
  // as a prefix of the page.
  EXPECT_EQ(page.rfind("<html><body bgcolor = '#dde2b0' text = '#040400'  link = '#3399ff' vlink = '#3399ff' "
                       "alink = '#3399ff' onContextMenu = 'javascript:return false;' scroll = 'no'><center>", 0),
            0u);
  EXPECT_NE(page.find("<br> Combinaison de N Chance <br>  7. 9<br> "), std::string::npos);
  EXPECT_NE(page.find("<TR><Td>Numéro Chance</Td><TD>sorti   1 fois </TD>"), std::string::npos);
  EXPECT_NE(page.find("<TR><Td>5 numéros + N Chance </Td><TD>sorti   1 fois </TD>"), std::string::npos);
  EXPECT_NE(page.find("<TR><Td>Au total Sans le Numéro chance</Td><TD>sorti   1 fois </TD>"), std::string::npos);
  // Two chance numbers, 7 and 9, are played, so the expectation is the one for 5 numbers and 2
  // chances.
  EXPECT_NE(page.find("le pourcentage de reussite est de  100<br>Pour une Espérance Mathématique EM= " +
                      numText(expectationLoto(5, 2).expectation) + "<br>"),
            std::string::npos);
}

TEST(CombinationTestSection, AsksUntilAValidIntervalThenShowsThePage) {
  const DrawHistory h = euroFixture();
  Numidor n = testing::contextFor(Game::euro, h);
  // First draw: empty (message), past drawCount - 1, a fraction that rounds
  // to 1; last draw: not above the first, then 4.
  answers() = {"", "1", "4", "1.4", "1", "4"};
  const PlayedCombo combo{{1, 2, 3}, {1, 2}};
  runCombinationTest(n, combo);
  EXPECT_TRUE(answers().empty());
  const std::vector<std::string> trail = {
      "InputBox:début du Test d'une combinaison ", "MsgBox:Info:", "InputBox:début du Test d'une combinaison ",
      "InputBox:début du Test d'une combinaison ", "InputBox:fin du Test d'une combinaison ",
      "InputBox:fin du Test d'une combinaison ",   "HtmlBox:Test Combinaison"};
  EXPECT_EQ(testing::callTrail(), trail);
  EXPECT_EQ(calls()[0].text, "Entrez le tirage du 'DEBUT' de la période test de 1 à  3 ");
  EXPECT_EQ(calls()[1].text, "Vous n'avez rien saisi");
  EXPECT_EQ(calls()[4].text, "Entrez le tirage de 'FIN' de la période test de 2 à  4 ");
  // The same page rebuilt for draws 1 to 4 proves that the accepted answers, 1.4 rounded to 1 and
  // then 4, are what reached the tally.
  EXPECT_EQ(calls()[6].text, combinationTestPage(h, n.game, combo, 1, 4));
  EXPECT_EQ(calls()[6].style, 800);
  EXPECT_EQ(n.intervalStart, 1.0f);
  EXPECT_EQ(n.intervalEnd, 4.0f);
  // The text is cleared from the context once displayed, so the page has to be read from the
  // recorded call.
  EXPECT_TRUE(n.htmlText.empty());
}

// With one draw no start from 1 to 0 exists, so the section must stop at a single message box
// before any input box; the queued "1" is there to answer that message.
TEST(CombinationTestSection, OneDrawHistoryIsRefusedRatherThanAskedForever) {
  Numidor n = testing::contextFor(Game::loto, historyOf({{1, 2, 3, 4, 5}}, {{1}}));
  answers() = {"1"};
  runCombinationTest(n, PlayedCombo{{1}, {1}});
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].entry, "MsgBox");
}

}  // namespace
}  // namespace numidor::combotests
