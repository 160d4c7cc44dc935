/*
 * Drives numidor's reader, writer and save and the calculators' loader over real files, each test
 * in a folder it names, and checks the draws, the Status and the bytes left on disk. Expected
 * content comes from literal strings, from records built by hand or from syntheticHistory, whose
 * repeatable draws let a loaded file be compared cell by cell. Most tests plant a file directly,
 * load it, sometimes change the history or the SaveBaseline, save, then load again. A baseline has
 * to come from the load that precedes the save, since it carries what the file held then; tests
 * that pass none leave out the checks that depend on it.
 */
#include "common/draw_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <random>

#include "common/atomic_file.h"
#include "common/num_text.h"
#include "common/synthetic_draws.h"
#include "common/test_folder.h"

namespace numidor {
namespace {

namespace fs = std::filesystem;

// Plants bytes without going through the save, so a test can put a damaged or foreign file in
// place. Binary mode keeps CR LF and LF as given, and the temporary stream closes at the end of
// the statement, so the bytes are on disk before the next load.
void writeText(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// A file that cannot be read gives the text "<missing>", so a comparison fails with something
// readable instead of using an empty result.
std::string fileText(const fs::path& p) { return readWholeFile(p).value_or("<missing>"); }

// Numbers go in from balls[1], and those not given stay 0: a list of five leaves balls[6] at 0,
// the mark of a second draw. The list may hold at most seven numbers, since balls has eight places
// and index 0 is skipped.
DrawRecord rec(const char* day, const char* date, std::initializer_list<float> balls) {
  DrawRecord r;
  r.day = day;
  r.date = date;
  std::size_t j = 1;
  for (float b : balls) r.balls[j++] = b;
  return r;
}

// The first record given becomes draw 1. A refused append is reported with EXPECT because ASSERT
// cannot be used in a function that returns a value; the history is then returned without that
// draw.
DrawHistory historyOf(std::initializer_list<DrawRecord> draws) {
  DrawHistory h;
  for (const DrawRecord& d : draws) EXPECT_TRUE(appendDraw(h, d).ok());
  return h;
}

// The expected bytes are spelled out rather than computed, so this test pins the format itself.
// Later tests use formatDrawFile as their reference and depend on it.
TEST(DrawFileWriter, ThreeLayoutsByteForByte) {
  const DrawHistory loto = historyOf({rec("LUNDI", "06/10/2008", {19, 33, 41, 24, 27, 9}),
                                      rec("MERCREDI", "08/10/2008", {24, 48, 32, 41, 22, 1})});
  // Each number brings a blank before and after it, which gives two blanks between neighbours and
  // a single one between the last number and the next weekday: " 9 MERCREDI".
  EXPECT_EQ(formatDrawFile(loto, DrawFileKind::loto, 1, 2),
            " 2 \r\nLUNDI\r\n06/10/2008\r\n 19  33  41  24  27  9 MERCREDI\r\n08/10/2008\r\n"
            " 24  48  32  41  22  1 ");

  const DrawHistory euro = historyOf({rec("MARDI", "10/05/11", {28, 3, 45, 10, 15, 7, 5}),
                                      rec("VENDREDI", "13/05/11", {17, 47, 11, 36, 9, 2, 1})});
  EXPECT_EQ(formatDrawFile(euro, DrawFileKind::euro, 1, 2),
            " 2 \r\nMARDI\r\n10/05/11\r\n 28  3  45  10  15  7  5 VENDREDI\r\n13/05/11\r\n"
            " 17  47  11  36  9  2  1 ");
  // The count follows the range asked for, not the history: draws 2 to 2 give 2 - 2 + 1 = 1
  // although the history holds two. The euro2004 save needs this when it writes from draw 379.
  EXPECT_EQ(formatDrawFile(euro, DrawFileKind::euro, 2, 2),
            " 1 \r\nVENDREDI\r\n13/05/11\r\n 17  47  11  36  9  2  1 ");

  // The same draw in the Loto+Superloto layout. Its weekday is LUNDI, but index 1 is below 1766,
  // so the writer does not look for a second draw after it.
  EXPECT_EQ(formatDrawFile(loto, DrawFileKind::superloto, 1, 1),
            " 1 \r\nLUNDI\r\n06/10/2008\r\n 19 \r\n 33 \r\n 41 \r\n 24 \r\n 27 \r\n 9 \r\n");

  // From record 1766 on, a LUNDI draw carries its second draw of 5 numbers.
  DrawHistory super = syntheticHistory(DrawFileKind::superloto, 1765, 7);
  // The length must be exactly 1765 for the next append to land on 1766, the first index whose
  // weekday matters. One draw more or less would test another rule.
  ASSERT_EQ(super.drawCount, 1765);
  ASSERT_TRUE(appendDraw(super, rec("LUNDI", "04/11/2019", {1, 2, 3, 4, 5, 6})).ok());
  ASSERT_TRUE(appendDraw(super, rec("LUNDI", "04/11/2019", {7, 8, 9, 10, 11, 0})).ok());
  // The range ends at 1767 because the second draw is a record with an index of its own: 1766 is
  // the first draw, 1767 its second, and the count line says 1767.
  const std::string bytes = formatDrawFile(super, DrawFileKind::superloto, 1, 1767);
  EXPECT_EQ(bytes.substr(0, 8), " 1767 \r\n");
  const std::string tail =
      "LUNDI\r\n04/11/2019\r\n 1 \r\n 2 \r\n 3 \r\n 4 \r\n 5 \r\n 6 \r\n"
      "LUNDI\r\n04/11/2019\r\n 7 \r\n 8 \r\n 9 \r\n 10 \r\n 11 \r\n";
  // The last record ends after its fifth number: the 0 held in balls[6] is not written, since the
  // reader knows from the record before it that five numbers follow.
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

// Builds a Loto+Superloto file by hand: 1764 plain LUNDI records (below 1766
// no weekday calls for a second draw), then the given records.
struct HandRecord {
  const char* day;
  int numbers;  // 6, or 5 for a second draw
};

// Gives each cell a predictable number within 1..49, with another step for second draws so that a
// record read under the wrong rule shows. For index 1767 and j 1, five numbers give (1767 + 3) %
// 49 + 1 = 7, six give (1767 + 7) % 49 + 1 = 11. The five main numbers of a record never repeat,
// as their offsets stay below 49 and differ.
float ballOf(int index, int j, int numbers) {
  return numbers == 6 ? static_cast<float>((index + j * 7) % 49 + 1)
                      : static_cast<float>((index + j * 3) % 49 + 1);
}

// count goes to the head of the file and nowhere else: it does not limit the records written. A
// caller can therefore announce 1770 while 1771 records follow. The first record of tail has index
// 1765.
std::string handSuperlotoFile(int count, const std::vector<HandRecord>& tail) {
  std::string out = " " + std::to_string(count) + " \n";
  int index = 0;
  // index is raised before it is used, so the first record is 1 and the numbers written match the
  // indices the readers give.
  auto emit = [&](const char* day, int numbers) {
    ++index;
    // A mix of layouts: commas, blanks and LF.
    out += std::string(day) + "\n01/01/2020,";
    // An odd j is followed by a comma, an even one by LF and the last by CR LF, so six numbers
    // come out as "a,b", "c,d", "e,f" on three lines and five end with "e" alone.
    for (int j = 1; j <= numbers; ++j) {
      // The sixth number is index % 10 + 1, within 1..10 and never 0. A 0 found in ball 6 after a
      // load therefore means that the record was read as a second draw.
      out += numText(j == 6 ? static_cast<float>(index % 10 + 1) : ballOf(index, j, numbers));
      out += j == numbers ? "\r\n" : (j % 2 ? "," : "\n");
    }
  };
  // These are LUNDI records on purpose: a reader that applied the second-draw rule too early would
  // take five numbers where six stand, and the rest of the file would no longer line up.
  for (int i = 1; i <= 1764; ++i) emit("LUNDI", 6);
  for (const HandRecord& r : tail) emit(r.day, r.numbers);
  return out;
}

// With the 1764 records before it, this ends at 1771. Record 1767 is a SAMEDI past 1766, yet it
// calls for nothing because it is itself a second draw; without that exception, 1768 would be read
// with five numbers.
const std::vector<HandRecord> boundaryTail = {
    {"SAMEDI", 6},    // 1765: too early for a second draw
    {"SAMEDI", 6},    // 1766: first record that takes one
    {"SAMEDI", 5},    // 1767: its second draw
    {"VENDREDI", 6},  // 1768
    {"lundi", 6},     // 1769: not a second-draw day (letter case)
    {"LUNDI", 6},     // 1770
    {"LUNDI", 5},     // 1771: the last record is a second draw
};

// Loads one file through numidor's reader and both calculator variants, which must agree in each
// cell, then checks that a save and a reload change nothing.
TEST(SecondDraws, RuleAtRecords1765And1766AndTheLastRecord) {
  TestFolder dir("second_draws");
  writeText(dir.path / superlotoFileName, handSuperlotoFile(1771, boundaryTail));

  DrawHistory h;
  ASSERT_TRUE(loadGameDraws(dir.path, Game::superloto, h).ok());
  ASSERT_EQ(h.drawCount, 1771);
  // Record 1765 keeps its chance number, 1765 % 10 + 1 = 6, and the SAMEDI after it is still read
  // as a first draw with six numbers.
  EXPECT_NE(h.ball(6, 1765), 0);
  EXPECT_EQ(h.ball(6, 1766), 1766 % 10 + 1);
  EXPECT_EQ(h.draw(1767).day, "SAMEDI");
  EXPECT_EQ(h.ball(6, 1767), 0);
  // The five-number formula gives 7 here and the six-number one 11, so this tells the two readings
  // apart even where the weekday is the same.
  EXPECT_EQ(h.ball(1, 1767), ballOf(1767, 1, 5));
  EXPECT_EQ(h.draw(1768).day, "VENDREDI");
  // The lower-case weekday calls for no second draw. Had it done so, record 1770 would have lost
  // its sixth number, which the next check would show.
  EXPECT_NE(h.ball(6, 1769), 0);
  EXPECT_NE(h.ball(6, 1770), 0);
  EXPECT_EQ(h.ball(6, 1771), 0);
  EXPECT_EQ(h.ball(5, 1771), ballOf(1771, 5, 5));
  EXPECT_TRUE(checkSecondDrawRule(h).ok());

  for (auto variant : {CalcLoaderVariant::standard, CalcLoaderVariant::pairgap}) {
    // The flags stand in the order isEuro2004, isEuro, isSuperloto, isLotoOnly, so a 1 in third
    // place names the Loto+Superloto file and a 1 in fourth place the Loto file.
    const CalcDrawHistory c = loadCalcDraws({0, 0, 1, 0}, variant, dir.path);
    ASSERT_TRUE(c.status.ok()) << c.status.message;
    ASSERT_EQ(c.drawCount, 1771);
    for (int i = 1; i <= 1771; ++i) {
      for (std::size_t j = 1; j <= 7; ++j) {
        // Comparing an integer with a float is exact for numbers this small. Slot 7 is included:
        // this kind of file has no seventh number, so it must be 0 on both sides.
        ASSERT_EQ(c.drawNumbers[static_cast<std::size_t>(i)][j], h.ball(static_cast<int>(j), i))
            << i << "," << j;
      }
    }
  }

  // Save, then read again: the same draws and the writer's bytes.
  ASSERT_TRUE(saveGameDraws(dir.path, gameParams(Game::superloto), h).ok());
  const std::string saved = fileText(dir.path / superlotoFileName);
  // The planted file mixed commas, LF and CR LF, so this equality shows that a save writes its own
  // layout whatever the loaded file looked like.
  EXPECT_EQ(saved, formatDrawFile(h, DrawFileKind::superloto, 1, 1771));
  DrawHistory again;
  ASSERT_TRUE(loadGameDraws(dir.path, Game::superloto, again).ok());
  EXPECT_EQ(again.drawCount, h.drawCount);
  // Compares the whole table, including the empty rows above the count, so a stray record left
  // there by either load would be seen.
  EXPECT_EQ(again.draws, h.draws);
}

// The count may stop at a first draw whose second draw still follows. That record must survive a
// load and a save without entering the count, and a second round must not shift anything.
TEST(SecondDraws, SecondDrawPastTheCountSavesAndReloadsByteIdentical) {
  TestFolder dir("second_past");
  // The count stops at the LUNDI record 1770; its second draw follows anyway.
  writeText(dir.path / superlotoFileName, handSuperlotoFile(1770, boundaryTail));
  const CalcDrawHistory c = loadCalcDraws({0, 0, 1, 0}, CalcLoaderVariant::standard, dir.path);
  EXPECT_TRUE(c.status.ok());
  EXPECT_EQ(c.drawCount, 1770);
  // Row 1771 needs 1772 rows, as row 0 is unused. The check stops the test before the lines below
  // index a shorter table.
  ASSERT_GE(c.drawNumbers.size(), 1772u);
  EXPECT_EQ(c.drawNumbers[1771][1], ballOf(1771, 1, 5));
  EXPECT_EQ(c.drawNumbers[1771][6], 0);

  DrawHistory h;
  SaveBaseline baseline;
  ASSERT_TRUE(loadGameDraws(dir.path, Game::superloto, h, &baseline).ok());
  EXPECT_EQ(h.drawCount, 1770);
  // The baseline takes the announced count, not 1771, so saving 1770 draws is not seen as writing
  // fewer than the file held.
  EXPECT_EQ(baseline.held, 1770);
  // Not counted, but held where the save writes it back from.
  EXPECT_EQ(h.draw(1771).day, "LUNDI");
  EXPECT_EQ(h.ball(1, 1771), ballOf(1771, 1, 5));
  EXPECT_EQ(h.ball(6, 1771), 0);
  EXPECT_EQ(h.draw(1772), DrawRecord{});

  ASSERT_TRUE(saveGameDraws(dir.path, gameParams(Game::superloto), h, &baseline).ok());
  const std::string saved = fileText(dir.path / superlotoFileName);
  // The count must stay 1770 after the save. Counting the extra record would add one to drawCount
  // at each load and save.
  EXPECT_EQ(saved.substr(0, 8), " 1770 \r\n");
  DrawHistory again;
  ASSERT_TRUE(loadGameDraws(dir.path, Game::superloto, again).ok());
  EXPECT_EQ(again.drawCount, 1770);
  EXPECT_EQ(again.draws, h.draws);
  ASSERT_TRUE(saveGameDraws(dir.path, gameParams(Game::superloto), again).ok());
  EXPECT_EQ(fileText(dir.path / superlotoFileName), saved);
}

// A save accepts more than checkSecondDrawRule does: what decides is whether the written bytes
// read back as the same draws. Each case changes a copy of one valid history, then expects either
// a full round trip or a refusal that leaves the old file alone.
TEST(SecondDraws, SaveTakesEveryHistoryThatReadsBackAndRefusesTheRest) {
  const DrawHistory good = syntheticHistory(DrawFileKind::superloto, 1800, 11);
  ASSERT_TRUE(checkSecondDrawRule(good).ok());
  // The cases below edit draws 1766 and 1767 as a first draw and its second draw, so the generated
  // history must have a second-draw weekday at 1766.
  ASSERT_TRUE(isSecondDrawDay(good.draw(1766).day));

  const struct {
    const char* name;
    // A plain function pointer is enough since the lambdas capture nothing; they receive the copy
    // to change.
    void (*change)(DrawHistory&);
    bool saved;
    // Null where the case is saved, or where the refusal is checked by its kind alone.
    const char* named;  // in the refusal
  } cases[] = {
      {"second draw below 1766, kept as a plain record", [](DrawHistory& h) { h.draw(100).balls[6] = 0; }, true,
       nullptr},
      {"second draw after a VENDREDI draw",
       [](DrawHistory& h) {
         // 1766 and 1767 become a special Friday draw and its second draw.
         h.draw(1766).day = "VENDREDI";
         // Both weekdays have to change. With its old one, 1767 would no longer follow a
         // second-draw day and would itself call for a second draw, taking 1768. As a Friday it is
         // written as a plain record with chance number 0, which this kind of file may hold.
         h.draw(1767).day = "VENDREDI";
       },
       true, nullptr},
      {"second draw with another weekday", [](DrawHistory& h) { h.draw(1767).day = "MARDI"; }, true, nullptr},
      {"the last draw's second draw kept after the count", [](DrawHistory& h) { h.drawCount -= 1; }, true,
       nullptr},
      {"a first draw where the files hold a second draw", [](DrawHistory& h) { h.draw(1767).balls[6] = 3; },
       false, "tirage 1767"},
      {"a draw deleted in the middle",
       [](DrawHistory& h) {
         // Shifts the later draws down by one, so the pairs no longer line up. The second draw
         // from 1769 lands on 1768 and is taken as a first draw; the next first draw, now at 1769,
         // is then written as its second draw and loses its chance number. Hence the refusal names
         // 1769, not the deleted 1768.
         for (int i = 1768; i < h.drawCount; ++i) h.draw(i) = h.draw(i + 1);
         h.drawCount -= 1;
       },
       false, "tirage 1769"},
      {"the last draw's second draw missing",
       [](DrawHistory& h) {
         // The row is blanked before the count goes down because the save takes the second draw
         // from the row just above the count. In the earlier case that just lowers the count, the
         // record is still there and the save succeeds.
         h.draw(h.drawCount) = DrawRecord{};
         h.drawCount -= 1;
       },
       false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestFolder dir("second_saves");
    // The planted text is no draw file. No baseline is passed to the save, so this does not stop
    // the good cases, and it is easy to recognise after a refused one.
    writeText(dir.path / superlotoFileName, "old");
    DrawHistory h = good;
    c.change(h);
    const Status s = saveGameDraws(dir.path, gameParams(Game::superloto), h);
    if (c.saved) {
      ASSERT_TRUE(s.ok()) << s.message;
      DrawHistory again;
      ASSERT_TRUE(loadGameDraws(dir.path, Game::superloto, again).ok());
      EXPECT_EQ(again.drawCount, h.drawCount);
      // Goes one row past the count, to cover the second draw kept there; in the other saved cases
      // that row must be empty in both histories.
      for (int i = 1; i <= h.drawCount + 1; ++i) ASSERT_EQ(again.draw(i), h.draw(i)) << i;
      continue;
    }
    EXPECT_EQ(s.kind, ErrorKind::badData);
    if (c.named != nullptr) {
      EXPECT_NE(s.message.find(c.named), std::string::npos) << s.message;
    }
    // A refusal must come before the replacement: the old bytes are still there.
    EXPECT_EQ(fileText(dir.path / superlotoFileName), "old");
  }
}

// Reads a file in a layout the writer never produces and checks that saving brings it to the
// writer's own, after which loading and saving repeat the same bytes.
TEST(DrawFileReader, OtherLayoutsReadBackToTheWriterBytes) {
  TestFolder dir("layouts");
  // Commas, one number a line, LF only, a trailing line end and extra records.
  writeText(dir.path / lotoFileName,
            "2\nLUNDI,06/10/2008,19,33\n41\n24\n27\n9\n"
            "MERCREDI  \n08/10/2008\n 24 48 32 41 22 1\r\nSAMEDI\n11/10/2008\n1 2 3 4 5 6\n");
  DrawHistory h;
  // The record after the count is told, not read.
  const Status loaded = loadGameDraws(dir.path, Game::loto, h);
  // The load reports a problem and still delivers the two counted draws: a Status that is not ok
  // does not mean an empty history.
  EXPECT_EQ(loaded.message, "Le fichier tiragesloto.csv annonce 2 tirages mais en contient 1 de plus après eux : "
                            "seuls les 2 annoncés sont chargés.");
  ASSERT_EQ(h.drawCount, 2);
  // The file has two blanks after this weekday; they are dropped because the text is not quoted.
  EXPECT_EQ(h.draw(2).day, "MERCREDI");
  EXPECT_EQ(h.draw(3), DrawRecord{});
  // Succeeds because no baseline is given. With the one from this load, afterCount would be 1 and
  // the save would be refused to protect the SAMEDI record, which is lost here.
  ASSERT_TRUE(saveGameDraws(dir.path, gameParams(Game::loto), h).ok());
  const std::string saved = fileText(dir.path / lotoFileName);
  EXPECT_EQ(saved,
            " 2 \r\nLUNDI\r\n06/10/2008\r\n 19  33  41  24  27  9 MERCREDI\r\n08/10/2008\r\n"
            " 24  48  32  41  22  1 ");
  // Read, write, read: the same bytes again.
  DrawHistory again;
  ASSERT_TRUE(loadGameDraws(dir.path, Game::loto, again).ok());
  ASSERT_TRUE(saveGameDraws(dir.path, gameParams(Game::loto), again).ok());
  EXPECT_EQ(fileText(dir.path / lotoFileName), saved);
}

TEST(DrawFileReader, QuotedTextsWithBlanksAroundThemReadBackTheSame) {
  // The readers keep what lies inside quotes but drop the blanks and tabs
  // around an unquoted text: such a weekday or date is written quoted again.
  const std::string bytes =
      " 2 \r\n\"SA4  5 \"\r\n01/01/2000\r\n 1  2  3  4  5  6 JEUDI\r\n\"\t02/01/2000\"\r\n 15  2  3  4  5  6 ";
  DrawHistory h;
  // Starts at -1, so a reader that never set the count could not pass for one that read nothing.
  int count = -1;
  ASSERT_TRUE(readDrawRecords(bytes, DrawFileKind::loto, h, 1, count, "x").ok());
  ASSERT_EQ(count, 2);
  // readDrawRecords leaves drawCount alone, so the caller has to set it from the count received.
  h.drawCount = count;
  EXPECT_EQ(h.draw(1).day, "SA4  5 ");
  EXPECT_EQ(h.draw(2).date, "\t02/01/2000");
  const std::string saved = formatDrawFile(h, DrawFileKind::loto, 1, 2);
  // The input is already in the writer's form: quotes stand around the two texts with an outer
  // blank or tab, while JEUDI and 01/01/2000 have none. Equal bytes show that quotes are added
  // just where they are needed.
  EXPECT_EQ(saved, bytes);
  DrawHistory again;
  int countAgain = -1;
  ASSERT_TRUE(readDrawRecords(saved, DrawFileKind::loto, again, 1, countAgain, "x").ok());
  ASSERT_EQ(countAgain, 2);
  for (int i = 1; i <= 2; ++i) EXPECT_EQ(again.draw(i), h.draw(i)) << i;
}

// A bad record ends the reading: the records before it stay, and nothing after it is tried, since
// the reader can no longer tell where a record starts.
TEST(DrawFileReader, MalformedFileStopsAtTheFirstBadRecord) {
  const struct {
    const char* name;
    const char* bytes;
    // The whole records before the fault. In the second case record 2 gives 1 to 5 and then
    // "SAMEDI" as its sixth number, so record 1 is what remains; in the third, the empty item
    // between two commas is refused rather than read as 0.
    int drawCount;
  } cases[] = {
      {"count is not a number", "LUNDI\r\n06/10/2008\r\n 1  2  3  4  5  6 ", 0},
      {"record 2 lacks a number, so its neighbour's weekday is read as one",
       " 3 \r\nLUNDI\r\n06/10/2008\r\n 1  2  3  4  5  6 MERCREDI\r\n08/10/2008\r\n 1  2  3  4  5 "
       "SAMEDI\r\n11/10/2008\r\n 1  2  3  4  5  6 ",
       1},
      {"an empty item where a number belongs",
       " 2 \r\nLUNDI\r\n06/10/2008\r\n 1  2  3  4  5  6 MERCREDI\r\n08/10/2008\r\n1,2,,4,5,6", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestFolder dir("malformed");
    writeText(dir.path / lotoFileName, c.bytes);
    DrawHistory h;
    const Status s = loadGameDraws(dir.path, Game::loto, h);
    EXPECT_EQ(s.kind, ErrorKind::badData);
    EXPECT_EQ(h.drawCount, c.drawCount);
    // The calculators have their own item policy, so the same bytes go through their loader too;
    // it must stop at the same record.
    const CalcDrawHistory calc = loadCalcDraws({0, 0, 0, 1}, CalcLoaderVariant::standard, dir.path);
    EXPECT_EQ(calc.status.kind, ErrorKind::badData);
    EXPECT_EQ(calc.drawCount, c.drawCount);
  }
}

// Puts one bad record between two good ones. The history must end at draw 1, which shows that
// reading does not skip the bad record and go on with the third.
TEST(DrawFileReader, RefusesWhatTheWriterCouldNotGiveBackNamingTheDraw) {
  const std::string first = "LUNDI\r\n06/10/2008\r\n 1  2  3  4  5  6 ";
  const std::string firstEuro = "MARDI\r\n10/05/11\r\n 1  2  3  4  5  6  7 ";
  const struct {
    const char* name;
    Game game;
    // Taken as raw file text, so each case controls the quotes, commas and line ends the reader
    // meets.
    std::string second;  // record 2 of 3
    const char* named;   // what the message must hold
  } cases[] = {
      {"a ball the single precision cannot hold", Game::loto, "SAMEDI\r\n11/10/2008\r\n 4444444444  2  3  4  5  6 ",
       "SAMEDI 11/10/2008"},
      {"a ball that overflows an integer sum", Game::loto, "SAMEDI\r\n11/10/2008\r\n 2147483647  2  3  4  5  6 ",
       "numéro"},
      {"main number 0", Game::loto, "SAMEDI\r\n11/10/2008\r\n 0  2  3  4  5  6 ", "1 à 49"},
      {"main number 50 in Loto", Game::superloto, "SAMEDI\r\n11/10/2008\r\n 50 \r\n 2 \r\n 3 \r\n 4 \r\n 5 \r\n 6 \r\n",
       "1 à 49"},
      {"a number that is not whole", Game::loto, "SAMEDI\r\n11/10/2008\r\n 2.5  2  3  4  5  6 ",
       "le numéro 2.5 n'est pas un nombre entier."},
      {"a star that is not whole", Game::euro, "VENDREDI\r\n13/05/11\r\n 1  2  3  4  5  6  7.5 ",
       "l'étoile 7.5 n'est pas un nombre entier."},
      {"chance number 11", Game::loto, "SAMEDI\r\n11/10/2008\r\n 1  2  3  4  5  11 ", "chance"},
      {"chance number 0 outside the Loto+Superloto file", Game::loto, "SAMEDI\r\n11/10/2008\r\n 1  2  3  4  5  0 ",
       "chance 0 "},
      {"star 13", Game::euro, "VENDREDI\r\n13/05/11\r\n 1  2  3  4  5  6  13 ", "étoile 13"},
      {"main number 51 in Euromillion", Game::euro, "VENDREDI\r\n13/05/11\r\n 51  2  3  4  5  6  7 ", "1 à 50"},
      {"a quoted weekday holding a comma", Game::loto, "\"SAM,EDI\"\r\n11/10/2008\r\n 1  2  3  4  5  6 ",
       "SAM,EDI 11/10/2008"},
      {"a date holding a quote", Game::loto, "SAMEDI\r\n11/10\"/2008\r\n 1  2  3  4  5  6 ", "guillemet"},
      {"a quoted weekday holding a line end", Game::loto, "\"SAM\r\nEDI\"\r\n11/10/2008\r\n 1  2  3  4  5  6 ",
       "fin de ligne"},
      {"an empty weekday", Game::loto, "\"\"\r\n11/10/2008\r\n 1  2  3  4  5  6 ", "le jour manque"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestFolder dir("refused");
    const bool euro = c.game == Game::euro;
    const char* name = euro ? euroFileName : c.game == Game::loto ? lotoFileName : superlotoFileName;
    // LUNDI is harmless here: records 1 and 3 are far below 1766, so none of them calls for a
    // second draw.
    const std::string one = c.game == Game::superloto
                                ? "LUNDI\r\n06/10/2008\r\n 1 \r\n 2 \r\n 3 \r\n 4 \r\n 5 \r\n 6 \r\n"
                                : (euro ? firstEuro : first);
    writeText(dir.path / name, " 3 \r\n" + one + c.second + one);

    DrawHistory h;
    SaveBaseline baseline;
    const Status s = loadGameDraws(dir.path, c.game, h, &baseline);
    EXPECT_EQ(s.kind, ErrorKind::badData);
    // The message has to name the record by its position in the file as well as by what is wrong
    // with it.
    EXPECT_NE(s.message.find("enregistrement 2 "), std::string::npos) << s.message;
    EXPECT_NE(s.message.find(c.named), std::string::npos) << s.message;
    EXPECT_EQ(h.drawCount, 1);
    // The baseline keeps the announced 3, not the 1 draw loaded, so a save of this shortened
    // history would be refused.
    EXPECT_EQ(baseline.held, 3);

    const CalcDrawHistory calc = loadCalcDraws(flagsOf(gameParams(c.game)), CalcLoaderVariant::standard, dir.path);
    EXPECT_EQ(calc.status.kind, ErrorKind::badData);
    // Both loaders must give the same words, so a user sees one explanation for one file whichever
    // program opens it.
    EXPECT_EQ(calc.status.message, s.message);
    EXPECT_EQ(calc.drawCount, 1);
  }
}

TEST(DrawFileReader, OnlyRegularFilesAreOpened) {
  TestFolder dir("fifo");
  // A FIFO nobody writes to would block the opening for ever.
  ASSERT_EQ(::mkfifo((dir.path / lotoFileName).c_str(), 0600), 0);
  // A directory stands in for the Euromillion file, so the two passes of the loop meet two
  // different things that exist without being regular files.
  fs::create_directory(dir.path / euroFileName);
  for (Game game : {Game::loto, Game::euro}) {
    SCOPED_TRACE(gameName(game));
    DrawHistory h;
    SaveBaseline baseline;
    const Status s = loadGameDraws(dir.path, game, h, &baseline);
    // badData and not fileNotFound: a missing file leaves the baseline known with 0 draws, and a
    // later save may create it, which must not happen here.
    EXPECT_EQ(s.kind, ErrorKind::badData);
    EXPECT_NE(s.message.find("fichier ordinaire"), std::string::npos) << s.message;
    EXPECT_EQ(h.drawCount, 0);
    // Something is there: a save must not replace it.
    EXPECT_FALSE(baseline.known);
    EXPECT_EQ(loadCalcDraws(gameFlags(game), CalcLoaderVariant::standard, dir.path).status.kind,
              ErrorKind::badData);
  }
}

// Follows one history and one baseline through a damaged file, a whole one, one without a count
// and a missing one. Each load replaces what both held, so the steps have to stay in this order.
TEST(DrawFileSave, NeverWritesFewerDrawsThanTheFileHeldExceptThoseDeleted) {
  TestFolder dir("baseline");
  const DrawHistory full = syntheticHistory(DrawFileKind::loto, 120, 4);
  std::string bytes = formatDrawFile(full, DrawFileKind::loto, 1, 120);
  // Kept before the damage, to plant the whole file later.
  const std::string good = bytes;
  // A mistyped number in record 100.
  const std::string hundredth = full.draw(100).day + "\r\n" + full.draw(100).date + "\r\n ";
  // The text searched for ends with the blank before the first number, so the x goes right against
  // its digits and that number can no longer be read.
  const std::size_t at = bytes.find(hundredth) + hundredth.size();
  bytes.insert(at, "x");
  writeText(dir.path / lotoFileName, bytes);

  DrawHistory h;
  SaveBaseline baseline;
  EXPECT_EQ(loadGameDraws(dir.path, Game::loto, h, &baseline).kind, ErrorKind::badData);
  EXPECT_EQ(h.drawCount, 99);
  EXPECT_EQ(baseline.held, 120);
  ASSERT_TRUE(appendDraw(h, full.draw(100)).ok());  // a draw entered by hand
  // The file announced 120 and nothing was deleted, so 120 draws must be written; 99 were read and
  // one was added, which makes 100, and the save is refused.
  const Status s = saveGameDraws(dir.path, gameParams(Game::loto), h, &baseline);
  EXPECT_EQ(s.kind, ErrorKind::badData);
  EXPECT_NE(s.message.find("contient 120 tirages"), std::string::npos) << s.message;
  EXPECT_NE(s.message.find("n'en écrirait que 100"), std::string::npos) << s.message;
  EXPECT_EQ(fileText(dir.path / lotoFileName), bytes);

  // A whole file: deleting draws by hand is the one way to write fewer.
  writeText(dir.path / lotoFileName, good);
  // Loads into the same history and baseline, which drops the 99 draws and the added one from the
  // step before.
  ASSERT_TRUE(loadGameDraws(dir.path, Game::loto, h, &baseline).ok());
  h.drawCount -= 3;
  // The limit is now 120 - 2 = 118 and the history has 117, one too few. With deleted at 3 the
  // limit is 117 and the same history passes.
  baseline.deleted = 2;
  EXPECT_EQ(saveGameDraws(dir.path, gameParams(Game::loto), h, &baseline).kind, ErrorKind::badData);
  EXPECT_EQ(fileText(dir.path / lotoFileName), good);
  baseline.deleted = 3;
  ASSERT_TRUE(saveGameDraws(dir.path, gameParams(Game::loto), h, &baseline).ok());
  EXPECT_EQ(fileText(dir.path / lotoFileName), formatDrawFile(full, DrawFileKind::loto, 1, 117));
  // The file now holds 117 draws, and nothing is deleted since.
  EXPECT_EQ(baseline.held, 117);
  EXPECT_EQ(baseline.deleted, 0);

  // A file that gave no count is not replaced; a missing one is created.
  writeText(dir.path / lotoFileName, "tirages\r\n");
  EXPECT_EQ(loadGameDraws(dir.path, Game::loto, h, &baseline).kind, ErrorKind::badData);
  EXPECT_FALSE(baseline.known);
  ASSERT_TRUE(appendDraw(h, full.draw(1)).ok());
  // Refused although one draw is more than the none loaded: without a count nobody knows how many
  // draws the file holds.
  EXPECT_EQ(saveGameDraws(dir.path, gameParams(Game::loto), h, &baseline).kind, ErrorKind::badData);
  EXPECT_EQ(fileText(dir.path / lotoFileName), "tirages\r\n");
  fs::remove(dir.path / lotoFileName);
  EXPECT_EQ(loadGameDraws(dir.path, Game::loto, h, &baseline).kind, ErrorKind::fileNotFound);
  EXPECT_TRUE(baseline.known);
  // Missing is a known state: 0 draws to keep, so the save below may create the file although the
  // load reported fileNotFound.
  EXPECT_EQ(baseline.held, 0);
  ASSERT_TRUE(appendDraw(h, full.draw(1)).ok());
  EXPECT_TRUE(saveGameDraws(dir.path, gameParams(Game::loto), h, &baseline).ok());
}

// Lowers the count of a whole file and leaves its records in place. The load must tell how many
// are left, and a save with that baseline must be refused.
TEST(DrawFileReader, RecordsLeftAfterTheCountAreToldAndNoSaveDropsThem) {
  struct Case {
    const char* name;
    Game game;
    DrawFileKind kind;
    int draws;  // in the file
    int count;  // on its count line; 0: the first draw from 1766 on that has a second draw
  };
  const Case cases[] = {
      {"Loto, count lowered by hand", Game::loto, DrawFileKind::loto, 40, 4},
      {"Euromillion, a draw appended without the count", Game::euro, DrawFileKind::euro, 41, 40},
      // Its second draw follows the count, then the records left.
      {"Loto+Superloto, past a second draw", Game::superloto, DrawFileKind::superloto, 1800, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestFolder dir("beyond");
    const DrawHistory full = syntheticHistory(c.kind, c.draws, 8);
    int count = c.count;
    if (count == 0) {
      // The place of the first second draw depends on the generated weekdays, so it is searched
      // for from 1766 on.
      count = secondDrawStart;
      while (!secondDrawFollows(full, count)) ++count;
    }
    // The records no load stores: 40 - 4 = 36 for Loto and 41 - 40 = 1 for Euromillion. In the
    // last case the second draw just after the count is read into the history, so it is taken off
    // as well.
    const int after = full.drawCount - count - (c.count == 0 ? 1 : 0);
    std::string bytes = formatDrawFile(full, c.kind, 1, full.drawCount);
    // Replaces the count up to its CR, leaving the line end and the records as written.
    bytes.replace(0, bytes.find('\r'), numField(static_cast<float>(count)));
    const char* name = c.game == Game::loto ? lotoFileName : c.game == Game::euro ? euroFileName : superlotoFileName;
    writeText(dir.path / name, bytes);

    DrawHistory h;
    SaveBaseline baseline;
    const Status s = loadGameDraws(dir.path, c.game, h, &baseline);
    EXPECT_EQ(s.message, "Le fichier " + std::string(name) + " annonce " + std::to_string(count) +
                             " tirages mais en contient " + std::to_string(after) + " de plus après eux : seuls les " +
                             std::to_string(count) + " annoncés sont chargés.");
    EXPECT_EQ(h.drawCount, count);
    EXPECT_EQ(baseline.afterCount, after);
    DrawHistory again;
    // The announced count, the second draw after it and the records beyond must add up to what was
    // written, as in 4 + 36 = 40 for the Loto case.
    EXPECT_EQ(drawsInFile(readDrawFile(bytes, c.kind, again, 1, name)), full.drawCount);

    // A draw entered by hand takes no unread draw's place.
    ASSERT_TRUE(appendDraw(h, full.draw(full.drawCount)).ok());
    // The count alone would not stop this save: with 4 announced, 5 draws are more than the file
    // held. It is afterCount that refuses it.
    const Status saved = saveGameDraws(dir.path, gameParams(c.game), h, &baseline);
    EXPECT_EQ(saved.message, "Sauvegarde refusée : le fichier " + std::string(name) + " contient " +
                                 std::to_string(after) + " tirages après les " + std::to_string(count) +
                                 " qu'il annonce, que le chargement n'a pas lus. Il n'est pas modifié.");
    EXPECT_EQ(fileText(dir.path / name), bytes);
  }
  // What follows the count without making a record is not counted.
  TestFolder dir("beyond_garbage");
  const DrawHistory five = syntheticHistory(DrawFileKind::loto, 5, 8);
  // Five whole records, then one whose third number is an x. It makes no record, so the load stays
  // ok and reports nothing left over.
  writeText(dir.path / lotoFileName, formatDrawFile(five, DrawFileKind::loto, 1, 5) + "\r\nLUNDI\r\n01/01/2024\r\n 1 2 x");
  DrawHistory h;
  SaveBaseline baseline;
  EXPECT_TRUE(loadGameDraws(dir.path, Game::loto, h, &baseline).ok());
  EXPECT_EQ(baseline.afterCount, 0);
}

// These histories are spoilt in memory, as no load would give them. No baseline is passed, so it
// is the reading back of the written file that has to catch the change.
TEST(DrawFileSave, WhatWouldNotReadBackLeavesTheOldFile) {
  const DrawHistory base = syntheticHistory(DrawFileKind::loto, 20, 6);
  const struct {
    const char* name;
    void (*change)(DrawRecord&);
  } cases[] = {
      // An unquoted text ends at a comma.
      {"a weekday holding a comma", [](DrawRecord& d) { d.day = "SAM,EDI"; }},
      // Seven significant digits are written, so the value changes.
      {"a number the writer rounds", [](DrawRecord& d) { d.balls[3] = 4444444444.0f; }},
      // The numbers' blank takes the line end: the weekday reads the date.
      {"an empty weekday", [](DrawRecord& d) { d.day.clear(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestFolder dir("readback");
    const std::string old = formatDrawFile(base, DrawFileKind::loto, 1, 20);
    writeText(dir.path / lotoFileName, old);
    DrawHistory h = base;
    // Draw 12 has good neighbours on both sides, so the message must find it by comparison.
    // "SAM,EDI" would come back as weekday SAM and date EDI; the large number is held as
    // 4444444672, more digits than the seven written.
    c.change(h.draw(12));
    const Status s = saveGameDraws(dir.path, gameParams(Game::loto), h);
    EXPECT_EQ(s.kind, ErrorKind::badData);
    EXPECT_NE(s.message.find("relu après écriture"), std::string::npos) << s.message;
    EXPECT_NE(s.message.find("12"), std::string::npos) << s.message;
    EXPECT_EQ(fileText(dir.path / lotoFileName), old);
    // The folder must hold the old file alone: a refused save also clears away what it wrote for
    // the check.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path)) ++entries;
    EXPECT_EQ(entries, 1);
  }
}

TEST(DrawFileReader, ShortAndMissingFilesKeepWhatWasRead) {
  TestFolder dir("short");
  DrawHistory full = syntheticHistory(DrawFileKind::loto, 10, 3);
  std::string bytes = formatDrawFile(full, DrawFileKind::loto, 1, 10);
  // Cut inside record 8: seven records stay whole.
  const std::string eighth = full.draw(8).day + "\r\n" + full.draw(8).date;
  // The search for record 8 starts at the date of record 7, and the cut falls right after the date
  // of record 8. The count still says 10, but that record has no number left.
  bytes = bytes.substr(0, bytes.find(eighth, bytes.find(full.draw(7).date)) + eighth.size());
  writeText(dir.path / lotoFileName, bytes);

  DrawHistory h;
  const Status s = loadGameDraws(dir.path, Game::loto, h);
  // pastEnd sets a file that stops too soon apart from one with a wrong item, which gives badData.
  EXPECT_EQ(s.kind, ErrorKind::pastEnd);
  EXPECT_EQ(h.drawCount, 7);
  EXPECT_EQ(h.draw(7), full.draw(7));
  // The weekday and date of the cut record were readable, yet they must not stay in the table as
  // half a draw.
  EXPECT_EQ(h.draw(8), DrawRecord{});

  const CalcDrawHistory c = loadCalcDraws({0, 0, 0, 1}, CalcLoaderVariant::standard, dir.path);
  EXPECT_EQ(c.status.kind, ErrorKind::pastEnd);
  EXPECT_EQ(c.drawCount, 7);

  DrawHistory none;
  EXPECT_EQ(loadGameDraws(dir.path, Game::euro, none).kind, ErrorKind::fileNotFound);
  EXPECT_EQ(none.drawCount, 0);
  const CalcDrawHistory cNone = loadCalcDraws({0, 1, 0, 0}, CalcLoaderVariant::standard, dir.path);
  EXPECT_EQ(cNone.status.kind, ErrorKind::fileNotFound);
  EXPECT_EQ(cNone.drawCount, 0);
  // The flags decide numberMax, so it is set even when the file is missing and no draw was read.
  EXPECT_EQ(cNone.numberMax, 50);
}

// Fills the table to its last row, then offers one record more. numidor and the standard loader
// stop at 5000 and keep what they have, while pairgap has room and reads on.
TEST(DrawFileReader, CapacityStopsTheLoadWithOneMessage) {
  TestFolder dir("capacity");
  DrawHistory big = syntheticHistory(DrawFileKind::loto, drawCapacity, 5);
  std::string bytes = formatDrawFile(big, DrawFileKind::loto, 1, drawCapacity);
  // One record more than the table holds.
  bytes.replace(0, bytes.find('\r'), " 5001 ");
  // The record can be added directly because a Loto file ends with the blank of its last number,
  // which already separates it from the weekday.
  bytes += "LUNDI\r\n01/01/2050\r\n 1  2  3  4  5  6 ";
  writeText(dir.path / lotoFileName, bytes);

  DrawHistory h;
  const Status s = loadGameDraws(dir.path, Game::loto, h);
  EXPECT_EQ(s.kind, ErrorKind::capacity);
  EXPECT_EQ(h.drawCount, drawCapacity);
  EXPECT_EQ(h.draw(drawCapacity), big.draw(drawCapacity));
  // The table is full after this load, so adding by hand meets the same limit.
  EXPECT_EQ(appendDraw(h, DrawRecord{}).kind, ErrorKind::capacity);

  const CalcDrawHistory c = loadCalcDraws({0, 0, 0, 1}, CalcLoaderVariant::standard, dir.path);
  EXPECT_EQ(c.status.kind, ErrorKind::capacity);
  EXPECT_EQ(c.drawCount, drawCapacity);
  const CalcDrawHistory p = loadCalcDraws({0, 0, 0, 1}, CalcLoaderVariant::pairgap, dir.path);
  EXPECT_TRUE(p.status.ok());
  EXPECT_EQ(p.drawCount, 5001);
  // The extra record's chance number, which shows that it was read to its end and not just
  // counted.
  EXPECT_EQ(p.drawNumbers[5001][6], 6);
}

// Writes the two Euromillion files: `older` draws in the first one, `recent`
// in the second.
DrawHistory writeEuroFiles(const fs::path& folder, int older, int recent) {
  // One continuous history is cut in two, so after a merge draw i of the result can be compared
  // with draw i of this one, provided older is 378.
  const DrawHistory all = syntheticHistory(DrawFileKind::euro, older + recent, 17);
  writeText(folder / euro2004FileName, formatDrawFile(all, DrawFileKind::euro, 1, older));
  writeText(folder / euroFileName, formatDrawFile(all, DrawFileKind::euro, older + 1, older + recent));
  return all;
}

TEST(MergedEuroHistory, RecentDrawKIsDraw378PlusK) {
  TestFolder dir("merged");
  const DrawHistory all = writeEuroFiles(dir.path, 378, 3);

  DrawHistory h;
  ASSERT_TRUE(loadGameDraws(dir.path, Game::euro2004, h).ok());
  EXPECT_EQ(h.drawCount, 381);
  for (int i = 1; i <= 381; ++i) ASSERT_EQ(h.draw(i), all.draw(i)) << i;

  const CalcDrawHistory c = loadCalcDraws({1, 1, 0, 0}, CalcLoaderVariant::standard, dir.path);
  ASSERT_TRUE(c.status.ok());
  EXPECT_EQ(c.drawCount, 381);
  // Row 379 is the first record of the recent file, right where an offset wrong by one would show.
  EXPECT_EQ(c.drawDate[379], all.draw(379).date);
  EXPECT_EQ(c.drawNumbers[381][7], all.ball(7, 381));

  // A manual entry saved in this game lands at the end of the recent file
  // only; the first file is never written.
  const std::string olderBytes = fileText(dir.path / euro2004FileName);
  ASSERT_TRUE(appendDraw(h, rec("MARDI", "01/01/30", {1, 2, 3, 4, 5, 1, 2})).ok());
  ASSERT_TRUE(saveGameDraws(dir.path, gameParams(Game::euro2004), h).ok());
  EXPECT_EQ(fileText(dir.path / euro2004FileName), olderBytes);
  const std::string recentBytes = fileText(dir.path / euroFileName);
  // Three recent draws and the new one: 382 - 379 + 1 = 4, the count checked next.
  EXPECT_EQ(recentBytes, formatDrawFile(h, DrawFileKind::euro, 379, 382));
  EXPECT_EQ(recentBytes.substr(0, 5), " 4 \r\n");
  // The first blank belongs to the number before MARDI, so the match also shows that the new draw
  // follows the earlier ones without a line end.
  const std::string last = " MARDI\r\n01/01/30\r\n 1  2  3  4  5  1  2 ";
  EXPECT_EQ(recentBytes.substr(recentBytes.size() - last.size()), last);

  // Nothing past draw 378: the recent file would get a count of 0.
  h.drawCount = 378;
  EXPECT_EQ(saveGameDraws(dir.path, gameParams(Game::euro2004), h).kind, ErrorKind::badData);
  EXPECT_EQ(fileText(dir.path / euroFileName), recentBytes);
}

// With 377 draws the merge would leave draw 378 empty; with 379 the last of them and the first
// recent draw would both claim index 379. Either way the recent file stays unread and must not be
// written.
TEST(MergedEuroHistory, FirstFileMustHoldExactly378Draws) {
  for (int older : {377, 379}) {
    SCOPED_TRACE(older);
    TestFolder dir("merged_bad");
    const DrawHistory all = writeEuroFiles(dir.path, older, 3);
    DrawHistory h;
    const Status s = loadGameDraws(dir.path, Game::euro2004, h);
    EXPECT_EQ(s.kind, ErrorKind::badData);
    EXPECT_NE(s.message.find("378"), std::string::npos);
    // 377 draws stay 377, while 379 are cut to 378, the end of the first file's range.
    EXPECT_EQ(h.drawCount, std::min(older, 378));
    EXPECT_EQ(h.draw(379), DrawRecord{});
    // So a save in this game cannot overwrite the recent file, even with a
    // draw entered past 378.
    SaveBaseline baseline;
    loadGameDraws(dir.path, Game::euro2004, h, &baseline);
    EXPECT_TRUE(baseline.mergeRefused);
    // The history ends at or before 378 here, so the save has no recent draw to write in any case.
    // The next steps take that reason away.
    EXPECT_EQ(saveGameDraws(dir.path, gameParams(Game::euro2004), h, &baseline).kind, ErrorKind::badData);
    const std::string recent = fileText(dir.path / euroFileName);
    // Now draw 379 exists and the save would write one good record over three. That leaves the
    // refused merge, kept in the baseline, as the reason to say no.
    h.drawCount = 379;
    h.draw(379) = all.draw(379);
    const Status refused = saveGameDraws(dir.path, gameParams(Game::euro2004), h, &baseline);
    EXPECT_EQ(refused.kind, ErrorKind::badData);
    EXPECT_NE(refused.message.find("378"), std::string::npos) << refused.message;
    EXPECT_EQ(fileText(dir.path / euroFileName), recent);

    // With no flag set, the loader falls back to the merged history, so this takes the same two
    // files.
    const CalcDrawHistory c = loadCalcDraws({0, 0, 0, 0}, CalcLoaderVariant::standard, dir.path);
    EXPECT_EQ(c.status.kind, ErrorKind::badData);
    EXPECT_EQ(c.drawCount, std::min(older, 378));
    // Row 0 plus the draws kept: no empty rows are left behind for recent draws that were not
    // merged.
    EXPECT_EQ(c.drawNumbers.size(), static_cast<std::size_t>(c.drawCount) + 1);
  }
}

TEST(MergedEuroHistory, CapacityCountsTheOffset) {
  TestFolder dir("merged_capacity");
  // 5000 - 378 = 4622 recent draws fill the table exactly; the count then becomes 4623 with one
  // record added. Taken alone the recent file would fit, so the limit must apply to the merged
  // index.
  writeEuroFiles(dir.path, 378, drawCapacity - 378);
  // One recent draw more than the table holds after the offset.
  std::string recent = fileText(dir.path / euroFileName);
  recent.replace(0, recent.find('\r'), " 4623 ");
  writeText(dir.path / euroFileName, recent + "MARDI\r\n01/01/60\r\n 1  2  3  4  5  1  2 ");
  DrawHistory h;
  EXPECT_EQ(loadGameDraws(dir.path, Game::euro2004, h).kind, ErrorKind::capacity);
  EXPECT_EQ(h.drawCount, drawCapacity);
}

// Gives each history another length, so the count shows which file was chosen. The rows with
// several flags fix the order of the tests.
TEST(CalcLoader, FlagTableOfEveryVariant) {
  TestFolder dir("flags");
  ASSERT_TRUE(writeSyntheticDrawFiles(dir.path, 99, 200, 1800, 150).ok());
  // Read from a generated history and not written as 1800, because a last first draw brings its
  // second draw with it and the total can be one more than asked for.
  const int superCount = syntheticHistory(DrawFileKind::superloto, 1800, 100).drawCount;
  const int merged = 378 + 150;

  using V = CalcLoaderVariant;
  // {1, 0, 0, 1} stays merged because isEuro2004 is tested first. {2, 0, 0, 0} counts as no flag,
  // since a flag must be exactly 1, and gets an empty word. {0, 0, 1, 1} is where the variants
  // part: standard takes the Loto+Superloto file, pairgap the Loto one.
  const struct {
    GameFlags flags;
    V variant;
    int drawCount;
    const char* gameWord;
    int numberMax;
  } cases[] = {
      {{1, 1, 0, 0}, V::standard, merged, "Euro", 50},
      {{1, 0, 0, 0}, V::standard, merged, "Euro", 50},
      {{1, 0, 0, 1}, V::standard, merged, "Euro", 50},
      {{0, 1, 0, 0}, V::standard, 150, "Euro", 50},
      {{0, 1, 1, 0}, V::standard, 150, "Euro", 50},
      {{0, 0, 1, 0}, V::standard, superCount, "loto", 49},
      {{0, 0, 1, 1}, V::standard, superCount, "loto", 49},
      {{0, 0, 0, 1}, V::standard, 200, "loto", 49},
      {{0, 0, 0, 0}, V::standard, merged, "", 50},
      {{2, 0, 0, 0}, V::standard, merged, "", 50},
      {{0, 0, 1, 0}, V::resultview, superCount, "loto", 49},
      {{1, 1, 0, 0}, V::pairgap, merged, "Euro", 50},
      {{0, 1, 0, 0}, V::pairgap, 150, "Euro", 50},
      {{0, 0, 1, 0}, V::pairgap, superCount, "loto_Superloto", 49},
      {{0, 0, 1, 1}, V::pairgap, 200, "loto", 49},
      {{0, 0, 0, 1}, V::pairgap, 200, "loto", 49},
      {{0, 0, 0, 0}, V::pairgap, merged, "", 50},
  };
  for (const auto& c : cases) {
    // The trace shows the four flags as digits, then the variant: 0 for standard and resultview,
    // which share one value, and 1 for pairgap.
    SCOPED_TRACE(::testing::Message() << c.flags.isEuro2004 << c.flags.isEuro
                                      << c.flags.isSuperloto << c.flags.isLotoOnly << " variant "
                                      << static_cast<int>(c.variant));
    const CalcDrawHistory h = loadCalcDraws(c.flags, c.variant, dir.path);
    EXPECT_TRUE(h.status.ok()) << h.status.message;
    EXPECT_EQ(h.drawCount, c.drawCount);
    EXPECT_EQ(h.gameWord, c.gameWord);
    EXPECT_EQ(h.numberMax, c.numberMax);
  }
}

TEST(CalcLoader, PairgapReadsTheFirst1765RecordsWhateverTheCount) {
  TestFolder dir("pairgap_order");
  const DrawHistory five = syntheticHistory(DrawFileKind::loto, 5, 1);
  // Loto draws can be written in the Loto+Superloto layout because below 1766 both kinds have six
  // numbers a record.
  std::string bytes = formatDrawFile(five, DrawFileKind::superloto, 1, 5);
  bytes.replace(0, bytes.find('\r'), " 3 ");
  writeText(dir.path / superlotoFileName, bytes);

  const CalcDrawHistory p = loadCalcDraws({0, 0, 1, 0}, CalcLoaderVariant::pairgap, dir.path);
  EXPECT_TRUE(p.status.ok()) << p.status.message;
  EXPECT_EQ(p.drawCount, 3);
  // Rows 0 to 5: the two records past the count of 3 were stored as well. The file ending long
  // before record 1765 is no error, as the status above shows.
  ASSERT_EQ(p.drawNumbers.size(), 6u);
  EXPECT_EQ(p.drawNumbers[5][1], five.ball(1, 5));

  const CalcDrawHistory s = loadCalcDraws({0, 0, 1, 0}, CalcLoaderVariant::standard, dir.path);
  EXPECT_EQ(s.drawCount, 3);
  // The standard loader obeys the count from the start, so it has rows 0 to 3 and nothing of
  // records 4 and 5.
  EXPECT_EQ(s.drawNumbers.size(), 4u);
}

TEST(DrawFileSave, FailedWriteLeavesTheOldFileAndNoLeftovers) {
  TestFolder dir("atomic");
  fs::create_directory(dir.path / lotoFileName);
  // A file inside makes the directory one that a plain removal cannot clear, so the save has no
  // way to put its file there.
  writeText(dir.path / lotoFileName / "keep", "x");
  const DrawHistory h = syntheticHistory(DrawFileKind::loto, 3, 2);
  const Status s = saveGameDraws(dir.path, gameParams(Game::loto), h);
  // The draws are good, so the kind must be writeFailed and not badData: the trouble lies with the
  // disk.
  EXPECT_EQ(s.kind, ErrorKind::writeFailed);
  EXPECT_TRUE(fs::is_directory(dir.path / lotoFileName));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path)) ++entries;
  // One entry means that the directory is still there and no temporary file was left beside it.
  EXPECT_EQ(entries, 1);
}

TEST(DrawFileSave, NothingIsWrittenWithoutAGameOrDraws) {
  TestFolder dir("nogame");
  const DrawHistory h = syntheticHistory(DrawFileKind::loto, 3, 2);
  EXPECT_EQ(saveGameDraws(dir.path, gameParams(Game::none), h).kind, ErrorKind::noGame);
  GameParams both = gameParams(Game::loto);
  // Two flags at once match none of the four sets the save knows. It must refuse rather than pick
  // one, unlike the loader, which takes the first flag that holds.
  both.isSuperloto = 1;
  EXPECT_EQ(saveGameDraws(dir.path, both, h).kind, ErrorKind::noGame);
  EXPECT_EQ(saveGameDraws(dir.path, gameParams(Game::euro), DrawHistory{}).kind,
            ErrorKind::badData);
  EXPECT_TRUE(fs::is_empty(dir.path));
}

// The other tests build a history and compare it with what comes back from disk, so the generator
// must repeat itself for a seed and follow the second-draw rule.
TEST(SyntheticDraws, SameSeedSameHistoryAndRealSchedule) {
  const DrawHistory a = syntheticHistory(DrawFileKind::euro, 400, 5);
  EXPECT_EQ(a.draws, syntheticHistory(DrawFileKind::euro, 400, 5).draws);
  EXPECT_NE(a.draws, syntheticHistory(DrawFileKind::euro, 400, 6).draws);
  EXPECT_EQ(a.draw(1).day, "VENDREDI");
  EXPECT_EQ(a.draw(1).date, "13/02/04");
  EXPECT_EQ(a.draw(378).day, "VENDREDI");
  EXPECT_EQ(a.draw(379).day, "MARDI");
  const DrawHistory s = syntheticHistory(DrawFileKind::superloto, 1766, 5);
  EXPECT_EQ(s.drawCount, 1767);  // record 1766 brings its second draw
  EXPECT_TRUE(checkSecondDrawRule(s).ok());
  EXPECT_EQ(s.draw(1).date, "06/10/2008");
}

}  // namespace
}  // namespace numidor

namespace numidor {
namespace {

// Token soup of what draw files are made of: the readers must never fail
// other than by a Status, whatever the order of the tokens.
TEST(DrawFileReader, RandomContentNeverBreaksTheReaders) {
  const char* tokens[] = {"LUNDI", "SAMEDI", "mardi", " ", "  ", ",", "\r\n", "\n", "\r",
                          "\t",    "\"",     "7",     "1766", "-3", "2.5e1", "1e99", "0", "x"};
  // The seed is fixed, so a round that fails will fail again with the same bytes.
  std::mt19937 rng(1234);
  TestFolder dir("fuzz");
  for (int round = 0; round < 200; ++round) {
    // Three starts in turn: a count beyond 1766, a small count and none at all, where the first
    // token has to serve as the count.
    std::string bytes = round % 3 == 0 ? " 1800 \r\n" : (round % 3 == 1 ? " 5 " : "");
    const int length = static_cast<int>(rng() % 400);
    for (int t = 0; t < length; ++t) bytes += tokens[rng() % std::size(tokens)];
    writeText(dir.path / superlotoFileName, bytes);
    writeText(dir.path / lotoFileName, bytes);

    DrawHistory h;
    // The Status is ignored, since almost any is right for such content. What counts is the state
    // of the history afterwards.
    loadGameDraws(dir.path, Game::superloto, h);
    ASSERT_GE(h.drawCount, 0);
    ASSERT_LE(h.drawCount, drawCapacity);
    // Above the count at most the second draw the file keeps after it.
    if (h.drawCount + 2 <= drawCapacity) {
      // Asked for just while the row exists: draw() goes through at(), which throws above 5000.
      ASSERT_EQ(h.draw(h.drawCount + 2), DrawRecord{});
    }
    // A record in the row above the count is allowed for one reason: the last counted draw calls
    // for a second draw. Anything else there would be half a record left by a reading that failed.
    if (h.drawCount + 1 <= drawCapacity && h.draw(h.drawCount + 1) != DrawRecord{}) {
      ASSERT_TRUE(secondDrawFollows(h, h.drawCount));
      ASSERT_EQ(h.ball(6, h.drawCount + 1), 0);
    }
    for (auto variant : {CalcLoaderVariant::standard, CalcLoaderVariant::pairgap}) {
      for (GameFlags flags : {GameFlags{0, 0, 1, 0}, GameFlags{0, 0, 0, 1}}) {
        const CalcDrawHistory c = loadCalcDraws(flags, variant, dir.path);
        ASSERT_GE(c.drawCount, 0);
        // Calculators index rows 1 to drawCount, so the table must cover them even when the file
        // announces far more than it holds; the weekdays must have as many rows.
        ASSERT_GE(c.drawNumbers.size(), static_cast<std::size_t>(c.drawCount) + 1);
        ASSERT_EQ(c.drawDay.size(), c.drawNumbers.size());
      }
    }
  }
}

}  // namespace
}  // namespace numidor
