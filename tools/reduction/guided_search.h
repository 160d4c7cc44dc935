// Annealing for lotto sections (g < m) on their own cost, the m-sets no
// block meets in g numbers, guided at first by a set of g-sets to hold.
//
// An m-set meets a block in g numbers exactly when one of its g-subsets
// lies in the block, so the state keeps, per g-set, how many blocks hold
// it and, per m-set, how many of its g-subsets are held. Searching for
// blocks that hold a fixed family of g-sets meeting every m-set (a need
// file) converges well but wastes blocks on g-sets the blocks would not
// need; the plain cost alone wanders. Here the cost is the m-sets left
// uncovered plus `lambda` times the guide's g-sets left unheld, lambda
// fading to nothing over the run: the guide leads the blocks into a good
// shape, which the plain cost then trims.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/reduction/cover_search.h"

namespace reduction {

class GuidedSearch {
 public:
  GuidedSearch(int n, int k, int g, int m);

  // The g-sets to hold (call before setBlocks); none: the plain cost.
  void guide(const std::vector<Mask>& sets);
  void setBlocks(const std::vector<Mask>& blocks);
  const std::vector<Mask>& blocks() const { return blocks_; }
  std::int64_t uncovered() const { return static_cast<std::int64_t>(bare_.size()); }
  std::int64_t unheld() const { return unheld_; }

  // Swaps of one number of a block, kept by the Metropolis rule: half of
  // them random, half aimed at an uncovered m-set (a number of it in for
  // one not in it, in a random block),
  // temperature from t0 down to t1 and the guide's weight from lambda to
  // 0 over `moves`; stops once every m-set is covered. True when covered.
  bool anneal(Rng& rng, std::uint64_t moves, double t0, double t1, double lambda);

  // Removes the block whose loss leaves the fewest m-sets uncovered.
  void dropWeakest(Rng& rng);

 private:
  // Adds (+1) or takes away (-1) block b's hold on its g-sets through
  // number x (all of them when x < 0).
  void hold(Mask block, int x, int sign);
  void holdSet(std::size_t r, int sign);

  int n_, k_, g_, m_;
  Mask all_;                        // the numbers 0..n-1
  std::size_t perSet_;              // m-sets holding one g-set
  std::vector<std::int32_t> up_;    // g-set r: its m-sets at r * perSet_
  std::vector<std::int32_t> held_;  // per g-set, blocks holding it
  std::vector<std::uint8_t> seen_;  // per m-set, held g-subsets
  std::vector<std::int32_t> bare_;  // the m-sets no block covers
  std::vector<std::int32_t> at_;    // per m-set, its place in bare_
  std::vector<char> guided_;
  std::vector<Mask> blocks_;
  std::int64_t unheld_ = 0;
};

}  // namespace reduction
