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

#define NUMIDOR_INLINE inline __attribute__((always_inline))

// The bitwise arithmetic is written once on the compiler's vector types of L
// words (1, 4 or 8); inlined into a kernel, it takes that kernel's instruction
// set. Only the popcounts differ from one version to the next.
template <int L>
struct Lanes {
  typedef uint64_t Vec __attribute__((vector_size(L * sizeof(uint64_t)), may_alias));
};
template <int L>
using Words = typename Lanes<L>::Vec;

template <int L>
NUMIDOR_INLINE const Words<L>& vectorAt(const uint64_t* p) {
  return *reinterpret_cast<const Words<L>*>(p);
}
template <int L>
NUMIDOR_INLINE Words<L>& vectorAt(uint64_t* p) {
  return *reinterpret_cast<Words<L>*>(p);
}

// to = from plus b over `count` vectors of rows `stride` words apart.
template <int L>
NUMIDOR_INLINE void pushVectors(const uint64_t* from, uint64_t* to, const uint64_t* b, int stride, int count) {
  using Vec = Words<L>;
#pragma GCC unroll 32
  for (int c = 0; c < count; ++c) {
    const Vec p0 = vectorAt<L>(from + L * c), p1 = vectorAt<L>(from + stride + L * c);
    const Vec x = vectorAt<L>(b + L * c);
    const Vec c0 = p0 & x;
    vectorAt<L>(to + L * c) = p0 ^ x;
    vectorAt<L>(to + stride + L * c) = p1 ^ c0;
    vectorAt<L>(to + 2 * stride + L * c) = vectorAt<L>(from + 2 * stride + L * c) ^ (p1 & c0);
  }
}

// "Exactly m hits" and "exactly m - 1" as xor patterns of the planes (countPattern).
template <int L>
struct CountMasks {
  Words<L> exact[3];
  Words<L> below[3];
  explicit NUMIDOR_INLINE CountMasks(int m) {
    for (int i = 0; i < 3; ++i) {
      exact[i] = Words<L>{} + (((m >> i) & 1) ? uint64_t{0} : ~uint64_t{0});
      below[i] = Words<L>{} + ((((m - 1) >> i) & 1) ? uint64_t{0} : ~uint64_t{0});
    }
  }
};

// a and u of word vector c once b is added to the planes: a = the draws with
// exactly m hits, u = a or exactly m - 1.
template <int L>
NUMIDOR_INLINE void nodeMasks(const uint64_t* planes, const uint64_t* b, int stride, int c,
                              const CountMasks<L>& k, Words<L>& a, Words<L>& u) {
  using Vec = Words<L>;
  const Vec p0 = vectorAt<L>(planes + L * c), p1 = vectorAt<L>(planes + stride + L * c);
  const Vec x = vectorAt<L>(b + L * c);
  const Vec c0 = p0 & x;
  const Vec q0 = p0 ^ x, q1 = p1 ^ c0, q2 = vectorAt<L>(planes + 2 * stride + L * c) ^ (p1 & c0);
  a = (q2 ^ k.exact[2]) & (q1 ^ k.exact[1]) & (q0 ^ k.exact[0]);
  u = a | ((q2 ^ k.below[2]) & (q1 ^ k.below[1]) & (q0 ^ k.below[0]));
}

NUMIDOR_INLINE void scoreLeavesLoop(const uint64_t* a, const uint64_t* u, int words, const uint64_t* const* rows,
                                    int count, int32_t* out) {
  for (int i = 0; i < count; ++i) {
    const uint64_t* b = rows[i];
    int32_t s = 0;
    for (int w = 0; w < words; ++w) s += __builtin_popcountll(a[w] ^ (b[w] & u[w]));
    out[i] = s;
  }
}

// How each instruction set counts the draws of a ^ (b & u), vector by vector:
// `lanes` words a vector, a running Sum cleared, added to and totalled.
// (Vectors pass by reference: by value they would change the calling convention.)

// One word at a time; inlined, the popcount instruction where the caller has it.
struct ScalarCount {
  static constexpr int lanes = 1;
  using Sum = int32_t;
  static NUMIDOR_INLINE void clear(Sum& s) { s = 0; }
  static NUMIDOR_INLINE void add(Sum& s, const Words<1>& a, const Words<1>& b, const Words<1>& u) {
    s += __builtin_popcountll((a ^ (b & u))[0]);
  }
  static NUMIDOR_INLINE void total(const Sum& s, int32_t& out) { out = s; }
};

#if defined(__x86_64__)
// AVX2: per-byte counts by nibble look-up, summed once a leaf (a row of at
// most 10 vectors of 8 words keeps each byte below 256).
struct Avx2Count {
  static constexpr int lanes = 4;
  using Sum = __m256i;
  static NUMIDOR_AVX2 inline void clear(Sum& s) { s = _mm256_setzero_si256(); }
  static NUMIDOR_AVX2 inline void add(Sum& s, const Words<4>& a, const Words<4>& b, const Words<4>& u) {
    const __m256i table = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4,  //
                                           0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i x = __m256i(a ^ (b & u));
    s = _mm256_add_epi8(s, _mm256_add_epi8(
                               _mm256_shuffle_epi8(table, _mm256_and_si256(x, nibble)),
                               _mm256_shuffle_epi8(table, _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble))));
  }
  static NUMIDOR_AVX2 inline void total(const Sum& s, int32_t& out) {
    const Words<4> sums = Words<4>(_mm256_sad_epu8(s, _mm256_setzero_si256()));
    out = static_cast<int32_t>(sums[0] + sums[1] + sums[2] + sums[3]);
  }
};

// AVX-512 with its vector popcount.
struct Avx512Count {
  static constexpr int lanes = 8;
  using Sum = __m512i;
  static NUMIDOR_AVX512 inline void clear(Sum& s) { s = _mm512_setzero_si512(); }
  static NUMIDOR_AVX512 inline void add(Sum& s, const Words<8>& a, const Words<8>& b, const Words<8>& u) {
    // a ^ (b & u) as a function of (b, a, u), 0x6C: b's register takes the
    // result, so a and u, kept for the next leaf, are not copied first.
    s = _mm512_add_epi64(s, _mm512_popcnt_epi64(_mm512_ternarylogic_epi64(__m512i(b), __m512i(a), __m512i(u), 0x6C)));
  }
  // (Zero-masked shuffles: g++ 12 warns on the undefined pass-through of the unmasked ones.)
  static NUMIDOR_AVX512 inline void total(const Sum& s, int32_t& out) {
    __m512i x = _mm512_add_epi64(s, _mm512_maskz_shuffle_i64x2(0xFF, s, s, 0x4E));
    x = _mm512_add_epi64(x, _mm512_maskz_shuffle_i64x2(0xFF, x, x, 0xB1));
    x = _mm512_add_epi64(x, _mm512_maskz_unpackhi_epi64(0xFF, x, x));
    out = static_cast<int32_t>(x[0]);
  }
};
#endif

// The loop nest of the last two numbers. With rows of V vectors of 8 words,
// a and u of the next-to-last number stay in registers across its last
// numbers; V = 0 takes rows of any length, a and u in the scratch rows.
// The kernels that inline it are flattened, so that the counting functions,
// compiled for their instruction set, are inlined into them too.
template <class Count, int V>
NUMIDOR_INLINE int lastTwoNest(const LastTwoTask& t, LeafCandidate* out) {
  constexpr int L = Count::lanes;
  using Vec = Words<L>;
  const int W = V > 0 ? 8 * V : t.stride;
  const int C = W / L;
  const CountMasks<L> k(t.m);
  Vec fixedA[V > 0 ? 8 * V / L : 1], fixedU[V > 0 ? 8 * V / L : 1];
  Vec* const a = V > 0 ? fixedA : &vectorAt<L>(t.scratch);
  Vec* const u = V > 0 ? fixedU : &vectorAt<L>(t.scratch + W);
  int n = 0;
  uint32_t place = 0;
  for (int q = t.from; q <= t.poolSize - 2; ++q) {
    const uint64_t* b = t.rows + static_cast<std::size_t>(q) * W;
#pragma GCC unroll 32
    for (int c = 0; c < C; ++c) nodeMasks<L>(t.planes, b, W, c, k, a[c], u[c]);
    for (int r = q + 1; r < t.poolSize; ++r, ++place) {
      const uint64_t* br = t.rows + static_cast<std::size_t>(r) * W;
      typename Count::Sum sum;
      Count::clear(sum);
#pragma GCC unroll 32
      for (int c = 0; c < C; ++c) Count::add(sum, a[c], vectorAt<L>(br + L * c), u[c]);
      int32_t s;
      Count::total(sum, s);
      if ((t.lower ? -int64_t{s} : s) >= t.bar) {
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
  pushVectors<1>(from, to, b, stride, stride);
}
int genericLastTwo(const LastTwoTask& t, LeafCandidate* out) { return lastTwoNest<ScalarCount, 0>(t, out); }

#if defined(__x86_64__)
NUMIDOR_POPCNT void popcntScore(const uint64_t* a, const uint64_t* u, int words, const uint64_t* const* rows,
                                int count, int32_t* out) {
  scoreLeavesLoop(a, u, words, rows, count, out);
}
NUMIDOR_POPCNT int popcntLastTwo(const LastTwoTask& t, LeafCandidate* out) {
  return lastTwoNest<ScalarCount, 0>(t, out);
}

template <int V>
NUMIDOR_AVX2 void avx2Push(const uint64_t* from, uint64_t* to, const uint64_t* b, int) {
  pushVectors<4>(from, to, b, 8 * V, 2 * V);
}
template <int V>
NUMIDOR_AVX2 __attribute__((flatten)) int avx2LastTwo(const LastTwoTask& t, LeafCandidate* out) {
  return lastTwoNest<Avx2Count, V>(t, out);
}

template <int V>
NUMIDOR_AVX512 void avx512Push(const uint64_t* from, uint64_t* to, const uint64_t* b, int) {
  pushVectors<8>(from, to, b, 8 * V, V);
}
template <int V>
NUMIDOR_AVX512 __attribute__((flatten)) int avx512LastTwo(const LastTwoTask& t, LeafCandidate* out) {
  return lastTwoNest<Avx512Count, V>(t, out);
}

// Stored rows of any length (the list extension): masked loads for the last vector.
NUMIDOR_AVX512 void avx512Score(const uint64_t* a, const uint64_t* u, int words, const uint64_t* const* rows,
                                int count, int32_t* out) {
  for (int i = 0; i < count; ++i) {
    const uint64_t* b = rows[i];
    __m512i sum;
    Avx512Count::clear(sum);
    for (int w = 0; w < words; w += 8) {
      const __mmask8 lanes = words - w >= 8 ? static_cast<__mmask8>(0xFF)
                                            : static_cast<__mmask8>((1u << (words - w)) - 1);
      Avx512Count::add(sum, Words<8>(_mm512_maskz_loadu_epi64(lanes, a + w)),
                       Words<8>(_mm512_maskz_loadu_epi64(lanes, b + w)),
                       Words<8>(_mm512_maskz_loadu_epi64(lanes, u + w)));
    }
    Avx512Count::total(sum, out[i]);
  }
}

// One kernel per row size of 1..fixedVectorsMax vectors; make(V) names the one of V vectors.
template <class Kernel, class Make, int... I>
constexpr std::array<Kernel, sizeof...(I)> perRowSize(Make make, std::integer_sequence<int, I...>) {
  return {make(std::integral_constant<int, I + 1>{})...};
}
constexpr auto rowSizes = std::make_integer_sequence<int, fixedVectorsMax>{};
#endif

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
  __builtin_cpu_init();  // a search set up before the program's constructors ran may ask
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

ScoreKernel scoreKernel(LeafKernel kernel) { return scoreKernelOf(usable(kernel)); }

void scoreLeavesWith(LeafKernel kernel, const uint64_t* a, const uint64_t* u, int words,
                     const uint64_t* const* rows, int count, int32_t* out) {
  scoreKernel(kernel)(a, u, words, rows, count, out);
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
    static constexpr auto wide =
        perRowSize<PushKernel>([](auto v) { return &avx512Push<decltype(v)::value>; }, rowSizes);
    static constexpr auto half = perRowSize<PushKernel>([](auto v) { return &avx2Push<decltype(v)::value>; }, rowSizes);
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
    static constexpr auto wide =
        perRowSize<LastTwoKernel>([](auto v) { return &avx512LastTwo<decltype(v)::value>; }, rowSizes);
    static constexpr auto half =
        perRowSize<LastTwoKernel>([](auto v) { return &avx2LastTwo<decltype(v)::value>; }, rowSizes);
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
