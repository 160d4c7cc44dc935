/*
 * Checks that the game conversions agree with one another in both directions. One table row per
 * game goes through word, flags and parameters and back to the Game. Two further tests cover words
 * that must not match and flag sets that name several games or none.
 */
#include "common/game.h"

#include <gtest/gtest.h>

namespace numidor {
namespace {

TEST(Game, TableOfGames) {
  const struct {
    const char* word;
    Game game;
    GameFlags flags;
    float numberMax, extraCount, extraMax;
  } rows[] = {
      {"loto", Game::loto, {0, 0, 0, 1}, 49, 1, 10},
      {"superloto", Game::superloto, {0, 0, 1, 0}, 49, 1, 10},
      {"euro", Game::euro, {0, 1, 0, 0}, 50, 2, 12},
      {"euro2004", Game::euro2004, {1, 1, 0, 0}, 50, 2, 12},
  };
  for (const auto& row : rows) {
    // Names the game word in a failure, since all rows run through the same checks.
    SCOPED_TRACE(row.word);
    EXPECT_EQ(gameFromName(row.word), row.game);
    EXPECT_STREQ(gameName(row.game), row.word);
    EXPECT_EQ(gameFlags(row.game), row.flags);
    const GameParams p = gameParams(row.game);
    EXPECT_EQ(p.gameName, row.word);
    EXPECT_EQ(flagsOf(p), row.flags);
    EXPECT_EQ(p.numberMax, row.numberMax);
    EXPECT_EQ(p.extraCount, row.extraCount);
    EXPECT_EQ(p.extraMax, row.extraMax);
    EXPECT_EQ(gameFromFlags(row.flags), row.game);
  }
  const GameParams none = gameParams(Game::none);
  EXPECT_EQ(none.gameName, "");
  EXPECT_EQ(none.numberMax, 0);
  EXPECT_EQ(flagsOf(none), GameFlags{});
}

TEST(Game, GameWordIsComparedExactly) {
  // A different case, a trailing blank or an inner blank is enough to make a word unknown.
  for (const char* word : {"Loto", "euro ", "", "super loto", "EURO2004"}) {
    EXPECT_EQ(gameFromName(word), Game::none) << word;
  }
}

TEST(Game, FirstFlagSetDecides) {
  const struct {
    GameFlags flags;
    Game game;
  } cases[] = {
      {{1, 0, 0, 1}, Game::euro2004}, {{1, 0, 0, 0}, Game::euro2004},
      {{0, 1, 1, 0}, Game::euro},     {{0, 0, 1, 1}, Game::superloto},
      {{0, 0, 0, 0}, Game::none},     {{2, 2, 2, 1}, Game::loto},  // only 1 counts
      {{-1, 0, 0, 0}, Game::none},
  };
  // 0 1 1 0 gives euro since isEuro is tested before isSuperloto; 2 2 2 1 falls through to
  // isLotoOnly.
  for (const auto& c : cases) {
    EXPECT_EQ(gameFromFlags(c.flags), c.game)
        << c.flags.isEuro2004 << c.flags.isEuro << c.flags.isSuperloto << c.flags.isLotoOnly;
  }
}

}  // namespace
}  // namespace numidor
