// numidor as a person runs it, without a display: the menu and the
// statistics table's dialog driven by the headless screen's input script,
// promptkit's boxes answered by the scripted stand-in. Every page shown must
// be the page built from the delivered draw files.
#include <gtest/gtest.h>

#include "common/draw_file.h"
#include "common/game.h"
#include "numidor/stats/class_study.h"
#include "numidor/stats/draw_weight.h"
#include "numidor/stats/hot_warm_cold.h"
#include "numidor/stats/stats_table.h"
#include "numidor/stats/study_sections.h"
#include "platform/kit/kit.h"
#include "tests/e2e/numidor/numidor_program.h"

namespace numidor::stats {
namespace {

using namespace e2e;

// Where the statistics table's dialog puts its objects over the main
// screen: the section builds the same dialog there.
struct DialogSpots {
  kit::Rect start, end, descending, validate;
};

DialogSpots dialogSpots(int drawCount) {
  return onMainScreen([&] {
    const StatsDialog d = makeStatsDialog(drawCount);
    return DialogSpots{kit::aKObjectRect(kit::kTextBox, d.start), kit::aKObjectRect(kit::kTextBox, d.end),
                       kit::aKObjectRect(kit::kRadioButton, d.descending), kit::aKObjectRect(kit::kButton, d.validate)};
  });
}

class Stats2Run : public ::testing::Test {
 protected:
  Stats2Run() : p("stats2_e2e") {}
  void expectEveryPage(Game game);

  ProgramFolder p;
};

void Stats2Run::expectEveryPage(Game game) {
  DrawHistory h;
  ASSERT_TRUE(loadGameDraws(p.dir(), game, h).ok());
  const GameParams g = gameParams(game);
  const DialogSpots spots = dialogSpots(h.drawCount);

  std::string keys;
  for (int item = 10; item <= 16; ++item) keys += chooseMenu(2, item);
  // The table: a first draw beyond the history brings the dialog back
  // empty; then draws 1 to 300 (empty first box), in decreasing order.
  keys += chooseMenu(2, 20);
  keys += typeInto(spots.start, "9999") + clickOn(spots.validate);
  keys += clickOn(spots.descending) + typeInto(spots.end, "300") + clickOn(spots.validate);
  EXPECT_EQ(p.run(game, keys), 0) << p.log();

  p.expectPages({
      {"Statistiques Nombres Premiers", classStudyPage(NumberClass::prime, h, g), 800, 600},
      {"Statistiques Nombres Pairs", classStudyPage(NumberClass::even, h, g), 800, 600},
      {"Statistiques Nombres Impairs", classStudyPage(NumberClass::odd, h, g), 800, 600},
      {"Statistiques nombres C.T.F", hotWarmColdPage(h, g), 800, 600},
      {"Statistiques Poids Combinaison", weightPage(h, g), 800, 600},
      {"Statistiques Nombres Bas", classStudyPage(NumberClass::low, h, g), 800, 600},
      {"Statistiques Nombres Hauts", classStudyPage(NumberClass::high, h, g), 800, 600},
      {"Tableau des Statistiques",
       statsTablePage(sortStatsRows(statsRows(h, g, 1, 300), "Trier par ", "Décroissant")), 1000, 800},
  });
}

TEST_F(Stats2Run, EveryPageOfTheEuromillionHistory) { expectEveryPage(Game::euro2004); }

TEST_F(Stats2Run, EveryPageOfTheLotoHistory) { expectEveryPage(Game::loto); }

}  // namespace
}  // namespace numidor::stats
