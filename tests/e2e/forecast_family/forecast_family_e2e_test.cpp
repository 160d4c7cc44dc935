// numidor as a person runs it, without a display: the forecast settings
// typed into their dialog (no curves), then forecasts 2, 6 and 7, the
// comparison followed by the analysis engine, and the binomial forecast with
// its curve. Every page must be the page built from the delivered draw files.
#include <gtest/gtest.h>

#include <array>

#include "common/draw_file.h"
#include "common/game.h"
#include "numidor/combotests/expectation.h"
#include "numidor/forecasts/forecast_family.h"
#include "numidor/forecasts/forecast_settings.h"
#include "platform/kit/kit.h"
#include "tests/e2e/numidor/numidor_program.h"

namespace numidor::forecasts {
namespace {

using namespace e2e;


class ForecastFamilyRun : public ::testing::Test {
 protected:
  ForecastFamilyRun() : p("forecast_family_e2e") {}
  ProgramFolder p;
};

float expectationFor(const GameParams& g, int selection, int extras) {
  combotests::Expectation e;
  combotests::runExpectation(g, selection, extras, e);
  return e.expectation;
}

TEST_F(ForecastFamilyRun, ForecastsComparisonEngineAndBinomialOnTheLotoHistory) {
  DrawHistory h;
  ASSERT_TRUE(loadGameDraws(p.dir(), Game::loto, h).ok());
  const GameParams g = gameParams(Game::loto);
  const int last = h.drawCount, start = last - 120;

  // The settings dialog lies where the same dialog made on the main screen lies.
  const auto [startBox, graphNo, validate] = onMainScreen([&] {
    const SettingsDialog sd = makeSettingsDialog({}, last, g.extraCount);
    return std::array<kit::Rect, 3>{kit::aKObjectRect(kit::kTextBox, sd.start),
                                    kit::aKObjectRect(kit::kRadioButton, sd.graphNo),
                                    kit::aKObjectRect(kit::kButton, sd.validate)};
  });

  std::string keys = chooseMenu(3, 1);
  keys += typeInto(startBox, std::to_string(start)) + clickOn(graphNo) + clickOn(validate);
  keys += chooseMenu(3, 3) + chooseMenu(3, 7) + chooseMenu(3, 8) + chooseMenu(3, 9) + chooseMenu(3, 13);
  const std::string answers =
      "MsgBox 1\n"                 // "Moteur d'Analyse": OK
      "InputBox 1\nInputBox 3\n"   // S = 1 is asked again, then 3
      "InputBox 100\nMsgBox 7\n";  // the binomial curve over 100 draws
  ASSERT_EQ(p.run(Game::loto, keys, answers), 0) << p.log();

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

  p.expectPages({
      {"Pronostic2 Numéros en retard ", page2},
      {"Pronostic 6  ", page6},
      {"Pronostic 7    ", frequencyReport(g, freq, last, expectationFor(g, 5, 0))},
      {"Comparaison des Pronostics ", comparison},
      {"Comparaison pronostics + M.A.P.        ", enginePage},
      {"Pronostic Bernoulli", bernoulliReport(binomial, 3, start, last, em)},
  });
  const std::string l = p.log();
  EXPECT_NE(l.find("\"Nombre de sorties\""), std::string::npos);
  EXPECT_NE(l.find("\"Nouvelle Courbe \""), std::string::npos);
  EXPECT_EQ(l.find("Unhandled Error"), std::string::npos);
}

}  // namespace
}  // namespace numidor::forecasts
