// numidor as a person runs it, without a display: the forecast settings
// typed into their dialog (no curves), then forecasts 2, 6 and 7, the
// comparison followed by the analysis engine, and the binomial forecast with
// its curve. Every page must be the page built from the delivered draw files.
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
#include "numidor/forecasts/forecast_family.h"
#include "numidor/forecasts/forecast_settings.h"
#include "platform/gfx/gfx.h"
#include "platform/kit/kit.h"
#include "platform/process.h"
#include "promptkit/scripted/scripted.h"

namespace numidor::forecasts {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) { return readWholeFile(path).value_or(""); }

std::string keyLine(const char* word, int code) {
  return std::string(word) + " " + std::to_string(code) + "\n";
}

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

// Two moves keep the menu keys that follow out of the dialog's last pass.
const std::string settle = "move 1 1\nmove 1 1\n";

struct Shown {
  std::string title;
  std::string page;
};

class ForecastFamilyRun : public ::testing::Test {
 protected:
  ForecastFamilyRun() : folder_("forecast_family_e2e") {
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

float expectationFor(const GameParams& g, int selection, int extras) {
  combotests::Expectation e;
  combotests::runExpectation(g, selection, extras, e);
  return e.expectation;
}

TEST_F(ForecastFamilyRun, ForecastsComparisonEngineAndBinomialOnTheLotoHistory) {
  DrawHistory h;
  ASSERT_TRUE(loadGameDraws(dir(), Game::loto, h).ok());
  const GameParams g = gameParams(Game::loto);
  const int last = h.drawCount, start = last - 120;

  // The settings dialog lies where the same dialog made on the main screen lies.
  gfx::Context* ctx = gfx::createContext();
  gfx::openScreen(mainScreenWidth, mainScreenHeight);
  kit::aKReset();
  const SettingsDialog sd = makeSettingsDialog({}, last, g.extraCount);
  const kit::Rect startBox = kit::aKObjectRect(kit::kTextBox, sd.start);
  const kit::Rect graphNo = kit::aKObjectRect(kit::kRadioButton, sd.graphNo);
  const kit::Rect validate = kit::aKObjectRect(kit::kButton, sd.validate);
  kit::aKReset();
  gfx::destroyContext(ctx);

  std::string keys = menuKeys(3, 1);
  keys += clickOn(startBox) + "type " + std::to_string(start) + "\n" + clickOn(graphNo) + clickOn(validate) +
          settle;
  keys += menuKeys(3, 3) + menuKeys(3, 7) + menuKeys(3, 8) + menuKeys(3, 9) + menuKeys(3, 13);
  const std::string answers =
      "MsgBox 1\n"                 // "Moteur d'Analyse": OK
      "InputBox 1\nInputBox 3\n"   // S = 1 is asked again, then 3
      "InputBox 100\nMsgBox 7\n";  // the binomial curve over 100 draws
  ASSERT_EQ(run(Game::loto, keys, answers), 0) << log();

  // The delivered settings file proposes period 45, 5 numbers and 2 chance numbers.
  const BackTestInput in{start, last, 45, 5, 2};
  const float em = expectationFor(g, 5, 2);
  combotests::Expectation full;
  combotests::runExpectation(g, 5, 2, full);
  ForecastState state;
  auto report = [&](const ForecastSpec& fc) {
    const BackTestRun run = backTest(h, g, fc, in, state, false);
    return forecastReport(g, fc, in, run, full.expectation, full.expectationAll);
  };
  const std::string page2 = report(lateNumbersSpec()), page6 = report(gapOrderSpec());
  const FrequencyRun freq = frequencyBackTest(h, g, start, last, 5, state);
  ForecastState compared;
  for (int k = 1; k <= 6; ++k) backTest(h, g, *forecastSpec(k, in), in, compared, false);
  const std::string comparison = comparisonReport(compared, start, last, em);
  const EngineTables engine = analyseForecasts(compared, start, last, 5.0f / 49.0f * 5.0f);
  const std::string enginePage = engineReport(engine, compared);
  const BernoulliRun binomial = bernoulliBackTest(h, g, start, last, 5, 3, state);

  const std::vector<Shown> want = {
      {"Pronostic2 Numéros en retard ", page2},
      {"Pronostic 6  ", page6},
      {"Pronostic 7    ", frequencyReport(g, freq, last, expectationFor(g, 5, 0))},
      {"Comparaison des Pronostics ", comparison},
      {"Comparaison pronostics + M.A.P.        ", enginePage},
      {"Pronostic Bernoulli", bernoulliReport(binomial, 3, start, last, em)},
  };
  const std::vector<Shown> shown = pages();
  ASSERT_EQ(shown.size(), want.size()) << log();
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(shown[i].title, want[i].title) << i;
    EXPECT_TRUE(shown[i].page == want[i].page) << want[i].title << " differs";
  }
  const std::string l = log();
  EXPECT_NE(l.find("\"Nombre de sorties\""), std::string::npos);
  EXPECT_NE(l.find("\"Nouvelle Courbe \""), std::string::npos);
  EXPECT_EQ(l.find("Unhandled Error"), std::string::npos);
}

}  // namespace
}  // namespace numidor::forecasts
