#include "numidor/combotests/expectation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace numidor::combotests {
namespace {

// Exact hypergeometric chance, computed in double here.
double choose(int n, int k) {
  if (k < 0 || n < k) return 0;
  double r = 1;
  for (int i = 0; i < k; ++i) r = r * (n - i) / (i + 1);
  return r;
}
double hit(int n, int k, int bigN) { return choose(n, k) * choose(bigN - n, 5 - k) / choose(bigN, 5); }

// Chance in percent that a ticket of n numbers and s stars wins a row:
// 2+ numbers with any stars, or 1 number with both stars.
double euroWin(int n, int s, int bigN) {
  const double q[3] = {choose(12 - s, 2) / 66, s * (12.0 - s) / 66, choose(s, 2) / 66};
  double p = hit(n, 1, bigN) * q[2];
  for (int k = 2; k <= 5; ++k) p += hit(n, k, bigN);
  return 100 * p;
}

TEST(Expectation, EuroMatchesTheExactChance) {
  struct Case { int n, s, bigN; };
  for (const Case c : {Case{5, 2, 50}, Case{5, 0, 50}, Case{5, 1, 50}, Case{10, 3, 50}, Case{1, 2, 50},
                       Case{7, 12, 50}, Case{4, 2, 49}}) {
    SCOPED_TRACE(testing::Message() << c.n << " numbers, " << c.s << " stars, N " << c.bigN);
    const double exact = euroWin(c.n, c.s, c.bigN);
    EXPECT_NEAR(expectationEuro(c.n, c.s, c.bigN), exact, exact * 2e-6 + 1e-9);
  }
  // Below two numbers only the row 1 number + 2 stars is left; with no star
  // it is gone too.
  EXPECT_EQ(expectationEuro(1, 0, 50), 0.0f);
  EXPECT_EQ(expectationEuro(0, 2, 50), 0.0f);
}

TEST(Expectation, EuroTopRowIsOneChanceInCombinationsTimes66) {
  // The only row that a 5 + 2 ticket and a 5 + 1 ticket differ on beyond
  // the star factors: check it survives summation in double.
  const double top = 100.0 / (choose(50, 5) * 66);
  const double rest = euroWin(5, 2, 50) - top;
  EXPECT_GT(top, 0);
  EXPECT_NEAR(expectationEuro(5, 2, 50) - static_cast<float>(rest), top, 1e-5);
}

TEST(Expectation, LotoWithAndWithoutTheChanceNumber) {
  struct Case { int n, c; };
  for (const Case k : {Case{5, 1}, Case{5, 0}, Case{8, 2}, Case{1, 1}, Case{49, 10}}) {
    SCOPED_TRACE(testing::Message() << k.n << " numbers, " << k.c << " chance numbers");
    double twoPlus = 0;
    for (int i = 2; i <= 5; ++i) twoPlus += hit(k.n, i, 49);
    const double all = twoPlus + (hit(k.n, 0, 49) + hit(k.n, 1, 49)) * k.c * 0.1;
    const LotoExpectation e = expectationLoto(k.n, k.c);
    EXPECT_NEAR(e.expectation, 100 * twoPlus, 100 * twoPlus * 2e-6 + 1e-9);
    EXPECT_NEAR(e.expectationAll, 100 * all, 100 * all * 2e-6 + 1e-9);
    if (k.c == 0) {
      EXPECT_EQ(e.expectationAll, e.expectation);
    }
  }
}

TEST(Expectation, EuroLeavesExpectationAllAsItWas) {
  Expectation out{1.0f, 42.0f};
  runExpectation(gameParams(Game::euro), 5, 2, out);
  EXPECT_EQ(out.expectationAll, 42.0f);
  EXPECT_EQ(out.expectation, expectationEuro(5, 2, 50));
  // Loto ignores numberMax: always 49.
  GameParams odd = gameParams(Game::superloto);
  odd.numberMax = 50;
  runExpectation(odd, 6, 1, out);
  EXPECT_EQ(out.expectation, expectationLoto(6, 1).expectation);
  EXPECT_EQ(out.expectationAll, expectationLoto(6, 1).expectationAll);
}

}  // namespace
}  // namespace numidor::combotests
