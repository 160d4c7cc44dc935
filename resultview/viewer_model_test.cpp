#include "resultview/viewer_model.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Draws from main-number lists; the spare slots of a short list stay 0.
std::vector<std::array<int, 5>> drawsOf(std::initializer_list<std::array<int, 5>> list) {
  return std::vector<std::array<int, 5>>(list);
}

std::vector<int> oneTo(int k) {
  std::vector<int> v;
  for (int q = 1; q <= k; ++q) v.push_back(q);
  return v;
}

TEST(ResultviewRows, HeaderAndEntryRowPerSize) {
  struct Case {
    int k;
    std::vector<int> numbers;
    int score;
    std::string header;
    std::string row;
  };
  const std::vector<Case> cases = {
      {2, {7, 41}, 12, "N1\tN2\tPerf.\t", "7\t41\t12"},
      {3, {1, 20, 49}, 0, "N1\tN2\tN3\tPerf.\t", "1\t20\t49\t0"},
      {4, {5, 6, 7, 8}, 3, "N1\tN2\tPerf.\t", "5\t6\t3"},
      {5, {3, 11, 24, 36, 48}, 7, "N1\tN2\tN3\tN4\tN5\tPerf.\t", "3\t11\t24\t36\t48\t7"},
      {16, oneTo(16), -4,
       "N1\tN2\tN3\tN4\tN5\tN6\tN7\tN8\tN9\tN10\tN11\tN12\tN13\tN14\tN15\tN16\tPerf.\t",
       "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\t15\t16\t-4"},
      {17, oneTo(17), 9, "N1\tN2\tPerf.\t", "1\t2\t9"},
      // Fewer numbers than the layout shows: the missing positions read 0.
      {1, {-3}, 5, "N1\tN2\tPerf.\t", "-3\t0\t5"},
      {0, {}, 2, "N1\tN2\tPerf.\t", "0\t0\t2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("k = " + std::to_string(c.k));
    EXPECT_EQ(listHeaderRow(c.k), c.header);
    EXPECT_EQ(listEntryRow(c.k, {c.numbers, c.score}), c.row);
    EXPECT_EQ(listEntryRow(c.k, {c.numbers, c.score}).find(' '), std::string::npos);
  }
}

TEST(ResultviewRows, HeaderFirstThenEntriesInOrder) {
  ViewerData data;
  data.entrySize = 2;
  EXPECT_EQ(listRows(data), std::vector<std::string>{"N1\tN2\tPerf.\t"});

  data.entries = {{{4, 9}, 3}, {{1, 2}, 8}};
  EXPECT_EQ(listRows(data), (std::vector<std::string>{"N1\tN2\tPerf.\t", "4\t9\t3", "1\t2\t8"}));
}

// Ten draws: draws 3 and 8 meet the combination in two numbers, draw 5 in three.
ViewerData exampleData() {
  ViewerData data;
  data.entrySize = 3;
  data.entries = {{{10, 20, 30}, 1}};
  data.draws.assign(10, {1, 2, 3, 4, 5});
  data.draws[3 - 1] = {10, 20, 40, 41, 42};
  data.draws[5 - 1] = {30, 10, 44, 20, 45};
  data.draws[8 - 1] = {6, 7, 30, 8, 20};
  return data;
}

TEST(ResultviewDetail, CountsAndGapsOfTheWorkedExample) {
  const auto lines = detailForLine(exampleData(), 2);
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(lines->header, "S 2\tS 3\tEC2\tEC3");
  EXPECT_EQ(lines->values, "2\t1\t2\t5");
}

TEST(ResultviewDetail, HeaderLineAndFieldCountPerSize) {
  struct Case {
    int k;
    std::string header;
    int fields;
  };
  const std::string five = "S 2\tS 3\tS 4\tS 5\tEC2\tEC3\tEC4\tEC5";
  const std::vector<Case> cases = {{2, "S 2\tEC2\t", 2}, {4, "S 2\tEC2\t", 2}, {1, "S 2\tEC2\t", 2},
                                   {17, "S 2\tEC2\t", 2}, {3, "S 2\tS 3\tEC2\tEC3", 4},
                                   {5, five, 8},          {16, five, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE("k = " + std::to_string(c.k));
    ViewerData data;
    data.entrySize = c.k;
    data.entries = {{oneTo(std::max(c.k, 0)), 0}};
    data.draws = drawsOf({{1, 2, 3, 4, 5}});
    const auto lines = detailForLine(data, 2);
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(lines->header, c.header);
    EXPECT_EQ(std::count(lines->values.begin(), lines->values.end(), '\t'), c.fields - 1);
  }
}

TEST(ResultviewDetail, GapsAtEachLevel) {
  // Five-number entry 1..5 over four draws, oldest first.
  ViewerData data;
  data.entrySize = 5;
  data.entries = {{{1, 2, 3, 4, 5}, 0}};
  data.draws = drawsOf({
      {1, 2, 3, 4, 5},      // 5 matches
      {1, 2, 40, 41, 42},   // 2
      {9, 10, 11, 12, 13},  // 0
      {1, 2, 3, 4, 44},     // 4, the newest
  });
  // S2..S5 = 1, 0, 1, 1; the newest draw sets EC2 to EC4 to 0; EC5 = 4 - 1.
  EXPECT_EQ(detailForLine(data, 2)->values, "1\t0\t1\t1\t0\t0\t0\t3");

  // Never met in 3 or more: the gaps at 3 and above are the draw total.
  data.draws = drawsOf({{1, 2, 40, 41, 42}, {9, 10, 11, 12, 13}, {20, 21, 22, 23, 24}});
  EXPECT_EQ(detailForLine(data, 2)->values, "1\t0\t0\t0\t2\t3\t3\t3");

  // No draw loaded: every count and gap is 0.
  data.draws.clear();
  EXPECT_EQ(detailForLine(data, 2)->values, "0\t0\t0\t0\t0\t0\t0\t0");
}

TEST(ResultviewDetail, TwoNumberLayoutComparesOnlyTheFirstTwoNumbers) {
  ViewerData data;
  data.entrySize = 4;
  data.entries = {{{1, 2, 3, 4}, 0}};
  // Draw 1 holds 1 and 2; draw 2 holds 3 and 4 only; draw 3 holds 1, 2 and 3.
  data.draws = drawsOf({{1, 2, 30, 31, 32}, {3, 4, 30, 31, 32}, {1, 2, 3, 31, 32}, {5, 6, 7, 8, 9}});
  const auto lines = detailForLine(data, 2);
  EXPECT_EQ(lines->header, "S 2\tEC2\t");
  EXPECT_EQ(lines->values, "2\t1");
}

TEST(ResultviewDetail, SixOrMoreNumbersStillMeetAtMostFive) {
  ViewerData data;
  data.entrySize = 8;
  data.entries = {{oneTo(8), 0}};
  data.draws = drawsOf({{1, 2, 3, 4, 5}, {4, 5, 6, 7, 8}, {8, 7, 6, 20, 21}});
  EXPECT_EQ(detailForLine(data, 2)->values, "0\t1\t0\t2\t0\t0\t1\t1");
}

TEST(ResultviewDetail, SelectedLineBounds) {
  ViewerData data = exampleData();
  // The header row stands for an entry of zeros: nothing meets it, even draws read as zeros.
  data.draws.push_back({0, 0, 0, 0, 0});
  const auto header = detailForLine(data, 1);
  ASSERT_TRUE(header.has_value());
  EXPECT_EQ(header->values, "0\t0\t11\t11");

  // The last entry is line entryCount + 1; no selection and lines past the list give nothing.
  EXPECT_TRUE(detailForLine(data, 2).has_value());
  EXPECT_FALSE(detailForLine(data, 0).has_value());
  EXPECT_FALSE(detailForLine(data, -1).has_value());
  EXPECT_FALSE(detailForLine(data, 3).has_value());
}

// The single backward pass against a plain search per level, on random draws and combinations.
TEST(ResultviewDetail, OutcomeMatchesPlainCountOnRandomDraws) {
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> number(1, 12);  // small range so high match levels occur
  for (int round = 0; round < 300; ++round) {
    std::vector<std::array<int, 5>> draws(rng() % 40);
    for (auto& d : draws)
      for (int& b : d) b = number(rng);
    std::vector<int> combo(2 + rng() % 6);
    for (int& c : combo) c = number(rng);
    const int top = 2 + static_cast<int>(rng() % 4);

    const ComboOutcome got = comboOutcome(draws, combo, top);
    const int total = static_cast<int>(draws.size());
    for (int level = 2; level <= top; ++level) {
      int exact = 0;
      int newest = 0;
      for (int i = 1; i <= total; ++i) {
        int m = 0;
        for (int b : draws[i - 1]) m += std::count(combo.begin(), combo.end(), b) > 0;
        exact += m == level;
        if (m >= level) newest = i;
      }
      ASSERT_EQ(got.tally[level], exact) << "round " << round << " level " << level;
      ASSERT_EQ(got.gap[level], newest ? total - newest : total) << "round " << round;
    }
  }
}

}  // namespace
