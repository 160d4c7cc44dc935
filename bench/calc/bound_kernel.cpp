/*
 * Counts, for every k-number combination of a pool, the draws holding exactly m of its numbers,
 * and returns the best counts. boundKeptScores lays the draw bitsets out as aligned rows, splits
 * the search by the first two positions and starts the threads. Each thread takes such pairs from
 * a shared counter, adds one number per level through push and descend, and finishes in lastTwo,
 * which offers its scores to the thread's own Keeper. Only that counter is written by several
 * threads; the histograms are merged after the join.
 */
#include "bench/calc/bound_kernel.h"

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace numidor::calc::bench {
namespace {

constexpr int laneWords = 8;  // 64-bit words per 512-bit vector
constexpr int vectorsMax = 10;  // 5000 draws

// Scores that may still enter, behind a bar that rises as the table fills.
struct Keeper {
  int capacity;
  int32_t flip;    // 0 when higher is better, -1 when lower is (goodness = score or -score)
  int64_t barG;    // goodness a score needs
  // Scores counted at goodness barG or better; those of levels the bar has passed stay in hist but
  // leave this count.
  uint64_t held = 0;
  std::vector<uint64_t> hist;  // by score

  // A goodness whose score lies outside the histogram counts as 0, so the bar may start or move
  // beyond the possible scores.
  uint64_t at(int64_t g) const {
    const int64_t s = flip ? -g : g;
    return s >= 0 && s < static_cast<int64_t>(hist.size()) ? hist[static_cast<std::size_t>(s)] : 0;
  }
  __attribute__((noinline)) void add(int32_t s) {
    ++hist[static_cast<std::size_t>(s)];
    ++held;
    // The bar rises only once the scores strictly better than it fill the table. With capacity 3,
    // bar 5, two 5s and two 6s, another 6 makes held 5; 5 - 2 = 3, so held becomes 3 and the bar
    // 6.
    while (held - at(barG) >= static_cast<uint64_t>(capacity)) {
      held -= at(barG);
      ++barG;
    }
  }
  // Negates without a branch: with flip -1, a score of 7 becomes -8 + 1 = -7; with flip 0 it stays
  // 7.
  bool passes(int32_t s) const { return ((s ^ flip) - flip) >= barG; }
};

struct Job {
  // Each row must start on a 64-byte boundary, because the kernels use aligned loads.
  const uint64_t* sets;  // pool order, `vectors` * 8 words a row, zero padded
  int p;
  int k;
  int m;
  std::vector<std::pair<int, int>> tasks;  // the first two positions
  std::atomic<std::size_t> next{0};
};

// (The zero-masked forms: g++ 12 warns on the unmasked ones' undefined pass-through.)
__attribute__((target("avx512f"))) inline int64_t sumLanes(__m512i x) {
  // Folds the upper half onto the lower, then neighbouring 128-bit lanes, then the odd word onto
  // the even one, which leaves the total in word 0.
  x = _mm512_add_epi64(x, _mm512_maskz_shuffle_i64x2(0xFF, x, x, 0x4E));
  x = _mm512_add_epi64(x, _mm512_maskz_shuffle_i64x2(0xFF, x, x, 0xB1));
  x = _mm512_add_epi64(x, _mm512_maskz_unpackhi_epi64(0xFF, x, x));
  return x[0];
}

// Vector v of the planes h (rows W words apart) plus one hit for each draw of b.
__attribute__((target("avx512f"))) inline void added(const uint64_t* h, const uint64_t* b, int W, int v,
                                                     __m512i& q0, __m512i& q1, __m512i& q2) {
  const __m512i p0 = _mm512_load_si512(h + v * laneWords);
  const __m512i p1 = _mm512_load_si512(h + W + v * laneWords);
  const __m512i x = _mm512_load_si512(b + v * laneWords);
  // A ripple-carry add on 512 draws at once: a count of 3 (ones 1, twos 1, fours 0) plus a hit
  // carries twice and gives 4 (0, 0, 1). A carry out of the fours is dropped, so counts run modulo
  // 8.
  const __m512i c0 = _mm512_and_si512(p0, x);
  q0 = _mm512_xor_si512(p0, x);
  q1 = _mm512_xor_si512(p1, c0);
  q2 = _mm512_xor_si512(_mm512_load_si512(h + 2 * W + v * laneWords), _mm512_and_si512(p1, c0));
}

// Writes the new counts to a separate level, so the caller's planes stay intact for the next
// number it tries.
template <int V>
__attribute__((target("avx512f,avx512vpopcntdq"))) void push(const uint64_t* from, uint64_t* to,
                                                               const uint64_t* b) {
  constexpr int W = V * laneWords;
#pragma GCC unroll 16
  for (int v = 0; v < V; ++v) {
    __m512i q0, q1, q2;
    added(from, b, W, v, q0, q1, q2);
    _mm512_store_si512(to + v * laneWords, q0);
    _mm512_store_si512(to + W + v * laneWords, q1);
    _mm512_store_si512(to + 2 * W + v * laneWords, q2);
  }
}

// The last two numbers: positions q and r > q after the planes h of the others.
template <int V>
__attribute__((target("avx512f,avx512vpopcntdq"))) void lastTwo(const Job& job, const uint64_t* h, int from,
                                                                  Keeper& keep) {
  constexpr int W = V * laneWords;
  const int m = job.m;
  // A mask is all ones where m has a 0 bit, so plane xor mask is 1 where the count's bit equals
  // m's. For m = 3 the masks e0, e1, e2 are 0, 0, -1; the d masks do the same for m - 1.
  const __m512i e0 = _mm512_set1_epi64((m & 1) ? 0 : -1);
  const __m512i e1 = _mm512_set1_epi64((m & 2) ? 0 : -1);
  const __m512i e2 = _mm512_set1_epi64((m & 4) ? 0 : -1);
  const __m512i d0 = _mm512_set1_epi64(((m - 1) & 1) ? 0 : -1);
  const __m512i d1 = _mm512_set1_epi64(((m - 1) & 2) ? 0 : -1);
  const __m512i d2 = _mm512_set1_epi64(((m - 1) & 4) ? 0 : -1);
  for (int q = from; q <= job.p - 2; ++q) {
    const uint64_t* bq = job.sets + static_cast<std::size_t>(q) * W;
    __m512i a[V], u[V];
#pragma GCC unroll 16
    for (int v = 0; v < V; ++v) {
      __m512i q0, q1, q2;
      added(h, bq, W, v, q0, q1, q2);
      const __m512i x = _mm512_and_si512(_mm512_and_si512(_mm512_xor_si512(q2, e2), _mm512_xor_si512(q1, e1)),
                                         _mm512_xor_si512(q0, e0));
      const __m512i y = _mm512_and_si512(_mm512_and_si512(_mm512_xor_si512(q2, d2), _mm512_xor_si512(q1, d1)),
                                         _mm512_xor_si512(q0, d0));
      a[v] = x;
      u[v] = _mm512_or_si512(x, y);
    }
    for (int r = q + 1; r < job.p; ++r) {
      const uint64_t* br = job.sets + static_cast<std::size_t>(r) * W;
      // 0x6C is the truth table of a ^ (b & u). With m = 3, a draw at 2 hits that holds r becomes
      // 1, and one already at 3 that holds r becomes 0. Padding bits have no hits and add nothing.
      __m512i sum = _mm512_popcnt_epi64(_mm512_ternarylogic_epi64(_mm512_load_si512(br), a[0], u[0], 0x6C));
#pragma GCC unroll 16
      for (int v = 1; v < V; ++v) {
        sum = _mm512_add_epi64(sum, _mm512_popcnt_epi64(_mm512_ternarylogic_epi64(
                                        _mm512_load_si512(br + v * laneWords), a[v], u[v], 0x6C)));
      }
      const int32_t s = static_cast<int32_t>(sumLanes(sum));
      if (keep.passes(s)) keep.add(s);
    }
  }
}

// The depth is how many numbers are already chosen, and the planes of that many sit at depth * 3 *
// W.
template <int V>
void descend(const Job& job, uint64_t* planes, int depth, int from, Keeper& keep) {
  constexpr int W = V * laneWords;
  uint64_t* h = planes + static_cast<std::size_t>(depth) * 3 * W;
  if (depth == job.k - 2) {
    lastTwo<V>(job, h, from, keep);
    return;
  }
  // Leaves enough positions for the rest: with p = 49, k = 6 and depth 2, q stops at 45, and 46,
  // 47 and 48 complete the combination.
  for (int q = from; q <= job.p - (job.k - depth); ++q) {
    push<V>(h, h + 3 * W, job.sets + static_cast<std::size_t>(q) * W);
    descend<V>(job, planes, depth + 1, q + 1, keep);
  }
}

// 64-byte aligned words inside a vector.
uint64_t* aligned(std::vector<uint64_t>& v, std::size_t words) {
  // The spare 8 words cover the shift: an address 16 bytes past a boundary moves on by 48 bytes, 6
  // words. The result points into v, so v must outlive it and not be resized.
  v.assign(words + laneWords, 0);
  const auto at = reinterpret_cast<std::uintptr_t>(v.data());
  return v.data() + ((64 - at % 64) % 64) / sizeof(uint64_t);
}

template <int V>
void work(Job& job, Keeper& keep) {
  constexpr int W = V * laneWords;
  std::vector<uint64_t> storage;
  uint64_t* planes = aligned(storage, static_cast<std::size_t>(job.k) * 3 * W);
  for (;;) {
    // Relaxed order is enough, since the counter only hands out distinct indexes and the tasks are
    // complete before any thread starts.
    const std::size_t t = job.next.fetch_add(1, std::memory_order_relaxed);
    if (t >= job.tasks.size()) return;
    const auto [q0, q1] = job.tasks[t];
    std::fill_n(planes, 3 * W, 0);
    push<V>(planes, planes + 3 * W, job.sets + static_cast<std::size_t>(q0) * W);
    push<V>(planes + 3 * W, planes + 6 * W, job.sets + static_cast<std::size_t>(q1) * W);
    descend<V>(job, planes, 2, q1 + 1, keep);
  }
}

using Work = void (*)(Job&, Keeper&);
// Picks the instance compiled for this vector count: 6 selects work<6>. A count outside 1 to
// vectorsMax gives null.
template <int... V>
constexpr Work workFor(int vectors, std::integer_sequence<int, V...>) {
  Work w = nullptr;
  ((w = vectors == V + 1 ? work<V + 1> : w), ...);
  return w;
}

}  // namespace

// boundKeptScores does not ask this itself, so callers must do so first; without these
// instructions the kernel cannot execute.
bool boundKernelRuns() {
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq");
}

std::vector<int32_t> boundKeptScores(const std::vector<MainNumbers>& draws, const std::vector<int32_t>& pool,
                                     int k, int m, const KeepRule& rule, int threads) {
  const int p = static_cast<int>(pool.size());
  const int vectors = (wordsFor(static_cast<int>(draws.size())) + laneWords - 1) / laneWords;
  const Work work = workFor(vectors, std::make_integer_sequence<int, vectorsMax>{});
  // work enters descend at depth 2, so k must be at least 4 for the depth to meet k - 2.
  if (!work || k < 4 || p < k || m < 2 || m > 5) return {};
  const int W = vectors * laneWords;
  int numberMax = 0;
  for (int32_t n : pool) numberMax = std::max(numberMax, static_cast<int>(n));
  const DrawSets sets(draws, numberMax);
  std::vector<uint64_t> storage;
  Job job;
  uint64_t* rows = aligned(storage, static_cast<std::size_t>(p) * W);
  // Words beyond sets.words() keep the zeros from aligned.
  for (int q = 0; q < p; ++q) std::copy_n(sets.holding(pool[q]), sets.words(), rows + q * W);
  job.sets = rows;
  job.p = p;
  job.k = k;
  job.m = m;
  // Each combination belongs to exactly one task, that of its two lowest positions. For p = 49 and
  // k = 6 there are 44 + 43 + ... + 1 = 990 tasks.
  for (int a = 0; a <= p - k; ++a) {
    for (int b = a + 1; b <= p - k + 1; ++b) job.tasks.emplace_back(a, b);
  }

  const int32_t flip = rule.better == Better::higher ? 0 : -1;
  const int64_t fillG = rule.better == Better::higher ? rule.fillScore : -int64_t{rule.fillScore};
  // When the fill score may not enter, the bar starts one above it: a fill score of 0 then needs a
  // score of 1.
  const Keeper blank{rule.capacity, flip, fillG + (rule.fillScoreEnters ? 0 : 1), 0,
                     std::vector<uint64_t>(draws.size() + 1, 0)};
  // A keeper per thread needs no locks. Its bar rises on its own scores alone, so it turns away
  // only scores that this thread's better ones already crowd out.
  std::vector<Keeper> keepers(static_cast<std::size_t>(std::max(threads, 1)), blank);
  std::vector<std::thread> helpers;
  for (std::size_t i = 1; i < keepers.size(); ++i) helpers.emplace_back([&, i] { work(job, keepers[i]); });
  work(job, keepers[0]);
  for (std::thread& t : helpers) t.join();

  std::vector<uint64_t> hist(draws.size() + 1, 0);
  for (const Keeper& kp : keepers) {
    for (std::size_t s = 0; s < hist.size(); ++s) hist[s] += kp.hist[s];
  }
  std::vector<int32_t> kept;
  for (std::size_t i = 0; i < hist.size() && static_cast<int>(kept.size()) < rule.capacity; ++i) {
    // Walks from the best score to the worst. The list is full before it reaches a level where
    // some keeper turned scores away.
    const std::size_t s = flip ? i : hist.size() - 1 - i;
    for (uint64_t c = 0; c < hist[s] && static_cast<int>(kept.size()) < rule.capacity; ++c) {
      kept.push_back(static_cast<int32_t>(s));
    }
  }
  kept.resize(static_cast<std::size_t>(std::max(rule.capacity, 0)), rule.fillScore);
  return kept;
}

}  // namespace numidor::calc::bench
