// numidor as a person runs it, without a display: the menu driven from the
// keyboard script of the headless screen, promptkit's boxes answered by the
// scripted stand-in. Every statistics page it shows must be the page built
// from the delivered draw files.
#include <gtest/gtest.h>

#include "common/draw_file.h"
#include "common/game.h"
#include "numidor/stats/draw_patterns.h"
#include "numidor/stats/gap_stats.h"
#include "numidor/stats/group_stats.h"
#include "numidor/stats/number_study.h"
#include "numidor/stats/outing_stats.h"
#include "numidor/stats/pair_tables.h"
#include "platform/gfx/gfx.h"
#include "tests/e2e/numidor/numidor_program.h"

namespace numidor::stats {
namespace {

using namespace e2e;

class StatsRun : public ::testing::Test {
 protected:
  StatsRun() : p("stats_e2e") {}

  // Runs numidor on the game with these menu choices (menu 2 items) and box
  // answers, then leaves by "Sortie de Numidor".
  int run(Game game, const std::vector<int>& items, const std::string& answers) const {
    std::string keys;
    for (int item : items) keys += chooseMenu(2, item);
    return p.run(game, keys, answers);
  }

  ProgramFolder p;
};

// Every item of "Stats." built here, in menu order.
const std::vector<int> statsItems = {2, 3, 4, 5, 6, 7, 8, 9, 17, 18, 19};

std::string script() {
  return "MsgBox 6\n"                             // septaines: newest draw
         "MsgBox 7\nInputBox 200\n"               // dizaines: draw 200
         "MsgBox 6\n"                             // finales
         "MsgBox 6\n"                             // forms
         "MsgBox 7\nInputBox 10\nInputBox 300\n"  // outings over draws 10..300
         "MsgBox 6\n"                             // gaps
         "MsgBox 6\nInputBox 7\n"                 // study of 7
         "MsgBox 6\nInputBox 3\n"                 // star or chance number 3, then its curve
         "InputBox 400\nInputBox 300\nMsgBox 6\nInputBox 100\nMsgBox 7\n"
         "MsgBox 6\n"                // announcements
         "MsgBox 7\nInputBox 30\n";  // sympathies as of draw 30
}

void expectEveryPage(const ProgramFolder& p, Game game) {
  DrawHistory h;
  ASSERT_TRUE(loadGameDraws(p.dir(), game, h).ok());
  const GameParams g = gameParams(game);
  const int last = h.drawCount;
  const bool euro = g.isEuro == 1;
  const StudyKind extra = euro ? StudyKind::star : StudyKind::chance;
  p.expectPages({
      {"Statistiques Septaines", groupStatsPage(h, g, GroupFamily::septaine, last)},
      {"Statistiques Dizaines", groupStatsPage(h, g, GroupFamily::dizaine, 200)},
      {"Statistiques finales", groupStatsPage(h, g, GroupFamily::finale, last)},
      {"Statistiques Forme des Numéros", formStatsPage(h, g, last)},
      {"Statistiques Numéros", outingStatsPage(h, g, 10, 300)},
      {"Statistiques écarts", gapStatsPage(h, g, last)},
      {"Statistiques Numéros", studyPage(studyValue(h, g, StudyKind::number, 7), StudyKind::number, 7)},
      {"Autour de Velmora.....", studyPage(studyValue(h, g, extra, 3), extra, 3)},
      {"Statistiques 3 Numéros consécutifs", consecutivePage(consecutiveTriples(h, g))},
      {"Etude des cycles de sortie des numéros", cyclesPage(outingCycles(h, g))},
      {"Tableau des Annoncés ", announcePage(h, g, last)},
      {"Tableau des Sympathies", sympathyPage(h, g, 30)},
  });
}

TEST_F(StatsRun, EveryPageOfTheEuromillionHistory) {
  EXPECT_EQ(run(Game::euro2004, statsItems, script()), 0) << p.log();
  expectEveryPage(p, Game::euro2004);
  EXPECT_NE(p.log().find("\"Etude Etoile \""), std::string::npos);
  EXPECT_NE(p.log().find("\"Nouvelle Courbe \""), std::string::npos);
}

TEST_F(StatsRun, EveryPageOfTheLotoAndSuperlotoHistory) {
  EXPECT_EQ(run(Game::superloto, statsItems, script()), 0) << p.log();
  expectEveryPage(p, Game::superloto);
  EXPECT_NE(p.log().find("\"Etude N Chance \""), std::string::npos);

  // The curve the run drew (chance number 3 as a main number, draws 100 to
  // 400), kept for a person to look at.
  DrawHistory h;
  ASSERT_TRUE(loadGameDraws(p.dir(), Game::superloto, h).ok());
  gfx::Context* ctx = gfx::createContext();
  const gfx::ImageId image = gfx::createImage(curveWidth, curveHeight);
  gfx::setDestination(image);
  drawGapCurve(makeGapCurve(h, 3, 400, 300));
  fs::create_directories(NUMIDOR_TEST_OUTPUT);
  EXPECT_TRUE(gfx::savePng(image, (fs::path(NUMIDOR_TEST_OUTPUT) / "stats_gap_curve_superloto.png").string()));
  gfx::destroyContext(ctx);
}

}  // namespace
}  // namespace numidor::stats
