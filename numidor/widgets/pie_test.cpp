/*
 * Checks the progress pie by its numbers and its pixels, then the range mapping and the folder
 * helper. Angles, labels and the throttle are tested on plain values. The drawing tests share a
 * fixture that gives each its own context and image, draw into it and read pixels back. No
 * presenter is started, so no window is needed and nothing waits for a refresh.
 */
#include "numidor/widgets/pie.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/gfx/gfx.h"

namespace numidor {
namespace {

// The first two repeat the pie's own colours, 0x50 being 80 and 0xA0 being 160. The background and
// label colours differ from everything the pie draws, so a pixel's value tells what drew it.
constexpr gfx::Color kDone = 0xFF5050A0;
constexpr gfx::Color kRemaining = 0xFF787878;
constexpr gfx::Color kBackground = 0xFF204060;
constexpr gfx::Color kLabel = 0xFFFFFF00;

class PieTest : public ::testing::Test {
 protected:
  // Font and colour belong to the destination image, so they are set after setDestination.
  void SetUp() override {
    gfx::createContext();
    image_ = gfx::createImage(1100, 600);
    gfx::setDestination(image_);
    gfx::setSource(image_);
    gfx::clear(kBackground);
    gfx::setFont(gfx::kDefaultFont);
    gfx::setColor(kLabel);
  }
  void TearDown() override { gfx::destroyContext(nullptr); }

  // Copies the pixels out, so a later drawing cannot change the copy; the size must match the
  // image made in SetUp.
  std::vector<gfx::Color> pixels() const {
    const gfx::Color* px = gfx::lockPixels(image_);
    std::vector<gfx::Color> all(px, px + 1100 * 600);
    gfx::unlockPixels(image_);
    return all;
  }

  // The pixel at `radius` from (550, 300), `clock` degrees clockwise from 12.
  gfx::Color at(double clock, double radius) const {
    const double a = clock * std::numbers::pi / 180;
    return gfx::getPixel(image_, static_cast<int>(std::lround(550 + radius * std::sin(a))),
                         static_cast<int>(std::lround(300 - radius * std::cos(a))));
  }

  gfx::ImageId image_ = 0;
};

TEST(PieAngles, FollowTheRoutinesRoundings) {
  // Full: the start lands a hair above the end, so the done arc wraps the
  // whole circle.
  const PieAngles full = pieAngles(150);
  EXPECT_EQ(full.end, 1.570797f);
  EXPECT_GT(full.start, full.end);
  EXPECT_EQ(full.start, pieAngles(100).start);
  // Empty: a 0.1 degree sector just right of 12 o'clock.
  EXPECT_NEAR(pieAngles(-5).start, 89.9 * 0.0174533, 1e-6);
  // 25 % leaves 359.9 - 89.975 = 269.925 degrees, just under the 270 limit, so 90 is added; 0 %
  // leaves 359.9 and has 270 taken off instead.
  EXPECT_NEAR(pieAngles(25).start, (359.9 - 25 * 3.599 + 90) * 0.0174533, 1e-6);
  EXPECT_NEAR(pieAngles(50).start, (359.9 - 50 * 3.599 + 90) * 0.0174533, 1e-6);
}

TEST(PieLabel, ShowsTheClampedWholePercent) {
  const struct {
    float percent;
    const char* label;
  } cases[] = {{53, " 53%"}, {37.9f, " 37%"}, {150, " 100%"}, {-5, " 0%"}, {0.99f, " 0%"},
               {std::numeric_limits<float>::quiet_NaN(), " 0%"}};
  // 0.99 gives 0 because the label rounds down, and NaN becomes 0 before the conversion to int,
  // which is undefined for NaN.
  for (const auto& c : cases) EXPECT_EQ(pieLabel(c.percent), c.label) << c.percent;
}

TEST_F(PieTest, DoneSectorRunsClockwiseFromNoon) {
  const struct {
    float percent;
    bool doneAt[4];  // at 1:30, 4:30, 7:30 and 10:30
  } cases[] = {{0, {false, false, false, false}},
               {25, {true, false, false, false}},
               {50, {true, true, false, false}},
               {150, {true, true, true, true}}};
  for (const auto& c : cases) {
    gfx::clear(kBackground);
    drawProgressPie(550, 300, 100, c.percent, "ppie");
    for (int q = 0; q < 4; ++q) {
      // The smallest radius lies 14 pixels off the centre both ways, above or below the label's
      // rows 293 to 308; the largest is inside the last filled ring, (100 - 4) / 2 = 48.
      for (double radius : {20.0, 30.0, 40.0, 47.0}) {
        EXPECT_EQ(at(45 + 90 * q, radius), c.doneAt[q] ? kDone : kRemaining)
            << c.percent << "% quadrant " << q << " radius " << radius;
      }
    }
    // Just past 3 o'clock and 6 o'clock for the quarter and the half.
    if (c.percent == 25) {
      EXPECT_EQ(at(80, 40), kDone);
      EXPECT_EQ(at(100, 40), kRemaining);
    }
    if (c.percent == 50) {
      EXPECT_EQ(at(170, 40), kDone);
      EXPECT_EQ(at(190, 40), kRemaining);
    }
    // Rings: outer black at radius 50, inner white at 49.
    EXPECT_EQ(gfx::getPixel(image_, 600, 300), 0xFF000000);
    EXPECT_EQ(gfx::getPixel(image_, 599, 300), 0xFFFFFFFF);
    EXPECT_EQ(gfx::getPixel(image_, 550, 250), 0xFF000000);
    EXPECT_EQ(gfx::getPixel(image_, 550, 251), 0xFFFFFFFF);
    EXPECT_EQ(gfx::getPixel(image_, 601, 300), kBackground);
  }
}

TEST_F(PieTest, LabelIsDrawnAtItsPlaceInTheCurrentFontAndColour) {
  drawProgressPie(550, 300, 100, 37.9f, "ppie");
  EXPECT_EQ(gfx::textMode(), gfx::TextMode::Transparent);
  // The same label drawn alone on a blank image marks the pixels it owns.
  const gfx::ImageId alone = gfx::createImage(1100, 600);
  // The new image has its own settings and starts in the opaque mode, so all of them are set
  // again.
  gfx::setDestination(alone);
  gfx::setFont(gfx::kDefaultFont);
  gfx::setColor(kLabel);
  gfx::setTextMode(gfx::TextMode::Transparent);
  gfx::drawText(532, 293, " 37%");
  int glyphPixels = 0;
  for (int y = 280; y < 320; ++y) {
    for (int x = 520; x < 590; ++x) {
      const bool glyph = gfx::getPixel(alone, x, y) == kLabel;
      glyphPixels += glyph ? 1 : 0;
      // Compared both ways: a missing glyph pixel fails, and so does a stray one.
      EXPECT_EQ(gfx::getPixel(image_, x, y) == kLabel, glyph) << x << "," << y;
    }
  }
  // Without this, a label drawn on neither image would pass.
  EXPECT_GT(glyphPixels, 20);
}

TEST_F(PieTest, OtherStylesDrawNothing) {
  const std::vector<gfx::Color> before = pixels();
  for (const char* style : {"PPIE", "ppie ", "", "pie"}) {
    drawProgressPie(550, 300, 100, 50, style);
    EXPECT_EQ(pixels(), before) << '"' << style << '"';
  }
  // An unknown style returns before the text mode is touched.
  EXPECT_EQ(gfx::textMode(), gfx::TextMode::Opaque);
}

// The ring loop runs up to 3 - 4 = -1, so it is never entered, and the label is drawn only inside
// it.
TEST_F(PieTest, TinyDiameterDrawsOnlyTheRings) {
  drawProgressPie(550, 300, 3, 50, "ppie");
  EXPECT_EQ(gfx::textMode(), gfx::TextMode::Opaque);  // no label pass
  for (int y = 280; y < 320; ++y)
    for (int x = 520; x < 590; ++x)
      EXPECT_NE(gfx::getPixel(image_, x, y), kLabel) << x << "," << y;
}

TEST(PieThrottle, DrawsAChangedValueAtMostOnceEveryThirtyMilliseconds) {
  struct Step {
    int atMs;
    float percent;
    bool drawn;
  };
  const Step steps[] = {
      {0, 1, true},      // the first value
      {5, 2, false},     // changed, but too soon
      {29, 3, false},
      {30, 3, true},     // changed since the last drawing, 30 ms later
      {90, 3, false},    // unchanged, however late
      {95, 1, true},     // a new run starting again at 1 %
      {100, 1, false},
      {200, 2, true},
  };
  // A refused call leaves the stored value and time alone, so the step at 30 ms is measured from
  // 0, not from 29. The times are made up, so the test never sleeps.
  PieThrottle throttle;
  const PieThrottle::Clock::time_point start{};
  for (const Step& s : steps) {
    EXPECT_EQ(throttle.due(s.percent, start + std::chrono::milliseconds(s.atMs)), s.drawn) << s.atMs;
  }
}

TEST_F(PieTest, ProgressPieDrawsOnTheScreenOnlyWhenDue) {
  gfx::ImageId screen = gfx::openScreen(1100, 600);
  // openScreen makes the screen the destination, with settings of its own.
  gfx::setFont(gfx::kDefaultFont);
  gfx::setColor(kLabel);
  gfx::clear(kBackground);
  const auto pie = progressPie();
  pie(50);
  EXPECT_EQ(gfx::getPixel(screen, 550 + 30, 300), kDone);
  gfx::clear(kBackground);
  // An unchanged value is refused whatever the time, so a slow run cannot alter the result.
  pie(50);  // the same value: not drawn again
  EXPECT_EQ(gfx::getPixel(screen, 550 + 30, 300), kBackground);
}

TEST(MapRange, IsLinearAndUnclamped) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float v, a, b, c, d, expected;
  } cases[] = {
      {350, 0, 700, 0, 255, 127.5f},     {0, 0, 700, 255, 0, 255},
      {1200, 0, 1200, 255, 0, 0},        {880, 0, 700, 0, 255, 320.5714416503906f},
      {1700, 0, 1200, 255, 0, -106.25f}, {210, 0, 700, 0, 255, 76.5f},
      {5, 3, 3, 0, 255, inf},            {1, 3, 3, 0, 255, -inf},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mapRange(c.v, c.a, c.b, c.c, c.d), c.expected) << c.v;
  }
  // NaN equals nothing, itself included, so 0 / 0 cannot go in the table.
  EXPECT_TRUE(std::isnan(mapRange(3, 3, 3, 0, 255)));
}

TEST(CurrentFolder, IsTheAbsolutePathAndLeavesNoFile) {
  namespace fs = std::filesystem;
  const fs::path before = fs::current_path();
  const fs::path folder = fs::temp_directory_path() / "numidor-current-folder-test";
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::current_path(folder);
  const std::string path = currentFolder();
  // The current folder is shared by the whole process, so it is put back before anything is
  // checked.
  fs::current_path(before);
  // The temporary path may contain symbolic links, which canonical resolves.
  EXPECT_EQ(fs::path(path), fs::canonical(folder));
  EXPECT_TRUE(fs::is_empty(folder));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace numidor
