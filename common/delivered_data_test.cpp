// The draw files delivered in data/ load with the expected counts, with both
// loaders, and are byte for byte what numidor's save would write.
#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "common/draw_file.h"

namespace numidor {
namespace {

// The data folder beside this source folder.
const std::filesystem::path dataDir = std::filesystem::path(__FILE__).parent_path().parent_path() / "data";

TEST(DeliveredData, CountsOfEveryGame) {
  // The merged count is the sum of its two files: 378 older draws and 1569 recent ones make 1947.
  const struct {
    Game game;
    GameFlags flags;
    int count;
  } cases[] = {
      {Game::euro, {0, 1, 0, 0}, 1569},
      {Game::euro2004, {1, 1, 0, 0}, 1947},
      {Game::loto, {0, 0, 0, 1}, 2575},
      {Game::superloto, {0, 0, 1, 0}, 3469},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(gameName(c.game));
    DrawHistory h;
    const Status s = loadGameDraws(dataDir, c.game, h);
    EXPECT_TRUE(s.ok()) << s.message;
    EXPECT_EQ(h.drawCount, c.count);
    const CalcDrawHistory calc = loadCalcDraws(c.flags, CalcLoaderVariant::standard, dataDir);
    EXPECT_TRUE(calc.status.ok()) << calc.status.message;
    EXPECT_EQ(calc.drawCount, c.count);
    // Both tables number draws from 1, so the count is also the index of the last draw. Comparing
    // that date shows that the two loaders did not drift apart along the way.
    EXPECT_EQ(calc.drawDate[static_cast<std::size_t>(c.count)], h.draw(c.count).date);
  }
}

TEST(DeliveredData, LandmarkDraws) {
  // The older file is read alone first, which fixes the length that the merge relies on: draw 378
  // ends it, and draw 379 below is the first of the recent file.
  DrawHistory older;
  int count = 0;
  ASSERT_TRUE(readDrawRecords(readWholeFile(dataDir / euro2004FileName).value_or(""),
                              DrawFileKind::euro, older, 1, count, euro2004FileName)
                  .ok());
  EXPECT_EQ(count, 378);
  EXPECT_EQ(older.draw(378).date, "06/05/11");

  DrawHistory euro;
  ASSERT_TRUE(loadGameDraws(dataDir, Game::euro2004, euro).ok());
  EXPECT_EQ(euro.draw(1).date, "13/02/04");
  EXPECT_EQ(euro.draw(379).date, "10/05/11");
  EXPECT_EQ(euro.draw(1947).day, "MARDI");
  EXPECT_EQ(euro.draw(1947).date, "19/05/26");

  DrawHistory super;
  ASSERT_TRUE(loadGameDraws(dataDir, Game::superloto, super).ok());
  // Draws 1765 and 1766 have a chance number. Draw 1767 has the same day and date as 1766 but a
  // zero there, which is how a second draw is told from a main one.
  EXPECT_EQ(super.draw(1765).balls[6] != 0, true);
  EXPECT_EQ(super.draw(1766).day, "LUNDI");
  EXPECT_EQ(super.draw(1766).date, "04/11/2019");
  EXPECT_NE(super.draw(1766).balls[6], 0);
  EXPECT_EQ(super.draw(1767).day, "LUNDI");
  EXPECT_EQ(super.draw(1767).date, "04/11/2019");
  EXPECT_EQ(super.draw(1767).balls[6], 0);
  EXPECT_TRUE(checkSecondDrawRule(super).ok());

  DrawHistory loto;
  ASSERT_TRUE(loadGameDraws(dataDir, Game::loto, loto).ok());
  // Indices start at 1. The assertions end the test at the first bad draw instead of repeating the
  // failure for thousands.
  for (int i = 1; i <= loto.drawCount; ++i) {
    ASSERT_TRUE(isSecondDrawDay(loto.draw(i).day)) << i;
    ASSERT_NE(loto.draw(i).balls[6], 0) << i;
  }
}

TEST(DeliveredData, FilesAreInTheSaveLayout) {
  // The merged game is left out because its history spans two files and so matches neither of them
  // whole.
  const struct {
    Game game;
    const char* name;
    DrawFileKind kind;
  } cases[] = {
      {Game::euro, euroFileName, DrawFileKind::euro},
      {Game::loto, lotoFileName, DrawFileKind::loto},
      {Game::superloto, superlotoFileName, DrawFileKind::superloto},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DrawHistory h;
    ASSERT_TRUE(loadGameDraws(dataDir, c.game, h).ok());
    EXPECT_EQ(formatDrawFile(h, c.kind, 1, h.drawCount),
              readWholeFile(dataDir / c.name).value_or(""));
  }
}

}  // namespace
}  // namespace numidor
