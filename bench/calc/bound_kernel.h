// The smallest search of its shape, for the benchmark only: what the direct
// search would cost with nothing but its arithmetic.
//
// The draws of each pool number are a bitset; the hit counts of every draw are
// carried down the enumeration bit-sliced in three planes; the last two levels
// are one loop nest whose operands stay in registers: for the (k-1)-th number
// the draws with exactly m hits (a) and with m or m-1 (u), then for each last
// number b one and/xor and a popcount, popcount(a ^ (b & u)). Of the scores it
// keeps only what the kept table's scores are: a histogram of the scores that
// can still enter, behind a bar that rises as better scores fill the table.
//
// AVX-512 with the vector popcount only; `boundKernelRuns` says whether the
// processor has them.
#pragma once

#include <cstdint>
#include <vector>

#include "calculators/common/draw_sets.h"
#include "calculators/common/kept_table.h"

namespace numidor::calc::bench {

bool boundKernelRuns();

// The scores of the table the search would keep (best first, padded with the
// fill score), from k numbers (4 or more) of `pool` over `draws` at presence
// rank m (2..5), on `threads` threads; empty when the sizes are outside its
// shape (more than 5000 draws). Clean draws only: a number twice in a draw is
// not counted twice.
std::vector<int32_t> boundKeptScores(const std::vector<MainNumbers>& draws, const std::vector<int32_t>& pool,
                                     int k, int m, const KeepRule& rule, int threads);

}  // namespace numidor::calc::bench
