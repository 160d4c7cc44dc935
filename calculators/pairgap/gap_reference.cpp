/*
 * Computes pairgap's list with plain loops, as a yardstick for the fast search. Each tuple gets
 * its gap-gain from its own backward scan of the draws; a selection then orders the tuples, and
 * the no-repeat choices filter the result. It uses no tables or bit sets, so it shares none of the
 * fast search's shortcuts.
 */
#include "calculators/pairgap/gap_reference.h"

namespace numidor::calc {

namespace {

int32_t plainGapGain(std::span<const MainNumbers> draws, std::span<const int32_t> tuple, int gainLevel) {
  const int32_t reference = static_cast<int32_t>(draws.size());
  // Scanning back from the reference draw, the first win met is the latest. With no draws the loop
  // is skipped and the result is 0.
  for (int32_t t = reference; t >= 1; --t) {
    const MainNumbers& d = draws[t - 1];
    int count = 0;
    for (int32_t x : tuple) {
      bool held = false;
      // A number counts once even if a damaged draw repeats it.
      for (int32_t ball : d) held = held || ball == x;
      count += held;
    }
    if (count >= gainLevel) return reference - t;
  }
  return reference;
}

}  // namespace

std::vector<TupleGap> referencePairgap(std::span<const MainNumbers> draws, int numberMax,
                                       const PairgapChoice& choice) {
  std::vector<TupleGap> found;
  const int size = choice.tupleSize;
  if (size == 2) {
    for (int32_t a = 1; a <= numberMax - 1; ++a) {
      for (int32_t b = a + 1; b <= numberMax; ++b) {
        const int32_t tuple[] = {a, b};
        found.push_back({{a, b, 0}, plainGapGain(draws, tuple, choice.gainLevel)});
      }
    }
  } else {
    for (int32_t a = 1; a <= numberMax - 2; ++a) {
      for (int32_t b = a + 1; b <= numberMax - 1; ++b) {
        for (int32_t c = b + 1; c <= numberMax; ++c) {
          const int32_t tuple[] = {a, b, c};
          found.push_back({{a, b, c}, plainGapGain(draws, tuple, choice.gainLevel)});
        }
      }
    }
  }
  // Selection: the largest gap-gain not yet taken, scanning upward and taking
  // a strictly larger one only, so the earliest wins among equals. A taken
  // entry's working value drops to -1, below every gap-gain.
  std::vector<int32_t> working;
  for (const TupleGap& e : found) working.push_back(e.gapGain);
  std::vector<TupleGap> ordered;
  for (std::size_t out = 0; out < found.size(); ++out) {
    // Gap-gains are at least 0, so each pass finds an entry not yet taken.
    int32_t best = -1;
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < working.size(); ++i) {
      if (working[i] > best) {
        best = working[i];
        chosen = i;
      }
    }
    working[chosen] = -1;
    ordered.push_back(found[chosen]);
  }
  if (!choice.noRepeat) return ordered;
  std::vector<TupleGap> kept;
  for (const TupleGap& e : ordered) {
    bool shares = false;
    for (const TupleGap& k : kept) {
      // Stops at the tuple size; otherwise the 0 in third place would make all pairs share a
      // number.
      for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) shares = shares || e.numbers[i] == k.numbers[j];
      }
    }
    if (!shares) kept.push_back(e);
  }
  return kept;
}

}  // namespace numidor::calc
