#include "tools/reduction/guided_search.h"

#include <cmath>

namespace reduction {

GuidedSearch::GuidedSearch(int n, int k, int g, int m)
    : n_(n), k_(k), g_(g), m_(m), all_(n >= 32 ? ~Mask(0) : (Mask(1) << n) - 1), perSet_(static_cast<std::size_t>(binom(n - g, m - g))) {
  const auto sets = static_cast<std::size_t>(binom(n, g));
  up_.reserve(sets * perSet_);
  for (std::size_t r = 0; r < sets; ++r) {
    const Mask s = unrank(static_cast<std::int64_t>(r), g);
    forEachSubset(all_ & ~s, m - g, [&](Mask c) { up_.push_back(static_cast<std::int32_t>(rankOf(s | c))); });
  }
  held_.assign(sets, 0);
  guided_.assign(sets, 0);
  seen_.assign(static_cast<std::size_t>(binom(n, m)), 0);
  bare_.resize(seen_.size());
  at_.resize(seen_.size());
  for (std::size_t i = 0; i < bare_.size(); ++i) bare_[i] = at_[i] = static_cast<std::int32_t>(i);
}

void GuidedSearch::guide(const std::vector<Mask>& sets) {
  for (const Mask s : sets) {
    const auto r = static_cast<std::size_t>(rankOf(s));
    if (guided_[r] == 0 && held_[r] == 0) ++unheld_;
    guided_[r] = 1;
  }
}

void GuidedSearch::setBlocks(const std::vector<Mask>& blocks) {
  for (const Mask b : blocks_) hold(b, -1, -1);
  blocks_ = blocks;
  for (const Mask b : blocks_) hold(b, -1, +1);
}

void GuidedSearch::holdSet(std::size_t r, int sign) {
  if (sign > 0) {
    if (held_[r]++ != 0) return;
    if (guided_[r] != 0) --unheld_;
    for (std::size_t i = r * perSet_, e = i + perSet_; i < e; ++i) {
      const auto q = static_cast<std::size_t>(up_[i]);
      if (seen_[q]++ == 0) {
        const std::int32_t last = bare_.back();
        bare_[static_cast<std::size_t>(at_[q])] = last;
        at_[static_cast<std::size_t>(last)] = at_[q];
        bare_.pop_back();
      }
    }
  } else {
    if (--held_[r] != 0) return;
    if (guided_[r] != 0) ++unheld_;
    for (std::size_t i = r * perSet_, e = i + perSet_; i < e; ++i) {
      const auto q = static_cast<std::size_t>(up_[i]);
      if (--seen_[q] == 0) {
        at_[q] = static_cast<std::int32_t>(bare_.size());
        bare_.push_back(up_[i]);
      }
    }
  }
}

void GuidedSearch::hold(Mask block, int x, int sign) {
  if (x < 0) {
    forEachSubset(block, g_, [&](Mask s) { holdSet(static_cast<std::size_t>(rankOf(s)), sign); });
    return;
  }
  const Mask one = Mask(1) << x;
  forEachSubset(block & ~one, g_ - 1, [&](Mask s) { holdSet(static_cast<std::size_t>(rankOf(s | one)), sign); });
}

namespace {

// A random member of a set.
int anyOf(Rng& rng, Mask set) {
  for (auto skip = below(rng, static_cast<std::uint64_t>(__builtin_popcount(set))); skip > 0; --skip) set &= set - 1;
  return __builtin_ctz(set);
}

}  // namespace

bool GuidedSearch::anneal(Rng& rng, std::uint64_t moves, double t0, double t1, double lambda) {
  if (blocks_.empty()) return bare_.empty();
  const double fall = std::log(t1 / t0);
  for (std::uint64_t i = 0; i < moves && !bare_.empty(); ++i) {
    const double done = static_cast<double>(i) / static_cast<double>(moves);
    const double t = t0 * std::exp(fall * done), weight = lambda * (1 - done);
    Mask& b = blocks_[below(rng, blocks_.size())];
    Mask into = all_ & ~b, outOf = b;
    if ((rng() & 1) != 0) {
      const Mask q = unrank(bare_[below(rng, bare_.size())], m_);
      into &= q;
      outOf &= ~q;
      if (into == 0 || outOf == 0) continue;
    }
    const int x = anyOf(rng, outOf), y = anyOf(rng, into);
    const double before = static_cast<double>(bare_.size()) + weight * static_cast<double>(unheld_);
    hold(b, x, -1);
    b ^= Mask(1) << x | Mask(1) << y;
    hold(b, y, +1);
    const double d = static_cast<double>(bare_.size()) + weight * static_cast<double>(unheld_) - before;
    if (d > 0 && unit(rng) >= std::exp(-d / t)) {
      hold(b, y, -1);
      b ^= Mask(1) << x | Mask(1) << y;
      hold(b, x, +1);
    }
  }
  return bare_.empty();
}

void GuidedSearch::dropWeakest(Rng& rng) {
  std::size_t weakest = 0, ties = 0;
  std::int64_t least = -1;
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    const std::size_t before = bare_.size();
    hold(blocks_[i], -1, -1);
    const auto loss = static_cast<std::int64_t>(bare_.size() - before);
    hold(blocks_[i], -1, +1);
    if (least < 0 || loss < least) {
      weakest = i, least = loss, ties = 1;
    } else if (loss == least && below(rng, ++ties) == 0) {
      weakest = i;
    }
  }
  if (least < 0) return;
  hold(blocks_[weakest], -1, -1);
  blocks_[weakest] = blocks_.back();
  blocks_.pop_back();
}

}  // namespace reduction
