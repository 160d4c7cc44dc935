// Game choices and what the deletion of the newest draw may remove.
#include "numidor/core/game_choice.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/atomic_file.h"
#include "common/num_text.h"
#include "common/synthetic_draws.h"
#include "common/test_folder.h"
#include "numidor/core/draw_database.h"
#include "numidor/core/fake_prompt_kit.h"

namespace numidor {
namespace {

// Checks how many draws drawsToDelete takes off the end of a history, what deleteLastDraw asks and
// changes, and how chooseGame asks, writes and reloads. Histories are built from plain records or
// synthetic draws, and a fake prompt kit answers the boxes from a queue: "6" is Yes, "7" is No and
// "2" is Cancel. The fake also logs the boxes, so titles, styles and texts are compared after the
// call. In these tests a record with a chance of 0 plays the second draw of a day; this helper
// puts the chance at index 6 of balls.
DrawRecord record(const char* day, const char* date, float chance) {
  DrawRecord r;
  r.day = day;
  r.date = date;
  r.balls = {0, 1, 2, 3, 4, 5, chance, 0};
  return r;
}

TEST(DrawsToDelete, ByGameAndNewestDraw) {
  struct Case {
    const char* name;
    Game game;
    int count;
    int expected;
  };
  // For euro2004 the floor lies one draw above euroMergeOffset: at offset + 1 nothing may go, at
  // offset + 2 one draw may. The euro game has no such floor, so a history of 1 can drop to 0.
  const Case cases[] = {
      {"empty history", Game::loto, 0, 0},
      {"loto", Game::loto, 1, 1},
      {"euro2004 keeps one recent draw", Game::euro2004, euroMergeOffset + 1, 0},
      {"euro2004 above it", Game::euro2004, euroMergeOffset + 2, 1},
      {"euro down to its last draw", Game::euro, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto h = std::make_unique<DrawHistory>();
    h->drawCount = c.count;
    // draw() counts from 1, so the loop includes c.count itself. The records are all alike because
    // the cases differ only in game and count.
    for (int i = 1; i <= c.count; ++i) h->draw(i) = record("VENDREDI", "01/05/2026", 3);
    EXPECT_EQ(drawsToDelete(*h, gameParams(c.game)), c.expected);
  }
}

TEST(DrawsToDelete, ASecondDrawGoesWithItsFirstWhereTheFilesJoinThem) {
  struct Case {
    const char* name;
    int base;                          // synthetic Loto+Superloto draws
    std::vector<DrawRecord> appended;  // then these
    Game game;
    int expected;
  };
  const DrawRecord friday = record("VENDREDI", "01/05/2026", 3);
  const DrawRecord fridaySecond = record("VENDREDI", "01/05/2026", 0);
  const DrawRecord saturday = record("SAMEDI", "02/05/2026", 7);
  const DrawRecord saturdaySecond = record("SAMEDI", "02/05/2026", 0);
  // The base decides where the appended pair lands: 1800 puts it at 1801 and 1802, while 1763 puts
  // it at 1764 and 1765, still below 1766. Of these pairs, only the SAMEDI one at 1801 under
  // Game::superloto gives 2.
  const Case cases[] = {
      {"second draw goes with its first", 1800, {saturday, saturdaySecond}, Game::superloto, 2},
      {"first draw of a special weekday on its own", 1800, {friday}, Game::superloto, 1},
      // Kept as a plain record, it can go alone.
      {"second draw after a VENDREDI draw", 1800, {friday, fridaySecond}, Game::superloto, 1},
      {"no second draws before 1766", 1763, {saturday, saturdaySecond}, Game::superloto, 1},
      {"loto game ignores the rule", 1800, {saturday, saturdaySecond}, Game::loto, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto h = std::make_unique<DrawHistory>(syntheticHistory(DrawFileKind::superloto, c.base, 4));
    // A refused append ends the test, since the expected count would then be compared with a
    // different history.
    for (const DrawRecord& d : c.appended) ASSERT_TRUE(appendDraw(*h, d).ok());
    EXPECT_EQ(drawsToDelete(*h, gameParams(c.game)), c.expected);
  }
}

TEST(DrawsToDelete, TheDeliveredSuperlotoHistoryStaysSaveable) {
  auto h = std::make_unique<DrawHistory>();
  ASSERT_TRUE(loadGameDraws(std::filesystem::path(NUMIDOR_SOURCE_DIR) / "data", Game::superloto, *h).ok());
  // Deleting down, step by step, never leaves a history the save refuses.
  for (int step = 0; step < 12; ++step) {
    const int removed = drawsToDelete(*h, gameParams(Game::superloto));
    // With 0 removed, the remaining steps would only check the same history again.
    ASSERT_GE(removed, 1);
    // Deleting here just lowers the count; formatting and reading back then stop at the new last
    // draw.
    h->drawCount -= removed;
    const std::string bytes = formatDrawFile(*h, DrawFileKind::superloto, 1, h->drawCount);
    EXPECT_TRUE(checkReadsBack(bytes, *h, DrawFileKind::superloto, 1, h->drawCount, superlotoFileName).ok())
        << h->drawCount;
  }
}

class Deletion : public ::testing::Test {
 protected:
  // The member initializers run before this body, so n already exists. fake is declared first and
  // is therefore destroyed after n, which holds the table taken from it.
  Deletion() {
    n->promptKit = fake.table();
    n->instantWaits = true;
    n->game = gameParams(Game::superloto);
    n->history = syntheticHistory(DrawFileKind::superloto, 1800, 9);
  }
  testing::FakePromptKit fake;
  std::unique_ptr<Numidor> n = std::make_unique<Numidor>();
};

TEST_F(Deletion, BothDrawsAreNamedBeforeASecondDrawGoesWithItsFirst) {
  const int count = n->history.drawCount;
  // The test needs a history that ends in a pair, so it stops here if the synthetic draws do not
  // provide one.
  ASSERT_TRUE(secondDrawFollows(n->history, count - 1));
  const DrawRecord& first = n->history.draw(count - 1);
  // No has to come first: it leaves the pair in place, so the Yes round is asked about the same
  // two draws.
  for (const char* answer : {"7", "6"}) {
    SCOPED_TRACE(answer);
    fake.calls.clear();
    fake.answers = {answer};
    // Yes leads to a second box, the notice of the deletion, which takes an answer of its own.
    if (std::string(answer) == "6") fake.answers.push_back("6");
    deleteLastDraw(*n);
    ASSERT_GE(fake.calls.size(), 1u);
    EXPECT_EQ(fake.calls[0].title, "Suppression dernier tirage");
    EXPECT_EQ(fake.calls[0].style, 4);
    const std::string& text = fake.calls[0].text;
    // Both numbers are expected with the first draw's day and date, because the two draws of a
    // pair share them.
    EXPECT_NE(text.find("N° " + std::to_string(count) + " (" + first.day + " " + first.date + ")"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("N° " + std::to_string(count - 1) + " (" + first.day + " " + first.date + ")"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("les deux tirages"), std::string::npos) << text;
  }
  // No kept both; Yes took both and says so as usual.
  EXPECT_EQ(n->history.drawCount, count - 2);
  EXPECT_EQ(n->saveBaseline.deleted, 2);
  EXPECT_EQ(fake.titlesOf("MsgBox").back(), "Dernier tirage supprimé");
}

TEST_F(Deletion, OneDrawGoesWithoutTheQuestion) {
  ASSERT_TRUE(appendDraw(n->history, record("VENDREDI", "01/05/2026", 3)).ok());
  const int count = n->history.drawCount;
  fake.answers = {"6"};
  deleteLastDraw(*n);
  EXPECT_EQ(n->history.drawCount, count - 1);
  EXPECT_EQ(n->saveBaseline.deleted, 1);
  // Comparing the whole list also shows that no question came before the notice.
  EXPECT_EQ(fake.titlesOf("MsgBox"), std::vector<std::string>{"Dernier tirage supprimé"});
}

TEST(GameChoice, WritesBaseIniLoadsAndAsksUntilYes) {
  TestFolder folder("game_choice");
  ASSERT_TRUE(writeSyntheticDrawFiles(folder.path, 3, 90, 1770, 40).ok());
  testing::FakePromptKit fake;
  auto n = std::make_unique<Numidor>();
  n->folder = folder.path;
  n->promptKit = fake.table();
  n->instantWaits = true;

  struct Case {
    Game game;
    std::vector<std::string> answers;
    const char* title;  // nullptr: no box
    int draws;
  };
  // No and Cancel both bring the box back, so superloto takes three boxes and loto two, while euro
  // asks nothing. The 418 draws of euro2004 are 378 more than the 40 of euro. A count of -1 skips
  // the check of drawCount.
  const Case cases[] = {
      {Game::euro, {}, nullptr, 40},
      {Game::loto, {"7", "6"}, "Vous avez choisi d'exclure les tirages du superloto des bases de données", 90},
      {Game::euro2004, {"6"}, "Vous avez choisi les tirages Euromillion depuis 2004 dans les Bdd", 418},
      {Game::superloto, {"2", "7", "6"}, "Vous avez choisi d'inclure les tirages du superloto dans les bases de données",
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(gameName(c.game));
    fake.calls.clear();
    fake.answers.assign(c.answers.begin(), c.answers.end());
    // Stale values are planted before each choice, so a forecast set or a draw count that was not
    // renewed shows up below.
    n->forecastSet = 1;
    n->history.drawCount = 5;
    chooseGame(*n, c.game);
    EXPECT_EQ(readWholeFile(folder.path / baseFileName), std::string(gameName(c.game)) + "\r\n");
    EXPECT_EQ(n->game.gameName, gameName(c.game));
    EXPECT_EQ(n->forecastSet, 0);
    if (c.draws >= 0) {
      EXPECT_EQ(n->history.drawCount, c.draws);
    }
    EXPECT_EQ(fake.calls.size(), c.answers.size());
    for (const auto& call : fake.calls) {
      EXPECT_EQ(call.title, c.title);
      EXPECT_EQ(call.style, 4);
    }
  }
}

}  // namespace
}  // namespace numidor
