// bestcombo with its progress window on a display (run under Xvfb): a long
// search shows its window, a click on "stop" ends it, and the files are
// written as after a finished search.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>

#include "calculators/common/calc_test_support.h"
#include "calculators/common/progress_window.h"
#include "calculators/common/screen_lock.h"
#include "common/atomic_file.h"
#include "common/draw_file.h"
#include "common/exchange.h"
#include "common/game.h"
#include "common/test_folder.h"
#include "platform/process.h"

namespace numidor::calc {
namespace {

namespace fs = std::filesystem;
using namespace testsupport;

TEST(BestcomboWindow, StopEndsTheRunWithItsFilesWritten) {
  if (headlessRun()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "needs xdotool";
  const ScreenLock lock;
  TestFolder folder("bestcombo_gui");
  fillProgramFolder(folder.path, {"bestcombo", lotoFileName});

  const CalcDrawHistory h = loadCalcDraws(gameFlags(Game::loto), CalcLoaderVariant::standard, folder.path);
  // Twelve from 49: about 9e10 combinations, far longer than the test waits.
  const CalcParams p = comboParams(Game::loto, 12, 3, 49, 0, 1, h.drawCount, 10);
  ASSERT_TRUE(writeCalcParams(folder.path, p, CalcParamsLayout::combo).ok());

  stopWindowedRun(folder.path, "bestcombo", "Calcul Sorties Combi 12",
                  fs::path(NUMIDOR_TEST_OUTPUT) / "bestcombo_running.png", clickStop);
  if (HasFatalFailure()) return;

  EXPECT_EQ(readWholeFile(folder.path / "intervalle").value_or(""), " 0\r\n");
  ComboListFile list;
  ASSERT_TRUE(readComboList(folder.path, "Listes/Me_cbloto12_3", 12, list).ok());
  EXPECT_EQ(list.entries.size(), 5000u);
  EXPECT_GT(list.entries.front().score, 0);
  ViewerParams v;
  ASSERT_TRUE(readViewerParams(folder.path, v).ok());
  EXPECT_EQ(v.listName, "Listes/Me_cbloto12_3");
}

}  // namespace
}  // namespace numidor::calc
