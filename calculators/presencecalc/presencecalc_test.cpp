/*
 * Checks the calculator at two levels: planning and result shaping on values built in memory, then
 * whole runs in a test folder. The planning test uses a history whose numbers reveal which draws
 * were ranked. The whole runs write a parameter file, call runPresencecalc and compare the exit
 * status and "cb_pre" with what is expected, in one test against a reference search over the same
 * plan.
 */
#include "calculators/presencecalc/presencecalc.h"

#include <gtest/gtest.h>

#include <numeric>

#include "calculators/presencecalc/presence_reference.h"
#include "common/atomic_file.h"
#include "common/synthetic_draws.h"
#include "common/test_folder.h"

namespace numidor::calc {
namespace {

namespace fs = std::filesystem;

// 600 Loto draws: draws 490..500 hold 45..49, draw 489 holds 10..14, every
// other draw 1..5. Which numbers lead the pool tells which draws were ranked.
CalcDrawHistory markedHistory() {
  CalcDrawHistory h;
  h.drawCount = 600;
  h.numberMax = 49;
  // Draws and the numbers within them count from 1 here, so slot 0 stays unused.
  h.drawNumbers.resize(601);
  for (int d = 1; d <= 600; ++d) {
    const int first = (d >= 490 && d <= 500) ? 45 : d == 489 ? 10 : 1;
    for (int s = 1; s <= 5; ++s) h.drawNumbers[d][s] = first + s - 1;
  }
  return h;
}

// Loto is only the starting game; a case on another one overwrites the flags afterwards.
CalcParams paramsFor(int rangeStart, int rank, int rangeEnd, int poolSize, int k) {
  CalcParams p;
  p.rangeStart = rangeStart;
  p.presenceRank = rank;
  p.rangeEnd = rangeEnd;
  p.poolSize = poolSize;
  p.comboSize = k;
  p.flags = gameFlags(Game::loto);
  return p;
}

// Presence rank 2 ranks the offset + 1 draws up to rangeStart whatever
// rangeEnd says; other ranks rank rangeEnd..rangeStart, nothing when rangeEnd
// is above rangeStart; the pool is clipped to the game, rangeStart to the draws.
TEST(PlanPresence, RankingWindowAndClipping) {
  const CalcDrawHistory h = markedHistory();
  const std::vector<int32_t> marked = {45, 46, 47, 48, 49};
  struct Case {
    const char* what;
    CalcParams params;
    int rangeStart;
    std::vector<int32_t> poolStart;
    std::size_t poolSize;
  };
  auto join = [](std::vector<int32_t> a, std::vector<int32_t> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // The expected pools follow from how often each number is drawn in the window, ties going to the
  // smaller number. For k 12 the window is 500 - 12 = 488: 45..49 come 11 times, then 1..5 (draw
  // 488) and 10..14 (draw 489) once each, so 10 follows 5. With rangeEnd 501 the window is empty,
  // all numbers tie and the pool starts at 1. For start 900, clipped to 600, draws 501..600 put
  // 1..5 ahead of 45.
  const std::vector<Case> cases = {
      {"rank 2, k 11: draws 490..500", paramsFor(500, 2, 1, 30, 11), 500, join(marked, {1, 2, 3, 4, 5, 6}),
       30},
      {"rank 2, k 12: draws 488..500", paramsFor(500, 2, 1, 30, 12), 500, join(marked, {1, 2, 3, 4, 5, 10}),
       30},
      {"rank 2, k 10: draws 493..500", paramsFor(500, 2, 600, 30, 10), 500, join(marked, {1, 2}), 30},
      {"rank 3: rangeEnd..rangeStart", paramsFor(500, 3, 489, 30, 8), 500,
       join(marked, {10, 11, 12, 13, 14, 1}), 30},
      {"rank 4: rangeEnd above rangeStart", paramsFor(500, 4, 501, 40, 9), 500, {1, 2, 3, 4, 5, 6, 7}, 40},
      {"rank 2, k 12 near draw 1", paramsFor(8, 2, 0, 35, 12), 8, {1, 2, 3, 4, 5, 6}, 35},
      {"pool past the game, start past the draws",
       paramsFor(900, 3, 490, 80, 6),
       600,
       {1, 2, 3, 4, 5, 45},
       49},
      {"start below draw 1", paramsFor(-3, 2, 0, 30, 6), 1, {1, 2, 3, 4, 5, 6}, 30},
  };
  for (const Case& c : cases) {
    const PresencePlan plan = planPresence(c.params, h);
    EXPECT_EQ(plan.rangeStart, c.rangeStart) << c.what;
    // The measured draws begin at draw 1 whatever the ranking window, so their count equals
    // rangeStart.
    EXPECT_EQ(plan.draws.size(), static_cast<std::size_t>(c.rangeStart)) << c.what;
    // Fatal on a mismatch, because the next check reads poolStart.size() elements from the pool.
    ASSERT_EQ(plan.pool.size(), c.poolSize) << c.what;
    EXPECT_EQ(
        std::vector<int32_t>(plan.pool.begin(), plan.pool.begin() + static_cast<long>(c.poolStart.size())),
        c.poolStart)
        << c.what;
  }
  // Five numbers combine the whole game in increasing order, ranking or not.
  std::vector<int32_t> all(49);
  std::iota(all.begin(), all.end(), 1);
  // The poolSize of 30 has no effect at k 5: all 49 numbers are expected.
  EXPECT_EQ(planPresence(paramsFor(500, 2, 1, 30, 5), h).pool, all);
}

TEST(PresenceResultFile, AscendingNumbersAndRankingOrderInTheWindow) {
  const PresenceFound found{{7, 23, 41, 12, 3, 44}, 5};
  // The window text keeps the order the combination was found in; only the file's version is
  // sorted.
  EXPECT_EQ(presenceEntryText(found), "7 23 41 12 3 44   S=5");
  const PresenceResult r = presenceResult(found, 6);
  EXPECT_EQ(r.combo, (std::vector<int32_t>{3, 7, 12, 23, 41, 44}));
  EXPECT_EQ(r.presence, 5);
  // A default PresenceFound has an empty combination, which must become seven zeros and presence
  // 0.
  const PresenceResult none = presenceResult({}, 7);
  EXPECT_EQ(none.combo, std::vector<int32_t>(7, 0));
  EXPECT_EQ(none.presence, 0);
  EXPECT_EQ(presenceEntryText({}), "");
}

class PresencecalcRun : public ::testing::Test {
 protected:
  PresencecalcRun() : folder_("presencecalc_run") {}
  const fs::path& dir() const { return folder_.path; }
  // A missing file yields a text no real result equals, so a comparison fails with a readable
  // message.
  std::string cbPre() const { return readWholeFile(dir() / "cb_pre").value_or("<missing>"); }
  TestFolder folder_;
};

// Whole runs on seeded histories of every game: "cb_pre" holds the plain
// loops' combination, ascending, then its presence.
TEST_F(PresencecalcRun, CbPreHoldsThePlainLoopsAnswer) {
  ASSERT_TRUE(writeSyntheticDrawFiles(dir(), 31, 300, 1850, 200).ok());
  struct Case {
    Game game;
    int k, rank, poolSize, back;  // rangeStart = last draw - back
  };
  // Pools of 16 to 20 numbers keep the plain loops affordable: 9 out of 18 is 48620 combinations.
  // The poolSize 0 of the first case is ignored, since k 5 takes the whole game.
  const std::vector<Case> cases = {
      {Game::loto, 5, 2, 0, 0},       {Game::euro2004, 6, 2, 18, 3}, {Game::superloto, 7, 2, 17, 40},
      {Game::euro, 8, 3, 16, 10},     {Game::loto, 9, 2, 18, 0},     {Game::euro2004, 9, 3, 17, 100},
      {Game::superloto, 6, 3, 20, 1},
  };
  for (const Case& c : cases) {
    const CalcDrawHistory h = loadCalcDraws(gameFlags(c.game), CalcLoaderVariant::standard, dir());
    // rangeEnd lies 60 draws before rangeStart, so the rank 3 cases rank 61 draws; rank 2 ignores
    // it.
    CalcParams p = paramsFor(h.drawCount - c.back, c.rank, h.drawCount - c.back - 60, c.poolSize, c.k);
    p.flags = gameFlags(c.game);
    ASSERT_TRUE(writeCalcParams(dir(), p, CalcParamsLayout::combo).ok());
    ASSERT_EQ(runPresencecalc(dir(), 2), 0);
    // The reference search gets the same plan as the run, so this test compares the search and the
    // file layout; a planning mistake would affect both sides alike and is left to the
    // PlanPresence test.
    const PresencePlan plan = planPresence(p, h);
    const PresenceFound ref = referencePresenceSearch(plan.draws, plan.pool, c.k, c.rank);
    std::string expected;
    for (int32_t n : presenceResult(ref, c.k).combo) expected += " " + std::to_string(n) + "\r\n";
    expected += " " + std::to_string(ref.presence) + "\r\n";
    EXPECT_EQ(cbPre(), expected) << "k=" << c.k << " rank=" << c.rank;
  }
}

TEST_F(PresencecalcRun, RefusedVarpassWritesNothing) {
  // This must come before the loop, which leaves a parameter file in the folder.
  EXPECT_EQ(runPresencecalc(dir()), 1);  // no Varpass
  // 4 and 13 are the sizes just outside the accepted 5..12.
  for (int k : {4, 13, 0}) {
    ASSERT_TRUE(writeCalcParams(dir(), paramsFor(10, 2, 1, 30, k), CalcParamsLayout::combo).ok());
    EXPECT_EQ(runPresencecalc(dir()), 1) << k;
  }
  EXPECT_FALSE(fs::exists(dir() / "cb_pre"));
}

// Without draw files nothing can be present: k zeros, then 0. Draw 1 alone
// gives a presence of 1 to a combination holding two of its numbers.
TEST_F(PresencecalcRun, NoDrawsAndTheOldestDraw) {
  // rangeStart 50 is clipped to 0 because no draw is held, yet the run still counts as a success.
  ASSERT_TRUE(writeCalcParams(dir(), paramsFor(50, 2, 1, 30, 6), CalcParamsLayout::combo).ok());
  ASSERT_EQ(runPresencecalc(dir()), 0);
  EXPECT_EQ(cbPre(), " 0\r\n 0\r\n 0\r\n 0\r\n 0\r\n 0\r\n 0\r\n");

  ASSERT_TRUE(writeSyntheticDrawFiles(dir(), 8).ok());
  // With rangeStart 1 both the measured draws and the ranking window shrink to draw 1, so the
  // longest possible run is 1.
  ASSERT_TRUE(writeCalcParams(dir(), paramsFor(1, 2, 1, 30, 6), CalcParamsLayout::combo).ok());
  ASSERT_EQ(runPresencecalc(dir()), 0);
  PresenceResult r;
  ASSERT_TRUE(readPresenceResult(dir(), 6, r).ok());
  EXPECT_EQ(r.presence, 1);
  const CalcDrawHistory h = loadCalcDraws(gameFlags(Game::loto), CalcLoaderVariant::standard, dir());
  int shared = 0;
  for (int s = 1; s <= 5; ++s) shared += std::count(r.combo.begin(), r.combo.end(), h.drawNumbers[1][s]);
  // Rank 2 needs two shared numbers, but the combination kept may share more, so the count is a
  // lower bound.
  EXPECT_GE(shared, 2);
}

}  // namespace
}  // namespace numidor::calc
