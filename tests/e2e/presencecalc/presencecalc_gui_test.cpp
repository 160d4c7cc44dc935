// presencecalc with its progress window on a display (run under Xvfb): a long
// search shows its window, a click on "stop" ends it, and "cb_pre" holds the
// best combination met until then, ascending.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>

#include "calculators/common/progress_window.h"
#include "common/draw_file.h"
#include "common/exchange.h"
#include "common/game.h"
#include "common/test_folder.h"
#include "platform/process.h"

namespace numidor::calc {
namespace {

namespace fs = std::filesystem;

TEST(PresencecalcWindow, StopWritesTheBestMetSoFar) {
  if (headlessRun()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "needs xdotool";
  TestFolder folder("presencecalc_gui");
  const fs::path dist = NUMIDOR_DIST_DIR;
  for (const char* name : {"presencecalc", euroFileName, euro2004FileName})
    fs::copy_file(dist / name, folder.path / name);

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

  const fs::path shot = fs::path(NUMIDOR_TEST_OUTPUT) / "presencecalc_running.png";
  fs::create_directories(shot.parent_path());
  const auto started = std::chrono::steady_clock::now();
  auto run = std::async(std::launch::async,
                        [&] { return runProgram(folder.path, "presencecalc", WindowMode::shown); });
  const std::string find =
      "w=$(xdotool search --sync --onlyvisible --name 'Calcul Pr.*sence Combi 12' | head -1)";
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

  PresenceResult got;
  ASSERT_TRUE(readPresenceResult(folder.path, 12, got).ok());
  EXPECT_GT(got.presence, 0);
  EXPECT_TRUE(std::is_sorted(got.combo.begin(), got.combo.end()));
  EXPECT_EQ(std::adjacent_find(got.combo.begin(), got.combo.end()), got.combo.end());
  EXPECT_GE(got.combo.front(), 1);
  EXPECT_TRUE(fs::exists(shot));
}

}  // namespace
}  // namespace numidor::calc
