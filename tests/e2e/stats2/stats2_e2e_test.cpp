// numidor as a person runs it, without a display: the menu and the
// statistics table's dialog driven by the headless screen's input script,
// promptkit's boxes answered by the scripted stand-in. Every page shown must
// be the page built from the delivered draw files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "common/draw_file.h"
#include "common/encoding.h"
#include "common/game.h"
#include "common/test_folder.h"
#include "numidor/stats/class_study.h"
#include "numidor/stats/draw_weight.h"
#include "numidor/stats/hot_warm_cold.h"
#include "numidor/stats/study_sections.h"
#include "numidor/stats/stats_table.h"
#include "platform/gfx/gfx.h"
#include "platform/kit/kit.h"
#include "platform/process.h"
#include "promptkit/scripted/scripted.h"

namespace numidor::stats {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string keyLine(int code) { return "key " + std::to_string(code) + "\n"; }

// Keys that choose item `item` of the menu "Stats.".
std::string statsItemKeys(int item) {
  std::string s = keyLine(gfx::kKeyLeftAlt) + "keyup " + std::to_string(gfx::kKeyLeftAlt) + "\n" +
                  keyLine(gfx::kKeyRight);
  for (int i = 0; i <= item; ++i) s += keyLine(gfx::kKeyDown);
  return s + keyLine(gfx::kKeyEnter);
}

// Where the statistics table's dialog puts its objects over the main
// screen (1200 x 620): the section builds the same dialog there.
struct DialogSpots {
  kit::Rect start, end, descending, validate;
};

DialogSpots dialogSpots(int drawCount) {
  gfx::Context* ctx = gfx::createContext();
  gfx::openScreen(1200, 620);
  kit::aKReset();
  const StatsDialog d = makeStatsDialog(drawCount);
  DialogSpots s{kit::aKObjectRect(kit::kTextBox, d.start), kit::aKObjectRect(kit::kTextBox, d.end),
                kit::aKObjectRect(kit::kRadioButton, d.descending), kit::aKObjectRect(kit::kButton, d.validate)};
  kit::aKReset();
  gfx::destroyContext(ctx);
  return s;
}

std::string clickLine(const kit::Rect& r) {
  return "click " + std::to_string((r.x1 + r.x2) / 2) + " " + std::to_string((r.y1 + r.y2) / 2) + "\n";
}

struct Shown {
  std::string title;
  std::string page;  // UTF-8
};

class Stats2Run : public ::testing::Test {
 public:
  Stats2Run() : folder_("stats2_e2e") {
    for (const auto& f : fs::directory_iterator(fs::path(NUMIDOR_SOURCE_DIR) / "data")) {
      if (f.path().filename() != "CMakeLists.txt") fs::copy_file(f.path(), dir() / f.path().filename());
    }
    fs::copy_file(fs::path(NUMIDOR_DIST_DIR) / "numidor", dir() / "numidor");
    fs::copy_file(PROMPTKIT_SCRIPTED_SO, dir() / "promptkit.so");
    fs::create_directories(dir() / "Listes");
  }

  const fs::path& dir() const { return folder_.path; }

  // Runs numidor on the game with this input script, then leaves by
  // "Sortie de Numidor".
  int run(Game game, std::string keys) {
    std::ofstream(dir() / "base.ini", std::ios::binary) << gameName(game) << "\r\n";
    std::ofstream(dir() / scripted::scriptFileName, std::ios::binary) << "";
    keys += keyLine(gfx::kKeyLeftAlt) + "keyup " + std::to_string(gfx::kKeyLeftAlt) + "\n";
    keys += keyLine(gfx::kKeyDown) + keyLine(gfx::kKeyUp) + keyLine(gfx::kKeyEnter);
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
    const std::regex html("^[0-9]+ HtmlBox ([0-9]+) ([0-9]+) \"(.*)\" (promptkit-page-[0-9]+\\.html) -> 1$");
    std::smatch m;
    for (std::string line; std::getline(log, line);) {
      if (!std::regex_match(line, m, html)) continue;
      if (m[3] == "Autour de Numidor..." || m[3] == "Ouverture...") continue;
      out.push_back({m[3].str() + " " + m[1].str() + "x" + m[2].str(), cp1252ToUtf8(readFile(dir() / m[4].str()))});
    }
    return out;
  }

  std::string log() const { return readFile(dir() / scripted::logFileName); }

  TestFolder folder_;
};

void expectEveryPage(Stats2Run& run, Game game) {
  DrawHistory h;
  ASSERT_TRUE(loadGameDraws(run.dir(), game, h).ok());
  const GameParams g = gameParams(game);
  const DialogSpots spots = dialogSpots(h.drawCount);

  std::string keys;
  for (int item = 10; item <= 16; ++item) keys += statsItemKeys(item);
  // The table: a first draw beyond the history brings the dialog back
  // empty; then draws 1 to 300 (empty first box), in decreasing order.
  keys += statsItemKeys(20);
  keys += clickLine(spots.start) + "type 9999\n" + clickLine(spots.validate);
  keys += clickLine(spots.descending) + clickLine(spots.end) + "type 300\n" + clickLine(spots.validate);
  EXPECT_EQ(run.run(game, keys), 0) << run.log();

  const std::vector<Shown> expected = {
      {"Statistiques Nombres Premiers 800x600", classStudyPage(NumberClass::prime, h, g)},
      {"Statistiques Nombres Pairs 800x600", classStudyPage(NumberClass::even, h, g)},
      {"Statistiques Nombres Impairs 800x600", classStudyPage(NumberClass::odd, h, g)},
      {"Statistiques nombres C.T.F 800x600", hotWarmColdPage(h, g)},
      {"Statistiques Poids Combinaison 800x600", weightPage(h, g)},
      {"Statistiques Nombres Bas 800x600", classStudyPage(NumberClass::low, h, g)},
      {"Statistiques Nombres Hauts 800x600", classStudyPage(NumberClass::high, h, g)},
      {"Tableau des Statistiques 1000x800",
       statsTablePage(sortStatsRows(statsRows(h, g, 1, 300), "Trier par ", "Décroissant"))},
  };
  const std::vector<Shown> shown = run.pages();
  ASSERT_EQ(shown.size(), expected.size()) << run.log();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(shown[i].title, expected[i].title) << i;
    EXPECT_TRUE(shown[i].page == expected[i].page) << expected[i].title << " differs";
  }
}

TEST_F(Stats2Run, EveryPageOfTheEuromillionHistory) { expectEveryPage(*this, Game::euro2004); }

TEST_F(Stats2Run, EveryPageOfTheLotoHistory) { expectEveryPage(*this, Game::loto); }

}  // namespace
}  // namespace numidor::stats
