/*
 * Keeps, for each m-set by rank, how many block images cover it (count_), and keeps the required
 * ones with count zero in a list (uncov_) that the searches draw their next target from. setUnits
 * builds this state from scratch; later changes go through place for a whole image or swap for one
 * exchanged number, so counts, list and the holders_ index stay in step without a recount. anneal
 * and weighted pick a target, find near-miss images through holders_, and commit with moveUnit.
 * The removal methods take an orbit's cover away on trial, read how far the list grew, and put it
 * back.
 */
#include "tools/reduction/cover_search.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace reduction {

std::int64_t binom(int n, int k) {
  // Pascal's triangle, built on first use. Rows stop at 33, so n must not exceed that.
  static const auto table = [] {
    std::array<std::array<std::int64_t, 34>, 34> t{};
    for (int a = 0; a < 34; ++a) {
      t[a][0] = 1;
      for (int b = 1; b <= a; ++b) t[a][b] = t[a - 1][b - 1] + t[a - 1][b];
    }
    return t;
  }();
  if (k < 0 || n < 0 || k > n) return 0;
  return table[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
}

Perm identity(int n) {
  Perm p{};
  (void)n;  // numbers from n on are fixed like the others
  // All 32 entries are filled, whatever n is, so that the inverse built in the constructor is
  // defined for every index.
  for (int i = 0; i < 32; ++i) p[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  return p;
}

Mask apply(const Perm& p, Mask set) {
  Mask out = 0;
  for (; set != 0; set &= set - 1) out |= Mask(1) << p[static_cast<std::size_t>(__builtin_ctz(set))];
  return out;
}

std::vector<Perm> closure(int n, const std::vector<Perm>& generators) {
  std::vector<Perm> out = {identity(n)};
  std::set<Perm> seen(out.begin(), out.end());
  // Breadth-first: out grows while it is walked, hence the index instead of an iterator. Each
  // element is followed by each generator until nothing new turns up; in a finite group that
  // reaches the inverses too. A 3-cycle gives identity, c, c squared, then identity again, which
  // seen rejects.
  for (std::size_t i = 0; i < out.size(); ++i) {
    for (const Perm& gen : generators) {
      Perm q = identity(n);
      for (int x = 0; x < n; ++x) q[static_cast<std::size_t>(x)] = gen[out[i][static_cast<std::size_t>(x)]];
      if (seen.insert(q).second) out.push_back(q);
    }
  }
  return out;
}

namespace {

Mask nth(Mask set, std::uint64_t index) {
  // Drops the index lowest members, then isolates the next one: 10110 with index 1 becomes 10100
  // and yields 00100. The index must be below the number of members, or the result is 0 and the
  // callers' __builtin_ctz is undefined.
  for (; index > 0; --index) set &= set - 1;
  return set & -set;
}

}  // namespace

// Shifting a 32-bit mask by 32 is undefined, so n = 32 gets its full mask separately.
CoverSearch::CoverSearch(int n, int k, int g, int m, std::vector<Perm> group)
    : n_(n), k_(k), g_(g), m_(m), all_(n == 32 ? ~Mask(0) : (Mask(1) << n) - 1), group_(std::move(group)) {
  if (group_.empty()) group_.push_back(identity(n));
  inverse_.resize(group_.size());
  for (std::size_t j = 0; j < group_.size(); ++j) {
    for (int x = 0; x < 32; ++x) inverse_[j][group_[j][static_cast<std::size_t>(x)]] = static_cast<std::uint8_t>(x);
  }
  const auto total = static_cast<std::size_t>(binom(n, m));
  count_.assign(total, 0);
  where_.assign(total, -1);
}

void CoverSearch::require(const std::vector<Mask>& sets) {
  // The flags are read when setUnits fills the uncovered list, so changing them later leaves that
  // list stale. An empty argument still makes required_ non-empty, and then no set is needed at
  // all.
  required_.assign(count_.size(), 0);
  for (const Mask t : sets) required_[static_cast<std::size_t>(rankOf(t))] = 1;
}

void CoverSearch::cover(std::int64_t r) {
  if (!needed(r)) return;
  // Constant-time removal: the last entry moves into the freed slot. where_[r] is cleared last
  // because r may itself be the last entry, and its slot would otherwise be written back. r must
  // be in the list.
  const std::int32_t at = where_[static_cast<std::size_t>(r)];
  const std::int64_t last = uncov_.back();
  uncov_[static_cast<std::size_t>(at)] = last;
  where_[static_cast<std::size_t>(last)] = at;
  uncov_.pop_back();
  where_[static_cast<std::size_t>(r)] = -1;
}

void CoverSearch::uncover(std::int64_t r) {
  if (!needed(r)) return;
  where_[static_cast<std::size_t>(r)] = static_cast<std::int32_t>(uncov_.size());
  uncov_.push_back(r);
}

template <typename F>
void CoverSearch::forChanged(Mask block, int x, int y, F&& f) const {
  // Only m-sets with exactly g - 1 numbers in the rest of the block, and just one of x and y,
  // change cover. With g = m = 2, block {0,1,4}, x = 4 and y = 2, the bases are {0} and {1}: {0,4}
  // and {1,4} lose the block, {0,2} and {1,2} gain it. x must be in the block and y outside it.
  const Mask bx = Mask(1) << x;
  const Mask by = Mask(1) << y;
  const Mask outside = all_ & ~(block | by);
  forEachSubset(block & ~bx, g_ - 1,
                [&](Mask s) { forEachSubset(outside, m_ - g_, [&](Mask r) { f(s | r); }); });
}

// The change in uncovered weight if block swapped x out and y in.
template <typename W>
std::int64_t CoverSearch::loss(Mask block, int x, int y, W&& weight) const {
  std::int64_t d = 0;
  forChanged(block, x, y, [&](Mask base) {
    const auto lost = static_cast<std::size_t>(rankOf(base | Mask(1) << x));
    // A count of 1 means this block is the sole cover. Lost sets hold x and not y, gained sets the
    // reverse, so no set is met twice and the sum is exact though no count changes. Positive means
    // worse.
    if (count_[lost] == 1 && needed(static_cast<std::int64_t>(lost))) d += weight(lost);
    const auto gained = static_cast<std::size_t>(rankOf(base | Mask(1) << y));
    if (count_[gained] == 0 && needed(static_cast<std::int64_t>(gained))) d -= weight(gained);
  });
  return d;
}

std::int64_t CoverSearch::delta(Mask block, int x, int y) const {
  return loss(block, x, y, [](std::size_t) { return std::int64_t{1}; });
}

std::int64_t CoverSearch::swap(std::size_t bi, int x, int y) {
  // cover and uncover skip the sets nobody requires: the list's growth is the change.
  const auto before = static_cast<std::int64_t>(uncov_.size());
  forChanged(img_[bi], x, y, [&](Mask base) {
    const std::int64_t lost = rankOf(base | Mask(1) << x);
    if (--count_[static_cast<std::size_t>(lost)] == 0) uncover(lost);
    const std::int64_t gained = rankOf(base | Mask(1) << y);
    if (count_[static_cast<std::size_t>(gained)]++ == 0) cover(gained);
  });
  // unhold must see the image before the exchange and hold after it: with y already in, unhold
  // would look for (g-1)-sets that were never listed.
  unhold(bi, x);
  img_[bi] ^= Mask(1) << x | Mask(1) << y;
  hold(bi, y);
  return static_cast<std::int64_t>(uncov_.size()) - before;
}

// The (g-1)-sets of image bi that hold x leave (or join) the index.
void CoverSearch::unhold(std::size_t bi, int x) {
  // For g = 1 the index has a single list, for the empty set, which holds all images whatever
  // their numbers, so a swap leaves it alone.
  if (g_ < 2) return;
  forEachSubset(img_[bi] & ~(Mask(1) << x), g_ - 2, [&](Mask s) {
    auto& list = holders_[static_cast<std::size_t>(rankOf(s | Mask(1) << x))];
    const auto at = std::find(list.begin(), list.end(), static_cast<std::int32_t>(bi));
    *at = list.back();
    list.pop_back();
  });
}

void CoverSearch::hold(std::size_t bi, int y) {
  if (g_ < 2) return;
  forEachSubset(img_[bi] & ~(Mask(1) << y), g_ - 2, [&](Mask s) {
    holders_[static_cast<std::size_t>(rankOf(s | Mask(1) << y))].push_back(static_cast<std::int32_t>(bi));
  });
}

void CoverSearch::reindex() {
  holders_.assign(static_cast<std::size_t>(binom(n_, std::max(g_ - 1, 0))), {});
  for (std::size_t bi = 0; bi < img_.size(); ++bi) {
    forEachSubset(img_[bi], std::max(g_ - 1, 0), [&](Mask s) {
      holders_[static_cast<std::size_t>(rankOf(s))].push_back(static_cast<std::int32_t>(bi));
    });
  }
}

std::int64_t CoverSearch::moveUnit(std::size_t u, int x, int y) {
  std::int64_t d = 0;
  const std::size_t order = group_.size();
  for (std::size_t j = 0; j < order; ++j) {
    // The swap is carried through each group element, which keeps image j equal to element j
    // applied to the representative. Images of one orbit can cover the same m-sets, so each swap
    // is applied before the next is measured; the sum is then the true change.
    d += swap(u * order + j, group_[j][static_cast<std::size_t>(x)], group_[j][static_cast<std::size_t>(y)]);
  }
  rep_[u] ^= Mask(1) << x | Mask(1) << y;
  return d;
}

void CoverSearch::place(std::size_t bi, int sign) {
  // Changes counts and the uncovered list but neither img_ nor holders_, which lets the removal
  // methods use it for trials.
  forCoveredBy(img_[bi], all_, g_, m_, [&](Mask t) {
    const std::int64_t r = rankOf(t);
    std::int32_t& c = count_[static_cast<std::size_t>(r)];
    if (sign > 0) {
      if (c++ == 0) cover(r);
    } else if (--c == 0) {
      uncover(r);
    }
  });
}

std::vector<Mask> randomUnits(Rng& rng, int n, int k, std::size_t count) {
  std::vector<Mask> out;
  // Repeated draws set the same bit, so the inner loop runs until k distinct numbers are in; k
  // must not exceed n. Different units may come out equal.
  while (out.size() < count) {
    Mask b = 0;
    while (__builtin_popcount(b) < k) b |= Mask(1) << below(rng, static_cast<std::uint64_t>(n));
    out.push_back(b);
  }
  return out;
}

void CoverSearch::setUnits(const std::vector<Mask>& reps, std::size_t frozen) {
  frozen_ = std::min(frozen, reps.size());
  std::fill(count_.begin(), count_.end(), 0);
  uncov_.clear();
  // Every needed set starts out uncovered, with all counts at zero; placing the images then takes
  // sets off the list. The reverse order would list covered sets.
  for (std::size_t r = 0; r < count_.size(); ++r) {
    where_[r] = -1;
    uncover(static_cast<std::int64_t>(r));
  }
  rep_ = reps;
  img_.clear();
  for (Mask b : rep_) {
    for (const Perm& p : group_) img_.push_back(apply(p, b));
  }
  for (std::size_t bi = 0; bi < img_.size(); ++bi) place(bi, +1);
  reindex();
}

bool CoverSearch::anneal(Rng& rng, std::uint64_t iterations, double t0, double t1) {
  const std::size_t order = group_.size();
  // Geometric cooling: from 1.0 to 0.1, the temperature is about 0.316 halfway through. Iterations
  // that hit a frozen unit cool it as well.
  const double factor = std::pow(t1 / t0, 1.0 / static_cast<double>(std::max<std::uint64_t>(iterations, 1)));
  // Costs of a unit's move count all its images: temperatures are per image.
  double temp = t0 * static_cast<double>(order);
  for (std::uint64_t it = 0; it < iterations; ++it, temp *= factor) {
    if (uncov_.empty()) return true;
    if (img_.empty()) return false;
    const std::int64_t r = uncov_[below(rng, uncov_.size())];
    const Mask t = unrank(r, m_);
    // A block image holding g - 1 numbers of t, drawn uniformly: t is
    // uncovered, so each such image holds exactly one (g-1)-set of t.
    std::size_t candidates = 0;
    forEachSubset(t, std::max(g_ - 1, 0),
                  [&](Mask s) { candidates += holders_[static_cast<std::size_t>(rankOf(s))].size(); });
    std::size_t pick = 0;
    if (candidates == 0) {
      // No image is within one swap of covering t, so any image is taken and brought one number
      // closer.
      pick = below(rng, img_.size());
    } else {
      // Walks the lists as if joined: with sizes 3, 0, 2 and at = 3, the first list leaves 0, the
      // empty one changes nothing, and the third gives its first entry. As no image is listed
      // twice for t, at starts below img_.size(), which sets it apart from the found marker.
      std::size_t at = below(rng, candidates);
      forEachSubset(t, std::max(g_ - 1, 0), [&](Mask s) {
        const auto& list = holders_[static_cast<std::size_t>(rankOf(s))];
        if (at < list.size()) {
          pick = static_cast<std::size_t>(list[at]);
          at = img_.size() * 2;  // found: past every list
        } else if (at < img_.size()) {
          at -= list.size();
        }
      });
    }
    const Mask b = img_[pick];
    // An uncovered t shares fewer than g numbers with b, so with g at most k and m both
    // differences are non-empty.
    const int xi = __builtin_ctz(nth(b & ~t, below(rng, __builtin_popcount(b & ~t))));
    const int yi = __builtin_ctz(nth(t & ~b, below(rng, __builtin_popcount(t & ~b))));
    const std::size_t u = pick / order, j = pick % order;
    if (u < frozen_) continue;
    // The numbers were chosen in image j; the inverse element carries them back to the
    // representative, which is what moveUnit expects.
    const int x = inverse_[j][static_cast<std::size_t>(xi)], y = inverse_[j][static_cast<std::size_t>(yi)];
    if (order == 1) {
      // A lone block's change can be computed without touching anything, so rejected moves cost no
      // updates. An orbit's images interact, so there the move is made first and undone by the
      // reverse swap if rejected.
      const std::int64_t d = delta(b, x, y);
      if (d <= 0 || unit(rng) < std::exp(-static_cast<double>(d) / temp)) moveUnit(u, x, y);
    } else {
      const std::int64_t d = moveUnit(u, x, y);
      if (d > 0 && unit(rng) >= std::exp(-static_cast<double>(d) / temp)) moveUnit(u, y, x);
    }
  }
  return uncov_.empty();
}

bool CoverSearch::weighted(Rng& rng, std::uint64_t steps, std::uint64_t tenure) {
  // Below, an image index doubles as a unit index and a move is priced for one block alone; both
  // hold only without a group.
  if (group_.size() != 1) return false;
  std::vector<std::int64_t> weight(count_.size(), 1);
  // The step at which each block last moved (0: never).
  std::vector<std::uint64_t> moved(img_.size(), 0);
  struct Move {
    std::size_t bi;
    int x, y;
  };
  std::vector<Move> best;
  for (std::uint64_t step = 1; step <= steps; ++step) {
    if (uncov_.empty()) return true;
    const Mask t = unrank(uncov_[below(rng, uncov_.size())], m_);
    // Every block holding g - 1 numbers of t, every swap that makes it hold g.
    std::int64_t least = 0;
    best.clear();
    forEachSubset(t, std::max(g_ - 1, 0), [&](Mask s) {
      for (const std::int32_t bi : holders_[static_cast<std::size_t>(rankOf(s))]) {
        const auto b = static_cast<std::size_t>(bi);
        // With tenure 2, a block moved at step 10 is barred at steps 11 and 12 and free at 13.
        if (b < frozen_ || (moved[b] != 0 && step - moved[b] <= tenure)) continue;
        const Mask block = img_[b];
        // With k = 5, g = 3 and m = 4, a block holding 2 numbers of t offers 3 * 2 = 6 swaps. They
        // are collected first, since making a move edits the lists being walked.
        for (Mask out = block & ~t; out != 0; out &= out - 1) {
          for (Mask in = t & ~block; in != 0; in &= in - 1) {
            const int x = __builtin_ctz(out), y = __builtin_ctz(in);
            const std::int64_t d = loss(block, x, y, [&](std::size_t r) { return weight[r]; });
            if (best.empty() || d < least) {
              least = d;
              best.clear();
            }
            if (d == least) best.push_back({b, x, y});
          }
        }
      }
    });
    // When tenure or freezing bars every candidate, no block moves, but the weights still rise.
    if (!best.empty()) {
      const Move& mv = best[below(rng, best.size())];
      moveUnit(mv.bi, mv.x, mv.y);
      moved[mv.bi] = step;
    }
    for (const std::int64_t r : uncov_) ++weight[static_cast<std::size_t>(r)];
    // Halve every weight now and then, before they grow without bound.
    if (step % 1000000 == 0) {
      // Rounding up keeps weights at 1 or more: 5 becomes 3 and 1 stays 1.
      for (std::int64_t& w : weight) w = (w + 1) / 2;
    }
  }
  return uncov_.empty();
}

Mask unrank(std::int64_t r, int size) {
  Mask out = 0;
  // Takes the largest c with binom(c, j) at most r, from the top number down. For r = 7 and size
  // 3: binom(4,3) = 4 leaves 3, binom(3,2) = 3 leaves 0, then 0, giving {0,3,4}. r must be below
  // the number of such sets.
  for (int j = size; j >= 1; --j) {
    int c = j - 1;
    while (binom(c + 1, j) <= r) ++c;
    out |= Mask(1) << c;
    r -= binom(c, j);
  }
  return out;
}

void CoverSearch::dropWeakestUnit(Rng& rng) {
  const std::size_t order = group_.size();
  std::int64_t least = -1;
  std::uint64_t ties = 0;
  if (rep_.size() <= frozen_) return;
  std::size_t weakest = frozen_;
  for (std::size_t u = frozen_; u < rep_.size(); ++u) {
    const std::int64_t before = uncovered();
    // The whole orbit goes at once, so sets covered by several of its own images count as lost
    // too.
    for (std::size_t j = 0; j < order; ++j) place(u * order + j, -1);
    const std::int64_t loss = uncovered() - before;
    for (std::size_t j = 0; j < order; ++j) place(u * order + j, +1);
    if (least < 0 || loss < least) {
      weakest = u, least = loss, ties = 1;
    } else if (loss == least && below(rng, ++ties) == 0) {
      weakest = u;
    }
  }
  eraseUnit(weakest);
}

void CoverSearch::eraseUnit(std::size_t u) {
  const std::size_t order = group_.size();
  // The cover must go before img_ is overwritten, as place reads the images from there.
  for (std::size_t j = 0; j < order; ++j) place(u * order + j, -1);
  // The last unit's images take the freed place.
  const std::size_t last = rep_.size() - 1;
  rep_[u] = rep_[last];
  rep_.pop_back();
  for (std::size_t j = 0; j < order; ++j) img_[u * order + j] = img_[last * order + j];
  img_.resize(rep_.size() * order);
  // The moved images have new indices, so the lists in holders_ are rebuilt.
  reindex();
}

bool CoverSearch::removeIfRedundant(std::size_t u) {
  if (u < frozen_) return false;
  const std::size_t order = group_.size();
  const std::int64_t before = uncovered();
  for (std::size_t j = 0; j < order; ++j) place(u * order + j, -1);
  // Sets that are not required never enter the list, so a unit covering nothing else counts as
  // redundant.
  const bool redundant = uncovered() == before;
  for (std::size_t j = 0; j < order; ++j) place(u * order + j, +1);
  if (redundant) eraseUnit(u);
  return redundant;
}

std::vector<Mask> CoverSearch::blocks() const {
  std::vector<Mask> out(img_.begin(), img_.end());
  std::sort(out.begin(), out.end());
  // An orbit can repeat a block: shifting 4 numbers cyclically, {0,2} has four images but two
  // distinct blocks.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace reduction
