// Local search for small systems of k-number blocks of 1..n (numbers 0..n-1
// here) such that every m numbers share at least g numbers with a block: a
// covering design when g = m, a lotto design when g < m.
//
// The state is a fixed number of blocks; its cost is the number of
// m-sets no block covers. A move takes an uncovered m-set T and a block
// holding g - 1 numbers of T and swaps one of the block's other numbers
// for one of T's, so that the block covers T; the move is kept by the
// Metropolis rule (simulated annealing).
//
// Blocks may come in orbits of a permutation group: each unit is one
// block and all its images, moved together, so a design invariant under
// the group is searched in a space |G| times smaller.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace reduction {

using Mask = std::uint32_t;
using Rng = std::mt19937_64;

std::int64_t binom(int n, int k);

// A permutation of 0..n-1.
using Perm = std::array<std::uint8_t, 32>;
Perm identity(int n);
Mask apply(const Perm& p, Mask set);

// All elements of the group the generators span (identity first).
std::vector<Perm> closure(int n, const std::vector<Perm>& generators);

// A uniform draw in 0..bound-1 that does not depend on the library's
// distributions, so that the files come out the same on every system.
inline std::uint64_t below(Rng& rng, std::uint64_t bound) { return rng() % bound; }
inline double unit(Rng& rng) { return static_cast<double>(rng() >> 11) * 0x1.0p-53; }

// Colex rank of a set among the sets of its size, and back.
inline std::int64_t rankOf(Mask set) {
  std::int64_t r = 0;
  int j = 1;
  for (; set != 0; set &= set - 1) r += binom(__builtin_ctz(set), j++);
  return r;
}
Mask unrank(std::int64_t r, int size);

// Calls f(subset) for every k-subset of the members of `from`.
template <typename F>
void forEachSubset(Mask from, int k, F&& f) {
  int members[32];
  int count = 0;
  for (Mask s = from; s != 0; s &= s - 1) members[count++] = __builtin_ctz(s);
  if (k > count || k < 0) return;
  if (k == 0) {
    f(Mask(0));
    return;
  }
  int idx[8];
  for (int i = 0; i < k; ++i) idx[i] = i;
  while (true) {
    Mask m = 0;
    for (int i = 0; i < k; ++i) m |= Mask(1) << members[idx[i]];
    f(m);
    int i = k - 1;
    while (i >= 0 && idx[i] == count - k + i) --i;
    if (i < 0) return;
    ++idx[i];
    for (int j = i + 1; j < k; ++j) idx[j] = idx[j - 1] + 1;
  }
}

// Calls f(set) for every m-set of 0..n-1 (all: its members) that meets
// `block` in at least g numbers.
template <typename F>
void forCoveredBy(Mask block, Mask all, int g, int m, F&& f) {
  for (int i = g; i <= std::min(__builtin_popcount(block), m); ++i) {
    forEachSubset(block, i, [&](Mask a) { forEachSubset(all & ~block, m - i, [&](Mask c) { f(a | c); }); });
  }
}

// `count` blocks of k numbers among n, drawn at random.
std::vector<Mask> randomUnits(Rng& rng, int n, int k, std::size_t count);

class CoverSearch {
 public:
  // group: its elements, identity first (empty or one element: none).
  CoverSearch(int n, int k, int g, int m, std::vector<Perm> group = {});

  // Only these m-sets need a block from now on (call before setUnits):
  // a search for blocks holding every listed triple, say, when those
  // triples meet every larger set that matters.
  void require(const std::vector<Mask>& sets);

  // Replaces the blocks by these units (each stands for its orbit); the
  // first `frozen` of them never move nor go.
  void setUnits(const std::vector<Mask>& reps, std::size_t frozen = 0);
  const std::vector<Mask>& units() const { return rep_; }
  std::int64_t uncovered() const { return static_cast<std::int64_t>(uncov_.size()); }
  int groupOrder() const { return static_cast<int>(group_.size()); }

  // Annealing from temperature t0 down to t1 over at most `iterations`
  // moves; stops early once every m-set is covered. True when covered.
  bool anneal(Rng& rng, std::uint64_t iterations, double t0, double t1);

  // Weighted local search (blocks without a group only): each step takes
  // an uncovered m-set and makes, among the moves covering it, the one
  // that loses the least weight, no block moving twice within `tenure`
  // steps; then every m-set still uncovered weighs one more, so that the
  // sets the search keeps leaving out draw it back. True when covered.
  bool weighted(Rng& rng, std::uint64_t steps, std::uint64_t tenure);

  // Removes unit u when every m-set its orbit covers is covered by
  // another block too. True when removed (the last unit takes its place).
  bool removeIfRedundant(std::size_t u);

  // Removes the unit whose orbit alone covers the fewest m-sets.
  void dropWeakestUnit(Rng& rng);

  // The distinct blocks of all orbits.
  std::vector<Mask> blocks() const;

 private:
  // Adds (+1) or takes away (-1) the cover of image bi.
  void place(std::size_t bi, int sign);
  void eraseUnit(std::size_t u);
  void unhold(std::size_t bi, int x);
  void hold(std::size_t bi, int y);
  void reindex();
  // m-sets whose cover changes when block bi swaps x out and y in: calls
  // f(base) for each; base | x loses the block, base | y gains it.
  template <typename F>
  void forChanged(Mask block, int x, int y, F&& f) const;
  template <typename W>
  std::int64_t loss(Mask block, int x, int y, W&& weight) const;
  std::int64_t delta(Mask block, int x, int y) const;
  std::int64_t swap(std::size_t bi, int x, int y);
  bool needed(std::int64_t r) const { return required_.empty() || required_[static_cast<std::size_t>(r)] != 0; }
  void cover(std::int64_t r);
  void uncover(std::int64_t r);
  std::int64_t moveUnit(std::size_t u, int x, int y);

  int n_, k_, g_, m_;
  Mask all_;
  std::vector<Perm> group_, inverse_;
  std::vector<Mask> rep_;
  std::size_t frozen_ = 0;
  std::vector<Mask> img_;  // unit u, group element j at u * |G| + j
  std::vector<std::int32_t> count_;
  std::vector<std::int64_t> uncov_;
  std::vector<std::int32_t> where_;
  std::vector<char> required_;  // empty: every m-set
  // Per (g-1)-set, the images that hold it.
  std::vector<std::vector<std::int32_t>> holders_;
};

}  // namespace reduction
