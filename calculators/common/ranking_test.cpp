#include "calculators/common/ranking.h"

#include <gtest/gtest.h>

#include <numeric>

namespace numidor::calc {
namespace {

TEST(RankNumbers, MostOutingsFirstTiesToTheLowerNumber) {
  // 7 and 3 both twice, 20 once, every other number never.
  const std::vector<MainNumbers> draws = {{7, 3, 20, 0, 0}, {3, 7, 0, 0, 0}};
  const NumberRanking r = rankNumbers(draws, 49);
  ASSERT_EQ(r.ranked.size(), 49u);
  EXPECT_EQ(r.ranked[0], 3);
  EXPECT_EQ(r.ranked[1], 7);
  EXPECT_EQ(r.ranked[2], 20);
  EXPECT_EQ(r.ranked[3], 1);  // the numbers never drawn follow in increasing order
  EXPECT_EQ(r.ranked[48], 49);
  EXPECT_EQ(r.outings[3], 2);
  EXPECT_EQ(r.outings[20], 1);
  EXPECT_EQ(r.outings[1], 0);
  const std::vector<int32_t> late = r.lateOrder();
  EXPECT_EQ(late.front(), 49);
  EXPECT_EQ(late.back(), 3);
}

TEST(RankNumbers, EmptyIntervalRanksInNumberOrder) {
  const NumberRanking r = rankNumbers({}, 50);
  std::vector<int32_t> expected(50);
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_EQ(r.ranked, expected);
  // latecombo's pool of 32 from a Loto ranking with no draws: 49 down to 18.
  const std::vector<int32_t> late = NumberRanking::pool(rankNumbers({}, 49).lateOrder(), 32);
  ASSERT_EQ(late.size(), 32u);
  EXPECT_EQ(late.front(), 49);
  EXPECT_EQ(late.back(), 18);
}

TEST(RankNumbers, NumbersOutsideTheGameAreNotRanked) {
  const NumberRanking r = rankNumbers(std::vector<MainNumbers>{{50, 49, 1, 2, 3}}, 49);
  EXPECT_EQ(r.ranked.size(), 49u);
  EXPECT_EQ(std::count(r.ranked.begin(), r.ranked.end(), 50), 0);
  // A pool above the game's size is cut to it.
  EXPECT_EQ(NumberRanking::pool(r.ranked, 60).size(), 49u);
  EXPECT_EQ(NumberRanking::pool(r.ranked, -1).size(), 0u);
}

}  // namespace
}  // namespace numidor::calc
