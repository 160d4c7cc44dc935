// The arithmetic at the bottom of the searches, in one version per kind of
// x86-64 processor: plain x86-64, with the popcount instruction, AVX2, and
// AVX-512 with its vector popcount. The searches ask for the best one the
// processor has (bestLeafKernel); tests ask for each one in turn. Every
// version gives the same numbers.
//
// Scores: for a candidate set of draws b, popcount(a ^ (b & u)) over the
// words, a being the draws with exactly m hits and u those with m or m - 1
// (adding the candidate moves a draw of u across).
#pragma once

#include <cstdint>

namespace numidor::calc {

enum class LeafKernel { generic, popcnt, avx2, avx512 };

bool leafKernelAvailable(LeafKernel kernel);
LeafKernel bestLeafKernel();
const char* leafKernelName(LeafKernel kernel);

// The score of each of `count` candidate sets rows[i] (any layout).
using ScoreKernel = void (*)(const uint64_t* a, const uint64_t* u, int words, const uint64_t* const* rows,
                             int count, int32_t* out);
// The version `kernel` names, or the plain one where the processor lacks it.
ScoreKernel scoreKernel(LeafKernel kernel);
void scoreLeavesWith(LeafKernel kernel, const uint64_t* a, const uint64_t* u, int words,
                     const uint64_t* const* rows, int count, int32_t* out);
void scoreLeaves(const uint64_t* a, const uint64_t* u, int words, const uint64_t* const* rows,
                 int count, int32_t* out);

// Rows below are `stride` words (a multiple of 8) starting on 64-byte
// boundaries (AlignedWords), the words past the draws zero. Planes are the
// bit-sliced hit counts of draw_sets.h, stored as p0, p1 and p2 one row apart.

// to = from plus one hit for each draw of b.
using PushKernel = void (*)(const uint64_t* from, uint64_t* to, const uint64_t* b, int stride);
PushKernel pushKernel(LeafKernel kernel, int stride);

// The last two numbers of the direct search, fused: every pair of pool
// positions from <= q < r < poolSize after the numbers whose hit counts
// `planes` hold, in enumeration order (q, then r).
struct LastTwoTask {
  const uint64_t* planes;
  const uint64_t* rows;  // draw sets of the pool, in pool order
  uint64_t* scratch;     // 2 * stride words for the kernels that want them
  int stride;
  int from;
  int poolSize;          // at most 65535
  int m;                 // 2..5
  // Only the pairs whose goodness (the score, or minus the score when `lower`)
  // is at least `bar` are reported.
  int64_t bar;
  bool lower;
};

struct LeafCandidate {
  uint32_t place;  // rank of the pair among all pairs of the task
  uint16_t q;
  uint16_t r;
  int32_t score;
};

// Writes the reported pairs in order to `out` (room for every pair) and returns their count.
using LastTwoKernel = int (*)(const LastTwoTask& task, LeafCandidate* out);
LastTwoKernel lastTwoKernel(LeafKernel kernel, int stride);

}  // namespace numidor::calc
