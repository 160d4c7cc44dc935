// Plain reference versions of the direct search and of the extension of a
// stored list, written as the calculators' loops: every combination compares
// its numbers with the five main numbers of every draw, and the kept table is
// an array of rows shifted down on each insertion. Slow by design: the tests
// and the benchmarks hold the fast versions against them.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

#include "calculators/common/draw_sets.h"
#include "calculators/common/kept_table.h"

namespace numidor::calc {

struct PlainRow {
  std::vector<int32_t> numbers;  // k numbers, ascending; zeros for a row nothing filled
  int32_t score = 0;

  bool operator==(const PlainRow&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const PlainRow& row) {
  for (int32_t n : row.numbers) os << n << ' ';
  return os << '=' << row.score;
}

std::vector<PlainRow> referenceSearch(std::span<const MainNumbers> draws,
                                      std::span<const int32_t> pool, int comboSize,
                                      int presenceRank, const KeepRule& rule);

// `reentries` (when given) counts the combinations that entered the table
// again after they had dropped out of it.
std::vector<PlainRow> referenceExtension(std::span<const MainNumbers> draws,
                                         std::span<const std::vector<int32_t>> entries,
                                         int numberMax, int presenceRank, const KeepRule& rule,
                                         int* reentries = nullptr);

// The fast search's rows in the same form.
std::vector<PlainRow> plainRows(std::span<const KeptRow> rows, int comboSize);

}  // namespace numidor::calc
