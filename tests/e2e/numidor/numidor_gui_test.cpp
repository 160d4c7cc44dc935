// numidor in a real window on the X server the tests run under (Xvfb), with
// the real promptkit, driven with xdotool as a person would: the welcome and
// opening pages are closed with their Close button, the main screen shows
// the menu bar and the picture, a click opens the first drop-down, and
// "Sortie de Numidor" ends the program. Screenshots go to the test output.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "tests/e2e/numidor/numidor_program.h"

// Last: Xlib's macros clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace numidor::e2e {
namespace {

using namespace std::chrono_literals;

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 15s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return done();
}

int shell(const std::string& command) { return std::system(command.c_str()); }

class Screen {
 public:
  Screen() : display_(XOpenDisplay(nullptr)) {
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~Screen() {
    if (display_) XCloseDisplay(display_);
  }
  bool open() const { return display_ != nullptr; }

  // The viewable top-level window with this title (searched one level down
  // too, where a window manager would reparent), or 0.
  Window find(const std::string& title) { return search(DefaultRootWindow(display_), title, 2); }

  void size(Window w, int& width, int& height) {
    XWindowAttributes a{};
    XGetWindowAttributes(display_, w, &a);
    width = a.width;
    height = a.height;
  }

  // 0xRRGGBB of one pixel of the window.
  unsigned long pixel(Window w, int x, int y) {
    XImage* image = XGetImage(display_, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xFFFFFFFF;
    const unsigned long p = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return p;
  }

 private:
  Window search(Window parent, const std::string& title, int depth) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display_, parent, &root, &up, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      char* name = nullptr;
      XWindowAttributes a{};
      if (XFetchName(display_, children[i], &name) && name) {
        if (title == name && XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable) {
          found = children[i];
        }
        XFree(name);
      }
      if (!found && depth > 1) found = search(children[i], title, depth - 1);
    }
    if (children) XFree(children);
    return found;
  }
  Display* display_;
};

void screenshot(const std::string& name) {
  fs::create_directories(NUMIDOR_TEST_OUTPUT);
  shell("import -window root '" + std::string(NUMIDOR_TEST_OUTPUT) + "/" + name + "' 2>/dev/null");
}

void moveTo(Window w, int x, int y) {
  shell("xdotool mousemove --window " + std::to_string(w) + " " + std::to_string(x) + " " + std::to_string(y));
}

void clickIn(Window w, int x, int y) {
  moveTo(w, x, y);
  shell("xdotool click 1");
}

// As a person does on a menu: the pointer rests on the place, then clicks.
void pointAndClick(Window w, int x, int y) {
  moveTo(w, x, y);
  std::this_thread::sleep_for(300ms);
  shell("xdotool click 1");
}

TEST(NumidorWindow, ThroughTheStartPagesToTheMenuAndOut) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
  Screen screen;
  ASSERT_TRUE(screen.open());

  ProgramFolder p("gui", Promptkit::real);
  ASSERT_TRUE(fs::exists(p.dir() / "promptkit.so"));
  p.write("base.ini", "loto\r\n");

  unsetenv("NUMIDOR_HEADLESS");
  setenv("NUMIDOR_INSTANT_WAITS", "1", 1);
  const std::string program = (p.dir() / "numidor").string();
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
  int status = -1;
  auto ended = [&] { return waitpid(pid, &status, WNOHANG) == pid; };

  // The two start pages, each closed with its Close button.
  struct Page {
    const char* title;
    int width, height;
    const char* shot;
  };
  for (const Page& page : {Page{"Autour de Numidor...", 800, 600, "numidor_gui_welcome.png"},
                           Page{"Ouverture...", 400, 400, "numidor_gui_opening.png"}}) {
    Window w = 0;
    ASSERT_TRUE(waitFor([&] { return (w = screen.find(page.title)) != 0; })) << page.title;
    // The page is drawn once its background has the page colour.
    waitFor([&] { return screen.pixel(w, page.width / 2, page.height / 2) == 0xdde2b0; }, 5s);
    screenshot(page.shot);
    clickIn(w, page.width / 2, page.height - 27);
    ASSERT_TRUE(waitFor([&] { return screen.find(page.title) == 0; })) << page.title;
  }

  // The main screen: 1200 x 620, blue, the bar at the top, the picture.
  Window main = 0;
  int width = 0, height = 0;
  ASSERT_TRUE(waitFor([&] {
    main = screen.find("Numidor_R052  By  Tolbarn");
    if (main) screen.size(main, width, height);
    return main != 0 && width == 1200 && height == 620;
  })) << width << "x" << height;
  const unsigned long blue = 0x3264c8;
  ASSERT_TRUE(waitFor([&] { return screen.pixel(main, 1150, 600) == blue; }));
  std::this_thread::sleep_for(2s);  // the picture's turn
  screenshot("numidor_gui_main.png");
  EXPECT_NE(screen.pixel(main, 60, 10), blue);  // the bar
  int pictured = 0;
  for (int y = 220; y < 340; y += 10) {
    for (int x = 490; x < 610; x += 10) pictured += screen.pixel(main, x, y) != blue;
  }
  EXPECT_GT(pictured, 40);

  // A click on "B. de données" opens its drop-down below the bar.
  EXPECT_EQ(screen.pixel(main, 100, 200), blue);
  pointAndClick(main, 70, 12);
  EXPECT_TRUE(waitFor([&] { return screen.pixel(main, 100, 200) != blue; }, 5s));
  std::this_thread::sleep_for(300ms);
  screenshot("numidor_gui_menu.png");

  // "Sortie de Numidor", the last of its twelve items, ends the program.
  pointAndClick(main, 100, 302);
  const bool stopped = waitFor(ended, 10s);
  if (!stopped) {
    screenshot("numidor_gui_not_ended.png");
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(stopped);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace numidor::e2e
