// What the calculator benchmarks share: a checksum to show that the reference
// and the fast version gave the same answer, and elapsed seconds.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace numidor::bench {

// FNV-1a over whole values: equal sequences give equal sums.
class Checksum {
 public:
  Checksum& add(int64_t v) {
    h_ = (h_ ^ static_cast<uint64_t>(v)) * 1099511628211ull;
    return *this;
  }
  template <class Range>
  Checksum& addAll(const Range& values) {
    for (auto v : values) add(v);
    return *this;
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 1469598103934665603ull;
};

// The checksum of rows: each row's numbers, then its score.
template <class Row, class Numbers, class Score>
uint64_t rowsChecksum(const std::vector<Row>& rows, Numbers Row::*numbers, Score Row::*score) {
  Checksum sum;
  for (const Row& r : rows) sum.addAll(r.*numbers).add(r.*score);
  return sum.value();
}

inline double since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace numidor::bench
