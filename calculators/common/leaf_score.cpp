#include "calculators/common/leaf_score.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace numidor::calc {

namespace {

using Kernel = void (*)(const uint64_t*, const uint64_t*, int, const uint64_t* const*, int, int32_t*);

void genericKernel(const uint64_t* a, const uint64_t* u, int words, const uint64_t* const* rows,
                   int count, int32_t* out) {
  for (int i = 0; i < count; ++i) {
    const uint64_t* b = rows[i];
    int32_t s = 0;
    for (int w = 0; w < words; ++w) s += __builtin_popcountll(a[w] ^ (b[w] & u[w]));
    out[i] = s;
  }
}

#if defined(__x86_64__)
__attribute__((target("popcnt"))) void popcntKernel(const uint64_t* a, const uint64_t* u, int words,
                                                     const uint64_t* const* rows, int count,
                                                     int32_t* out) {
  for (int i = 0; i < count; ++i) {
    const uint64_t* b = rows[i];
    int32_t s = 0;
    for (int w = 0; w < words; ++w) s += __builtin_popcountll(a[w] ^ (b[w] & u[w]));
    out[i] = s;
  }
}

__attribute__((target("avx512f,avx512vpopcntdq"))) void avx512Kernel(
    const uint64_t* a, const uint64_t* u, int words, const uint64_t* const* rows, int count,
    int32_t* out) {
  for (int i = 0; i < count; ++i) {
    const uint64_t* b = rows[i];
    __m512i sum = _mm512_setzero_si512();
    int w = 0;
    for (; w + 8 <= words; w += 8) {
      const __m512i x = _mm512_xor_si512(
          _mm512_loadu_si512(a + w), _mm512_and_si512(_mm512_loadu_si512(b + w), _mm512_loadu_si512(u + w)));
      sum = _mm512_add_epi64(sum, _mm512_popcnt_epi64(x));
    }
    if (w < words) {
      const __mmask8 rest = static_cast<__mmask8>((1u << (words - w)) - 1);
      const __m512i x = _mm512_xor_si512(
          _mm512_maskz_loadu_epi64(rest, a + w),
          _mm512_and_si512(_mm512_maskz_loadu_epi64(rest, b + w), _mm512_maskz_loadu_epi64(rest, u + w)));
      sum = _mm512_add_epi64(sum, _mm512_popcnt_epi64(x));
    }
    uint64_t lanes[8];
    _mm512_storeu_si512(lanes, sum);
    uint64_t total = 0;
    for (uint64_t lane : lanes) total += lane;
    out[i] = static_cast<int32_t>(total);
  }
}
#endif

using MaskKernel = void (*)(const uint64_t*, const uint64_t*, const uint64_t*, const uint64_t*, int,
                           const uint64_t*, const uint64_t*, uint64_t*, uint64_t*);

void genericMasks(const uint64_t* p0, const uint64_t* p1, const uint64_t* p2, const uint64_t* b,
                  int words, const uint64_t* exact, const uint64_t* below, uint64_t* a, uint64_t* u) {
  for (int w = 0; w < words; ++w) {
    const uint64_t c0 = p0[w] & b[w];
    const uint64_t q0 = p0[w] ^ b[w];
    const uint64_t q1 = p1[w] ^ c0;
    const uint64_t q2 = p2[w] ^ (p1[w] & c0);
    const uint64_t x = (q2 ^ exact[2]) & (q1 ^ exact[1]) & (q0 ^ exact[0]);
    a[w] = x;
    u[w] = below ? x | ((q2 ^ below[2]) & (q1 ^ below[1]) & (q0 ^ below[0])) : x;
  }
}

#if defined(__x86_64__)
__attribute__((target("avx512f"))) void avx512Masks(const uint64_t* p0, const uint64_t* p1,
                                                     const uint64_t* p2, const uint64_t* b, int words,
                                                     const uint64_t* exact, const uint64_t* below,
                                                     uint64_t* a, uint64_t* u) {
  const __m512i e0 = _mm512_set1_epi64(static_cast<long long>(exact[0]));
  const __m512i e1 = _mm512_set1_epi64(static_cast<long long>(exact[1]));
  const __m512i e2 = _mm512_set1_epi64(static_cast<long long>(exact[2]));
  const uint64_t none[3] = {0, 0, 0};
  const uint64_t* bl = below ? below : none;
  const __m512i b0 = _mm512_set1_epi64(static_cast<long long>(bl[0]));
  const __m512i b1 = _mm512_set1_epi64(static_cast<long long>(bl[1]));
  const __m512i b2 = _mm512_set1_epi64(static_cast<long long>(bl[2]));
  for (int w = 0; w < words; w += 8) {
    const __mmask8 lanes = words - w >= 8 ? static_cast<__mmask8>(0xFF)
                                          : static_cast<__mmask8>((1u << (words - w)) - 1);
    const __m512i vp0 = _mm512_maskz_loadu_epi64(lanes, p0 + w);
    const __m512i vp1 = _mm512_maskz_loadu_epi64(lanes, p1 + w);
    const __m512i vp2 = _mm512_maskz_loadu_epi64(lanes, p2 + w);
    const __m512i vb = _mm512_maskz_loadu_epi64(lanes, b + w);
    const __m512i c0 = _mm512_and_si512(vp0, vb);
    const __m512i q0 = _mm512_xor_si512(vp0, vb);
    const __m512i q1 = _mm512_xor_si512(vp1, c0);
    const __m512i q2 = _mm512_xor_si512(vp2, _mm512_and_si512(vp1, c0));
    const __m512i x = _mm512_and_si512(_mm512_and_si512(_mm512_xor_si512(q2, e2), _mm512_xor_si512(q1, e1)),
                                       _mm512_xor_si512(q0, e0));
    __m512i y = x;
    if (below) {
      y = _mm512_or_si512(x, _mm512_and_si512(_mm512_and_si512(_mm512_xor_si512(q2, b2), _mm512_xor_si512(q1, b1)),
                                              _mm512_xor_si512(q0, b0)));
    }
    _mm512_mask_storeu_epi64(a + w, lanes, x);
    _mm512_mask_storeu_epi64(u + w, lanes, y);
  }
}
#endif

MaskKernel maskKernelOf(LeafKernel kernel) {
#if defined(__x86_64__)
  if (kernel == LeafKernel::avx512) return avx512Masks;
#else
  (void)kernel;
#endif
  return genericMasks;
}

Kernel kernelOf(LeafKernel kernel) {
#if defined(__x86_64__)
  if (kernel == LeafKernel::avx512) return avx512Kernel;
  if (kernel == LeafKernel::popcnt) return popcntKernel;
#else
  (void)kernel;
#endif
  return genericKernel;
}

}  // namespace

bool leafKernelAvailable(LeafKernel kernel) {
#if defined(__x86_64__)
  switch (kernel) {
    case LeafKernel::generic: return true;
    case LeafKernel::popcnt: return __builtin_cpu_supports("popcnt");
    case LeafKernel::avx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq");
  }
  return false;
#else
  return kernel == LeafKernel::generic;
#endif
}

LeafKernel bestLeafKernel() {
  static const LeafKernel best = leafKernelAvailable(LeafKernel::avx512)   ? LeafKernel::avx512
                                 : leafKernelAvailable(LeafKernel::popcnt) ? LeafKernel::popcnt
                                                                           : LeafKernel::generic;
  return best;
}

void scoreLeavesWith(LeafKernel kernel, const uint64_t* a, const uint64_t* u, int words,
                     const uint64_t* const* rows, int count, int32_t* out) {
  kernelOf(leafKernelAvailable(kernel) ? kernel : LeafKernel::generic)(a, u, words, rows, count, out);
}

void scoreLeaves(const uint64_t* a, const uint64_t* u, int words, const uint64_t* const* rows,
                 int count, int32_t* out) {
  static const Kernel kernel = kernelOf(bestLeafKernel());
  kernel(a, u, words, rows, count, out);
}

void nodeMasksWith(LeafKernel kernel, const uint64_t* p0, const uint64_t* p1, const uint64_t* p2,
                   const uint64_t* b, int words, const uint64_t* exact, const uint64_t* below,
                   uint64_t* a, uint64_t* u) {
  maskKernelOf(leafKernelAvailable(kernel) ? kernel : LeafKernel::generic)(p0, p1, p2, b, words, exact,
                                                                           below, a, u);
}

void nodeMasks(const uint64_t* p0, const uint64_t* p1, const uint64_t* p2, const uint64_t* b,
               int words, const uint64_t* exact, const uint64_t* below, uint64_t* a, uint64_t* u) {
  static const MaskKernel kernel = maskKernelOf(bestLeafKernel());
  kernel(p0, p1, p2, b, words, exact, below, a, u);
}

}  // namespace numidor::calc
