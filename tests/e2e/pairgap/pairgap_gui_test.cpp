// pairgap with its progress window on a display (run under Xvfb): the window
// comes and goes with the search, and the list is written as without one.
#include <gtest/gtest.h>

#include "calculators/common/calc_test_support.h"
#include "calculators/common/progress_window.h"
#include "common/exchange.h"
#include "common/game.h"
#include "common/test_folder.h"
#include "platform/process.h"

namespace numidor::calc {
namespace {

namespace fs = std::filesystem;

TEST(PairgapWindow, RunsToItsListWithTheWindow) {
  if (headlessRun()) GTEST_SKIP() << "needs a display (run under xvfb-run)";
  TestFolder folder("pairgap_gui");
  testsupport::fillProgramFolder(folder.path, {"pairgap", lotoFileName});
  CalcParams p;
  p.rangeStart = 2000;
  p.pairgapChoice = 6;
  p.flags = gameFlags(Game::loto);
  ASSERT_TRUE(writeCalcParams(folder.path, p, CalcParamsLayout::pairgap).ok());
  const RunResult r = runProgram(folder.path, "pairgap", WindowMode::shown);
  EXPECT_EQ(r.outcome, RunOutcome::exited) << r.error;
  EXPECT_EQ(r.exitStatus, 0);
  ComboListFile list;
  ASSERT_TRUE(readComboList(folder.path, "Listes/Ecart_gain_Tripletsloto_3_3.txt", 3, list).ok());
  EXPECT_EQ(list.rangeStart, 2000);
  EXPECT_EQ(list.entries.size(), 18424u);
}

}  // namespace
}  // namespace numidor::calc
