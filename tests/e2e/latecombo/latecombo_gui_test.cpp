// latecombo with its progress window on a display (run under Xvfb): a long
// search shows its window; a left click anywhere in it (here the empty client
// area, not the button) or a close request ends the run, and the files are
// written as after a finished search.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

#include "calculators/common/progress_window.h"
#include "common/atomic_file.h"
#include "common/draw_file.h"
#include "common/exchange.h"
#include "common/game.h"
#include "common/test_folder.h"
#include "platform/process.h"

// Last: Xlib defines Status, a name our headers use.
// clang-format off
#include <X11/Xlib.h>
#undef Status
// clang-format on

namespace numidor::calc {
namespace {

namespace fs = std::filesystem;

// What a window manager sends when the close box is pressed.
bool requestClose(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  const int sent = XSendEvent(display, window, False, NoEventMask, &e);
  XFlush(display);
  XCloseDisplay(display);
  return sent != 0;
}

std::string shellOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

enum class Ending { clickInClientArea, closeRequest };

void stopALongSearch(Ending ending, const std::string& shotName) {
  TestFolder folder("latecombo_gui");
  const fs::path dist = NUMIDOR_DIST_DIR;
  for (const char* name : {"latecombo", lotoFileName}) fs::copy_file(dist / name, folder.path / name);
  fs::create_directories(folder.path / "Listes");

  const CalcDrawHistory h = loadCalcDraws(gameFlags(Game::loto), CalcLoaderVariant::standard, folder.path);
  CalcParams p;
  p.rangeStart = 1;
  p.rangeEnd = h.drawCount;
  p.presenceRank = 2;
  p.poolSize = 49;
  p.comboSize = 12;  // C(49, 12), about 9e10 combinations: far longer than the test waits
  p.searchDepth = 10;
  p.reuseFlag = 0;
  p.flags = gameFlags(Game::loto);
  ASSERT_TRUE(writeCalcParams(folder.path, p, CalcParamsLayout::combo).ok());

  const fs::path shot = fs::path(NUMIDOR_TEST_OUTPUT) / shotName;
  fs::create_directories(shot.parent_path());
  const auto started = std::chrono::steady_clock::now();
  auto run =
      std::async(std::launch::async, [&] { return runProgram(folder.path, "latecombo", WindowMode::shown); });
  std::string window = shellOutput(
      "timeout 30 xdotool search --sync --onlyvisible --name 'Calcul Combi 12 num.*en retard' | head -1");
  window = window.substr(0, window.find('\n'));
  ASSERT_FALSE(window.empty()) << "no window titled for a fresh search of 12 numbers";
  ASSERT_EQ(std::system(("sleep 1.5; import -window " + window + " '" + shot.string() + "'").c_str()), 0);
  if (ending == Ending::clickInClientArea) {
    ASSERT_EQ(std::system(("xdotool mousemove --window " + window + " 60 210 click 1").c_str()), 0);
  } else {
    ASSERT_TRUE(requestClose(std::stoul(window)));
  }
  ASSERT_EQ(run.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  const RunResult r = run.get();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(r.outcome, RunOutcome::exited);
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_LT(seconds, 60);

  EXPECT_EQ(readWholeFile(folder.path / "intervalle").value_or(""), " 0\r\n");
  ComboListFile list;
  ASSERT_TRUE(readComboList(folder.path, "Listes/Ma_cbloto12_2", 12, list).ok());
  ASSERT_EQ(list.entries.size(), 5000u);
  EXPECT_LT(list.entries.front().score, 10000);  // combinations were kept before the stop
  EXPECT_LE(list.entries.front().score, list.entries.back().score);
  ViewerParams v;
  ASSERT_TRUE(readViewerParams(folder.path, v).ok());
  EXPECT_EQ(v.listName, "Listes/Ma_cbloto12_2");
  EXPECT_TRUE(fs::exists(shot));
}

class LatecomboWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (headlessRun()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "needs xdotool";
  }
};

TEST_F(LatecomboWindow, ClickInTheWindowStopsTheRunWithItsFilesWritten) {
  stopALongSearch(Ending::clickInClientArea, "latecombo_running.png");
}

TEST_F(LatecomboWindow, CloseRequestStopsTheRunWithItsFilesWritten) {
  stopALongSearch(Ending::closeRequest, "latecombo_before_close.png");
}

}  // namespace
}  // namespace numidor::calc
