// The progress window on a real display (run under Xvfb): what it shows, and
// which user actions stop a search. Screenshots go to the test output folder.
#include "calculators/common/progress_window.h"

#include "calculators/common/screen_lock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// After gtest: X11 defines macros (None, Bool...) that clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/window_title_test_support.h"

namespace numidor::calc {
namespace {

int shell(const std::string& command) { return std::system(command.c_str()); }

// Serves the window while `action` runs on another thread, then until a stop is
// asked or `seconds` have passed; returns whether a stop was asked.
bool serveDuring(ProgressWindow& window, const std::string& action, double seconds) {
  auto done = std::async(std::launch::async, [&] { return shell(action); });
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end && !window.stopRequested()) window.serve(0.02);
  while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) window.serve(0.02);
  return window.stopRequested();
}

class ProgressWindowOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (headlessRun()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    if (shell("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "needs xdotool";
    lock_ = std::make_unique<ScreenLock>();
  }
  std::unique_ptr<ScreenLock> lock_;
  // xdotool's command that clicks at (x, y) of the window titled `title`.
  static std::string clickAt(const std::string& title, int x, int y, int button = 1) {
    return "w=$(xdotool search --sync --onlyvisible --name '" + title + "' | head -1); "
           "xdotool mousemove --window $w " + std::to_string(x) + " " + std::to_string(y) +
           " click " + std::to_string(button);
  }
};

TEST_F(ProgressWindowOnScreen, ShowsItsValuesAndAScreenshotIsKept) {
  const std::string title = "Calcul Sorties Combi 6 numéros";
  ProgressWindow window(title);
  ASSERT_TRUE(window.shown());
  window.show("37%", "3 7 12 20 33 41  Perf=2     ", 37);
  EXPECT_EQ(window.percentText(), "37%");
  EXPECT_EQ(window.barPosition(), 37);
  // The title in Latin-1 where window managers read Latin-1, in UTF-8 where
  // they read UTF-8.
  FILE* found = popen("xdotool search --onlyvisible --name 'Calcul Sorties Combi 6' | head -1", "r");
  unsigned long id = 0;
  ASSERT_EQ(fscanf(found, "%lu", &id), 1);
  pclose(found);
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  using Text = std::pair<std::string, std::string>;
  EXPECT_EQ(windowTextProperty(display, id, "WM_NAME"), (Text{"STRING", "Calcul Sorties Combi 6 num\xE9ros"}));
  EXPECT_EQ(windowTextProperty(display, id, "_NET_WM_NAME"), (Text{"UTF8_STRING", title}));
  XCloseDisplay(display);
  const std::filesystem::path out = std::filesystem::path(NUMIDOR_TEST_OUTPUT) / "progress_window.png";
  std::filesystem::create_directories(out.parent_path());
  EXPECT_FALSE(serveDuring(window,
                           "sleep 0.3; w=$(xdotool search --sync --onlyvisible --name "
                           "'Calcul Sorties Combi 6' | head -1); import -window $w '" + out.string() + "'",
                           1.0));
  EXPECT_TRUE(std::filesystem::exists(out));
}

// The window is drawn on the screen when the constructor returns, before
// the search starts and takes the processors: never a black window.
TEST_F(ProgressWindowOnScreen, IsPaintedBeforeTheSearchStarts) {
  const std::string title = "paint test";
  ProgressWindow window(title);
  ASSERT_TRUE(window.shown());
  // From here nothing serves the window; a search keeps every processor busy.
  std::atomic<bool> searching{true};
  std::vector<std::thread> search;
  for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i) {
    search.emplace_back([&] {
      volatile unsigned long spin = 0;
      while (searching) spin = spin + 1;
    });
  }
  FILE* found = popen(("xdotool search --onlyvisible --name '" + title + "' | head -1").c_str(), "r");
  unsigned long id = 0;
  ASSERT_EQ(fscanf(found, "%lu", &id), 1);
  pclose(found);
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  XImage* image = XGetImage(display, id, 0, 0, 500, 250, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  int black = 0;
  for (int y = 0; y < 250; ++y) {
    for (int x = 0; x < 500; ++x) black += (XGetPixel(image, x, y) & 0xFFFFFF) == 0;
  }
  const unsigned long percentBox = XGetPixel(image, 125, 90) & 0xFFFFFF;
  XDestroyImage(image);
  XCloseDisplay(display);
  const std::filesystem::path out = std::filesystem::path(NUMIDOR_TEST_OUTPUT) / "progress_window_first_paint.png";
  std::filesystem::create_directories(out.parent_path());
  shell("import -window " + std::to_string(id) + " '" + out.string() + "'");
  searching = false;
  for (std::thread& t : search) t.join();
  EXPECT_LT(black, 500 * 250 / 100);  // the frame of the bar and the text only
  EXPECT_EQ(percentBox, 0xFFFFFFu);   // the percent box is drawn white
}

TEST_F(ProgressWindowOnScreen, LeftPressesStopKeysAndOtherButtonsDoNot) {
  struct Case {
    const char* what;
    int x, y, button;
    bool stops;
  };
  const Case cases[] = {
      {"stop button", 287, 92, 1, true},
      {"empty client area", 450, 220, 1, true},
      {"percent box", 150, 90, 1, true},
      {"progress bar", 200, 160, 1, true},
      {"right button on stop", 287, 92, 3, false},
  };
  for (const Case& c : cases) {
    const std::string title = std::string("stop test ") + c.what;
    ProgressWindow window(title);
    ASSERT_TRUE(window.shown());
    EXPECT_EQ(serveDuring(window, clickAt(title, c.x, c.y, c.button), 1.0), c.stops) << c.what;
  }
  const std::string title = "stop test escape";
  ProgressWindow window(title);
  EXPECT_FALSE(serveDuring(window,
                           "w=$(xdotool search --sync --onlyvisible --name '" + title +
                               "' | head -1); xdotool key --window $w Escape Return space",
                           1.0));
}

}  // namespace
}  // namespace numidor::calc
