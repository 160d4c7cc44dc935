/*
 * Tests the analysis engine, the comparison page, the synthesis and the menu sections built on the
 * back-test. The first tests fill the forecast slots or the synthesis input by hand and check
 * tables and page fragments against numbers worked out beforehand. The fixture tests run whole
 * sections on synthetic histories, with a fake prompt kit that hands out queued answers and
 * records the boxes, so the queue must match the questions in number and order. The last test
 * compares whole pages with stored files.
 */
#include "numidor/forecasts/forecast_compare.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "common/synthetic_draws.h"
#include "numidor/core/fake_prompt_kit.h"
#include "numidor/forecasts/analysis_engine.h"
#include "numidor/forecasts/forecast_bernoulli.h"
#include "numidor/forecasts/forecast_family.h"
#include "numidor/forecasts/forecast_freq.h"
#include "numidor/forecasts/forecast_rules_test_support.h"
#include "numidor/forecasts/forecast_selection.h"
#include "numidor/forecasts/synthesis.h"
#include "platform/gfx/gfx.h"

namespace numidor::forecasts {
namespace {

// Slots 1..6 hold `hits(k, d)` main hits for draws first..last.
template <typename Hits>
ForecastState scoredSlots(int first, int last, Hits hits) {
  // Text and hit count are stored together, as a back-test would leave them, because the pages
  // print the text while the means add up the count. The extras are fixed at 0.
  ForecastState s;
  for (int k = 1; k <= 6; ++k) {
    for (int d = first; d <= last; ++d) {
      const float h = static_cast<float>(hits(k, d));
      s.setHistory(k, d, numText(h) + "N+ 0E", h);
    }
  }
  return s;
}

TEST(AnalysisEngine, RisingForecastIsChosenAndScoredOnTheNextDraw) {
  // Interval 3000..3100: the forecasts scored 3001..3100 (beyond 3000 on purpose).
  const int i0 = 3060;
  // Two hits in a row are needed: the one on i0 gets forecast 4 chosen there, and the one on i0 +
  // 1 is what that choice then scores.
  ForecastState s =
      scoredSlots(3001, 3100, [&](int k, int d) { return k == 4 && (d == i0 || d == i0 + 1) ? 3 : 0; });
  const EngineTables t = analyseForecasts(s, 3000, 3100, 1.0f);
  ASSERT_EQ(t.first, 3001);
  // No choice before s + 29; flat hits give every forecast the same score: forecast 1.
  EXPECT_EQ(t.choice[3029], 0);
  // Draw 3030 is the first with a choice, the thirtieth of the interval's scored draws 3001 to
  // 3100.
  EXPECT_EQ(t.choice[3030], 1);
  // At i0 forecast 4 jumps to the top of its range (3), hits 3 (+2), low average (+2).
  EXPECT_FLOAT_EQ(t.score[4][i0], 7.0f);
  EXPECT_FLOAT_EQ(t.score[1][i0], 2.0f);
  EXPECT_EQ(t.choice[i0], 4);
  // A choice made on one draw is scored on the next. Draw i0 itself is scored with the choice made
  // at 3059, still a forecast without hits, hence 0.
  EXPECT_EQ(engineResult(t, i0 + 1), 3.0f);
  EXPECT_EQ(engineResult(t, i0), 0.0f);
  // The average covers the choices at 3030..3099: only i0's scored.
  EXPECT_FLOAT_EQ(t.average, 3.0f / 70.0f);

  const std::string page = engineReport(t, s);
  EXPECT_NE(page.find("<Td> 3030 </Td>"), std::string::npos);
  EXPECT_EQ(page.find("<Td> 3001 </Td>"), std::string::npos);  // rows start at s + 1
  // On the page the choice stands on the row of the draw it was made at, so row 3060 shows
  // forecast 4 with a result of 0, and its 3 hits belong to row 3061.
  EXPECT_NE(page.find("<Td> 4 </Td><Td> 0 </Td><TR><Td> 3061 </Td>"), std::string::npos);
  EXPECT_EQ(s.historyText(engineSlot, i0 + 1), " 3");
  EXPECT_EQ(s.historyText(engineSlot, 3002), " 0");
  EXPECT_NE(page.find("<Td>    </Td><Td>" + numText(3.0f / 70.0f) + "</Td>"), std::string::npos);
}

TEST(AnalysisEngine, ShortIntervalChoosesNothing) {
  // Twenty scored draws are too few for a first choice. Forecast k hits k on each draw, so its
  // mean must come out as k whatever rows are averaged.
  ForecastState s = scoredSlots(101, 120, [](int k, int) { return k; });
  const EngineTables t = analyseForecasts(s, 100, 120, 1.0f);
  for (int c : t.choice) EXPECT_EQ(c, 0);
  EXPECT_EQ(t.average, 0.0f);
  const std::string page = engineReport(t, s);
  // Mean of the forecasts over 102..120.
  EXPECT_NE(page.find("<Td>Moyenne</Td><Td> 1 </Td><Td> 2 </Td>"), std::string::npos);
}

TEST(ForecastComparison, TableRowsAndMeans) {
  // The pattern gives neighbouring forecasts different hits on the same draw, so swapped columns
  // would show: on draw 11 forecast 1 has 12 mod 3 = 0 and forecast 2 has 13 mod 3 = 1.
  ForecastState s = scoredSlots(11, 14, [](int k, int d) { return (k + d) % 3; });
  s.fcSuccess[2] = 25;
  const std::string page = comparisonReport(s, 10, 14, 3.25f);
  EXPECT_NE(page.find("sans Numéro complémentaire est EM=  3.25<br><br> <br> "), std::string::npos);
  EXPECT_NE(page.find("<Td>Réussite</Td><Td> 0 </Td><Td> 25 </Td>"), std::string::npos);
  // Draw 10 is the first reference draw and is not scored, so it must have no row.
  EXPECT_EQ(page.find("<Td> 10 </Td>"), std::string::npos);
  EXPECT_NE(page.find("<Td> 11 </Td><Td> 0N+ 0E </Td><Td> 1N+ 0E </Td>"), std::string::npos);
  EXPECT_NE(page.find("<Td> 14 </Td>"), std::string::npos);
  // Forecast 1 over 11..14: 0, 1, 2, 0 -> .75.
  EXPECT_NE(page.find("<Td>Moyenne</Td><Td> .75 </Td>"), std::string::npos);
}

TEST(Synthesis, CitationRows) {
  SynthesisInput in;
  in.refDraw = 200;
  in.period = 45;
  in.selection = 5;
  in.ticked[2] = in.ticked[4] = true;
  in.picks[2] = {3, 9, 12, 40, 41};
  // The same five numbers as forecast 2 in another order: the forecast lines must keep the order
  // played, while the table row groups the numbers in ascending order.
  in.picks[4] = {41, 12, 9, 40, 3};
  in.picks[5] = {1, 2, 3, 4, 5};  // not ticked
  std::vector<int> counts = citationCounts(in, 49);
  EXPECT_EQ(counts[9], 2);
  EXPECT_EQ(counts[1], 0);
  const std::string page = synthesisReport(in, 49);
  // The page names the draw being forecast, refDraw + 1.
  EXPECT_NE(page.find("Calculs réalisés pour le tirage  201<br> "), std::string::npos);
  EXPECT_NE(page.find("Pronostic  2 :   3. 9. 12. 40. 41<br> Pronostic  4 :   41. 12"), std::string::npos);
  EXPECT_EQ(page.find("Pronostic  5 :"), std::string::npos);
  EXPECT_NE(page.find("<Td> 1 fois</Td><Td></Td><TR><Td> 2 fois</Td><Td> 3. 9. 12. 40. 41.</Td><TR>"),
            std::string::npos);
  // A number played twice by one forecast is one citation; 0 is none.
  in.picks[4] = {41, 41, 0, 0, 7};
  counts = citationCounts(in, 49);
  // 41 is cited once by forecast 2 and once by forecast 4 despite its double entry there, which
  // makes 2; 7 is cited by forecast 4 alone.
  EXPECT_EQ(counts[41], 2);
  EXPECT_EQ(counts[7], 1);
  EXPECT_EQ(counts[0], 0);
}

// Runs sections on a real graphics context with faked prompts. Each test calls settings first,
// then queues its answers; TearDown fails the test when an answer is left over, which catches a
// question that was not asked.
class ForecastFamilySections : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx_ = gfx::createContext();
    gfx::openScreen(1200, 620);
    n_->instantWaits = true;
    n_->promptKit = fake_.table();
  }
  void TearDown() override {
    gfx::destroyContext(ctx_);
    EXPECT_TRUE(fake_.answers.empty()) << fake_.answers.size() << " answers left";
  }
  void settings(Game game, DrawFileKind kind, int count, float start, float end) {
    n_->game = gameParams(game);
    n_->history = syntheticHistory(kind, count, 13);
    // Setting this flag opens the settings gate; the interval must also lie within the count draws
    // of the history, or the section stops at its message.
    n_->forecastSet = 1;
    ForecastState& s = n_->forecast;
    s.rangeStart = start;
    s.rangeEnd = end;
    s.calcPeriod = 30;
    s.calcSelection = 8;
    s.calcExtraCount = 2;
    // With the curve switched off, sections that obey this setting end after their page and need
    // no answers for it.
    s.forecastGraph = 0;
  }

  numidor::testing::FakePromptKit fake_;
  std::unique_ptr<Numidor> n_ = std::make_unique<Numidor>();
  gfx::Context* ctx_ = nullptr;
};

// The interval 150 to 250 scores draws 151 to 250. The pass on 250 only makes a proposal, so slot
// text 251 must stay empty.
TEST_F(ForecastFamilySections, ComparisonThenEngine) {
  settings(Game::euro, DrawFileKind::euro, 260, 150, 250);
  fake_.answers = {"1"};  // "Moteur d'Analyse": OK
  forecastComparison(*n_);
  const auto pages = fake_.titlesOf("HtmlBox");
  ASSERT_EQ(pages, (std::vector<std::string>{"Comparaison des Pronostics ",
                                             "Comparaison pronostics + M.A.P.        "}));
  for (int k = 1; k <= 6; ++k) {
    EXPECT_NE(n_->forecast.historyText(k, 151), "") << k;
    EXPECT_NE(n_->forecast.historyText(k, 250), "") << k;
    EXPECT_EQ(n_->forecast.historyText(k, 251), "") << k;
  }
  // The mode must be back at 0 after a full run, or later sections would still see a comparison
  // under way.
  EXPECT_EQ(n_->forecast.compareMode, 0);
  EXPECT_EQ(n_->forecast.rangeStart, 150);  // the engine leaves the settings alone
  EXPECT_NE(n_->forecast.historyText(engineSlot, 250), "");

  // Cancel at "Moteur d'Analyse": the comparison page only.
  fake_.calls.clear();
  fake_.answers = {"2"};
  forecastComparison(*n_);
  EXPECT_EQ(fake_.titlesOf("HtmlBox").size(), 1u);
}

TEST_F(ForecastFamilySections, GatesAndQuestions) {
  settings(Game::loto, DrawFileKind::loto, 220, 160, 200);
  // With the settings flag at 0 each of the three sections must stop at its message, and each
  // message uses up one queued answer.
  n_->forecastSet = 0;
  fake_.answers = {"1", "1", "1"};
  forecastComparison(*n_);
  forecastBernoulli(*n_);
  selectionForecast(*n_);
  EXPECT_EQ(fake_.titlesOf("MsgBox"), std::vector<std::string>(3, "Réglages pronostics"));

  // Forecast 7 has no gate; the binomial forecast asks S until it fits and
  // always draws its curve.
  fake_.calls.clear();
  forecastFrequencies(*n_);
  EXPECT_EQ(fake_.titlesOf("HtmlBox"), std::vector<std::string>{"Pronostic 7    "});
  n_->forecastSet = 1;
  fake_.calls.clear();
  // 1, 11 and the empty text are turned down and S is asked again; 3 is taken, which makes four
  // questions. 150 then answers "Analyse graphique ".
  fake_.answers = {"1", "11", "", "3", "150", "7"};
  forecastBernoulli(*n_);
  EXPECT_EQ(fake_.titlesOf("InputBox"),
            (std::vector<std::string>{"Nombre de sorties", "Nombre de sorties", "Nombre de sorties",
                                      "Nombre de sorties", "Analyse graphique "}));
  EXPECT_EQ(fake_.titlesOf("HtmlBox"), std::vector<std::string>{"Pronostic Bernoulli"});
  // Unlike the numbered forecasts, the binomial one also scores the pass on rangeEnd, so the
  // interval ending at 200 leaves a text for draw 201.
  EXPECT_NE(n_->forecast.historyText(bernoulliSlot, 201), "");
}

// Whole pages of the sections against their stored copies on fixed
// histories. NUMIDOR_UPDATE_GOLDENS=1 writes them anew.
TEST_F(ForecastFamilySections, GoldenPages) {
  // One section with its game, the answers it will ask for, the title of the one page it must show
  // and the stored page's file name. The comparison is answered with "2", Cancel, so that the
  // engine's page does not follow.
  struct Case {
    Game game;
    DrawFileKind kind;
    void (*section)(Numidor&);
    std::vector<std::string> answers;
    const char* box;
    const char* file;
  } cases[] = {
      {Game::loto,
       DrawFileKind::loto,
       forecastLateNumbers,
       {},
       "Pronostic2 Numéros en retard ",
       "forecast2_loto.html"},
      {Game::euro,
       DrawFileKind::euro,
       forecastMixed,
       {},
       "Pronostic 4 Mixte Forme Ecarts   ",
       "forecast4_euro.html"},
      {Game::euro, DrawFileKind::euro, forecastGapOrder, {}, "Pronostic 6  ", "forecast6_euro.html"},
      {Game::euro, DrawFileKind::euro, forecastFrequencies, {}, "Pronostic 7    ", "forecast7_euro.html"},
      {Game::loto,
       DrawFileKind::loto,
       forecastBernoulli,
       {"4", "100", "7"},
       "Pronostic Bernoulli",
       "bernoulli_loto.html"},
      {Game::euro,
       DrawFileKind::euro,
       forecastComparison,
       {"2"},
       "Comparaison des Pronostics ",
       "comparison_euro.html"},
  };
  for (const Case& c : cases) {
    fake_.calls.clear();
    // Set afresh for each case, because the cases share one Numidor and change its game and
    // history.
    settings(c.game, c.kind, 320, 200, 300);
    fake_.answers.assign(c.answers.begin(), c.answers.end());
    c.section(*n_);
    const auto pages = fake_.titlesOf("HtmlBox");
    ASSERT_EQ(pages, std::vector<std::string>{c.box});
    // The page is taken from the recorded call, since the section has emptied htmlText by the time
    // it returns.
    std::string page;
    for (const auto& call : fake_.calls) {
      if (call.entry == "HtmlBox") page = call.text;
    }
    const std::string path = std::string(NUMIDOR_SOURCE_DIR) + "/numidor/forecasts/testdata/" + c.file;
    // The temporary stream is closed at the end of this statement, so the read below sees the
    // whole new file. In this mode the comparison therefore passes; without it a file that can't
    // be opened reads as empty and fails.
    if (std::getenv("NUMIDOR_UPDATE_GOLDENS") != nullptr) std::ofstream(path, std::ios::binary) << page;
    std::ifstream in(path, std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    // Compared as a bool so that a mismatch prints the file name and not two whole pages.
    EXPECT_TRUE(page == golden.str()) << c.file << " differs";
    EXPECT_TRUE(n_->htmlText.empty());
  }
}

}  // namespace
}  // namespace numidor::forecasts
