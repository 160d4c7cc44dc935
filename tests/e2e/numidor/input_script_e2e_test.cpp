// A headless input script is what a person would type and click, line by
// line: every line must reach numidor, in order, whatever the section before
// it read or threw away. Each sequence below once lost the menu choice that
// followed it; the choice now shows its page.
#include <gtest/gtest.h>

#include "common/draw_file.h"
#include "numidor/reducers/reduction_systems.h"
#include "numidor/stats/group_stats.h"
#include "numidor/stats/study_sections.h"
#include "platform/kit/kit.h"
#include "tests/e2e/numidor/numidor_program.h"

namespace numidor {
namespace {

using namespace e2e;

// "Septaines" from the newest draw: the page that proves the keys arrived.
const std::string septaines = chooseMenu(2, 2);
const std::string septainesAnswer = "MsgBox 6\n";

// `deleted`: draws the run took off the end of the file's history.
void expectSeptainesLast(const ProgramFolder& p, Game game, int deleted = 0) {
  DrawHistory h;
  ASSERT_TRUE(loadGameDraws(p.dir(), game, h).ok());
  h.drawCount -= deleted;
  const std::vector<Page> shown = p.pages();
  ASSERT_FALSE(shown.empty()) << p.log();
  EXPECT_EQ(shown.back().title, "Statistiques Septaines") << p.log();
  EXPECT_TRUE(shown.back().page ==
              stats::groupStatsPage(h, gameParams(game), stats::GroupFamily::septaine, h.drawCount));
}

TEST(InputScript, AMenuChoiceRightAfterDeletingTheLastDraw) {
  ProgramFolder p("input_after_delete");
  // Chosen with the mouse; the two "? " lines are answered by Enter, the box
  // by Yes.
  const std::string keys = clickMenu(111) + keyLine("tap", gfx::kKeyEnter) + keyLine("tap", gfx::kKeyEnter) +
                           septaines;
  ASSERT_EQ(p.run(Game::loto, keys, "MsgBox 6\n" + septainesAnswer), 0) << p.log();
  expectSeptainesLast(p, Game::loto, 1);
}

TEST(InputScript, MenuKeysAfterFourReductionSystemsInARow) {
  ProgramFolder p("input_after_reductions");
  gfx::Context* context = gfx::createContext();
  const std::string dialog = onMainScreen([] {
    const reducers::ReductionDialog d = reducers::makeReductionDialog();
    return typeInto(kit::aKObjectRect(kit::kNumberBox, d.sizeBox), "10") +
           clickOn(kit::aKObjectRect(kit::kButton, d.validate));
  });
  PickerRecords grid;
  reducers::selectionGrid(grid, 49, 10);
  const std::string ticks = tickCells(grid, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  gfx::destroyContext(context);

  std::string keys;
  std::string answers;
  // Two runs to the combinations of a selection, two that stop at the system.
  for (int run = 0; run < 4; ++run) {
    const bool select = run % 2 == 0;
    keys += chooseMenu(502) + dialog + (select ? ticks : "");
    answers += select ? "MsgBox 1\n" : "MsgBox 2\n";
  }
  ASSERT_EQ(p.run(Game::loto, keys + septaines, answers + septainesAnswer), 0) << p.log();
  EXPECT_EQ(p.pages().size(), 7u) << p.log();
  expectSeptainesLast(p, Game::loto);
}

TEST(InputScript, KeysRightAfterValidatingTheStatisticsTable) {
  ProgramFolder p("input_after_table");
  DrawHistory h;
  ASSERT_TRUE(loadGameDraws(p.dir(), Game::euro2004, h).ok());
  const std::string dialog = onMainScreen([&] {
    const stats::StatsDialog d = stats::makeStatsDialog(h.drawCount);
    return typeInto(kit::aKObjectRect(kit::kTextBox, d.end), "300") +
           clickOn(kit::aKObjectRect(kit::kButton, d.validate));
  });
  ASSERT_EQ(p.run(Game::euro2004, chooseMenu(220) + dialog + septaines, septainesAnswer), 0) << p.log();
  ASSERT_EQ(p.pages().size(), 2u) << p.log();
  EXPECT_EQ(p.pages()[0].title, "Tableau des Statistiques");
  expectSeptainesLast(p, Game::euro2004);
}

}  // namespace
}  // namespace numidor
