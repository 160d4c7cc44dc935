// numidor as a person runs it, without a display: the forecast menu driven
// from the keyboard and mouse script of the headless screen, promptkit's
// boxes answered by the scripted stand-in. The settings are typed into the
// dialog (a refused start first), then forecasts 1 and 5 run with their
// curves, then the best-period search, after which forecast 1 asks for the
// settings again. Every page must be the page built from the delivered
// draw files.
#include <gtest/gtest.h>

#include <array>

#include "common/draw_file.h"
#include "common/game.h"
#include "numidor/combotests/expectation.h"
#include "numidor/forecasts/best_period.h"
#include "numidor/forecasts/forecast_gaps.h"
#include "numidor/forecasts/forecast_settings.h"
#include "platform/kit/kit.h"
#include "tests/e2e/numidor/numidor_program.h"

namespace numidor::forecasts {
namespace {

using namespace e2e;


class ForecastRun : public ::testing::Test {
 protected:
  ForecastRun() : p("forecasts_e2e") {}
  ProgramFolder p;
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
  ASSERT_TRUE(loadGameDraws(p.dir(), Game::euro, h).ok());
  const GameParams g = gameParams(Game::euro);
  const int last = h.drawCount;
  const int start = last - 120, searchStart = last - 60;

  // The dialogs lie where the same dialogs made on the main screen lie.
  const auto [startBox, validate, searchStartBox, list, searchValidate] = onMainScreen([&] {
    const SettingsDialog sd = makeSettingsDialog({}, last, g.extraCount);
    const kit::Rect settingsStart = kit::aKObjectRect(kit::kTextBox, sd.start);
    const kit::Rect settingsValidate = kit::aKObjectRect(kit::kButton, sd.validate);
    const SearchDialog bd = makeSearchDialog(last);
    return std::array<kit::Rect, 5>{settingsStart, settingsValidate, kit::aKObjectRect(kit::kTextBox, bd.start),
                                    kit::aKObjectRect(kit::kDropDown, bd.choice),
                                    kit::aKObjectRect(kit::kButton, bd.validate)};
  });

  std::string keys = chooseMenu(3, 1);
  // A start of 69 is refused: the dialog comes again; the end is left empty.
  keys += typeInto(startBox, "69") + clickOn(validate);
  keys += typeInto(startBox, std::to_string(start)) + clickOn(validate);
  keys += chooseMenu(3, 2) + chooseMenu(3, 6);
  keys += chooseMenu(3, 14) + clickOn(list) + clickAt(list.x1 + 10, list.y2 + 2 + 9);  // "Pronostic 1"
  keys += typeInto(searchStartBox, std::to_string(searchStart)) + clickOn(searchValidate);
  keys += chooseMenu(3, 2);
  const std::string answers =
      "InputBox 100\nMsgBox 7\n"   // forecast 1's curve over 100 draws
      "InputBox 99\nInputBox 1000\nMsgBox 7\n"  // forecast 5's: 99 is asked again
      "MsgBox 1\n";                // settings cleared by the search
  ASSERT_EQ(p.run(Game::euro, keys, answers), 0) << p.log();

  EXPECT_EQ(p.read("RegProno.txt"),
            " " + std::to_string(start) + " \r\n " + std::to_string(last) + " \r\n 45 \r\n 5 \r\n 2 \r\n");
  const BackTestInput in{start, last, 45, 5, 2};
  ForecastState searchState;
  const std::vector<PeriodRow> rows =
      periodTable(h, g, lateGapsSpec(), {searchStart, last, 0, 5, 2}, searchState);
  p.expectPages({
      {"Pronostic 1 Ecarts en retard ", expectedReport(h, g, lateGapsSpec(), in)},
      {"Pronostic 5 Ecarts en forme  ", expectedReport(h, g, formGapsSpec(), in)},
      {"Pronostic 1 Ecarts en retard", bestPeriodReport(lateGapsSpec(), rows, searchStart, last, 5)},
  });
  const std::string l = p.log();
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
  ASSERT_TRUE(loadGameDraws(p.dir(), Game::superloto, h).ok());
  const GameParams g = gameParams(Game::superloto);
  const int last = h.drawCount;

  const auto [no, selection, validate] = onMainScreen([&] {
    const SettingsDialog sd = makeSettingsDialog({}, last, g.extraCount);
    return std::array<kit::Rect, 3>{kit::aKObjectRect(kit::kRadioButton, sd.graphNo),
                                    kit::aKObjectRect(kit::kNumberBox, sd.selection),
                                    kit::aKObjectRect(kit::kButton, sd.validate)};
  });

  // Both boxes empty: draws 71 to the last; 12 numbers; no curve.
  std::string keys = chooseMenu(3, 1) + clickOn(no) + clickOn(selection) + "key 8\ntype 12\n" + clickOn(validate) +
                     chooseMenu(3, 6) + chooseMenu(3, 2);
  ASSERT_EQ(p.run(Game::superloto, keys), 0) << p.log();

  EXPECT_EQ(p.read("RegProno.txt"), " 71 \r\n " + std::to_string(last) + " \r\n 45 \r\n 12 \r\n 2 \r\n");
  const BackTestInput in{71, last, 45, 12, 2};
  p.expectPages({
      {"Pronostic 5 Ecarts en forme  ", expectedReport(h, g, formGapsSpec(), in)},
      {"Pronostic 1 Ecarts en retard ", expectedReport(h, g, lateGapsSpec(), in)},
  });
  EXPECT_EQ(p.log().find("Analyse graphique"), std::string::npos);
}

}  // namespace
}  // namespace numidor::forecasts
