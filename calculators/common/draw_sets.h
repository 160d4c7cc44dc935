// Draws as sets of bits, the representation the combination searches run on.
//
// The draws of an interval are numbered 0..drawCount-1 (oldest first) and a set
// of draws is a row of 64-bit words, draw d at bit d % 64 of word d / 64. For
// every number n of the game, `holding(n)` is the set of draws whose five main
// numbers hold n. The hit count of each draw (how many of a combination's
// numbers its main numbers hold, 0 to 5) is kept bit-sliced in three such rows,
// so adding a number to a combination is a handful of word operations per 64
// draws, and "the draws with exactly m hits" is one more.
//
// A draw that holds the same number in two slots (damaged data) counts it twice,
// as a slot-by-slot comparison does: such numbers get extra layers ("draws
// holding n at least j times") and are added once per layer.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace numidor::calc {

// The five main numbers of one draw, in file order.
using MainNumbers = std::array<int32_t, 5>;

// Words needed for a set of `bits` draws.
inline int wordsFor(int bits) { return (bits + 63) / 64; }

// Words a row takes in the searches' tables: whole 512-bit vectors (8 words),
// the words past the draws zero.
inline int strideFor(int words) { return (words + 7) / 8 * 8; }

// Zeroed words starting on a 64-byte boundary, so that no vector load of a
// row splits a cache line. Movable, not copyable (a copy would lose the alignment).
class AlignedWords {
 public:
  explicit AlignedWords(std::size_t count = 0) : storage_(count + 7, 0) {
    const auto address = reinterpret_cast<std::uintptr_t>(storage_.data());
    offset_ = (64 - address % 64) % 64 / sizeof(uint64_t);
  }
  AlignedWords(AlignedWords&&) = default;
  AlignedWords& operator=(AlignedWords&&) = default;
  AlignedWords(const AlignedWords&) = delete;
  AlignedWords& operator=(const AlignedWords&) = delete;

  uint64_t* data() { return storage_.data() + offset_; }
  const uint64_t* data() const { return storage_.data() + offset_; }

 private:
  std::vector<uint64_t> storage_;
  std::size_t offset_ = 0;
};

// Set bits of one word, lowest first: for (w = x; w; w &= w - 1) lowestBit(w).
inline int lowestBit(uint64_t w) { return __builtin_ctzll(w); }

class DrawSets {
 public:
  // Sets of `draws` for the numbers 1..numberMax (other numbers in the draws
  // are never part of a combination and are left out).
  DrawSets(std::span<const MainNumbers> draws, int numberMax);

  int words() const { return words_; }
  int drawCount() const { return drawCount_; }
  int numberMax() const { return numberMax_; }

  // Draws holding n at least `times` times (times 1..repeats(n)).
  // (data() + offset: with no draw the rows are empty and there is no element to name.)
  const uint64_t* holding(int n, int times = 1) const {
    return sets_.data() + (static_cast<std::size_t>(times - 1) * (numberMax_ + 1) + n) * words_;
  }
  // The most times n stands in one draw (1 for clean data, 0 when never drawn).
  int repeats(int n) const { return repeats_[n]; }

 private:
  int words_ = 0;
  int drawCount_ = 0;
  int numberMax_ = 0;
  int layers_ = 1;
  std::vector<uint64_t> sets_;
  std::vector<int> repeats_;
};

// Hit counts of every draw, bit-sliced: count = p0 + 2 p1 + 4 p2 (at most 5).
struct HitPlanes {
  uint64_t* p0;
  uint64_t* p1;
  uint64_t* p2;
};

// Adds the set b (one hit for each draw in it).
inline void addHits(HitPlanes h, const uint64_t* b, int words) {
  for (int w = 0; w < words; ++w) {
    const uint64_t c0 = h.p0[w] & b[w];
    h.p0[w] ^= b[w];
    const uint64_t c1 = h.p1[w] & c0;
    h.p1[w] ^= c0;
    h.p2[w] ^= c1;
  }
}

// Adds number n with its repeats.
inline void addNumber(HitPlanes h, const DrawSets& sets, int n) {
  for (int t = 1; t <= sets.repeats(n); ++t) addHits(h, sets.holding(n, t), sets.words());
}

// "Exactly `count` hits" as three masks to xor the planes with before and-ing
// them: (p2 ^ x[2]) & (p1 ^ x[1]) & (p0 ^ x[0]). `none` for counts outside 0..7.
struct CountPattern {
  uint64_t x[3];
  bool none;
};
inline CountPattern countPattern(int count) {
  CountPattern c{};
  c.none = count < 0 || count > 7;
  for (int i = 0; i < 3; ++i) c.x[i] = ((count >> i) & 1) ? 0 : ~uint64_t{0};
  return c;
}
inline uint64_t matchWord(HitPlanes h, int w, const CountPattern& c) {
  return c.none ? 0 : (h.p2[w] ^ c.x[2]) & (h.p1[w] ^ c.x[1]) & (h.p0[w] ^ c.x[0]);
}

// Word w of "the draws with exactly `count` hits" (empty for counts outside 0..7).
inline uint64_t exactlyWord(HitPlanes h, int w, int count) {
  if (count < 0 || count > 7) return 0;
  return ((count & 4) ? h.p2[w] : ~h.p2[w]) & ((count & 2) ? h.p1[w] : ~h.p1[w]) &
         ((count & 1) ? h.p0[w] : ~h.p0[w]);
}

// Storage for the planes of depths 0..maxDepth, each three rows of `words`.
class PlaneStack {
 public:
  PlaneStack(int maxDepth, int words)
      : words_(words), data_(static_cast<std::size_t>(maxDepth + 1) * 3 * words, 0) {}
  HitPlanes at(int depth) {
    uint64_t* base = data_.data() + static_cast<std::size_t>(depth) * 3 * words_;
    return {base, base + words_, base + 2 * words_};
  }
  // Planes of depth + 1 = planes of depth, before a number is added.
  void copyDown(int depth) {
    const std::size_t row = static_cast<std::size_t>(3) * words_;
    std::copy_n(data_.data() + depth * row, row, data_.data() + (depth + 1) * row);
  }

 private:
  int words_;
  std::vector<uint64_t> data_;
};

}  // namespace numidor::calc
