// presencecalc with its progress window on a display (run under Xvfb): a long
// search shows its window, a click on "stop" ends it, and "cb_pre" holds the
// best combination met until then, ascending.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>

#include "calculators/common/calc_test_support.h"
#include "calculators/common/progress_window.h"
#include "common/draw_file.h"
#include "common/exchange.h"
#include "common/game.h"
#include "common/test_folder.h"
#include "platform/process.h"

namespace numidor::calc {
namespace {

namespace fs = std::filesystem;
using namespace testsupport;

TEST(PresencecalcWindow, StopWritesTheBestMetSoFar) {
  if (headlessRun()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "needs xdotool";
  TestFolder folder("presencecalc_gui");
  fillProgramFolder(folder.path, {"presencecalc", euroFileName, euro2004FileName});

  const CalcDrawHistory h =
      loadCalcDraws(gameFlags(Game::euro2004), CalcLoaderVariant::standard, folder.path);
  CalcParams p;
  p.rangeStart = h.drawCount;
  p.rangeEnd = 1;
  p.presenceRank = 1;  // one number a draw: long runs, a search of many seconds
  p.poolSize = 50;
  p.comboSize = 12;
  p.searchDepth = 3;
  p.flags = gameFlags(Game::euro2004);
  ASSERT_TRUE(writeCalcParams(folder.path, p, CalcParamsLayout::combo).ok());

  stopWindowedRun(folder.path, "presencecalc", "Calcul Pr.*sence Combi 12",
                  fs::path(NUMIDOR_TEST_OUTPUT) / "presencecalc_running.png", clickStop);
  if (HasFatalFailure()) return;

  PresenceResult got;
  ASSERT_TRUE(readPresenceResult(folder.path, 12, got).ok());
  EXPECT_GT(got.presence, 0);
  EXPECT_TRUE(std::is_sorted(got.combo.begin(), got.combo.end()));
  EXPECT_EQ(std::adjacent_find(got.combo.begin(), got.combo.end()), got.combo.end());
  EXPECT_GE(got.combo.front(), 1);
}

}  // namespace
}  // namespace numidor::calc
