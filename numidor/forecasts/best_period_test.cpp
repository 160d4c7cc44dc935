/*
 * Checks the best-period search at three levels: the arithmetic of one row, the whole table
 * against other back-tests, and the menu section driven through its dialog. The table is tested
 * with a rule whose result is known in advance, then on real draw files against a plain reference
 * that runs the back-tests separately. The section tests queue mouse and key events before calling
 * bestPeriodSearch, which consumes them, and then read the calls recorded by a fake prompt kit.
 */
#include "numidor/forecasts/best_period.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/synthetic_draws.h"
#include "numidor/core/fake_prompt_kit.h"
#include "numidor/forecasts/forecast_gaps.h"
#include "numidor/forecasts/forecast_rules_test_support.h"
#include "numidor/forecasts/period_search_reference.h"
#include "numidor/stats/stats_test_support.h"
#include "platform/kit/kit.h"

namespace numidor::forecasts {
namespace {

using stats::testing::occurrences;
using testing::euro;
using testing::loto;

// Builds a tally from pairs of row index and count; rows not listed keep the tally's initial
// value.
combotests::RankTally tallyOf(std::initializer_list<std::pair<int, float>> rows) {
  combotests::RankTally t;
  for (auto [row, count] : rows) t.counts[static_cast<std::size_t>(row)] = count;
  return t;
}

TEST(BestPeriod, PeriodFiguresFromATally) {
  struct Case {
    const char* what;
    GameParams game;
    combotests::RankTally tally;
    float score;
    std::array<float, 6> hits;
    int best;
  };
  // The interval used below is 100..110, so each win is worth 10 %. In the first case 3 + 1 + 1
  // wins give 50; rows 2 and 12 add up to 4 wins at two numbers, and row 8 is the one win at four.
  const Case cases[] = {
      // 4 numbers + 1 star is a 4-number win but not a plain row 4.
      {"euro 4+1", euro(), tallyOf({{2, 3}, {8, 1}, {12, 1}}), 50, {0, 0, 4, 0, 1, 0}, 2},
      // Wins with stars only: best 0.
      {"euro stars", euro(), tallyOf({{10, 2}, {6, 1}}), 30, {0, 0, 1, 0, 0, 0}, 0},
      {"euro 5+2", euro(), tallyOf({{15, 1}, {5, 1}, {9, 1}}), 30, {0, 0, 0, 0, 0, 3}, 5},
      // Loto: 5 + chance counts at 5 and wins; chance alone is no win.
      {"loto", loto(), tallyOf({{6, 1}, {7, 4}, {3, 2}}), 30, {0, 0, 0, 2, 0, 1}, 3},
  };
  for (const Case& c : cases) {
    // Period 12 has no part in the figures and only has to come back unchanged.
    const PeriodRow r = periodRow(c.tally, c.game, 12, 100, 110);
    EXPECT_EQ(r.period, 12);
    EXPECT_FLOAT_EQ(r.score, c.score) << c.what;
    for (int m = 2; m <= 5; ++m) EXPECT_EQ(r.hits[static_cast<std::size_t>(m)], c.hits[static_cast<std::size_t>(m)]) << c.what << " " << m;
    EXPECT_EQ(r.bestRank, c.best) << c.what;
  }
}

TEST(BestPeriod, EveryPeriodIsBackTestedAndTabled) {
  const DrawHistory h = syntheticHistory(DrawFileKind::euro, 150, 4);
  // Sees the next draw when the period is even, nothing when it is odd.
  ForecastSpec fc;
  fc.slot = 3;
  fc.ruleLine = "Statistiques du Pronostic test";
  fc.periodPageLine = "<p>Pronostic test<br>";
  // Reading refDraw + 1 makes the five picks certain hits, so every even period must score 100 %
  // and every odd one, with no picks, 0.
  fc.rule = [](const DrawHistory& history, const GameParams&, int refDraw, int period) {
    ForecastPicks p;
    if (period % 2 != 0) return p;
    for (int j = 1; j <= 5; ++j) p.main.push_back(static_cast<int>(history.ball(j, refDraw + 1)));
    return p;
  };
  ForecastState state;
  // The period is passed as 0 because periodTable sets its own. The interval 100..120 tests 20
  // draws, hence 20 wins at five numbers for an even period.
  const std::vector<PeriodRow> rows = periodTable(h, euro(), fc, {100, 120, 0, 5, 2}, state);
  // From 5 to 70 inclusive there are 70 - 5 + 1 = 66 periods.
  ASSERT_EQ(rows.size(), 66u);
  for (const PeriodRow& r : rows) {
    const bool even = r.period % 2 == 0;
    EXPECT_FLOAT_EQ(r.score, even ? 100 : 0) << r.period;
    EXPECT_EQ(r.hits[5], even ? 20 : 0);
    EXPECT_EQ(r.bestRank, even ? 5 : 0);
  }
  EXPECT_EQ(rows.front().period, 5);
  EXPECT_EQ(rows.back().period, 70);
  // The slot holds the last period's back-test (70, even).
  EXPECT_EQ(state.historyText(3, 120), " 5N+ 0E");

  const std::string page = bestPeriodReport(fc, rows, 100, 120, 5);
  EXPECT_EQ(occurrences(page, " tirages précédents</Td>"), 66);
  // The header is compared as one piece, so the doubled blanks that come from numText's own
  // leading blank are fixed here too.
  EXPECT_NE(page.find("<center><font size='+2' color='##040400'><b>Numidor</B></FONT><br><p>Pronostic test<br><br> <br> "
                      "Statistiques du Pronostic test<br> Présentation des scores obtenus pour des périodes de calcul "
                      "Arrière<br> variant de 5 à 70<br> Pour un intervalle de calcul du tirage 100 à  120<br> Pour une "
                      "sélection de  5 numéros<br> <br> <TABLE BORDER=><CAPTION> TABLEAU DES RESULTATS "
                      "</CAPTION><TR><td>Période </td><td>score</td><td>Gain à 2</td><td>Gain à 3</td><td>Gain à "
                      "4</td><td>Gain à 5</td><td>meilleurscore</td><TR>"),
            std::string::npos);
  EXPECT_NE(page.find("<Td> 6 tirages précédents</Td><TD>  100 % </TD><TD>  0 </TD><TD>  0 </TD><TD>  0 </TD><TD>  20 "
                      "</TD><TD>  5 numéros </TD><TR><Td> 7 tirages"),
            std::string::npos);
  EXPECT_EQ(page.substr(page.size() - 20), "<TR><br><br></TABLE>");
}

// On the delivered draw files of each game, the search gives the pages and
// leaves the slot that 66 plain back-tests give: over the whole interval the
// dialog allows, and over a shorter one with an odd selection and three
// extras (forecast 4's odd extra rule).
class DeliveredHistory : public ::testing::TestWithParam<Game> {};

TEST_P(DeliveredHistory, PeriodPagesAndSlotMatchThePlainBackTests) {
  DrawHistory h;
  ASSERT_TRUE(loadGameDraws(NUMIDOR_SOURCE_DIR "/data", GetParam(), h).ok());
  const GameParams g = gameParams(GetParam());
  const int last = h.drawCount;
  // The period fields 45 and 12 must make no difference, since the search replaces them. The
  // second interval needs a file of at least 471 draws for its start to reach 71.
  const BackTestInput inputs[] = {{71, last, 45, 10, g.isEuro == 1 ? 2 : 1}, {last - 400, last - 100, 12, 7, 3}};
  for (int k = 1; k <= 5; ++k) {
    for (const BackTestInput& in : inputs) {
      // Built again for each input because forecastSpec takes the interval and selection as well
      // as the forecast number.
      const ForecastSpec fc = *forecastSpec(k, in);
      ForecastState fast, plain;
      // Both states start with the same old entries, so a difference in what gets cleared shows up
      // as well as one in what gets written.
      for (ForecastState* s : {&fast, &plain}) {
        s->setHistory(k, 3, "old", 1);  // before the interval: cleared
        s->setHistory(k, last, "old", 1);
      }
      const std::vector<PeriodRow> rows = periodTable(h, g, fc, in, fast);
      const std::vector<PeriodRow> want = reference::plainPeriodTable(h, g, fc, in, plain);
      const std::string what = std::string(gameName(GetParam())) + " forecast " + std::to_string(k) + " from " +
                               std::to_string(in.rangeStart);
      // Comparing inside EXPECT_TRUE keeps a failure message down to the game, forecast and start;
      // EXPECT_EQ would print both pages in full.
      EXPECT_TRUE(bestPeriodReport(fc, rows, in.rangeStart, in.rangeEnd, in.selection) ==
                  bestPeriodReport(fc, want, in.rangeStart, in.rangeEnd, in.selection))
          << what;
      EXPECT_EQ(fast.fcHistoryText[static_cast<std::size_t>(k)], plain.fcHistoryText[static_cast<std::size_t>(k)])
          << what;
      EXPECT_EQ(fast.fcHistoryHits[static_cast<std::size_t>(k)], plain.fcHistoryHits[static_cast<std::size_t>(k)])
          << what;
      EXPECT_EQ(fast.fcSuccess[static_cast<std::size_t>(k)], plain.fcSuccess[static_cast<std::size_t>(k)]) << what;
    }
  }
}

// The game name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Games, DeliveredHistory,
                         ::testing::Values(Game::loto, Game::superloto, Game::euro, Game::euro2004),
                         [](const ::testing::TestParamInfo<Game>& info) { return std::string(gameName(info.param)); });

// Runs the menu section on a real drawing context and dialog kit, with only the prompts faked and
// the waits made instant. The history is synthetic, 200 Loto draws, so the default interval is
// 71..200.
class BestPeriodSection : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx::createContext();
    gfx::openScreen(1024, 768);
    kit::aKReset();
    n_->promptKit = fake_.table();
    n_->instantWaits = true;
    n_->game = gameParams(Game::loto);
    n_->history = syntheticHistory(DrawFileKind::loto, 200, 6);
    // Starts at 1 so that the tests can see the search clear it.
    n_->forecastSet = 1;
    // The search dialog does not ask for the extras; they come from this earlier setting.
    n_->forecast.calcExtraCount = 1;
  }
  void TearDown() override {
    kit::aKReset();
    gfx::destroyContext(nullptr);
  }
  // A click is a press followed by a release, queued as two events.
  static void clickAt(int x, int y) {
    gfx::postMouseEvent({x, y, 1});
    gfx::postMouseEvent({x, y, 0});
  }
  // The rectangle comes from a dialog the test built itself. The section builds its own with the
  // same function and the same layout, so the queued click lands on the matching object.
  static void click(int kind, int object) {
    const kit::Rect r = kit::aKObjectRect(kind, object);
    clickAt((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
  }
  // Opens the list and picks item `row` (from 0).
  static void choose(const SearchDialog& d, int row) {
    click(kit::kDropDown, d.choice);
    const kit::Rect r = kit::aKObjectRect(kit::kDropDown, d.choice);
    // List rows are 18 pixels high and start 2 below the box; the 9 aims at the middle of a row.
    // Row 4 is clicked at y2 + 2 + 72 + 9 = y2 + 83.
    clickAt(r.x1 + 10, r.y2 + 2 + row * 18 + 9);
  }

  numidor::testing::FakePromptKit fake_;
  std::unique_ptr<Numidor> n_ = std::make_unique<Numidor>();
};

TEST_F(BestPeriodSection, AChosenForecastGivesOneTableAndClearsTheSettings) {
  const SearchDialog d = makeSearchDialog(n_->history.drawCount);
  choose(d, 4);  // "Pronostic 5"
  click(kit::kNumberBox, d.selection);
  // The box opens with 5; without the backspace the typed 8 would be added to it.
  gfx::postKey('\b');
  gfx::postKey('8');
  click(kit::kButton, d.validate);
  bestPeriodSearch(*n_);
  ASSERT_EQ(fake_.calls.size(), 1u);
  EXPECT_EQ(fake_.calls[0].entry, "HtmlBox");
  EXPECT_EQ(fake_.calls[0].title, "Pronostic 5 Ecarts en forme");
  const std::string& page = fake_.calls[0].text;
  EXPECT_NE(page.find("<p>Pronostic 5 Ecarts en Forme<br>"), std::string::npos);
  EXPECT_NE(page.find("Pour un intervalle de calcul du tirage 71 à  200<br> Pour une sélection de  8 numéros"),
            std::string::npos);
  // Period 30's row is the back-test of forecast 5 with period 30, recounted.
  ForecastState fresh;
  // A separate back-test on a fresh state, so the expected row owes nothing to the tables the
  // search shares between periods.
  const BackTestRun run = backTest(n_->history, n_->game, formGapsSpec(), {71, 200, 30, 8, 1}, fresh, false);
  const PeriodRow want = periodRow(run.tally, n_->game, 30, 71, 200);
  EXPECT_NE(page.find("<Td> 30 tirages précédents</Td><TD> " + numText(want.score) + " % </TD>"), std::string::npos);
  const ForecastState& s = n_->forecast;
  EXPECT_EQ(n_->forecastSet, 0);
  EXPECT_EQ(s.bestPeriodMode, 0);
  EXPECT_EQ(s.calcPeriod, 71);
  EXPECT_EQ(s.calcSelection, 8);
  EXPECT_EQ(s.rangeStart, 71);
  EXPECT_EQ(s.rangeEnd, 200);
  EXPECT_TRUE(n_->htmlText.empty());
}

TEST_F(BestPeriodSection, NoForecastChosenEndsAtTheSettingsMessage) {
  const SearchDialog d = makeSearchDialog(n_->history.drawCount);
  click(kit::kButton, d.validate);
  // Answers the settings message, which is the only prompt expected: no table page may follow it.
  fake_.answers = {"1"};
  bestPeriodSearch(*n_);
  ASSERT_EQ(fake_.calls.size(), 1u);
  EXPECT_EQ(fake_.calls[0].text, "Vous devez régler les pronostics");
  EXPECT_EQ(n_->forecastSet, 0);
  EXPECT_EQ(n_->forecast.bestPeriodMode, 0);
}

// Cancelling must show nothing at all, yet still leave the forecast settings cleared.
TEST_F(BestPeriodSection, SortirLeavesTheSearchModeOff) {
  const SearchDialog d = makeSearchDialog(n_->history.drawCount);
  click(kit::kButton, d.exit);
  bestPeriodSearch(*n_);
  EXPECT_TRUE(fake_.calls.empty());
  EXPECT_EQ(n_->forecastSet, 0);
  EXPECT_EQ(n_->forecast.bestPeriodMode, 0);
}

}  // namespace
}  // namespace numidor::forecasts
