// numidor as a person runs it, without a display: the menu driven from the
// keyboard script of the headless screen, promptkit's boxes answered by the
// scripted stand-in. Every statistics page it shows must be the page built
// from the delivered draw files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "common/draw_file.h"
#include "common/encoding.h"
#include "common/game.h"
#include "common/test_folder.h"
#include "numidor/stats/draw_patterns.h"
#include "numidor/stats/gap_stats.h"
#include "numidor/stats/group_stats.h"
#include "numidor/stats/number_study.h"
#include "numidor/stats/outing_stats.h"
#include "numidor/stats/pair_tables.h"
#include "platform/gfx/gfx.h"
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

// Keys that choose item `item` of menu `menu` (Alt, Right to the menu, Down
// to open it and to the item, Enter).
std::string menuKeys(int menu, int item) {
  std::string s =
      "key " + std::to_string(gfx::kKeyLeftAlt) + "\nkeyup " + std::to_string(gfx::kKeyLeftAlt) + "\n";
  for (int m = 1; m < menu; ++m) s += "key " + std::to_string(gfx::kKeyRight) + "\n";
  for (int i = 0; i <= item; ++i) s += "key " + std::to_string(gfx::kKeyDown) + "\n";
  return s + "key " + std::to_string(gfx::kKeyEnter) + "\n";
}

struct Shown {
  std::string title;
  std::string page;  // UTF-8
};

class StatsRun : public ::testing::Test {
 protected:
  StatsRun() : folder_("stats_e2e") {
    for (const auto& f : fs::directory_iterator(fs::path(NUMIDOR_SOURCE_DIR) / "data")) {
      if (f.path().filename() != "CMakeLists.txt") fs::copy_file(f.path(), dir() / f.path().filename());
    }
    fs::copy_file(fs::path(NUMIDOR_DIST_DIR) / "numidor", dir() / "numidor");
    fs::copy_file(PROMPTKIT_SCRIPTED_SO, dir() / "promptkit.so");
    fs::create_directories(dir() / "Listes");
  }

  const fs::path& dir() const { return folder_.path; }

  // Runs numidor on the game with these menu choices (menu 2 items) and box
  // answers, then leaves by "Sortie de Numidor".
  int run(Game game, const std::vector<int>& items, const std::string& answers) {
    std::ofstream(dir() / "base.ini", std::ios::binary) << gameName(game) << "\r\n";
    std::ofstream(dir() / scripted::scriptFileName, std::ios::binary) << answers;
    std::string keys;
    for (int item : items) keys += menuKeys(2, item);
    // "Sortie de Numidor": Up from the closed list wraps to the last item.
    keys += "key " + std::to_string(gfx::kKeyLeftAlt) + "\nkeyup " + std::to_string(gfx::kKeyLeftAlt) + "\n";
    keys += "key " + std::to_string(gfx::kKeyDown) + "\nkey " + std::to_string(gfx::kKeyUp) + "\nkey " +
            std::to_string(gfx::kKeyEnter) + "\n";
    std::ofstream(dir() / "keys.txt", std::ios::binary) << keys;
    ::setenv("NUMIDOR_HEADLESS", "1", 1);
    ::setenv("NUMIDOR_INSTANT_WAITS", "1", 1);
    ::setenv("NUMIDOR_INPUT_SCRIPT", (dir() / "keys.txt").c_str(), 1);
    const RunResult r = runProgram(dir(), "numidor", WindowMode::shown);
    EXPECT_EQ(r.outcome, RunOutcome::exited) << r.error;
    return r.exitStatus;
  }

  // The HtmlBox pages of the log after the welcome and opening pages.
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

void expectEveryPage(const std::vector<Shown>& shown, Game game, const fs::path& dir) {
  DrawHistory h;
  ASSERT_TRUE(loadGameDraws(dir, game, h).ok());
  const GameParams g = gameParams(game);
  const int last = h.drawCount;
  const bool euro = g.isEuro == 1;
  const StudyKind extra = euro ? StudyKind::star : StudyKind::chance;
  const std::vector<Shown> expected = {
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
  };
  ASSERT_EQ(shown.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(shown[i].title, expected[i].title) << i;
    EXPECT_TRUE(shown[i].page == expected[i].page) << expected[i].title << " differs";
  }
}

TEST_F(StatsRun, EveryPageOfTheEuromillionHistory) {
  EXPECT_EQ(run(Game::euro2004, statsItems, script()), 0) << log();
  expectEveryPage(pages(), Game::euro2004, dir());
  EXPECT_NE(log().find("\"Etude Etoile \""), std::string::npos);
  EXPECT_NE(log().find("\"Nouvelle Courbe \""), std::string::npos);
}

TEST_F(StatsRun, EveryPageOfTheLotoAndSuperlotoHistory) {
  EXPECT_EQ(run(Game::superloto, statsItems, script()), 0) << log();
  expectEveryPage(pages(), Game::superloto, dir());
  EXPECT_NE(log().find("\"Etude N Chance \""), std::string::npos);

  // The curve the run drew (chance number 3 as a main number, draws 100 to
  // 400), kept for a person to look at.
  DrawHistory h;
  ASSERT_TRUE(loadGameDraws(dir(), Game::superloto, h).ok());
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
