/*
 * Checks the selection forecast against plain recounts of the history and small hand-made draws.
 * The first tests take scores, preferences, shares and the C.T.F choice one at a time; the
 * back-test is then replayed draw by draw through selectionCombination. The last test drives the
 * whole section with scripted clicks and compares its page with one built from a separate
 * back-test, so it relies on the parts tested before it.
 */
#include "numidor/forecasts/forecast_selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/synthetic_draws.h"
#include "numidor/combotests/pick_grids.h"
#include "numidor/core/fake_prompt_kit.h"
#include "numidor/forecasts/forecast_rules_test_support.h"
#include "platform/gfx/gfx.h"

namespace numidor::forecasts {
namespace {

using namespace testing;

// Builds the criteria with just the listed ones ticked; Criteria{} starts with all of them false.
Criteria only(std::initializer_list<Criterion> ticked) {
  Criteria c{};
  for (Criterion k : ticked) c[static_cast<std::size_t>(k)] = true;
  return c;
}

// Gap of a group: the smallest gap among its members that came out, 0 when none did.
int plainGroupGap(const DrawHistory& h, int r, const std::vector<int>& members) {
  // -1 stands for no outing found yet, because 0 is a real gap, that of a number drawn on r.
  int best = -1;
  for (int v : members) {
    // plainGap also gives 0 for a number that never came out, which would win as the smallest gap,
    // so such members are dropped first.
    if (plainOutings(h, 1, r, v, 1, 5) == 0) continue;
    const int gap = plainGap(h, r, v, 1, 5);
    if (best < 0 || gap < best) best = gap;
  }
  return std::max(best, 0);
}

// The four ticked criteria give whole-number points, so the float scores can be compared exactly.
// Parity and primes are left out, which keeps the expected sum to three group gaps and the recent
// outings.
TEST(SelectionForecast, GroupAndFormScoresMatchAPlainRecount) {
  const DrawHistory h = syntheticHistory(DrawFileKind::euro, 200, 21);
  SelectionPreferences prefs;
  const int r = 180;
  const std::vector<float> scores =
      selectionScores(h, euro(), r, only({septaines, dizaines, finales, recentForm}), prefs);
  // One place for each number 1 to 50, plus the unused index 0.
  ASSERT_EQ(scores.size(), 51u);
  for (int v = 1; v <= 50; ++v) {
    std::vector<int> sept, diz, fin;
    for (int u = 1; u <= 50; ++u) {
      if ((u - 1) / 7 == (v - 1) / 7) sept.push_back(u);
      if ((u - 1) / 10 == (v - 1) / 10) diz.push_back(u);
      if (u % 10 == v % 10) fin.push_back(u);
    }
    const int septPoints = v == 50 ? 0 : plainGroupGap(h, r, sept);  // septaine 7 scores nothing
    const float expected = static_cast<float>(septPoints + plainGroupGap(h, r, diz) +
                                              plainGroupGap(h, r, fin) + plainOutings(h, r - 10, r, v, 1, 5));
    EXPECT_EQ(scores[static_cast<std::size_t>(v)], expected) << "number " << v;
  }
}

// Covers both sides of the Loto limit of 15.30612: 50 primes in ten draws, then none. In the
// second case each prime has 1 point, so their order rests on the tie rule, and 17 places leave
// two without a scorer.
TEST(SelectionForecast, PrimesOnlyScoreWhenUnderRepresented) {
  // Ten draws of 2, 3, 5, 7, 11: 50 primes, far above 15.
  DrawHistory h = historyOf(stats::testing::repeated({2, 3, 5, 7, 11}, 10));
  SelectionPreferences prefs;
  EXPECT_EQ(selectionCombination(h, loto(), 10, 5, only({primes}), prefs), (std::vector<int>(5, 0)));
  EXPECT_EQ(prefs.favourPrimes, 0.0f);
  // Ten draws without a prime: the 15 primes take the places, lowest first, then 0.
  h = historyOf(stats::testing::repeated({1, 4, 6, 8, 9}, 10));
  const std::vector<int> combo = selectionCombination(h, loto(), 10, 17, only({primes}), prefs);
  EXPECT_EQ(combo, (std::vector<int>{2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 0, 0}));
}

// Starts from each preference in turn, since a tie must keep whatever was there and one start
// alone could pass by chance.
TEST(SelectionForecast, EuroParityTieKeepsThePreviousPreference) {
  // 25 even balls in 10 draws: the Euromillion expectation exactly.
  std::vector<std::array<int, 5>> mains;
  // Odd t gives three evens (2, 4, 6) and even t gives two (8, 10): 5 x 3 + 5 x 2 = 25.
  for (int t = 0; t < 10; ++t)
    mains.push_back(t % 2 ? std::array<int, 5>{2, 4, 6, 1, 3} : std::array<int, 5>{8, 10, 5, 7, 9});
  const DrawHistory h = historyOf(mains);
  for (float before : {0.0f, 1.0f}) {
    SelectionPreferences prefs{before, 1 - before, 0};
    const std::vector<float> scores = selectionScores(h, euro(), 10, only({parity}), prefs);
    EXPECT_EQ(prefs.favourEven, before);
    EXPECT_EQ(scores[2], before);
    EXPECT_EQ(scores[1], 1 - before);
  }
  // Loto expects 24.4898: 25 evens favour the odd numbers.
  SelectionPreferences prefs{1, 0, 0};
  // The preference starts on even, so the call has to turn it round for the checks to hold.
  selectionScores(h, loto(), 10, only({parity}), prefs);
  EXPECT_EQ(prefs.favourOdd, 1.0f);
  EXPECT_EQ(prefs.favourEven, 0.0f);
}

// The cases cover each remainder of the division by 3: 0 for 6, 1 for 7 and 10, 2 for 5 and 20.
TEST(SelectionForecast, HeatShares) {
  const std::pair<int, std::array<int, 3>> cases[] = {
      {5, {2, 2, 1}}, {6, {2, 2, 2}}, {7, {3, 2, 2}}, {10, {4, 3, 3}}, {20, {7, 7, 6}}};
  for (const auto& [selection, shares] : cases) EXPECT_EQ(heatShares(selection), shares) << selection;
}

// Five places split into 2 hot, 2 warm and 1 cold. The scores are taken from selectionScores
// itself, so the recount bears on the classes and the order, not on the points.
TEST(SelectionForecast, CtfTakesTheBestOfEachHeatClass) {
  const DrawHistory h = syntheticHistory(DrawFileKind::loto, 150, 4);
  SelectionPreferences prefs;
  const int r = 140;
  const Criteria criteria = only({recentForm, dizaines, ctf});
  const std::vector<float> scores = selectionScores(h, loto(), r, criteria, prefs);
  const std::vector<int> combo = selectionCombination(h, loto(), r, 5, criteria, prefs);
  ASSERT_EQ(combo.size(), 5u);
  // Each class's best by score (ties to the lower number), recounted.
  auto best = [&](auto inClass, std::vector<int> skip) {
    // The second pick of a class passes the first in skip, where rankByScore sets its score to 0
    // instead. chosen stays 0 when the class has no scorer.
    int chosen = 0;
    float top = 0;
    for (int v = 1; v <= 49; ++v) {
      if (!inClass(plainGap(h, r, v, 1, 5)) || std::count(skip.begin(), skip.end(), v)) continue;
      if (scores[static_cast<std::size_t>(v)] > top) top = scores[static_cast<std::size_t>(v)], chosen = v;
    }
    return chosen;
  };
  auto hot = [](int g) { return g < 4; };
  auto warm = [](int g) { return g >= 4 && g <= 10; };
  auto cold = [](int g) { return g > 10; };
  const int hot1 = best(hot, {}), warm1 = best(warm, {});
  EXPECT_EQ(combo, (std::vector<int>{hot1, best(hot, {hot1}), warm1, best(warm, {warm1}), best(cold, {})}));
}

// Draws 100 to 120 make 21 passes, both ends included, and each must land in one row of the tally.
TEST(SelectionForecast, BackTestScoresEveryPassAndCtfAloneAsks) {
  const DrawHistory h = syntheticHistory(DrawFileKind::euro, 120, 8);
  ForecastState state;
  SelectionPreferences prefs;
  const SelectionRun run =
      selectionBackTest(h, euro(), 100, 120, 6, only({finales, recentForm}), prefs, state, {});
  float passes = 0;
  for (float c : run.tally) passes += c;
  EXPECT_EQ(passes, 21.0f);
  // The history ends at draw 120, so the last pass has nothing to hit and is stored as 0.
  EXPECT_EQ(state.historyText(selectionSlot, 121), " 0N+ 0E");
  SelectionPreferences replay;
  // Stops before 120 because plainHits needs draw r + 1 to exist. The replay has preferences of
  // its own and takes the same rising order.
  for (int r = 100; r < 120; ++r) {
    const std::vector<int> combo = selectionCombination(h, euro(), r, 6, only({finales, recentForm}), replay);
    EXPECT_EQ(state.historyText(selectionSlot, r + 1),
              numText(static_cast<float>(plainHits(h, r + 1, combo))) + "N+ 0E");
  }

  int asked = 0;
  // C.T.F gives no points by itself, so the first draw already asks. The answer is false on that
  // first call, which ends the run after one question.
  const SelectionRun stopped =
      selectionBackTest(h, euro(), 100, 120, 6, only({ctf}), prefs, state, [&] { return ++asked > 2; });
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(stopped.restart);
  asked = 0;
  // Here the answer is always true: each of the 21 draws asks once and the proposal is left with
  // six zeros.
  const SelectionRun goneOn =
      selectionBackTest(h, euro(), 100, 120, 6, only({ctf}), prefs, state, [&] { return ++asked > 0; });
  EXPECT_EQ(asked, 21);
  EXPECT_EQ(goneOn.proposal, std::vector<int>(6, 0));
  // The Loto game is passed to get its wording. The third space before 121 is the one numText puts
  // before the number.
  const std::string page = selectionReport(loto(), goneOn, 100, 120, 3.5f);
  EXPECT_NE(page.find("Combinaison de numéros pour le tirage   121<br> <br> <br>  0. 0. 0. 0. 0. 0<br> "),
            std::string::npos);
  EXPECT_NE(page.find("le pourcentage de réussite sans N°Chance est de  0<br>"), std::string::npos);
}

// The section with its criteria ticked on the grid by a headless click script.
TEST(SelectionForecastSection, TickedCriteriaMakeTheReport) {
  gfx::createContext();
  gfx::openScreen(1200, 620);
  auto n = std::make_unique<Numidor>();
  numidor::testing::FakePromptKit fake;
  n->promptKit = fake.table();
  n->instantWaits = true;
  n->game = loto();
  n->history = syntheticHistory(DrawFileKind::loto, 300, 6);
  n->forecastSet = 1;
  n->forecast.rangeStart = 200;
  n->forecast.rangeEnd = 300;
  n->forecast.calcSelection = 7;
  n->forecast.forecastGraph = 0;

  // Where the section's grid puts its cells and buttons.
  PickerRecords grid;
  // Repeats the layout steps of the section on separate records; the clicks only land on the right
  // cells while the texts, font size and column count match those of askCriteria.
  combotests::setMainLayout(grid, criterionCount,
                            " Choisissez les options que vous souhaitez retenir pour la sélection", 20);
  grid.pickerGrid.columns = 3;
  const gfx::FontId font = pickerFont(grid.fonts, 20);
  const PickerLayout l =
      layoutPicker(grid.pickerBox, grid.pickerGrid, gfx::textWidth(font, "W"), gfx::fontHeight(font));
  auto at = [](float a, float b) { return std::to_string(static_cast<int>(std::lround((a + b) / 2))); };
  auto cell = [&](int i) {
    return "click " + at(l.cellLeft[i], l.cellRight[i]) + " " + at(l.cellTop[i], l.cellBottom[i]);
  };
  gfx::StartOptions options;
  options.forceHeadless = true;
  options.exitOnClose = false;
  // The script is set before the start and clicks the centres of cells 2 and 6, dizaines and
  // recentForm, then a button. Cells count from 1.
  options.scriptLines = {
      cell(2), cell(6),
      "click " + at(l.buttonLeft[2], l.buttonRight[2]) + " " + at(l.buttonTop, l.buttonBottom)};
  ASSERT_TRUE(gfx::start(options));
  selectionForecast(*n);
  gfx::stop();

  ForecastState state;
  SelectionPreferences prefs;
  // Same draws, interval and criteria on fresh state, so the page expected below does not depend
  // on anything the section left in n.
  const SelectionRun run =
      selectionBackTest(n->history, loto(), 200, 300, 7, only({dizaines, recentForm}), prefs, state, {});
  ASSERT_EQ(fake.titlesOf("HtmlBox"), std::vector<std::string>{"Pronostic par selection de criteres."});
  // With forecastGraph at 0 no curve follows, so the report is the last call the fake recorded.
  EXPECT_EQ(fake.calls.back().text, selectionReport(loto(), run, 200, 300, n->forecast.expectation));
  EXPECT_EQ(n->picker.pickCount, 2);
  gfx::destroyContext(nullptr);
}

}  // namespace
}  // namespace numidor::forecasts
