#include "tools/reduction/cover_search.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "tools/reduction/guided_search.h"

namespace reduction {
namespace {

Mask setOf(std::initializer_list<int> numbers) {
  Mask m = 0;
  for (int x : numbers) m |= Mask(1) << x;
  return m;
}

// x -> x + 1 and x -> r x modulo a prime p.
std::vector<Perm> affine(int p, int r) {
  Perm shift = identity(p), times = identity(p);
  for (int x = 0; x < p; ++x) {
    shift[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>((x + 1) % p);
    times[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(x * r % p);
  }
  return closure(p, {shift, times});
}

TEST(CoverSearch, CountsWhatTheBlocksLeaveUncovered) {
  // The planar difference set {0, 1, 4, 14, 16} mod 21: every pair of 21
  // numbers in exactly one of its 21 blocks.
  CoverSearch plane(21, 5, 2, 2, affine(21, 1));
  plane.setUnits({setOf({0, 1, 4, 14, 16})});
  EXPECT_EQ(plane.blocks().size(), 21u);
  EXPECT_EQ(plane.uncovered(), 0);
  // Without one block its ten pairs are bare.
  std::vector<Mask> blocks = plane.blocks();
  blocks.pop_back();
  CoverSearch less(21, 5, 2, 2);
  less.setUnits(blocks);
  EXPECT_EQ(less.uncovered(), 10);
  EXPECT_FALSE(less.removeIfRedundant(0));

  // Lotto condition: 1..5 and 6..10 meet every 3 of 10 numbers in 2, but
  // not every 4 in 3 (two and two are left).
  CoverSearch twoOfThree(10, 5, 2, 3);
  twoOfThree.setUnits({setOf({0, 1, 2, 3, 4}), setOf({5, 6, 7, 8, 9})});
  EXPECT_EQ(twoOfThree.uncovered(), 0);
  CoverSearch threeOfFour(10, 5, 3, 4);
  threeOfFour.setUnits({setOf({0, 1, 2, 3, 4}), setOf({5, 6, 7, 8, 9})});
  EXPECT_EQ(threeOfFour.uncovered(), 10 * 10);  // C(5,2) * C(5,2)
  // A block that repeats another is redundant; a needed one is not.
  twoOfThree.setUnits({setOf({0, 1, 2, 3, 4}), setOf({5, 6, 7, 8, 9}), setOf({0, 1, 2, 3, 4})});
  EXPECT_TRUE(twoOfThree.removeIfRedundant(2));
  EXPECT_FALSE(twoOfThree.removeIfRedundant(0));
  EXPECT_EQ(twoOfThree.uncovered(), 0);
}

TEST(CoverSearch, AnnealingKeepsTheCountsRight) {
  // After many moves, plain and orbit-wise, the running count of
  // uncovered sets agrees with a recount of the final blocks.
  struct Case {
    int n, g, m;
    std::vector<Perm> group;
    std::size_t units;
  } cases[] = {
      {11, 4, 4, {}, 60},            // cover every 4 of 11 by 60 blocks: too few to finish
      {13, 3, 4, affine(13, 3), 1},  // orbits of order 39
      {12, 2, 5, {}, 3},
  };
  for (const Case& c : cases) {
    CoverSearch s(c.n, 5, c.g, c.m, c.group);
    Rng rng(7);
    std::vector<Mask> start;
    for (std::size_t i = 0; i < c.units; ++i) start.push_back(setOf({0, 1, 2, 3, 4}));
    s.setUnits(start);
    s.anneal(rng, 20000, 1.0, 0.1);
    CoverSearch recount(c.n, 5, c.g, c.m, c.group);
    recount.setUnits(s.units());
    EXPECT_EQ(s.uncovered(), recount.uncovered()) << c.n << " " << c.g << " " << c.m;
    for (Mask b : s.blocks()) EXPECT_EQ(__builtin_popcount(b), 5);
  }
}

TEST(CoverSearch, FindsCyclicSteinerSystems) {
  // S(4,5,11) and S(3,5,17): 66 and 68 blocks, six and four orbits of the
  // cyclic group.
  struct Case {
    int n, t;
    std::size_t units, blocks;
  } cases[] = {{11, 4, 6, 66}, {17, 3, 4, 68}};
  for (const Case& c : cases) {
    CoverSearch s(c.n, 5, c.t, c.t, affine(c.n, 1));
    Rng rng(1);
    std::vector<Mask> start;
    for (std::size_t i = 0; i < c.units; ++i) start.push_back(setOf({0, 1, 2, 3, static_cast<int>(4 + i)}));
    s.setUnits(start);
    EXPECT_TRUE(s.anneal(rng, 200000, 1.0, 0.1)) << c.n;
    EXPECT_EQ(s.blocks().size(), c.blocks) << c.n;
  }
}

TEST(CoverSearch, WeightedSearchFindsSteinerSystems) {
  // The Fano plane (7 triples, every pair once) and the 14 quadruples of 8
  // numbers holding every triple once, from blocks all alike; then the
  // running count agrees with a recount.
  struct Case {
    int n, k, t;
    std::size_t blocks;
  } cases[] = {{7, 3, 2, 7}, {8, 4, 3, 14}};
  for (const Case& c : cases) {
    CoverSearch s(c.n, c.k, c.t, c.t);
    Mask first = 0;
    for (int x = 0; x < c.k; ++x) first |= Mask(1) << x;
    s.setUnits(std::vector<Mask>(c.blocks, first));
    Rng rng(5);
    EXPECT_TRUE(s.weighted(rng, 200000, 2)) << c.n;
    EXPECT_EQ(s.blocks().size(), c.blocks) << c.n;
    CoverSearch recount(c.n, c.k, c.t, c.t);
    recount.setUnits(s.units());
    EXPECT_EQ(recount.uncovered(), 0) << c.n;
  }
  // Too few blocks: the search gives up after its steps, counts still right.
  CoverSearch few(11, 5, 4, 4);
  few.setUnits(std::vector<Mask>(60, setOf({0, 1, 2, 3, 4})));
  Rng rng(9);
  EXPECT_FALSE(few.weighted(rng, 20000, 5));
  CoverSearch recount(11, 5, 4, 4);
  recount.setUnits(few.units());
  EXPECT_EQ(few.uncovered(), recount.uncovered());
}

TEST(CoverSearch, FrozenUnitsNeitherMoveNorGo) {
  // A frozen orbit stays as given through annealing and every drop; only
  // the free ones change.
  const Mask fixed = setOf({0, 1, 2, 3, 5});
  CoverSearch s(17, 5, 3, 3, affine(17, 1));
  s.setUnits({fixed, setOf({0, 1, 2, 3, 4}), setOf({0, 1, 2, 3, 4}), setOf({0, 1, 2, 3, 4})}, 1);
  Rng rng(3);
  s.anneal(rng, 100000, 1.0, 0.1);
  EXPECT_EQ(s.units().front(), fixed);
  EXPECT_NE(s.units()[1], setOf({0, 1, 2, 3, 4}));  // the free ones did move
  for (int i = 0; i < 5; ++i) s.dropWeakestUnit(rng);
  ASSERT_EQ(s.units().size(), 1u);
  EXPECT_EQ(s.units().front(), fixed);
  EXPECT_FALSE(s.removeIfRedundant(0));

  // A frozen copy is kept even though redundant; a free copy goes.
  CoverSearch twice(10, 5, 2, 3);
  twice.setUnits({setOf({0, 1, 2, 3, 4}), setOf({0, 1, 2, 3, 4}), setOf({5, 6, 7, 8, 9})}, 2);
  EXPECT_FALSE(twice.removeIfRedundant(1));
  twice.setUnits({setOf({0, 1, 2, 3, 4}), setOf({0, 1, 2, 3, 4}), setOf({5, 6, 7, 8, 9})}, 1);
  EXPECT_TRUE(twice.removeIfRedundant(1));
  EXPECT_EQ(twice.uncovered(), 0);
}

// Three parts of 4 among 12 numbers; the triples inside a part or with
// two in one part and one in the next meet every 4 numbers (two of the
// four share a part), so blocks holding all of them meet every 4 in 3.
std::vector<Mask> turanTriples() {
  const auto part = [](int x) { return x / 4; };
  std::vector<Mask> turan;
  forEachSubset((Mask(1) << 12) - 1, 3, [&](Mask t) {
    int count[3] = {0, 0, 0};
    for (Mask r = t; r != 0; r &= r - 1) ++count[part(__builtin_ctz(r))];
    for (int i = 0; i < 3; ++i) {
      if (count[i] == 3 || (count[i] == 2 && count[(i + 1) % 3] == 1)) turan.push_back(t);
    }
  });
  return turan;
}

TEST(CoverSearch, RequiredSetsAloneCount) {
  const std::vector<Mask> turan = turanTriples();
  ASSERT_EQ(turan.size(), 3u * 4 + 3u * 6 * 4);

  // Only required triples are counted: a block inside part 0 holds 4 of
  // them, a block across the parts holds others that are not required.
  CoverSearch s(12, 5, 3, 3);
  s.require(turan);
  s.setUnits({setOf({0, 1, 2, 3, 4})});  // 4 inside, 6 with 4 from part 1
  EXPECT_EQ(s.uncovered(), static_cast<std::int64_t>(turan.size()) - 10);
  s.setUnits({setOf({0, 4, 8, 9, 10})});  // 8 9 10 and 8 9 0 and kin; not 0 4 8 nor 4 8 9
  EXPECT_EQ(s.uncovered(), static_cast<std::int64_t>(turan.size()) - 4);

  // A search covering them finds a system with the lotto guarantee, and
  // its running count agrees with a recount.
  std::vector<Mask> start(30, setOf({0, 1, 2, 3, 4}));
  s.setUnits(start);
  Rng rng(5);
  ASSERT_TRUE(s.anneal(rng, 2000000, 0.5, 0.05));
  CoverSearch lotto(12, 5, 3, 4);
  lotto.setUnits(s.units());
  EXPECT_EQ(lotto.uncovered(), 0);
}

TEST(GuidedSearch, KeepsItsCountsAndFindsLottoSystems) {
  const std::vector<Mask> turan = turanTriples();
  const auto unheld = [&](const std::vector<Mask>& blocks) {
    std::int64_t left = 0;
    for (const Mask t : turan) {
      left += std::none_of(blocks.begin(), blocks.end(), [&](Mask b) { return (b & t) == t; }) ? 1 : 0;
    }
    return left;
  };
  GuidedSearch s(12, 5, 3, 4);
  s.guide(turan);
  Rng rng(11);
  s.setBlocks(randomUnits(rng, 12, 5, 9));
  // Too few blocks to cover: after the moves, both running counts agree
  // with recounts (the lotto one by the other search's own count).
  EXPECT_FALSE(s.anneal(rng, 200000, 0.5, 0.05, 2));
  CoverSearch recount(12, 5, 3, 4);
  recount.setUnits(s.blocks());
  EXPECT_GT(s.uncovered(), 0);
  EXPECT_EQ(s.uncovered(), recount.uncovered());
  EXPECT_EQ(s.unheld(), unheld(s.blocks()));

  // Enough blocks: a cover, confirmed by the recount; dropping the
  // weakest block keeps the counts right.
  s.setBlocks(randomUnits(rng, 12, 5, 24));
  ASSERT_TRUE(s.anneal(rng, 2000000, 0.5, 0.05, 2));
  recount.setUnits(s.blocks());
  EXPECT_EQ(recount.uncovered(), 0);
  s.dropWeakest(rng);
  EXPECT_EQ(s.blocks().size(), 23u);
  recount.setUnits(s.blocks());
  EXPECT_EQ(s.uncovered(), recount.uncovered());
  EXPECT_EQ(s.unheld(), unheld(s.blocks()));
}

}  // namespace
}  // namespace reduction
