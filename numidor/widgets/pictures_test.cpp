/*
 * Runs the picture routines on images whose pixels are known and compares what comes back pixel by
 * pixel, or corner by corner for the rotation arithmetic. Fixture tests start with a new context
 * and a 200 x 100 screen, and those that need another size open their own screen or make a canvas
 * image the destination. The turn test stands outside the fixture because it builds a context for
 * each case, then compares a digest of each shown frame with one of the same frame drawn the plain
 * way.
 */
#include "numidor/widgets/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "numidor/widgets/turn_test_support.h"

namespace numidor {
namespace {

class PicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx::createContext();
    gfx::openScreen(200, 100);
  }
  void TearDown() override { gfx::destroyContext(nullptr); }

  // Points and colours run in parallel, so `colours` needs an entry for each point, and the points
  // must lie inside w x h because the index is not checked: (3, 2) in an image 10 wide is element
  // 23. Pixels not listed stay as createImage left them, which the tests count on being
  // transparent.
  static gfx::ImageId imageWith(int w, int h, const std::vector<std::pair<int, int>>& points,
                                const std::vector<gfx::Color>& colours) {
    const gfx::ImageId image = gfx::createImage(w, h);
    // Writing to the locked pixels bypasses blending, so a colour under alpha 0 is stored as
    // given.
    gfx::Color* px = gfx::lockPixels(image);
    for (std::size_t i = 0; i < points.size(); ++i)
      px[points[i].second * w + points[i].first] = colours[i];
    gfx::unlockPixels(image);
    return image;
  }
};

TEST_F(PicturesTest, CropKeepsTheVisiblePixelsExactly) {
  // Alpha alone decides what is visible: 0x01000000 is the lowest value that counts and 0x00FFFFFF
  // the highest that does not. So "one pixel" crops to 1 x 1 at (3, 2) despite the white at (6,
  // 6), and "all transparent" keeps the full 10 x 8.
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> points;
    std::vector<gfx::Color> colours;
    ContentBounds expected;
  } cases[] = {
      {"all transparent", {{3, 2}, {5, 5}}, {0x00FFFFFF, 0x00000001}, {0, 0, 9, 7}},
      {"one pixel", {{3, 2}, {6, 6}}, {0x01000000, 0x00FFFFFF}, {3, 2, 3, 2}},
      {"half transparent kept", {{2, 3}, {6, 5}}, {0x80112233, 0xFF445566}, {2, 3, 6, 5}},
      {"every edge", {{0, 4}, {9, 1}, {4, 0}, {5, 7}}, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x10FFFFFF},
       {0, 0, 9, 7}},
  };
  for (const auto& c : cases) {
    const gfx::ImageId source = imageWith(10, 8, c.points, c.colours);
    // The pixels are saved first because cropToContent frees its source.
    std::vector<gfx::Color> original;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) original.push_back(gfx::getPixel(source, x, y));
    // The crop draws by switching the destination to the new image, so it has to put this one
    // back.
    const gfx::ImageId destination = gfx::destination();

    const gfx::ImageId cropped = cropToContent(source);
    const ContentBounds& b = c.expected;
    ASSERT_NE(cropped, 0) << c.name;
    EXPECT_FALSE(gfx::imageExists(source)) << c.name;
    EXPECT_EQ(gfx::destination(), destination) << c.name;
    EXPECT_TRUE(gfx::blending(cropped)) << c.name;
    // The sizes are asserted because the loop below reads the cropped image by them. In "half
    // transparent kept", source pixel (6, 5) is compared with cropped pixel (4, 2).
    ASSERT_EQ(gfx::imageWidth(cropped), b.right - b.left + 1) << c.name;
    ASSERT_EQ(gfx::imageHeight(cropped), b.bottom - b.top + 1) << c.name;
    for (int y = b.top; y <= b.bottom; ++y)
      for (int x = b.left; x <= b.right; ++x)
        EXPECT_EQ(gfx::getPixel(cropped, x - b.left, y - b.top), original[y * 10 + x])
            << c.name << " at " << x << "," << y;
    gfx::freeImage(cropped);
  }
}

// The null from lockPixels makes cropToContent return before it creates or frees an image.
TEST_F(PicturesTest, CropOfNoImageGivesNoImage) {
  EXPECT_EQ(cropToContent(987), 0);
  EXPECT_EQ(gfx::lastError(), gfx::kErrInvalidHandle);
}

// The corners are pure arithmetic, so no graphics context is needed. The far corners lie at size -
// pivot - 1, hence 550 + 49 = 599 at angle 0. At 90 degrees the top-left offset (-50, -25) becomes
// (25, -50), which lands on (575, 230).
TEST(RotoZoomCorners, LandWhereTheImageTurnsClockwise) {
  // A 100 x 50 image with its pixel (50, 25) on (550, 280).
  const struct {
    float angle;
    float x[4], y[4];
  } cases[] = {
      {0, {500, 500, 599, 599}, {255, 304, 304, 255}},
      {90, {575, 526, 526, 575}, {230, 230, 329, 329}},
      {180, {600, 600, 501, 501}, {305, 256, 256, 305}},
  };
  for (const auto& c : cases) {
    const auto corners = rotoZoomCorners(550, 280, 100, 50, c.angle, 1, 1, 50, 25);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(corners[i].x, c.x[i]) << c.angle << " corner " << i;  // rounded
      // Only x is rounded to a whole number; y keeps the small error of the single-precision sine
      // and cosine, so it gets a tolerance.
      EXPECT_NEAR(corners[i].y, c.y[i], 1e-4) << c.angle << " corner " << i;
    }
  }
  // Scaling stretches about the pivot.
  const auto scaled = rotoZoomCorners(0, 0, 11, 11, 0, 2, 3, 5, 5);
  // With the pivot at 5 of 11 the offsets run from -5 to 5, which gives -10 to 10 across at scale
  // 2 and -15 to 15 down at scale 3.
  EXPECT_EQ(scaled[0].x, -10);
  EXPECT_EQ(scaled[0].y, -15);
  EXPECT_EQ(scaled[2].x, 10);
  EXPECT_EQ(scaled[2].y, 15);
}

TEST_F(PicturesTest, DrawRotatedPutsTheCentrePixelOnThePoint) {
  // 5 x 7: the centre is pixel (2, 4) (halves rounded to even).
  std::vector<std::pair<int, int>> points;
  std::vector<gfx::Color> colours;
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 5; ++x) {
      points.push_back({x, y});
      // Red and green encode the column and row, so a colour read from the canvas tells which
      // source pixel landed there.
      colours.push_back(gfx::rgb(x * 40, y * 30, 200));
    }
  const gfx::ImageId picture = imageWith(5, 7, points, colours);
  const gfx::ImageId canvas = gfx::createImage(40, 40);
  gfx::setDestination(canvas);
  // With pixel (2, 4) on (20, 20) the picture covers columns 18 to 22 and rows 16 to 22; columns
  // 17 and 23 are the first ones outside and must stay untouched.
  drawRotated(20, 20, 0, picture);
  EXPECT_EQ(gfx::getPixel(canvas, 20, 20), gfx::rgb(80, 120, 200));
  EXPECT_EQ(gfx::getPixel(canvas, 18, 16), gfx::rgb(0, 0, 200));
  EXPECT_EQ(gfx::getPixel(canvas, 22, 22), gfx::rgb(160, 180, 200));
  EXPECT_EQ(gfx::getPixel(canvas, 17, 20), 0u);
  EXPECT_EQ(gfx::getPixel(canvas, 23, 20), 0u);
}

TEST_F(PicturesTest, TransparentPixelsOfATurnedPictureLeaveTheScreen) {
  const gfx::ImageId picture = imageWith(9, 9, {{4, 4}}, {0xFFFF0000});
  const gfx::ImageId canvas = gfx::createImage(30, 30);
  gfx::setDestination(canvas);
  gfx::clear(0xFF00FF00);
  drawRotated(15, 15, 30, picture);
  int red = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      const gfx::Color p = gfx::getPixel(canvas, x, y);
      // A transparent pixel copied as is, or an edge mixed from two colours, would show up as a
      // third value.
      EXPECT_TRUE(p == 0xFF00FF00 || p == 0xFFFF0000) << x << "," << y;
      red += p == 0xFFFF0000 ? 1 : 0;
    }
  // The count is a minimum, since the turned triangles may sample the one visible pixel more than
  // once.
  EXPECT_GE(red, 1);
}

TEST_F(PicturesTest, CopyScreenReplacesAndFreesTheOldCopy) {
  const gfx::ImageId screen = gfx::openScreen(64, 32);
  gfx::clear(0xFF123456);
  gfx::ImageId copy = 0;
  copyScreen(copy);
  const gfx::ImageId first = copy;
  EXPECT_EQ(gfx::imageWidth(first), 64);
  EXPECT_EQ(gfx::getPixel(first, 63, 31), 0xFF123456u);
  // Changing one pixel makes the second copy distinguishable from the first.
  gfx::pset(0, 0, 0xFFFFFFFF);
  auto liveImages = [] {
    int n = 0;
    // Counting live handles works even if the new copy is given the number of the freed one, where
    // a check of the old handle would mislead.
    for (gfx::ImageId id = 1; id < 100; ++id) n += gfx::imageExists(id) ? 1 : 0;
    return n;
  };
  const int live = liveImages();
  copyScreen(copy);
  EXPECT_EQ(liveImages(), live);  // the first copy was freed
  EXPECT_EQ(gfx::getPixel(copy, 0, 0), 0xFFFFFFFFu);
  EXPECT_TRUE(gfx::imageExists(screen));

  // putScreen brings the copy back over whatever was drawn since.
  gfx::clear(0xFF000000);
  putScreen(copy);
  EXPECT_EQ(gfx::getPixel(screen, 0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(gfx::getPixel(screen, 40, 20), 0xFF123456u);
}

// Each source pixel fills a 5 x 5 quarter of the canvas, and 2 and 7 are the middles of those
// quarters, away from the seams.
TEST_F(PicturesTest, PutScreenStretchesASmallImage) {
  const gfx::ImageId small = imageWith(2, 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
                                       {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
  const gfx::ImageId canvas = gfx::createImage(10, 10);
  gfx::setDestination(canvas);
  putScreen(small);
  EXPECT_EQ(gfx::getPixel(canvas, 2, 2), 0xFFFF0000u);
  EXPECT_EQ(gfx::getPixel(canvas, 7, 2), 0xFF00FF00u);
  EXPECT_EQ(gfx::getPixel(canvas, 2, 7), 0xFF0000FFu);
  EXPECT_EQ(gfx::getPixel(canvas, 7, 7), 0xFFFFFFFFu);
}

// The delivered pictures have a transparent margin around something visible.
TEST_F(PicturesTest, DeliveredPicturesHaveTransparentMargins) {
  for (const char* game : {"loto", "euro"}) {
    for (int i = 1; i <= 5; ++i) {
      const std::string name = std::string(game) + std::to_string(i) + ".png";
      const gfx::ImageId loaded = gfx::loadPng(std::string(NUMIDOR_SOURCE_DIR) + "/data/" + name);
      ASSERT_NE(loaded, 0) << name;
      const int w = gfx::imageWidth(loaded);
      const int h = gfx::imageHeight(loaded);
      EXPECT_EQ(gfx::alpha(gfx::getPixel(loaded, 0, 0)), 0) << name;
      EXPECT_EQ(gfx::alpha(gfx::getPixel(loaded, w - 1, h - 1)), 0) << name;
      const gfx::ImageId cropped = cropToContent(loaded);
      EXPECT_LT(gfx::imageWidth(cropped), w) << name;
      EXPECT_LT(gfx::imageHeight(cropped), h) << name;
      // Guards against trimming too much: over a quarter of the original area has to survive.
      EXPECT_GT(gfx::imageWidth(cropped) * gfx::imageHeight(cropped), w * h / 4) << name;
      gfx::freeImage(cropped);
    }
  }
}

// One frame of the main screen's animation, kept for a person to look at.
TEST_F(PicturesTest, RotatingPictureFrame) {
  const std::string picturePath = std::string(NUMIDOR_SOURCE_DIR) + "/data/loto4.png";
  const gfx::ImageId loaded = gfx::loadPng(picturePath);
  ASSERT_NE(loaded, 0) << picturePath;
  const int loadedWidth = gfx::imageWidth(loaded);
  const gfx::ImageId picture = cropToContent(loaded);
  EXPECT_LT(gfx::imageWidth(picture), loadedWidth);  // the margin is trimmed

  const gfx::ImageId screen = gfx::openScreen(1200, 620);
  gfx::clear(gfx::rgb(50, 100, 200));
  gfx::ImageId copy = 0;
  copyScreen(copy);
  for (float angle : {0.0f, 20.0f, 40.0f}) {  // later frames replace earlier ones
    putScreen(copy);
    drawRotated(600, 330, angle, picture);
  }
  // The corners of the screen stay background; the centre shows the picture.
  EXPECT_EQ(gfx::getPixel(screen, 5, 5), gfx::rgb(50, 100, 200));
  EXPECT_NE(gfx::getPixel(screen, 600, 330), gfx::rgb(50, 100, 200));
  std::filesystem::create_directories(NUMIDOR_TEST_OUTPUT);
  EXPECT_TRUE(gfx::savePng(screen, std::string(NUMIDOR_TEST_OUTPUT) + "/rotating_picture.png"));
}

// An image whose pixels are opaque, clear, translucent, or clear with a
// colour (which a blended put drops and a plain copy keeps).
gfx::ImageId patterned(int w, int h) {
  const gfx::ImageId image = gfx::createImage(w, h);
  gfx::Color* px = gfx::lockPixels(image);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Eleven kinds: 0 to 5 are opaque, 6 and 7 half transparent, 8 and 9 clear, and 10 has alpha
      // 1. For example (1, 0) is kind 7 and (0, 3) is kind 9, clear with all colour bits set.
      const int kind = (x * 7 + y * 3) % 11;
      const int alpha = kind < 6 ? 255 : kind < 8 ? 0x80 : kind < 10 ? 0 : 1;
      px[y * w + x] = gfx::rgba(x * 9, y * 13, 255 - x - y, alpha) | (kind == 9 ? 0x00FFFFFFu : 0u);
    }
  gfx::unlockPixels(image);
  return image;
}

// Each frame of the turn is the one the plain way draws on the whole screen
// (cleared, the copy put, the picture turned), and each is shown once: for
// the main screen's picture and for pictures that leave the screen, copies
// with clear and translucent pixels, a copy of another size, a screen that
// does not blend.
TEST(TurnPicture, EveryFrameIsThePlainWaysAndEachIsShown) {
  struct Case {
    const char* what;
    int width, height, x, y;
    // Copy and picture are made by functions because their images must belong to the context
    // created for the case.
    std::function<gfx::ImageId()> copy;  // drawn while the screen is the destination
    std::function<gfx::ImageId()> picture;
    bool blending = true;
  };
  const auto mainScreenCopy = [] {
    gfx::clear(gfx::rgb(50, 100, 200));
    gfx::fillBox(0, 0, 1039, 23, gfx::rgb(212, 208, 200));
    return gfx::copyImage(gfx::screen());
  };
  const auto deliveredPicture = [] {
    return cropToContent(gfx::loadPng(std::string(NUMIDOR_SOURCE_DIR) + "/data/loto1.png"));
  };
  // A copy of the screen's size takes the path that redraws only the boxes of the last and current
  // picture; the 41 x 29 copy forces whole frames.
  const Case cases[] = {
      {"the main screen", 1200, 620, 550, 280, mainScreenCopy, deliveredPicture},
      {"a picture over a corner", 200, 120, 5, 112, [] { return patterned(200, 120); }, [] { return patterned(37, 23); }},
      {"a picture larger than the screen", 60, 40, 30, 20, [] { return patterned(60, 40); },
       [] { return patterned(90, 71); }},
      {"a long bar, opaque to its corners", 300, 260, 150, 130, [] { return patterned(300, 260); },
       [] {
         const gfx::ImageId bar = gfx::createImage(230, 20);
         gfx::setDestination(bar);
         gfx::clear(gfx::rgb(250, 200, 0));
         // The screen must be the destination again, since turnPicture draws on whatever is
         // current.
         gfx::setDestination(gfx::screen());
         return bar;
       }},
      {"a copy of another size", 160, 100, 80, 50, [] { return patterned(41, 29); }, [] { return patterned(5, 7); }},
      {"a screen that does not blend", 160, 100, 70, 45, [] { return patterned(160, 100); },
       [] { return patterned(30, 44); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gfx::createContext();
    gfx::StartOptions options;
    options.forceHeadless = true;
    ASSERT_TRUE(gfx::start(options));
    const gfx::ImageId screen = gfx::openScreen(c.width, c.height);
    const gfx::ImageId copy = c.copy();
    const gfx::ImageId picture = c.picture();
    ASSERT_NE(picture, 0);
    gfx::setBlending(screen, c.blending);
    gfx::clear(gfx::rgb(255, 0, 255));  // what was on the screen before goes
    const testing::Area whole{0, 0, c.width - 1, c.height - 1};
    // The plain frames are computed before the hook is set, so `shown` collects only what
    // turnPicture shows.
    const std::vector<std::uint64_t> expected = testing::plainTurnDigests(c.x, c.y, copy, picture, whole);

    std::vector<std::uint64_t> shown;
    gfx::setFrameHook([&](const gfx::Color* pixels, int width, int) {
      shown.push_back(testing::frameDigest(pixels, width, whole));
    });
    turnPicture(c.x, c.y, copy, picture);
    // The hook refers to locals of this loop pass, so it is removed before they go out of scope.
    gfx::setFrameHook(nullptr);

    // Angles 0 to 360 inclusive make 361 frames. This is asserted because std::mismatch reads as
    // many entries of `expected` as `shown` holds.
    ASSERT_EQ(shown.size(), 361u);
    const auto wrong = std::mismatch(shown.begin(), shown.end(), expected.begin());
    // The reported index is also the angle in degrees of the first frame that differs.
    EXPECT_TRUE(wrong.first == shown.end()) << "first wrong frame: " << wrong.first - shown.begin();
    EXPECT_TRUE(gfx::autoRefresh());
    gfx::destroyContext(nullptr);
  }
}

}  // namespace
}  // namespace numidor
