// The table of kept combinations: the N best scores of a search.
//
// bestcombo keeps the highest scores, latecombo the lowest. The calculators'
// rule, in both directions: a combination enters when its score is at least as
// good as the last row's, it stands above the rows of equal score (the one met
// later wins), and the last row drops out. Rows that nothing filled hold the
// fill score and no numbers; whether a combination scoring exactly the fill
// score enters differs (bestcombo's 6-number search wants a score above 0).
//
// So the table holds the top `capacity` combinations by (score, order offered),
// which this class keeps in score buckets of first-in first-out lists: an offer
// that is turned away costs one comparison, one that enters O(1). presencecalc
// keeps the first combination met among equals instead (laterWinsTies false):
// an equal score then never displaces a kept row. Tables filled
// by several threads over disjoint parts of an enumeration merge into exactly
// the table one thread would have filled, since `order` places every offer.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace numidor::calc {

enum class Better { higher, lower };

struct KeepRule {
  int capacity = 0;
  Better better = Better::higher;
  int32_t fillScore = 0;        // score of the rows nothing filled
  bool fillScoreEnters = true;  // whether a combination scoring the fill score is kept
  bool laterWinsTies = true;    // among equal scores the one offered later stands higher
};

struct KeptRow {
  uint64_t numbers = 0;  // bit n set for number n; 0 for a row nothing filled
  int32_t score = 0;
  uint64_t order = 0;    // place of the offer in the enumeration (later = larger)

  bool operator==(const KeptRow&) const = default;
};

class KeptTable {
 public:
  explicit KeptTable(const KeepRule& rule);

  const KeepRule& rule() const { return rule_; }
  int size() const { return size_; }

  // Whether a combination with this score would enter now.
  bool accepts(int32_t score) const { return goodness(score) >= bar(); }

  // The least goodness (the score, or minus the score when lower is better)
  // that enters now. It never falls: the searches test a run of scores
  // against it and offer only those that reach it.
  int64_t bar() const {
    if (rule_.capacity <= 0) return INT64_MAX;
    return size_ < rule_.capacity ? fillG_ + (rule_.fillScoreEnters ? 0 : 1)
                                  : worstG_ + (rule_.laterWinsTies ? 0 : 1);
  }

  // Offers a combination; `order` must grow from one offer to the next. Returns
  // whether it entered; `evicted` (when given) receives the numbers of the row
  // that dropped out, 0 when none did.
  bool offer(uint64_t numbers, int32_t score, uint64_t order, uint64_t* evicted = nullptr);

  // The rows in table order (best first, later first among equals), padded to
  // the capacity with fill rows.
  std::vector<KeptRow> rows() const;

  // The rows held, in table order, without the fill rows.
  std::vector<KeptRow> heldRows() const;

  // The table one thread would have filled with all the offers of these tables.
  static std::vector<KeptRow> merge(std::span<const KeptTable> tables);
  // The same from each table's held rows.
  static std::vector<KeptRow> merge(std::span<const std::vector<KeptRow>> held, const KeepRule& rule);

 private:
  struct Node {
    KeptRow row;
    int next = -1;
  };
  // Rows of one score, the one to drop first at the head.
  struct Bucket {
    int head = -1;
    int tail = -1;
  };

  int64_t goodness(int32_t score) const {
    return rule_.better == Better::higher ? int64_t{score} : -int64_t{score};
  }
  Bucket& bucketOf(int64_t g);
  void appendRows(std::vector<KeptRow>& out) const;
  static void finish(std::vector<KeptRow>& rows, const KeepRule& rule);

  KeepRule rule_;
  int64_t fillG_ = 0;
  int64_t worstG_ = 0;   // goodness of the worst row, valid when size_ > 0
  int size_ = 0;
  int64_t baseG_ = 0;    // goodness of buckets_[0]
  std::vector<Bucket> buckets_;
  std::vector<Node> nodes_;
  std::vector<int> freeNodes_;
};

// Ascending numbers of a set (bit n = number n).
std::vector<int32_t> numbersOf(uint64_t set);
// The set of some numbers (each 1..63).
uint64_t setOf(std::span<const int32_t> numbers);

}  // namespace numidor::calc
