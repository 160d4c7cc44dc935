/*
 * Checks the group test from the text cutting up to the whole dialogue. The parsing and page tests
 * call the functions directly and compare exact results. The section tests queue replies in
 * answers(), run groupTest, then compare the boxes recorded in calls() with the expected trail. A
 * small fixture of three draws serves both the page and the section tests, so expected hits can be
 * worked out by hand.
 */
#include "numidor/combotests/group_check.h"

#include <gtest/gtest.h>

#include "numidor/combotests/combotests_test_support.h"
#include "numidor/stats/stats_test_support.h"

namespace numidor::combotests {
namespace {

using stats::testing::contains;
using stats::testing::historyOf;
using stats::testing::occurrences;
using testing::answers;
using testing::calls;

using Combos = std::vector<std::vector<int>>;

// The cases go through parseGroup, so line cutting and number reading are checked together. In
// "2\r1 3 5\r" the first run has only two characters and carries on, which gives 2 1 3 5 as one
// combination.
TEST(GroupParse, LinesAndNumbers) {
  struct Case {
    const char* what;
    std::string text;
    Combos expected;
  };
  const std::vector<Case> cases = {
      {"blanks then commas", "1 2 3 4 5\r\n6,7,8,9,10\r\n", {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}}},
      {"other characters join digits", "12a3;x 7;8\r\n", {{123, 78}}},
      {"separators _ - .", "4_5-6.7\r\n", {{4, 5, 6, 7}}},
      {"three characters make a line", "12 \r\n", {{12}}},
      {"a lone digit joins the next line", "2\r1 3 5\r", {{2, 1, 3, 5}}},
      {"last line without a line end", "1 2\r\n3 4 5", {{1, 2}, {3, 4, 5}}},
      {"empty text", "", {}},
      {"blank lines make no combination", "\r\n\r\n1 2 3\r\n", {{1, 2, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(parseGroup(c.text), c.expected);
  }
  // A line of letters only is still a line: an empty combination.
  EXPECT_EQ(parseGroup("abcd\r"), (Combos{{}}));
  // More than 30 numbers on a line are all kept.
  std::string many;
  for (int i = 1; i <= 40; ++i) many += std::to_string(i) + " ";
  EXPECT_EQ(parseGroup(many)[0].size(), 40u);
}

// Draws are numbered from 1 in list order. Draw 3 shares 1 and 2 with draw 1, and 10, 20 and 30
// with draw 2, so one combination can hit in more than one draw. Changing a ball here changes the
// counts expected in the tests below.
DrawHistory fixture() {
  return historyOf({{1, 2, 3, 4, 5}, {10, 20, 30, 40, 45}, {1, 2, 10, 20, 30}});
}

TEST(GroupPages, GainsPerDrawAndSummaryCounts) {
  GroupRun run;
  // The three cover a combination longer than a draw, a pair that can hit completely, and 49,
  // which is in no draw and so may appear only in the list of combinations.
  run.combos = {{1, 2, 3, 4, 5, 6, 7, 8}, {10, 20}, {49}};
  run.first = 1;
  run.last = 3;
  const DrawHistory h = fixture();
  const std::string page = groupTestPage(h, run);
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // the page begins with this exact text.
  EXPECT_EQ(page.rfind("<html><body bgcolor = '#dde2b0' text = '#040400'  link = '#3399ff' vlink = '#3399ff' "
                       "alink = '#3399ff'<center><font size='+2' color='#aabbcc'><b>Numidor</B></FONT><br>"
                       "<p>Test de combinaisons<br><br> <br>  3 Combinaisons de numéros testée<br> <br> "
                       "Pour les tirages allant de  1 a  3<br> <br> <TABLE BORDER=><CAPTION> LISTES DES "
                       "COMBINAISONS  </CAPTION><TR><td>Numéro </td><td>Combinaison </td><TR>"
                       "<Td>C 1</TD><Td> 1 2 3 4 5 6 7 8</TD><TR><Td>C 2</TD><Td> 10 20</TD><TR>"
                       "<Td>C 3</TD><Td> 49</TD><TR></TABLE><br> <br> <br> ",
                       0),
            0u);
  // Draw 1: C1 5/8; draw 2: C2 2/2; draw 3: C1 2/8 and C2 2/2.
  EXPECT_TRUE(contains(page, "<br> Au tirage  1<br> <TABLE BORDER=><CAPTION> TABLEAU DES GAINS </CAPTION><TR>"
                             "<td>N Cb</td><td>Combinaison </td><td>gains</td><TR>"
                             "<Td>C 1</TD><Td> 1 2 3 4 5 6 7 8</TD><Td>    Gain à  5/ 8</TD><TR></TABLE>"));
  EXPECT_TRUE(contains(page, "<br> Au tirage  2<br> <TABLE BORDER=><CAPTION> TABLEAU DES GAINS </CAPTION><TR>"
                             "<td>N Cb</td><td>Combinaison </td><td>gains</td><TR>"
                             "<Td>C 2</TD><Td> 10 20</TD><Td>    Gain à  2/ 2</TD><TR></TABLE>"));
  // One gain each in draws 1 and 2, and two in draw 3, make four.
  EXPECT_EQ(occurrences(page, "Gain à"), 4);
  EXPECT_TRUE(page.ends_with("</TABLE><br><br><br><br>"));

  // The three pairs at two hits are 10 20 in draws 2 and 3, and the long combination in draw 3
  // through 1 and 2. Its five hits in draw 1 give the single count on the last row.
  const std::string summary = groupSummaryPage(h, run);
  EXPECT_TRUE(contains(summary, "Statistiques du groupe de combinaisons<br> Pour un intervalle de calcul du tirage 1 à  3"
                                "<br> <br> <br> <TABLE BORDER=><CAPTION> TABLEAU DES RESULTATS </CAPTION><TR>"
                                "<td>Combinaison </td><td>Résultats</td><TR>"
                                "<Td>2 numéros</Td><TD>sorti   3 fois </TD><TR>"
                                "<Td>3 numéros</Td><TD>sorti   0 fois </TD><TR>"
                                "<Td>4 numéros</Td><TD>sorti   0 fois </TD><TR>"
                                "<Td>5 numéros</Td><TD>sorti   1 fois </TD><TR><br><br></TABLE><br><br>"));
}

// Each played value counts, so 1 1 2 2 3 3 scores 6 on draw 1. That is one past the table's
// initial last index, which makes it grow, and the row for 5 must stay at 0.
TEST(GroupPages, RepeatedNumbersPastFiveHitsDoNotOverflow) {
  GroupRun run;
  run.combos = {{1, 1, 2, 2, 3, 3}};
  run.first = run.last = 1;
  run.singleDraw = true;
  const DrawHistory h = fixture();
  EXPECT_TRUE(contains(groupTestPage(h, run), "Pour le tirage  1<br> "));
  EXPECT_TRUE(contains(groupTestPage(h, run), "Gain à  6/ 6"));
  EXPECT_TRUE(contains(groupSummaryPage(h, run), "<Td>5 numéros</Td><TD>sorti   0 fois </TD>"));
}

TEST(GroupSection, IntervalRunShowsBothPages) {
  const DrawHistory h = fixture();
  Numidor n = testing::contextFor(Game::euro, h);
  // Yes, the text, OK; interval; start empty then 2; end 2 (not above) then 3.
  answers() = {"6", "1 2 3\r\n10 20\r\n", "1", "6", "", "1", "2", "2", "3"};
  groupTest(n);
  // An empty queue shows that every scripted reply was used, so no expected question was left out.
  EXPECT_TRUE(answers().empty());
  const std::vector<std::string> trail = {
      "MsgBox:Question:", "TextBox:TextBox", "MsgBox:Info:", "MsgBox:Test sur plusieurs tirages",
      "InputBox:début du Test des combinaisons ", "MsgBox:Info:", "InputBox:début du Test des combinaisons ",
      "InputBox:fin du Test des combinaisons ", "InputBox:fin du Test des combinaisons ",
      "HtmlBox:Test groupe de combinaisons  ", "HtmlBox:Recapitulatif test groupe de combinaisons "};
  EXPECT_EQ(testing::callTrail(), trail);
  // The indexes into calls() follow the trail above, counted from 0: 9 and 10 are the two HTML
  // boxes.
  EXPECT_EQ(calls()[0].text, "Souhaitez-vous tester un groupe de combinaisons sans les étoiles");
  EXPECT_EQ(calls()[1].text, groupPlaceholder);
  EXPECT_EQ(calls()[2].text, "vos combinaisons sont sauvegardées");
  EXPECT_EQ(calls()[4].text, "tirage du 'DEBUT' de  test de 1 à  2");
  EXPECT_EQ(calls()[7].text, "tirage de 'FIN' de  test de 3 à  3");
  // The fields are filled by position: combinations, first, last, single draw. Expected pages come
  // from the same builders, so this checks which run reaches which box; the exact wording is
  // checked in the GroupPages tests.
  GroupRun run{{{1, 2, 3}, {10, 20}}, 2, 3, false};
  EXPECT_EQ(calls()[9].text, groupTestPage(h, run));
  EXPECT_EQ(calls()[10].text, groupSummaryPage(h, run));
  EXPECT_EQ(n.intervalStart, 2.0f);
  EXPECT_EQ(n.intervalEnd, 3.0f);
}

TEST(GroupSection, OtherPaths) {
  const DrawHistory h = fixture();
  std::string over;
  // One line more than groupLimit. Every "1 2 3\r\n" gives one combination, and the leftover line
  // feed at the end is too short to add another.
  for (int i = 0; i < 101; ++i) over += "1 2 3\r\n";
  struct Case {
    const char* what;
    std::deque<std::string> answers;
    float intervalStart;
    std::vector<std::string> trail;
  };
  // "7" is No, which means no combinations at the first question but a single draw at the mode
  // question; "2" cancels there. With a start of 2 only draw 3 is valid, so 2 is asked again. With
  // a start of 3 the lowest draw would be 4 of 3, no number can be accepted, and the empty answer
  // ends the section.
  const std::vector<Case> cases = {
      {"unchanged placeholder", {"6", groupPlaceholder, "1"}, 0, {"MsgBox:Question:", "TextBox:TextBox", "MsgBox:Info:"}},
      {"no text, cancel at the mode", {"7", "2"}, 0, {"MsgBox:Question:", "MsgBox:Test sur plusieurs tirages"}},
      {"over 100 lines asks again", {"6", over, "1", "7", "2"}, 0,
       {"MsgBox:Question:", "TextBox:TextBox", "MsgBox:Info:", "MsgBox:Question:", "MsgBox:Test sur plusieurs tirages"}},
      {"single draw above the interval start", {"7", "7", "2", "3"}, 2,
       {"MsgBox:Question:", "MsgBox:Test sur plusieurs tirages", "InputBox:Tirage à tester", "InputBox:Tirage à tester",
        "HtmlBox:Test groupe de combinaisons  ", "HtmlBox:Recapitulatif test groupe de combinaisons "}},
      {"single draw impossible: empty answer leaves", {"7", "7", "", "1"}, 3,
       {"MsgBox:Question:", "MsgBox:Test sur plusieurs tirages", "InputBox:Tirage à tester", "MsgBox:Info:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh context per case keeps the interval that one run stores from setting the lowest draw
    // of the next.
    Numidor n = testing::contextFor(Game::loto, h);
    n.intervalStart = c.intervalStart;
    answers() = c.answers;
    groupTest(n);
    EXPECT_TRUE(answers().empty());
    EXPECT_EQ(testing::callTrail(), c.trail);
  }
}

}  // namespace
}  // namespace numidor::combotests
