/*
 * Checks the class studies on small hand-built histories, whose counts can be worked out on paper,
 * and on one synthetic history. The cases lead from the class members through window counts,
 * record gap and expected texts to the finished page. Vectors start at index 0 but draws at 1, so
 * mains[39] is draw 40.
 */
#include "numidor/stats/class_study.h"

#include <gtest/gtest.h>

#include "common/num_text.h"
#include "common/synthetic_draws.h"
#include "numidor/stats/stats_test_support.h"

namespace numidor::stats {
namespace {

using testing::contains;
using testing::historyOf;
using testing::repeated;

const GameParams loto = gameParams(Game::loto);
const GameParams euro = gameParams(Game::euro);

// The end value is included when a step lands on it; step must be positive for the loop to get
// there.
std::vector<int> range(int from, int to, int step = 1) {
  std::vector<int> out;
  for (int v = from; v <= to; v += step) out.push_back(v);
  return out;
}

// The edges are what tell the classes apart: 49 and 50 among the main numbers, and the split of
// the extras, after 5 in Loto and after 6 in Euromillion.
TEST(ClassStudy, MembersOfEachClassAndGame) {
  const std::vector<int> primes = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47};
  struct Case {
    NumberClass c;
    bool euroGame;
    std::vector<int> numbers, extras;
  } cases[] = {
      {NumberClass::prime, false, primes, {2, 3, 5, 7}},
      {NumberClass::prime, true, primes, {2, 3, 5, 7, 11}},
      {NumberClass::even, false, range(2, 48, 2), range(2, 10, 2)},
      {NumberClass::even, true, range(2, 50, 2), range(2, 12, 2)},
      {NumberClass::odd, false, range(1, 49, 2), range(1, 9, 2)},
      {NumberClass::odd, true, range(1, 49, 2), range(1, 11, 2)},
      {NumberClass::low, false, range(1, 25), range(1, 5)},
      {NumberClass::low, true, range(1, 25), range(1, 6)},
      {NumberClass::high, false, range(26, 49), range(6, 10)},
      {NumberClass::high, true, range(26, 50), range(7, 12)},
  };
  for (const Case& c : cases) {
    const combotests::PlayedCombo combo = classMembers(c.c, c.euroGame ? euro : loto);
    EXPECT_EQ(combo.numbers, c.numbers) << static_cast<int>(c.c) << " " << c.euroGame;
    EXPECT_EQ(combo.extras, c.extras) << static_cast<int>(c.c) << " " << c.euroGame;
  }
}

TEST(ClassStudy, WindowsCountEveryClassBall) {
  // The filler draw holds no prime, so the first three counts come from draws 34 and 40 alone.
  std::vector<std::array<int, 5>> mains = repeated({1, 4, 6, 8, 9}, 40);
  mains[39] = {2, 3, 5, 40, 42};  // three primes in the newest draw
  mains[33] = {2, 4, 6, 8, 10};   // one prime, 7 draws back
  const combotests::PlayedCombo primes = classMembers(NumberClass::prime, loto);
  const DrawHistory h = historyOf(mains);
  EXPECT_EQ(classCountInWindow(h, loto, primes.numbers, 30), 4);
  // Covers draws 31 to 40 and so takes in draw 34: 3 + 1 = 4. The window of 5 starts at draw 36
  // and misses it.
  EXPECT_EQ(classCountInWindow(h, loto, primes.numbers, 10), 4);
  EXPECT_EQ(classCountInWindow(h, loto, primes.numbers, 5), 3);
  // Five primes in every draw: the 30-draw count passes 30.
  const DrawHistory all = historyOf(repeated({2, 3, 5, 7, 11}, 30));
  EXPECT_EQ(classCountInWindow(all, loto, primes.numbers, 30), 150);
}

// The record by the rule: for every r from 50, scan back to the newest
// draw with a class number; greater or equal replaces.
ClassGapRecord recordLiteral(const DrawHistory& h, const std::vector<int>& numbers) {
  // Scans back anew for each r and reads h.ball directly, sharing neither the running latest draw
  // nor mainBall with classGapRecord.
  ClassGapRecord rec;
  for (int r = 50; r <= h.drawCount; ++r) {
    int gap = 0;
    // A gap of 0 does not tell whether the scan is over: a class number in draw r itself gives r -
    // r = 0, and the break below ends the scan then. If none turns up back to draw 1, the gap
    // stays 0, as in classGapRecord.
    for (int t = r; t >= 1 && gap == 0; --t) {
      bool found = false;
      for (int j = 1; j <= 5; ++j) {
        for (int v : numbers) found = found || static_cast<int>(h.ball(j, t)) == v;
      }
      if (found) {
        gap = r - t;
        break;
      }
    }
    if (gap >= rec.gap) rec = {gap, r + 1};
  }
  return rec;
}

TEST(ClassStudy, RecordGap) {
  const std::vector<int> high = classMembers(NumberClass::high, loto).numbers;
  const std::array<int, 5> low = {1, 2, 3, 4, 5}, withHigh = {1, 2, 3, 4, 30};
  // Each pair is the first and last draw, counted from 1 and both included, of a run without a
  // high number; the other draws hold 30.
  auto history = [&](int count, std::vector<std::pair<int, int>> lowRuns) {
    std::vector<std::array<int, 5>> mains = repeated(withHigh, count);
    for (auto [from, to] : lowRuns) {
      for (int t = from; t <= to; ++t) mains[static_cast<std::size_t>(t - 1)] = low;
    }
    return historyOf(mains);
  };
  // Draws 56 to 60 without a high number give 60 - 55 = 5, and draw 61 lies one past the history.
  // The runs 52 to 54 and 60 to 62 both measure 3, so the second wins with draw 63.
  struct Case {
    const char* what;
    DrawHistory h;
    int gap, draw;
  } cases[] = {
      {"fewer than 50 draws", history(49, {{40, 49}}), 0, 0},
      {"a class number in every draw", history(60, {}), 0, 61},
      {"the longest run still going", history(60, {{20, 22}, {56, 60}}), 5, 61},
      {"two equal runs: the newer", history(70, {{52, 54}, {60, 62}}), 3, 63},
      {"an older longer run, begun before draw 50", history(70, {{45, 55}, {60, 62}}), 11, 56},
  };
  for (const Case& c : cases) {
    const ClassGapRecord r = classGapRecord(c.h, loto, high);
    EXPECT_EQ(r.gap, c.gap) << c.what;
    EXPECT_EQ(r.draw, c.draw) << c.what;
  }
  // And on real-looking histories, for every class.
  const DrawHistory h = syntheticHistory(DrawFileKind::euro, 500, 21);
  for (NumberClass c : {NumberClass::prime, NumberClass::even, NumberClass::odd, NumberClass::low,
                        NumberClass::high}) {
    const std::vector<int> numbers = classMembers(c, euro).numbers;
    const ClassGapRecord mine = classGapRecord(h, euro, numbers), literal = recordLiteral(h, numbers);
    EXPECT_EQ(mine.gap, literal.gap) << static_cast<int>(c);
    // The draw shows which of several equal gaps won, which the gap alone would not.
    EXPECT_EQ(mine.draw, literal.draw) << static_cast<int>(c);
  }
}

TEST(ClassStudy, ExpectedCounts) {
  // Narrows to float before the text is made, as the tested code does, so the digits agree.
  auto nt = [](double v) { return numText(static_cast<float>(v)); };
  // The chance row comes first in texts but stays out of the sums: for even, 332 + 318 + 138 plus
  // two single values, without the 500.
  struct Case {
    const char* what;
    NumberClass c;
    const GameParams& game;
    int n;
    std::vector<std::string> texts;
  } cases[] = {
      {"Loto primes: row 6 left out of the total", NumberClass::prime, loto, 1000,
       {" 400", " 329", " 133", " 24", numTextDouble(1000.0 / 1058), numTextDouble(1000.0 / 1587),
        nt(329 + 133 + 24 + 1000.0 / 1058)}},
      {"Loto even: single factors, row 6 in the total", NumberClass::even, loto, 1000,
       {" 500", " 332", " 318", " 138", nt(1000 * 0.011144544745347151), nt(1000 * 0.011144544745347151),
        nt(332 + 318 + 138 + 2 * static_cast<double>(static_cast<float>(1000 * 0.011144544745347151)))}},
      {"Loto high keeps its own 4-number rate", NumberClass::high, loto, 1000,
       {" 500", " 332", " 318", " 139", nt(1000 * 0.011144544745347151), nt(1000 * 0.011144544745347151),
        nt(332 + 318 + 139 + 2 * static_cast<double>(static_cast<float>(1000 * 0.011144544745347151)))}},
  };
  for (const Case& c : cases) EXPECT_EQ(classExpectedTexts(c.c, c.game, c.n), c.texts) << c.what;

  // Euromillion: 13 rows, then the total; the top row is 0 below 0.1.
  struct Top {
    // The top row's divisor depends on the class: 3880 for prime, 219 for even, 146 for odd. So 14
    // / 146, about 0.096, shows 0, while 15 / 146 passes the limit.
    NumberClass c;
    int n;
    const char* top;
  } tops[] = {{NumberClass::prime, 387, " 0"}, {NumberClass::prime, 388, " .1"}, {NumberClass::even, 21, " 0"},
              {NumberClass::odd, 14, " 0"},     {NumberClass::odd, 15, " .1027397"}};
  for (const Top& t : tops) {
    const std::vector<std::string> texts = classExpectedTexts(t.c, euro, t.n);
    // Stops the test on a wrong size, since texts[12] would read past the end of a shorter vector.
    ASSERT_EQ(texts.size(), 14u);
    EXPECT_EQ(texts[12], t.top) << t.n;
  }
  const std::vector<std::string> prime = classExpectedTexts(NumberClass::prime, euro, 1900);
  EXPECT_EQ(prime[10], " .7344414379590259");  // 1900 / 2587, double text
  EXPECT_EQ(prime[0], " 128");                  // 1900 x 6.74 / 100 = 128.06
  // Percent rows enter as whole numbers, the two divisor rows in double precision, and the top row
  // after narrowing to float.
  const double total = 128 + 168 + 336 + 112 + 66 + 132 + 44 + 11 + 23 + 7 + 1900.0 / 2587 + 1900.0 / 1293 +
                       static_cast<double>(static_cast<float>(1900.0 / 3880));
  EXPECT_EQ(prime[13], nt(total));
}

TEST(ClassStudy, LotoPageOfThePrimes) {
  // Draw 29: five primes and chance 3 (row 6 only); draw 30: three primes
  // and chance 2 (rows "3 numéros" and "Numéro Chance").
  std::vector<std::array<int, 5>> mains = repeated({1, 4, 6, 8, 9}, 30);
  std::vector<std::vector<int>> extras(30, {1});
  mains[28] = {2, 3, 5, 7, 11};
  extras[28] = {3};
  mains[29] = {2, 3, 5, 40, 42};
  extras[29] = {2};
  const DrawHistory h = historyOf(mains, extras);
  // Both draws with primes lie in the last five, so each window counts 5 + 3 = 8. The record stays
  // 0 at draw 0 because 30 draws end before draw 50. Played are 15 x 30 = 450 numbers and 4 x 30 =
  // 120 chance numbers.
  const std::string page = classStudyPage(NumberClass::prime, h, loto);
  const char* expected[] = {
      "<p>ETUDE SUR LES NOMBRES PREMIERS<br><br> <br> Il y a 15 Nombres premiers  . Ce sont les numéros :<br> ",
      "Lors des 30 derniers tirages   8 nombres premiers ont été tirés pour une espérance mathématique de  "
      "45.91837<br> <br> Lors des 10 derniers tirages   8 nombres premiers ont été tirés pour une espérance "
      "mathématique de  15.30612<br> <br> Lors des 5 derniers tirages   8 nombres premiers ont été tirés pour une "
      "espérance mathématique de  7.653061<br> <br> ",
      "L'écart record de la combinaison des nombres premiers est de  0au tirage  0<br> <br> <br> ",
      "Numéros Chance : 2, 3, 5, 7 <br> <br> <br>  8 numéros trouvé(s) sur  450 joués<br> <br>  2 Numéros chance "
      "trouvé(s) sur  120 joués<br> <br> <TABLE BORDER=>",
      "<td>Pour une espérance Mathématique de </td><TR><Td>Numéro Chance</Td><TD>sorti   1 fois </TD><TD>EM=   12  "
      "</Td><TR><Td>2 numéros</Td><TD>sorti   0 fois </TD><TD>EM=   9  </Td><TR>",
      "<Td>3 numéros</Td><TD>sorti   1 fois </TD>",
      "<Td>5 numéros + N Chance </Td><TD>sorti   1 fois </TD>",
      "<Td>Au total sans le numéro Chance</Td><TD>sorti   2 fois </TD>",
  };
  for (const char* text : expected) EXPECT_TRUE(contains(page, text)) << text;
  EXPECT_TRUE(page.ends_with("  </Td><TR></TABLE><br><br>"));

  // No draw here holds five even numbers, so the last Loto row counts 0. Its caption lacks the
  // blank that the primes' caption has after "Chance".
  const std::string even = classStudyPage(NumberClass::even, h, loto);
  EXPECT_TRUE(contains(even, "<Td>5 numéros + N Chance</Td><TD>sorti   0 fois </TD>"));
  EXPECT_TRUE(contains(even, "<Td>Au total sans le N Chance</Td>"));
}

}  // namespace
}  // namespace numidor::stats
