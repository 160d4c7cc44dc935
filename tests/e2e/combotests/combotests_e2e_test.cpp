// numidor as a person runs it, without a display: the menu "Tests" driven
// from the keyboard, the grids ticked by mouse clicks of the headless input
// script, promptkit's boxes answered by the scripted stand-in. Every page it
// shows must be the page built from the delivered draw files.
#include <gtest/gtest.h>

#include "common/draw_file.h"
#include "common/game.h"
#include "numidor/combotests/combo_check.h"
#include "numidor/combotests/gap_check.h"
#include "numidor/combotests/group_check.h"
#include "platform/gfx/gfx.h"
#include "tests/e2e/numidor/numidor_program.h"

namespace numidor::combotests {
namespace {

using namespace e2e;

class TestsRun : public ::testing::Test {
 protected:
  TestsRun() : p("combotests_e2e"), context_(gfx::createContext()) {}
  ~TestsRun() override { gfx::destroyContext(context_); }

  ProgramFolder p;
  gfx::Context* context_;
};

TEST_F(TestsRun, TheThreeTestsOnTheEuromillionHistory) {
  const Game game = Game::euro2004;
  PickerRecords r;
  std::string keys = chooseMenu(6, 1);
  setCombinationNumberGrid(r, 50);
  keys += tickCells(r, {44, 3, 17});  // ticked out of order: the page lists them ascending
  setCombinationExtraGrid(r, 12, true);
  keys += tickCells(r, {11, 2});
  keys += chooseMenu(6, 2);
  setGapGrid(r);
  keys += tickCells(r, {1, 4});  // gaps 0 and 3
  keys += chooseMenu(6, 3);

  DrawHistory h;
  ASSERT_TRUE(loadGameDraws(p.dir(), game, h).ok());
  const int last = h.drawCount;
  const std::string answers =
      "InputBox 100\nInputBox 500\n"                                  // combination test
      "MsgBox 6\nTextBox 1 2 3 4 5\\r\\n10,20,30\\r\\n\nMsgBox 1\n"  // group test: the text
      "MsgBox 7\nInputBox 70\nInputBox " + std::to_string(last) + "\n";  // one draw, above 70
  EXPECT_EQ(p.run(game, keys, answers), 0) << p.log();

  const GameParams g = gameParams(game);
  GroupRun group{{{1, 2, 3, 4, 5}, {10, 20, 30}}, last, last, true};
  p.expectPages({{"Test Combinaison", combinationTestPage(h, g, PlayedCombo{{3, 17, 44}, {2, 11}}, 100, 500)},
               {"Test ecart ", gapTestPage(h, g, {0, 3})},
               {"Test groupe de combinaisons  ", groupTestPage(h, group)},
               {"Recapitulatif test groupe de combinaisons ", groupSummaryPage(h, group)}});
  EXPECT_NE(p.log().find("\"tirage de test  71 à  " + std::to_string(last) + "\""), std::string::npos);
}

TEST_F(TestsRun, CombinationAndGroupTestsOnTheLotoAndSuperlotoHistory) {
  const Game game = Game::superloto;
  PickerRecords r;
  std::string keys = chooseMenu(6, 1);
  setCombinationNumberGrid(r, 49);
  keys += tickCells(r, {7, 13, 21, 34, 42, 49});
  setCombinationExtraGrid(r, 10, false);
  keys += tickCells(r, {3, 8});
  keys += chooseMenu(6, 3);
  const std::string answers =
      "InputBox\nMsgBox 1\nInputBox 1766\nInputBox 1766\nInputBox 2200\n"  // empty, then 1766 .. 2200
      "MsgBox 7\nMsgBox 6\nInputBox 2000\nInputBox 2100\n";               // empty group, 2000 .. 2100
  EXPECT_EQ(p.run(game, keys, answers), 0) << p.log();

  DrawHistory h;
  ASSERT_TRUE(loadGameDraws(p.dir(), game, h).ok());
  const GameParams g = gameParams(game);
  GroupRun group{{}, 2000, 2100, false};
  p.expectPages({{"Test Combinaison", combinationTestPage(h, g, PlayedCombo{{7, 13, 21, 34, 42, 49}, {3, 8}}, 1766, 2200)},
               {"Test groupe de combinaisons  ", groupTestPage(h, group)},
               {"Recapitulatif test groupe de combinaisons ", groupSummaryPage(h, group)}});
}

}  // namespace
}  // namespace numidor::combotests
