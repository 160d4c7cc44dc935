// numidor as a person runs it, without a display: "Accès Systèmes" with its
// dialog and selection grid clicked by the headless input script, then the
// similarity search, promptkit's boxes answered by the scripted stand-in.
// Every page it shows must be the page built from the delivered files.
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
#include "numidor/reducers/reduction_systems.h"
#include "numidor/combotests/similarity_search.h"
#include "platform/gfx/gfx.h"
#include "platform/kit/kit.h"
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

std::string clickOn(const kit::Rect& r) { return clickAt((r.x1 + r.x2) / 2.0f, (r.y1 + r.y2) / 2.0f); }

struct Shown {
  std::string title;
  std::string page;  // UTF-8
};

class ReductionRun : public ::testing::Test {
 protected:
  ReductionRun() : folder_("reduction_e2e") {
    for (const auto& f : fs::directory_iterator(fs::path(NUMIDOR_SOURCE_DIR) / "data")) {
      if (f.path().filename() != "CMakeLists.txt") fs::copy_file(f.path(), dir() / f.path().filename());
    }
    fs::copy_file(fs::path(NUMIDOR_DIST_DIR) / "numidor", dir() / "numidor");
    fs::copy_file(PROMPTKIT_SCRIPTED_SO, dir() / "promptkit.so");
    fs::create_directories(dir() / "Listes");
    context_ = gfx::createContext();
  }
  ~ReductionRun() override {
    kit::aKReset();
    gfx::destroyContext(context_);
  }

  const fs::path& dir() const { return folder_.path; }

  // Clicks that set the dialog's boxes (N, g, m) and validate it, on the
  // main screen the dialog is drawn over.
  std::string dialogClicks(const std::string& size, const std::string& hits, const std::string& drawn) {
    gfx::openScreen(1200, 620);
    kit::aKReset();
    const reducers::ReductionDialog d = reducers::makeReductionDialog();
    std::string s = clickOn(kit::aKObjectRect(kit::kNumberBox, d.sizeBox)) + "type " + size + "\n";
    s += clickOn(kit::aKObjectRect(kit::kNumberBox, d.hitsBox)) + "type " + hits + "\n";
    s += clickOn(kit::aKObjectRect(kit::kNumberBox, d.drawnBox)) + "type " + drawn + "\n";
    s += clickOn(kit::aKObjectRect(kit::kButton, d.validate));
    kit::aKReset();
    return s;
  }

  // Clicks that tick `cells` of the selection grid, then "VALIDER".
  static std::string tick(int numberMax, int played, const std::vector<int>& cells) {
    PickerRecords r;
    reducers::selectionGrid(r, numberMax, static_cast<float>(played));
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

  TestFolder folder_;
  gfx::Context* context_ = nullptr;
};

TEST_F(ReductionRun, SystemOfTenNumbersThenSimilaritiesOfTheEuromillionHistory) {
  const Game game = Game::euro2004;
  const std::vector<int> selection = {2, 5, 9, 14, 20, 27, 31, 38, 44, 50};
  std::string keys = menuKeys(5, 2) + dialogClicks("10", "3", "4") + tick(50, 10, selection);
  keys += menuKeys(6, 4);
  const std::string answers =
      "MsgBox 1\n"                                   // create the combinations
      "InputBox 0\nInputBox 1\nInputBox 300\nInputBox 3\n";  // draws 1 to 300, 3 in common
  EXPECT_EQ(run(game, keys, answers), 0) << log();

  reducers::ReductionFile file;
  ASSERT_TRUE(reducers::loadReductionFile(dir(), 3, 4, file).ok());
  DrawHistory h;
  ASSERT_TRUE(loadGameDraws(dir(), game, h).ok());
  const std::vector<combotests::SimilarPair> pairs = combotests::findSimilarPairs(h, 1, 300, 3);
  ASSERT_LT(pairs.size(), static_cast<std::size_t>(combotests::tooLong));
  const std::vector<Shown> expected = {
      {"Affichage Systèmes réducteurs ", reducers::reductionPage(file.systems[10])},
      {"Affichage Sytèmes réducteurs ", reducers::reductionPage(file.systems[10], &selection)},
      {"Liste des tirages  avec numeros communs            ", combotests::similarityPage(pairs, 1, 300)},
  };
  const std::vector<Shown> shown = pages();
  ASSERT_EQ(shown.size(), expected.size()) << log();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(shown[i].title, expected[i].title) << i;
    EXPECT_TRUE(shown[i].page == expected[i].page) << expected[i].title << " differs";
  }
  EXPECT_NE(log().find("\"tirage de fin entre  2 et  " + std::to_string(h.drawCount) + "\""), std::string::npos);
}

}  // namespace
}  // namespace numidor
