#include "calculators/common/draw_sets.h"

#include <algorithm>

namespace numidor::calc {

DrawSets::DrawSets(std::span<const MainNumbers> draws, int numberMax)
    : words_(wordsFor(static_cast<int>(draws.size()))),
      drawCount_(static_cast<int>(draws.size())),
      numberMax_(std::max(numberMax, 0)),
      repeats_(static_cast<std::size_t>(numberMax_) + 1, 0) {
  // First pass: how many layers the data needs (1 unless a draw repeats a number).
  for (const MainNumbers& d : draws) {
    for (int32_t n : d) {
      if (n < 1 || n > numberMax_) continue;
      const int times = static_cast<int>(std::count(d.begin(), d.end(), n));
      repeats_[n] = std::max(repeats_[n], times);
      layers_ = std::max(layers_, times);
    }
  }
  sets_.assign(static_cast<std::size_t>(layers_) * (numberMax_ + 1) * words_, 0);
  for (int i = 0; i < drawCount_; ++i) {
    const MainNumbers& d = draws[i];
    for (int s = 0; s < 5; ++s) {
      const int32_t n = d[s];
      if (n < 1 || n > numberMax_) continue;
      // The j-th slot holding n (counted from the first) marks layer j.
      const int times = static_cast<int>(std::count(d.begin(), d.begin() + s + 1, n));
      uint64_t* row = &sets_[(static_cast<std::size_t>(times - 1) * (numberMax_ + 1) + n) * words_];
      row[i / 64] |= uint64_t{1} << (i % 64);
    }
  }
}

}  // namespace numidor::calc
