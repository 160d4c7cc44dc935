#include "calculators/common/leaf_score.h"

#include <array>
#include <cstddef>
#include <utility>

#include "calculators/common/draw_sets.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define NUMIDOR_POPCNT __attribute__((target("popcnt")))
#define NUMIDOR_AVX2 __attribute__((target("avx2,popcnt")))
#define NUMIDOR_AVX512 __attribute__((target("avx512f,avx512vpopcntdq,popcnt")))
#endif

namespace numidor::calc {

namespace {

// Row sizes with a kernel of their own (operands in registers): up to 10
// vectors of 8 words, 5120 draws. Longer rows take the loop over words.
constexpr int fixedVectorsMax = 10;

// The loops over words. Inlined into each caller, they take its instruction
// set: the popcount instruction where the caller has it.
#define NUMIDOR_INLINE inline __attribute__((always_inline))

NUMIDOR_INLINE void scoreLeavesLoop(const uint64_t* a, const uint64_t* u, int words, const uint64_t* const* rows,
                                    int count, int32_t* out) {
  for (int i = 0; i < count; ++i) {
    const uint64_t* b = rows[i];
    int32_t s = 0;
    for (int w = 0; w < words; ++w) s += __builtin_popcountll(a[w] ^ (b[w] & u[w]));
    out[i] = s;
  }
}

NUMIDOR_INLINE void pushLoop(const uint64_t* from, uint64_t* to, const uint64_t* b, int stride) {
  for (int w = 0; w < stride; ++w) {
    const uint64_t p0 = from[w], p1 = from[stride + w], p2 = from[2 * stride + w];
    const uint64_t c0 = p0 & b[w];
    to[w] = p0 ^ b[w];
    to[stride + w] = p1 ^ c0;
    to[2 * stride + w] = p2 ^ (p1 & c0);
  }
}

NUMIDOR_INLINE int lastTwoLoop(const LastTwoTask& t, LeafCandidate* out) {
  const int W = t.stride;
  const uint64_t* p0 = t.planes;
  const uint64_t* p1 = p0 + W;
  const uint64_t* p2 = p1 + W;
  uint64_t* a = t.scratch;
  uint64_t* u = a + W;
  const CountPattern e = countPattern(t.m);
  const CountPattern d = countPattern(t.m - 1);
  const int64_t flip = t.lower ? -1 : 0;
  int n = 0;
  uint32_t place = 0;
  for (int q = t.from; q <= t.poolSize - 2; ++q) {
    const uint64_t* b = t.rows + static_cast<std::size_t>(q) * W;
    for (int w = 0; w < W; ++w) {
      const uint64_t c0 = p0[w] & b[w];
      const uint64_t q0 = p0[w] ^ b[w];
      const uint64_t q1 = p1[w] ^ c0;
      const uint64_t q2 = p2[w] ^ (p1[w] & c0);
      const uint64_t x = (q2 ^ e.x[2]) & (q1 ^ e.x[1]) & (q0 ^ e.x[0]);
      a[w] = x;
      u[w] = x | ((q2 ^ d.x[2]) & (q1 ^ d.x[1]) & (q0 ^ d.x[0]));
    }
    for (int r = q + 1; r < t.poolSize; ++r, ++place) {
      const uint64_t* br = t.rows + static_cast<std::size_t>(r) * W;
      int32_t s = 0;
      for (int w = 0; w < W; ++w) s += __builtin_popcountll(a[w] ^ (br[w] & u[w]));
      if (((s ^ flip) - flip) >= t.bar) {
        out[n++] = LeafCandidate{place, static_cast<uint16_t>(q), static_cast<uint16_t>(r), s};
      }
    }
  }
  return n;
}

void genericScore(const uint64_t* a, const uint64_t* u, int words, const uint64_t* const* rows, int count,
                  int32_t* out) {
  scoreLeavesLoop(a, u, words, rows, count, out);
}
void genericPush(const uint64_t* from, uint64_t* to, const uint64_t* b, int stride) {
  pushLoop(from, to, b, stride);
}
int genericLastTwo(const LastTwoTask& t, LeafCandidate* out) { return lastTwoLoop(t, out); }

#if defined(__x86_64__)
NUMIDOR_POPCNT void popcntScore(const uint64_t* a, const uint64_t* u, int words, const uint64_t* const* rows,
                                int count, int32_t* out) {
  scoreLeavesLoop(a, u, words, rows, count, out);
}
NUMIDOR_POPCNT int popcntLastTwo(const LastTwoTask& t, LeafCandidate* out) { return lastTwoLoop(t, out); }

// ---- AVX2: 256-bit vectors, popcount by nibble look-up.

NUMIDOR_AVX2 inline __m256i byteCounts(__m256i x) {
  const __m256i table = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4,  //
                                         0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4);
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  return _mm256_add_epi8(_mm256_shuffle_epi8(table, _mm256_and_si256(x, nibble)),
                         _mm256_shuffle_epi8(table, _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble)));
}

NUMIDOR_AVX2 inline int64_t sumLanes(__m256i x) {
  const __m128i s = _mm_add_epi64(_mm256_castsi256_si128(x), _mm256_extracti128_si256(x, 1));
  return _mm_cvtsi128_si64(s) + _mm_extract_epi64(s, 1);
}

NUMIDOR_AVX2 inline __m256i load(const uint64_t* at) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(at));
}

// All ones where bit `bit` of count is 0: xor-ing a plane with it and and-ing
// the three gives the draws with exactly `count` hits (countPattern).
NUMIDOR_AVX2 inline __m256i bitMask256(int count, int bit) {
  return _mm256_set1_epi64x(((count >> bit) & 1) ? 0 : -1);
}

template <int V>
NUMIDOR_AVX2 void avx2Push(const uint64_t* from, uint64_t* to, const uint64_t* b, int) {
  constexpr int W = 8 * V;
#pragma GCC unroll 32
  for (int c = 0; c < 2 * V; ++c) {
    const __m256i p0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(from + 4 * c));
    const __m256i p1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(from + W + 4 * c));
    const __m256i p2 = _mm256_load_si256(reinterpret_cast<const __m256i*>(from + 2 * W + 4 * c));
    const __m256i x = _mm256_load_si256(reinterpret_cast<const __m256i*>(b + 4 * c));
    const __m256i c0 = _mm256_and_si256(p0, x);
    _mm256_store_si256(reinterpret_cast<__m256i*>(to + 4 * c), _mm256_xor_si256(p0, x));
    _mm256_store_si256(reinterpret_cast<__m256i*>(to + W + 4 * c), _mm256_xor_si256(p1, c0));
    _mm256_store_si256(reinterpret_cast<__m256i*>(to + 2 * W + 4 * c),
                       _mm256_xor_si256(p2, _mm256_and_si256(p1, c0)));
  }
}

template <int V>
NUMIDOR_AVX2 int avx2LastTwo(const LastTwoTask& t, LeafCandidate* out) {
  constexpr int W = 8 * V;
  constexpr int C = 2 * V;  // byte counts of at most 8 * C stay below 256
  const __m256i e0 = bitMask256(t.m, 0), e1 = bitMask256(t.m, 1), e2 = bitMask256(t.m, 2);
  const __m256i d0 = bitMask256(t.m - 1, 0), d1 = bitMask256(t.m - 1, 1), d2 = bitMask256(t.m - 1, 2);
  const int64_t flip = t.lower ? -1 : 0;
  int n = 0;
  uint32_t place = 0;
  for (int q = t.from; q <= t.poolSize - 2; ++q) {
    const uint64_t* b = t.rows + static_cast<std::size_t>(q) * W;
    __m256i a[C], u[C];
#pragma GCC unroll 32
    for (int c = 0; c < C; ++c) {
      const __m256i p0 = load(t.planes + 4 * c), p1 = load(t.planes + W + 4 * c);
      const __m256i p2 = load(t.planes + 2 * W + 4 * c), x = load(b + 4 * c);
      const __m256i c0 = _mm256_and_si256(p0, x);
      const __m256i q0 = _mm256_xor_si256(p0, x);
      const __m256i q1 = _mm256_xor_si256(p1, c0);
      const __m256i q2 = _mm256_xor_si256(p2, _mm256_and_si256(p1, c0));
      a[c] = _mm256_and_si256(_mm256_and_si256(_mm256_xor_si256(q2, e2), _mm256_xor_si256(q1, e1)),
                              _mm256_xor_si256(q0, e0));
      u[c] = _mm256_or_si256(a[c], _mm256_and_si256(_mm256_and_si256(_mm256_xor_si256(q2, d2),
                                                                      _mm256_xor_si256(q1, d1)),
                                                     _mm256_xor_si256(q0, d0)));
    }
    for (int r = q + 1; r < t.poolSize; ++r, ++place) {
      const uint64_t* br = t.rows + static_cast<std::size_t>(r) * W;
      __m256i bytes = _mm256_setzero_si256();
#pragma GCC unroll 32
      for (int c = 0; c < C; ++c) {
        const __m256i x = _mm256_xor_si256(a[c], _mm256_and_si256(load(br + 4 * c), u[c]));
        bytes = _mm256_add_epi8(bytes, byteCounts(x));
      }
      const int32_t s = static_cast<int32_t>(sumLanes(_mm256_sad_epu8(bytes, _mm256_setzero_si256())));
      if (((s ^ flip) - flip) >= t.bar) {
        out[n++] = LeafCandidate{place, static_cast<uint16_t>(q), static_cast<uint16_t>(r), s};
      }
    }
  }
  return n;
}

// ---- AVX-512 with the vector popcount.

// The sum of the eight lanes. (Zero-masked shuffles: g++ 12 warns on the
// undefined pass-through of the unmasked ones.)
NUMIDOR_AVX512 inline int64_t sumLanes(__m512i x) {
  x = _mm512_add_epi64(x, _mm512_maskz_shuffle_i64x2(0xFF, x, x, 0x4E));
  x = _mm512_add_epi64(x, _mm512_maskz_shuffle_i64x2(0xFF, x, x, 0xB1));
  x = _mm512_add_epi64(x, _mm512_maskz_unpackhi_epi64(0xFF, x, x));
  return x[0];
}

NUMIDOR_AVX512 inline __m512i bitMask512(int count, int bit) {
  return _mm512_set1_epi64(((count >> bit) & 1) ? 0 : -1);
}

NUMIDOR_AVX512 void avx512Score(const uint64_t* a, const uint64_t* u, int words, const uint64_t* const* rows,
                                int count, int32_t* out) {
  for (int i = 0; i < count; ++i) {
    const uint64_t* b = rows[i];
    __m512i sum = _mm512_setzero_si512();
    for (int w = 0; w < words; w += 8) {
      const __mmask8 lanes = words - w >= 8 ? static_cast<__mmask8>(0xFF)
                                            : static_cast<__mmask8>((1u << (words - w)) - 1);
      const __m512i x = _mm512_ternarylogic_epi64(_mm512_maskz_loadu_epi64(lanes, a + w),
                                                  _mm512_maskz_loadu_epi64(lanes, b + w),
                                                  _mm512_maskz_loadu_epi64(lanes, u + w), 0x78);
      sum = _mm512_add_epi64(sum, _mm512_popcnt_epi64(x));
    }
    out[i] = static_cast<int32_t>(sumLanes(sum));
  }
}

template <int V>
NUMIDOR_AVX512 void avx512Push(const uint64_t* from, uint64_t* to, const uint64_t* b, int) {
  constexpr int W = 8 * V;
#pragma GCC unroll 16
  for (int v = 0; v < V; ++v) {
    const __m512i p0 = _mm512_load_si512(from + 8 * v);
    const __m512i p1 = _mm512_load_si512(from + W + 8 * v);
    const __m512i p2 = _mm512_load_si512(from + 2 * W + 8 * v);
    const __m512i x = _mm512_load_si512(b + 8 * v);
    const __m512i c0 = _mm512_and_si512(p0, x);
    _mm512_store_si512(to + 8 * v, _mm512_xor_si512(p0, x));
    _mm512_store_si512(to + W + 8 * v, _mm512_xor_si512(p1, c0));
    _mm512_store_si512(to + 2 * W + 8 * v, _mm512_xor_si512(p2, _mm512_and_si512(p1, c0)));
  }
}

// a and u of the next-to-last number stay in registers across its last numbers;
// a leaf is one load, one and/xor and one popcount a vector.
template <int V>
NUMIDOR_AVX512 int avx512LastTwo(const LastTwoTask& t, LeafCandidate* out) {
  constexpr int W = 8 * V;
  const __m512i e0 = bitMask512(t.m, 0), e1 = bitMask512(t.m, 1), e2 = bitMask512(t.m, 2);
  const __m512i d0 = bitMask512(t.m - 1, 0), d1 = bitMask512(t.m - 1, 1), d2 = bitMask512(t.m - 1, 2);
  const int64_t flip = t.lower ? -1 : 0;
  int n = 0;
  uint32_t place = 0;
  for (int q = t.from; q <= t.poolSize - 2; ++q) {
    const uint64_t* b = t.rows + static_cast<std::size_t>(q) * W;
    __m512i a[V], u[V];
#pragma GCC unroll 16
    for (int v = 0; v < V; ++v) {
      const __m512i p0 = _mm512_load_si512(t.planes + 8 * v);
      const __m512i p1 = _mm512_load_si512(t.planes + W + 8 * v);
      const __m512i p2 = _mm512_load_si512(t.planes + 2 * W + 8 * v);
      const __m512i x = _mm512_load_si512(b + 8 * v);
      const __m512i c0 = _mm512_and_si512(p0, x);
      const __m512i q0 = _mm512_xor_si512(p0, x);
      const __m512i q1 = _mm512_xor_si512(p1, c0);
      const __m512i q2 = _mm512_xor_si512(p2, _mm512_and_si512(p1, c0));
      a[v] = _mm512_and_si512(_mm512_and_si512(_mm512_xor_si512(q2, e2), _mm512_xor_si512(q1, e1)),
                              _mm512_xor_si512(q0, e0));
      u[v] = _mm512_or_si512(a[v], _mm512_and_si512(_mm512_and_si512(_mm512_xor_si512(q2, d2),
                                                                      _mm512_xor_si512(q1, d1)),
                                                     _mm512_xor_si512(q0, d0)));
    }
    for (int r = q + 1; r < t.poolSize; ++r, ++place) {
      const uint64_t* br = t.rows + static_cast<std::size_t>(r) * W;
      // a ^ (b & u) as a function of (b, a, u), 0x6C: the loaded b's register
      // takes the result, so a and u are not copied first.
      __m512i sum = _mm512_popcnt_epi64(_mm512_ternarylogic_epi64(_mm512_load_si512(br), a[0], u[0], 0x6C));
#pragma GCC unroll 16
      for (int v = 1; v < V; ++v) {
        sum = _mm512_add_epi64(sum, _mm512_popcnt_epi64(_mm512_ternarylogic_epi64(
                                        _mm512_load_si512(br + 8 * v), a[v], u[v], 0x6C)));
      }
      const int32_t s = static_cast<int32_t>(sumLanes(sum));
      if (((s ^ flip) - flip) >= t.bar) {
        out[n++] = LeafCandidate{place, static_cast<uint16_t>(q), static_cast<uint16_t>(r), s};
      }
    }
  }
  return n;
}

template <int... I>
constexpr std::array<LastTwoKernel, sizeof...(I)> avx512LastTwos(std::integer_sequence<int, I...>) {
  return {&avx512LastTwo<I + 1>...};
}
template <int... I>
constexpr std::array<LastTwoKernel, sizeof...(I)> avx2LastTwos(std::integer_sequence<int, I...>) {
  return {&avx2LastTwo<I + 1>...};
}
template <int... I>
constexpr std::array<PushKernel, sizeof...(I)> avx512Pushes(std::integer_sequence<int, I...>) {
  return {&avx512Push<I + 1>...};
}
template <int... I>
constexpr std::array<PushKernel, sizeof...(I)> avx2Pushes(std::integer_sequence<int, I...>) {
  return {&avx2Push<I + 1>...};
}
#endif

using ScoreKernel = void (*)(const uint64_t*, const uint64_t*, int, const uint64_t* const*, int, int32_t*);

ScoreKernel scoreKernelOf(LeafKernel kernel) {
#if defined(__x86_64__)
  switch (kernel) {
    case LeafKernel::avx512: return avx512Score;
    case LeafKernel::avx2:  // the words are few here: the popcount instruction does
    case LeafKernel::popcnt: return popcntScore;
    case LeafKernel::generic: break;
  }
#else
  (void)kernel;
#endif
  return genericScore;
}

LeafKernel usable(LeafKernel kernel) { return leafKernelAvailable(kernel) ? kernel : LeafKernel::generic; }

}  // namespace

bool leafKernelAvailable(LeafKernel kernel) {
#if defined(__x86_64__)
  switch (kernel) {
    case LeafKernel::generic: return true;
    case LeafKernel::popcnt: return __builtin_cpu_supports("popcnt");
    case LeafKernel::avx2: return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    case LeafKernel::avx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq") &&
             __builtin_cpu_supports("popcnt");
  }
  return false;
#else
  return kernel == LeafKernel::generic;
#endif
}

LeafKernel bestLeafKernel() {
  static const LeafKernel best = leafKernelAvailable(LeafKernel::avx512) ? LeafKernel::avx512
                                 : leafKernelAvailable(LeafKernel::avx2) ? LeafKernel::avx2
                                 : leafKernelAvailable(LeafKernel::popcnt) ? LeafKernel::popcnt
                                                                           : LeafKernel::generic;
  return best;
}

const char* leafKernelName(LeafKernel kernel) {
  switch (kernel) {
    case LeafKernel::generic: return "generic";
    case LeafKernel::popcnt: return "popcnt";
    case LeafKernel::avx2: return "avx2";
    case LeafKernel::avx512: return "avx512";
  }
  return "?";
}

void scoreLeavesWith(LeafKernel kernel, const uint64_t* a, const uint64_t* u, int words,
                     const uint64_t* const* rows, int count, int32_t* out) {
  scoreKernelOf(usable(kernel))(a, u, words, rows, count, out);
}

void scoreLeaves(const uint64_t* a, const uint64_t* u, int words, const uint64_t* const* rows,
                 int count, int32_t* out) {
  static const ScoreKernel kernel = scoreKernelOf(bestLeafKernel());
  kernel(a, u, words, rows, count, out);
}

PushKernel pushKernel(LeafKernel kernel, int stride) {
#if defined(__x86_64__)
  const int v = stride / 8;
  if (v >= 1 && v <= fixedVectorsMax) {
    static constexpr auto seq = std::make_integer_sequence<int, fixedVectorsMax>{};
    static constexpr auto wide = avx512Pushes(seq);
    static constexpr auto half = avx2Pushes(seq);
    switch (usable(kernel)) {
      case LeafKernel::avx512: return wide[v - 1];
      case LeafKernel::avx2: return half[v - 1];
      default: break;
    }
  }
#else
  (void)kernel;
  (void)stride;
#endif
  return genericPush;
}

LastTwoKernel lastTwoKernel(LeafKernel kernel, int stride) {
#if defined(__x86_64__)
  const LeafKernel k = usable(kernel);
  const int v = stride / 8;
  if (v >= 1 && v <= fixedVectorsMax) {
    static constexpr auto seq = std::make_integer_sequence<int, fixedVectorsMax>{};
    static constexpr auto wide = avx512LastTwos(seq);
    static constexpr auto half = avx2LastTwos(seq);
    if (k == LeafKernel::avx512) return wide[v - 1];
    if (k == LeafKernel::avx2) return half[v - 1];
  }
  if (k != LeafKernel::generic) return popcntLastTwo;
#else
  (void)kernel;
  (void)stride;
#endif
  return genericLastTwo;
}

}  // namespace numidor::calc
