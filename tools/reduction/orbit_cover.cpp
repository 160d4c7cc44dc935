#include "tools/reduction/orbit_cover.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <utility>

namespace reduction {

namespace {

// Orbit ids of all the size-sets of 0..n-1 (by colex rank), and each
// orbit's size; calls rep(first member) once per orbit, in id order.
template <typename F>
std::vector<std::int32_t> orbitsOf(int n, int size, const std::vector<Perm>& group, std::vector<std::int32_t>& sizes,
                                   F&& rep) {
  std::vector<std::int32_t> id(static_cast<std::size_t>(binom(n, size)), -1);
  for (std::size_t r = 0; r < id.size(); ++r) {
    if (id[r] >= 0) continue;
    const auto o = static_cast<std::int32_t>(sizes.size());
    const Mask set = unrank(static_cast<std::int64_t>(r), size);
    std::int32_t count = 0;
    for (const Perm& p : group) {
      std::int32_t& at = id[static_cast<std::size_t>(rankOf(apply(p, set)))];
      if (at < 0) at = o, ++count;
    }
    sizes.push_back(count);
    rep(set);
  }
  return id;
}

}  // namespace

OrbitCover::OrbitCover(int n, int k, int g, int m, const std::vector<Perm>& group)
    : n_(n), k_(k), g_(g), m_(m), group_(group) {
  if (group_.empty()) group_.push_back(identity(n));
  setId_ = orbitsOf(n, m, group_, setSize_, [](Mask) {});
  orbitsOf(n, k, group_, blockSize_, [&](Mask b) { blockRep_.push_back(b); });
  const Mask all = n == 32 ? ~Mask(0) : (Mask(1) << n) - 1;
  coveredBy_.resize(setSize_.size());
  covers_.resize(blockRep_.size());
  for (std::size_t b = 0; b < blockRep_.size(); ++b) {
    auto& list = covers_[b];
    forCoveredBy(blockRep_[b], all, g, m, [&](Mask t) { list.push_back(setId_[static_cast<std::size_t>(rankOf(t))]); });
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    list.shrink_to_fit();
    for (std::int32_t e : list) coveredBy_[static_cast<std::size_t>(e)].push_back(static_cast<std::int32_t>(b));
  }
  count_.assign(setSize_.size(), 0);
  where_.assign(setSize_.size(), -1);
}

void OrbitCover::choose(std::int32_t b) {
  chosen_.push_back(b);
  for (std::int32_t e : covers_[static_cast<std::size_t>(b)]) {
    if (count_[static_cast<std::size_t>(e)]++ != 0) continue;
    // Covered now: leaves the uncovered list.
    const std::int32_t at = where_[static_cast<std::size_t>(e)], last = uncov_.back();
    uncov_[static_cast<std::size_t>(at)] = last;
    where_[static_cast<std::size_t>(last)] = at;
    uncov_.pop_back();
    where_[static_cast<std::size_t>(e)] = -1;
    uncoveredSets_ -= setSize_[static_cast<std::size_t>(e)];
  }
}

void OrbitCover::drop(std::size_t at) {
  const std::int32_t b = chosen_[at];
  chosen_[at] = chosen_.back();
  chosen_.pop_back();
  for (std::int32_t e : covers_[static_cast<std::size_t>(b)]) {
    if (--count_[static_cast<std::size_t>(e)] != 0) continue;
    where_[static_cast<std::size_t>(e)] = static_cast<std::int32_t>(uncov_.size());
    uncov_.push_back(e);
    uncoveredSets_ += setSize_[static_cast<std::size_t>(e)];
  }
}

// Lazy greedy: an orbit's gain per block only falls as others are chosen,
// so a stale gain is an upper bound and the top of the heap is recounted
// until it is current.
void OrbitCover::reset() {
  chosen_.clear();
  uncov_.clear();
  uncoveredSets_ = 0;
  for (std::size_t e = 0; e < setSize_.size(); ++e) {
    count_[e] = 0;
    where_[e] = static_cast<std::int32_t>(uncov_.size());
    uncov_.push_back(static_cast<std::int32_t>(e));
    uncoveredSets_ += setSize_[e];
  }
}

void OrbitCover::greedy() {
  reset();
  const auto gainOf = [&](std::int32_t b) {
    std::int64_t gain = 0;
    for (std::int32_t e : covers_[static_cast<std::size_t>(b)]) {
      if (count_[static_cast<std::size_t>(e)] == 0) gain += setSize_[static_cast<std::size_t>(e)];
    }
    return static_cast<double>(gain) / blockSize_[static_cast<std::size_t>(b)];
  };
  // Ties go to the lower orbit id, so the result does not depend on the heap.
  std::priority_queue<std::pair<double, std::int32_t>> heap;
  for (std::size_t b = 0; b < blockRep_.size(); ++b) {
    heap.push({gainOf(static_cast<std::int32_t>(b)), -static_cast<std::int32_t>(b)});
  }
  while (!uncov_.empty() && !heap.empty()) {
    const auto [stale, nb] = heap.top();
    heap.pop();
    const double gain = gainOf(-nb);
    if (gain <= 0) continue;
    if (!heap.empty() && gain < heap.top().first) {
      heap.push({gain, nb});
      continue;
    }
    choose(-nb);
  }
}

std::size_t OrbitCover::weakest() const {
  std::size_t out = 0;
  double least = -1;
  for (std::size_t at = 0; at < chosen_.size(); ++at) {
    const auto b = static_cast<std::size_t>(chosen_[at]);
    std::int64_t loss = 0;
    for (std::int32_t e : covers_[b]) {
      if (count_[static_cast<std::size_t>(e)] == 1) loss += setSize_[static_cast<std::size_t>(e)];
    }
    const double perBlock = static_cast<double>(loss) / blockSize_[b];
    if (least < 0 || perBlock < least) least = perBlock, out = at;
  }
  return out;
}

bool OrbitCover::anneal(Rng& rng, std::uint64_t moves, double t0, double t1) {
  const double factor = std::pow(t1 / t0, 1.0 / static_cast<double>(std::max<std::uint64_t>(moves, 1)));
  // Costs count m-sets and an orbit holds up to |G| of them: temperatures
  // are per image, as for single blocks.
  double temp = t0 * static_cast<double>(group_.size());
  for (std::uint64_t it = 0; it < moves; ++it, temp *= factor) {
    if (uncov_.empty()) return true;
    if (chosen_.empty()) return false;
    const auto& options = coveredBy_[static_cast<std::size_t>(uncov_[below(rng, uncov_.size())])];
    const std::int32_t c = options[below(rng, options.size())];
    const std::size_t at = below(rng, chosen_.size());
    const std::int64_t before = uncoveredSets_;
    choose(c);
    std::int64_t loss = 0;
    for (std::int32_t e : covers_[static_cast<std::size_t>(chosen_[at])]) {
      if (count_[static_cast<std::size_t>(e)] == 1) loss += setSize_[static_cast<std::size_t>(e)];
    }
    const std::int64_t d = uncoveredSets_ + loss - before;
    if (d <= 0 || unit(rng) < std::exp(-static_cast<double>(d) / temp)) {
      drop(at);  // the new orbit, last, takes its place
    } else {
      drop(chosen_.size() - 1);
    }
  }
  return uncov_.empty();
}

std::vector<Mask> OrbitCover::blocks(const std::vector<std::int32_t>& chosen) const {
  std::vector<Mask> out;
  for (std::int32_t b : chosen) {
    for (const Perm& p : group_) out.push_back(apply(p, blockRep_[static_cast<std::size_t>(b)]));
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<Mask> OrbitCover::exact(std::uint64_t nodes) const {
  // Orbits usable in a design: their blocks hold each m-set of each
  // m-set orbit they meet once in all (size * hits = m-set orbit size).
  const Mask all = n_ == 32 ? ~Mask(0) : (Mask(1) << n_) - 1;
  const std::size_t sets = setSize_.size();
  std::vector<std::vector<std::int32_t>> rows(blockRep_.size());
  std::vector<std::vector<std::int32_t>> column(sets);
  for (std::size_t b = 0; b < blockRep_.size(); ++b) {
    std::vector<std::int32_t> hits;
    forCoveredBy(blockRep_[b], all, g_, m_,
                 [&](Mask t) { hits.push_back(setId_[static_cast<std::size_t>(rankOf(t))]); });
    std::sort(hits.begin(), hits.end());
    bool once = true;
    for (std::size_t i = 0; i < hits.size() && once; ++i) {
      std::size_t j = i;
      while (j < hits.size() && hits[j] == hits[i]) ++j;
      once = static_cast<std::int64_t>(blockSize_[b]) * static_cast<std::int64_t>(j - i) ==
             setSize_[static_cast<std::size_t>(hits[i])];
      i = j - 1;
    }
    if (!once) continue;
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    for (std::int32_t e : hits) column[static_cast<std::size_t>(e)].push_back(static_cast<std::int32_t>(b));
    rows[b] = std::move(hits);
  }
  // Algorithm X: the uncovered m-set orbit with fewest rows left first; a
  // row is dead while it meets a covered orbit (dead counts how many).
  std::vector<char> covered(sets, 0);
  std::vector<std::int32_t> dead(blockRep_.size(), 0), alive(sets, 0), picked;
  for (std::size_t e = 0; e < sets; ++e) alive[e] = static_cast<std::int32_t>(column[e].size());
  const auto toggle = [&](std::int32_t b, int sign) {
    for (std::int32_t e : rows[static_cast<std::size_t>(b)]) {
      covered[static_cast<std::size_t>(e)] = sign > 0;
      for (std::int32_t r : column[static_cast<std::size_t>(e)]) {
        std::int32_t& d = dead[static_cast<std::size_t>(r)];
        const bool was = d == 0;
        d += sign;
        if (was != (d == 0)) {
          for (std::int32_t f : rows[static_cast<std::size_t>(r)]) alive[static_cast<std::size_t>(f)] -= sign;
        }
      }
    }
  };
  std::uint64_t visited = 0;
  const std::function<bool()> search = [&]() -> bool {
    std::size_t pick = sets;
    for (std::size_t e = 0; e < sets; ++e) {
      if (!covered[e] && (pick == sets || alive[e] < alive[pick])) pick = e;
    }
    if (pick == sets) return true;
    for (std::int32_t r : column[pick]) {
      if (dead[static_cast<std::size_t>(r)] != 0) continue;
      if (++visited > nodes) return false;
      picked.push_back(r);
      toggle(r, +1);
      if (search()) return true;
      toggle(r, -1);
      picked.pop_back();
    }
    return false;
  };
  return search() ? blocks(picked) : std::vector<Mask>{};
}

std::vector<Mask> OrbitCover::within(std::int64_t most, std::uint64_t nodes) {
  // The most m-sets one block covers: what the blocks left must cover.
  std::int64_t perBlock = 1;
  for (std::size_t b = 0; b < blockRep_.size(); ++b) {
    std::int64_t sets = 0;
    for (std::int32_t e : covers_[b]) sets += setSize_[static_cast<std::size_t>(e)];
    perBlock = std::max(perBlock, (sets + blockSize_[b] - 1) / blockSize_[b]);
  }
  // Orbits tried at a node are barred from its later branches: the
  // covers holding them were all searched.
  std::vector<char> barred(blockRep_.size(), 0);
  std::vector<std::int32_t> found;
  std::uint64_t visited = 0;
  const std::function<bool(std::int64_t)> search = [&](std::int64_t used) -> bool {
    if (uncov_.empty()) {
      found = chosen_;
      return true;
    }
    if (used + (uncoveredSets_ + perBlock - 1) / perBlock > most) return false;
    std::size_t pick = 0, fewest = 0;
    for (std::int32_t e : uncov_) {
      std::size_t ways = 0;
      for (std::int32_t b : coveredBy_[static_cast<std::size_t>(e)]) ways += barred[static_cast<std::size_t>(b)] == 0;
      if (ways == 0) return false;
      if (fewest == 0 || ways < fewest) fewest = ways, pick = static_cast<std::size_t>(e);
    }
    std::vector<std::int32_t> tried;
    bool done = false;
    for (std::int32_t b : coveredBy_[pick]) {
      if (barred[static_cast<std::size_t>(b)] != 0) continue;
      if (used + blockSize_[static_cast<std::size_t>(b)] > most || ++visited > nodes) continue;
      choose(b);
      done = search(used + blockSize_[static_cast<std::size_t>(b)]);
      drop(chosen_.size() - 1);
      if (done) break;
      barred[static_cast<std::size_t>(b)] = 1;
      tried.push_back(b);
    }
    for (std::int32_t b : tried) barred[static_cast<std::size_t>(b)] = 0;
    return done;
  };
  reset();
  return search(0) ? blocks(found) : std::vector<Mask>{};
}

std::vector<Mask> OrbitCover::solve(Rng& rng, std::uint64_t moves, int failures, double t0, double t1) {
  greedy();
  if (!uncov_.empty()) return {};
  std::vector<Mask> best = blocks(chosen_);
  drop(weakest());
  for (int failed = 0; failed < failures && !chosen_.empty();) {
    if (anneal(rng, moves, t0, t1)) {
      std::vector<Mask> found = blocks(chosen_);
      if (found.size() < best.size()) best = std::move(found);
      failed = 0;
      drop(weakest());
    } else {
      ++failed;
    }
  }
  return best;
}

}  // namespace reduction
