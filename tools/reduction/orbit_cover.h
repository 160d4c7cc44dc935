// Systems invariant under a permutation group, searched orbit by orbit.
//
// The group splits the m-sets and the blocks into orbits; a block covers
// an m-set exactly when each image of the block covers the same image of
// the m-set, so a block orbit covers whole m-set orbits and an invariant
// system is a choice of block orbits covering every m-set orbit: a set
// cover far smaller than the one over single blocks (the Kramer-Mesner
// view of designs). Solved as the single blocks are: a fixed number of
// orbits, annealing on the m-sets left uncovered, a move trading a chosen
// orbit for one that covers an uncovered m-set orbit; once all is
// covered, the orbit whose loss uncovers least per block goes and the
// search goes on with one orbit fewer.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/reduction/cover_search.h"

namespace reduction {

class OrbitCover {
 public:
  // group: its elements (identity first).
  OrbitCover(int n, int k, int g, int m, const std::vector<Perm>& group);

  std::size_t blockOrbits() const { return blockRep_.size(); }
  std::size_t setOrbits() const { return setSize_.size(); }

  // Starting from a greedy cover, shrinks it as above with `moves` moves a
  // repair until `failures` repairs in a row fail; the blocks of the
  // smallest cover.
  std::vector<Mask> solve(Rng& rng, std::uint64_t moves, int failures, double t0, double t1);

  // A design: block orbits covering every m-set exactly once (g = m), by
  // exact-cover search visiting at most `nodes` choices; empty when none
  // was found.
  std::vector<Mask> exact(std::uint64_t nodes) const;

  // A system of at most `most` blocks, by a search that tries every choice
  // of orbits for the uncovered m-set orbit with fewest ways to be covered,
  // visiting at most `nodes` choices; empty when none was found.
  std::vector<Mask> within(std::int64_t most, std::uint64_t nodes);

  // The blocks of the chosen orbits.
  std::vector<Mask> blocks(const std::vector<std::int32_t>& chosen) const;

 private:
  // No orbit chosen, every m-set orbit uncovered.
  void reset();
  void choose(std::int32_t b);
  void drop(std::size_t at);
  bool anneal(Rng& rng, std::uint64_t moves, double t0, double t1);
  void greedy();
  std::size_t weakest() const;

  int n_, k_, g_, m_;
  std::vector<Perm> group_;
  // Block orbits: a representative, its size, the m-set orbits it covers.
  std::vector<Mask> blockRep_;
  std::vector<std::int32_t> blockSize_;
  std::vector<std::vector<std::int32_t>> covers_;
  // m-set orbits: each m-set's (by rank), their sizes, the block orbits
  // covering each.
  std::vector<std::int32_t> setId_;
  std::vector<std::int32_t> setSize_;
  std::vector<std::vector<std::int32_t>> coveredBy_;
  // The search: chosen orbits, per m-set orbit how many of them cover it,
  // the uncovered ones (with their places in that list).
  std::vector<std::int32_t> chosen_;
  std::vector<std::int32_t> count_, uncov_, where_;
  std::int64_t uncoveredSets_ = 0;
};

}  // namespace reduction
