// Scores of the last level of a search: for each candidate set of draws b,
// popcount(a ^ (b & u)) over the words, a being the draws with exactly m hits
// and u those with m or m - 1 (adding the candidate moves a draw of u across).
// Kernels for plain x86-64, for the popcount instruction and for AVX-512's
// vector popcount; scoreLeaves uses the best one the processor has.
#pragma once

#include <cstdint>

namespace numidor::calc {

enum class LeafKernel { generic, popcnt, avx512 };

bool leafKernelAvailable(LeafKernel kernel);
LeafKernel bestLeafKernel();

void scoreLeavesWith(LeafKernel kernel, const uint64_t* a, const uint64_t* u, int words,
                     const uint64_t* const* rows, int count, int32_t* out);

void scoreLeaves(const uint64_t* a, const uint64_t* u, int words, const uint64_t* const* rows,
                 int count, int32_t* out);

// The a and u of a node, straight from its parent's hit planes (p0, p1, p2)
// and the set b of the number the node adds: a = exactly m hits, u = a or
// exactly m - 1. exact and below are the xor patterns of m and m - 1
// (draw_sets.h); below is null when m - 1 is no count.
void nodeMasksWith(LeafKernel kernel, const uint64_t* p0, const uint64_t* p1, const uint64_t* p2,
                   const uint64_t* b, int words, const uint64_t* exact, const uint64_t* below,
                   uint64_t* a, uint64_t* u);
void nodeMasks(const uint64_t* p0, const uint64_t* p1, const uint64_t* p2, const uint64_t* b,
               int words, const uint64_t* exact, const uint64_t* below, uint64_t* a, uint64_t* u);

}  // namespace numidor::calc
