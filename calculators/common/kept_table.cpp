/*
 * Keeps the best `capacity` rows of a stream of scored offers. A score becomes a goodness, larger
 * being better, which picks a bucket; each bucket chains its rows through slots of one node array,
 * and worstG_ follows the lowest bucket in use, so an overflow finds its victim at that bucket's
 * head. Reading walks the buckets from the top down and pads with fill rows. Merging interleaves
 * the held rows of several tables under one rule.
 */
#include "calculators/common/kept_table.h"

#include <algorithm>

namespace numidor::calc {

KeptTable::KeptTable(const KeepRule& rule) : rule_(rule), fillG_(goodness(rule.fillScore)) {
  rule_.capacity = std::max(rule_.capacity, 0);
  // An offer is linked in before the weakest row leaves, so one slot beyond the capacity is in use
  // for a moment.
  nodes_.reserve(static_cast<std::size_t>(rule_.capacity) + 1);
}

KeptTable::Bucket& KeptTable::bucketOf(int64_t g) {
  if (buckets_.empty()) {
    baseG_ = g;
    buckets_.resize(1);
  } else if (g < baseG_) {
    // Buckets cover a gapless range of goodness: with baseG_ at 5, a goodness of 3 puts two empty
    // buckets in front and baseG_ becomes 3.
    buckets_.insert(buckets_.begin(), static_cast<std::size_t>(baseG_ - g), Bucket{});
    baseG_ = g;
  } else if (g - baseG_ >= static_cast<int64_t>(buckets_.size())) {
    buckets_.resize(static_cast<std::size_t>(g - baseG_) + 1);
  }
  return buckets_[static_cast<std::size_t>(g - baseG_)];
}

bool KeptTable::offer(uint64_t numbers, int32_t score, uint64_t order, uint64_t* evicted) {
  if (evicted) *evicted = 0;
  if (!accepts(score)) return false;
  const int64_t g = goodness(score);
  int slot;
  if (!freeNodes_.empty()) {
    slot = freeNodes_.back();
    freeNodes_.pop_back();
  } else {
    slot = static_cast<int>(nodes_.size());
    nodes_.push_back({});
  }
  // The -1 ends a list; assigning the whole node also wipes the old link of a reused slot.
  nodes_[slot] = Node{KeptRow{numbers, score, order}, -1};
  Bucket& b = bucketOf(g);
  if (rule_.laterWinsTies) {
    // The newest is the best of its score: it leaves last.
    if (b.tail >= 0) nodes_[b.tail].next = slot; else b.head = slot;
    b.tail = slot;
  } else {
    // The newest is the worst of its score: it leaves first.
    nodes_[slot].next = b.head;
    b.head = slot;
    if (b.tail < 0) b.tail = slot;
  }
  if (size_ == 0 || g < worstG_) worstG_ = g;
  ++size_;

  if (size_ > rule_.capacity) {
    // The weakest row of the worst score drops out.
    Bucket& worst = buckets_[static_cast<std::size_t>(worstG_ - baseG_)];
    // accepts() turned away any offer that would be its own victim, so this row was held before.
    // With capacity 2, scores 4 and 9 and an offer of 7, the 4 leaves and worstG_ steps from 4 up
    // to 7.
    const int out = worst.head;
    worst.head = nodes_[out].next;
    if (worst.head < 0) worst.tail = -1;
    if (evicted) *evicted = nodes_[out].row.numbers;
    freeNodes_.push_back(out);
    --size_;
    while (size_ > 0 && buckets_[static_cast<std::size_t>(worstG_ - baseG_)].head < 0) ++worstG_;
  }
  return true;
}

void KeptTable::appendRows(std::vector<KeptRow>& out) const {
  // Buckets hold their rows weakest first.
  for (std::size_t i = buckets_.size(); i-- > 0;) {
    const std::size_t first = out.size();
    for (int n = buckets_[i].head; n >= 0; n = nodes_[n].next) out.push_back(nodes_[n].row);
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
  }
}

void KeptTable::finish(std::vector<KeptRow>& rows, const KeepRule& rule) {
  const std::size_t capacity = static_cast<std::size_t>(std::max(rule.capacity, 0));
  rows.resize(capacity, KeptRow{0, rule.fillScore, 0});
}

std::vector<KeptRow> KeptTable::heldRows() const {
  std::vector<KeptRow> out;
  out.reserve(static_cast<std::size_t>(size_));
  appendRows(out);
  return out;
}

std::vector<KeptRow> KeptTable::rows() const {
  std::vector<KeptRow> out = heldRows();
  finish(out, rule_);
  return out;
}

std::vector<KeptRow> KeptTable::merge(std::span<const KeptTable> tables) {
  if (tables.empty()) return {};
  std::vector<std::vector<KeptRow>> held;
  for (const KeptTable& t : tables) held.push_back(t.heldRows());
  return merge(held, tables.front().rule());
}

// The lists must come from tables filled under this same rule: a row they dropped then had
// `capacity` better rows in its own table and cannot belong to the result.
std::vector<KeptRow> KeptTable::merge(std::span<const std::vector<KeptRow>> held, const KeepRule& rule) {
  const bool higher = rule.better == Better::higher;
  const bool later = rule.laterWinsTies;
  const auto before = [higher, later](const KeptRow& a, const KeptRow& b) {
    if (a.score != b.score) return higher ? a.score > b.score : a.score < b.score;
    return later ? a.order > b.order : a.order < b.order;
  };
  // Each list is in table order already: take the best head until the table is full.
  std::vector<std::size_t> next(held.size(), 0);
  std::vector<KeptRow> out;
  out.reserve(static_cast<std::size_t>(std::max(rule.capacity, 0)));
  while (static_cast<int>(out.size()) < rule.capacity) {
    std::size_t best = held.size();
    for (std::size_t i = 0; i < held.size(); ++i) {
      if (next[i] < held[i].size() && (best == held.size() || before(held[i][next[i]], held[best][next[best]]))) {
        best = i;
      }
    }
    if (best == held.size()) break;
    out.push_back(held[best][next[best]++]);
  }
  finish(out, rule);
  return out;
}

std::vector<int32_t> numbersOf(uint64_t set) {
  std::vector<int32_t> out;
  // w & (w - 1) clears the lowest set bit: 0b101000 gives 3, then 5, and ends at 0.
  for (uint64_t w = set; w; w &= w - 1) out.push_back(__builtin_ctzll(w));
  return out;
}

uint64_t setOf(std::span<const int32_t> numbers) {
  uint64_t s = 0;
  // A repeated number sets its bit once. A shift by a negative count or by 64 and more is
  // undefined.
  for (int32_t n : numbers) s |= uint64_t{1} << n;
  return s;
}

}  // namespace numidor::calc
