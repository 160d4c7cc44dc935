// The grid picker in a real window (run under Xvfb), clicked with xdotool:
// clicks whose press and release reach the queue together, as taps on a
// touchpad or clicks through a remote desktop do, each tick their cell, and
// so does a quick click on "VALIDER". A screenshot goes to the test output.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>

#include "common/num_text.h"
#include "common/test_shell.h"
#include "numidor/widgets/grid_picker.h"

// After gtest: X11 defines macros (None, Bool...) that clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace numidor {
namespace {

using namespace std::chrono_literals;

// 0xRRGGBB of a pixel of the window as the X server holds it.
unsigned long shownPixel(unsigned long window, int x, int y) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 0xDEAD;
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  const unsigned long p = image ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0xDEAD;
  if (image) XDestroyImage(image);
  XCloseDisplay(display);
  return p;
}

TEST(GridPickerWindow, ClicksWhosePressAndReleaseComeTogetherCount) {
  const char* d = std::getenv("DISPLAY");
  if (!d || !*d) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
  if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "needs xdotool";
  gfx::createContext();
  gfx::openScreen(880, 820);
  gfx::clear(gfx::rgb(40, 80, 120));
  const std::string title = "picker window test " + std::to_string(getpid());
  gfx::StartOptions options;
  options.title = title;
  options.exitOnClose = false;
  ASSERT_TRUE(gfx::start(options));
  ASSERT_FALSE(gfx::isHeadless());

  PickerRecords r;
  r.pickerBox = {100, 100, 780, 720, gfx::rgb(242, 245, 169), gfx::rgb(255, 255, 255), 1,
                 " Cochez les numéros", gfx::rgb(255, 0, 0), 18, gfx::rgb(0, 255, 255)};
  r.pickerGrid = {20, 5, 28, 28, gfx::rgb(255, 255, 255), gfx::rgb(247, 12, 12), 10, gfx::rgb(247, 12, 12), 25};
  for (int i = 1; i <= 20; ++i) r.pickerCaptions[static_cast<std::size_t>(i)] = numText(static_cast<float>(i));
  const gfx::FontId font = pickerFont(r.fonts, r.pickerBox.promptSize);
  const PickerLayout l = layoutPicker(r.pickerBox, r.pickerGrid, gfx::textWidth(font, "W"), gfx::fontHeight(font));
  const int cells[] = {2, 5, 9, 14, 20};
  auto centre = [&](int i) {
    return std::to_string(std::lround((l.cellLeft[i] + l.cellRight[i]) / 2)) + " " +
           std::to_string(std::lround((l.cellTop[i] + l.cellBottom[i]) / 2));
  };

  const unsigned long window = windowNamed(title);
  ASSERT_NE(window, 0u);
  // The five clicks are made while the program is busy elsewhere, so every
  // press reaches the picker's queue with its release behind it.
  std::string burst = "xdotool";
  for (const int c : cells) burst += " mousemove --window " + std::to_string(window) + " " + centre(c) + " click 1";
  ASSERT_EQ(std::system((burst + " >/dev/null 2>&1").c_str()), 0);
  std::this_thread::sleep_for(500ms);

  std::uint64_t mask = 0;
  bool ticked[21] = {};
  std::thread user([&] {
    std::this_thread::sleep_for(1500ms);
    // The tick marks cross at the middle of each cell.
    for (int i = 1; i <= 20; ++i) {
      const int x = static_cast<int>(std::lround((l.cellLeft[i] + l.cellRight[i]) / 2));
      const int y = static_cast<int>(std::lround((l.cellTop[i] + l.cellBottom[i]) / 2));
      ticked[i] = shownPixel(window, x, y) == 0xF70C0C;
    }
    std::filesystem::create_directories(NUMIDOR_TEST_OUTPUT);
    shellOutput("import -window " + std::to_string(window) + " '" + std::string(NUMIDOR_TEST_OUTPUT) +
                "/grid_picker_quick_clicks.png' 2>/dev/null");
    const std::string validate = std::to_string(std::lround((l.buttonLeft[2] + l.buttonRight[2]) / 2)) + " " +
                                 std::to_string(std::lround((l.buttonTop + l.buttonBottom) / 2));
    shellOutput("xdotool mousemove --window " + std::to_string(window) + " " + validate + " click 1");
  });
  mask = pickFromGrid(r);
  user.join();
  for (int i = 1; i <= 20; ++i) {
    const bool chosen = std::find(std::begin(cells), std::end(cells), i) != std::end(cells);
    EXPECT_EQ(ticked[i], chosen) << "cell " << i;
  }
  EXPECT_EQ(mask, (1u << 1) | (1u << 4) | (1u << 8) | (1u << 13) | (1u << 19));
  gfx::destroyContext(nullptr);
}

}  // namespace
}  // namespace numidor
