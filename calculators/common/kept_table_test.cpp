#include "calculators/common/kept_table.h"

#include <gtest/gtest.h>

namespace numidor::calc {
namespace {

std::vector<std::pair<uint64_t, int32_t>> contents(const KeptTable& t) {
  std::vector<std::pair<uint64_t, int32_t>> out;
  for (const KeptRow& r : t.rows()) out.emplace_back(r.numbers, r.score);
  return out;
}

TEST(KeptTable, HigherScoresLaterFirstAmongEquals) {
  KeptTable t({3, Better::higher, 0, true});
  uint64_t order = 0;
  t.offer(0b10, 5, order++);
  t.offer(0b100, 7, order++);
  t.offer(0b1000, 5, order++);  // above the earlier 5
  EXPECT_EQ(contents(t), (std::vector<std::pair<uint64_t, int32_t>>{{0b100, 7}, {0b1000, 5}, {0b10, 5}}));
  EXPECT_FALSE(t.accepts(4));
  uint64_t evicted = 0;
  // Equal to the last row: enters above its equals and pushes the oldest out.
  EXPECT_TRUE(t.offer(0b10000, 5, order++, &evicted));
  EXPECT_EQ(evicted, 0b10u);
  EXPECT_EQ(contents(t), (std::vector<std::pair<uint64_t, int32_t>>{{0b100, 7}, {0b10000, 5}, {0b1000, 5}}));
}

TEST(KeptTable, FillRowsAndTheFillScoreRule) {
  // bestcombo's 6-number table: a score of 0 never enters, unfilled rows stay 0.
  KeptTable six({3, Better::higher, 0, false});
  EXPECT_FALSE(six.offer(0b10, 0, 0));
  EXPECT_TRUE(six.offer(0b100, 1, 1));
  EXPECT_EQ(contents(six), (std::vector<std::pair<uint64_t, int32_t>>{{0b100, 1}, {0, 0}, {0, 0}}));
  // latecombo: lowest first, nothing above the sentinel, the sentinel itself enters.
  KeptTable late({3, Better::lower, 1000, true});
  EXPECT_FALSE(late.offer(0b10, 1001, 0));
  EXPECT_TRUE(late.offer(0b100, 1000, 1));
  EXPECT_TRUE(late.offer(0b1000, 3, 2));
  EXPECT_TRUE(late.offer(0b10000, 3, 3));
  EXPECT_EQ(contents(late),
            (std::vector<std::pair<uint64_t, int32_t>>{{0b10000, 3}, {0b1000, 3}, {0b100, 1000}}));
  // Capacity 0 keeps nothing.
  KeptTable none({0, Better::higher, 0, true});
  EXPECT_FALSE(none.offer(0b10, 9, 0));
  EXPECT_TRUE(none.rows().empty());
}

TEST(KeptTable, EarlierWinsTiesWhenAsked) {
  KeptTable t({2, Better::higher, 0, false, false});
  uint64_t order = 0;
  EXPECT_TRUE(t.offer(0b10, 4, order++));
  EXPECT_TRUE(t.offer(0b100, 4, order++));
  EXPECT_FALSE(t.offer(0b1000, 4, order++));  // equal to the last row: stays out
  EXPECT_TRUE(t.offer(0b10000, 6, order++));   // drops the later of the two 4s
  EXPECT_EQ(contents(t), (std::vector<std::pair<uint64_t, int32_t>>{{0b10000, 6}, {0b10, 4}}));
}

TEST(KeptTable, MergeEqualsOneTableFedInOrder) {
  for (bool laterWins : {true, false}) {
    const KeepRule rule{4, Better::higher, 0, true, laterWins};
    KeptTable whole(rule), first(rule), second(rule);
    const int32_t scores[] = {2, 5, 2, 1, 5, 2, 0, 3, 2, 5};
    for (uint64_t i = 0; i < 10; ++i) {
      whole.offer(uint64_t{1} << (i + 1), scores[i], i);
      (i % 2 ? first : second).offer(uint64_t{1} << (i + 1), scores[i], i);
    }
    const std::vector<KeptTable> parts = {first, second};
    EXPECT_EQ(KeptTable::merge(parts), whole.rows()) << laterWins;
  }
}

TEST(KeptTable, NumberSets) {
  const std::vector<int32_t> numbers = {3, 17, 50};
  EXPECT_EQ(numbersOf(setOf(numbers)), numbers);
  EXPECT_TRUE(numbersOf(0).empty());
}

}  // namespace
}  // namespace numidor::calc
