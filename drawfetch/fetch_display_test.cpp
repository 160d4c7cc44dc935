/*
 * Checks the column arithmetic and the texts of the progress display by calling its pure
 * functions, so no Console or terminal takes part. The expected values fix the rounding as well as
 * the ordinary cases: centring takes halves to even and stops at column 1, while the bar's column
 * is rounded down.
 */
#include "drawfetch/fetch_display.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace drawfetch {
namespace {

TEST(DrawfetchDisplay, UrlIsCentredHalvesToEvenAndNeverLeftOfColumnOne) {
  struct Case {
    std::size_t length;
    int column;
  };
  const Case cases[] = {
      {53, 14},   // 40 - 26.5 = 13.5 goes up to the even 14
      {63, 8},    // 40 - 31.5 = 8.5 goes down to the even 8
      {1, 40},    // 39.5
      {3, 38},    // 38.5
      {20, 30},
      {78, 1},
      {80, 1},    // 0
      {81, 1},    // -0.5
      {120, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(urlColumn(c.length), c.column) << "length " << c.length;
  }
}

TEST(DrawfetchDisplay, UrlIsCutAfterItsEightiethCharacter) {
  const std::string long120(120, 'u');
  EXPECT_EQ(shownUrl(long120), long120.substr(0, 80));
  const std::string exact80 = "http://" + std::string(73, 'x');
  EXPECT_EQ(shownUrl(exact80), exact80);
  EXPECT_EQ(shownUrl("http://h/telechargement/tiragesloto.csv"), "http://h/telechargement/tiragesloto.csv");
}

TEST(DrawfetchDisplay, BlocksRunFromColumnFiveToSeventyFive) {
  EXPECT_EQ(blockColumn(1, 30512), 5);
  EXPECT_EQ(blockColumn(15256, 30512), 40);
  // 70 * 30511 / 30512 is just under 70, so it counts as 69 and the last column waits for the last
  // byte.
  EXPECT_EQ(blockColumn(30511, 30512), 74);
  EXPECT_EQ(blockColumn(30512, 30512), 75);
  EXPECT_EQ(blockColumn(1, 1), 75);
  // Sizes with and without a remainder of the 70 cells: every cell between
  // the bar's two ends is reached, none outside.
  for (const std::int32_t length : {71, 140, 1000, 30512}) {
    // Columns 5 to 75 are 71 values, so 71 distinct ones with those two ends leave no gap. A
    // length of 71 is the shortest that can do it, one new column per byte.
    std::set<int> columns;
    for (std::int32_t total = 1; total <= length; ++total) columns.insert(blockColumn(total, length));
    EXPECT_EQ(columns.size(), 71u) << "length " << length;
    EXPECT_EQ(*columns.begin(), 5) << "length " << length;
    EXPECT_EQ(*columns.rbegin(), 75) << "length " << length;
  }
  // More than announced stays on the bar.
  EXPECT_EQ(blockColumn(3000, 1000), 75);
}

TEST(DrawfetchDisplay, ByteCountTextIsCentred) {
  EXPECT_EQ(progressText(2048, 30512), "2048 bytes of 30512");
  EXPECT_EQ(centredColumn(progressText(2048, 30512).size()), 30);  // 40 - 9.5 = 30.5
  EXPECT_EQ(centredColumn(progressText(30512, 30512).size()), 30);  // 40 - 10 = 30
}

TEST(DrawfetchDisplay, PathLengthCountsCharactersNotBytes) {
  // The é takes two bytes in UTF-8, so this path is 34 bytes long but 33 characters wide.
  EXPECT_EQ(shownLength("/home/zoé/Numidor/tiragesloto.csv"), 33u);
  EXPECT_EQ(shownLength(""), 0u);
}

}  // namespace
}  // namespace drawfetch
