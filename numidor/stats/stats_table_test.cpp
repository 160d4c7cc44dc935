/*
 * Checks the statistics table from the calculation up to the dialog that shows it. The rows are
 * held against the slow reference computed from the same synthetic history, while medians, sort
 * orders and dialog intervals are held against values worked out by hand. The fixture then drives
 * the whole section with queued mouse and key events and compares the page recorded by a fake
 * prompt kit with one built directly from the calculation functions. A last test counts the markup
 * of a page.
 */
#include "numidor/stats/stats_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "common/synthetic_draws.h"
#include "numidor/core/fake_prompt_kit.h"
#include "numidor/stats/stats_table_reference.h"
#include "numidor/stats/study_sections.h"
#include "numidor/stats/stats_test_support.h"
#include "platform/gfx/gfx.h"
#include "platform/kit/kit.h"

namespace numidor::stats {
namespace {

using testing::contains;
using testing::occurrences;

// Compares whole rows, so one wrong column fails its number. In the first case the interval ends
// at draw 250 of 300: the median still uses all 300 draws, while the other columns stop at 250, so
// mixing up the two limits shows here.
TEST(StatsTable, EveryColumnMatchesTheRules) {
  struct Case {
    DrawFileKind kind;
    Game game;
    int count, first, last;
  } cases[] = {
      {DrawFileKind::euro, Game::euro, 300, 40, 250},
      {DrawFileKind::loto, Game::loto, 120, 1, 120},
      // Before draw 54 no gap is averaged; before 100 the form windows stop at draw 1.
      {DrawFileKind::loto, Game::loto, 120, 10, 50},
  };
  for (const Case& c : cases) {
    const DrawHistory h = syntheticHistory(c.kind, c.count, 5);
    const GameParams g = gameParams(c.game);
    const int numberMax = static_cast<int>(g.numberMax);
    const std::vector<StatsRow> rows = statsRows(h, g, c.first, c.last);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(numberMax));
    for (int n = 1; n <= numberMax; ++n) {
      // Rows come back in number order, so number n stands at index n - 1.
      EXPECT_EQ(rows[static_cast<std::size_t>(n - 1)], reference::rowLiteral(h, numberMax, c.first, c.last, n))
          << "number " << n << " interval " << c.first << ".." << c.last;
    }
  }
}

// The median is read at position floor(k / 2) of the decreasing spacings. With 10 outings the
// spacings are 9..1 and position 5 holds 5; with 11 they are 10..1 and position 5 holds 6. Draws
// 1, 2, 3 give the spacings 1, 1 and position 1.
TEST(StatsTable, MedianSpacing) {
  // Outing draws whose spacings are 1..9 and 1..10 in scrambled order.
  auto drawsOf = [](std::vector<int> spacings) {
    // The first draw can be any number, since only differences count; n spacings make n + 1 outing
    // draws.
    std::vector<int> draws = {3};
    for (int s : spacings) draws.push_back(draws.back() + s);
    return draws;
  };
  struct Case {
    std::vector<int> draws;
    int median;
  } cases[] = {
      {{}, 0},
      {{17}, 0},                                           // once: 0
      {{4, 11}, 7},                                        // one spacing
      {drawsOf({4, 9, 1, 7, 3, 8, 2, 6, 5}), 5},           // 10 outings: 5th largest of 9
      {drawsOf({4, 9, 1, 10, 7, 3, 8, 2, 6, 5}), 6},       // 11 outings: 5th largest of 10
      {{1, 2, 3}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(medianSpacing(c.draws), c.median) << c.draws.size();
}

// Ties are the point of the data: numbers 1 and 3 share 3 outings, 2 and 5 share 5. Descending
// gives 2, 5, 1, 3, 4, which is not ascending read backwards, because the lower number leads in
// both orders.
TEST(StatsTable, SortKeysAndOrders) {
  // Numbers 1..5: outings 3, 5, 3, 0, 5; gaps 2, 0, 7, 7, 1.
  const int outings[] = {3, 5, 3, 0, 5}, gaps[] = {2, 0, 7, 7, 1};
  std::vector<StatsRow> rows;
  for (int n = 1; n <= 5; ++n) {
    // The other columns stay 0, as only the number, outings and gap are sort keys.
    StatsRow r{};
    r[colNumber] = n;
    r[colOutings] = outings[n - 1];
    r[colGap] = gaps[n - 1];
    rows.push_back(r);
  }
  struct Case {
    const char* key;
    const char* order;
    std::vector<int> numbers;
  } cases[] = {
      {"Numéro", "Croissant", {1, 2, 3, 4, 5}},
      {"Numéro", "Décroissant", {5, 4, 3, 2, 1}},
      {"Nbre Sorties", "Croissant", {4, 1, 3, 2, 5}},
      {"Nbre Sorties", "Décroissant", {2, 5, 1, 3, 4}},  // no outing: last
      {"Ecarts", "Croissant", {2, 5, 1, 3, 4}},
      {"Ecarts", "Décroissant", {3, 4, 1, 5, 2}},
      {"Trier par ", "Croissant", {4, 1, 3, 2, 5}},  // nothing chosen: by outings
      {"Nbre Sorties", "", {4, 1, 3, 2, 5}},
  };
  for (const Case& c : cases) {
    std::vector<int> got;
    // The rows are passed by value, so each case sorts from number order again and does not
    // inherit the order of the case before.
    for (const StatsRow& r : sortStatsRows(rows, c.key, c.order)) got.push_back(r[colNumber]);
    EXPECT_EQ(got, c.numbers) << c.key << " " << c.order;
  }
}

// The limits are tried for a history of 100 draws. A first draw of 99 is the highest accepted,
// since the last draw must lie above it; 100 is refused even with an empty last box. For refused
// cases the wanted values are fillers that are not compared.
TEST(StatsTable, DialogInterval) {
  struct Case {
    float first, last;
    bool valid;
    float wantFirst, wantLast;
  } cases[] = {
      {0, 0, true, 1, 100},   {0, 50, true, 1, 50},    {99, 100, true, 99, 100}, {99, 0, true, 99, 100},
      {100, 0, false, 0, 0},  {50, 50, false, 0, 0},   {50, 49, false, 0, 0},    {50, 101, false, 0, 0},
      {-3, 40, false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto got = statsInterval(c.first, c.last, 100);
    ASSERT_EQ(got.has_value(), c.valid) << c.first << " " << c.last;
    // The assertion above has already settled that an empty result was expected, and the optional
    // must not be read then.
    if (!got) continue;
    EXPECT_EQ(got->first, c.wantFirst);
    EXPECT_EQ(got->last, c.wantLast);
  }
}

// Runs the section without a user: each test queues its clicks and keys first and then calls
// statsTable, whose dialog loop consumes them. The object rectangles come from a measuring dialog
// made in SetUp, so the tests hold no coordinates of their own.
class StatsTableSection : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx::createContext();
    gfx::openScreen(1200, 620);
    gfx::clear(gfx::rgb(50, 100, 200));
    kit::aKReset();
    n_ = std::make_unique<Numidor>();
    n_->instantWaits = true;
    n_->promptKit = kit_.table();
    n_->game = gameParams(Game::euro);
    // The draw count has to agree with the count given to the measuring dialog below, since the
    // section builds its dialog from the history's count.
    n_->history = syntheticHistory(DrawFileKind::euro, 150, 9);
    // The section makes the same dialog over the same screen: its objects
    // are where this one puts them.
    const StatsDialog d = makeStatsDialog(150);
    validate_ = kit::aKObjectRect(kit::kButton, d.validate);
    exit_ = kit::aKObjectRect(kit::kButton, d.exit);
    descending_ = kit::aKObjectRect(kit::kRadioButton, d.descending);
    end_ = kit::aKObjectRect(kit::kTextBox, d.end);
    // The rectangles are copies, so they outlive this reset, which comes before the section makes
    // its own dialog.
    kit::aKReset();
  }
  void TearDown() override {
    kit::aKReset();
    gfx::destroyContext(nullptr);
  }
  // A click is two events at the middle of the object, button down and then button up.
  static void click(const kit::Rect& r) {
    const int x = (r.x1 + r.x2) / 2, y = (r.y1 + r.y2) / 2;
    gfx::postMouseEvent({x, y, 1});
    gfx::postMouseEvent({x, y, 0});
  }
  // Built with the section's own functions, so the comparison covers the interval, key and order
  // handed over, not the figures. "Trier par " is the caption of the untouched drop-down and sorts
  // by outings.
  std::string expectedPage(int first, int last, const char* order) const {
    return statsTablePage(sortStatsRows(statsRows(n_->history, n_->game, first, last), "Trier par ", order));
  }

  // Declared before the state that holds its table, so it is destroyed after it.
  numidor::testing::FakePromptKit kit_;
  std::unique_ptr<Numidor> n_;
  kit::Rect validate_, exit_, descending_, end_;
};

TEST_F(StatsTableSection, EmptyBoxesTakeTheWholeHistory) {
  click(validate_);
  statsTable(*n_);
  ASSERT_EQ(kit_.calls.size(), 1u);
  EXPECT_EQ(kit_.calls[0].entry, "HtmlBox");
  EXPECT_EQ(kit_.calls[0].title, "Tableau des Statistiques");
  EXPECT_EQ(kit_.calls[0].style, 1000);
  // Compared inside EXPECT_TRUE, so a failure does not print two whole pages.
  EXPECT_TRUE(kit_.calls[0].text == expectedPage(1, 150, "Croissant"));
  EXPECT_EQ(n_->intervalStart, 1);
  EXPECT_EQ(n_->intervalEnd, 150);
  EXPECT_TRUE(gfx::autoRefresh());
  // The middle of the 1200 x 620 screen, blue in SetUp, must be black: the section clears the
  // screen before showing the page.
  EXPECT_EQ(gfx::getPixel(gfx::screen(), 600, 310), gfx::rgb(0, 0, 0));
}

TEST_F(StatsTableSection, TypedLastDrawAndDescendingOrder) {
  click(descending_);
  // The click on the last-draw box has to precede the keys so that they land there. The first-draw
  // box stays empty and counts as draw 1.
  click(end_);
  for (char c : std::string("80")) gfx::postKey(static_cast<unsigned char>(c));
  click(validate_);
  statsTable(*n_);
  ASSERT_EQ(kit_.calls.size(), 1u);
  EXPECT_TRUE(kit_.calls[0].text == expectedPage(1, 80, "Décroissant"));
  EXPECT_EQ(n_->intervalEnd, 80);
}

TEST_F(StatsTableSection, SortirShowsNothing) {
  // A marker value: leaving the dialog must not touch the stored interval.
  n_->intervalEnd = 33;
  click(exit_);
  statsTable(*n_);
  EXPECT_TRUE(kit_.calls.empty());
  EXPECT_EQ(n_->intervalEnd, 33);
}

// The search is case-sensitive, which separates the "<td>" of the headings from the "<Td>" of the
// data cells: 49 numbers with 13 columns each.
TEST(StatsTablePage, OneRowPerNumberWithEveryColumn) {
  const DrawHistory h = syntheticHistory(DrawFileKind::loto, 120, 4);
  const GameParams g = gameParams(Game::loto);
  const std::string page = statsTablePage(statsRows(h, g, 1, 120));
  EXPECT_EQ(occurrences(page, "</Td><TR>"), 49);
  EXPECT_EQ(occurrences(page, "<Td>"), 49 * 13);
  EXPECT_TRUE(contains(page, "<TR><td>Numero</td><td>Sorties </td><td>Moy S </td><td>Forme100 </td>"));
  // The last heading is followed directly by the row of number 1, so nothing may come between
  // headings and rows.
  EXPECT_TRUE(contains(page, "<td>- Symp </td><TR><Td> 1</Td>"));
  EXPECT_TRUE(page.ends_with("'+Symp' représente les affinités de numéros  ou les numéros qui sortent souvent "
                             "ensemble et inversement pour '- symp'<br> <br> </TABLE><br> <br> "));
}

}  // namespace
}  // namespace numidor::stats
