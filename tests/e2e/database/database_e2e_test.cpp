// numidor as a person runs it, without a display: the menu driven from the
// keyboard script of the headless screen, the grid picker from its mouse
// script, promptkit's boxes answered by the scripted stand-in. The help pages
// and the draw lists it shows must be the pages built from the delivered draw
// files, and a draw entered on the grids and saved must be in the draw file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include "common/draw_file.h"
#include "common/encoding.h"
#include "common/game.h"
#include "common/num_text.h"
#include "common/test_folder.h"
#include "numidor/combotests/pick_grids.h"
#include "numidor/database/draw_entry.h"
#include "numidor/help/help_pages.h"
#include "numidor/lists/draw_lists.h"
#include "numidor/widgets/grid_picker.h"
#include "platform/gfx/gfx.h"
#include "platform/process.h"
#include "promptkit/scripted/scripted.h"

namespace numidor {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string key(int code) { return "key " + std::to_string(code) + "\n"; }

// Keys that choose item `item` of menu `menu`.
std::string menuKeys(int menu, int item) {
  std::string s = key(gfx::kKeyLeftAlt) + "keyup " + std::to_string(gfx::kKeyLeftAlt) + "\n";
  for (int m = 1; m < menu; ++m) s += key(gfx::kKeyRight);
  for (int i = 0; i <= item; ++i) s += key(gfx::kKeyDown);
  return s + key(gfx::kKeyEnter);
}

std::string quitKeys() {
  // "Sortie de Numidor": Up from the closed list wraps to the last item.
  return key(gfx::kKeyLeftAlt) + "keyup " + std::to_string(gfx::kKeyLeftAlt) + "\n" + key(gfx::kKeyDown) +
         key(gfx::kKeyUp) + key(gfx::kKeyEnter);
}

struct Shown {
  std::string title;
  std::string page;  // UTF-8
};

class DatabaseRun : public ::testing::Test {
 protected:
  DatabaseRun() : folder_("database_e2e") {
    for (const auto& f : fs::directory_iterator(fs::path(NUMIDOR_SOURCE_DIR) / "data")) {
      if (f.path().filename() != "CMakeLists.txt") fs::copy_file(f.path(), dir() / f.path().filename());
    }
    fs::copy_file(fs::path(NUMIDOR_DIST_DIR) / "numidor", dir() / "numidor");
    fs::copy_file(PROMPTKIT_SCRIPTED_SO, dir() / "promptkit.so");
    fs::create_directories(dir() / "Listes");
  }

  const fs::path& dir() const { return folder_.path; }

  int run(Game game, const std::string& keys, const std::string& answers) {
    std::ofstream(dir() / "base.ini", std::ios::binary) << gameName(game) << "\r\n";
    std::ofstream(dir() / scripted::scriptFileName, std::ios::binary) << answers;
    std::ofstream(dir() / "keys.txt", std::ios::binary) << keys + quitKeys();
    ::setenv("NUMIDOR_HEADLESS", "1", 1);
    ::setenv("NUMIDOR_INSTANT_WAITS", "1", 1);
    ::setenv("NUMIDOR_INPUT_SCRIPT", (dir() / "keys.txt").c_str(), 1);
    // Frames asked for by the script are kept for a person to look at.
    const fs::path frames = fs::path(NUMIDOR_TEST_OUTPUT) / "database";
    fs::create_directories(frames);
    ::setenv("NUMIDOR_FRAME_DIR", frames.c_str(), 1);
    const RunResult r = runProgram(dir(), "numidor", WindowMode::shown);
    EXPECT_EQ(r.outcome, RunOutcome::exited) << r.error;
    return r.exitStatus;
  }

  std::vector<Shown> pages() const {
    std::vector<Shown> out;
    std::istringstream log(readFile(dir() / scripted::logFileName));
    const std::regex html("^[0-9]+ HtmlBox [0-9]+ [0-9]+ \"(.*)\" (promptkit-page-[0-9]+\\.html) -> 1$");
    std::smatch m;
    for (std::string line; std::getline(log, line);) {
      if (!std::regex_match(line, m, html)) continue;
      if (m[1] == "Autour de Numidor..." || m[1] == "Ouverture...") continue;
      out.push_back({m[1], cp1252ToUtf8(readFile(dir() / m[2].str()))});
    }
    return out;
  }

  std::string log() const { return readFile(dir() / scripted::logFileName); }

  TestFolder folder_;
};

TEST_F(DatabaseRun, HelpPagesAndDrawListsOfTheSuperlotoHistory) {
  std::string keys;
  for (auto [menu, item] : std::vector<std::pair<int, int>>{
           {1, 1}, {2, 1}, {3, 15}, {5, 1}, {6, 5}, {7, 1}, {7, 2}, {7, 3}, {7, 4}, {7, 5}, {7, 6}}) {
    keys += menuKeys(menu, item);
  }
  EXPECT_EQ(run(Game::superloto, keys, "InputBox 0\nInputBox 1766\n"), 0) << log();

  DrawHistory h;
  ASSERT_TRUE(loadGameDraws(dir(), Game::superloto, h).ok());
  const GameParams g = gameParams(Game::superloto);
  const std::vector<Shown> expected = {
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
  };
  const std::vector<Shown> shown = pages();
  ASSERT_EQ(shown.size(), expected.size()) << log();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(shown[i].title, expected[i].title) << i;
    EXPECT_TRUE(shown[i].page == expected[i].page) << expected[i].title << " differs";
  }
  EXPECT_NE(log().find("HtmlBox 1400 800 \"Tableau des Sorties\""), std::string::npos);
}

// Where a person clicks on the picker: the layout the picker computes for the
// same records and fonts.
class PickerClicks {
 public:
  PickerClicks() : ctx_(gfx::createContext()) {}
  ~PickerClicks() { gfx::destroyContext(ctx_); }

  // Clicks on the cells, then "VALIDER"; a frame named `frame` is kept just
  // before "VALIDER" when it is not empty.
  std::string pick(int cellCount, const std::string& prompt, int promptSize, bool extra,
                   std::initializer_list<int> cells, const std::string& frame = {}) {
    if (extra) {
      combotests::setExtraLayout(records_, cellCount, prompt);
    } else {
      combotests::setMainLayout(records_, cellCount, prompt, promptSize);
    }
    const gfx::FontId font = pickerFont(records_.fonts, records_.pickerBox.promptSize);
    const PickerLayout l =
        layoutPicker(records_.pickerBox, records_.pickerGrid, gfx::textWidth(font, "W"), gfx::fontHeight(font));
    std::string s;
    auto click = [&](float left, float right, float top, float bottom) {
      s += "click " + std::to_string(std::lround((left + right) / 2)) + " " +
           std::to_string(std::lround((top + bottom) / 2)) + "\n";
    };
    for (int c : cells) click(l.cellLeft[std::size_t(c)], l.cellRight[std::size_t(c)], l.cellTop[std::size_t(c)],
                              l.cellBottom[std::size_t(c)]);
    if (!frame.empty()) s += "frame " + frame + "\n";
    click(l.buttonLeft[2], l.buttonRight[2], l.buttonTop, l.buttonBottom);  // "VALIDER"
    return s;
  }

 private:
  gfx::Context* ctx_;
  PickerRecords records_;
};

TEST_F(DatabaseRun, ADrawEnteredThenCorrectedOnTheGridsIsSavedToTheLotoFile) {
  DrawHistory before;
  ASSERT_TRUE(loadGameDraws(dir(), Game::loto, before).ok());
  const int last = before.drawCount;
  const database::NextDraw next =
      database::nextDraw(before.draw(last).day, before.draw(last).date, database::EntryVariant::loto);
  ASSERT_TRUE(next.dayKnown);
  const std::string prompt = " Saisie du  tirage du " + next.day + " " + next.date + "  N°" +
                             numText(float(last + 1)) + " cochez les 5 numéros et validez";

  PickerClicks picker;
  std::string keys = menuKeys(1, 8);
  keys += picker.pick(49, prompt, 20, false, {44, 3, 17, 9, 28}, "entry_numbers");
  keys += picker.pick(10, "Numéro Chance", 18, true, {6});
  keys += menuKeys(1, 7);  // save
  std::string answers =
      "MsgBox 7\n"   // no other draw
      "MsgBox 6\n"   // save
      "MsgBox 6\n";  // saved
  EXPECT_EQ(run(Game::loto, keys, answers), 0) << log();

  DrawHistory after;
  ASSERT_TRUE(loadGameDraws(dir(), Game::loto, after).ok());
  ASSERT_EQ(after.drawCount, last + 1) << log();
  const DrawRecord& r = after.draw(last + 1);
  EXPECT_EQ(r.day, next.day);
  EXPECT_EQ(r.date, next.date);
  const std::array<float, 8> balls = {0, 3, 9, 17, 28, 44, 6, 0};
  EXPECT_EQ(r.balls, balls);
  for (int t = 1; t <= last; ++t) ASSERT_EQ(after.draw(t), before.draw(t)) << t;
  EXPECT_NE(log().find("\"N'oubliez pas de sauvegarder après Saisie\""), std::string::npos);

  // The same draw corrected in a new run, then saved.
  const std::string t = numText(float(last + 1));
  keys = menuKeys(1, 9);
  keys += picker.pick(49, " Saisie pour modification du tirage N°" + t + " cochez les 5 numéros et validez", 18,
                      false, {5, 4, 3, 2, 1}, "modification_numbers");
  keys += picker.pick(10, "Numéro Chance", 18, true, {9});
  keys += menuKeys(1, 7);
  answers = "InputBox " + std::to_string(last + 2) + "\n"  // no such draw: asked again
            "InputBox " + std::to_string(last + 1) + "\n"
            "MsgBox 6\nMsgBox 7\nMsgBox 6\nMsgBox 6\n";
  EXPECT_EQ(run(Game::loto, keys, answers), 0) << log();
  DrawHistory corrected;
  ASSERT_TRUE(loadGameDraws(dir(), Game::loto, corrected).ok());
  ASSERT_EQ(corrected.drawCount, last + 1);
  const std::array<float, 8> fixed = {0, 1, 2, 3, 4, 5, 9, 0};
  EXPECT_EQ(corrected.draw(last + 1).balls, fixed);
  EXPECT_EQ(corrected.draw(last + 1).date, next.date);
  EXPECT_NE(log().find("\"Souhaitez vous Modifier un nouveau tirage ?\""), std::string::npos);
}

}  // namespace
}  // namespace numidor
