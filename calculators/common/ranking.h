// Ranking of the numbers by their outings over a draw interval.
//
// Every number 1..numberMax gets a position: most outings first, equal counts in
// increasing number order (the selection scans upward and takes a number only
// on a strictly greater count). bestcombo and presencecalc combine the first
// poolSize positions; latecombo reads the ranking backwards, least frequent
// first (lateOrder).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "calculators/common/draw_sets.h"

namespace numidor::calc {

struct NumberRanking {
  int numberMax = 0;
  // outings[n], n = 1..numberMax (index 0 unused): slots 1..5 of the interval's
  // draws equal to n (the chance number and stars never count).
  std::vector<int32_t> outings;
  // ranked[p], p = 0..numberMax-1: the number at position p + 1.
  std::vector<int32_t> ranked;

  // The ranking read backwards: least frequent first.
  std::vector<int32_t> lateOrder() const;
  // The first `poolSize` numbers of an order, poolSize clamped to 0..numberMax.
  static std::vector<int32_t> pool(const std::vector<int32_t>& order, int poolSize);
};

// `interval` holds the draws rangeStart..rangeEnd (empty when the interval is).
NumberRanking rankNumbers(std::span<const MainNumbers> interval, int numberMax);

}  // namespace numidor::calc
