// numidor as a person runs it, without a display: the menu "Tests" driven
// from the keyboard, the grids ticked by mouse clicks of the headless input
// script, promptkit's boxes answered by the scripted stand-in. Every page it
// shows must be the page built from the delivered draw files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "common/draw_file.h"
#include "common/encoding.h"
#include "common/game.h"
#include "common/test_folder.h"
#include "numidor/combotests/combo_check.h"
#include "numidor/combotests/gap_check.h"
#include "numidor/combotests/group_check.h"
#include "platform/gfx/gfx.h"
#include "platform/process.h"
#include "promptkit/scripted/scripted.h"

namespace numidor::combotests {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string key(int code) { return "key " + std::to_string(code) + "\n"; }

// Item `item` of menu `menu`: Alt, Right to the menu, Down to open it and to
// the item, Enter.
std::string menuKeys(int menu, int item) {
  std::string s = key(gfx::kKeyLeftAlt) + "keyup " + std::to_string(gfx::kKeyLeftAlt) + "\n";
  for (int m = 1; m < menu; ++m) s += key(gfx::kKeyRight);
  for (int i = 0; i <= item; ++i) s += key(gfx::kKeyDown);
  return s + key(gfx::kKeyEnter);
}

std::string clickAt(float x, float y) {
  return "click " + std::to_string(std::lround(x)) + " " + std::to_string(std::lround(y)) + "\n";
}

// Clicks that tick `cells` on the grid the records hold, then "VALIDER".
std::string tick(PickerRecords& r, const std::vector<int>& cells) {
  const gfx::FontId font = pickerFont(r.fonts, r.pickerBox.promptSize);
  const PickerLayout l =
      layoutPicker(r.pickerBox, r.pickerGrid, gfx::textWidth(font, "W"), gfx::fontHeight(font));
  std::string out;
  for (const int c : cells) {
    const auto i = static_cast<std::size_t>(c);
    out += clickAt((l.cellLeft[i] + l.cellRight[i]) / 2, (l.cellTop[i] + l.cellBottom[i]) / 2);
  }
  return out + clickAt((l.buttonLeft[2] + l.buttonRight[2]) / 2, (l.buttonTop + l.buttonBottom) / 2);
}

struct Shown {
  std::string title;
  std::string page;  // UTF-8
};

class TestsRun : public ::testing::Test {
 protected:
  TestsRun() : folder_("combotests_e2e") {
    for (const auto& f : fs::directory_iterator(fs::path(NUMIDOR_SOURCE_DIR) / "data")) {
      if (f.path().filename() != "CMakeLists.txt") fs::copy_file(f.path(), dir() / f.path().filename());
    }
    fs::copy_file(fs::path(NUMIDOR_DIST_DIR) / "numidor", dir() / "numidor");
    fs::copy_file(PROMPTKIT_SCRIPTED_SO, dir() / "promptkit.so");
    fs::create_directories(dir() / "Listes");
    context_ = gfx::createContext();
  }
  ~TestsRun() override { gfx::destroyContext(context_); }

  const fs::path& dir() const { return folder_.path; }

  // Runs numidor on the game with this input script and these box answers,
  // then leaves by "Sortie de Numidor".
  int run(Game game, std::string keys, const std::string& answers) {
    std::ofstream(dir() / "base.ini", std::ios::binary) << gameName(game) << "\r\n";
    std::ofstream(dir() / scripted::scriptFileName, std::ios::binary) << answers;
    keys += key(gfx::kKeyLeftAlt) + "keyup " + std::to_string(gfx::kKeyLeftAlt) + "\n";
    keys += key(gfx::kKeyDown) + key(gfx::kKeyUp) + key(gfx::kKeyEnter);
    std::ofstream(dir() / "keys.txt", std::ios::binary) << keys;
    ::setenv("NUMIDOR_HEADLESS", "1", 1);
    ::setenv("NUMIDOR_INSTANT_WAITS", "1", 1);
    ::setenv("NUMIDOR_INPUT_SCRIPT", (dir() / "keys.txt").c_str(), 1);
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

  void expectPages(const std::vector<Shown>& expected) {
    const std::vector<Shown> shown = pages();
    ASSERT_EQ(shown.size(), expected.size()) << log();
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(shown[i].title, expected[i].title) << i;
      EXPECT_TRUE(shown[i].page == expected[i].page) << expected[i].title << " differs";
    }
  }

  TestFolder folder_;
  gfx::Context* context_ = nullptr;
};

TEST_F(TestsRun, TheThreeTestsOnTheEuromillionHistory) {
  const Game game = Game::euro2004;
  PickerRecords r;
  std::string keys = menuKeys(6, 1);
  setCombinationNumberGrid(r, 50);
  keys += tick(r, {44, 3, 17});  // ticked out of order: the page lists them ascending
  setCombinationExtraGrid(r, 12, true);
  keys += tick(r, {11, 2});
  keys += menuKeys(6, 2);
  setGapGrid(r);
  keys += tick(r, {1, 4});  // gaps 0 and 3
  keys += menuKeys(6, 3);

  DrawHistory h;
  ASSERT_TRUE(loadGameDraws(dir(), game, h).ok());
  const int last = h.drawCount;
  const std::string answers =
      "InputBox 100\nInputBox 500\n"                                  // combination test
      "MsgBox 6\nTextBox 1 2 3 4 5\\r\\n10,20,30\\r\\n\nMsgBox 1\n"  // group test: the text
      "MsgBox 7\nInputBox 70\nInputBox " + std::to_string(last) + "\n";  // one draw, above 70
  EXPECT_EQ(run(game, keys, answers), 0) << log();

  const GameParams g = gameParams(game);
  GroupRun group{{{1, 2, 3, 4, 5}, {10, 20, 30}}, last, last, true};
  expectPages({{"Test Combinaison", combinationTestPage(h, g, PlayedCombo{{3, 17, 44}, {2, 11}}, 100, 500)},
               {"Test ecart ", gapTestPage(h, g, {0, 3})},
               {"Test groupe de combinaisons  ", groupTestPage(h, group)},
               {"Recapitulatif test groupe de combinaisons ", groupSummaryPage(h, group)}});
  EXPECT_NE(log().find("\"tirage de test  71 à  " + std::to_string(last) + "\""), std::string::npos);
}

TEST_F(TestsRun, CombinationAndGroupTestsOnTheLotoAndSuperlotoHistory) {
  const Game game = Game::superloto;
  PickerRecords r;
  std::string keys = menuKeys(6, 1);
  setCombinationNumberGrid(r, 49);
  keys += tick(r, {7, 13, 21, 34, 42, 49});
  setCombinationExtraGrid(r, 10, false);
  keys += tick(r, {3, 8});
  keys += menuKeys(6, 3);
  const std::string answers =
      "InputBox\nMsgBox 1\nInputBox 1766\nInputBox 1766\nInputBox 2200\n"  // empty, then 1766 .. 2200
      "MsgBox 7\nMsgBox 6\nInputBox 2000\nInputBox 2100\n";               // empty group, 2000 .. 2100
  EXPECT_EQ(run(game, keys, answers), 0) << log();

  DrawHistory h;
  ASSERT_TRUE(loadGameDraws(dir(), game, h).ok());
  const GameParams g = gameParams(game);
  GroupRun group{{}, 2000, 2100, false};
  expectPages({{"Test Combinaison", combinationTestPage(h, g, PlayedCombo{{7, 13, 21, 34, 42, 49}, {3, 8}}, 1766, 2200)},
               {"Test groupe de combinaisons  ", groupTestPage(h, group)},
               {"Recapitulatif test groupe de combinaisons ", groupSummaryPage(h, group)}});
}

}  // namespace
}  // namespace numidor::combotests
