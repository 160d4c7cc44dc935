/*
 * Builds draw histories, mostly by hand so that each expected outing can be read off the data, and
 * runs the study and curve functions on them. Study results are checked both as fields and as page
 * text, where the exact spacing matters. The gap series is compared with a slow recount over a
 * synthetic history. The curve is drawn into an image, and a few pixels are compared with
 * positions worked out from the logical window.
 */
#include "numidor/stats/number_study.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "common/synthetic_draws.h"
#include "numidor/stats/stats_test_support.h"
#include "platform/gfx/gfx.h"

namespace numidor::stats {
namespace {

using testing::contains;
using testing::historyOf;
using testing::repeated;

TEST(NumberStudy, FirstOutingStretchCountsFromDrawZero) {
  // 7 first comes out at draw 40, then every 10 draws.
  std::vector<std::array<int, 5>> draws = repeated({1, 2, 3, 4, 5}, 80);
  // Draw numbers start at 1 and the vector at 0, so draw t is element t - 1.
  for (int t : {40, 50, 60, 70}) draws[static_cast<std::size_t>(t - 1)] = {1, 2, 3, 4, 7};
  const Study s = studyValue(historyOf(draws), gameParams(Game::loto), StudyKind::number, 7);
  EXPECT_EQ(s.outings, (std::vector<int>{40, 50, 60, 70}));
  const std::string page = studyPage(s, StudyKind::number, 7);
  // The double spaces come from the number text, which brings its own leading space. The record is
  // the wait of 40 before the first outing, well above the later stretches of 10.
  EXPECT_TRUE(contains(
      page,
      "<p>ETUDE DU NUMERO  7 <br><br> Nombre de sorties du numéro  7 =  4<br> <br> "
      "le numéro  7est sorti aux tirages : <br> <br>  40 .  50 .  60 .  70 . <br> <br> "
      "Le record du plus grand écart du numéro  7 est de  40 entre les tirages  0 et  40 <br><br> "));
}

TEST(NumberStudy, EqualStretchesKeepTheOldest) {
  std::vector<std::array<int, 5>> draws = repeated({1, 2, 3, 4, 5}, 40);
  // Three stretches of 10 in a row: 0 to 10, 10 to 20 and 20 to 30. A comparison that accepted
  // equals would end on the last one.
  for (int t : {10, 20, 30}) draws[static_cast<std::size_t>(t - 1)] = {9, 2, 3, 4, 5};
  const Study s = studyValue(historyOf(draws), gameParams(Game::loto), StudyKind::number, 9);
  EXPECT_EQ(s.longestStretch, 10);
  EXPECT_EQ(s.stretchFrom, 0);
  EXPECT_EQ(s.stretchTo, 10);
}

TEST(NumberStudy, ValueNeverOut) {
  // Each of the 30 draws has stars 2 and 3, so star 12 has no outing. The page must still be
  // complete, with an empty list and a record of 0 between 0 and 0.
  const DrawHistory h = historyOf(repeated({1, 2, 3, 4, 5}, 30), std::vector<std::vector<int>>(30, {2, 3}));
  const Study s = studyValue(h, gameParams(Game::euro), StudyKind::star, 12);
  const std::string page = studyPage(s, StudyKind::star, 12);
  EXPECT_TRUE(contains(
      page,
      "<p>ETUDE D'UNE ETOILE 12 <br><br> Nombre de sorties de l'étoile  12 =  0<br> <br> "
      "l'étoile  12 est sortie aux tirages : <br> <br> <br> <br> "
      "Le record du plus grand écart de l'étoile  12 est de  0 entre les tirages  0 et  0 <br><br> "));
}

TEST(NumberStudy, ExtrasReadTheirOwnBalls) {
  // Stars are balls 6 and 7; a Loto second draw (chance 0) holds no chance number.
  const DrawHistory euro =
      historyOf({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {3, 11, 12, 13, 14}}, {{3, 4}, {1, 3}, {5, 6}});
  // The value 3 is a star in draws 1 and 2 but a main number in draws 1 and 3, so reading the
  // wrong balls would change either list.
  EXPECT_EQ(studyValue(euro, gameParams(Game::euro), StudyKind::star, 3).outings, (std::vector<int>{1, 2}));
  EXPECT_EQ(studyValue(euro, gameParams(Game::euro), StudyKind::number, 3).outings, (std::vector<int>{1, 3}));
  const DrawHistory loto =
      historyOf({{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {3, 11, 12, 13, 14}}, {{4}, {0}, {4}});
  // The main 4 of draw 1 plays no part here. The first wait is 1 - 0 = 1, then 3 - 1 = 2 replaces
  // it, hence the record from 1 to 3.
  const Study chance = studyValue(loto, gameParams(Game::superloto), StudyKind::chance, 4);
  EXPECT_EQ(chance.outings, (std::vector<int>{1, 3}));
  EXPECT_TRUE(
      contains(studyPage(chance, StudyKind::chance, 4),
               "<p>ETUDE D'UN NUMERO CHANCE 4 <br><br> Nombre de sorties du numéro  4 =  2<br> <br> "
               "le numéro chance  4est sortie aux tirages : <br> <br>  1 .  3 . <br> <br> "
               "Le record du plus grand écart Numéro chance  4 est de  2 entre les tirages  1 et  3 <br>"));
}

TEST(GapCurve, SeriesFromDrawZero) {
  const DrawHistory h = syntheticHistory(DrawFileKind::loto, 150, 2);
  const GapCurve c = makeGapCurve(h, 17, 100, 100);
  // Draws 0 to 100 make 101 entries. The assertion stops the test before the loop below could
  // index past a shorter series.
  ASSERT_EQ(c.gaps.size(), 101u);
  EXPECT_EQ(c.start, 0);
  EXPECT_EQ(c.gaps[0], 0);
  // Searches again from draw 1 for every t, so it shares no carried state with gapSeries. As start
  // is 0, the index in gaps is the draw number itself.
  for (int t = 1; t <= 100; ++t) {
    int newest = 0;
    for (int s = 1; s <= t; ++s) {
      for (int j = 1; j <= 5; ++j) newest = static_cast<int>(h.ball(j, s)) == 17 ? s : newest;
    }
    EXPECT_EQ(c.gaps[static_cast<std::size_t>(t)], newest == 0 ? 0 : t - newest) << t;
  }
}

TEST(GapCurve, DrawnAsAStaircaseAndSavedForALook) {
  // 7 out every 8 draws from draw 4 on: a saw-tooth between 0 and 7.
  std::vector<std::array<int, 5>> draws = repeated({1, 2, 3, 4, 5}, 300);
  // Outings fall at 4, 12, 20 and so on up to 300. Draw 100 is one of them, so the shown interval
  // begins with gap 0, and the gap reaches 7 just before each outing.
  for (int t = 4; t <= 300; t += 8) draws[static_cast<std::size_t>(t - 1)] = {7, 2, 3, 4, 5};
  const GapCurve c = makeGapCurve(historyOf(draws), 7, 300, 200);
  // The window height used below depends on this maximum: (7 + 1) * 1.1 = 8.8.
  ASSERT_EQ(*std::max_element(c.gaps.begin(), c.gaps.end()), 7);

  gfx::Context* ctx = gfx::createContext();
  const gfx::ImageId image = gfx::createImage(curveWidth, curveHeight);
  // The curve goes to the current destination, so the image must be selected before drawing.
  gfx::setDestination(image);
  drawGapCurve(c);
  const std::filesystem::path out = std::filesystem::path(NUMIDOR_TEST_OUTPUT) / "stats_gap_curve.png";
  std::filesystem::create_directories(out.parent_path());
  EXPECT_TRUE(gfx::savePng(image, out.string()));

  const gfx::Color blue = gfx::rgb(0, 0, 255), green = gfx::rgb(13, 242, 104), red = gfx::rgb(255, 0, 0);
  // This pixel lies near height 4.7 at draw 215, where the gap is 3, so it shows plain background.
  EXPECT_EQ(gfx::getPixel(image, 500, 300), blue);
  // Logical window: x 0..220 over 960 pixels, y 0..8.8 over 640, y upward.
  auto px = [](double x) { return static_cast<int>(std::lround(x / 220.0 * (curveWidth - 1))); };
  // Pixel rows count downwards while gaps grow upwards, hence the 1 - y / 8.8. Height 2 lands on
  // row 494.
  auto py = [](double y) { return static_cast<int>(std::lround((1 - y / 8.8) * (curveHeight - 1))); };
  // The x axis lies at the bottom, in red, right of the y axis.
  EXPECT_EQ(gfx::getPixel(image, px(100), py(0.02)), red);
  // Draw 300 - 200 + 50 = 150 has gap 2 (7 out at draw 148): the level of the
  // staircase half-way between x = 49.5 and 50.5 sits at y = 2.
  const int column = px(50);
  bool greenAtLevel = false;
  // Accepts one row either side of the computed one, as the drawing may round the level
  // differently.
  for (int dy = -1; dy <= 1; ++dy)
    greenAtLevel = greenAtLevel || gfx::getPixel(image, column, py(2) + dy) == green;
  EXPECT_TRUE(greenAtLevel);
  // Height 5 in the same column must stay free of green, so an area filled over the staircase
  // would fail.
  EXPECT_NE(gfx::getPixel(image, column, py(5)), green);
  // The title row is written in the curve's green.
  bool titleInk = false;
  // Scans the top 16 pixel rows, the height of one text row, from x = 8 where the second character
  // column begins. One green pixel is enough.
  for (int x = 8; x < 200 && !titleInk; ++x) {
    for (int y = 0; y < 16 && !titleInk; ++y) titleInk = gfx::getPixel(image, x, y) == green;
  }
  EXPECT_TRUE(titleInk);
  gfx::destroyContext(ctx);
}

}  // namespace
}  // namespace numidor::stats
