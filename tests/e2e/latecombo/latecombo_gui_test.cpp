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

#include "calculators/common/calc_test_support.h"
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
#include "common/test_close_request.h"
#undef Status
// clang-format on

namespace numidor::calc {
namespace {

namespace fs = std::filesystem;
using namespace testsupport;

// What a window manager sends when the close box is pressed.
bool requestClose(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const bool sent = numidor::sendCloseRequest(display, window);
  XCloseDisplay(display);
  return sent;
}

enum class Ending { clickInClientArea, closeRequest };

void stopALongSearch(Ending ending, const std::string& shotName) {
  TestFolder folder("latecombo_gui");
  fillProgramFolder(folder.path, {"latecombo", lotoFileName});

  const CalcDrawHistory h = loadCalcDraws(gameFlags(Game::loto), CalcLoaderVariant::standard, folder.path);
  // C(49, 12), about 9e10 combinations: far longer than the test waits.
  const CalcParams p = comboParams(Game::loto, 12, 2, 49, 0, 1, h.drawCount, 10);
  ASSERT_TRUE(writeCalcParams(folder.path, p, CalcParamsLayout::combo).ok());

  // A click in the empty client area, not on the button, stops it too.
  const auto stop = [ending](const std::string& window) {
    return ending == Ending::clickInClientArea ? clickInWindow(window, 60, 210) : requestClose(std::stoul(window));
  };
  stopWindowedRun(folder.path, "latecombo", "Calcul Combi 12 num.*en retard", fs::path(NUMIDOR_TEST_OUTPUT) / shotName,
                  stop);
  if (::testing::Test::HasFatalFailure()) return;

  EXPECT_EQ(readWholeFile(folder.path / "intervalle").value_or(""), " 0\r\n");
  ComboListFile list;
  ASSERT_TRUE(readComboList(folder.path, "Listes/Ma_cbloto12_2", 12, list).ok());
  ASSERT_EQ(list.entries.size(), 5000u);
  EXPECT_LT(list.entries.front().score, 10000);  // combinations were kept before the stop
  EXPECT_LE(list.entries.front().score, list.entries.back().score);
  ViewerParams v;
  ASSERT_TRUE(readViewerParams(folder.path, v).ok());
  EXPECT_EQ(v.listName, "Listes/Ma_cbloto12_2");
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
