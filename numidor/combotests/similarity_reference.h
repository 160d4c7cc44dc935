// The similarity search the plain way, kept as the reference the tests and
// the benchmark hold the search against: every pair of draws compared ball
// by ball, every pair of equal balls noted. Not part of the program.
#pragma once

#include <cmath>
#include <vector>

#include "numidor/combotests/similarity_search.h"

namespace numidor::combotests::reference {

inline std::vector<SimilarPair> plainSimilarPairs(const DrawHistory& h, int start, int end, int wanted,
                                                  const Progress& progress = {}) {
  std::vector<SimilarPair> pairs;
  const int stepLength = static_cast<int>(std::floor((end - start) / 100.0));
  int step = 0;
  float fraction = 0;
  for (int t1 = start; t1 < end; ++t1) {
    if (++step == stepLength) {
      step = 0;
      fraction += 0.01f;
    }
    if (progress) progress(fraction * 100 + 1);
    const DrawRecord& a = h.draw(t1);
    for (int t2 = t1 + 1; t2 <= end; ++t2) {
      const DrawRecord& b = h.draw(t2);
      SimilarPair pair{t1, t2, {}};
      for (int j = 1; j <= 5; ++j) {
        const float v = a.balls[static_cast<std::size_t>(j)];
        for (int m = 1; m <= 5; ++m) {
          if (b.balls[static_cast<std::size_t>(m)] == v) pair.common.push_back(v);
        }
      }
      if (static_cast<int>(pair.common.size()) >= wanted) {
        pairs.push_back(std::move(pair));
        if (static_cast<int>(pairs.size()) >= pairCap) return pairs;
      }
    }
  }
  return pairs;
}

}  // namespace numidor::combotests::reference
