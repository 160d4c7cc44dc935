// The back-test framework with rules whose hits are known in advance, and
// the sections of forecasts 1 and 5 run with a fake promptkit.
#include "numidor/forecasts/forecast_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "common/synthetic_draws.h"
#include "numidor/combotests/expectation.h"
#include "numidor/core/fake_prompt_kit.h"
#include "numidor/forecasts/forecast_form.h"
#include "numidor/forecasts/forecast_gaps.h"
#include "numidor/forecasts/forecast_late.h"
#include "numidor/forecasts/forecast_mixed.h"
#include "numidor/forecasts/forecast_order.h"
#include "numidor/forecasts/forecast_rules_test_support.h"

namespace numidor::forecasts {
namespace {

using testing::euro;
using testing::loto;

// Proposes the balls of the draw after refDraw (it looks ahead on purpose,
// so every hit is known), extras first in the main list when asked to miss.
ForecastSpec peekSpec(int slot) {
  ForecastSpec s;
  s.slot = slot;
  s.rule = [](const DrawHistory& h, const GameParams& g, int refDraw, int) {
    ForecastPicks p;
    for (int j = 1; j <= 5; ++j) p.main.push_back(static_cast<int>(h.ball(j, refDraw + 1)));
    for (int j = 6; j <= 5 + static_cast<int>(g.extraCount); ++j) p.extra.push_back(static_cast<int>(h.ball(j, refDraw + 1)));
    return p;
  };
  return s;
}

TEST(BackTest, ScoresEveryPassButTheLastAgainstTheNextDraw) {
  struct Case {
    GameParams game;
    DrawFileKind kind;
    int selection, extras;
    const char* text;
    std::vector<int> rows;  // tally rows that hold every scored pass
    float successPerPass;   // wins per scored pass x 100
  };
  const Case cases[] = {
      {euro(), DrawFileKind::euro, 5, 2, " 5N+ 2E", {15}, 100},
      {euro(), DrawFileKind::euro, 3, 1, " 3N+ 1E", {7}, 100},
      {euro(), DrawFileKind::euro, 1, 0, " 1N+ 0E", {1}, 0},  // no prize
      {loto(), DrawFileKind::loto, 5, 1, " 5N+ 1N°C", {6}, 100},
      {loto(), DrawFileKind::loto, 3, 1, " 3N+ 1N°C", {3, 7}, 200},  // counted twice
      {loto(), DrawFileKind::loto, 0, 1, " 0N+ 1N°C", {0, 7}, 100},
  };
  for (const Case& c : cases) {
    const DrawHistory h = syntheticHistory(c.kind, 150, 3);
    ForecastState state;
    state.setHistory(7, 50, "old", 4);  // outside the interval: cleared
    state.setHistory(7, 140, "old", 4);
    const BackTestRun run = backTest(h, c.game, peekSpec(7), {100, 110, 45, c.selection, c.extras}, state, true);
    for (int d = 101; d <= 110; ++d) {
      EXPECT_EQ(state.historyText(7, d), c.text) << c.text << " draw " << d;
      EXPECT_EQ(state.historyHits(7, d), static_cast<float>(c.selection));
    }
    EXPECT_EQ(state.historyText(7, 100), "");
    EXPECT_EQ(state.historyText(7, 111), "");  // the last pass is the proposal
    EXPECT_EQ(state.historyText(7, 50), "");
    EXPECT_EQ(state.historyText(7, 140), "");
    float counted = 0;
    for (int row : c.rows) {
      EXPECT_EQ(run.tally.counts[static_cast<std::size_t>(row)], 10) << c.text << " row " << row;
      counted += run.tally.counts[static_cast<std::size_t>(row)];
    }
    float all = 0;
    for (float v : run.tally.counts) all += v;
    EXPECT_EQ(all, counted) << c.text;
    EXPECT_FLOAT_EQ(run.success, c.successPerPass);
    EXPECT_FLOAT_EQ(state.fcSuccess[7], c.successPerPass);
    // The proposal is the pass on rangeEnd: draw 111's balls, cut.
    EXPECT_EQ(static_cast<int>(run.proposal.main.size()), c.selection);
    EXPECT_EQ(run.proposal.main.empty() ? 0 : run.proposal.main[0], c.selection ? static_cast<int>(h.ball(1, 111)) : 0);
    EXPECT_EQ(static_cast<int>(run.proposal.extra.size()), c.extras);
    EXPECT_EQ(state.fcPicks[7], run.proposal.main);
  }
}

TEST(BackTest, IntervalEdges) {
  const DrawHistory h = syntheticHistory(DrawFileKind::euro, 150, 3);
  ForecastState state;
  // One scored pass: the percentage divides by 1.
  const BackTestRun one = backTest(h, euro(), peekSpec(2), {100, 101, 45, 5, 2}, state, false);
  EXPECT_FLOAT_EQ(one.success, 100);
  EXPECT_EQ(state.historyText(2, 101), " 5N+ 2E");
  EXPECT_TRUE(state.fcPicks[2].empty());  // kept only when asked
  // No scored pass: no percentage to take, 0.
  const BackTestRun none = backTest(h, euro(), peekSpec(2), {120, 120, 45, 5, 2}, state, false);
  EXPECT_EQ(none.success, 0);
  EXPECT_EQ(none.proposal.main.size(), 5u);
  EXPECT_EQ(state.historyText(2, 101), "");
}

TEST(BackTest, ProgressAdvancesOnceAHundredthOfTheInterval) {
  const DrawHistory h = syntheticHistory(DrawFileKind::loto, 500, 3);
  ForecastState state;
  std::vector<float> seen;
  backTest(h, loto(), peekSpec(1), {100, 400, 45, 5, 1}, state, false, [&seen](float p) { seen.push_back(p); });
  ASSERT_EQ(seen.size(), 301u);
  EXPECT_FLOAT_EQ(seen.front(), 1);
  EXPECT_FLOAT_EQ(seen[2], 2);  // every third pass (300 / 100)
  EXPECT_NEAR(seen.back(), 101, 0.01);
  // Shorter than 100 draws: the pie stays at 1 %.
  seen.clear();
  backTest(h, loto(), peekSpec(1), {100, 150, 45, 5, 1}, state, false, [&seen](float p) { seen.push_back(p); });
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1.0f), 51);
}

class ForecastSections : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx_ = gfx::createContext();
    gfx::openScreen(1024, 768);
    n_->instantWaits = true;
    n_->promptKit = fake_.table();
  }
  void TearDown() override {
    gfx::destroyContext(ctx_);
    EXPECT_TRUE(fake_.answers.empty()) << fake_.answers.size() << " answers left";
  }
  void load(Game game, DrawFileKind kind, int count) {
    n_->game = gameParams(game);
    n_->history = syntheticHistory(kind, count, 9);
  }
  void settings(float start, float end, float period, float selection, float extras, float graph) {
    n_->forecastSet = 1;
    ForecastState& s = n_->forecast;
    s.rangeStart = start;
    s.rangeEnd = end;
    s.calcPeriod = period;
    s.calcSelection = selection;
    s.calcExtraCount = extras;
    s.forecastGraph = graph;
  }
  std::vector<numidor::testing::FakeCall> calls(const std::string& entry) const {
    std::vector<numidor::testing::FakeCall> out;
    for (const auto& c : fake_.calls) {
      if (c.entry == entry) out.push_back(c);
    }
    return out;
  }

  numidor::testing::FakePromptKit fake_;
  std::unique_ptr<Numidor> n_ = std::make_unique<Numidor>();
  gfx::Context* ctx_ = nullptr;
};

TEST_F(ForecastSections, TheGateRefusesMissingOrStaleSettings) {
  load(Game::euro, DrawFileKind::euro, 150);
  struct Case {
    float set, start, end;
    void (*section)(Numidor&);
  };
  const Case cases[] = {
      {0, 100, 140, forecastLateGaps},
      {0, 100, 140, forecastFormGaps},
      {1, 100, 151, forecastLateGaps},  // a draw was deleted since the settings
      {1, 100, 151, forecastFormGaps},
      {1, 0, 0, forecastLateGaps},  // "Annuler" at the very first use
  };
  for (const Case& c : cases) {
    fake_.calls.clear();
    settings(c.start, c.end, 45, 5, 2, 0);
    n_->forecastSet = c.set;
    fake_.answers = {"1"};
    c.section(*n_);
    ASSERT_EQ(fake_.calls.size(), 1u);
    EXPECT_EQ(fake_.calls[0].title, "Réglages pronostics");
    EXPECT_EQ(fake_.calls[0].text, "Vous devez régler les pronostics");
  }
}

TEST_F(ForecastSections, CallersGetResultsWithoutAPage) {
  load(Game::loto, DrawFileKind::loto, 200);
  settings(150, 180, 30, 8, 1, 1);
  n_->forecast.compareMode = 1;
  EXPECT_TRUE(runForecastForCaller(*n_, formGapsSpec()));
  EXPECT_TRUE(fake_.calls.empty());
  EXPECT_NE(n_->forecast.historyText(5, 180), "");
  EXPECT_TRUE(n_->forecast.fcPicks[5].empty());
  n_->forecast.synthesisMode = 1;
  runForecastForCaller(*n_, formGapsSpec());
  EXPECT_LE(n_->forecast.fcPicks[5].size(), 8u);
  // Forecast 1 refuses an interval beyond the history and ends the comparison.
  settings(150, 201, 30, 8, 1, 1);
  fake_.answers = {"1"};
  EXPECT_FALSE(runForecastForCaller(*n_, lateGapsSpec()));
  EXPECT_EQ(n_->forecast.compareMode, 0);
  EXPECT_EQ(calls("MsgBox").size(), 1u);
}

// The report of each forecast and game against its stored page.
// NUMIDOR_UPDATE_GOLDENS=1 writes them anew.
TEST_F(ForecastSections, GoldenReports) {
  struct Case {
    Game game;
    DrawFileKind kind;
    void (*section)(Numidor&);
    const char* box;
    const char* file;
  } cases[] = {
      {Game::euro, DrawFileKind::euro, forecastLateGaps, "Pronostic 1 Ecarts en retard ", "forecast1_euro.html"},
      {Game::loto, DrawFileKind::loto, forecastFormGaps, "Pronostic 5 Ecarts en forme  ", "forecast5_loto.html"},
  };
  for (const Case& c : cases) {
    fake_.calls.clear();
    load(c.game, c.kind, 300);
    settings(200, 300, 45, 10, 2, 0);
    c.section(*n_);
    const auto pages = calls("HtmlBox");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].title, c.box);
    EXPECT_EQ(pages[0].style, 800);
    const std::string path = std::string(NUMIDOR_SOURCE_DIR) + "/numidor/forecasts/testdata/" + c.file;
    if (std::getenv("NUMIDOR_UPDATE_GOLDENS") != nullptr) std::ofstream(path, std::ios::binary) << pages[0].text;
    std::ifstream in(path, std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_TRUE(pages[0].text == golden.str()) << c.file << " differs";
    EXPECT_TRUE(n_->htmlText.empty());
  }
}

TEST_F(ForecastSections, ReportProposesTheLastPassForTheNextDraw) {
  load(Game::euro, DrawFileKind::euro, 300);
  settings(200, 300, 45, 10, 2, 0);
  forecastLateGaps(*n_);
  const std::string page = calls("HtmlBox").at(0).text;
  // Independently: the rule on draw 300, cut to 10 numbers and 2 stars.
  ForecastPicks want = lateGapsSpec().rule(n_->history, n_->game, 300, 45);
  want.main.resize(std::min<std::size_t>(want.main.size(), 10));
  std::string line;
  for (std::size_t i = 0; i < want.main.size(); ++i) line += (i ? "." : "") + numText(static_cast<float>(want.main[i]));
  EXPECT_NE(page.find("Combinaison de numéros pour le tirage   301<br> <br> <br> " + line + "<br> <br> "),
            std::string::npos);
  EXPECT_NE(page.find("Sur une Période de calcul de 45<br> Pour un intervalle de calcul du tirage 200 à  300<br> "),
            std::string::npos);
  // The expectation printed is that of 10 numbers and 2 stars, whatever the
  // number of picks.
  EXPECT_NE(page.find("Pour une Espérance Mathématique EM= " + numText(combotests::expectationEuro(10, 2, 50)) + "<br>"),
            std::string::npos);
}

// A full draw table with the interval ending at its last draw: every
// forecast proposes, for the draw after it, the pass on that last draw, and
// still scores it.
TEST_F(ForecastSections, AFullTableProposesThePassOnItsLastDraw) {
  void (*const sections[])(Numidor&) = {forecastLateGaps,   forecastLateNumbers, forecastFormNumbers,
                                         forecastMixed,      forecastFormGaps,    forecastGapOrder};
  const struct {
    Game game;
    DrawFileKind kind;
    int extras;
  } games[] = {{Game::loto, DrawFileKind::loto, 1},
               {Game::superloto, DrawFileKind::superloto, 1},
               {Game::euro, DrawFileKind::euro, 2},
               {Game::euro2004, DrawFileKind::euro, 2}};
  const auto joined = [](const std::vector<int>& picks) {
    std::string line;
    for (std::size_t i = 0; i < picks.size(); ++i) line += (i ? "." : "") + numText(static_cast<float>(picks[i]));
    return line;
  };
  for (const auto& g : games) {
    load(g.game, g.kind, drawCapacity);
    // The synthetic Loto+Superloto history stops one short, where a second
    // draw would not fit: a Friday draw, which has none, fills the table.
    if (n_->history.drawCount < drawCapacity) {
      DrawRecord friday{"VENDREDI", "13/03/2043", {0, 3, 14, 25, 36, 47, 5, 0}};
      ASSERT_TRUE(appendDraw(n_->history, friday).ok());
    }
    const int last = n_->history.drawCount;
    ASSERT_EQ(last, drawCapacity) << gameName(g.game);
    for (int k = 1; k <= 6; ++k) {
      const std::string what = std::string(gameName(g.game)) + " forecast " + std::to_string(k);
      fake_.calls.clear();
      settings(static_cast<float>(last - 60), static_cast<float>(last), 45, 10, static_cast<float>(g.extras), 0);
      const BackTestInput in = workingInput(n_->forecast);
      const ForecastSpec fc = *forecastSpec(k, in);
      // Independently: the rule on the last draw, cut to the settings.
      ForecastPicks want = fc.rule(n_->history, n_->game, last, in.period);
      ForecastPicks before = fc.rule(n_->history, n_->game, last - 1, in.period);
      for (ForecastPicks* p : {&want, &before}) {
        p->main.resize(std::min<std::size_t>(p->main.size(), 10));
        p->extra.resize(std::min<std::size_t>(p->extra.size(), static_cast<std::size_t>(g.extras)));
      }
      ASSERT_FALSE(want.main.empty()) << what;
      sections[k - 1](*n_);
      const auto pages = calls("HtmlBox");
      ASSERT_EQ(pages.size(), 1u) << what;
      const std::string proposal = "Combinaison de numéros pour le tirage  " + numText(static_cast<float>(last + 1)) +
                                   "<br> <br> <br> " + joined(want.main) + "<br> <br> ";
      EXPECT_NE(pages[0].text.find(proposal), std::string::npos) << what;
      const std::string extraLine = (combotests::isEuroGame(n_->game) ? "Combinaison d'Etoiles <br> "
                                                                      : "Combinaison de numéros chance<br> ") +
                                    joined(want.extra) + "<br> ";
      EXPECT_NE(pages[0].text.find(extraLine), std::string::npos) << what;
      // The pass before, scored against the last draw, differs here; it
      // must not stand in for the proposal.
      EXPECT_TRUE(before.main != want.main || before.extra != want.extra) << what;
      EXPECT_NE(n_->forecast.historyText(k, last), "") << what;
      EXPECT_EQ(n_->forecast.historyText(k, last - 60), "") << what;
    }
  }
}

TEST_F(ForecastSections, TheCurveFollowsWhenAskedAndAsksItsLengthUntilItFits) {
  load(Game::euro, DrawFileKind::euro, 300);
  settings(200, 300, 45, 10, 2, 1);
  // Empty (told), 50 and 1001 (asked again), 1000 (drawn), another: 100, then No.
  fake_.answers = {"", "1", "50", "1001", "1000", "6", "100", "7"};
  forecastLateGaps(*n_);
  std::vector<std::string> seen;
  for (const auto& c : fake_.calls) seen.push_back(c.entry + ":" + c.title);
  const std::vector<std::string> want = {
      "HtmlBox:Pronostic 1 Ecarts en retard ", "InputBox:Analyse graphique ", "MsgBox:Info:",
      "InputBox:Analyse graphique ", "InputBox:Analyse graphique ", "InputBox:Analyse graphique ",
      "MsgBox:Nouvelle Courbe ", "InputBox:Analyse graphique ", "MsgBox:Nouvelle Courbe "};
  EXPECT_EQ(seen, want);
  EXPECT_EQ(gfx::imageWidth(gfx::screen()), 960);
  EXPECT_EQ(gfx::imageHeight(gfx::screen()), 640);
}

}  // namespace
}  // namespace numidor::forecasts
