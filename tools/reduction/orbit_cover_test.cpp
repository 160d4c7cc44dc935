#include "tools/reduction/orbit_cover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tools/reduction/groups.h"

namespace reduction {
namespace {

const Group* find(const std::vector<Group>& groups, const std::string& name) {
  for (const Group& g : groups) {
    if (g.name.compare(0, name.size() + 2, name + " (") == 0) return &g;
  }
  return nullptr;
}

TEST(Field, ArithmeticOfEveryFieldUsed) {
  for (int q : {4, 5, 8, 9, 16, 25, 27, 29, 32}) {
    const Field f(q);
    for (int a = 0; a < q; ++a) {
      EXPECT_EQ(f.add(a, f.neg(a)), 0) << q << " " << a;
      if (a != 0) {
        EXPECT_EQ(f.mul(a, f.inverse(a)), 1) << q << " " << a;
      }
      for (int b = 0; b < q; ++b) {
        for (int c = 0; c < q; ++c) {
          ASSERT_EQ(f.mul(a, f.add(b, c)), f.add(f.mul(a, b), f.mul(a, c))) << q;
          ASSERT_EQ(f.mul(a, f.mul(b, c)), f.mul(f.mul(a, b), c)) << q;
        }
      }
    }
    // The primitive element has order q - 1; Frobenius keeps products.
    int order = 1;
    for (int x = f.primitive(); x != 1; x = f.mul(x, f.primitive())) ++order;
    EXPECT_EQ(order, q - 1) << q;
    for (int a = 0; a < q; ++a) EXPECT_EQ(f.frobenius(f.mul(a, 3 % q)), f.mul(f.frobenius(a), f.frobenius(3 % q))) << q;
  }
  EXPECT_EQ(primeOf(27), 3);
  EXPECT_EQ(primeOf(12), 0);
}

TEST(Groups, OrdersOfTheKnownGroups) {
  struct Case {
    int n;
    const char* name;
    std::size_t order;
  } cases[] = {
      {30, "cycles 2x15", 15},
      {30, "dihedral 1x29", 58},
      {30, "affine 29:28", 29 * 28},
      {27, "affine 27:26 with Frobenius", 27 * 26 * 3},
      {30, "line 29 PSL", 29 * 28 * 30 / 2},
      {28, "line 27 PGL", 27 * 26 * 28},
      {17, "line 16 PSL", 16 * 15 * 17},  // in characteristic 2, PSL = PGL
      {26, "line 25 dihedral 4", 8},
  };
  for (const Case& c : cases) {
    const std::vector<Group> groups = groupsFor(c.n, 1 << 30, 1, 20000);
    const Group* g = find(groups, c.name);
    ASSERT_NE(g, nullptr) << c.n << " " << c.name;
    EXPECT_EQ(g->elements.size(), c.order) << c.name;
    // Each element permutes 0..n-1 and fixes the rest.
    for (const Perm& p : g->elements) {
      std::set<int> image(p.begin(), p.begin() + c.n);
      ASSERT_EQ(image.size(), static_cast<std::size_t>(c.n)) << c.name;
      ASSERT_EQ(*image.rbegin(), c.n - 1) << c.name;
    }
  }
}

// Every m-set of n numbers meets a block in at least g: recounted apart.
bool covers(const std::vector<Mask>& blocks, int n, int g, int m) {
  CoverSearch check(n, 5, g, m);
  check.setUnits(blocks);
  return check.uncovered() == 0;
}

bool invariant(const std::vector<Mask>& blocks, const std::vector<Perm>& group) {
  const std::set<Mask> all(blocks.begin(), blocks.end());
  for (Mask b : blocks) {
    for (const Perm& p : group) {
      if (all.count(apply(p, b)) == 0) return false;
    }
  }
  return true;
}

TEST(OrbitCover, FindsDesignsAsOrbitsOfTheirGroups) {
  // The projective plane of order 4 (21 lines) and the inversive plane of
  // order 4, a 3-(17,5,1) design (68 circles).
  struct Case {
    int n, t;
    const char* group;
    std::size_t blocks;
  } cases[] = {{21, 2, "cycles 1x21", 21}, {17, 3, "line 16 PSL", 68}};
  for (const Case& c : cases) {
    const Group* g = nullptr;
    const std::vector<Group> groups = groupsFor(c.n, 1 << 30, 1, 20000);
    g = find(groups, c.group);
    ASSERT_NE(g, nullptr) << c.group;
    const OrbitCover search(c.n, 5, c.t, c.t, g->elements);
    const std::vector<Mask> design = search.exact(1000000);
    EXPECT_EQ(design.size(), c.blocks) << c.n;
    EXPECT_TRUE(covers(design, c.n, c.t, c.t)) << c.n;
    EXPECT_TRUE(invariant(design, g->elements)) << c.n;
  }
  // No 2-(22,5,1) design exists (231 pairs, ten a block): none is claimed.
  const std::vector<Group> groups = groupsFor(22, 1 << 30, 1, 20000);
  const OrbitCover none(22, 5, 2, 2, find(groups, "cycles 1x22")->elements);
  EXPECT_TRUE(none.exact(1000000).empty());
}

TEST(OrbitCover, SearchWithinASizeFindsOrRulesOut) {
  struct Case {
    int n, g, m;
    const char* group;
    std::int64_t most;
    std::size_t found;  // 0: none exists of that size under the group
  } cases[] = {
      {13, 3, 4, "affine 13:3", 39, 39},  // one orbit is a system
      {13, 3, 4, "affine 13:3", 38, 0},   // and no orbit is smaller
      {17, 3, 3, "line 16 PSL", 68, 68},  // the inversive plane
      {17, 3, 3, "cycles 1x17", 67, 0},   // below the Steiner size
  };
  for (const Case& c : cases) {
    const std::vector<Group> groups = groupsFor(c.n, 1 << 30, 1, 20000);
    const Group* g = find(groups, c.group);
    ASSERT_NE(g, nullptr) << c.group;
    OrbitCover search(c.n, 5, c.g, c.m, g->elements);
    const std::vector<Mask> found = search.within(c.most, 10000000);
    EXPECT_EQ(found.size(), c.found) << c.group << " " << c.most;
    if (!found.empty()) {
      EXPECT_TRUE(covers(found, c.n, c.g, c.m)) << c.group;
      EXPECT_TRUE(invariant(found, g->elements)) << c.group;
    }
  }
}

TEST(OrbitCover, SolvedSystemsKeepTheirGuarantee) {
  // Covering and lotto conditions, each under a group: the result covers,
  // is a union of orbits, and is small: one orbit of order 39 is enough for
  // 3 si 4 on 13 numbers; the others within a quarter of the best known
  // sizes (65 blocks for every 3 of 16, 86 found by plain annealing for
  // 4 si 5 on 14).
  struct Case {
    int n, g, m;
    const char* group;
    std::size_t most;
  } cases[] = {{13, 3, 4, "affine 13:3", 39}, {16, 3, 3, "cycles 1x15", 81}, {14, 4, 5, "cycles 2x7", 86}};
  for (const Case& c : cases) {
    const std::vector<Group> groups = groupsFor(c.n, 1 << 30, 1, 20000);
    const Group* g = find(groups, c.group);
    ASSERT_NE(g, nullptr) << c.group;
    OrbitCover search(c.n, 5, c.g, c.m, g->elements);
    Rng rng(3);
    const std::vector<Mask> found = search.solve(rng, 20000, 2, 1.0, 0.1);
    ASSERT_FALSE(found.empty()) << c.group;
    EXPECT_LE(found.size(), c.most) << c.group;
    EXPECT_TRUE(covers(found, c.n, c.g, c.m)) << c.group;
    EXPECT_TRUE(invariant(found, g->elements)) << c.group;
    for (Mask b : found) EXPECT_EQ(__builtin_popcount(b), 5);
  }
}

}  // namespace
}  // namespace reduction
