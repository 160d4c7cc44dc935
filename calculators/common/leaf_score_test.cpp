/*
 * Checks the scoring, push and last-two kernels against plain counts on random draws from fixed
 * seeds, so a failure repeats. For scores, the generic kernel is first held to the popcount
 * formula and then serves as the reference for the others. For the planes, countAt reads the hit
 * count of a single draw, and the expected results are built from it bit by bit. Each test passes
 * over the kernels the processor cannot run.
 */
#include "calculators/common/leaf_score.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "calculators/common/draw_sets.h"

namespace numidor::calc {
namespace {

constexpr LeafKernel allKernels[] = {LeafKernel::generic, LeafKernel::popcnt, LeafKernel::avx2,
                                     LeafKernel::avx512};

// Every kernel the processor runs gives the plain kernel's scores, for word
// counts around the vector width (partial last vectors included).
TEST(ScoreLeaves, EveryAvailableKernelAgrees) {
  std::mt19937_64 rng(7);
  // Around the 8-word vector: 0 gives scores of 0, 7 is one partial vector, 8 one full vector, 9 a
  // full vector plus a single word.
  for (int words : {0, 1, 7, 8, 9, 16, 17, 40, 79}) {
    std::vector<uint64_t> a(words), u(words);
    for (int w = 0; w < words; ++w) {
      u[w] = rng() | rng();
      // a stays a subset of u, as in a search, where u holds the draws of a and those one hit
      // short.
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
    for (LeafKernel k : allKernels) {
      // Asking for a kernel the processor lacks returns the generic one, so without this skip the
      // case would pass having tested nothing new.
      if (!leafKernelAvailable(k)) continue;
      scoreLeavesWith(k, a.data(), u.data(), words, rows.data(), count, got.data());
      EXPECT_EQ(got, expected) << leafKernelName(k) << " words " << words;
    }
  }
}

// Hit planes of random counts 0..5 for `words` words in rows of `stride`.
AlignedWords randomPlanes(std::mt19937_64& rng, int words, int stride) {
  AlignedWords planes(3 * static_cast<std::size_t>(stride));
  uint64_t* p = planes.data();
  for (int w = 0; w < words; ++w) {
    p[w] = rng();
    p[stride + w] = rng();
    // A bit can be set here only where both lower planes are 0, so the two further hits a test may
    // add stay within 7, the most three planes can hold.
    p[2 * stride + w] = rng() & ~p[stride + w] & ~p[w];  // 4 or 5 at most
  }
  return planes;
}

int countAt(const uint64_t* planes, int stride, int w, int bit) {
  // Planes lie one stride apart and weigh 1, 2 and 4: bits 1, 0, 1 read as 5.
  const auto at = [&](int plane) { return static_cast<int>((planes[plane * stride + w] >> bit) & 1); };
  return at(0) + 2 * at(1) + 4 * at(2);
}

// Every kernel on every row size it has a version for (1 to 10 vectors, then
// the loop over words), beside the count done draw by draw.
const int strides[] = {8, 16, 24, 48, 80, 88};

// push: the planes plus one hit for each draw of b.
TEST(PushKernel, AddsOneHitPerDrawOfTheSet) {
  std::mt19937_64 rng(3);
  for (int stride : strides) {
    // Leaves the last three words of each row undrawn, as padding past the draws; the comparison
    // below still covers them.
    const int words = stride - 3;
    const AlignedWords from = randomPlanes(rng, words, stride);
    AlignedWords b(static_cast<std::size_t>(stride));
    for (int w = 0; w < words; ++w) b.data()[w] = rng();
    for (LeafKernel k : allKernels) {
      if (!leafKernelAvailable(k)) continue;
      // A fresh target for each kernel, so that one which skips a word cannot pass on the output
      // of the kernel before it.
      AlignedWords to(3 * static_cast<std::size_t>(stride));
      // The stride picks the version: 80 words are 10 vectors, the largest fixed size, while 88
      // make 11 and send every kernel to the plain push.
      pushKernel(k, stride)(from.data(), to.data(), b.data(), stride);
      for (int w = 0; w < stride; ++w) {
        for (int bit = 0; bit < 64; ++bit) {
          const int expected = countAt(from.data(), stride, w, bit) + static_cast<int>((b.data()[w] >> bit) & 1);
          ASSERT_EQ(countAt(to.data(), stride, w, bit), expected)
              << leafKernelName(k) << " stride " << stride << " word " << w << " bit " << bit;
        }
      }
    }
  }
}

// The last two levels: every pair's score, in order, and only the pairs whose
// score reaches the bar (from above or from below).
TEST(LastTwoKernel, ReportsThePairsThatReachTheBarInOrder) {
  std::mt19937_64 rng(11);
  const int poolSize = 13;
  for (int stride : strides) {
    const int words = stride - 5;
    const AlignedWords planes = randomPlanes(rng, words, stride);
    AlignedWords rows(static_cast<std::size_t>(poolSize) * stride);
    for (int q = 0; q < poolSize; ++q) {
      for (int w = 0; w < words; ++w) rows.data()[q * stride + w] = rng() & rng();
    }
    AlignedWords scratch(2 * static_cast<std::size_t>(stride));
    for (int m = 2; m <= 5; ++m) {
      // With 13 numbers these starts give 78 pairs, 21 pairs, and the single pair (11, 12).
      for (int from : {0, 6, 11}) {
        // Each pair's score, counted draw by draw.
        std::vector<LeafCandidate> all;
        uint32_t place = 0;
        for (int q = from; q < poolSize; ++q) {
          // place counts every pair, including those the bar later removes, so the reported ranks
          // may have gaps.
          for (int r = q + 1; r < poolSize; ++r, ++place) {
            int32_t s = 0;
            for (int w = 0; w < stride; ++w) {
              for (int bit = 0; bit < 64; ++bit) {
                const int hits = countAt(planes.data(), stride, w, bit) +
                                 static_cast<int>((rows.data()[q * stride + w] >> bit) & 1) +
                                 static_cast<int>((rows.data()[r * stride + w] >> bit) & 1);
                s += hits == m;
              }
            }
            all.push_back({place, static_cast<uint16_t>(q), static_cast<uint16_t>(r), s});
          }
        }
        // The score of an actual pair, so at least one pair meets the bar exactly and a kernel
        // testing > instead of >= would fail.
        const int32_t middle = all[all.size() / 2].score;
        struct Bar {
          int64_t bar;
          bool lower;
        };
        // In turn: every pair, scores of at least middle, scores of at most middle, and no pair.
        // When lower is better the bar is negated too: with middle 40, a score of 40 gives -40 and
        // enters, 41 gives -41 and does not.
        for (const Bar& bar : {Bar{INT64_MIN, false}, Bar{middle, false}, Bar{-int64_t{middle}, true},
                               Bar{INT64_MAX, true}}) {
          std::vector<LeafCandidate> expected;
          for (const LeafCandidate& c : all) {
            if ((bar.lower ? -int64_t{c.score} : c.score) >= bar.bar) expected.push_back(c);
          }
          for (LeafKernel k : allKernels) {
            if (!leafKernelAvailable(k)) continue;
            std::vector<LeafCandidate> got(all.size() + 1);
            const LastTwoTask task{planes.data(), rows.data(), scratch.data(), stride, from, poolSize,
                                   m,             bar.bar,     bar.lower};
            // The kernel writes into the full-size buffer first; the resize then cuts it to the
            // returned count and keeps those entries.
            got.resize(static_cast<std::size_t>(lastTwoKernel(k, stride)(task, got.data())));
            // Has to stop the test on a mismatch, since the loop below indexes `expected` by the
            // size of `got`.
            ASSERT_EQ(got.size(), expected.size())
                << leafKernelName(k) << " stride " << stride << " m " << m << " from " << from << " bar " << bar.bar;
            for (std::size_t i = 0; i < got.size(); ++i) {
              EXPECT_EQ(got[i].place, expected[i].place) << leafKernelName(k) << " stride " << stride;
              EXPECT_EQ(got[i].q, expected[i].q) << leafKernelName(k) << " stride " << stride;
              EXPECT_EQ(got[i].r, expected[i].r) << leafKernelName(k) << " stride " << stride;
              EXPECT_EQ(got[i].score, expected[i].score) << leafKernelName(k) << " stride " << stride;
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace numidor::calc
