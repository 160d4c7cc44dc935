// The main screen's picture turning in a real window (run under Xvfb, with a
// window manager): every one of its 361 frames is put on the window, each a
// new one and each the frame the plain way draws, and the whole turn takes
// under a second. When it is over the window shows the screen exactly. A
// screenshot goes to the test output.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "common/test_shell.h"
#include "common/test_window_manager.h"
#include "numidor/widgets/pictures.h"
#include "numidor/widgets/turn_test_support.h"

// After gtest: X11 defines macros (None, Bool...) that clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace numidor {
namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 1200, kHeight = 620, kX = 550, kY = 280;  // the main screen's

// The pixels whose shown value differs from the screen image's.
int wrongPixels(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return -1;
  XImage* image = XGetImage(display, window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
  int wrong = image != nullptr ? 0 : -1;
  for (int y = 0; image != nullptr && y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      wrong += (XGetPixel(image, x, y) & 0xFFFFFF) != (gfx::getPixel(gfx::screen(), x, y) & 0xFFFFFF);
  if (image != nullptr) XDestroyImage(image);
  XCloseDisplay(display);
  return wrong;
}

TEST(TurnPictureWindow, EveryFrameIsShownAndTheTurnTakesUnderASecond) {
  const char* d = std::getenv("DISPLAY");
  if (!d || !*d) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
  WindowManager manager;
  ASSERT_TRUE(manager.started());
  gfx::createContext();
  gfx::openScreen(kWidth, kHeight);
  gfx::clear(gfx::rgb(50, 100, 200));
  gfx::fillBox(0, 0, 1039, 23, gfx::rgb(212, 208, 200));  // where the menu bar is
  const gfx::ImageId copy = gfx::copyImage(gfx::screen());
  const gfx::ImageId picture =
      cropToContent(gfx::loadPng(std::string(NUMIDOR_SOURCE_DIR) + "/data/loto1.png"));
  ASSERT_NE(picture, 0);
  const std::string title = "turn window test " + std::to_string(getpid());
  gfx::StartOptions options;
  options.title = title;
  options.exitOnClose = false;
  ASSERT_TRUE(gfx::start(options));
  ASSERT_FALSE(gfx::isHeadless());
  const unsigned long window = windowNamed(title);
  ASSERT_NE(window, 0u);
  std::this_thread::sleep_for(300ms);  // the window manager has framed it

  // The square the picture turns in; the rest of each frame is the copy.
  const int reach =
      static_cast<int>(std::ceil(std::hypot(gfx::imageWidth(picture), gfx::imageHeight(picture)) / 2)) + 2;
  const testing::Area square{std::max(kX - reach, 0), std::max(kY - reach, 0), std::min(kX + reach, kWidth - 1),
                             std::min(kY + reach, kHeight - 1)};
  const std::vector<std::uint64_t> expected = testing::plainTurnDigests(kX, kY, copy, picture, square);
  for (std::size_t k = 1; k < expected.size(); ++k) ASSERT_NE(expected[k], expected[k - 1]) << "frame " << k;

  std::vector<std::uint64_t> shown;
  shown.reserve(400);
  gfx::setFrameHook([&](const gfx::Color* pixels, int width, int) {
    shown.push_back(testing::frameDigest(pixels, width, square));
  });
  const auto start = std::chrono::steady_clock::now();
  turnPicture(kX, kY, copy, picture);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  gfx::setFrameHook(nullptr);

  std::printf("361 frames: %zu shown in %.3f s\n", shown.size(), seconds);
  ASSERT_EQ(shown.size(), 361u);
  const auto wrong = std::mismatch(shown.begin(), shown.end(), expected.begin());
  EXPECT_TRUE(wrong.first == shown.end()) << "first wrong frame: " << wrong.first - shown.begin();
#if !defined(__SANITIZE_ADDRESS__)  // checked memory makes every pixel dearer
  EXPECT_LT(seconds, 1.0);
#endif
  EXPECT_EQ(wrongPixels(window), 0);
  std::filesystem::create_directories(NUMIDOR_TEST_OUTPUT);
  shellOutput("import -window root '" + std::string(NUMIDOR_TEST_OUTPUT) + "/turn_picture_window.png' 2>/dev/null");
  gfx::destroyContext(nullptr);
}

}  // namespace
}  // namespace numidor
