// Game choices and what the deletion of the newest draw may remove.
#include "numidor/core/game_choice.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/atomic_file.h"
#include "common/synthetic_draws.h"
#include "common/test_folder.h"
#include "numidor/core/draw_database.h"
#include "numidor/core/fake_prompt_kit.h"

namespace numidor {
namespace {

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
    DrawRecord beforeLast;
    DrawRecord last;
    int expected;
  };
  const DrawRecord saturday = record("SAMEDI", "02/05/2026", 7);
  const DrawRecord saturdaySecond = record("SAMEDI", "02/05/2026", 0);
  const DrawRecord monday = record("LUNDI", "04/05/2026", 3);
  const DrawRecord friday = record("VENDREDI", "01/05/2026", 3);
  const Case cases[] = {
      {"empty history", Game::loto, 0, {}, {}, 0},
      {"loto", Game::loto, 1, {}, monday, 1},
      {"second draw goes with its first", Game::superloto, 2000, saturday, saturdaySecond, 2},
      {"first draw on its own", Game::superloto, 2000, saturdaySecond, monday, 1},
      {"special draw of another weekday", Game::superloto, 2000, saturdaySecond, friday, 1},
      {"no second draws before 1766", Game::superloto, 1766, saturday, saturdaySecond, 1},
      {"loto game ignores the rule", Game::loto, 2000, saturday, saturdaySecond, 1},
      {"euro2004 keeps one recent draw", Game::euro2004, euroMergeOffset + 1, {}, friday, 0},
      {"euro2004 above it", Game::euro2004, euroMergeOffset + 2, {}, friday, 1},
      {"euro down to its last draw", Game::euro, 1, {}, friday, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto h = std::make_unique<DrawHistory>();
    h->drawCount = c.count;
    if (c.count >= 2) h->draw(c.count - 1) = c.beforeLast;
    if (c.count >= 1) h->draw(c.count) = c.last;
    EXPECT_EQ(drawsToDelete(*h, gameParams(c.game)), c.expected);
  }
}

TEST(DrawsToDelete, TheDeliveredSuperlotoHistoryStaysSaveable) {
  auto h = std::make_unique<DrawHistory>();
  ASSERT_TRUE(loadGameDraws(std::filesystem::path(NUMIDOR_SOURCE_DIR) / "data", Game::superloto, *h).ok());
  // Deleting down, step by step, never leaves a history the save refuses.
  for (int step = 0; step < 12; ++step) {
    const int removed = drawsToDelete(*h, gameParams(Game::superloto));
    ASSERT_GE(removed, 1);
    h->drawCount -= removed;
    EXPECT_TRUE(checkSecondDrawRule(*h).ok()) << h->drawCount;
  }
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
