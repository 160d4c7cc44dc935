#include "calculators/common/leaf_score.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace numidor::calc {
namespace {

// Every kernel the processor runs gives the plain kernel's scores, for word
// counts around the vector width (partial last vectors included).
TEST(ScoreLeaves, EveryAvailableKernelAgrees) {
  std::mt19937_64 rng(7);
  for (int words : {0, 1, 7, 8, 9, 16, 17, 40, 79}) {
    std::vector<uint64_t> a(words), u(words);
    for (int w = 0; w < words; ++w) {
      u[w] = rng() | rng();
      a[w] = rng() & u[w];
    }
    const int count = 9;
    std::vector<std::vector<uint64_t>> sets(count, std::vector<uint64_t>(words));
    std::vector<const uint64_t*> rows;
    for (auto& s : sets) {
      for (uint64_t& w : s) w = rng() & rng();
      rows.push_back(s.data());
    }
    std::vector<int32_t> expected(count), got(count);
    scoreLeavesWith(LeafKernel::generic, a.data(), u.data(), words, rows.data(), count, expected.data());
    for (int i = 0; i < count; ++i) {
      int32_t s = 0;
      for (int w = 0; w < words; ++w) s += __builtin_popcountll(a[w] ^ (sets[i][w] & u[w]));
      ASSERT_EQ(expected[i], s);
    }
    for (LeafKernel k : {LeafKernel::popcnt, LeafKernel::avx512}) {
      if (!leafKernelAvailable(k)) continue;
      scoreLeavesWith(k, a.data(), u.data(), words, rows.data(), count, got.data());
      EXPECT_EQ(got, expected) << "kernel " << static_cast<int>(k) << " words " << words;
    }
  }
}

// The node masks of every kernel equal the planes added up and compared by hand.
TEST(NodeMasks, EveryAvailableKernelAgrees) {
  std::mt19937_64 rng(11);
  for (int words : {1, 5, 8, 13, 40}) {
    std::vector<uint64_t> p0(words), p1(words), p2(words), b(words);
    for (int w = 0; w < words; ++w) {
      p0[w] = rng();
      p1[w] = rng();
      p2[w] = rng() & ~p1[w];  // counts 0..5 only
      p2[w] &= ~(p0[w] & p1[w]);
      b[w] = rng() & rng();
    }
    for (int m = 0; m <= 5; ++m) {
      std::vector<uint64_t> a(words), u(words);
      for (int w = 0; w < words; ++w) {
        for (int bit = 0; bit < 64; ++bit) {
          const int count = static_cast<int>(((p0[w] >> bit) & 1) + 2 * ((p1[w] >> bit) & 1) +
                                             4 * ((p2[w] >> bit) & 1) + ((b[w] >> bit) & 1));
          if (count == m) a[w] |= uint64_t{1} << bit;
          if (count == m || count == m - 1) u[w] |= uint64_t{1} << bit;
        }
      }
      uint64_t exact[3], below[3];
      for (int i = 0; i < 3; ++i) {
        exact[i] = ((m >> i) & 1) ? 0 : ~uint64_t{0};
        below[i] = (((m - 1) >> i) & 1) ? 0 : ~uint64_t{0};
      }
      for (LeafKernel k : {LeafKernel::generic, LeafKernel::popcnt, LeafKernel::avx512}) {
        if (!leafKernelAvailable(k)) continue;
        std::vector<uint64_t> gotA(words), gotU(words);
        nodeMasksWith(k, p0.data(), p1.data(), p2.data(), b.data(), words, exact,
                      m >= 1 ? below : nullptr, gotA.data(), gotU.data());
        EXPECT_EQ(gotA, a) << "kernel " << static_cast<int>(k) << " m " << m;
        EXPECT_EQ(gotU, u) << "kernel " << static_cast<int>(k) << " m " << m;
      }
    }
  }
}

}  // namespace
}  // namespace numidor::calc
