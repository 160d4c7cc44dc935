/*
 * Measures how long each pair or triplet has gone without a win, then sorts and thins the list.
 * pairgapChoice supplies the settings that the search and the list name share. gapGains fills its
 * tables in one pass over the draws and only then walks the tuples. orderByGapGain has to run
 * before keepDisjoint, which favours whatever comes first. Number sets are 64-bit words with bit x
 * standing for number x.
 */
#include "calculators/pairgap/gap_gain.h"

#include <algorithm>

#include "common/exchange.h"

namespace numidor::calc {

std::optional<PairgapChoice> pairgapChoice(int choice) {
  switch (choice) {
    case 1:
      return PairgapChoice{2, 2, true, "Duos"};
    case 2:
      return PairgapChoice{2, 2, false, "Duos"};
    case 3:
      return PairgapChoice{3, 2, true, "triplets"};
    case 4:
      return PairgapChoice{3, 2, false, "triplets"};
    case 5:
      return PairgapChoice{3, 3, true, "triplets"};
    case 6:
      return PairgapChoice{3, 3, false, "triplets"};
    default:
      return std::nullopt;
  }
}

std::string pairgapListName(const PairgapChoice& choice, std::string_view gameWord) {
  return std::string(listFolderName) + "/" + gapListPrefix + choice.kind + std::string(gameWord) + "_" +
         std::to_string(choice.gainLevel) + "_" + std::to_string(choice.tupleSize) + ".txt";
}

std::vector<int32_t> tupleNumbers(const TupleGap& entry, int tupleSize) {
  return std::vector<int32_t>(entry.numbers.begin(), entry.numbers.begin() + std::clamp(tupleSize, 0, 3));
}

namespace {

// The highest bit of a 64-bit set; shifting by 64 or more would be undefined.
constexpr int maxNumber = 63;
constexpr uint64_t publishEvery = 256;

// Progress of the enumeration, told to the monitor now and then.
class Tally {
 public:
  explicit Tally(SearchMonitor* monitor) : monitor_(monitor) {}
  // Reports the last partial batch on every way out. Of 19600 tuples, 76 batches of 256 make
  // 19456, and the remaining 144 are told here.
  ~Tally() { flush(); }

  // Counts a tuple done; false when the run is to stop.
  bool done(const TupleGap& entry) {
    last_ = entry;
    // The stop flag is read only once per 256 tuples, so a stop during the enumeration takes
    // effect at the end of a batch.
    if (++count_ - told_ < publishEvery) return true;
    flush();
    return !(monitor_ && monitor_->stop.load(std::memory_order_relaxed));
  }
  bool stopAsked() const { return monitor_ && monitor_->stop.load(std::memory_order_relaxed); }

 private:
  void flush() {
    if (!monitor_ || count_ == told_) return;
    monitor_->visited.fetch_add(count_ - told_, std::memory_order_relaxed);
    uint64_t set = 0;
    // Skips the 0 in a pair's third place, which is no number.
    for (int32_t n : last_.numbers) set |= n > 0 ? uint64_t{1} << n : 0;
    monitor_->publishKept(set, last_.gapGain);
    told_ = count_;
  }

  SearchMonitor* monitor_;
  TupleGap last_;
  uint64_t count_ = 0;
  uint64_t told_ = 0;
};

}  // namespace

std::vector<TupleGap> gapGains(std::span<const MainNumbers> draws, int numberMax, const PairgapChoice& choice,
                               SearchMonitor* monitor) {
  const int n = std::clamp(numberMax, 0, maxNumber);
  const int32_t reference = static_cast<int32_t>(draws.size());
  // One more than n, so numbers index the tables directly and row 0 stays unused: with n = 50,
  // pair (3, 7) sits at 3 * 51 + 7 = 160.
  const std::size_t side = static_cast<std::size_t>(n) + 1;
  const bool triples = choice.tupleSize == 3;
  const bool wholeTriples = triples && choice.gainLevel >= 3;

  // Latest draw (1..R, 0 for none) holding every number of a pair, of a triplet.
  std::vector<int32_t> lastPair(side * side, 0);
  std::vector<int32_t> lastTriple(wholeTriples ? side * side * side : 0, 0);
  // Draws go from oldest to latest, so a later draw simply overwrites an earlier one.
  for (int32_t t = 1; t <= reference; ++t) {
    uint64_t set = 0;
    for (int32_t x : draws[t - 1]) {
      // Drops numbers that would index outside the tables; a repeated number sets the same bit
      // once.
      if (x >= 1 && x <= n) set |= uint64_t{1} << x;
    }
    std::array<std::size_t, 5> held{};
    int count = 0;
    // Clearing the lowest bit each time yields ascending numbers, matching the a < b < c order of
    // the lookups below.
    for (uint64_t w = set; w; w &= w - 1) held[count++] = static_cast<std::size_t>(lowestBit(w));
    for (int i = 0; i < count; ++i) {
      for (int j = i + 1; j < count; ++j) {
        lastPair[held[i] * side + held[j]] = t;
        if (!wholeTriples) continue;
        for (int l = j + 1; l < count; ++l) lastTriple[(held[i] * side + held[j]) * side + held[l]] = t;
      }
    }
  }

  std::vector<TupleGap> out;
  Tally tally(monitor);
  // A stop asked for beforehand gives an empty list rather than a first batch.
  if (tally.stopAsked()) return out;
  if (!triples) {
    out.reserve(side * side / 2);
    for (int a = 1; a < n; ++a) {
      for (int b = a + 1; b <= n; ++b) {
        const int32_t last = lastPair[a * side + b];
        out.push_back({{a, b, 0}, reference - last});
        if (!tally.done(out.back())) return out;
      }
    }
    return out;
  }
  // A slight overestimate: for n = 50 it reserves 22108 places for 19600 triplets.
  out.reserve(side * side * side / 6);
  for (int a = 1; a <= n - 2; ++a) {
    for (int b = a + 1; b < n; ++b) {
      const std::size_t ab = a * side + b;
      for (int c = b + 1; c <= n; ++c) {
        int32_t last;
        if (wholeTriples) {
          last = lastTriple[ab * side + c];
        } else {
          // At level 2 a triplet wins whenever one of its pairs does.
          last = std::max({lastPair[ab], lastPair[a * side + c], lastPair[b * side + c]});
        }
        out.push_back({{a, b, c}, reference - last});
        if (!tally.done(out.back())) return out;
      }
    }
  }
  return out;
}

void orderByGapGain(std::vector<TupleGap>& entries) {
  // Stability keeps equal gap-gains in enumeration order.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TupleGap& x, const TupleGap& y) { return x.gapGain > y.gapGain; });
}

// Compacts in place: kept never passes the entry being read, so no unread entry is overwritten.
// From (1, 4), (1, 5), (2, 4), (2, 5) it keeps (1, 4) and (2, 5).
void keepDisjoint(std::vector<TupleGap>& entries, int tupleSize) {
  uint64_t used = 0;
  std::size_t kept = 0;
  const int size = std::clamp(tupleSize, 0, 3);
  for (const TupleGap& e : entries) {
    uint64_t set = 0;
    for (int i = 0; i < size; ++i) {
      const int32_t x = e.numbers[i];
      if (x >= 1 && x <= maxNumber) set |= uint64_t{1} << x;
    }
    if (set & used) continue;
    used |= set;
    entries[kept++] = e;
  }
  entries.resize(kept);
}

}  // namespace numidor::calc
