// Primitives, clipping, blending, put / get, PNG files, arcs and mapped
// triangles on small images, without a display.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <random>
#include <set>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_internal.h"

namespace {

constexpr gfx::Color kBack = 0xFF102030;
constexpr gfx::Color kInk = 0xFFFFFFFF;
const double kPi = std::numbers::pi;

class GfxCanvas : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx::createContext();
    img = gfx::createImage(20, 20);
    gfx::setDestination(img);
    gfx::setSource(img);
    gfx::clear(kBack);
  }
  void TearDown() override { gfx::destroyContext(nullptr); }

  // The pixels of the image that are not the background.
  std::set<std::pair<int, int>> inked(gfx::ImageId id = 0) {
    if (id == 0) id = img;
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < gfx::imageHeight(id); ++y)
      for (int x = 0; x < gfx::imageWidth(id); ++x)
        if (gfx::getPixel(id, x, y) != kBack) out.insert({x, y});
    return out;
  }

  gfx::ImageId img = 0;
};

TEST_F(GfxCanvas, LinesIncludeBothEndsInEitherDirection) {
  struct Case {
    int x1, y1, x2, y2;
    size_t count;
  } cases[] = {
      {2, 3, 9, 3, 8},    // horizontal
      {9, 3, 2, 3, 8},    // reversed
      {4, 1, 4, 6, 6},    // vertical
      {1, 1, 6, 6, 6},    // diagonal
      {6, 6, 1, 1, 6},
      {5, 5, 5, 5, 1},    // a point
      {0, 0, 19, 7, 20},  // shallow: one pixel a column
  };
  for (const auto& c : cases) {
    gfx::clear(kBack);
    gfx::line(c.x1, c.y1, c.x2, c.y2, kInk);
    auto px = inked();
    EXPECT_EQ(px.size(), c.count) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    EXPECT_TRUE(px.count({c.x1, c.y1}) && px.count({c.x2, c.y2}));
  }
}

TEST_F(GfxCanvas, FarAwayEndPointsAreClippedNotWalked) {
  // A line through the image from a billion pixels away is drawn at once.
  gfx::line(-1000000000, 7, 1000000000, 7, kInk);
  EXPECT_EQ(inked().size(), 20u);
  gfx::clear(kBack);
  gfx::line(-1000000000, -1000000000, 1000000000, 1000000000, kInk);
  auto px = inked();
  EXPECT_GE(px.size(), 19u);
  for (auto [x, y] : px) EXPECT_LE(std::abs(x - y), 1);
}

TEST_F(GfxCanvas, BoxesIncludeCornersAndClip) {
  gfx::box(15, 15, 3, 4, kInk);  // corners in any order
  auto px = inked();
  EXPECT_EQ(px.size(), size_t(2 * 13 + 2 * 10));
  EXPECT_TRUE(px.count({3, 4}) && px.count({15, 15}) && px.count({3, 15}) && px.count({15, 4}));

  gfx::clear(kBack);
  gfx::fillBox(-100, 18, 100, 500, kInk);  // only rows 18 and 19 exist
  EXPECT_EQ(inked().size(), 40u);

  gfx::clear(kBack);
  gfx::fillBox(30, 30, 40, 40, kInk);
  gfx::box(-5, -5, -1, -1, kInk);
  gfx::pset(-1, 0, kInk);
  gfx::pset(20, 0, kInk);
  EXPECT_TRUE(inked().empty());
}

TEST_F(GfxCanvas, EveryPrimitiveClipsAtTheEdges) {
  // Off-image calls must neither crash nor write: ASan and the count check.
  gfx::ImageId small = gfx::createImage(3, 3);
  gfx::setDestination(small);
  gfx::clear(kInk);
  gfx::setDestination(img);
  gfx::circle(1, 1, 1e7, kInk);
  gfx::fillCircle(-50, -50, 60.5, kInk);
  gfx::arc(1e9, -1e9, 5, 0, 7, kInk);
  gfx::floodFill(-1, 3, kInk);
  gfx::paintToBorder(25, 0, kInk, kInk);
  gfx::putImage(small, 18, 18);
  gfx::putImage(small, -2, -2);
  gfx::putImageRect(small, -5, -5, 10, 10, 19, -1);
  gfx::putImageScaled(small, -40, -40, 60, 1);
  gfx::mapTriangle(small, {0, 0}, {2, 0}, {0, 2}, {-100, -100}, {300, -100}, {-100, 300});
  gfx::drawText(15, 15, "clipped text");
  EXPECT_EQ(gfx::lastError(), 0);
  EXPECT_EQ(gfx::getPixel(img, 19, 19), kInk);  // the 3x3 put at (18, 18)
  EXPECT_EQ(gfx::getPixel(img, 0, 0), kInk);
}

TEST_F(GfxCanvas, BadHandlesAreErrorsNotCrashes) {
  gfx::clearError();
  gfx::putImage(999, 0, 0);
  EXPECT_EQ(gfx::lastError(), gfx::kErrInvalidHandle);
  gfx::clearError();
  EXPECT_EQ(gfx::imageWidth(-3), 0);
  EXPECT_EQ(gfx::lastError(), gfx::kErrInvalidHandle);
  gfx::freeImage(img);
  gfx::clearError();
  gfx::line(0, 0, 5, 5, kInk);  // the destination is gone
  EXPECT_EQ(gfx::lastError(), gfx::kErrInvalidHandle);
  int reported = 0;
  gfx::setErrorHandler([&](int code, const std::string&) { reported = code; });
  EXPECT_EQ(gfx::createImage(0, 5), 0);
  EXPECT_EQ(reported, gfx::kErrIllegalCall);
}

TEST_F(GfxCanvas, BlendingFollowsTheDestinationSetting) {
  struct Case {
    gfx::Color dst, src;
    bool blend;
    gfx::Color want;
  } cases[] = {
      // Black at alpha 63 over an opaque colour: each component x 192 / 255.
      {gfx::rgb(200, 100, 40), 0x3F000000, true, gfx::rgb(151, 75, 30)},
      {gfx::rgb(200, 100, 40), 0xFF0000FF, true, 0xFF0000FF},  // opaque replaces
      {gfx::rgb(200, 100, 40), 0x00FFFFFF, true, gfx::rgb(200, 100, 40)},  // invisible
      {0x00000000, 0x80FF0000, true, 0x80FF0000},  // over nothing: the colour itself
      {gfx::rgb(200, 100, 40), 0x3F000000, false, 0x3F000000},  // blending off: exact
  };
  for (const auto& c : cases) {
    gfx::setBlending(img, true);
    gfx::clear(c.dst);
    gfx::setBlending(img, c.blend);
    gfx::fillBox(0, 0, 1, 1, c.src);
    gfx::pset(5, 5, c.src);
    EXPECT_EQ(gfx::getPixel(img, 1, 1), c.want) << std::hex << c.dst << " " << c.src;
    EXPECT_EQ(gfx::getPixel(img, 5, 5), c.want);
  }
}

TEST_F(GfxCanvas, RgbClampsAndPacks) {
  EXPECT_EQ(gfx::rgb(212, 208, 200), 0xFFD4D0C8u);
  EXPECT_EQ(gfx::rgb(-5, 300, 0), 0xFF00FF00u);
  EXPECT_EQ(gfx::rgba(0, 0, 0, 63), 0x3F000000u);
  EXPECT_EQ(gfx::red(0x80C0A010), 0xC0);
  EXPECT_EQ(gfx::alpha(0x80C0A010), 0x80);
}

TEST_F(GfxCanvas, PutGetAndScaledPut) {
  gfx::ImageId tile = gfx::createImage(2, 2);
  gfx::setDestination(tile);
  gfx::pset(0, 0, 0xFF000001);
  gfx::pset(1, 0, 0xFF000002);
  gfx::pset(0, 1, 0xFF000003);
  gfx::pset(1, 1, 0x00000000);  // transparent: the destination shows through
  gfx::setDestination(img);

  gfx::putImage(tile, 19, -1);  // only the bottom-left pixel lands
  EXPECT_EQ(gfx::getPixel(img, 19, 0), 0xFF000003u);
  EXPECT_EQ(inked().size(), 1u);

  gfx::clear(kBack);
  gfx::putImageRect(tile, 1, 0, 1, 1, 4, 4);  // the right column only
  EXPECT_EQ(gfx::getPixel(img, 4, 4), 0xFF000002u);
  EXPECT_EQ(gfx::getPixel(img, 4, 5), kBack);
  EXPECT_EQ(inked().size(), 1u);

  gfx::clear(kBack);
  gfx::putImageScaled(tile, 0, 0, 3, 3);  // each pixel becomes 2 x 2
  EXPECT_EQ(gfx::getPixel(img, 1, 1), 0xFF000001u);
  EXPECT_EQ(gfx::getPixel(img, 2, 0), 0xFF000002u);
  EXPECT_EQ(gfx::getPixel(img, 0, 3), 0xFF000003u);
  EXPECT_EQ(gfx::getPixel(img, 3, 3), kBack);
  EXPECT_EQ(inked().size(), 12u);

  gfx::putImageScaled(tile);  // whole destination
  EXPECT_EQ(gfx::getPixel(img, 9, 9), 0xFF000001u);
  EXPECT_EQ(gfx::getPixel(img, 10, 9), 0xFF000002u);
  EXPECT_EQ(gfx::getPixel(img, 9, 10), 0xFF000003u);

  // getImage copies exactly, alpha included, skipping what lies outside.
  gfx::ImageId grab = gfx::createImage(3, 3);
  gfx::setBlending(img, false);
  gfx::pset(0, 0, 0x11223344);
  gfx::getImage(grab, -1, -1, 1, 1);
  EXPECT_EQ(gfx::getPixel(grab, 1, 1), 0x11223344u);
  EXPECT_EQ(gfx::getPixel(grab, 0, 0), 0u);  // outside: left as it was
}

TEST_F(GfxCanvas, SavedRectanglePutsBackExactly) {
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) gfx::pset(x, y, gfx::rgb(x * 10, y * 10, 7));
  gfx::SavedRect under = gfx::saveRect(15, 15, 24, 24);  // partly outside
  ASSERT_EQ(under.width, 10);
  ASSERT_EQ(under.height, 10);
  EXPECT_EQ(under.pixels[0], gfx::rgb(150, 150, 7));
  gfx::fillBox(10, 10, 19, 19, kInk);
  EXPECT_FALSE(gfx::restoreRect(under, 15, 15));  // did not fit whole
  EXPECT_EQ(gfx::getPixel(img, 19, 19), gfx::rgb(190, 190, 7));
  EXPECT_EQ(gfx::getPixel(img, 14, 14), kInk);
  EXPECT_TRUE(gfx::restoreRect(gfx::saveRect(0, 0, 1, 1), 0, 0));
}

TEST_F(GfxCanvas, PngRoundTripKeepsEveryChannel) {
  gfx::setBlending(img, false);
  const gfx::Color samples[] = {0x00000000, 0xFFFFFFFF, 0x80FF0000, 0x01020304, 0xFE00FF7F};
  for (int i = 0; i < 5; ++i) gfx::pset(i, 19 - i, samples[i]);
  auto dir = std::filesystem::temp_directory_path() / ("gfx_png_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / "round.png").string();
  ASSERT_TRUE(gfx::savePng(img, path));
  gfx::ImageId back = gfx::loadPng(path);
  ASSERT_NE(back, 0);
  ASSERT_EQ(gfx::imageWidth(back), 20);
  ASSERT_EQ(gfx::imageHeight(back), 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(gfx::getPixel(back, x, y), gfx::getPixel(img, x, y)) << x << "," << y;

  EXPECT_EQ(gfx::loadPng((dir / "missing.png").string()), 0);
  std::ofstream(dir / "fake.png") << "not a png";
  EXPECT_EQ(gfx::loadPng((dir / "fake.png").string()), 0);
  EXPECT_FALSE(gfx::savePng(img, (dir / "no-such-dir" / "x.png").string()));
  std::filesystem::remove_all(dir);
}

TEST_F(GfxCanvas, CirclesAreRoundAndSymmetric) {
  gfx::ImageId big = gfx::createImage(41, 41);
  gfx::setDestination(big);
  gfx::clear(kBack);
  gfx::circle(20, 20, 15, kInk);
  auto px = inked(big);
  ASSERT_FALSE(px.empty());
  for (auto [x, y] : px) {
    double d = std::hypot(x - 20, y - 20);
    EXPECT_NEAR(d, 15, 0.75) << x << "," << y;
    EXPECT_TRUE(px.count({40 - x, y}) && px.count({x, 40 - y}) && px.count({y, x}));
  }
  // Connected: every pixel has a neighbour among the others (8-connectivity).
  for (auto [x, y] : px) {
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) n += (dx || dy) && px.count({x + dx, y + dy});
    EXPECT_GE(n, 2);
  }
  gfx::clear(kBack);
  gfx::circle(20, 20, 0, kInk);
  EXPECT_EQ(inked(big).size(), 1u);
}

TEST_F(GfxCanvas, ArcsRunCounterClockwiseAndWrapTheirAngles) {
  gfx::ImageId big = gfx::createImage(41, 41);
  gfx::setDestination(big);
  auto arcPixels = [&](double a0, double a1) {
    gfx::clear(kBack);
    gfx::arc(20, 20, 12, a0, a1, kInk);
    return inked(big);
  };
  // 0 to pi/2 is the upper-right quarter on the screen (y grows downward).
  auto quarter = arcPixels(0, kPi / 2);
  ASSERT_FALSE(quarter.empty());
  for (auto [x, y] : quarter) EXPECT_TRUE(x >= 20 && y <= 20) << x << "," << y;
  EXPECT_TRUE(quarter.count({32, 20}) && quarter.count({20, 8}));

  // Angles outside [0, 2pi) are wrapped, never refused.
  EXPECT_EQ(arcPixels(2 * kPi, 2 * kPi + kPi / 2), quarter);
  EXPECT_EQ(arcPixels(-4 * kPi, -3.5 * kPi), quarter);
  EXPECT_EQ(arcPixels(6.2831879, 1.570797), arcPixels(6.2831879 - 2 * kPi, 1.570797));

  // A start above the end passes through 0: the lower half and both ends.
  auto wrapped = arcPixels(kPi, 0.01);
  EXPECT_TRUE(wrapped.count({20, 32}) && wrapped.count({32, 20}) && !wrapped.count({20, 8}));

  // Equal angles: only the points at that angle (straight up).
  auto up = arcPixels(kPi / 2, kPi / 2);
  EXPECT_EQ(up, (std::set<std::pair<int, int>>{{20, 8}}));

  // A start a hair above the end covers the whole circle.
  gfx::clear(kBack);
  gfx::circle(20, 20, 12, kInk);
  auto full = inked(big);
  EXPECT_EQ(arcPixels(1.5707971f, 1.5707970f), full);
}

TEST_F(GfxCanvas, MappedTrianglesCopyRotateAndBlend) {
  gfx::ImageId pic = gfx::createImage(4, 3);
  gfx::setDestination(pic);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) gfx::pset(x, y, gfx::rgb(x * 60, y * 100, 9));
  gfx::setBlending(pic, false);
  gfx::pset(3, 0, 0x00000000);  // a transparent corner
  gfx::setDestination(img);
  auto drawQuad = [&](gfx::Vec2 c0, gfx::Vec2 c1, gfx::Vec2 c2, gfx::Vec2 c3) {
    // The two triangles of a picture, sharing the top-left to bottom-right diagonal.
    gfx::mapTriangle(pic, {0, 0}, {0, 2}, {3, 2}, c0, c1, c2);
    gfx::mapTriangle(pic, {0, 0}, {3, 0}, {3, 2}, c0, c3, c2);
  };
  drawQuad({5, 6}, {5, 8}, {8, 8}, {8, 6});  // unrotated at (5, 6)
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      gfx::Color want = (x == 3 && y == 0) ? kBack : gfx::rgb(x * 60, y * 100, 9);
      EXPECT_EQ(gfx::getPixel(img, 5 + x, 6 + y), want) << x << "," << y;
    }
  EXPECT_EQ(inked().size(), 11u);

  // A quarter turn: source (x, y) lands at (10 + y, 10 - x), as a rotation by
  // 90 degrees counter-clockwise on the screen puts it.
  gfx::clear(kBack);
  drawQuad({10, 10}, {12, 10}, {12, 7}, {10, 7});
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(gfx::getPixel(img, 10 + y, 10 - x), gfx::rgb(x * 60, y * 100, 9)) << x << "," << y;

  // A degenerate triangle draws nothing.
  gfx::clear(kBack);
  gfx::mapTriangle(pic, {0, 0}, {1, 1}, {2, 2}, {1, 1}, {2, 2}, {3, 3});
  EXPECT_TRUE(inked().empty());
}

// Which pixels a mapped triangle draws and which source pixel each takes is
// fixed: the main screen's frames are compared with earlier ones. Seeded
// triangles of every shape (slivers, clipped, fractional corners, turned
// rectangles), blended and not, over one image; the value is the digest of
// the pixels the drawing left.
TEST_F(GfxCanvas, MappedTrianglesDrawTheSamePixelsAsAlways) {
  const gfx::ImageId pic = gfx::createImage(13, 9);
  gfx::setDestination(pic);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 13; ++x) {
      const int a = (x + y) % 4 == 0 ? 0 : (x * y) % 5 == 1 ? 0x80 : 255;
      gfx::pset(x, y, gfx::rgba(x * 19, y * 28, 200 - x * y, a));
    }
  const gfx::ImageId dest = gfx::createImage(64, 48);
  gfx::setDestination(dest);
  for (int y = 0; y < 48; ++y) gfx::line(0, y, 63, y, gfx::rgb(y * 5, 255 - y * 5, 90));
  std::mt19937 random(34);
  auto coordinate = [&](int from, int to) { return from + int(random() % unsigned((to - from) * 8)) / 8.0; };
  for (int i = 0; i < 300; ++i) {
    gfx::setBlending(dest, i % 3 != 0);
    const gfx::Vec2 s0{coordinate(0, 13), coordinate(0, 9)}, s1{coordinate(0, 13), coordinate(0, 9)},
        s2{coordinate(0, 13), coordinate(0, 9)};
    gfx::mapTriangle(pic, s0, s1, s2, {coordinate(-20, 84), coordinate(-20, 68)},
                     {coordinate(-20, 84), coordinate(-20, 68)}, {coordinate(-20, 84), coordinate(-20, 68)});
  }
  for (int angle = 0; angle < 360; angle += 7) {
    gfx::setBlending(dest, angle % 2 == 0);
    const double r = -angle / 57.29578, c = std::cos(r), s = std::sin(r);
    auto at = [&](double x, double y) { return gfx::Vec2{std::nearbyint(x * c + y * s) + 30, y * c - x * s + 20}; };
    const gfx::Vec2 c0 = at(-6, -4), c1 = at(-6, 4), c2 = at(6, 4), c3 = at(6, -4);
    gfx::mapTriangle(pic, {0, 0}, {0, 8}, {12, 8}, c0, c1, c2);
    gfx::mapTriangle(pic, {0, 0}, {12, 0}, {12, 8}, c0, c3, c2);
  }
  std::uint64_t digest = 14695981039346656037ull;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) digest = (digest ^ gfx::getPixel(dest, x, y)) * 1099511628211ull;
  EXPECT_EQ(digest, 14009483544614862541ull);
}

TEST_F(GfxCanvas, LogicalCoordinatesPutYUpward) {
  gfx::ImageId plotImg = gfx::createImage(101, 51);
  gfx::setDestination(plotImg);
  gfx::clear(kBack);
  gfx::setWindow(0, 0, 100, 50);
  EXPECT_EQ(gfx::toPixelX(0), 0);
  EXPECT_EQ(gfx::toPixelX(100), 100);
  EXPECT_EQ(gfx::toPixelY(0), 50);
  EXPECT_EQ(gfx::toPixelY(50), 0);
  EXPECT_EQ(gfx::toPixelY(12.5), 38);  // 37.5 rounds to even
  gfx::plotPoint(10, 10, kInk);
  gfx::plotLineTo(20, 10, kInk);  // from the last point
  auto px = inked(plotImg);
  EXPECT_EQ(px.size(), 11u);
  EXPECT_TRUE(px.count({10, 40}) && px.count({20, 40}));
  // Huge logical values only clip.
  gfx::plotLine(0, 1e30, 0, -1e30, kInk);
  EXPECT_EQ(gfx::lastError(), 0);
  gfx::resetWindow();
  EXPECT_EQ(gfx::toPixelY(7), 7);
  gfx::setWindow(1, 1, 1, 2);
  EXPECT_EQ(gfx::lastError(), gfx::kErrIllegalCall);
}

TEST_F(GfxCanvas, FloodFillsStopAtTheirBorders) {
  gfx::box(2, 2, 10, 10, kInk);
  gfx::floodFill(5, 5, 0xFF00FF00);  // the inside only
  EXPECT_EQ(gfx::getPixel(img, 3, 3), 0xFF00FF00u);
  EXPECT_EQ(gfx::getPixel(img, 10, 10), kInk);
  EXPECT_EQ(gfx::getPixel(img, 11, 11), kBack);
  gfx::paintToBorder(0, 0, 0xFF0000FF, kInk);  // everything outside the frame
  EXPECT_EQ(gfx::getPixel(img, 19, 19), 0xFF0000FFu);
  EXPECT_EQ(gfx::getPixel(img, 5, 5), 0xFF00FF00u);
}

TEST(GfxLock, PresenterNeverCopiesAHalfDrawnPrimitive) {
  gfx::createContext();
  gfx::openScreen(300, 200);
  gfx::clear(0xFF000000);
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0}, copies{0};
  std::thread presenter([&] {
    gfx::detail::ScreenCopy frame;
    while (!stop) {
      if (!gfx::detail::snapshotScreen(frame)) continue;
      copies++;
      for (gfx::Color p : frame.pixels)
        if (p != frame.pixels[0]) {
          torn++;
          break;
        }
    }
  });
  for (int i = 0; i < 400; ++i) gfx::fillBox(0, 0, 299, 199, (i & 1) ? 0xFFFFFFFF : 0xFF000000);
  stop = true;
  presenter.join();
  EXPECT_GT(copies.load(), 0);
  EXPECT_EQ(torn.load(), 0);
  gfx::destroyContext(nullptr);
}

// A presenter's copy takes only what was drawn since the last one, and is
// the screen pixel for pixel after every kind of drawing, on and off it.
TEST(GfxDamage, TheCopyFollowsEveryDrawingAndTakesOnlyItsPart) {
  using gfx::detail::PixelRect;
  gfx::createContext();
  const gfx::ImageId screen = gfx::openScreen(120, 80);
  gfx::clear(0xFF203040);
  const gfx::ImageId sprite = gfx::createImage(10, 6);
  gfx::setDestination(sprite);
  gfx::clear(0x80FF8000);
  gfx::pset(3, 2, 0xFF00FF00);
  gfx::setDestination(screen);
  gfx::detail::ScreenCopy copy;
  ASSERT_TRUE(gfx::detail::snapshotScreen(copy));
  EXPECT_EQ(copy.changed, (PixelRect{0, 0, 119, 79}));  // the first copy takes it all
  gfx::SavedRect saved = gfx::saveRect(0, 0, 7, 7);
  const PixelRect whole{0, 0, 119, 79};
  struct Case {
    const char* what;
    std::function<void()> draw;
    PixelRect part;  // what the copy must take at most
  } cases[] = {
      {"point", [] { gfx::pset(5, 6, 0xFFFFFFFF); }, {5, 6, 5, 6}},
      {"point off the screen", [] { gfx::pset(500, 6, 0xFFFFFFFF); }, {}},
      {"line", [] { gfx::line(30, 40, 10, 20, 0xFFFF0000); }, {10, 20, 30, 40}},
      {"box", [] { gfx::box(50, 10, 40, 30, 0xFF00FF00); }, {40, 10, 50, 30}},
      {"filled box, clipped", [] { gfx::fillBox(100, 70, 130, 90, 0xFF0000FF); }, {100, 70, 119, 79}},
      {"translucent put", [&] { gfx::putImage(sprite, 60, 50); }, {60, 50, 69, 55}},
      {"put across the edge", [&] { gfx::putImage(sprite, -4, -2); }, {0, 0, 5, 3}},
      {"put of a part", [&] { gfx::putImageRect(sprite, 2, 1, 5, 3, 70, 5); }, {70, 5, 73, 7}},
      {"scaled put", [&] { gfx::putImageScaled(sprite, 10, 60, 39, 71); }, {10, 60, 39, 71}},
      {"mapped triangle",
       [&] { gfx::mapTriangle(sprite, {0, 0}, {9, 0}, {0, 5}, {80.4, 20}, {99, 31.6}, {85, 44}); },
       {81, 20, 99, 44}},
      {"flat triangle", [&] { gfx::mapTriangle(sprite, {0, 0}, {9, 0}, {0, 5}, {1, 1}, {2, 2}, {3, 3}); }, {}},
      {"saved rectangle put back", [&] { gfx::restoreRect(saved, 90, 60); }, {90, 60, 97, 67}},
      {"circle", [] { gfx::circle(60, 40, 8, 0xFFFFFF00); }, whole},
      {"text", [] { gfx::drawText(2, 60, "ab"); }, whole},
      {"pixels written directly",
       [&] {
         gfx::lockPixels(screen)[120 * 79 + 119] = 0xFF123456;
         gfx::unlockPixels(screen);
       },
       whole},
      {"drawing elsewhere",
       [&] {
         gfx::setDestination(sprite);
         gfx::fillBox(0, 0, 3, 3, 0xFF000000);
         gfx::setDestination(screen);
       },
       {}},
      {"clear", [] { gfx::clear(0xFF000000); }, whole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.draw();
    ASSERT_TRUE(gfx::detail::snapshotScreen(copy));
    EXPECT_EQ(copy.changed, c.part);
    const gfx::Color* pixels = gfx::lockPixels(screen);
    EXPECT_TRUE(std::equal(copy.pixels.begin(), copy.pixels.end(), pixels));
    gfx::unlockPixels(screen);
    gfx::detail::snapshotScreen(copy);  // the look at the pixels counted as a drawing
  }
  // A new screen image is taken whole, whatever was drawn on it.
  gfx::openScreen(120, 80);
  gfx::pset(1, 1, 0xFFFFFFFF);
  ASSERT_TRUE(gfx::detail::snapshotScreen(copy));
  EXPECT_EQ(copy.changed, whole);
  EXPECT_EQ(copy.pixels[121], 0xFFFFFFFFu);
  EXPECT_EQ(copy.pixels[0], 0u);
  gfx::destroyContext(nullptr);
}

}  // namespace
