// Driving numidor in a real window on the X server the tests run under, as a
// person would: its windows found by title, their pixels read, keys and
// clicks sent with xdotool, screenshots kept in the test output.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include "common/test_close_request.h"

extern char** environ;

namespace numidor::e2e {

using namespace std::chrono_literals;

inline bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 15s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return done();
}

inline int shell(const std::string& command) { return std::system(command.c_str()); }

// A window's pixels as 0xRRGGBB, row by row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

class Screen {
 public:
  Screen() : display_(XOpenDisplay(nullptr)) {
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~Screen() {
    if (display_) XCloseDisplay(display_);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  bool open() const { return display_ != nullptr; }

  // The viewable top-level window with this UTF-8 title (searched one level
  // down too, where a window manager would reparent), or 0.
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

  Picture picture(Window w) {
    Picture p;
    size(w, p.width, p.height);
    XImage* image = XGetImage(display_, w, 0, 0, p.width, p.height, AllPlanes, ZPixmap);
    if (!image) return {};
    p.pixels.reserve(static_cast<size_t>(p.width * p.height));
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) p.pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
    }
    XDestroyImage(image);
    return p;
  }

  // The top-level window that holds w: its window manager's frame when it
  // has one, w itself otherwise; and how far down the frame w starts.
  Window frameOf(Window w, int* clientTop = nullptr) {
    Window frame = w;
    for (;;) {
      Window root = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(display_, frame, &root, &parent, &children, &count)) break;
      if (children) XFree(children);
      if (parent == root || parent == 0) break;
      frame = parent;
    }
    if (clientTop) {
      int x = 0;
      Window child = 0;
      XTranslateCoordinates(display_, w, frame, 0, 0, &x, clientTop, &child);
    }
    return frame;
  }

  // A plain window of the test's own with this UTF-8 title, shown.
  Window openWindow(const std::string& title, int width, int height) {
    const Window w = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, width, height, 0, 0,
                                         0xFFFFFF);
    Xutf8SetWMProperties(display_, w, title.c_str(), nullptr, nullptr, 0, nullptr, nullptr, nullptr);
    XChangeProperty(display_, w, XInternAtom(display_, "_NET_WM_NAME", False),
                    XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    XMapWindow(display_, w);
    XFlush(display_);
    return w;
  }

  // What a window manager sends for the close box, the system menu's Close and Alt+F4.
  void closeBox(Window w) { sendCloseRequest(display_, w); }

  // The window w is a dialog of, or 0.
  Window transientFor(Window w) {
    Window owner = 0;
    return XGetTransientForHint(display_, w, &owner) != 0 ? owner : 0;
  }

  // The window's title as the window manager reads it (_NET_WM_NAME, UTF-8).
  std::string title(Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display_, w, XInternAtom(display_, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(display_, "UTF8_STRING", False), &type, &format, &count, &after,
                           &data) == Success &&
        data) {
      if (format == 8) text.assign(reinterpret_cast<char*>(data), count);
      XFree(data);
    }
    if (!text.empty()) return text;
    // Windows that set only the old property, in Latin-1 (numidor's own window).
    char* name = nullptr;
    if (XFetchName(display_, w, &name) && name) {
      for (const unsigned char c : std::string(name)) {
        if (c < 0x80) {
          text += static_cast<char>(c);
        } else {
          text += static_cast<char>(0xC0 | (c >> 6));
          text += static_cast<char>(0x80 | (c & 0x3F));
        }
      }
      XFree(name);
    }
    return text;
  }

 private:
  Window search(Window parent, const std::string& wanted, int depth) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display_, parent, &root, &up, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
      XWindowAttributes a{};
      if (title(children[i]) == wanted && XGetWindowAttributes(display_, children[i], &a) &&
          a.map_state == IsViewable) {
        found = children[i];
      }
      if (!found && depth > 1) found = search(children[i], wanted, depth - 1);
    }
    if (children) XFree(children);
    return found;
  }
  Display* display_;
};

inline void screenshot(const std::string& name) {
  std::filesystem::create_directories(NUMIDOR_TEST_OUTPUT);
  shell("import -window root '" + std::string(NUMIDOR_TEST_OUTPUT) + "/" + name + "' 2>/dev/null");
}

inline void moveTo(Window w, int x, int y) {
  shell("xdotool mousemove --window " + std::to_string(w) + " " + std::to_string(x) + " " + std::to_string(y));
}

inline void clickIn(Window w, int x, int y) {
  moveTo(w, x, y);
  shell("xdotool click 1");
}

// As a person does on a menu: the pointer rests on the place, then clicks.
inline void pointAndClick(Window w, int x, int y) {
  moveTo(w, x, y);
  std::this_thread::sleep_for(300ms);
  shell("xdotool click 1");
}

// Keys to whichever window has the keyboard ("Alt_L", "Down", "Return"...).
inline void keys(const std::vector<std::string>& names) {
  std::string command = "xdotool key --delay 60";
  for (const std::string& k : names) command += " " + k;
  shell(command);
}

// numidor started from its program folder in a real window; ended (killed
// when it is still running) when the test is done with it.
class RunningNumidor {
 public:
  explicit RunningNumidor(const std::filesystem::path& folder) {
    unsetenv("NUMIDOR_HEADLESS");
    setenv("NUMIDOR_INSTANT_WAITS", "1", 1);
    const std::string program = (folder / "numidor").string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, environ) != 0) pid_ = 0;
  }
  ~RunningNumidor() {
    if (pid_ > 0 && !ended()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
    }
  }
  RunningNumidor(const RunningNumidor&) = delete;
  RunningNumidor& operator=(const RunningNumidor&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  bool ended() {
    if (done_) return true;
    done_ = waitpid(pid_, &status_, WNOHANG) == pid_;
    return done_;
  }
  int status() const { return status_; }

 private:
  pid_t pid_ = 0;
  int status_ = -1;
  bool done_ = false;
};

// The processor time a process has used so far (all its threads, user and
// system), from /proc; -1 when it cannot be read.
inline double processorSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return -1;
  // The fields after the command name, which ends at the last ')'.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stoull(field);
    if (i == 15) system = std::stoull(field);
  }
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The share of one core the process uses over the next `span`.
inline double coreShare(pid_t pid, std::chrono::milliseconds span) {
  const double before = processorSeconds(pid);
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(span);
  const double after = processorSeconds(pid);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return (after - before) / took.count();
}

}  // namespace numidor::e2e
