// Settings files, start-up load, save, download and reload, with a fake
// promptkit and synthetic draw files in a fresh folder.
#include "numidor/core/draw_database.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "common/atomic_file.h"
#include "common/synthetic_draws.h"
#include "common/test_folder.h"
#include "numidor/core/fake_prompt_kit.h"

namespace numidor {
namespace {

namespace fs = std::filesystem;

// Checks the table parser on plain strings first, then the load, save, download and reload through
// a fixture with synthetic draw files and scripted box answers. Each fixture test queues its
// answers before the call, because the fake takes one per MsgBox or InputBox and fails the test
// when none is left; HtmlBox uses none. The recorded calls then show which boxes appeared and in
// what order.
TEST(OptimTables, FillsTheirCellsInFileOrder) {
  // 62 numbers 1..62 with every kind of separator.
  std::string bytes;
  for (int i = 1; i <= 62; ++i) bytes += std::to_string(i) + (i % 3 == 0 ? "\r\n" : (i % 3 == 1 ? ", " : " "));
  bytes += "63 64\r\n";  // not read
  OptimTable a{}, b{};
  ASSERT_TRUE(parseOptimTables(bytes, a, b).ok());
  struct Cell {
    int size, rank;
    float a, b;
  };
  // The first and last cell of each run pin the order. Rank 2 takes pairs 1 to 12, so size 16
  // holds 23 and 24; rank 3 starts at pair 13 with 25 and 26; rank 4 starts at pair 25 with 49 and
  // 50.
  const Cell cells[] = {{5, 2, 1, 2},   {16, 2, 23, 24}, {5, 3, 25, 26},
                        {16, 3, 47, 48}, {10, 4, 49, 50}, {16, 4, 61, 62}};
  for (const Cell& c : cells) {
    EXPECT_EQ(a[c.size][c.rank], c.a) << c.size << "," << c.rank;
    EXPECT_EQ(b[c.size][c.rank], c.b) << c.size << "," << c.rank;
  }
  EXPECT_EQ(a[9][4], 0);  // rank 4 starts at size 10
  EXPECT_EQ(a[4][2], 0);
  EXPECT_EQ(b[16][5], 0);
}

TEST(OptimTables, ShortFileKeepsWhatItHolds) {
  OptimTable a{}, b{};
  // Five numbers make two whole pairs, for sizes 5 and 6 of rank 2; the lone 11 would have
  // belonged to size 7.
  const Status s = parseOptimTables("7, 8\r\n9, 10\r\n11", a, b);
  EXPECT_EQ(s.kind, ErrorKind::pastEnd);
  EXPECT_EQ(a[5][2], 7);
  EXPECT_EQ(b[6][2], 10);
  EXPECT_EQ(a[7][2], 0);  // half a pair is not stored
}

TEST(OptimTables, DeliveredFileIsWhole) {
  const auto bytes = readWholeFile(fs::path(NUMIDOR_SOURCE_DIR) / "data" / optimFileName);
  ASSERT_TRUE(bytes.has_value());
  OptimTable a{}, b{};
  ASSERT_TRUE(parseOptimTables(*bytes, a, b).ok());
  // A larger combination meets a rank sooner, so it needs fewer past draws;
  // a higher rank needs more.
  for (int size = 5; size < 16; ++size) {
    EXPECT_GE(a[size][2], a[size + 1][2]);
    EXPECT_GE(b[size][3], b[size + 1][3]);
    EXPECT_LT(a[size][2], a[size][3]);
  }
  // As the values never rise with size, a positive one at size 16 means that every rank 2 cell of
  // this table is positive.
  EXPECT_GT(a[16][2], 0);
  EXPECT_LT(a[16][3], a[16][4]);
}

// Gives each test its own folder, fake and state. The fake must outlive the calls made through its
// table, since those static functions reach it through a shared pointer; n is declared last and so
// destroyed first.
class Database : public ::testing::Test {
 protected:
  Database() : folder_("db_sections") {
    n->folder = folder_.path;
    n->promptKit = fake.table();
    n->instantWaits = true;
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(writeSyntheticDrawFiles(folder_.path, 7, 120, 1780, 60).ok());
  }
  // An absent file reads as a marker text, so a comparison with real contents fails readably.
  std::string file(const char* name) const { return readWholeFile(folder_.path / name).value_or("<missing>"); }
  // Sets draws and parameters as a start-up load does, but without the opening page, so no call is
  // recorded.
  void load(Game game) {
    ASSERT_TRUE(loadGameDraws(folder_.path, game, n->history, &n->saveBaseline).ok());
    n->game = gameParams(game);
  }
  // A shell script stands in for drawfetch: it only exits with the given code and leaves the draw
  // files alone. The permissions make it executable.
  void fakeDrawfetch(int exitCode) {
    const fs::path p = folder_.path / drawfetchProgram;
    std::ofstream(p) << "#!/bin/sh\nexit " << exitCode << "\n";
    fs::permissions(p, fs::perms::owner_all);
  }

  TestFolder folder_;
  testing::FakePromptKit fake;
  std::unique_ptr<Numidor> n = std::make_unique<Numidor>();
};

TEST_F(Database, SaveWritesTheGameFileInTheWriterLayout) {
  for (Game game : {Game::loto, Game::superloto, Game::euro, Game::euro2004}) {
    SCOPED_TRACE(gameName(game));
    load(game);
    const std::string name = game == Game::loto ? lotoFileName
                             : game == Game::superloto ? superlotoFileName
                                                       : euroFileName;
    const std::string before = file(name.c_str());
    // Saving euro2004 must write only the recent file, so the older one is compared on every pass.
    const std::string older = file(euro2004FileName);
    fake.calls.clear();
    // The first answer accepts the save; the second closes the final box, whose answer is not
    // used.
    fake.answers = {"6", "6"};
    saveDraws(*n);
    EXPECT_EQ(fake.titlesOf("MsgBox"),
              (std::vector<std::string>{"Sauvegarde Bases de données", "Sauvegarde réalisée avec succés"}));
    // The synthetic files are in the writer's layout, so the bytes come back.
    EXPECT_EQ(file(name.c_str()), before);
    EXPECT_EQ(file(euro2004FileName), older);
  }
}

TEST_F(Database, SaveWritesNothingUnlessAnsweredYes) {
  load(Game::loto);
  n->history.drawCount -= 1;
  const std::string before = file(lotoFileName);
  // Cancel, No and 0 must all stop the save. With a single answer queued, going on to any second
  // box would fail in the fake.
  for (const char* answer : {"2", "7", "0"}) {
    fake.answers = {answer};
    saveDraws(*n);
    EXPECT_EQ(file(lotoFileName), before) << answer;
  }
}

TEST_F(Database, SaveRefusesAHistoryThatWouldNotReadBack) {
  struct Case {
    const char* name;
    Game game;
    int keep;  // draws kept in memory, counted from the end: -k drops k
    const char* fileName;
  };
  const Case cases[] = {
      // The newest Loto+Superloto first draw loses its second draw.
      {"second draw missing", Game::superloto, -1, superlotoFileName},
      // Nothing left for "tirageseuro.csv".
      {"euro2004 without recent draws", Game::euro2004, 0, euroFileName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load(c.game);
    if (c.keep < 0) {
      // Deleted draws until the newest is a first draw that needs its
      // second draw, which is gone too.
      const int loaded = n->history.drawCount;
      n->history.drawCount += c.keep;
      // Steps back until the newest remaining draw is one that calls for a second draw.
      while (!(isSecondDrawDay(n->history.draw(n->history.drawCount).day) &&
               n->history.draw(n->history.drawCount).balls[6] != 0)) {
        n->history.drawCount -= 1;
      }
      // Lowering the count leaves later records in memory, so the one just after it is blanked to
      // make the second draw really missing.
      n->history.draw(n->history.drawCount + 1) = DrawRecord{};
      // Recorded as deletions, as deleteLastDraw does, so the shorter history is accounted for.
      n->saveBaseline.deleted = loaded - n->history.drawCount;
    } else {
      // Recent draws come after this offset, so stopping at it leaves none for the recent file.
      n->history.drawCount = euroMergeOffset;
    }
    const std::string before = file(c.fileName);
    fake.calls.clear();
    fake.answers = {"6", "1"};
    saveDraws(*n);
    EXPECT_EQ(file(c.fileName), before);
    EXPECT_EQ(fake.titlesOf("MsgBox"),
              (std::vector<std::string>{"Sauvegarde Bases de données", "Sauvegarde non réalisée"}));
  }

  // No game loaded: no draw file is touched.
  n->game = gameParams(Game::none);
  fake.answers = {"6", "1"};
  const std::string loto = file(lotoFileName);
  saveDraws(*n);
  EXPECT_EQ(file(lotoFileName), loto);
  EXPECT_EQ(fake.calls.back().title, "Sauvegarde non réalisée");
}

TEST_F(Database, SaveAfterALoadThatStoppedEarlyKeepsTheFileAndSaysWhy) {
  struct Case {
    const char* name;
    Game game;
    const char* fileName;
    const char* held;  // in the box
  };
  const Case cases[] = {
      {"mistyped number", Game::loto, lotoFileName, "contient 120 tirages"},
      {"first Euromillion file short of 378 draws", Game::euro2004, euroFileName, "378"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh files on every pass keep the damage of one case out of the next.
    EXPECT_TRUE(writeSyntheticDrawFiles(folder_.path, 7, 120, 1780, 60).ok());
    const fs::path damaged = folder_.path / (c.game == Game::loto ? lotoFileName : euro2004FileName);
    std::string bytes = file(damaged.filename().c_str());
    // The first number of record 40 mistyped.
    auto h = std::make_unique<DrawHistory>();
    int count = 0;
    // The intact bytes are parsed first to learn the day and date of record 40, which then locate
    // its first number in the text.
    ASSERT_TRUE(readDrawRecords(bytes, c.game == Game::loto ? DrawFileKind::loto : DrawFileKind::euro, *h, 1, count,
                                damaged.filename().string())
                    .ok());
    const std::string head = h->draw(40).day + "\r\n" + h->draw(40).date + "\r\n ";
    bytes.insert(bytes.find(head) + head.size(), "x");
    std::ofstream(damaged, std::ios::binary) << bytes;
    // For Loto this is the damaged file itself; for euro2004 the damage is in the older file,
    // while the save would write the recent one.
    const std::string before = file(c.fileName);

    fake.calls.clear();
    fake.answers = {"6"};  // Continue? Yes
    loadAtStartUp(*n, gameName(c.game));
    // One draw more, as an entry would add: still refused.
    n->history.drawCount = std::min(n->history.drawCount, euroMergeOffset) + 1;
    fake.calls.clear();
    fake.answers = {"6", "1"};
    saveDraws(*n);
    EXPECT_EQ(file(c.fileName), before);
    ASSERT_EQ(fake.titlesOf("MsgBox"),
              (std::vector<std::string>{"Sauvegarde Bases de données", "Sauvegarde non réalisée"}));
    // For Loto the box must quote the 120 draws held by the file, not the smaller number that
    // reached memory.
    EXPECT_NE(fake.calls.back().text.find(c.held), std::string::npos) << fake.calls.back().text;
    EXPECT_EQ(fake.calls.back().style, 16);
  }
}

TEST_F(Database, DownloadSaysWhetherDrawfetchSucceededThenReloads) {
  struct Case {
    const char* name;
    int exitCode;  // -1: no program
    const char* title;
  };
  const Case cases[] = {
      {"success", 0, "Téléchargement réalisée avec succés  "},
      {"failure", 1, "Téléchargement non réalisé"},
      {"missing program", -1, "Téléchargement non réalisé"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing the script first also sets up the case without a program; removing a file that does
    // not exist is not an error.
    fs::remove(folder_.path / drawfetchProgram);
    if (c.exitCode >= 0) fakeDrawfetch(c.exitCode);
    load(Game::euro);
    n->history.drawCount = 3;  // forgotten by the reload
    fake.calls.clear();
    // One answer is enough: the result box ignores its value, and a reload that succeeds shows no
    // box.
    fake.answers = {"7"};
    downloadDraws(*n);
    ASSERT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(fake.calls[0].title, c.title);
    EXPECT_EQ(n->history.drawCount, 60);
    EXPECT_EQ(n->game.isEuro, 1);
  }
}

TEST_F(Database, ReloadFollowsTheGameWord) {
  load(Game::euro2004);
  // The cleared flag is a marker: had the reload set the parameters again, it would be back to 1.
  n->game.isEuro2004 = 0;  // the reload of euro2004 leaves the flags alone
  reloadDraws(*n);
  EXPECT_EQ(n->history.drawCount, euroMergeOffset + 60);
  EXPECT_EQ(n->game.isEuro2004, 0);

  n->game = gameParams(Game::none);
  n->game.gameName = "bingo";
  // The word is unknown, so Loto is loaded and its parameters replace the name as well.
  reloadDraws(*n);
  EXPECT_EQ(n->game.gameName, "loto");
  EXPECT_EQ(n->game.isLotoOnly, 1);
  EXPECT_EQ(n->history.drawCount, 120);
}

TEST_F(Database, StartUpLoadShowsTheOpeningPageOfKnownGamesOnly) {
  loadAtStartUp(*n, "superloto");
  EXPECT_EQ(n->game.isSuperloto, 1);
  EXPECT_GE(n->history.drawCount, 1780);
  ASSERT_EQ(fake.calls.size(), 1u);
  EXPECT_EQ(fake.calls[0].title, "Ouverture...");
  // For an HtmlBox the fake records the width here, hence openingPageSize.
  EXPECT_EQ(fake.calls[0].style, 400);

  fake.calls.clear();
  loadAtStartUp(*n, "Loto");  // game words are matched exactly
  EXPECT_TRUE(fake.calls.empty());
  EXPECT_EQ(n->history.drawCount, 0);
  EXPECT_EQ(flagsOf(n->game), GameFlags{});
}

TEST_F(Database, AMissingFileGivesOneErrorBox) {
  fs::remove(folder_.path / lotoFileName);
  fake.answers = {"6"};
  loadAtStartUp(*n, "loto");
  // The opening page still follows the error box after a Yes, so only MsgBox titles are compared;
  // the error box stays the first call.
  ASSERT_EQ(fake.titlesOf("MsgBox"), std::vector<std::string>{"Unhandled Error #53"});
  EXPECT_NE(fake.calls[0].text.find("File not found\r\nContinue?"), std::string::npos);
  EXPECT_EQ(n->history.drawCount, 0);

  // No ends the program.
  fake.answers = {"7"};
  // The exception leaves through loadGame, before the parameters are set or the page is shown.
  EXPECT_THROW(loadAtStartUp(*n, "loto"), EndProgram);
}

TEST_F(Database, SettingsFilesAtStartUp) {
  std::ofstream(folder_.path / baseFileName) << "euro2004  \r\n";
  // Three numbers hold one pair, 1 and 2 for size 5 of rank 2; the 3 is dropped.
  std::ofstream(folder_.path / optimFileName) << "1 2 3";
  fake.answers = {"6"};
  EXPECT_EQ(readBaseFile(*n), "euro2004");
  readOptimFile(*n);
  // One box for the short file, not one per missing number.
  EXPECT_EQ(fake.titlesOf("MsgBox"), std::vector<std::string>{"Unhandled Error #62"});
  EXPECT_EQ(n->optimTableB[5][2], 2);

  fs::remove(folder_.path / baseFileName);
  fake.answers = {"6"};
  // After a Yes the missing file yields an empty word rather than stopping the start-up.
  EXPECT_EQ(readBaseFile(*n), "");
  EXPECT_EQ(fake.calls.back().title, "Unhandled Error #53");
}

}  // namespace
}  // namespace numidor
