// Seeded random draws for the calculators' tests and benchmarks: five distinct
// main numbers 1..numberMax per draw.
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "calculators/common/draw_sets.h"

namespace numidor::calc {

inline std::vector<MainNumbers> randomDraws(int count, int numberMax, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<int32_t> all(static_cast<std::size_t>(numberMax));
  std::iota(all.begin(), all.end(), 1);
  std::vector<MainNumbers> draws(static_cast<std::size_t>(count));
  for (MainNumbers& d : draws) {
    for (int s = 0; s < 5; ++s) {
      std::uniform_int_distribution<int> pick(s, numberMax - 1);
      std::swap(all[s], all[pick(rng)]);
      d[s] = all[s];
    }
  }
  return draws;
}

// `size` distinct numbers of 1..numberMax in a random order.
inline std::vector<int32_t> randomPool(int size, int numberMax, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<int32_t> all(static_cast<std::size_t>(numberMax));
  std::iota(all.begin(), all.end(), 1);
  std::shuffle(all.begin(), all.end(), rng);
  all.resize(static_cast<std::size_t>(size));
  return all;
}

}  // namespace numidor::calc
