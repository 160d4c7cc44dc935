// The window presenter under a real X server: what the window shows is read
// back from the X screen, input comes from xdotool, and closing the window
// runs the close hook.
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/gfx/gfx.h"

// After gtest: X11 defines macros (None, Bool...) that clash with its names.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace std::chrono_literals;

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return done();
}

class GfxWindow : public ::testing::Test {
 protected:
  using Window_t = ::Window;

  void SetUp() override {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d || std::getenv("NUMIDOR_HEADLESS")) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    // An X server resets when its last client leaves; meanwhile it refuses.
    ASSERT_TRUE(waitUntil([&] { return (display = XOpenDisplay(nullptr)) != nullptr; }));
    gfx::createContext();
    title = "gfx window test " + std::to_string(getpid()) + " " + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    gfx::openScreen(320, 200);
    gfx::clear(0xFF000000);
    gfx::StartOptions opt;
    opt.title = title;
    opt.exitOnClose = false;
    ASSERT_TRUE(gfx::start(opt));
    ASSERT_FALSE(gfx::isHeadless());
    ASSERT_TRUE(waitUntil([&] { return (window = findWindow(DefaultRootWindow(display))) != 0; }));
    ASSERT_TRUE(waitUntil([&] {
      XWindowAttributes a;
      return XGetWindowAttributes(display, window, &a) && a.map_state == IsViewable;
    }));
  }

  void TearDown() override {
    if (display) {
      gfx::destroyContext(nullptr);
      XCloseDisplay(display);
    }
  }

  Window_t findWindow(Window_t w) {
    char* name = nullptr;
    if (XFetchName(display, w, &name) && name) {
      bool match = title == name;
      XFree(name);
      if (match) return w;
    }
    Window_t root, parent, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(display, w, &root, &parent, &kids, &n)) return 0;
    Window_t found = 0;
    for (unsigned i = 0; i < n && !found; ++i) found = findWindow(kids[i]);
    if (kids) XFree(kids);
    return found;
  }

  // The window's pixels as the X screen shows them, 0xRRGGBB.
  std::vector<unsigned> readBack(int& w, int& h) {
    XWindowAttributes a;
    XGetWindowAttributes(display, window, &a);
    int rx = 0, ry = 0;
    Window_t child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &rx, &ry, &child);
    w = a.width;
    h = a.height;
    XImage* im = XGetImage(display, DefaultRootWindow(display), rx, ry, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    std::vector<unsigned> out;
    if (!im) return out;
    out.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) out[size_t(y) * size_t(w) + size_t(x)] = unsigned(XGetPixel(im, x, y)) & 0xFFFFFF;
    XDestroyImage(im);
    return out;
  }

  unsigned shownAt(int x, int y) {
    int w, h;
    auto px = readBack(w, h);
    return px.empty() || x >= w || y >= h ? 0xDEAD : px[size_t(y) * size_t(w) + size_t(x)];
  }

  void xdotool(const std::string& args) {
    std::string cmd = "xdotool " + args + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }

  Display* display = nullptr;
  Window_t window = 0;
  std::string title;
};

void drawPattern(gfx::Color tl, gfx::Color tr, gfx::Color bl, gfx::Color br) {
  gfx::fillBox(0, 0, 159, 99, tl);
  gfx::fillBox(160, 0, 319, 99, tr);
  gfx::fillBox(0, 100, 159, 199, bl);
  gfx::fillBox(160, 100, 319, 199, br);
  gfx::line(0, 0, 319, 199, 0xFFFFFFFF);
  gfx::drawText(8, 8, "Numidor");
}

TEST_F(GfxWindow, ShowsTheScreenImagePixelForPixel) {
  gfx::setAutoRefresh(false);
  drawPattern(0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808040);
  gfx::refresh();
  int w = 0, h = 0;
  auto shown = readBack(w, h);
  ASSERT_EQ(w, 320);  // the window takes the screen image's size
  ASSERT_EQ(h, 200);
  int wrong = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) wrong += shown[size_t(y) * 320 + size_t(x)] != (gfx::getPixel(gfx::screen(), x, y) & 0xFFFFFF);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(shown[0], 0xFFFFFFu);  // the diagonal's first point
  // What the X screen showed, for a person to look at.
  gfx::ImageId seen = gfx::createImage(w, h);
  gfx::setDestination(seen);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) gfx::pset(x, y, 0xFF000000 | shown[size_t(y) * size_t(w) + size_t(x)]);
  gfx::setDestination(gfx::screen());
  std::filesystem::create_directories(NUMIDOR_TEST_OUTPUT);
  EXPECT_TRUE(gfx::savePng(seen, std::string(NUMIDOR_TEST_OUTPUT) + "/gfx_window_readback.png"));
  EXPECT_EQ(shown[size_t(150) * 320 + 300], 0x808040u);

  // A new screen image of another size resizes the window.
  gfx::openScreen(200, 120);
  gfx::clear(0xFF123456);
  gfx::refresh();
  ASSERT_TRUE(waitUntil([&] {
    shown = readBack(w, h);
    return w == 200 && h == 120;
  }));
  ASSERT_TRUE(waitUntil([&] { return shownAt(199, 119) == 0x123456; }));
}

// Small changes go on the window alone; the window shows them where they
// were drawn, and shows the whole screen again when it is uncovered.
TEST_F(GfxWindow, PartsDrawnAreShownWhereTheyWereDrawn) {
  gfx::setAutoRefresh(false);
  drawPattern(0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808040);
  gfx::refresh();
  auto matches = [&] {
    int w = 0, h = 0;
    auto shown = readBack(w, h);
    if (w != 320 || h != 200) return -1;
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) wrong += shown[size_t(y) * 320 + size_t(x)] != (gfx::getPixel(gfx::screen(), x, y) & 0xFFFFFF);
    return wrong;
  };
  const auto before = gfx::framesPresented();
  const struct {
    int x1, y1, x2, y2;
    gfx::Color c;
  } boxes[] = {{5, 5, 9, 9, 0xFFFFFF00}, {300, 180, 319, 199, 0xFF00FFFF}, {150, 90, 170, 110, 0x80FFFFFF},
               {0, 199, 319, 199, 0xFF101010}, {-10, 40, 3, 60, 0xFFFF00FF}};
  for (const auto& b : boxes) {
    gfx::fillBox(b.x1, b.y1, b.x2, b.y2, b.c);
    gfx::refresh();
    EXPECT_EQ(matches(), 0) << b.x1 << "," << b.y1;
  }
  EXPECT_EQ(gfx::framesPresented(), before + std::size(boxes));
  // Covered and uncovered, the window is drawn again whole, from what it
  // was last given.
  XUnmapWindow(display, window);
  XSync(display, False);
  XMapWindow(display, window);
  XSync(display, False);
  EXPECT_TRUE(waitUntil([&] { return matches() == 0; }));
}

// A new screen of another size, shown whole once and then changed in small
// parts only, as the main screen does: the window shows it all, also where
// the first frame came before the window had its new size.
TEST_F(GfxWindow, ANewScreenChangedInPartsIsShownWhole) {
  for (const auto& [w, h] : {std::pair{400, 260}, std::pair{300, 180}, std::pair{520, 330}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    gfx::setAutoRefresh(true);
    gfx::openScreen(w, h);
    gfx::clear(0xFF3264C8);
    gfx::fillBox(0, 0, w - 1, 23, 0xFFD4D0C8);
    gfx::setAutoRefresh(false);
    gfx::fillBox(w - 30, h - 30, w - 1, h - 1, 0xFF00FF00);
    gfx::refresh();
    for (int i = 0; i < 20; ++i) {
      gfx::fillBox(100 + i, 80, 120 + i, 100, 0xFF000000 + unsigned(i) * 0x0A0A0Au);
      gfx::refresh();
    }
    EXPECT_TRUE(waitUntil([&] {
      int sw = 0, sh = 0;
      auto shown = readBack(sw, sh);
      if (sw != w || sh != h) return false;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if (shown[size_t(y) * size_t(w) + size_t(x)] != (gfx::getPixel(gfx::screen(), x, y) & 0xFFFFFF)) return false;
      return true;
    }, 3000ms));
  }
}

TEST_F(GfxWindow, RefreshesAutomaticallyOrOnRequest) {
  gfx::setAutoRefresh(true);
  gfx::clear(0xFFFF0000);  // no refresh call: the presenter shows it by itself
  EXPECT_TRUE(waitUntil([&] { return shownAt(10, 10) == 0xFF0000; }));
  // A screen drawn on all the time is shown about 60 times a second...
  auto before = gfx::framesPresented();
  const auto end = std::chrono::steady_clock::now() + 500ms;
  for (int i = 0; std::chrono::steady_clock::now() < end; ++i) {
    gfx::pset(300, 150, i % 2 ? 0xFFFFFFFF : 0xFF000000);
    std::this_thread::sleep_for(1ms);
  }
  const auto drawn = gfx::framesPresented() - before;
  EXPECT_GT(drawn, 10u);
  EXPECT_LT(drawn, 45u);
  // ...and a screen at rest not at all.
  std::this_thread::sleep_for(100ms);
  before = gfx::framesPresented();
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(gfx::framesPresented(), before);
  gfx::refresh();  // nothing new: the window already shows it
  EXPECT_EQ(gfx::framesPresented(), before);

  gfx::setAutoRefresh(false);
  std::this_thread::sleep_for(100ms);
  gfx::clear(0xFF00FF00);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(shownAt(10, 10), 0xFF0000u);  // nothing until asked
  gfx::refresh();
  EXPECT_EQ(shownAt(10, 10), 0x00FF00u);  // shown when refresh returns
}

TEST_F(GfxWindow, MouseAndKeysReachTheQueues) {
  gfx::flushMouseEvents();
  gfx::flushKeys();
  xdotool("mousemove --window " + std::to_string(window) + " 40 30 click 1");
  bool pressed = false, released = false;
  ASSERT_TRUE(waitUntil([&] {
    while (gfx::nextMouseEvent()) {
      if (gfx::mouseButton(1)) {
        pressed = gfx::mouseX() == 40 && gfx::mouseY() == 30;
      } else if (pressed) {
        released = true;
      }
    }
    return released;
  }));

  xdotool("windowfocus --sync " + std::to_string(window));
  xdotool("key --window " + std::to_string(window) + " a F1 Left");
  std::vector<int> codes;
  ASSERT_TRUE(waitUntil([&] {
    while (int k = gfx::nextKey()) codes.push_back(k);
    return codes.size() >= 6;
  }));
  EXPECT_EQ(codes, (std::vector<int>{97, -97, gfx::kKeyF1, -gfx::kKeyF1, gfx::kKeyLeft, -gfx::kKeyLeft}));
}

TEST_F(GfxWindow, AReleaseLostWithThePointerDoesNotHangAWait) {
  gfx::flushMouseEvents();
  xdotool("mousemove --window " + std::to_string(window) + " 50 50 mousedown 1");
  ASSERT_TRUE(waitUntil([&] {
    bool down = false;
    while (gfx::nextMouseEvent()) down = gfx::mouseButton(1);
    return down;
  }));
  // The window loses the pointer during the press (here it is taken off the
  // screen for a moment), so the release goes elsewhere.
  XUnmapWindow(display, window);
  XSync(display, False);
  xdotool("mouseup 1");
  XMapWindow(display, window);
  XSync(display, False);
  // A loop waiting for the release, as a picker does, must end.
  bool up = waitUntil([&] {
    while (gfx::nextMouseEvent())
      if (!gfx::mouseButton(1)) return true;
    return false;
  });
  EXPECT_TRUE(up);
}

TEST_F(GfxWindow, AStaleGlWindowFreedTwiceDoesNotEndTheProgram) {
  // What the GL library sends when it frees a GL window the server has
  // already freed: a plain X window is no GL window either. Xlib's own
  // handler would end the test process here.
  glXDestroyWindow(display, window);
  XSync(display, False);
  // The window goes on.
  gfx::clear(0xFF00FF00);
  gfx::refresh();
  EXPECT_FALSE(gfx::windowClosed());
}

TEST_F(GfxWindow, ClosingTheWindowRunsTheHookAndEndsWaits) {
  bool hookRan = false;
  gfx::setCloseHook([&] { hookRan = true; });
  std::thread closer([this] {
    std::this_thread::sleep_for(200ms);
    Display* d = XOpenDisplay(nullptr);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window, False, NoEventMask, &ev);
    XFlush(d);
    XCloseDisplay(d);
  });
  // A wait for input that never comes ends with the window.
  EXPECT_FALSE(gfx::waitForInput(10000));
  closer.join();
  EXPECT_TRUE(gfx::windowClosed());
  EXPECT_TRUE(hookRan);
  gfx::refresh();  // returns at once: no window to present in
}

// Before the program makes its first screen image (numidor shows its welcome
// page first) the window has nothing to show, and shows it once, not 60
// times a second.
TEST(GfxWindowAtStart, AWindowWithNoScreenYetCostsNothing) {
  const char* d = std::getenv("DISPLAY");
  if (!d || !*d || std::getenv("NUMIDOR_HEADLESS")) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
  gfx::createContext();
  gfx::StartOptions opt;
  opt.title = "gfx no screen test " + std::to_string(getpid());
  opt.exitOnClose = false;
  ASSERT_TRUE(gfx::start(opt));
  std::this_thread::sleep_for(500ms);  // the window is up
  auto cpu = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
  };
  const double before = cpu();
  std::this_thread::sleep_for(1s);
  const double share = cpu() - before;
  EXPECT_LT(share, 0.02) << "of a core";
  // A screen shows at once.
  gfx::openScreen(100, 80);
  gfx::clear(0xFFFF0000);
  gfx::refresh();
  EXPECT_GT(gfx::framesPresented(), 0u);
  gfx::destroyContext(nullptr);
}

}  // namespace
