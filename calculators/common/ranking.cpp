/*
 * Counts how often each number occurs in a draw interval and orders the numbers by that count;
 * lateOrder and pool then derive reversed and shortened lists from the ranking.
 */
#include "calculators/common/ranking.h"

#include <algorithm>

namespace numidor::calc {

NumberRanking rankNumbers(std::span<const MainNumbers> interval, int numberMax) {
  NumberRanking r;
  r.numberMax = std::max(numberMax, 0);
  r.outings.assign(static_cast<std::size_t>(r.numberMax) + 1, 0);
  for (const MainNumbers& d : interval) {
    for (int32_t n : d) {
      // The range test drops the zeros of unfilled slots and keeps the index inside outings.
      if (n >= 1 && n <= r.numberMax) ++r.outings[n];
    }
  }
  // Selection as the calculators do it: ties go to the lower number.
  std::vector<int32_t> scratch = r.outings;
  r.ranked.reserve(r.numberMax);
  for (int p = 0; p < r.numberMax; ++p) {
    int32_t best = -1;
    int chosen = -1;
    for (int n = 1; n <= r.numberMax; ++n) {
      if (scratch[n] > best) {
        best = scratch[n];
        chosen = n;
      }
    }
    r.ranked.push_back(chosen);
    // Equal to the starting best, so a number already taken can't win again, while an undrawn one,
    // at 0, still can.
    scratch[chosen] = -1;
  }
  return r;
}

std::vector<int32_t> NumberRanking::lateOrder() const {
  return std::vector<int32_t>(ranked.rbegin(), ranked.rend());
}

std::vector<int32_t> NumberRanking::pool(const std::vector<int32_t>& order, int poolSize) {
  const std::size_t size = static_cast<std::size_t>(std::clamp(poolSize, 0, static_cast<int>(order.size())));
  return std::vector<int32_t>(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(size));
}

}  // namespace numidor::calc
