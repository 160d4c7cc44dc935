// numidor as a person runs it on draw files that are damaged or unusual:
// a save must leave the old file whenever it would lose a draw or would not
// read back, an entry after an odd weekday must not make the file unreadable,
// and the Loto+Superloto shapes the readers take must save and reload
// byte for byte.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <memory>

#include "common/atomic_file.h"
#include "common/draw_file.h"
#include "common/exchange.h"
#include "common/game.h"
#include "common/num_text.h"
#include "common/test_child.h"
#include "numidor/database/draw_entry.h"
#include "tests/e2e/numidor/launcher_spots.h"
#include "tests/e2e/numidor/numidor_program.h"

namespace numidor {
namespace {

using namespace e2e;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::unique_ptr<DrawHistory> loaded(const fs::path& folder, Game game) {
  auto h = std::make_unique<DrawHistory>();
  EXPECT_TRUE(loadGameDraws(folder, game, *h).ok());
  return h;
}

DrawFileKind kindOf(Game game) {
  return game == Game::loto ? DrawFileKind::loto : game == Game::superloto ? DrawFileKind::superloto : DrawFileKind::euro;
}

const char* fileOf(Game game) {
  return game == Game::loto ? lotoFileName : game == Game::superloto ? superlotoFileName : euroFileName;
}

// No temporary file of a save is left beside the draw files.
int leftovers(const fs::path& folder) {
  int found = 0;
  for (const auto& e : fs::directory_iterator(folder)) found += e.path().filename().string().rfind(".tirages", 0) == 0;
  return found;
}

TEST(DataSafety, ASaveAfterALoadThatStoppedAtABadNumberKeepsTheFile) {
  struct Case {
    const char* name;
    const char* typed;  // typed in place of the first number of draw 100
    const char* why;    // in the load's box
  };
  const Case cases[] = {
      {"a mistyped number", "l9", "mal formé à l'enregistrement 100"},
      {"a number outside the game", "4444444444", "refusé à l'enregistrement 100"},
      {"a number that is not whole", "3.5", "le numéro 3.5 n'est pas un nombre entier."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder p("safety_partial");
    const std::unique_ptr<DrawHistory> delivered = loaded(p.dir(), Game::loto);
    std::string bytes = p.read(lotoFileName);
    const DrawRecord& d = delivered->draw(100);
    const std::string head = d.day + "\r\n" + d.date + "\r\n";
    const std::size_t at = bytes.find(head) + head.size();
    const std::string first = numField(d.balls[1]);
    ASSERT_EQ(bytes.compare(at, first.size(), first), 0);
    bytes.replace(at, first.size(), std::string(" ") + c.typed + " ");
    p.write(lotoFileName, bytes);

    // Continue after the load's box, then "Sauvegarde bases de données".
    EXPECT_EQ(p.run(Game::loto, chooseMenu(1, 7), "MsgBox 6\nMsgBox 6\nMsgBox 1\n"), 0) << p.log();
    EXPECT_EQ(p.read(lotoFileName), bytes);
    const std::vector<std::string> calls = p.calls();
    ASSERT_EQ(calls.size(), 5u) << p.log();
    EXPECT_TRUE(contains(calls[1], "Unhandled Error #52")) << calls[1];
    EXPECT_TRUE(contains(calls[1], c.why)) << calls[1];
    EXPECT_TRUE(contains(calls[4], R"(MsgBox "Sauvegarde non réalisée" "Sauvegarde refusée : le fichier tiragesloto.csv contient )" +
                                       std::to_string(delivered->drawCount) +
                                       " tirages et la sauvegarde n'en écrirait que 99."))
        << calls[4];
    EXPECT_EQ(leftovers(p.dir()), 0);
  }
}

TEST(DataSafety, WhileTheMergeIsRefusedNoEntryNorSaveInEuromillion2004) {
  ProgramFolder p("safety_merge");
  // The first Euromillion file one draw short of 378.
  auto older = std::make_unique<DrawHistory>();
  int count = 0;
  ASSERT_TRUE(readDrawRecords(p.read(euro2004FileName), DrawFileKind::euro, *older, 1, count, euro2004FileName).ok());
  p.write(euro2004FileName, formatDrawFile(*older, DrawFileKind::euro, 1, euroMergeOffset - 1));
  const std::string recent = p.read(euroFileName);

  // Continue, "Mise à jour manuelle", then the save.
  EXPECT_EQ(p.run(Game::euro2004, chooseMenu(1, 8) + chooseMenu(1, 7), "MsgBox 6\nMsgBox 1\nMsgBox 6\nMsgBox 1\n"), 0)
      << p.log();
  EXPECT_EQ(p.read(euroFileName), recent);
  const std::vector<std::string> calls = p.calls();
  ASSERT_EQ(calls.size(), 6u) << p.log();
  EXPECT_TRUE(contains(calls[1], "doit contenir 378 tirages ; il en contient 377")) << calls[1];
  EXPECT_TRUE(contains(calls[3], R"(MsgBox "Mise à jour manuelle" "Saisie impossible : les tirages de tirageseuro.csv)"))
      << calls[3];
  EXPECT_TRUE(contains(calls[5], R"(MsgBox "Sauvegarde non réalisée" "Sauvegarde refusée : les tirages de tirageseuro.csv)"))
      << calls[5];
}

// The objects of the date dialog, where numidor puts it on a screen of this size.
struct DialogSpots {
  kit::Rect weekday, day, month, year, validate;
};

DialogSpots dateDialogOn(const char* title, int width, int height) {
  return onMainScreen(
      [title] {
        const database::DateDialog d = database::makeDateDialog(title);
        return DialogSpots{kit::aKObjectRect(kit::kDropDown, d.weekday), kit::aKObjectRect(kit::kNumberBox, d.day),
                           kit::aKObjectRect(kit::kNumberBox, d.month), kit::aKObjectRect(kit::kNumberBox, d.year),
                           kit::aKObjectRect(kit::kButton, d.validate)};
      },
      width, height);
}

constexpr int fridayItem = 5;  // "DIMANCHE,LUNDI,MARDI,MERCREDI,JEUDI,VENDREDI,SAMEDI"

// Chooses VENDREDI, types the date and validates; frames `name`_empty and
// `name`_chosen show the dialog before and after.
std::string fridayIn(const DialogSpots& s, int day, int month, int year, const std::string& name) {
  // A click on a bare part of the dialog: the frame after it shows the dialog.
  const std::string bare = clickAt(static_cast<float>(s.weekday.x1 + 2), static_cast<float>(s.weekday.y2 + 20));
  return bare + "frame " + name + "_empty\n" + chooseItem(s.weekday, fridayItem) + typeInto(s.year, std::to_string(year)) +
         typeInto(s.day, std::to_string(day)) + typeInto(s.month, std::to_string(month)) + "frame " + name +
         "_chosen\n" + clickOn(s.validate);
}

TEST(DataSafety, AnEntryAfterAnOffScheduleWeekdayIsSavedAndReadAtTheNextStart) {
  const int year = database::dialogLastYear();
  for (Game game : {Game::loto, Game::euro, Game::superloto}) {
    SCOPED_TRACE(gameName(game));
    ProgramFolder p("safety_weekday");
    p.keepFramesIn(fs::path(NUMIDOR_TEST_OUTPUT) / "data_safety");
    const DrawFileKind kind = kindOf(game);
    std::unique_ptr<DrawHistory> before = loaded(p.dir(), game);
    // The newest draw on a Thursday (with its second draw in Loto+Superloto).
    int n = before->drawCount;
    before->draw(n).day = "JEUDI";
    if (game == Game::superloto) before->draw(n - 1).day = "JEUDI";
    p.write(fileOf(game), formatDrawFile(*before, kind, 1, n));

    const bool euro = game == Game::euro;
    const std::string date = "06/03/" + (euro ? std::to_string(year).substr(2) : std::to_string(year));
    const std::string rest = "VENDREDI " + date + "  N°";
    const std::string tail = " cochez les 5 numéros et validez";
    PickerClicks picker;
    std::string keys = chooseMenu(1, 8);
    keys += fridayIn(dateDialogOn(database::newDrawDateTitle, 880, 820), 6, 3, year,
                     std::string("entry_date_") + gameName(game));
    keys += picker.pick(euro ? 50 : 49,
                        (game == Game::superloto ? " Saisie du 1er tirage du " : " Saisie du  tirage du ") + rest +
                            numText(float(n + 1)) + tail,
                        20, false, {2, 11, 23, 35, 47});
    keys += picker.pick(euro ? 12 : 10, euro ? "Les Etoiles" : "Numéro Chance", 18, true,
                        euro ? std::vector<int>{3, 9} : std::vector<int>{4});
    // After a Friday the second draw is a choice: one is entered.
    if (game == Game::superloto) {
      keys += picker.pick(49, " Saisie du 2eme tirage du " + rest + numText(float(n + 2)) + tail, 20, false,
                          {1, 7, 13, 19, 25});
    }
    keys += chooseMenu(1, 7);
    EXPECT_EQ(p.run(game, keys, "MsgBox 7\nMsgBox 6\nMsgBox 6\n"), 0) << p.log();
    EXPECT_TRUE(contains(p.log(), R"(MsgBox "Sauvegarde réalisée avec succés")")) << p.log();

    // The next start reads every draw, the new ones last.
    EXPECT_EQ(p.run(game, ""), 0) << p.log();
    EXPECT_FALSE(contains(p.log(), "Unhandled Error")) << p.log();
    const std::unique_ptr<DrawHistory> after = loaded(p.dir(), game);
    const int added = game == Game::superloto ? 2 : 1;
    ASSERT_EQ(after->drawCount, n + added);
    for (int i = 1; i <= n; ++i) ASSERT_EQ(after->draw(i), before->draw(i)) << i;
    const DrawRecord& entered = after->draw(n + 1);
    EXPECT_EQ(entered.day, "VENDREDI");
    EXPECT_EQ(entered.date, date);
    EXPECT_EQ(entered.balls[1], 2);
    EXPECT_EQ(entered.balls[5], 47);
    EXPECT_EQ(entered.balls[6], euro ? 3 : 4);
    if (game == Game::superloto) {
      EXPECT_EQ(after->draw(n + 2).day, "VENDREDI");
      EXPECT_EQ(after->draw(n + 2).balls[6], 0);
      EXPECT_EQ(after->draw(n + 2).balls[5], 25);
    }
  }
}

TEST(DataSafety, LotoSuperlotoShapesTheReadersTakeSaveAndReloadByteForByte) {
  struct Case {
    const char* name;
    void (*shape)(DrawHistory&);
  };
  const Case cases[] = {
      // The count ends on a first draw: its second draw is kept after it.
      {"second draw after the count", [](DrawHistory& h) { h.drawCount -= 1; }},
      // Second draws the files keep as plain records, chance number 0.
      {"second draws below 1766 and after a VENDREDI draw",
       [](DrawHistory& h) {
         h.draw(100).balls[6] = 0;
         DrawRecord friday = h.draw(h.drawCount - 1);
         friday.day = "VENDREDI";
         DrawRecord second = h.draw(h.drawCount);
         second.day = "VENDREDI";
         ASSERT_TRUE(appendDraw(h, friday).ok());
         ASSERT_TRUE(appendDraw(h, second).ok());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder p("safety_shapes");
    std::unique_ptr<DrawHistory> h = loaded(p.dir(), Game::superloto);
    c.shape(*h);
    const std::string bytes = formatDrawFile(*h, DrawFileKind::superloto, 1, h->drawCount);
    p.write(superlotoFileName, bytes);
    // Saved at one start, then loaded and saved again at the next.
    for (int start = 1; start <= 2; ++start) {
      SCOPED_TRACE(start);
      EXPECT_EQ(p.run(Game::superloto, chooseMenu(1, 7), "MsgBox 6\nMsgBox 6\n"), 0) << p.log();
      EXPECT_FALSE(contains(p.log(), "Unhandled Error")) << p.log();
      EXPECT_TRUE(contains(p.log(), R"(MsgBox "Sauvegarde réalisée avec succés")")) << p.log();
      EXPECT_TRUE(p.read(superlotoFileName) == bytes) << "the file changed";
    }
  }
}

TEST(DataSafety, ASaveThatWouldNotReadBackLeavesTheOldFile) {
  ProgramFolder p("safety_readback");
  const std::unique_ptr<DrawHistory> h = loaded(p.dir(), Game::superloto);
  // A special Friday draw, from 1766 on, made a Monday: the readers would take
  // the draw after it as its second draw.
  int t = secondDrawStart;
  while (t < h->drawCount && h->draw(t).day != "VENDREDI") ++t;
  ASSERT_LT(t, h->drawCount);
  const std::string before = p.read(superlotoFileName);

  const DialogSpots s = dateDialogOn(database::dateDialogTitle, mainScreenWidth, mainScreenHeight);
  const std::string keys = chooseMenu(1, 10) + chooseItem(s.weekday, 1) + clickOn(s.validate) + chooseMenu(1, 7);
  EXPECT_EQ(p.run(Game::superloto, keys, "InputBox " + std::to_string(t) + "\nMsgBox 7\nMsgBox 6\nMsgBox 1\n"), 0)
      << p.log();
  EXPECT_EQ(p.read(superlotoFileName), before);
  const std::vector<std::string> calls = p.calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_TRUE(contains(calls.back(), R"(MsgBox "Sauvegarde non réalisée" "Sauvegarde non réalisée : relu après écriture)"))
      << calls.back();
  EXPECT_TRUE(contains(calls.back(), "tirage " + std::to_string(t + 1))) << calls.back();
  EXPECT_EQ(leftovers(p.dir()), 0);
}

// The keys of "Mise à jour manuelle" in the Loto game after the last draw of
// h: these five numbers and this chance number. The closing question is an
// answer of the script.
std::string lotoEntry(PickerClicks& picker, const DrawHistory& h, const std::vector<int>& numbers, int chance) {
  const DrawRecord& last = h.draw(h.drawCount);
  const database::NextDraw next = database::nextDraw(last.day, last.date, database::EntryVariant::loto);
  // One after the other: the chance grid's layout follows the numbers grid's.
  std::string keys = chooseMenu(1, 8);
  keys += picker.pick(49,
                      " Saisie du  tirage du " + next.day + " " + next.date + "  N°" + numText(float(h.drawCount + 1)) +
                          " cochez les 5 numéros et validez",
                      20, false, numbers);
  return keys + picker.pick(10, "Numéro Chance", 18, true, {chance});
}

TEST(DataSafety, ACountLoweredByHandIsToldAndTheSaveKeepsTheFile) {
  ProgramFolder p("safety_count");
  const std::unique_ptr<DrawHistory> delivered = loaded(p.dir(), Game::loto);
  std::string bytes = p.read(lotoFileName);
  bytes.replace(0, bytes.find('\r'), numField(257));
  p.write(lotoFileName, bytes);

  // Continue after the load's box, enter a draw, then save.
  PickerClicks picker;
  auto h = std::make_unique<DrawHistory>(*delivered);
  h->drawCount = 257;
  const std::string keys = lotoEntry(picker, *h, {3, 8, 13, 21, 34}, 5) + chooseMenu(1, 7);
  EXPECT_EQ(p.run(Game::loto, keys, "MsgBox 6\nMsgBox 7\nMsgBox 6\nMsgBox 1\n"), 0) << p.log();
  EXPECT_EQ(p.read(lotoFileName), bytes);
  const std::vector<std::string> calls = p.calls();
  ASSERT_EQ(calls.size(), 6u) << p.log();
  const std::string beyond = std::to_string(delivered->drawCount - 257);
  EXPECT_TRUE(contains(calls[1], "Le fichier tiragesloto.csv annonce 257 tirages mais en contient " + beyond +
                                     " de plus après eux : seuls les 257 annoncés sont chargés."))
      << calls[1];
  EXPECT_TRUE(contains(calls[5], R"(MsgBox "Sauvegarde non réalisée" "Sauvegarde refusée : le fichier tiragesloto.csv contient )" +
                                     beyond + " tirages après les 257 qu'il annonce, que le chargement n'a pas lus."))
      << calls[5];
}

void writeProgram(const ProgramFolder& p, const char* name, const std::string& script) {
  p.write(name, "#!/bin/sh\n" + script);
  fs::permissions(p.dir() / name, fs::perms::owner_all);
}

TEST(DataSafety, ADrawFileChangedSinceTheLoadIsNeverSavedOver) {
  struct Case {
    const char* name;
    const char* meanwhile;  // what the "pairgap" started from numidor does in the folder
    bool refused;
  };
  const Case cases[] = {
      // Started, entered a draw and saved in the folder while the first one runs.
      {"a second numidor", "cp promptkit-log.txt log-first.txt\n"
                           "cp script-second.txt promptkit-script.txt\n"
                           "NUMIDOR_INPUT_SCRIPT=input-second.txt ./numidor >stdout-second.txt 2>stderr-second.txt\n"
                           "echo $? >exit-second.txt\n"
                           "mv promptkit-log.txt log-second.txt\n",
       true},
      {"a hand-run download", "cp newer.csv tiragesloto.csv\n", true},
      // A copy of the same bytes is not a change.
      {"the same bytes copied back", "cp tiragesloto.csv copy.csv && mv copy.csv tiragesloto.csv\n", false},
  };
  // The picker's context stays current while the dialog's spots are taken.
  PickerClicks picker;
  const PairRects pair = pairRects();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder p("safety_changed");
    const std::unique_ptr<DrawHistory> delivered = loaded(p.dir(), Game::loto);
    // The second numidor enters draw n + 1 its own way and saves it.
    const std::string second = lotoEntry(picker, *delivered, {2, 4, 6, 8, 10}, 1);
    p.write("input-second.txt", second + chooseMenu(1, 7) + quitKeys());
    p.write("script-second.txt", "MsgBox 7\nMsgBox 6\nMsgBox 6\n");
    auto newer = std::make_unique<DrawHistory>(*delivered);
    DrawRecord extra = newer->draw(newer->drawCount);
    ASSERT_TRUE(appendDraw(*newer, extra).ok());
    p.write("newer.csv", formatDrawFile(*newer, DrawFileKind::loto, 1, newer->drawCount));
    writeProgram(p, "pairgap", c.meanwhile);
    writeProgram(p, "resultview", "exit 0\n");

    // "Ecarts gains des duos et triplets" starts "pairgap"; then this numidor
    // enters draw n + 1 and saves.
    std::string keys = chooseMenu(311) + "move 0 0\n" + typeInto(pair.start, "500") + clickOn(pair.choice3) +
                       clickOn(pair.validate) + "move 5 300\n";
    keys += lotoEntry(picker, *delivered, {1, 3, 5, 7, 9}, 2) + chooseMenu(1, 7);
    const std::string onDisk = c.refused ? "" : p.read(lotoFileName);
    EXPECT_EQ(p.run(Game::loto, keys, "MsgBox 7\nMsgBox 6\nMsgBox 1\n"), 0) << p.read("stderr.txt");
    const std::vector<std::string> calls = p.calls();
    ASSERT_FALSE(calls.empty()) << p.log();
    const std::unique_ptr<DrawHistory> after = loaded(p.dir(), Game::loto);
    if (!c.refused) {
      EXPECT_TRUE(contains(calls.back(), R"(MsgBox "Sauvegarde réalisée avec succés")")) << p.log();
      ASSERT_EQ(after->drawCount, delivered->drawCount + 1);
      EXPECT_EQ(after->ball(1, after->drawCount), 1);
      continue;
    }
    EXPECT_EQ(calls.back(), R"(MsgBox "Sauvegarde non réalisée" "Sauvegarde refusée : le fichier tiragesloto.csv a )"
                            R"(changé depuis son chargement (un autre programme ou une autre fenêtre de Numidor l'a )"
                            R"(remplacé). Il n'est pas modifié ; les tirages restent en mémoire." 16 -> 1)")
        << p.log();
    // What the other program saved is there.
    ASSERT_EQ(after->drawCount, delivered->drawCount + 1);
    if (std::string(c.name) == "a second numidor") {
      EXPECT_EQ(p.read("exit-second.txt"), "0\n");
      EXPECT_TRUE(contains(p.read("log-second.txt"), R"(MsgBox "Sauvegarde réalisée avec succés")"))
          << p.read("log-second.txt");
      EXPECT_EQ(after->ball(1, after->drawCount), 2);
    } else {
      EXPECT_EQ(after->draw(after->drawCount), extra);
    }
  }
}

TEST(DataSafety, AEuromillionEntryAsksForTheStarsUntilTwoAreTicked) {
  ProgramFolder p("safety_stars");
  const std::unique_ptr<DrawHistory> before = loaded(p.dir(), Game::euro);
  const int n = before->drawCount;
  const DrawRecord& last = before->draw(n);
  const database::NextDraw next = database::nextDraw(last.day, last.date, database::EntryVariant::euro);
  PickerClicks picker;
  std::string keys = chooseMenu(1, 8);
  keys += picker.pick(50, " Saisie du  tirage du " + next.day + " " + next.date + "  N°" + numText(float(n + 1)) +
                              " cochez les 5 numéros et validez",
                      20, false, {4, 15, 26, 37, 48});
  // No star, then one star: the grid comes back each time.
  keys += picker.pick(12, "Les Etoiles", 18, true, {});
  keys += picker.pick(12, "Les Etoiles", 18, true, {6});
  keys += picker.pick(12, "Les Etoiles", 18, true, {3, 9});
  keys += chooseMenu(1, 7);
  EXPECT_EQ(p.run(Game::euro, keys, "MsgBox 7\nMsgBox 6\nMsgBox 6\n"), 0) << p.log();
  EXPECT_TRUE(contains(p.log(), R"(MsgBox "Sauvegarde réalisée avec succés")")) << p.log();
  const std::unique_ptr<DrawHistory> after = loaded(p.dir(), Game::euro);
  ASSERT_EQ(after->drawCount, n + 1);
  EXPECT_EQ(after->ball(5, n + 1), 48);
  EXPECT_EQ(after->ball(6, n + 1), 3);
  EXPECT_EQ(after->ball(7, n + 1), 9);
}

TEST(DataSafety, ASaveGoesThroughALinkAndNeverOverAReadOnlyFile) {
  // The draw file kept elsewhere, linked from the program folder.
  {
    ProgramFolder p("safety_link");
    const std::unique_ptr<DrawHistory> before = loaded(p.dir(), Game::loto);
    fs::create_directory(p.dir() / "mes-tirages");
    fs::rename(p.dir() / lotoFileName, p.dir() / "mes-tirages" / "loto.csv");
    fs::create_symlink("mes-tirages/loto.csv", p.dir() / lotoFileName);
    PickerClicks picker;
    EXPECT_EQ(p.run(Game::loto, lotoEntry(picker, *before, {1, 2, 3, 4, 5}, 6) + chooseMenu(1, 7),
                    "MsgBox 7\nMsgBox 6\nMsgBox 6\n"),
              0)
        << p.log();
    EXPECT_TRUE(contains(p.log(), R"(MsgBox "Sauvegarde réalisée avec succés")")) << p.log();
    EXPECT_TRUE(fs::is_symlink(p.dir() / lotoFileName));
    DrawHistory target;
    int count = 0;
    ASSERT_TRUE(readDrawRecords(p.read("mes-tirages/loto.csv"), DrawFileKind::loto, target, 1, count, "loto.csv").ok());
    EXPECT_EQ(count, before->drawCount + 1);
  }
  // Made read-only by its owner: the box says so, the file stays.
  ProgramFolder p("safety_readonly");
  const std::unique_ptr<DrawHistory> before = loaded(p.dir(), Game::loto);
  const std::string bytes = p.read(lotoFileName);
  fs::permissions(p.dir() / lotoFileName, fs::perms::owner_read | fs::perms::group_read);
  PickerClicks picker;
  EXPECT_EQ(p.run(Game::loto, lotoEntry(picker, *before, {1, 2, 3, 4, 5}, 6) + chooseMenu(1, 7),
                  "MsgBox 7\nMsgBox 6\nMsgBox 1\n"),
            0)
      << p.log();
  EXPECT_EQ(p.calls().back(), R"(MsgBox "Sauvegarde non réalisée" "Sauvegarde refusée : le fichier tiragesloto.csv )"
                              R"(est en lecture seule. Il n'est pas modifié ; les tirages restent en mémoire." 16 -> 1)")
      << p.log();
  EXPECT_EQ(p.read(lotoFileName), bytes);
  EXPECT_EQ(fs::status(p.dir() / lotoFileName).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(leftovers(p.dir()), 0);
}

TEST(DataSafety, StartUpRemovesOurLeftoversOnlyNeverAPlayersHiddenFiles) {
  ProgramFolder p("safety_cleanup");
  const std::string players[] = {".tiragesloto.csv.backup", ".base.ini.sauve1",      ".notes.txt.2024ab",
                                 ".Listes.old123",          ".tiragesloto.csv-backup", ".notes-2024ab",
                                 "Listes/.Me_cbloto6_3.sauve1", "Listes/.notes.txt.2024ab"};
  for (const std::string& name : players) p.write(name, name);
  const std::string ours[] = {tempFileName(lotoFileName, "k1LL3d"), tempFileName(forecastSettingsFileName, "Ab3xY9"),
                              "Listes/" + tempFileName("Ecart_gain_Tripletsloto_2_3.txt", "Zz9Zz9")};
  for (const std::string& name : ours) p.write(name, "left by a kill");
  EXPECT_EQ(p.run(Game::loto, ""), 0) << p.log();
  for (const std::string& name : players) EXPECT_EQ(p.read(name), name);
  for (const std::string& name : ours) EXPECT_FALSE(fs::exists(p.dir() / name)) << name;
}

// pairgap stopped (by a library put before the C library's) just before it
// renames its list into "Listes", then killed.
TEST(DataSafety, ACalculatorKilledInItsWriteLeavesNoTemporaryFileOnceNumidorStarts) {
  for (const int signalNumber : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(strsignal(signalNumber));
    ProgramFolder p("safety_killed_list");
    p.addCalculators();
    const std::unique_ptr<DrawHistory> h = loaded(p.dir(), Game::loto);
    CalcParams params;
    params.rangeStart = h->drawCount;
    params.pairgapChoice = 3;
    params.flags = gameFlags(Game::loto);
    ASSERT_TRUE(writeCalcParams(p.dir(), params, CalcParamsLayout::pairgap).ok());
    // The lists are not hidden files; a temporary file is.
    const auto temporaries = [&] {
      std::vector<std::string> names;
      for (const auto& e : fs::directory_iterator(p.dir() / listFolderName)) {
        if (e.path().filename().string()[0] == '.') names.push_back(e.path().filename().string());
      }
      return names;
    };

    // A sanitized build wants its runtime first; the library before it
    // takes nothing the runtime takes.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions = asan != nullptr ? asan : "";
    ::setenv("ASAN_OPTIONS", (asanOptions + (asanOptions.empty() ? "" : ":") + "verify_asan_link_order=0").c_str(), 1);
    ::setenv("LD_PRELOAD", NUMIDOR_STOP_AT_LIST_RENAME, 1);
    const pid_t pid = startChild(p.dir() / "pairgap");
    ::unsetenv("LD_PRELOAD");
    if (asan != nullptr) {
      ::setenv("ASAN_OPTIONS", asanOptions.c_str(), 1);
    } else {
      ::unsetenv("ASAN_OPTIONS");
    }
    ASSERT_NE(pid, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
    ASSERT_TRUE(WIFSTOPPED(status)) << "pairgap never reached its rename: " << status;
    EXPECT_EQ(temporaries().size(), 1u);
    ::kill(pid, signalNumber);
    ::kill(pid, SIGCONT);
    status = waitChild(pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << "wait status " << status;
    // SIGTERM took the temporary file away; after a SIGKILL numidor's start does.
    EXPECT_EQ(temporaries().size(), signalNumber == SIGKILL ? 1u : 0u);
    EXPECT_EQ(p.run(Game::loto, ""), 0) << p.log();
    EXPECT_TRUE(temporaries().empty());
  }
}

}  // namespace
}  // namespace numidor
