/*
 * Runs the synthesis section from its dialog to its page and compares the text handed to a fake
 * HTML box with a report built from picks computed separately. Each test first makes a dialog of
 * its own to learn where the objects lie, posts clicks and keys for those places, and then calls
 * synthesis(), whose identical dialog consumes the queued events. The events must therefore be
 * posted before the call, in the order a user would make them.
 */
#include "numidor/forecasts/synthesis.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/synthetic_draws.h"
#include "numidor/core/fake_prompt_kit.h"
#include "numidor/forecasts/forecast_compare.h"
#include "platform/gfx/gfx.h"
#include "platform/kit/kit.h"

namespace numidor::forecasts {
namespace {

// The section with its dialog driven by posted clicks and keys.
class SynthesisSection : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx::createContext();
    gfx::openScreen(1200, 620);
    kit::aKReset();
    n_->promptKit = fake_.table();
    n_->instantWaits = true;
    n_->game = gameParams(Game::loto);
    n_->history = syntheticHistory(DrawFileKind::loto, 300, 17);
  }
  void TearDown() override {
    kit::aKReset();
    gfx::destroyContext(nullptr);
  }
  static void click(int kind, int object) {
    // Presses and releases at the centre of the object: a box from x 220 to 240 is hit at 230.
    const kit::Rect r = kit::aKObjectRect(kind, object);
    const int x = (r.x1 + r.x2) / 2, y = (r.y1 + r.y2) / 2;
    gfx::postMouseEvent({x, y, 1});
    gfx::postMouseEvent({x, y, 0});
  }
  // The keys go to the text box clicked last, so a click on it has to come first.
  static void type(const std::string& keys) {
    for (char c : keys) gfx::postKey(c);
  }

  // Declared before n_ and so destroyed after it, because n_ holds the table this object supplies.
  numidor::testing::FakePromptKit fake_;
  std::unique_ptr<Numidor> n_ = std::make_unique<Numidor>();
};

TEST_F(SynthesisSection, TickedForecastsForTheDrawAfterTheOneTyped) {
  const SynthesisDialog d = makeSynthesisDialog(300);
  click(kit::kCheckBox, d.ticks[2]);
  click(kit::kCheckBox, d.ticks[6]);
  click(kit::kTextBox, d.draw);
  type("250");
  click(kit::kButton, d.validate);
  synthesis(*n_);

  // The same forecasts run by hand on draw 250 with period 45 and 5 numbers.
  SynthesisInput expected;
  expected.refDraw = 250;
  expected.period = 45;
  expected.selection = 5;
  expected.ticked[2] = expected.ticked[6] = true;
  // The period and size boxes are left alone in this test, so 45 and 5 are the dialog's starting
  // values; the range is the single draw 250.
  const BackTestInput in{250, 250, 45, 5, 0};
  for (int k : {2, 6}) {
    // A new state for each forecast keeps the expected picks independent of the section's own run.
    ForecastState state;
    expected.picks[static_cast<std::size_t>(k)] =
        backTest(n_->history, n_->game, *forecastSpec(k, in), in, state, true).proposal.main;
  }
  ASSERT_EQ(fake_.titlesOf("HtmlBox"), std::vector<std::string>{"Synthèse Ondrel"});
  EXPECT_EQ(fake_.calls.back().text, synthesisReport(expected, 49));
  EXPECT_EQ(n_->forecast.synthesisMode, 0);
  // The dialog's values stay the working values.
  EXPECT_EQ(n_->forecast.rangeStart, 250);
  EXPECT_EQ(n_->forecast.rangeEnd, 250);
  EXPECT_EQ(n_->forecast.calcExtraCount, 0);
}

// On a full draw table the empty draw box means its last draw: each
// forecast's combination is its rule's on that draw, for the draw after it.
TEST_F(SynthesisSection, AFullTableGivesTheCombinationsForTheDrawAfterItsLast) {
  const struct {
    Game game;
    DrawFileKind kind;
  } games[] = {{Game::loto, DrawFileKind::loto}, {Game::euro, DrawFileKind::euro}};
  for (const auto& g : games) {
    // Forgets the page of the previous game, so that exactly one box is expected for each.
    fake_.calls.clear();
    n_->game = gameParams(g.game);
    n_->history = syntheticHistory(g.kind, drawCapacity, 17);
    ASSERT_EQ(n_->history.drawCount, drawCapacity);
    const SynthesisDialog d = makeSynthesisDialog(drawCapacity);
    for (int k = 1; k <= 6; ++k) click(kit::kCheckBox, d.ticks[static_cast<std::size_t>(k)]);
    click(kit::kButton, d.validate);
    synthesis(*n_);

    SynthesisInput expected;
    expected.refDraw = drawCapacity;
    expected.period = 45;
    expected.selection = 5;
    const BackTestInput in{drawCapacity, drawCapacity, 45, 5, 0};
    for (int k = 1; k <= 6; ++k) {
      expected.ticked[static_cast<std::size_t>(k)] = true;
      std::vector<int> picks = forecastSpec(k, in)->rule(n_->history, n_->game, drawCapacity, 45).main;
      // Shortens to the five numbers asked for; the min keeps a shorter list from being filled up
      // with zeros.
      picks.resize(std::min<std::size_t>(picks.size(), 5));
      ASSERT_FALSE(picks.empty()) << k;
      expected.picks[static_cast<std::size_t>(k)] = picks;
    }
    const int numberMax = static_cast<int>(n_->game.numberMax);
    ASSERT_EQ(fake_.titlesOf("HtmlBox"), std::vector<std::string>{"Synthèse Ondrel"}) << gameName(g.game);
    EXPECT_EQ(fake_.calls.back().text, synthesisReport(expected, numberMax)) << gameName(g.game);
    // Two blanks stand before 5001: one from the sentence and one that numText puts before the
    // number.
    EXPECT_NE(fake_.calls.back().text.find("Calculs réalisés pour le tirage  5001<br> "), std::string::npos);
    EXPECT_NE(fake_.calls.back().text.find("<Td> 1 fois</Td>"), std::string::npos);
  }
}

TEST_F(SynthesisSection, NothingTickedShowsNoPageAndCancelLeaves) {
  SynthesisDialog d = makeSynthesisDialog(300);
  click(kit::kButton, d.validate);  // empty draw box: the last draw
  synthesis(*n_);
  EXPECT_TRUE(fake_.calls.empty());
  EXPECT_EQ(n_->forecast.rangeEnd, 300);
  EXPECT_FALSE(n_->forecast.fcPicks[3].empty());  // the six still ran

  // The section never accepts a draw below 70, so a 7 that is still there shows that cancelling
  // wrote nothing.
  n_->forecast.rangeEnd = 7;
  d = makeSynthesisDialog(300);
  click(kit::kButton, d.cancel);
  synthesis(*n_);
  EXPECT_EQ(n_->forecast.rangeEnd, 7);
}

}  // namespace
}  // namespace numidor::forecasts
