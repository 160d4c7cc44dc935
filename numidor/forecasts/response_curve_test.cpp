#include "numidor/forecasts/response_curve.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/num_text.h"
#include "platform/gfx/gfx.h"

namespace numidor::forecasts {
namespace {

// Slot 1 holds hits d % 4 for draws 1..last.
ForecastState cyclicHistory(int last) {
  ForecastState s;
  for (int d = 1; d <= last; ++d) s.setHistory(1, d, numText(static_cast<float>(d % 4)) + "N+ 1E", 0);
  return s;
}

TEST(ResponseCurve, HitsAndMovingAveragesOfTheLastDraws) {
  const ForecastState s = cyclicHistory(300);
  const CurveData d = curveData(s, 1, 300, 100, true);
  ASSERT_EQ(d.hits.size(), 101u);
  EXPECT_EQ(d.hits[0], 0);                 // never written
  EXPECT_EQ(d.hits[1], 201 % 4);           // draw 300 - 99
  EXPECT_EQ(d.hits[100], 300 % 4);
  EXPECT_EQ(d.maxHits, 3);
  // The 10 draws before index 11 are draws 201..210: 1 2 3 0 1 2 3 0 1 2.
  EXPECT_EQ(d.avg10[10], 0);
  EXPECT_FLOAT_EQ(d.avg10[11], 1.5f);
  // 25 draws before index 26: six cycles of 0..3 and a 1 -> 37 / 25.
  EXPECT_EQ(d.avg25[25], 0);
  EXPECT_FLOAT_EQ(d.avg25[26], 37.0f / 25.0f);
  EXPECT_TRUE(curveData(s, 1, 300, 100, false).avg25.empty());
}

TEST(ResponseCurve, DrawsBeforeTheHistoryShowNoHit) {
  const ForecastState s = cyclicHistory(300);
  // 150 draws ending at draw 60: indexes 1..90 lie at draws -89..0.
  const CurveData d = curveData(s, 1, 60, 150, false);
  for (int i = 1; i <= 90; ++i) ASSERT_EQ(d.hits[static_cast<std::size_t>(i)], 0) << i;
  EXPECT_EQ(d.hits[91], 1);  // draw 1
}

TEST(ResponseCurve, ExpectationTextKeepsFiveCharacters) {
  EXPECT_EQ(expectationText(5.0f / 49.0f * 10.0f), " 1.02");
  EXPECT_EQ(expectationText(5.0f / 50.0f * 5.0f), " .5");
}

TEST(ResponseCurve, DrawnWithItsLegendAndSavedForALook) {
  gfx::Context* ctx = gfx::createContext();
  const gfx::ImageId image = gfx::createImage(curveScreenWidth, curveScreenHeight);
  gfx::setDestination(image);
  const ForecastState s = cyclicHistory(300);
  CurveSpec fc{1, "Comportement du pronostic 1 sur les ", true, 5.0f / 49.0f * 10.0f};
  gfx::clearError();
  drawResponseCurve(curveData(s, 1, 300, 100, true), fc);
  EXPECT_EQ(gfx::lastError(), 0);
  const std::filesystem::path out = std::filesystem::path(NUMIDOR_TEST_OUTPUT) / "forecast_response_curve.png";
  std::filesystem::create_directories(out.parent_path());
  EXPECT_TRUE(gfx::savePng(image, out.string()));

  auto inkIn = [image](int x1, int y1, int x2, int y2, gfx::Color c) {
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        if (gfx::getPixel(image, x, y) == c) return true;
      }
    }
    return false;
  };
  // Legend rows 4 to 7 from column 14 (8 x 16 cells), each in its colour.
  const gfx::Color colours[] = {gfx::rgb(199, 247, 9), gfx::rgb(255, 0, 0), gfx::rgb(13, 242, 104),
                                gfx::rgb(217, 50, 235)};
  for (int row = 4; row <= 7; ++row) {
    EXPECT_TRUE(inkIn(13 * 8, (row - 1) * 16, 60 * 8, row * 16 - 1, colours[row - 4])) << "row " << row;
  }
  // y spans 0..3.6 + 0.36 over 640 pixels: the hit curve reaches level 3.
  const double yTop = 3.6 * 1.1;
  const int level3 = static_cast<int>((1 - 3.0 / yTop) * (curveScreenHeight - 1));
  EXPECT_TRUE(inkIn(100, level3 - 1, 900, level3 + 1, colours[2]));
  EXPECT_EQ(gfx::getPixel(image, 900, 30), gfx::rgb(0, 0, 255));

  // A curve without any hit still draws (one hit of height).
  gfx::clearError();
  drawResponseCurve(curveData(ForecastState{}, 1, 300, 100, false), fc);
  EXPECT_EQ(gfx::lastError(), 0);
  gfx::destroyContext(ctx);
}

}  // namespace
}  // namespace numidor::forecasts
