/*
 * Checks the pages and sections of the lists. Small histories written by hand give exact texts and
 * tables, while long synthetic ones test rules that must hold over many draws, such as ranks and
 * paired second draws. The gap and rank tests read the computed tables directly; the page tests
 * look for rows and count tags in the HTML. The ListSections fixture runs the menu functions with
 * scripted answers and compares the recorded boxes with the page functions.
 */
#include "numidor/lists/draw_lists.h"

#include <gtest/gtest.h>

#include "common/num_text.h"
#include "common/synthetic_draws.h"
#include "numidor/core/fake_prompt_kit.h"
#include "numidor/core/report.h"
#include "platform/gfx/gfx.h"

namespace numidor::lists {
namespace {

// Draw t + 1 holds mains[t] and extras[t].
DrawHistory historyOf(const std::vector<std::array<int, 5>>& mains, const std::vector<std::vector<int>>& extras,
                      const char* day = "MARDI", const char* date = "30/04/13") {
  // Shifts the 0-based lists to the history's numbering: draws from 1, main balls at 1..5, extras
  // from 6. `extras` needs an entry for each draw, though it may be empty, which leaves the extra
  // balls at their default. All draws share the same day and date.
  DrawHistory h;
  for (std::size_t t = 0; t < mains.size(); ++t) {
    DrawRecord& r = h.draws[t + 1];
    r.day = day;
    r.date = date;
    for (std::size_t j = 0; j < 5; ++j) r.balls[j + 1] = static_cast<float>(mains[t][j]);
    for (std::size_t j = 0; j < extras[t].size(); ++j) r.balls[j + 6] = static_cast<float>(extras[t][j]);
  }
  h.drawCount = static_cast<int>(mains.size());
  return h;
}

int occurrences(const std::string& page, const std::string& text) {
  int count = 0;
  for (std::size_t at = page.find(text); at != std::string::npos; at = page.find(text, at + 1)) ++count;
  return count;
}

TEST(DrawShow, TheLineOfOneDrawPerGame) {
  DrawHistory h = historyOf({{3, 17, 22, 40, 48}}, {{2, 9}});
  const std::string euro = drawShowPage(h, gameParams(Game::euro), 1);
  // Two blanks follow "Et": one from the separator, one from numText.
  EXPECT_EQ(euro, reportHead(PageHead::centred) +
                      "<p> Tirage 1<br><br> <br>  3. 17. 22. 40. 48. Et  2. 9<br> <br> <br> <br><br>");
  // The Loto line shows one extra, so ball 6 is expected and ball 7 must not appear.
  h.draw(1).balls[7] = 0;
  h.draw(1).balls[6] = 7;
  EXPECT_NE(drawShowPage(h, gameParams(Game::loto), 1).find(" 48. N C  7<br> "), std::string::npos);
}

TEST(GapList, GapsOfMainsAndExtrasAreFoundOnlyAmongTheirOwnKind) {
  // Draw 2 repeats 1 from draw 1; 44 never came before; star 5 appears as a
  // main number in draw 1 but as a star only in draw 3.
  const DrawHistory h = historyOf({{1, 2, 3, 4, 5}, {1, 10, 11, 12, 13}, {44, 2, 10, 20, 30}, {2, 3, 44, 45, 46}},
                                  {{6, 7}, {7, 8}, {5, 6}, {5, 12}});
  const BallTable gaps = positionGaps(h, gameParams(Game::euro));
  const std::array<int, 8> expected[] = {
      {0, 0, 0, 0, 0, 0, 0, 0},  // draw 1: d - 1 = 0 for every ball
      {0, 0, 1, 1, 1, 1, 0, 1},  // 1 was in draw 1; 7 too (gap 0); 8 never: 1
      {0, 2, 1, 0, 2, 2, 2, 1},  // 2 last in draw 1; 10 in draw 2; 5 never a star: 2; 6 in draw 1
      {0, 0, 2, 0, 3, 3, 0, 3},  // 2 in draw 3; 3 in draw 1; 44 in draw 3; 12 never: 3
  };
  // Column 0 belongs to no ball and is not compared.
  for (int d = 1; d <= 4; ++d) {
    for (int j = 1; j <= 7; ++j) EXPECT_EQ(gaps[std::size_t(d)][std::size_t(j)], expected[d - 1][j]) << d << "," << j;
  }
}

TEST(GapList, WholePageOfASmallLotoHistory) {
  // In draw 2 the 5 repeats from draw 1, gap 0, while 6 to 9 are new and get d - 1 = 1. The chance
  // number 3 repeats as well, gap 0.
  const DrawHistory h = historyOf({{1, 2, 3, 4, 5}, {5, 6, 7, 8, 9}}, {{3}, {3}}, "SAMEDI", "01/01/2022");
  const std::string expected =
      reportHead(PageHead::centred) +
      "<p>Affichage de la liste des écarts souhaitée<br><br> <br> <TABLE BORDER=>"
      "<CAPTION> LISTE DES ECARTS SORTIS </CAPTION><TR><td>Tirage </td><td>Ecarts Numéros</td>"
      "<td>Ecarts Numéros chance </td><TR>"
      "<Td> 1</Td><Td> 0. 0. 0. 0. 0</Td><Td> 0</Td><TR>"
      "<Td> 2</Td><Td> 0. 1. 1. 1. 1</Td><Td> 0</Td><TR>"
      "<TR><br> <br> ";
  EXPECT_EQ(gapListPage(h, gameParams(Game::loto)), expected);
}

// The rank of value v given the counts: 1 + the values counted more often,
// or as often with a lower number; 0 when v never came out.
int expectedRank(const std::vector<int>& counts, int v) {
  // Counts the values ranked ahead instead of repeating a maximum search as drawRanks does, so the
  // two results are reached in different ways. With counts 2, 0, 2, 1 for the values 1 to 4, value
  // 4 has two ahead of it and gets 3.
  if (counts[std::size_t(v)] == 0) return 0;
  int rank = 1;
  for (std::size_t w = 1; w < counts.size(); ++w) {
    if (counts[w] > counts[std::size_t(v)] || (counts[w] == counts[std::size_t(v)] && int(w) < v)) ++rank;
  }
  return rank;
}

TEST(RankList, RanksMatchTheCountsOfTheEarlierDraws) {
  struct Case {
    Game game;
    DrawFileKind kind;
  };
  for (const Case c : {Case{Game::euro2004, DrawFileKind::euro}, Case{Game::superloto, DrawFileKind::superloto}}) {
    const GameParams g = gameParams(c.game);
    // 1800 draws go past the start of the second draws, so draws without a chance number are
    // covered too; their ball 0 must rank 0.
    const DrawHistory h = syntheticHistory(c.kind, c.kind == DrawFileKind::euro ? 300 : 1800, 11);
    const BallTable ranks = drawRanks(h, g);
    const int extraLast = 5 + toInt(g.extraCount);
    std::vector<int> mains(std::size_t(g.numberMax) + 1, 0), extras(std::size_t(g.extraMax) + 1, 0);
    for (int d = 1; d <= h.drawCount; ++d) {
      for (int j = 1; j <= extraLast; ++j) {
        const int v = toInt(h.ball(j, d));
        const int want = v == 0 ? 0 : expectedRank(j <= 5 ? mains : extras, v);
        ASSERT_EQ(ranks[std::size_t(d)][std::size_t(j)], want) << d << "," << j;
      }
      // A separate loop is needed: expectedRank reads the live counts, so adding a ball at once
      // would change the rank expected for the next ball of the same draw.
      for (int j = 1; j <= extraLast; ++j) {
        const int v = toInt(h.ball(j, d));
        if (v != 0) ++(j <= 5 ? mains : extras)[std::size_t(v)];
      }
    }
  }
}

TEST(RankList, FirstDrawIsUnrankedAndTiesGoToTheLowerNumber) {
  const DrawHistory h = historyOf({{7, 8, 9, 10, 11}, {11, 7, 1, 2, 3}}, {{4, 9}, {9, 4}});
  const BallTable ranks = drawRanks(h, gameParams(Game::euro));
  for (int j = 1; j <= 7; ++j) EXPECT_EQ(ranks[1][std::size_t(j)], 0);
  // Before draw 2: 7..11 once each, so 7 is first and 11 fifth; 1, 2, 3 none.
  // Both stars of draw 1 count: 4 first, 9 second.
  const std::array<int, 8> second = {0, 5, 1, 0, 0, 0, 2, 1};
  EXPECT_EQ(ranks[2], second);
}

TEST(DrawList, SecondDrawsFollowTheirFirstDrawInShortRows) {
  DrawHistory h = syntheticHistory(DrawFileKind::superloto, 1800, 5);
  const GameParams g = gameParams(Game::superloto);
  // The generator gives every LUNDI/MERCREDI/SAMEDI draw from 1766 its second draw.
  int first = secondDrawStart;
  while (!isSecondDrawDay(h.draw(first).day)) ++first;
  const std::string page = drawListPage(h, g);
  auto rowOf = [&](int t) {
    return "<Td>" + h.draw(t).day + "</Td><Td>" + h.draw(t).date + "</Td><Td>" + numText(float(t)) + "</Td>";
  };
  // The row closes right after the main balls, which shows that the chance cell is absent and not
  // merely blank.
  const std::string shortRow = rowOf(first + 1) + "<Td>" + joined({h.ball(1, first + 1), h.ball(2, first + 1),
                                                                    h.ball(3, first + 1), h.ball(4, first + 1),
                                                                    h.ball(5, first + 1)}) +
                               "</Td><TR>";
  EXPECT_NE(page.find(shortRow), std::string::npos);
  EXPECT_NE(page.find(rowOf(first) + "<Td>" + joined({h.ball(1, first), h.ball(2, first), h.ball(3, first),
                                                      h.ball(4, first), h.ball(5, first)}) +
                      "</Td><Td>" + numText(h.ball(6, first)) + "</Td><TR>"),
            std::string::npos);
  EXPECT_NE(page.find("<CAPTION> LISTE DES TIRAGES LOTO et SUPERLOTO</CAPTION>"), std::string::npos);
  // Every draw has one row; rows of second draws have four cells.
  EXPECT_EQ(occurrences(page, "<TR>"), h.drawCount + 3);

  // A last draw that would call for a second draw has no row after it.
  while (!(h.draw(h.drawCount).balls[6] > 0 && isSecondDrawDay(h.draw(h.drawCount).day))) --h.drawCount;
  // drawCount now ends on a first draw, so its pair lies outside the history. The last row must
  // therefore be the full one, with its chance number.
  const std::string cut = drawListPage(h, g);
  const std::string tail = numText(h.ball(6, h.drawCount)) + "</Td><TR><TR><br> <br> ";
  EXPECT_EQ(cut.substr(cut.size() - tail.size()), tail);

  // Below 1766 and in the Loto game nothing is paired.
  const DrawHistory loto = syntheticHistory(DrawFileKind::loto, 40, 5);
  const std::string lotoPage = drawListPage(loto, gameParams(Game::loto));
  EXPECT_NE(lotoPage.find("<td>NC </td><TR>"), std::string::npos);
  // The head row ends with a lower-case td, so only the 40 data rows match. Each of them has five
  // cells: day, date, draw, numbers and chance number.
  EXPECT_EQ(occurrences(lotoPage, "</Td><TR>"), 40);
  EXPECT_EQ(occurrences(lotoPage, "<Td>"), 40 * 5);
}

TEST(OutputTable, ColumnsRowsAndProgress) {
  struct Case {
    Game game;
    DrawFileKind kind;
    int count;
    const char* lastHead;
  };
  // One history is shorter than the table and starts at draw 1; the other is longer and starts at
  // 61.
  for (const Case c : {Case{Game::loto, DrawFileKind::loto, 120, "<td> 49</td><td>NC</td><TR>"},
                       Case{Game::euro, DrawFileKind::euro, 260, "<td> 50</td><td>Et1</td><td>Et2</td><TR>"}}) {
    const DrawHistory h = syntheticHistory(c.kind, c.count, 3);
    const GameParams g = gameParams(c.game);
    std::vector<float> progress;
    const std::string page = outputTablePage(h, g, [&](float p) { progress.push_back(p); });
    const int first = outputTableStart(h.drawCount);
    EXPECT_EQ(first, std::max(1, c.count - 199));
    EXPECT_NE(page.find("<td>Tirage </td><td>01</td>"), std::string::npos);
    EXPECT_NE(page.find("<td>09</td><td> 10</td>"), std::string::npos);
    EXPECT_NE(page.find(c.lastHead), std::string::npos);
    auto rowStart = [&](int d) {
      return "<Td>" + h.draw(d).day + "</Td><Td>" + h.draw(d).date + "</Td><Td>" + numText(float(d)) + "</Td>";
    };
    EXPECT_EQ(occurrences(page, rowStart(first)), 1);
    // When the table starts at draw 1 there is no earlier draw whose absence could be checked.
    if (first > 1) {
      EXPECT_EQ(occurrences(page, rowStart(first - 1)), 0);
    }
    ASSERT_EQ(progress.size(), std::size_t(h.drawCount - first + 1));
    EXPECT_FLOAT_EQ(progress.front(), 1);
    // The integer division matches the rise on every second row: 120 rows end at 61, 200 rows at
    // 101. The tolerance is for the float sum of many steps of 0.01.
    EXPECT_NEAR(progress.back(), 1 + float(progress.size() / 2), 0.01);
    // Each row: the day, the date, the draw, numberMax number cells, the extras.
    const int cellsPerRow = 3 + toInt(g.numberMax) + toInt(g.extraCount);
    // For Loto that is 3 + 49 + 1 = 53 cells in each of 120 rows, for the euro game 3 + 50 + 2 =
    // 55 in each of 200.
    EXPECT_EQ(occurrences(page, "<Td>"), cellsPerRow * int(progress.size()));
    // A number cell shows the number only when it came out.
    const int last = h.drawCount;
    const int ball = toInt(h.ball(3, last));
    const std::string end = "<TR><TR><br> <br> </TABLE>";
    EXPECT_EQ(page.substr(page.size() - end.size()), end);
    EXPECT_NE(page.find("<Td>" + numText(float(last)) + "</Td>"), std::string::npos);
    // The search starts at the last draw's own cell, so a hit in an older row does not count. That
    // draw number, 120 or 260, is above every ball number and can't be confused with a number
    // cell.
    EXPECT_NE(page.find("<Td>" + numText(float(ball)) + "</Td>", page.find("<Td>" + numText(float(last)) + "</Td>")),
              std::string::npos);
  }
}

TEST(OutputTable, ASecondDrawHasAnEmptyChanceCell) {
  const DrawHistory h = historyOf({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}}, {{4}, {}}, "LUNDI", "04/11/2019");
  const std::string page = outputTablePage(h, gameParams(Game::superloto));
  EXPECT_NE(page.find("<Td> 5</Td><Td> </Td>"), std::string::npos);
  EXPECT_EQ(page.find("<Td> 49</Td>"), std::string::npos);  // 49 never came out
}

// GoogleTest builds a new fixture for each test, so recorded calls and answers start fresh. The
// game and the history must be of the same kind, since the pages take the count of extras from the
// game and the balls from the history.
class ListSections : public ::testing::Test {
 protected:
  void SetUp() override {
    n.instantWaits = true;
    n.promptKit = fake.table();
    n.game = gameParams(Game::euro);
    n.history = syntheticHistory(DrawFileKind::euro, 30, 9);
  }
  testing::FakePromptKit fake;
  Numidor n;
};

TEST_F(ListSections, DrawShowAsksAgainUntilTheDrawExists) {
  // One answer below the range, one empty, one just above the 30 draws, one that is no number,
  // then the upper bound itself, which must be accepted. That makes five questions and one page.
  fake.answers = {"0", "", "31", "abc", "30"};
  drawShow(n);
  ASSERT_EQ(fake.calls.size(), 6u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(fake.calls[std::size_t(i)].title, "tirage à afficher ......");
    // The second blank before 30 comes from numText.
    EXPECT_EQ(fake.calls[std::size_t(i)].text, "Quel tirage souhaitez vous afficher de 1 à  30 ...");
  }
  EXPECT_EQ(fake.calls[5].title, "Affichage d'un tirage");
  EXPECT_EQ(fake.calls[5].text, drawShowPage(n.history, n.game, 30));
}

TEST_F(ListSections, DrawShowWithNoDrawLeavesOnAnEmptyAnswer) {
  n.history = DrawHistory{};
  // With no draws, 1 is out of range and the question comes again; the empty answer then leaves.
  // Both calls are questions, and no page is shown.
  fake.answers = {"1", ""};
  drawShow(n);
  EXPECT_EQ(fake.calls.size(), 2u);
}

TEST_F(ListSections, EachListGoesToItsBox) {
  // outputTable draws its pie on the main screen, so a context and an open screen must exist
  // before the sections run.
  gfx::Context* ctx = gfx::createContext();
  gfx::openScreen(1200, 620);
  const gfx::Color blue = gfx::rgb(50, 100, 200);
  gfx::clear(blue);
  const struct {
    void (*section)(Numidor&);
    const char* title;
    int width;
  } cases[] = {{drawList, "Liste des tirages", 800},
               {gapList, "Affichage des ecarts sortis ", 800},
               {rankList, "Affichage des classements sortis", 800},
               {outputTable, "Tableau des Sorties", 1400}};
  for (const auto& c : cases) {
    // Cleared on each pass, so calls[0] is the current section's box.
    fake.calls.clear();
    c.section(n);
    ASSERT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(fake.calls[0].title, c.title);
    EXPECT_EQ(fake.calls[0].style, c.width);
  }
  // Relies on outputTable being the last case, as `calls` still holds its box here.
  EXPECT_EQ(fake.calls[0].text, outputTablePage(n.history, n.game));
  // The pie was drawn on the main screen under the report.
  EXPECT_NE(gfx::getPixel(gfx::screen(), 550, 280), blue);
  // A pixel near the lower left corner, away from the pie, must keep the background colour.
  EXPECT_EQ(gfx::getPixel(gfx::screen(), 10, 600), blue);
  gfx::destroyContext(ctx);
}

}  // namespace
}  // namespace numidor::lists
