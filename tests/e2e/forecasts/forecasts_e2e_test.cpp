// numidor as a person runs it, without a display: the forecast menu driven
// from the keyboard and mouse script of the headless screen, promptkit's
// boxes answered by the scripted stand-in. The settings are typed into the
// dialog (a refused start first), then forecasts 1 and 5 run with their
// curves, then the best-period search, after which forecast 1 asks for the
// settings again. Every page must be the page built from the delivered
// draw files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "common/atomic_file.h"
#include "common/draw_file.h"
#include "common/encoding.h"
#include "common/game.h"
#include "common/test_folder.h"
#include "numidor/combotests/expectation.h"
#include "numidor/core/main_screen.h"
#include "numidor/forecasts/best_period.h"
#include "numidor/forecasts/forecast_gaps.h"
#include "numidor/forecasts/forecast_settings.h"
#include "platform/gfx/gfx.h"
#include "platform/kit/kit.h"
#include "platform/process.h"
#include "promptkit/scripted/scripted.h"

namespace numidor::forecasts {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) { return readWholeFile(path).value_or(""); }

std::string keyLine(const char* word, int code) { return std::string(word) + " " + std::to_string(code) + "\n"; }

// Keys that choose item `item` of menu `menu`.
std::string menuKeys(int menu, int item) {
  std::string s = keyLine("key", gfx::kKeyLeftAlt) + keyLine("keyup", gfx::kKeyLeftAlt);
  for (int m = 1; m < menu; ++m) s += keyLine("key", gfx::kKeyRight);
  for (int i = 0; i <= item; ++i) s += keyLine("key", gfx::kKeyDown);
  return s + keyLine("key", gfx::kKeyEnter);
}

std::string clickOn(const kit::Rect& r) {
  return "click " + std::to_string((r.x1 + r.x2) / 2) + " " + std::to_string((r.y1 + r.y2) / 2) + "\n";
}

// A dialog's last pass also takes the steps the script feeds while it polls:
// two moves keep the menu keys that follow out of it.
const std::string settle = "move 1 1\nmove 1 1\n";

struct Shown {
  std::string title;
  std::string page;
};

class ForecastRun : public ::testing::Test {
 protected:
  ForecastRun() : folder_("forecasts_e2e") {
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
    std::string all = keys;
    all += keyLine("key", gfx::kKeyLeftAlt) + keyLine("keyup", gfx::kKeyLeftAlt);
    all += keyLine("key", gfx::kKeyDown) + keyLine("key", gfx::kKeyUp) + keyLine("key", gfx::kKeyEnter);
    std::ofstream(dir() / "keys.txt", std::ios::binary) << all;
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
};

std::string expectedReport(const DrawHistory& h, const GameParams& g, const ForecastSpec& fc,
                           const BackTestInput& in) {
  ForecastState state;
  const BackTestRun run = backTest(h, g, fc, in, state, false);
  combotests::Expectation e;
  combotests::runExpectation(g, in.selection, in.extraCount, e);
  return forecastReport(g, fc, in, run, e.expectation, e.expectationAll);
}

TEST_F(ForecastRun, SettingsForecastsAndBestPeriodOnTheEuromillionHistory) {
  DrawHistory h;
  ASSERT_TRUE(loadGameDraws(dir(), Game::euro, h).ok());
  const GameParams g = gameParams(Game::euro);
  const int last = h.drawCount;
  const int start = last - 120, searchStart = last - 60;

  // The dialogs lie where the same dialogs made on the main screen lie.
  gfx::Context* ctx = gfx::createContext();
  gfx::openScreen(mainScreenWidth, mainScreenHeight);
  kit::aKReset();
  const SettingsDialog sd = makeSettingsDialog({}, last, g.extraCount);
  const kit::Rect startBox = kit::aKObjectRect(kit::kTextBox, sd.start);
  const kit::Rect validate = kit::aKObjectRect(kit::kButton, sd.validate);
  const SearchDialog bd = makeSearchDialog(last);
  const kit::Rect searchStartBox = kit::aKObjectRect(kit::kTextBox, bd.start);
  const kit::Rect list = kit::aKObjectRect(kit::kDropDown, bd.choice);
  const kit::Rect searchValidate = kit::aKObjectRect(kit::kButton, bd.validate);
  kit::aKReset();
  gfx::destroyContext(ctx);

  std::string keys = menuKeys(3, 1);
  // A start of 69 is refused: the dialog comes again; the end is left empty.
  keys += clickOn(startBox) + "type 69\n" + clickOn(validate);
  keys += clickOn(startBox) + "type " + std::to_string(start) + "\n" + clickOn(validate) + settle;
  keys += menuKeys(3, 2) + menuKeys(3, 6);
  keys += menuKeys(3, 14) + clickOn(list) + "click " + std::to_string(list.x1 + 10) + " " +
          std::to_string(list.y2 + 2 + 9) + "\n";  // "Pronostic 1"
  keys += clickOn(searchStartBox) + "type " + std::to_string(searchStart) + "\n" + clickOn(searchValidate) + settle;
  keys += menuKeys(3, 2);
  const std::string answers =
      "InputBox 100\nMsgBox 7\n"   // forecast 1's curve over 100 draws
      "InputBox 99\nInputBox 1000\nMsgBox 7\n"  // forecast 5's: 99 is asked again
      "MsgBox 1\n";                // settings cleared by the search
  ASSERT_EQ(run(Game::euro, keys, answers), 0) << log();

  EXPECT_EQ(readFile(dir() / "RegProno.txt"),
            " " + std::to_string(start) + " \r\n " + std::to_string(last) + " \r\n 45 \r\n 5 \r\n 2 \r\n");
  const BackTestInput in{start, last, 45, 5, 2};
  ForecastState searchState;
  const std::vector<PeriodRow> rows =
      periodTable(h, g, lateGapsSpec(), {searchStart, last, 0, 5, 2}, searchState);
  const std::vector<Shown> want = {
      {"Pronostic 1 Ecarts en retard ", expectedReport(h, g, lateGapsSpec(), in)},
      {"Pronostic 5 Ecarts en forme  ", expectedReport(h, g, formGapsSpec(), in)},
      {"Pronostic 1 Ecarts en retard", bestPeriodReport(lateGapsSpec(), rows, searchStart, last, 5)},
  };
  const std::vector<Shown> shown = pages();
  ASSERT_EQ(shown.size(), want.size()) << log();
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(shown[i].title, want[i].title) << i;
    EXPECT_TRUE(shown[i].page == want[i].page) << want[i].title << " differs";
  }
  const std::string l = log();
  int curveQuestions = 0;
  for (std::size_t at = l.find("\"Analyse graphique \""); at != std::string::npos;
       at = l.find("\"Analyse graphique \"", at + 1)) {
    ++curveQuestions;
  }
  EXPECT_EQ(curveQuestions, 3);
  EXPECT_NE(l.find("\"Vous devez régler les pronostics\""), std::string::npos);
  EXPECT_EQ(l.find("Unhandled Error"), std::string::npos);
}

TEST_F(ForecastRun, WholeHistoryWithoutCurveOnTheLotoAndSuperlotoHistory) {
  DrawHistory h;
  ASSERT_TRUE(loadGameDraws(dir(), Game::superloto, h).ok());
  const GameParams g = gameParams(Game::superloto);
  const int last = h.drawCount;

  gfx::Context* ctx = gfx::createContext();
  gfx::openScreen(mainScreenWidth, mainScreenHeight);
  kit::aKReset();
  const SettingsDialog sd = makeSettingsDialog({}, last, g.extraCount);
  const kit::Rect no = kit::aKObjectRect(kit::kRadioButton, sd.graphNo);
  const kit::Rect selection = kit::aKObjectRect(kit::kNumberBox, sd.selection);
  const kit::Rect validate = kit::aKObjectRect(kit::kButton, sd.validate);
  kit::aKReset();
  gfx::destroyContext(ctx);

  // Both boxes empty: draws 71 to the last; 12 numbers; no curve.
  std::string keys = menuKeys(3, 1) + clickOn(no) + clickOn(selection) + "key 8\ntype 12\n" + clickOn(validate) +
                     settle + menuKeys(3, 6) + menuKeys(3, 2);
  ASSERT_EQ(run(Game::superloto, keys, ""), 0) << log();

  EXPECT_EQ(readFile(dir() / "RegProno.txt"), " 71 \r\n " + std::to_string(last) + " \r\n 45 \r\n 12 \r\n 2 \r\n");
  const BackTestInput in{71, last, 45, 12, 2};
  const std::vector<Shown> want = {
      {"Pronostic 5 Ecarts en forme  ", expectedReport(h, g, formGapsSpec(), in)},
      {"Pronostic 1 Ecarts en retard ", expectedReport(h, g, lateGapsSpec(), in)},
  };
  const std::vector<Shown> shown = pages();
  ASSERT_EQ(shown.size(), want.size()) << log();
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(shown[i].title, want[i].title) << i;
    EXPECT_TRUE(shown[i].page == want[i].page) << want[i].title << " differs";
  }
  EXPECT_EQ(log().find("Analyse graphique"), std::string::npos);
}

}  // namespace
}  // namespace numidor::forecasts
