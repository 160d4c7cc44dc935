// presencecalc as numidor runs it: the program and the delivered draw files
// copied into a fresh program folder, "Varpass" written, the program started
// without a display, "cb_pre" compared with what the plain loops give.
#include <gtest/gtest.h>

#include "calculators/presencecalc/presence_reference.h"
#include "calculators/presencecalc/presencecalc.h"
#include "common/atomic_file.h"
#include "common/exchange.h"
#include "common/game.h"
#include "common/test_folder.h"
#include "platform/process.h"

namespace numidor::calc {
namespace {

namespace fs = std::filesystem;

// Each test builds its own fixture and so its own folder: no "Varpass" or "cb_pre" passes from one
// test to the next, though runs within one test share both.
class PresencecalcProgram : public ::testing::Test {
 protected:
  PresencecalcProgram() : folder_("presencecalc_e2e") {
    const fs::path dist = NUMIDOR_DIST_DIR;
    for (const char* name :
         {"presencecalc", lotoFileName, superlotoFileName, euroFileName, euro2004FileName}) {
      fs::copy_file(dist / name, folder_.path / name);
    }
  }
  const fs::path& dir() const { return folder_.path; }

  // The range spans 100 draws, both ends included: with 1000 draws and back = 20, it runs from 980
  // down to 881. The history must hold at least back + 100 draws for rangeEnd to stay at 1 or
  // more.
  CalcParams params(Game game, int k, int rank, int poolSize, int back) const {
    const CalcDrawHistory h = loadCalcDraws(gameFlags(game), CalcLoaderVariant::standard, dir());
    CalcParams p;
    p.rangeStart = h.drawCount - back;
    p.presenceRank = rank;
    p.rangeEnd = h.drawCount - back - 99;
    p.poolSize = poolSize;
    p.comboSize = k;
    p.searchDepth = 1;
    p.flags = gameFlags(game);
    return p;
  }
  // Null leaves "Varpass" as it is in the folder, which in a fresh one means absent. The exit
  // status goes back to the caller, since some tests expect a failure.
  int run(const CalcParams* p) {
    if (p) {
      EXPECT_TRUE(writeCalcParams(dir(), *p, CalcParamsLayout::combo).ok());
    }
    const RunResult r = runProgram(dir(), "presencecalc", WindowMode::shown);
    EXPECT_EQ(r.outcome, RunOutcome::exited) << r.error;
    return r.exitStatus;
  }
  PresenceResult result(int k) const {
    PresenceResult r;
    EXPECT_TRUE(readPresenceResult(dir(), k, r).ok());
    return r;
  }

  TestFolder folder_;
};

TEST_F(PresencecalcProgram, CbPreHoldsThePlainLoopsAnswer) {
  struct Case {
    Game game;
    int k, rank, poolSize, back;
  };
  for (const Case& c : {Case{Game::euro2004, 6, 2, 30, 0}, Case{Game::loto, 6, 3, 30, 0},
                        Case{Game::superloto, 7, 2, 30, 20}, Case{Game::euro, 5, 2, 30, 5}}) {
    const CalcParams p = params(c.game, c.k, c.rank, c.poolSize, c.back);
    // The cases share one folder, so going on after a failed run could read the "cb_pre" of the
    // case before.
    ASSERT_EQ(run(&p), 0);
    // Planned from the same parameters and draw files as the program's run, so both search the
    // same pool and draws.
    const PresencePlan plan = planPresence(p, loadCalcDraws(p.flags, CalcLoaderVariant::standard, dir()));
    const PresenceFound ref = referencePresenceSearch(plan.draws, plan.pool, c.k, c.rank);
    EXPECT_GT(ref.presence, 0);
    const PresenceResult got = result(c.k);
    EXPECT_EQ(got, presenceResult(ref, c.k)) << "k=" << c.k << " rank=" << c.rank;
    // Exactly k + 1 lines in the calculators' number form.
    const std::string bytes = readWholeFile(dir() / "cb_pre").value_or("");
    // One line for each number, then the presence: 7 lines for k = 6.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), c.k + 1);
    EXPECT_TRUE(bytes.ends_with(" " + std::to_string(ref.presence) + "\r\n"));
  }
}

// Twelve numbers from a pool of 40 over the whole Euromillion history: the
// answer's presence is the run its numbers really have.
TEST_F(PresencecalcProgram, TwelveFromForty) {
  const CalcParams p = params(Game::euro2004, 12, 2, 40, 0);
  ASSERT_EQ(run(&p), 0);
  const PresenceResult got = result(12);
  ASSERT_EQ(got.combo.size(), 12u);
  EXPECT_TRUE(std::is_sorted(got.combo.begin(), got.combo.end()));
  // Finds equal neighbours, which covers every duplicate only because the numbers are sorted.
  EXPECT_EQ(std::adjacent_find(got.combo.begin(), got.combo.end()), got.combo.end());
  const CalcDrawHistory h = loadCalcDraws(p.flags, CalcLoaderVariant::standard, dir());
  int walk = 0;
  // Counts draws back from the newest until one holds fewer than 2 of the numbers. The break skips
  // the increment, so hits of 3, 2, 2, 1 give a walk of 3.
  for (int t = h.drawCount; t >= 1; --t, ++walk) {
    int hits = 0;
    for (int s = 1; s <= 5; ++s) hits += std::count(got.combo.begin(), got.combo.end(), h.drawNumbers[t][s]);
    if (hits < 2) break;
  }
  EXPECT_GT(got.presence, 0);
  EXPECT_EQ(got.presence, walk);
}

TEST_F(PresencecalcProgram, RefusedVarpassWritesNothing) {
  EXPECT_NE(run(nullptr), 0);
  // Thirteen numbers is one more than the size accepted in TwelveFromForty.
  CalcParams p = params(Game::loto, 13, 2, 30, 0);
  EXPECT_NE(run(&p), 0);
  EXPECT_FALSE(fs::exists(dir() / "cb_pre"));
}

}  // namespace
}  // namespace numidor::calc
