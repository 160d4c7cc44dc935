// resultview as a person uses it, in a real window on an X server of its own (Xvfb): it starts
// in a program folder holding a list, shows the rows, shows the detail of the row the user clicks,
// and ends only once both windows are closed. A screenshot is left in the test output folder.
#include <fcntl.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "common/exchange.h"
#include "common/game.h"

// Last: Xlib defines macros (None, Status, Success) that clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include "common/test_close_request.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char* resultTitle = "Résultats";
const char* detailTitle = "Détail des sorties de la  sélection sur l'ensemble des tirages";

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return done();
}

int run(const std::string& command) { return std::system(command.c_str()); }

// The X side of the test: finds the program's windows by title, reads their pixels and closes
// them as a window manager's close button does.
class Screen {
 public:
  Screen() : display_(XOpenDisplay(nullptr)) {
    // Windows come and go while we look at them; a vanished window is not a failure.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~Screen() {
    if (display_) XCloseDisplay(display_);
  }
  bool open() const { return display_ != nullptr; }

  // The viewable top-level window with this UTF-8 title, or 0.
  Window find(const std::string& title) {
    Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display_, root, &root, &parent, &children, &count)) {
      for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, children[i], &attributes) &&
            attributes.map_state == IsViewable && titleOf(children[i]) == title)
          found = children[i];
      }
      XFree(children);
    }
    return found;
  }

  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
  };
  Box box(Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window, &attributes);
    Window child;
    Box b{0, 0, attributes.width, attributes.height};
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &b.x, &b.y, &child);
    return b;
  }

  // Text lines in a region of a window: runs of pixel rows that hold dark (ink) pixels.
  int inkedLines(Window window, int x, int y, int w, int h) {
    XImage* image = XGetImage(display_, window, x, y, w, h, AllPlanes, ZPixmap);
    if (!image) return -1;
    int lines = 0;
    bool previous = false;
    for (int row = 0; row < h; ++row) {
      bool inked = false;
      for (int col = 0; col < w && !inked; ++col) {
        const unsigned long p = XGetPixel(image, col, row);
        inked = ((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff) < 384;
      }
      if (inked && !previous) ++lines;
      previous = inked;
    }
    XDestroyImage(image);
    return lines;
  }

  void close(Window window) { numidor::sendCloseRequest(display_, window); }

 private:
  std::string titleOf(Window window) {
    Atom type;
    int format;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    const Atom netName = XInternAtom(display_, "_NET_WM_NAME", False);
    if (XGetWindowProperty(display_, window, netName, 0, 1024, False, AnyPropertyType, &type, &format,
                           &items, &after, &data) == Success &&
        data) {
      title.assign(reinterpret_cast<char*>(data), items);
      XFree(data);
    }
    return title;
  }

  Display* display_;
};

// A private X server for this test alone: windows that other tests open at the same time on the
// shared display cannot cover ours or catch our clicks.
class PrivateDisplay {
 public:
  ~PrivateDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  // Starts Xvfb on a free display number and makes it ours (DISPLAY); false when it cannot run.
  bool start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1920x1080x24",
                                     "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string number;
    if (!failed) {
      pollfd ready{fds[0], POLLIN, 0};
      char c = 0;
      // Xvfb writes the display number and a line end once it accepts clients.
      while (poll(&ready, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    }
    close(fds[0]);
    if (failed || number.empty()) return false;
    return setenv("DISPLAY", (":" + number).c_str(), 1) == 0;
  }

 private:
  pid_t pid_ = 0;
};

class ResultviewE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "resultview-e2e-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    fs::create_directory(folder_ / "Listes");
    fs::copy_file(fs::path(NUMIDOR_DIST_DIR) / "resultview", folder_ / "resultview");
    fs::copy_file(fs::path(NUMIDOR_SOURCE_DIR) / "data" / numidor::lotoFileName,
                  folder_ / numidor::lotoFileName);
  }
  void TearDown() override {
    if (pid_ > 0) {  // the program is still running after a failure
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  // The list a calculator leaves: bestcombo's own when the build has it, else the same files
  // written by the calculators' writers.
  void makeList() {
    const fs::path bestcombo = fs::path(NUMIDOR_DIST_DIR) / "bestcombo";
    if (fs::exists(bestcombo)) {
      fs::copy_file(bestcombo, folder_ / "bestcombo");
      numidor::CalcParams params;
      params.rangeStart = 1;
      params.presenceRank = 3;
      params.rangeEnd = 300;
      params.poolSize = 10;
      params.comboSize = 5;
      params.searchDepth = 10;
      params.flags = numidor::gameFlags(numidor::Game::loto);
      ASSERT_TRUE(numidor::writeCalcParams(folder_, params, numidor::CalcParamsLayout::combo));
      // Headless, and nothing to read on its console.
      pid_t calculator = 0;
      ASSERT_TRUE(spawn("bestcombo", {"NUMIDOR_HEADLESS=1"}, calculator));
      int status = -1;
      if (!waitFor([&] { return waitpid(calculator, &status, WNOHANG) == calculator; }, 120s)) {
        kill(calculator, SIGKILL);
        waitpid(calculator, nullptr, 0);
        FAIL() << "bestcombo did not end";
      }
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      madeBy_ = "bestcombo";
    } else {
      numidor::ComboListFile list;
      list.rangeStart = 1;
      list.rangeEnd = 300;
      list.entries = {{{3, 11, 24, 36, 48}, 7}, {{5, 12, 19, 33, 41}, 6}, {{1, 9, 17, 28, 45}, 6},
                      {{2, 14, 21, 30, 49}, 5}, {{7, 8, 25, 38, 44}, 4}};
      list.runSeconds = 0.5;
      ASSERT_TRUE(numidor::writeComboList(folder_, "Listes/Me_cbloto5_3", list));
      numidor::ViewerParams params{"Listes/Me_cbloto5_3", 5, numidor::gameFlags(numidor::Game::loto)};
      ASSERT_TRUE(numidor::writeViewerParams(folder_, params, numidor::NumberStyle::calculator));
      madeBy_ = "the list writer";
    }
    numidor::ViewerParams params;
    ASSERT_TRUE(numidor::readViewerParams(folder_, params));
    ASSERT_TRUE(numidor::readComboList(folder_, params.listName, params.entrySize, list_, INT32_MAX));
    ASSERT_FALSE(list_.entries.empty());
  }

  // Starts a program of the folder in the folder, its input from /dev/null, with our
  // environment plus `extra`.
  bool spawn(const std::string& name, const std::vector<std::string>& extra, pid_t& pid) {
    const std::string program = (folder_ / name).string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    std::vector<std::string> env(extra);
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0;
  }
  void start() { ASSERT_TRUE(spawn("resultview", {"NUMIDOR_HEADLESS=0"}, pid_)); }

  // Whether the program has ended; its exit status then goes to exitStatus_.
  bool ended() {
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = 0;
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
  }

  fs::path folder_;
  pid_t pid_ = 0;
  int exitStatus_ = -1;
  std::string madeBy_;
  numidor::ComboListFile list_;
};

TEST_F(ResultviewE2e, ShowsTheListThenTheDetailAndEndsWhenBothWindowsAreClosed) {
  PrivateDisplay display;
  ASSERT_TRUE(display.start()) << "Xvfb could not start";
  Screen screen;
  ASSERT_TRUE(screen.open());
  makeList();
  std::cout << "list made by " << madeBy_ << ", " << list_.entries.size() << " entries\n";
  start();

  Window result = 0;
  ASSERT_TRUE(waitFor([&] { return (result = screen.find(resultTitle)) != 0; }));
  EXPECT_EQ(screen.find(detailTitle), 0u) << "the detail window waits for a selection";
  const Screen::Box resultBox = screen.box(result);
  EXPECT_EQ(resultBox.w, 1100);
  EXPECT_EQ(resultBox.h, 400);

  // The header row and the entries: every line of a short list, a full browser for a long one.
  const int expectedLines = std::min<int>(static_cast<int>(list_.entries.size()) + 1, 15);
  int lines = 0;
  EXPECT_TRUE(waitFor([&] {
    lines = screen.inkedLines(result, 16, 14, 1000, 350);
    return list_.entries.size() + 1 <= 15 ? lines == expectedLines : lines >= expectedLines;
  }, 10s)) << "text lines in the list: " << lines;

  // A click on the second line selects the first entry.
  const int lineHeight = 350 / 21;  // generous: the click lands inside line 2 for 15..19 px lines
  run("xdotool mousemove " + std::to_string(resultBox.x + 100) + " " +
      std::to_string(resultBox.y + 14 + lineHeight + lineHeight / 2 + 2) + " click 1");
  Window detail = 0;
  ASSERT_TRUE(waitFor([&] { return (detail = screen.find(detailTitle)) != 0; }));
  EXPECT_EQ(screen.box(detail).w, 1100);
  EXPECT_EQ(screen.box(detail).h, 150);

  // Set the detail beside the list, as a person would, to see both; then keep a picture.
  run("xdotool windowmove " + std::to_string(detail) + " " + std::to_string(resultBox.x) + " " +
      std::to_string(resultBox.y + resultBox.h + 40));
  EXPECT_TRUE(waitFor([&] { return screen.box(detail).y > resultBox.y + resultBox.h; }, 10s));
  int detailLines = 0;
  EXPECT_TRUE(waitFor([&] {
    detailLines = screen.inkedLines(detail, 16, 14, 1000, 120);
    return detailLines == 2;
  }, 10s)) << "text lines in the detail: " << detailLines;
  const fs::path output(NUMIDOR_TEST_OUTPUT);
  fs::create_directories(output);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(run("import -window root " + (output / "resultview.png").string()), 0);

  // Closing "Résultats" alone leaves the program running for the detail window.
  screen.close(result);
  EXPECT_TRUE(waitFor([&] { return screen.find(resultTitle) == 0; }));
  std::this_thread::sleep_for(500ms);
  EXPECT_FALSE(ended()) << "the program ended while its detail window was open";

  screen.close(detail);
  ASSERT_TRUE(waitFor([&] { return ended(); }));
  EXPECT_EQ(exitStatus_, 0);
}

// numidor's headless runs start resultview too: it must read its files and end on its own.
TEST_F(ResultviewE2e, HeadlessRunEndsWithoutWindows) {
  makeList();
  ASSERT_TRUE(spawn("resultview", {"NUMIDOR_HEADLESS=1"}, pid_));
  ASSERT_TRUE(waitFor([&] { return ended(); })) << "resultview waited for windows it cannot show";
  EXPECT_EQ(exitStatus_, 0);
}

}  // namespace
