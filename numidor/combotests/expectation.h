// The expectation subroutines: the percentage of draws in which a combination
// of n main numbers and s stars (Euromillion) or c chance numbers (Loto)
// would win a prize by pure chance.
//
// P(k), the chance that exactly k of the n numbers are among the 5 drawn, is
// C(n, k) C(N - n, 5 - k) / C(N, 5) with each coefficient a falling product
// over a factorial (so C(n, k) = 0 when n < k), in single precision.
#pragma once

#include "common/game.h"

namespace numidor::combotests {

// Euromillion, 2 stars drawn from 12: the 13 prize rows of the result table,
// each 100 x its probability, summed in table order. N = numberMax.
float expectationEuro(int selCount, int selExtraCount, int numberMax);

// Loto, N = 49 and 10 chance numbers, whatever numberMax holds.
struct LotoExpectation {
  float expectation = 0;     // 2 or more main numbers
  float expectationAll = 0;  // also the draws where only the chance number wins
};
LotoExpectation expectationLoto(int selCount, int chanceCount);

// What a section keeps: the Euromillion subroutine leaves expectationAll as
// it was.
struct Expectation {
  float expectation = 0;
  float expectationAll = 0;
};

// Runs the subroutine of the game (Euromillion when isEuro is 1, Loto
// otherwise) into `out`.
void runExpectation(const GameParams& game, int selCount, int selExtraCount, Expectation& out);

}  // namespace numidor::combotests
