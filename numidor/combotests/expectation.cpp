#include "numidor/combotests/expectation.h"

#include <array>

#include "common/num_text.h"

namespace numidor::combotests {

namespace {

// C(n, k) as a falling product over k!, in single precision: 0 when n < k.
float binomial(int n, int k) {
  if (k < 0) return 0;
  float product = 1;
  float factorial = 1;
  for (int i = 0; i < k; ++i) {
    product *= static_cast<float>(n - i);
    factorial *= static_cast<float>(i + 1);
  }
  return product / factorial;
}

// P(k): exactly k of the n numbers among the 5 drawn from N.
float hitChance(int n, int k, int bigN) {
  return binomial(n, k) * binomial(bigN - n, 5 - k) / binomial(bigN, 5);
}

// 100 / (1 / p), with a probability of 0 contributing 0.
float percentOf(float p) { return p == 0.0f ? 0.0f : 100.0f / (1.0f / p); }
double percentOf(double p) { return p == 0.0 ? 0.0 : 100.0 / (1.0 / p); }

}  // namespace

float expectationEuro(int selCount, int selExtraCount, int numberMax) {
  const int n = selCount;
  const int s = selExtraCount;
  const float pairs = 12.0f * 11.0f / 2.0f;
  const float q0 = static_cast<float>((12 - s) * (11 - s)) / 2.0f / pairs;
  const float q1 = static_cast<float>(s * (12 - s)) / pairs;
  const float q2 = static_cast<float>(s * (s - 1)) / 2.0f / pairs;
  std::array<float, 6> p{};
  for (int k = 0; k <= 5; ++k) p[static_cast<std::size_t>(k)] = hitChance(n, k, numberMax);

  // Rows in the order of the result table; the last one, 5 numbers and 2
  // stars, is too small for single precision to keep its digits.
  float sum = 0;
  sum += percentOf(p[1] * q2);
  for (int k = 2; k <= 4; ++k) {
    const float pk = p[static_cast<std::size_t>(k)];
    sum += percentOf(pk * q0);
    sum += percentOf(pk * q1);
    sum += percentOf(pk * q2);
  }
  sum += percentOf(p[5] * q0);
  sum += percentOf(p[5] * q1);
  const double top = static_cast<double>(p[5]) * (static_cast<double>(s) * (s - 1) / 2.0 / 66.0);
  sum += static_cast<float>(percentOf(top));
  return sum;
}

LotoExpectation expectationLoto(int selCount, int chanceCount) {
  constexpr int bigN = 49;
  const double pc = chanceCount * 0.1;
  const double pn = 1.0 - chanceCount * 0.1;
  std::array<float, 6> p{};
  for (int k = 0; k <= 5; ++k) p[static_cast<std::size_t>(k)] = hitChance(selCount, k, bigN);

  LotoExpectation out;
  float sum = 0;
  for (int k = 2; k <= 5; ++k) {
    const double pk = p[static_cast<std::size_t>(k)];
    sum += static_cast<float>(percentOf(pk * pn));
    sum += static_cast<float>(percentOf(pk * pc));
  }
  out.expectation = sum;
  out.expectationAll = sum + static_cast<float>(percentOf(p[0] * pc)) +
                       static_cast<float>(percentOf(p[1] * pc));
  return out;
}

void runExpectation(const GameParams& game, int selCount, int selExtraCount, Expectation& out) {
  if (game.isEuro == 1.0f) {
    out.expectation = expectationEuro(selCount, selExtraCount, toInt(game.numberMax));
    return;
  }
  const LotoExpectation loto = expectationLoto(selCount, selExtraCount);
  out.expectation = loto.expectation;
  out.expectationAll = loto.expectationAll;
}

}  // namespace numidor::combotests
