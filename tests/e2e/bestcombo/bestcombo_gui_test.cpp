// bestcombo with its progress window on a display (run under Xvfb): a long
// search shows its window, a click on "stop" ends it, and the files are
// written as after a finished search.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>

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

TEST(BestcomboWindow, StopEndsTheRunWithItsFilesWritten) {
  if (headlessRun()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "needs xdotool";
  const ScreenLock lock;
  TestFolder folder("bestcombo_gui");
  const fs::path dist = NUMIDOR_DIST_DIR;
  for (const char* name : {"bestcombo", lotoFileName}) fs::copy_file(dist / name, folder.path / name);
  fs::create_directories(folder.path / "Listes");

  const CalcDrawHistory h = loadCalcDraws(gameFlags(Game::loto), CalcLoaderVariant::standard, folder.path);
  CalcParams p;
  p.rangeStart = 1;
  p.rangeEnd = h.drawCount;
  p.presenceRank = 3;
  p.poolSize = 49;
  p.comboSize = 9;  // two billion combinations: far longer than the test waits
  p.searchDepth = 10;
  p.reuseFlag = 0;
  p.flags = gameFlags(Game::loto);
  ASSERT_TRUE(writeCalcParams(folder.path, p, CalcParamsLayout::combo).ok());

  const fs::path shot = fs::path(NUMIDOR_TEST_OUTPUT) / "bestcombo_running.png";
  fs::create_directories(shot.parent_path());
  const auto started = std::chrono::steady_clock::now();
  auto run = std::async(std::launch::async, [&] { return runProgram(folder.path, "bestcombo", WindowMode::shown); });
  const std::string find = "w=$(xdotool search --sync --onlyvisible --name 'Calcul Sorties Combi 9' | head -1)";
  ASSERT_EQ(std::system(("timeout 30 sh -c \"" + find + "; sleep 1.5; import -window \\$w '" + shot.string() +
                         "'; xdotool mousemove --window \\$w 287 92 click 1\"")
                            .c_str()),
            0);
  ASSERT_EQ(run.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  const RunResult r = run.get();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(r.outcome, RunOutcome::exited);
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_LT(seconds, 60);

  EXPECT_EQ(readWholeFile(folder.path / "intervalle").value_or(""), " 0\r\n");
  ComboListFile list;
  ASSERT_TRUE(readComboList(folder.path, "Listes/Me_cbloto9_3", 9, list).ok());
  EXPECT_EQ(list.entries.size(), 5000u);
  EXPECT_GT(list.entries.front().score, 0);
  ViewerParams v;
  ASSERT_TRUE(readViewerParams(folder.path, v).ok());
  EXPECT_EQ(v.listName, "Listes/Me_cbloto9_3");
  EXPECT_TRUE(fs::exists(shot));
}

}  // namespace
}  // namespace numidor::calc
