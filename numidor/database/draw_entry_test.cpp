/*
 * Checks hand entry of draws on two levels: the helpers for dates, lines and grid rules by tables
 * of cases, and the interactive sections by running them on a script. The Entry fixture replaces
 * the grids, the date dialog and the message boxes with queues, so a test fills picks, dates and
 * fake.answers before it calls a section, then looks at the grids shown and the history left. The
 * date dialog tests run the real dialog instead, on mouse and key events posted before it starts
 * or, for a late exit, from a second thread.
 */
#include "numidor/database/draw_entry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <thread>

#include "common/num_text.h"
#include "common/synthetic_draws.h"
#include "numidor/core/fake_prompt_kit.h"
#include "platform/gfx/gfx.h"
#include "platform/kit/kit.h"

namespace numidor::database {
namespace {

// The schedule gives the number of days to add, and month lengths and leap years are applied to
// the sum. VENDREDI to MARDI is 4 days, so 31/12/12 gives 35 - 31 = 04/01/13; SAMEDI to LUNDI is 2
// days, so 27/02 gives 29/02 in 2016 but 01/03 in 2015.
TEST(NextDraw, WeekdayAndDateFollowTheSchedule) {
  struct Case {
    EntryVariant variant;
    const char* day;
    const char* date;
    const char* nextDay;  // "" when the weekday is unknown
    const char* nextDate;
  };
  // The weekday passed in decides the step even when the calendar disagrees: 27/02/2015 was a
  // Friday, yet SAMEDI moves it by 2 days. The 28/12/99 row makes the two-digit year wrap to 00.
  const Case cases[] = {
      {EntryVariant::euro, "MARDI", "30/04/13", "VENDREDI", "03/05/13"},
      {EntryVariant::euro, "VENDREDI", "31/12/12", "MARDI", "04/01/13"},
      {EntryVariant::euro, "VENDREDI", "28/12/99", "MARDI", "01/01/00"},
      {EntryVariant::euro, "MARDI", "26/02/19", "VENDREDI", "01/03/19"},
      {EntryVariant::euro, "VENDREDI", "26/06/04", "MARDI", "30/06/04"},
      {EntryVariant::euro, "MARDI", "29/12/09", "VENDREDI", "01/01/10"},
      {EntryVariant::loto, "SAMEDI", "30/12/2023", "LUNDI", "01/01/2024"},
      {EntryVariant::loto, "LUNDI", "31/12/2012", "MERCREDI", "02/01/2013"},
      {EntryVariant::loto, "SAMEDI", "27/02/2016", "LUNDI", "29/02/2016"},
      {EntryVariant::loto, "SAMEDI", "27/02/2015", "LUNDI", "01/03/2015"},
      {EntryVariant::superloto, "MERCREDI", "28/06/2017", "SAMEDI", "01/07/2017"},
      {EntryVariant::superloto, "VENDREDI", "13/10/2017", "SAMEDI", "14/10/2017"},
      // Weekdays outside the game's schedule: the day is unknown, the day number 00.
      {EntryVariant::loto, "JEUDI", "15/06/2020", "", "00/06/2020"},
      {EntryVariant::euro, "SAMEDI", "15/06/20", "", "00/06/20"},
  };
  for (const Case& c : cases) {
    const NextDraw next = nextDraw(c.day, c.date, c.variant);
    EXPECT_EQ(next.dayKnown, c.nextDay[0] != '\0') << c.date;
    EXPECT_EQ(next.day, c.nextDay) << c.date;
    EXPECT_EQ(next.date, c.nextDate) << c.day << " " << c.date;
  }
}

TEST(DrawLine, ShowsTheDrawAsEachGameHoldsIt) {
  DrawHistory h;
  // Index 0 is unused, 1 to 5 are the numbers, 6 and 7 the stars. Loto reads 6 as the chance
  // number and ignores 7, so the 9 is missing from its line.
  h.draws[812].balls = {0, 3, 17, 22, 40, 48, 2, 9};
  EXPECT_EQ(drawLine(h, EntryVariant::euro, 812), "Tirage  812. 3. 17. 22. 40. 48.Etoiles  2. 9");
  EXPECT_EQ(drawLine(h, EntryVariant::loto, 812), "Tirage  812. 3. 17. 22. 40. 48.N°Chance  2");
  h.draws[812].balls[6] = 0;  // a second draw
  // A chance number of 0 drops both the word Tirage and the chance part. Number texts carry a
  // leading blank, hence the one that opens the line.
  EXPECT_EQ(drawLine(h, EntryVariant::superloto, 812), " 812. 3. 17. 22. 40. 48");
}

TEST(DialogDate, DayAndMonthOnTwoDigitsAndTheYearOfTheGame) {
  EXPECT_EQ(dialogDate("5", "3", "2019", true), "05/03/19");
  EXPECT_EQ(dialogDate("5", "3", "2019", false), "05/03/2019");
  EXPECT_EQ(dialogDate("12", "11", "2024", false), "12/11/2024");
}

TEST(EntryVariant, UnexpectedFlagsFallBackToEuromillion) {
  EXPECT_EQ(entryVariant(gameParams(Game::euro2004)), EntryVariant::euro);
  EXPECT_EQ(entryVariant(gameParams(Game::loto)), EntryVariant::loto);
  EXPECT_EQ(entryVariant(gameParams(Game::superloto)), EntryVariant::superloto);
  EXPECT_EQ(entryVariant(gameParams(Game::none)), EntryVariant::euro);
}

// Masks of ticked cells.
std::uint64_t cells(std::initializer_list<int> ticked) {
  std::uint64_t m = 0;
  // Cell c is bit c - 1, so cells({1, 3}) is 1 + 4 = 5, and cell 50 needs bit 49: the 1 must be 64
  // bits wide before the shift. The mask keeps no order of ticking.
  for (int c : ticked) m |= std::uint64_t{1} << (c - 1);
  return m;
}

struct ShownGrid {
  std::string prompt;
  int cells = 0;
  int columns = 0;
  int promptSize = 0;
};

// The script is checked both ways: a pick or date asked beyond its queue fails on the spot, and
// one left over fails in TearDown. A test therefore also fixes how many times the section asks.
class Entry : public ::testing::Test {
 protected:
  void SetUp() override {
    n.instantWaits = true;
    n.promptKit = fake.table();
    hooks.screen = [this](PickerRecords&) { ++screens; };
    hooks.pick = [this](PickerRecords& p) {
      // Recorded before the queue is looked at, so grids also holds a grid for which no pick was
      // left.
      grids.push_back({p.pickerBox.prompt, p.pickerGrid.cellCount, p.pickerGrid.columns, p.pickerBox.promptSize});
      if (picks.empty()) {
        ADD_FAILURE() << "no pick left for " << p.pickerBox.prompt;
        return std::uint64_t{0};
      }
      const std::uint64_t m = picks.front();
      picks.pop_front();
      return m;
    };
    // The return type is written out because the lambda returns both std::nullopt and an optional,
    // from which no single type could be deduced.
    hooks.askDate = [this]() -> std::optional<DateAnswer> {
      ++datesAsked;
      if (dates.empty()) {
        ADD_FAILURE() << "no date left";
        return std::nullopt;
      }
      const std::optional<DateAnswer> d = dates.front();
      dates.pop_front();
      return d;
    };
  }
  void TearDown() override {
    EXPECT_TRUE(picks.empty()) << picks.size() << " picks left";
    EXPECT_TRUE(fake.answers.empty()) << fake.answers.size() << " answers left";
    EXPECT_TRUE(dates.empty()) << dates.size() << " dates left";
  }
  // Replaces the game and the whole history but not the queues, grids or counters, so a test with
  // a second part clears grids itself where it counts them.
  void load(Game game, DrawFileKind kind, int count) {
    n.game = gameParams(game);
    n.history = syntheticHistory(kind, count, 17);
  }

  testing::FakePromptKit fake;
  Numidor n;
  GridHooks hooks;
  std::deque<std::uint64_t> picks;
  std::deque<std::optional<DateAnswer>> dates;  // answers of the date dialog
  std::vector<ShownGrid> grids;
  int screens = 0;
  int datesAsked = 0;
};

// The two wrong counts are handled differently: six numbers go back to the start, grid screen
// included, while three stars bring back the star grid alone. Answer 7 is No and ends the section;
// 6 would start another entry.
TEST_F(Entry, EuromillionDrawAfterWrongCounts) {
  load(Game::euro, DrawFileKind::euro, 20);
  const int n0 = n.history.drawCount;
  const NextDraw next = nextDraw(n.history.draw(n0).day, n.history.draw(n0).date, EntryVariant::euro);
  picks = {cells({1, 2, 3, 4, 5, 6}), cells({50, 7, 33, 12, 1}), cells({1, 2, 3}), cells({12, 4})};
  fake.answers = {"7"};
  runManualEntry(n, hooks);

  EXPECT_EQ(screens, 2);  // six numbers start the whole entry again
  ASSERT_EQ(grids.size(), 4u);
  const std::string prompt = " Saisie du  tirage du " + next.day + " " + next.date + "  N°" +
                             numText(float(n0 + 1)) + " cochez les 5 numéros et validez";
  EXPECT_EQ(grids[0].prompt, prompt);
  EXPECT_EQ(grids[1].prompt, prompt);
  EXPECT_EQ(grids[0].cells, 50);
  EXPECT_EQ(grids[0].promptSize, 20);
  EXPECT_EQ(grids[2].prompt, "Les Etoiles");
  EXPECT_EQ(grids[2].cells, 12);
  EXPECT_EQ(grids[3].columns, 3);

  ASSERT_EQ(n.history.drawCount, n0 + 1);
  const DrawRecord& r = n.history.draw(n0 + 1);
  EXPECT_EQ(r.day, next.day);
  EXPECT_EQ(r.date, next.date);
  // Numbers are stored in rising order whatever the order of ticking: 50, 7, 33, 12, 1 becomes 1,
  // 7, 12, 33, 50, and the stars 12, 4 become 4, 12.
  const std::array<float, 8> balls = {0, 1, 7, 12, 33, 50, 4, 12};
  EXPECT_EQ(r.balls, balls);
  // One message in all: a wrong count is answered by showing a grid again, without a box.
  ASSERT_EQ(fake.calls.size(), 1u);
  EXPECT_EQ(fake.calls[0].title, "N'oubliez pas de sauvegarder après Saisie ");
  EXPECT_EQ(fake.calls[0].text, "Souhaitez vous saisir un nouveau tirage ? ");
}

TEST_F(Entry, NothingTickedLeavesOrKeepsTheNumbersAsEachGridSays) {
  // Nothing in the number grid: nothing changes.
  load(Game::loto, DrawFileKind::loto, 10);
  const DrawHistory before = n.history;
  // An empty number grid abandons the entry without the closing question, so no answer is queued.
  picks = {0};
  runManualEntry(n, hooks);
  EXPECT_EQ(n.history.drawCount, 10);
  EXPECT_EQ(n.history.draw(10), before.draw(10));

  // Euromillion: five numbers, then nothing and one star in the star grid:
  // it comes back until two are ticked, so the draw can be saved.
  load(Game::euro2004, DrawFileKind::euro, 400);
  n.history.draw(401).balls = {0, 9, 9, 9, 9, 9, 9, 9};  // left from a deleted draw
  picks = {cells({1, 2, 3, 4, 5}), 0, cells({4}), cells({2, 11})};
  fake.answers = {"7"};
  grids.clear();
  runManualEntry(n, hooks);
  EXPECT_EQ(n.history.drawCount, 401);
  // The ticked stars must replace the old 9s; what lies above drawCount is not taken as an answer
  // when the grid comes back empty.
  EXPECT_EQ(n.history.ball(6, 401), 2);
  EXPECT_EQ(n.history.ball(7, 401), 11);
  ASSERT_EQ(grids.size(), 4u);
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(grids[i].prompt, "Les Etoiles");
}

TEST_F(Entry, LotoChanceGridRepeatsAndAYesStartsTheNextDraw) {
  load(Game::loto, DrawFileKind::loto, 10);
  // The chance grid takes exactly one cell: nothing and two cells both bring it back before 10 is
  // accepted. Three entries need just two answers, since the abandoned one ends without a
  // question.
  picks = {cells({5, 4, 3, 2, 1}), 0, cells({2, 3}), cells({10}),  // draw 11
           cells({49, 48, 47, 46, 45}), cells({1}),                // draw 12
           0};                                                    // third entry abandoned
  fake.answers = {"6", "6"};
  runManualEntry(n, hooks);
  ASSERT_EQ(n.history.drawCount, 12);
  EXPECT_EQ(n.history.ball(6, 11), 10);
  EXPECT_EQ(n.history.ball(1, 12), 45);
  // The second entry must step from draw 11, just added, and not from the last draw loaded.
  const NextDraw after11 = nextDraw(n.history.draw(11).day, n.history.draw(11).date, EntryVariant::loto);
  EXPECT_EQ(n.history.draw(12).date, after11.date);
  EXPECT_EQ(n.history.draw(12).day, after11.day);
  EXPECT_EQ(fake.titlesOf("MsgBox")[0], "N'oubliez pas de sauvegarder après Saisie");
  EXPECT_NE(grids.back().prompt.find("N° 13 cochez"), std::string::npos);
}

TEST_F(Entry, SuperlotoFirstAndSecondDrawKeepTheFileRule) {
  load(Game::superloto, DrawFileKind::superloto, 1800);
  ASSERT_TRUE(checkSecondDrawRule(n.history).ok());
  const int n0 = n.history.drawCount;
  // The synthetic history ends on a complete draw; enter draws until one
  // falls on a second-draw day, each with its second draw when it needs one.
  picks = {cells({1, 2, 3, 4, 5}), cells({3}), cells({1, 2, 3, 4, 5, 6}), cells({6, 7, 8, 9, 10})};
  fake.answers = {"7"};
  runManualEntry(n, hooks);
  // One entry adds two records. The six cells ticked in the second-draw grid repeat that grid
  // alone; the first draw and its chance number stay as entered.
  ASSERT_EQ(n.history.drawCount, n0 + 2);
  const DrawRecord& first = n.history.draw(n0 + 1);
  const DrawRecord& second = n.history.draw(n0 + 2);
  EXPECT_EQ(second.day, first.day);
  EXPECT_EQ(second.date, first.date);
  EXPECT_EQ(second.balls[6], 0);
  EXPECT_EQ(second.balls[1], 6);
  EXPECT_EQ(grids[0].prompt.rfind(" Saisie du 1er tirage du " + first.day + " " + first.date, 0), 0u);
  EXPECT_EQ(grids[2].prompt, " Saisie du 2eme tirage du " + first.day + " " + first.date + "  N°" +
                                 numText(float(n0 + 2)) + " cochez les 5 numéros et validez");
  EXPECT_EQ(grids[3].prompt, grids[2].prompt);  // six numbers: the same grid again
  EXPECT_TRUE(isSecondDrawDay(first.day));
  EXPECT_TRUE(checkSecondDrawRule(n.history).ok()) << checkSecondDrawRule(n.history).message;

  // From 1766 on, a draw of a second-draw day cannot be saved without its
  // second draw: nothing ticked brings the grid back.
  grids.clear();
  picks = {cells({11, 12, 13, 14, 15}), cells({4}), 0, cells({21, 22, 23, 24, 25})};
  fake.answers = {"7"};
  runManualEntry(n, hooks);
  ASSERT_EQ(n.history.drawCount, n0 + 4);
  EXPECT_EQ(n.history.ball(6, n0 + 3), 4);
  EXPECT_EQ(n.history.ball(1, n0 + 4), 21);
  EXPECT_EQ(grids[3].prompt, grids[2].prompt);
}

// Whether a history reads back the same once saved: what the save takes.
bool saveable(const DrawHistory& h) {
  // Only draws 1 to drawCount are written, so a second draw waiting above the count does not make
  // the history complete.
  const std::string bytes = formatDrawFile(h, DrawFileKind::superloto, 1, h.drawCount);
  return checkReadsBack(bytes, h, DrawFileKind::superloto, 1, h.drawCount, superlotoFileName).ok();
}

TEST_F(Entry, SuperlotoSecondDrawGridIsOfferedExactlyWhereTheSaveTakesIt) {
  struct Case {
    int k;  // index of the new first draw
    const char* day;
    SecondDrawGrid grid;
  };
  // A second draw would go to k + 1. That is why LUNDI differs between 1764 and 1765: in the
  // latter case k + 1 is already 1766.
  const Case cases[] = {
      {1764, "LUNDI", SecondDrawGrid::optional}, {1765, "LUNDI", SecondDrawGrid::none},
      {1765, "VENDREDI", SecondDrawGrid::optional}, {1766, "SAMEDI", SecondDrawGrid::required},
      {1766, "VENDREDI", SecondDrawGrid::optional}, {1767, "MERCREDI", SecondDrawGrid::required},
      {1767, "JEUDI", SecondDrawGrid::optional},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.k << " " << c.day);
    ASSERT_EQ(secondDrawGrid(c.k, c.day), c.grid);
    // A history of plain Sunday draws: the entry asks the new draw's day.
    n.game = gameParams(Game::superloto);
    n.history = DrawHistory{};
    // Fills draws 1 to k - 1, so that the entry appends at k. DIMANCHE is off the schedule, which
    // makes the entry ask for the date and lets the table choose the weekday; the chance number 6
    // keeps these records first draws.
    for (int i = 1; i < c.k; ++i) {
      DrawRecord d;
      d.day = "DIMANCHE";
      d.date = "01/03/2020";
      d.balls = {0, 1, 2, 3, 4, 5, 6, 0};
      ASSERT_TRUE(appendDraw(n.history, d).ok());
    }
    const DrawHistory before = n.history;

    // Without a second draw: nothing ticked where the grid is shown.
    grids.clear();
    dates = {DateAnswer{c.day, "2", "3", "2020"}};
    picks = {cells({1, 2, 3, 4, 5}), cells({9})};
    // An optional grid takes an empty pick as no second draw and ends the entry without the
    // closing question, so no answer is queued for it. A required grid comes back after the empty
    // pick, and five numbers must follow.
    if (c.grid == SecondDrawGrid::optional) picks.push_back(0);
    if (c.grid == SecondDrawGrid::required) picks.insert(picks.end(), {0, cells({6, 7, 8, 9, 10})});
    if (c.grid == SecondDrawGrid::none) fake.answers = {"7"};
    if (c.grid == SecondDrawGrid::required) fake.answers = {"7"};
    runManualEntry(n, hooks);
    // The numbers and the chance number take two grids; the second draw adds one when optional,
    // two when required and none otherwise, giving 3, 4 or 2.
    EXPECT_EQ(grids.size(), 2u + (c.grid == SecondDrawGrid::optional ? 1 : 0) +
                                (c.grid == SecondDrawGrid::required ? 2 : 0));
    EXPECT_EQ(n.history.draw(c.k).day, c.day);
    EXPECT_EQ(n.history.draw(c.k).date, "02/03/2020");
    EXPECT_EQ(n.history.drawCount, c.k + (c.grid == SecondDrawGrid::required ? 1 : 0));
    EXPECT_TRUE(saveable(n.history)) << "what the entry made";

    // The two shapes the entry may or may not make, as the save sees them.
    DrawHistory without = before;
    // Both shapes are built from the history as it was before the entry, so the save check is put
    // to each of them whatever the entry chose.
    ASSERT_TRUE(appendDraw(without, n.history.draw(c.k)).ok());
    DrawHistory with = without;
    DrawRecord second = n.history.draw(c.k);
    second.balls = {0, 6, 7, 8, 9, 10, 0, 0};
    ASSERT_TRUE(appendDraw(with, second).ok());
    // Ties the grid rule to the save: none means that a second draw is refused, required that its
    // absence is, and optional that both shapes pass.
    EXPECT_EQ(saveable(with), c.grid != SecondDrawGrid::none);
    EXPECT_EQ(saveable(without), c.grid != SecondDrawGrid::required);
  }
}

TEST_F(Entry, AnOffScheduleWeekdayAsksTheNewDrawsDayAndDate) {
  struct Case {
    Game game;
    DrawFileKind kind;
    const char* lastDay;
    const char* date;  // of the new draw
  };
  // LUNDI is a Loto day but not a Euromillion one, and "Choisir le jour" is what the dialog's list
  // shows before a choice. Both must count as weekdays off the schedule.
  const Case cases[] = {
      {Game::loto, DrawFileKind::loto, "JEUDI", "14/03/2024"},
      {Game::loto, DrawFileKind::loto, "Choisir le jour", "14/03/2024"},
      {Game::euro, DrawFileKind::euro, "JEUDI", "14/03/24"},
      {Game::euro, DrawFileKind::euro, "LUNDI", "14/03/24"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << gameName(c.game) << " after " << c.lastDay);
    load(c.game, c.kind, 30);
    n.history.draw(30).day = c.lastDay;
    // "Sortir": nothing changes and no grid is shown.
    const DrawHistory before = n.history;
    grids.clear();
    dates = {std::nullopt};
    runManualEntry(n, hooks);
    EXPECT_EQ(n.history.drawCount, 30);
    // The whole array is compared, so a draw written above drawCount would show too.
    EXPECT_EQ(n.history.draws, before.draws);
    EXPECT_TRUE(grids.empty());

    dates = {DateAnswer{"JEUDI", "14", "3", "2024"}};
    // Euromillion ends with a grid of two stars, Loto with one chance number.
    picks = {cells({1, 2, 3, 4, 5}), c.game == Game::euro ? cells({1, 2}) : cells({3})};
    fake.answers = {"7"};
    runManualEntry(n, hooks);
    ASSERT_EQ(n.history.drawCount, 31);
    EXPECT_EQ(n.history.draw(31).day, "JEUDI");
    EXPECT_EQ(n.history.draw(31).date, c.date);
    EXPECT_NE(grids[0].prompt.find("JEUDI " + std::string(c.date) + "  N° 31"), std::string::npos)
        << grids[0].prompt;
    const std::string bytes = formatDrawFile(n.history, c.kind, 1, 31);
    EXPECT_TRUE(checkReadsBack(bytes, n.history, c.kind, 1, 31, "f").ok());
  }
  // Four rows, each run once with the dialog left and once with an answer: 4 x 2 = 8.
  EXPECT_EQ(datesAsked, 8);
}

TEST_F(Entry, TheSecondDrawKeptAfterTheCountComesBeforeTheNewDraw) {
  load(Game::superloto, DrawFileKind::superloto, 1800);
  // As loaded from a file whose count ends on a first draw: its second draw
  // sits just above the count.
  n.history.drawCount -= 1;
  const int n0 = n.history.drawCount;
  ASSERT_TRUE(secondDrawFollows(n.history, n0));
  const DrawRecord kept = n.history.draw(n0 + 1);
  picks = {cells({1, 2, 3, 4, 5}), cells({3}), cells({6, 7, 8, 9, 10})};
  fake.answers = {"7"};
  runManualEntry(n, hooks);
  // The kept second draw is counted at n0 + 1, the new first draw goes to n0 + 2 and its own
  // second draw to n0 + 3. Placing the new draw at n0 + 1 would overwrite the kept one.
  ASSERT_EQ(n.history.drawCount, n0 + 3);
  EXPECT_EQ(n.history.draw(n0 + 1), kept);
  EXPECT_EQ(n.history.ball(1, n0 + 2), 1);
  EXPECT_NE(grids[0].prompt.find("N°" + numText(float(n0 + 2))), std::string::npos) << grids[0].prompt;
  EXPECT_TRUE(saveable(n.history));

  // Nothing ticked: the history stays as it was, second draw uncounted.
  load(Game::superloto, DrawFileKind::superloto, 1800);
  n.history.drawCount -= 1;
  const DrawHistory before = n.history;
  picks = {0};
  // The kept draw is counted only with an accepted entry; an abandoned one must not raise
  // drawCount.
  runManualEntry(n, hooks);
  EXPECT_EQ(n.history.drawCount, before.drawCount);
  EXPECT_EQ(n.history.draws, before.draws);
}

TEST_F(Entry, NoEntryInTheMergedGameWhileItsMergeIsRefused) {
  // With 377 draws the next would be 378, the number the message must name. The refusal comes
  // before any grid.
  load(Game::euro2004, DrawFileKind::euro, 377);
  n.saveBaseline.mergeRefused = true;
  fake.answers = {"1"};
  runManualEntry(n, hooks);
  EXPECT_EQ(n.history.drawCount, 377);
  ASSERT_EQ(fake.calls.size(), 1u);
  EXPECT_EQ(fake.calls[0].style, 16);
  EXPECT_NE(fake.calls[0].text.find("378"), std::string::npos);
  EXPECT_TRUE(grids.empty());
}

TEST_F(Entry, AFullHistoryTakesNoMoreDraws) {
  n.game = gameParams(Game::loto);
  // No date or pick is queued, so the limit must stop the entry before it asks for either.
  n.history.drawCount = drawCapacity;
  fake.answers = {"1"};
  runManualEntry(n, hooks);
  EXPECT_EQ(n.history.drawCount, drawCapacity);
  EXPECT_TRUE(grids.empty());
  EXPECT_EQ(fake.calls.size(), 1u);
}

TEST_F(Entry, ModificationAsksAgainForABadDrawOrCount) {
  load(Game::euro, DrawFileKind::euro, 30);
  const DrawRecord untouched = n.history.draw(12);
  // In order: 0, an empty text and 31 are refused as draw numbers, 12 is taken and 6 confirms it.
  // The four numbers then send the section back to the draw number, hence the second 12 and 6; the
  // last 7 declines another modification.
  fake.answers = {"0", "", "31", "12", "6", "12", "6", "7"};
  // 4 numbers: the draw number again; then 5 numbers, no star, 3 stars, 2 stars.
  picks = {cells({1, 2, 3, 4}), cells({44, 3, 20, 1, 50}), 0, cells({1, 2, 3}), cells({11, 2})};
  runDrawModification(n, hooks);
  const std::vector<std::string> titles = fake.titlesOf("InputBox");
  EXPECT_EQ(titles.size(), 5u);
  EXPECT_EQ(fake.calls[0].text, "Numéro de tirage à modifier  < ou égal à  30");
  EXPECT_EQ(fake.calls[4].title, "Modification tirage");
  EXPECT_EQ(grids[0].prompt, " Saisie pour modification du tirage N° 12 cochez les 5 numéros et validez");
  EXPECT_EQ(grids[0].promptSize, 18);
  EXPECT_EQ(grids[2].prompt, "Les Etoiles");
  const std::array<float, 8> balls = {0, 1, 3, 20, 44, 50, 2, 11};
  EXPECT_EQ(n.history.draw(12).balls, balls);
  // A correction rewrites the numbers and leaves the date of the draw alone.
  EXPECT_EQ(n.history.draw(12).date, untouched.date);
  EXPECT_EQ(fake.calls.back().text, "Souhaitez vous Modifier un nouveau tirage ?  ");
}

TEST_F(Entry, ModificationOfSuperlotoFirstAndSecondDraws) {
  load(Game::superloto, DrawFileKind::superloto, 1800);
  // Looks for a draw whose weekday requires a second one; the check of ball 6 on t + 1 then
  // confirms that the two form a pair.
  int t = secondDrawStart;
  while (!isSecondDrawDay(n.history.draw(t).day)) ++t;
  ASSERT_EQ(n.history.ball(6, t + 1), 0);

  // A first draw: its numbers, its chance number, then its second draw t + 1.
  fake.answers = {std::to_string(t), "6", "6", std::to_string(t + 1), "6", "7"};
  // Starting from the first draw shows three grids, the last one for t + 1. Choosing t + 1
  // directly shows one, with no chance grid.
  picks = {cells({1, 2, 3, 4, 5}), cells({7}), cells({10, 20, 30, 40, 49}),
           cells({5, 6, 7, 8, 9})};  // then the second draw chosen directly
  runDrawModification(n, hooks);
  ASSERT_EQ(grids.size(), 4u);
  EXPECT_EQ(grids[1].prompt, "Numéro Chance");
  EXPECT_EQ(grids[2].prompt, " Saisie pour modification du 2eme tirage N°" + numText(float(t + 1)) +
                                 " cochez les 5 numéros et validez");
  EXPECT_EQ(grids[3].prompt, grids[2].prompt);
  EXPECT_EQ(n.history.ball(6, t), 7);
  EXPECT_EQ(n.history.ball(1, t + 1), 5);
  // Must stay 0, or t + 1 would read as a first draw.
  EXPECT_EQ(n.history.ball(6, t + 1), 0);
  EXPECT_TRUE(checkSecondDrawRule(n.history).ok());

  // A first draw followed by another first draw gets no second-draw grid.
  grids.clear();
  const DrawRecord next = n.history.draw(11);
  fake.answers = {"10", "6", "7"};
  picks = {cells({1, 2, 3, 4, 5}), cells({7})};
  runDrawModification(n, hooks);
  EXPECT_EQ(grids.size(), 2u);
  EXPECT_EQ(n.history.draw(11), next);
}

TEST_F(Entry, MergedEuromillionKeepsItsDeliveredDraws) {
  load(Game::euro2004, DrawFileKind::euro, 400);
  fake.answers = {"378", "1", "379", "2"};  // 378 is asked again; No at the question
  runDrawModification(n, hooks);
  // Four calls for four answers: the section gets as far as the question for 379, and the 2 given
  // there stops it before a grid.
  EXPECT_EQ(fake.calls.size(), 4u);
  EXPECT_TRUE(grids.empty());
}

// Gives each test its own graphics context and an empty kit. Posted events wait in the queue until
// the dialog runs, so a test acts first and calls runDateDialog afterwards.
class DateDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx = gfx::createContext();
    gfx::openScreen(1200, 620);
    kit::aKReset();
  }
  void TearDown() override {
    kit::aKReset();
    gfx::destroyContext(ctx);
  }
  static void click(const kit::Rect& r) {
    const int x = (r.x1 + r.x2) / 2, y = (r.y1 + r.y2) / 2;
    gfx::postMouseEvent({x, y, 1});
    gfx::postMouseEvent({x, y, 0});
  }
  // Opens the list and clicks on its item `index` (from 0): the list opens
  // under its box, one row of 18 pixels an item.
  static void chooseItem(const kit::Rect& list, int index) {
    click(list);
    // Aims at the middle of the row: item 6 lies 2 + 6 * 18 + 9 = 119 pixels below the box. The
    // rectangle passed on has no width or height, so its centre is the point itself.
    const int y = list.y2 + 2 + index * 18 + 9;
    click({list.x1 + 5, y, list.x1 + 5, y});
  }
  // Runs the dialog while "Sortir" is clicked a while later: what was queued
  // before is done first.
  static std::optional<DateAnswer> runUntilLeft(const DateDialog& d) {
    // Read before the thread starts, so the thread works from a copy and does nothing but post
    // events.
    const kit::Rect leave = kit::aKObjectRect(kit::kButton, d.leave);
    std::thread later([leave] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      click(leave);
    });
    std::optional<DateAnswer> a = runDateDialog(d, dialogFirstYear, 2030);
    // The join must come before the return: destroying a thread that is still joinable ends the
    // program.
    later.join();
    return a;
  }
  // A click on a box makes the next key replace its text.
  static void typeInto(const kit::Rect& r, const std::string& text) {
    click(r);
    for (char c : text) gfx::postKey(static_cast<unsigned char>(c));
  }
  gfx::Context* ctx = nullptr;
};

TEST_F(DateDialogTest, ValuesOutOfRangeAreCorrectedBeforeValidation) {
  struct Case {
    const char* day;
    const char* month;
    const char* year;
    DateAnswer expected;
  };
  // A value out of range goes to its default and not to the nearest limit: day 45 and month 13
  // become 1, the years 2099 and 1975 become 2017. The weekday is not compared with the date:
  // 1/1/2017 was a Sunday, yet MARDI stands.
  const Case cases[] = {
      {"45", "0", "2099", {"MARDI", "1", "1", "2017"}},
      {"31", "12", "1990", {"SAMEDI", "31", "12", "1990"}},
      {"7", "13", "1975", {"DIMANCHE", "7", "1", "2017"}},
  };
  for (const Case& c : cases) {
    kit::aKReset();
    const DateDialog d = makeDateDialog();
    // The texts as typed before the pass that sees "Valider".
    kit::aKSetValue(kit::kDropDown, d.weekday, c.expected.weekday);
    kit::aKSetValue(kit::kNumberBox, d.day, c.day);
    kit::aKSetValue(kit::kNumberBox, d.month, c.month);
    kit::aKSetValue(kit::kNumberBox, d.year, c.year);
    // Queued while the button is still disabled, so the dialog has to notice the weekday set above
    // before it handles the click.
    click(kit::aKObjectRect(kit::kButton, d.validate));
    // The fixed last year keeps 2099 out of range whatever the current date.
    const std::optional<DateAnswer> a = runDateDialog(d, dialogFirstYear, 2030);
    ASSERT_TRUE(a.has_value()) << c.day;
    EXPECT_EQ(a->weekday, c.expected.weekday);
    EXPECT_EQ(a->day, c.expected.day) << c.day;
    EXPECT_EQ(a->month, c.expected.month) << c.month;
    EXPECT_EQ(a->year, c.expected.year) << c.year;
  }
}

TEST_F(DateDialogTest, ValidateWaitsForAWeekday) {
  DateDialog d = makeDateDialog();
  EXPECT_FALSE(kit::aKIsEnabled(kit::kButton, d.validate));
  // "Valider" with no weekday chosen is not taken: the dialog goes on until
  // "Sortir".
  click(kit::aKObjectRect(kit::kButton, d.validate));
  // Had the first click been taken, the call would have returned an answer instead of nothing.
  EXPECT_FALSE(runUntilLeft(d).has_value());

  // SAMEDI, the 7th item, chosen from the list, then "Valider".
  kit::aKReset();
  d = makeDateDialog();
  chooseItem(kit::aKObjectRect(kit::kDropDown, d.weekday), 6);
  click(kit::aKObjectRect(kit::kButton, d.validate));
  const std::optional<DateAnswer> a = runDateDialog(d, dialogFirstYear, 2030);
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->weekday, "SAMEDI");
  EXPECT_TRUE(kit::aKIsEnabled(kit::kButton, d.validate));
}

TEST_F(DateDialogTest, ClearPutsTheDefaultsBackAndLeaveEndsWithNothing) {
  DateDialog d = makeDateDialog();
  kit::aKSetValue(kit::kDropDown, d.weekday, "JEUDI");
  typeInto(kit::aKObjectRect(kit::kNumberBox, d.day), "9");
  // Cleared, the weekday is gone again: "Valider" is not taken.
  click(kit::aKObjectRect(kit::kButton, d.clear));
  click(kit::aKObjectRect(kit::kButton, d.validate));
  // The queued steps run in order before the late exit: the 9 is typed, the boxes are cleared, and
  // the click then meets a button disabled again.
  EXPECT_FALSE(runUntilLeft(d).has_value());
  EXPECT_EQ(kit::aKGetValue(kit::kDropDown, d.weekday), "Choisir le jour");
  EXPECT_EQ(kit::aKGetValue(kit::kNumberBox, d.day), "1");
  EXPECT_EQ(kit::aKGetValue(kit::kNumberBox, d.year), "2017");
  EXPECT_FALSE(kit::aKIsEnabled(kit::kButton, d.validate));

  kit::aKReset();
  d = makeDateDialog();
  click(kit::aKObjectRect(kit::kButton, d.leave));
  EXPECT_FALSE(runDateDialog(d, dialogFirstYear, 2030).has_value());
  EXPECT_TRUE(kit::aKDialogClosed(d.dialog));
}

TEST_F(DateDialogTest, SectionWritesTheWeekdayAndDateOfTheDraw) {
  testing::FakePromptKit fake;
  Numidor n;
  n.instantWaits = true;
  n.promptKit = fake.table();
  n.game = gameParams(Game::euro);
  n.history = syntheticHistory(DrawFileKind::euro, 30, 3);
  // The section makes the same dialog on the same screen: learn where it lies.
  const DateDialog shape = makeDateDialog();
  // The rectangles are copies that outlast the reset below; they serve for the dialog the section
  // makes in the same place.
  const kit::Rect validate = kit::aKObjectRect(kit::kButton, shape.validate);
  const kit::Rect list = kit::aKObjectRect(kit::kDropDown, shape.weekday);
  kit::aKReset();
  chooseItem(list, 2);  // MARDI
  // Queued before the section starts. Its prompts are answered by the fake, so these events wait
  // for the dialog.
  click(validate);
  fake.answers = {"31", "5", "7"};  // 31 is no draw: asked again
  dateModification(n);
  // The number boxes were not touched, so their defaults 1, 1 and 2017 are written in the
  // Euromillion form.
  EXPECT_EQ(n.history.draw(5).date, "01/01/17");
  EXPECT_EQ(n.history.draw(5).day, "MARDI");
  ASSERT_EQ(fake.calls.size(), 3u);
  EXPECT_EQ(fake.calls[0].title, "Tirage à modifier" + std::string(62, ' '));
  EXPECT_EQ(fake.calls[0].text, "Numéros de tirage à modifier" + std::string(26, ' '));
  EXPECT_EQ(fake.calls[2].title, "N'oubliez pas de sauvegarder après Saisie" + std::string(20, ' '));
  EXPECT_EQ(fake.calls[2].text, "Souhaitez vous Modifier un nouveau tirage ?" + std::string(28, ' '));
}

}  // namespace
}  // namespace numidor::database
