// reduction_gen: builds the nine reduction-system files "ga_5_g_m" (g = 2..4,
// m = g..5) for selections of 6 to 30 numbers. Run by hand; its output is
// committed in data/ and checked exhaustively by numidor's tests.
//
// A system for (N, g, m) is a list of 5-number combinations of 1..N such
// that every m numbers of 1..N share at least g numbers with one of them.
// Candidates, the smallest kept:
//  - a randomised greedy search: take an m-set no combination covers yet,
//    try every g of its numbers as the core of a new combination, complete
//    the core number by number with the one that covers most uncovered
//    m-sets, keep the best;
//  - for g = m, the global greedy over all combinations;
//  - for g < m, coverings of k groups of the numbers (see grouped);
//  - the system found for N + 1, projected onto 1..N.
// Each is stripped of the combinations the others make redundant. Seeds are
// tried until the time budget is spent, so a longer budget may find smaller
// systems; sizes are printed as they are found.
//
//   reduction_gen <output folder> [seconds per file, default 20]
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/atomic_file.h"

using namespace numidor;

namespace {

using Mask = std::uint32_t;
constexpr int kBlock = 5;
constexpr int kMinSize = 6;
constexpr int kMaxSize = 30;

std::int64_t binom(int n, int k) {
  static const auto table = [] {
    std::array<std::array<std::int64_t, 32>, 32> t{};
    for (int a = 0; a < 32; ++a) {
      t[a][0] = 1;
      for (int b = 1; b <= a; ++b) t[a][b] = t[a - 1][b - 1] + (b <= a - 1 ? t[a - 1][b] : 0);
    }
    return t;
  }();
  if (k < 0 || n < 0 || k > n) return 0;
  return table[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
}

// Combinadic rank of a set of numbers 0..N-1 among the sets of its size.
std::int64_t rankOf(Mask set) {
  std::int64_t r = 0;
  int j = 1;
  while (set != 0) {
    const int c = __builtin_ctz(set);
    r += binom(c, j++);
    set &= set - 1;
  }
  return r;
}

// Calls f(mask) for every k-subset of the members of `from`.
template <typename F>
void forEachSubset(Mask from, int k, F&& f) {
  int members[32];
  int count = 0;
  for (Mask s = from; s != 0; s &= s - 1) members[count++] = __builtin_ctz(s);
  if (k > count || k < 0) return;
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

class Search {
 public:
  Search(int n, int g, int m) : n_(n), g_(g), m_(m), all_((Mask(1) << n) - 1) {}

  // Calls f(rank) for every m-set sharing at least g numbers with `part`.
  template <typename F>
  void forEachCovered(Mask part, F&& f) const {
    const int size = __builtin_popcount(part);
    const Mask rest = all_ & ~part;
    for (int i = g_; i <= std::min(size, m_); ++i) {
      forEachSubset(part, i, [&](Mask a) {
        forEachSubset(rest, m_ - i, [&](Mask c) { f(rankOf(a | c)); });
      });
    }
  }

  std::int64_t gain(Mask part) const {
    std::int64_t count = 0;
    forEachCovered(part, [&](std::int64_t r) { count += cover_[static_cast<std::size_t>(r)] == 0; });
    return count;
  }

  std::vector<Mask> run(std::mt19937& rng) {
    const std::int64_t total = binom(n_, m_);
    cover_.assign(static_cast<std::size_t>(total), 0);
    std::int64_t uncovered = total;
    std::vector<Mask> blocks;
    std::vector<Mask> msets(static_cast<std::size_t>(total));
    forEachSubset(all_, m_, [&](Mask s) { msets[static_cast<std::size_t>(rankOf(s))] = s; });
    while (uncovered > 0) {
      std::int64_t at = std::uniform_int_distribution<std::int64_t>(0, total - 1)(rng);
      while (cover_[static_cast<std::size_t>(at)] != 0) at = (at + 1) % total;
      const Mask target = msets[static_cast<std::size_t>(at)];
      Mask best = 0;
      std::int64_t bestGain = -1;
      forEachSubset(target, g_, [&](Mask core) {
        Mask part = core;
        while (__builtin_popcount(part) < kBlock) {
          Mask pick = 0;
          std::int64_t pickGain = -1;
          int ties = 0;
          for (Mask left = all_ & ~part; left != 0; left &= left - 1) {
            const Mask e = left & -left;
            const std::int64_t gn = gain(part | e);
            if (gn > pickGain) {
              pick = e, pickGain = gn, ties = 1;
            } else if (gn == pickGain && std::uniform_int_distribution<int>(0, ties++)(rng) == 0) {
              pick = e;
            }
          }
          part |= pick;
        }
        const std::int64_t gn = gain(part);
        if (gn > bestGain) best = part, bestGain = gn;
      });
      blocks.push_back(best);
      forEachCovered(best, [&](std::int64_t r) {
        if (cover_[static_cast<std::size_t>(r)]++ == 0) --uncovered;
      });
    }
    return prune(std::move(blocks), rng);
  }

  // For g = m (every g numbers inside a combination): the global greedy.
  // Each step takes, among all combinations, one holding most g-sets still
  // uncovered (ties drawn at random); scores are kept in buckets and
  // lowered as g-sets get covered.
  std::vector<Mask> runGlobal(std::mt19937& rng) const {
    const int most = static_cast<int>(binom(kBlock, g_));
    std::vector<int> score(static_cast<std::size_t>(binom(n_, kBlock)), most);
    std::vector<Mask> blockOf(score.size());
    std::vector<std::vector<std::int64_t>> buckets(static_cast<std::size_t>(most + 1));
    forEachSubset(all_, kBlock, [&](Mask b) {
      const std::int64_t r = rankOf(b);
      blockOf[static_cast<std::size_t>(r)] = b;
      buckets[static_cast<std::size_t>(most)].push_back(r);
    });
    std::vector<char> covered(static_cast<std::size_t>(binom(n_, g_)), 0);
    std::int64_t left = binom(n_, g_);
    std::vector<Mask> blocks;
    int top = most;
    while (left > 0) {
      auto& bucket = buckets[static_cast<std::size_t>(top)];
      if (bucket.empty()) {
        --top;
        continue;
      }
      const std::size_t pick = std::uniform_int_distribution<std::size_t>(0, bucket.size() - 1)(rng);
      const std::int64_t r = bucket[pick];
      bucket[pick] = bucket.back();
      bucket.pop_back();
      if (score[static_cast<std::size_t>(r)] != top) continue;  // moved to a lower bucket since
      const Mask block = blockOf[static_cast<std::size_t>(r)];
      blocks.push_back(block);
      forEachSubset(block, g_, [&](Mask sub) {
        char& done = covered[static_cast<std::size_t>(rankOf(sub))];
        if (done) return;
        done = 1;
        --left;
        forEachSubset(all_ & ~sub, kBlock - g_, [&](Mask rest) {
          const std::size_t other = static_cast<std::size_t>(rankOf(sub | rest));
          buckets[static_cast<std::size_t>(--score[other])].push_back(static_cast<std::int64_t>(other));
        });
      });
    }
    return blocks;
  }

  // Drops combinations whose every m-set another one covers as well. Also
  // takes a system that was not built here (cover counts are rebuilt).
  std::vector<Mask> prune(std::vector<Mask> blocks, std::mt19937& rng) {
    cover_.assign(static_cast<std::size_t>(binom(n_, m_)), 0);
    for (Mask b : blocks) forEachCovered(b, [&](std::int64_t r) { ++cover_[static_cast<std::size_t>(r)]; });
    std::shuffle(blocks.begin(), blocks.end(), rng);
    std::vector<Mask> kept;
    for (Mask b : blocks) {
      bool needed = false;
      forEachCovered(b, [&](std::int64_t r) { needed = needed || cover_[static_cast<std::size_t>(r)] == 1; });
      if (needed) {
        kept.push_back(b);
      } else {
        forEachCovered(b, [&](std::int64_t r) { --cover_[static_cast<std::size_t>(r)]; });
      }
    }
    return kept;
  }

 private:
  int n_, g_, m_;
  Mask all_;
  std::vector<std::int32_t> cover_;
};

// A system for n + 1 numbers gives one for n of the same size: the number
// n + 1 is in no m-set of 1..n, so replacing it in a combination by a number
// the combination lacks loses no guarantee.
std::vector<Mask> projected(const std::vector<Mask>& larger, int n) {
  const Mask dropped = Mask(1) << n;
  std::vector<Mask> out;
  for (Mask b : larger) {
    if ((b & dropped) != 0) {
      b &= ~dropped;
      const Mask missing = ~b & ((Mask(1) << n) - 1);
      b |= missing & -missing;
    }
    if (std::find(out.begin(), out.end(), b) == out.end()) out.push_back(b);
  }
  return out;
}

// With k = (m - 1) / (g - 1) groups, any m numbers put at least g in one
// group, so covering every g numbers inside each group is a system. The
// numbers are cut into k near-equal groups; each group of more than 5 takes
// a greedy covering of its own, a smaller one a single combination padded
// with numbers of the others.
std::vector<Mask> grouped(int n, int g, int m, std::mt19937& rng) {
  const int k = (m - 1) / (g - 1);
  if (k < 2) return {};
  std::vector<Mask> out;
  int first = 0;
  for (int i = 0; i < k; ++i) {
    const int size = n / k + (i < n % k ? 1 : 0);
    const Mask group = ((Mask(1) << size) - 1) << first;
    if (size >= g && size <= kBlock) {
      Mask b = group;
      for (int e = 0; __builtin_popcount(b) < kBlock; ++e) b |= Mask(1) << e;
      out.push_back(b);
    } else if (size > kBlock) {
      for (Mask local : Search(size, g, g).run(rng)) out.push_back(local << first);
    }
    first += size;
  }
  return out;
}

std::vector<Mask> bestSystem(int n, int g, int m, double seconds, const std::vector<Mask>& larger) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  std::vector<Mask> best;
  if (!larger.empty()) {
    std::mt19937 rng(static_cast<std::uint32_t>(n));
    best = Search(n, g, m).prune(projected(larger, n), rng);
  }
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    std::mt19937 rng(seed);
    std::vector<Mask> system = grouped(n, g, m, rng);
    if (system.empty()) break;
    system = Search(n, g, m).prune(std::move(system), rng);
    if (best.empty() || system.size() < best.size()) best = std::move(system);
  }
  for (std::uint32_t seed = 1;; ++seed) {
    std::mt19937 rng(seed * 7919u + static_cast<std::uint32_t>(n * 100 + g * 10 + m));
    Search search(n, g, m);
    std::vector<Mask> system = g == m && seed % 2 == 1 ? search.prune(search.runGlobal(rng), rng) : search.run(rng);
    if (best.empty() || system.size() < best.size()) best = std::move(system);
    if (Clock::now() >= until) break;
  }
  return best;
}

std::vector<std::array<int, kBlock>> sorted(const std::vector<Mask>& system) {
  std::vector<std::array<int, kBlock>> out;
  for (Mask b : system) {
    std::array<int, kBlock> combo{};
    int i = 0;
    for (Mask s = b; s != 0; s &= s - 1) combo[static_cast<std::size_t>(i++)] = __builtin_ctz(s) + 1;
    out.push_back(combo);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// One file: per selection size, the combination size, N, the count of
// combinations of the full system, the count of the reduced one, the
// guarantee text, then one combination a line.
std::string systemFile(int g, int m, double seconds) {
  // From the largest selection down, so each size can start from the
  // projection of the next one.
  std::vector<std::string> sections(kMaxSize + 1);
  std::vector<Mask> larger;
  for (int n = kMaxSize; n >= kMinSize; --n) {
    larger = bestSystem(n, g, m, seconds / (kMaxSize - kMinSize + 1), larger);
    const auto system = sorted(larger);
    std::string& text = sections[static_cast<std::size_t>(n)];
    text += std::to_string(kBlock) + "\r\n" + std::to_string(n) + "\r\n" + std::to_string(binom(n, kBlock)) +
            "\r\n" + std::to_string(system.size()) + "\r\n" + std::to_string(g) + " si " + std::to_string(m) +
            "\r\n";
    for (const auto& c : system) {
      text += std::to_string(c[0]);
      for (std::size_t i = 1; i < c.size(); ++i) {
        text += ' ';
        text += std::to_string(c[i]);
      }
      text += "\r\n";
    }
    std::fprintf(stderr, "ga_5_%d_%d N=%d: %zu\n", g, m, n, system.size());
  }
  std::string text;
  for (int n = kMinSize; n <= kMaxSize; ++n) text += sections[static_cast<std::size_t>(n)];
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: reduction_gen <output folder> [seconds per file]\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const double seconds = argc > 2 ? std::atof(argv[2]) : 20.0;
  const std::array<std::array<int, 2>, 9> pairs = {
      {{2, 2}, {2, 3}, {2, 4}, {2, 5}, {3, 3}, {3, 4}, {3, 5}, {4, 4}, {4, 5}}};
  std::vector<std::thread> workers;
  std::vector<int> failed(pairs.size(), 0);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    workers.emplace_back([&, i] {
      const auto [g, m] = pairs[i];
      const std::string name = "ga_5_" + std::to_string(g) + "_" + std::to_string(m);
      const Status s = writeFileAtomic(folder / name, systemFile(g, m, seconds));
      if (!s.ok()) {
        std::fprintf(stderr, "reduction_gen: %s\n", s.message.c_str());
        failed[i] = 1;
      }
    });
  }
  for (auto& w : workers) w.join();
  return std::count(failed.begin(), failed.end(), 1) == 0 ? 0 : 1;
}
