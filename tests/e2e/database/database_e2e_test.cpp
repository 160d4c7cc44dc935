// numidor as a person runs it, without a display: the menu driven from the
// keyboard script of the headless screen, the grid picker from its mouse
// script, promptkit's boxes answered by the scripted stand-in. The help pages
// and the draw lists it shows must be the pages built from the delivered draw
// files, and a draw entered on the grids and saved must be in the draw file.
#include <gtest/gtest.h>

#include "common/draw_file.h"
#include "common/game.h"
#include "common/num_text.h"
#include "numidor/database/draw_entry.h"
#include "numidor/help/help_pages.h"
#include "numidor/lists/draw_lists.h"
#include "tests/e2e/numidor/numidor_program.h"

namespace numidor {
namespace {

using namespace e2e;

class DatabaseRun : public ::testing::Test {
 protected:
  // Frames asked for by the script are kept for a person to look at.
  DatabaseRun() : p("database_e2e") { p.keepFramesIn(fs::path(NUMIDOR_TEST_OUTPUT) / "database"); }

  ProgramFolder p;
};

TEST_F(DatabaseRun, HelpPagesAndDrawListsOfTheSuperlotoHistory) {
  std::string keys;
  for (auto [menu, item] : std::vector<std::pair<int, int>>{
           {1, 1}, {2, 1}, {3, 15}, {5, 1}, {6, 5}, {7, 1}, {7, 2}, {7, 3}, {7, 4}, {7, 5}, {7, 6}}) {
    keys += chooseMenu(menu, item);
  }
  EXPECT_EQ(p.run(Game::superloto, keys, "InputBox 0\nInputBox 1766\n"), 0) << p.log();

  DrawHistory h;
  ASSERT_TRUE(loadGameDraws(p.dir(), Game::superloto, h).ok());
  const GameParams g = gameParams(Game::superloto);
  p.expectPages({
      {help::helpBoxTitle(help::HelpTopic::database), help::helpPage(help::HelpTopic::database)},
      {help::helpBoxTitle(help::HelpTopic::stats), help::helpPage(help::HelpTopic::stats)},
      {help::helpBoxTitle(help::HelpTopic::forecasts), help::helpPage(help::HelpTopic::forecasts)},
      {help::helpBoxTitle(help::HelpTopic::reducers), help::helpPage(help::HelpTopic::reducers)},
      {help::helpBoxTitle(help::HelpTopic::comboTests), help::helpPage(help::HelpTopic::comboTests)},
      {help::helpBoxTitle(help::HelpTopic::lists), help::helpPage(help::HelpTopic::lists)},
      {"Affichage d'un tirage", lists::drawShowPage(h, g, 1766)},
      {"Liste des tirages", lists::drawListPage(h, g)},
      {"Affichage des ecarts sortis ", lists::gapListPage(h, g)},
      {"Affichage des classements sortis", lists::rankListPage(h, g)},
      {"Tableau des Sorties", lists::outputTablePage(h, g)},
  });
  EXPECT_NE(p.log().find("HtmlBox 1400 800 \"Tableau des Sorties\""), std::string::npos);
}

TEST_F(DatabaseRun, ADrawEnteredThenCorrectedOnTheGridsIsSavedToTheLotoFile) {
  DrawHistory before;
  ASSERT_TRUE(loadGameDraws(p.dir(), Game::loto, before).ok());
  const int last = before.drawCount;
  const database::NextDraw next =
      database::nextDraw(before.draw(last).day, before.draw(last).date, database::EntryVariant::loto);
  ASSERT_TRUE(next.dayKnown);
  const std::string prompt = " Saisie du  tirage du " + next.day + " " + next.date + "  N°" +
                             numText(float(last + 1)) + " cochez les 5 numéros et validez";

  PickerClicks picker;
  std::string keys = chooseMenu(1, 8);
  keys += picker.pick(49, prompt, 20, false, {44, 3, 17, 9, 28}, "entry_numbers");
  keys += picker.pick(10, "Numéro Chance", 18, true, {6});
  keys += chooseMenu(1, 7);  // save
  std::string answers =
      "MsgBox 7\n"   // no other draw
      "MsgBox 6\n"   // save
      "MsgBox 6\n";  // saved
  EXPECT_EQ(p.run(Game::loto, keys, answers), 0) << p.log();

  DrawHistory after;
  ASSERT_TRUE(loadGameDraws(p.dir(), Game::loto, after).ok());
  ASSERT_EQ(after.drawCount, last + 1) << p.log();
  const DrawRecord& r = after.draw(last + 1);
  EXPECT_EQ(r.day, next.day);
  EXPECT_EQ(r.date, next.date);
  const std::array<float, 8> balls = {0, 3, 9, 17, 28, 44, 6, 0};
  EXPECT_EQ(r.balls, balls);
  for (int t = 1; t <= last; ++t) ASSERT_EQ(after.draw(t), before.draw(t)) << t;
  EXPECT_NE(p.log().find("\"N'oubliez pas de sauvegarder après Saisie\""), std::string::npos);

  // The same draw corrected in a new run, then saved.
  const std::string t = numText(float(last + 1));
  keys = chooseMenu(1, 9);
  keys += picker.pick(49, " Saisie pour modification du tirage N°" + t + " cochez les 5 numéros et validez", 18,
                      false, {5, 4, 3, 2, 1}, "modification_numbers");
  keys += picker.pick(10, "Numéro Chance", 18, true, {9});
  keys += chooseMenu(1, 7);
  answers = "InputBox " + std::to_string(last + 2) + "\n"  // no such draw: asked again
            "InputBox " + std::to_string(last + 1) + "\n"
            "MsgBox 6\nMsgBox 7\nMsgBox 6\nMsgBox 6\n";
  EXPECT_EQ(p.run(Game::loto, keys, answers), 0) << p.log();
  DrawHistory corrected;
  ASSERT_TRUE(loadGameDraws(p.dir(), Game::loto, corrected).ok());
  ASSERT_EQ(corrected.drawCount, last + 1);
  const std::array<float, 8> fixed = {0, 1, 2, 3, 4, 5, 9, 0};
  EXPECT_EQ(corrected.draw(last + 1).balls, fixed);
  EXPECT_EQ(corrected.draw(last + 1).date, next.date);
  EXPECT_NE(p.log().find("\"Souhaitez vous Modifier un nouveau tirage ?\""), std::string::npos);
}

}  // namespace
}  // namespace numidor
