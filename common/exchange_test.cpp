/*
 * Runs the file exchange on real files in test folders. Most tests write through one side, compare
 * the exact bytes on disk and read them back through the other side. The rest feed hand-written
 * files that are short, oversized, differently cased or missing, and check both the error kind and
 * what is left in the output value.
 */
#include "common/exchange.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/atomic_file.h"
#include "common/test_folder.h"

namespace numidor {
namespace {

namespace fs = std::filesystem;

// The marker makes an unreadable file show up as a plain text mismatch.
std::string fileText(const fs::path& p) { return readWholeFile(p).value_or("<missing>"); }
void writeText(const fs::path& p, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // next read. Binary mode keeps CR LF as given.
  std::ofstream(p, std::ios::binary) << bytes;
}
// Counts the folder's entries, to show that a name in another case did not create a second file.
int entriesIn(const fs::path& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
  return n;
}

TEST(Varpass, ThreeLayoutsWrittenByNumidorAndReadByTheCalculators) {
  // The nine numbers all differ, so two fields written in the wrong order change the expected
  // bytes.
  CalcParams p;
  p.rangeStart = 1;
  p.presenceRank = 3;
  p.rangeEnd = 1234;
  p.lookBack = 250;
  p.poolSize = 40;
  p.comboSize = 6;
  p.searchDepth = 5;
  p.reuseFlag = 0;
  p.pairgapChoice = 4;
  p.flags = {1, 1, 0, 0};

  const struct {
    CalcParamsLayout layout;
    const char* bytes;
  } cases[] = {
      {CalcParamsLayout::combo,
       " 1 \r\n 3 \r\n 1234 \r\n 40 \r\n 6 \r\n 5 \r\n 0 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n"},
      {CalcParamsLayout::gapgain,
       " 1 \r\n 3 \r\n 250 \r\n 40 \r\n 6 \r\n 5 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n"},
      {CalcParamsLayout::pairgap, " 1 \r\n 4 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.layout));
    // A new folder for each layout, so no pass can read the file of the one before.
    TestFolder dir("varpass");
    ASSERT_TRUE(writeCalcParams(dir.path, p, c.layout).ok());
    EXPECT_EQ(fileText(dir.path / "Varpass"), c.bytes);
    CalcParams back;
    ASSERT_TRUE(readCalcParams(dir.path, c.layout, back).ok());
    EXPECT_EQ(back.rangeStart, 1);
    EXPECT_EQ(back.flags, p.flags);
    // Only the layout's own values come back.
    EXPECT_EQ(back.rangeEnd, c.layout == CalcParamsLayout::combo ? 1234 : 0);
    EXPECT_EQ(back.lookBack, c.layout == CalcParamsLayout::gapgain ? 250 : 0);
    EXPECT_EQ(back.pairgapChoice, c.layout == CalcParamsLayout::pairgap ? 4 : 0);
  }
}

TEST(Varpass, MissingShortAndFractionalFiles) {
  TestFolder dir("varpass_bad");
  CalcParams p;
  // A leftover value that the failed read has to clear.
  p.rangeStart = 9;
  EXPECT_EQ(readCalcParams(dir.path, CalcParamsLayout::pairgap, p).kind, ErrorKind::fileNotFound);
  EXPECT_EQ(p, CalcParams{});

  // The file is named in lower case while the reader asks for "Varpass", so this also covers the
  // name lookup. It holds three of the six pairgap values: the read runs out at the second flag.
  writeText(dir.path / "varpass", " 12.5 \r\n 2 \r\n 0 \r\n");
  EXPECT_EQ(readCalcParams(dir.path, CalcParamsLayout::pairgap, p).kind, ErrorKind::pastEnd);
  EXPECT_EQ(p.rangeStart, 12);  // halves to even
  EXPECT_EQ(p.pairgapChoice, 2);
  EXPECT_EQ(p.flags, GameFlags{});
}

TEST(Listepass, BothWritersAndTheViewerRead) {
  // The same values in both styles differ only by the space before CR LF.
  const ViewerParams p{"Listes/Me_cbEuro6_3", 6, {1, 1, 0, 0}};
  EXPECT_EQ(formatViewerParams(p, NumberStyle::calculator),
            "Listes/Me_cbEuro6_3\r\n 6\r\n 1\r\n 1\r\n 0\r\n 0\r\n");
  EXPECT_EQ(formatViewerParams(p, NumberStyle::numidor),
            "Listes/Me_cbEuro6_3\r\n 6 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n");
  // One reader has to accept either style, since it is not told who wrote the file.
  for (NumberStyle style : {NumberStyle::calculator, NumberStyle::numidor}) {
    TestFolder dir("listepass");
    ASSERT_TRUE(writeViewerParams(dir.path, p, style).ok());
    ViewerParams back;
    ASSERT_TRUE(readViewerParams(dir.path, back).ok());
    EXPECT_EQ(back, p);
  }

  TestFolder dir("listepass_comma");
  // The items are "Listes/a", "b", 2, 0, 0, 0 and 1. The "b" lands in entrySize and reads as 0,
  // the 2 becomes the first flag, and the closing 1 is never read, so the status is still ok.
  writeText(dir.path / "listepass", "Listes/a,b\r\n 2\r\n 0\r\n 0\r\n 0\r\n 1\r\n");
  ViewerParams back;
  EXPECT_TRUE(readViewerParams(dir.path, back).ok());
  EXPECT_EQ(back.listName, "Listes/a");  // a comma ends the name, the rest shifts
  EXPECT_EQ(back.entrySize, 0);
  EXPECT_EQ(readViewerParams(dir.path / "none", back).kind, ErrorKind::fileNotFound);
  // The earlier contents of back are gone, although no file was found.
  EXPECT_EQ(back, ViewerParams{});
}

TEST(Intervalle, OneFileWhateverTheCaseOfItsName) {
  TestFolder dir("intervalle");
  ASSERT_TRUE(writeIntervalStatus(dir.path, 1, NumberStyle::calculator).ok());
  EXPECT_EQ(fileText(dir.path / "intervalle"), " 1\r\n");
  float status = 0;
  ASSERT_TRUE(readIntervalStatus(dir.path, status).ok());
  EXPECT_EQ(status, 1);
  // numidor puts the 0 back into the same file.
  ASSERT_TRUE(writeIntervalStatus(dir.path, 0, NumberStyle::numidor).ok());
  EXPECT_EQ(fileText(dir.path / "intervalle"), " 0 \r\n");
  // Both writes and the read, which asks for "Intervalle", used one file.
  EXPECT_EQ(entriesIn(dir.path), 1);

  TestFolder capital("intervalle_capital");
  // Now the capital name exists first: the write for "intervalle" must replace it and keep its
  // spelling.
  writeText(capital.path / "Intervalle", " 1 \r\n");
  ASSERT_TRUE(writeIntervalStatus(capital.path, 0, NumberStyle::calculator).ok());
  EXPECT_EQ(fileText(capital.path / "Intervalle"), " 0\r\n");
  EXPECT_EQ(entriesIn(capital.path), 1);
  EXPECT_EQ(readIntervalStatus(dir.path / "none", status).kind, ErrorKind::fileNotFound);
}

TEST(PresenceResult, WrittenByTheCalculatorReadByNumidor) {
  TestFolder dir("cb_pre");
  const PresenceResult r{{3, 17, 25, 33, 41}, 12};
  ASSERT_TRUE(writePresenceResult(dir.path, r).ok());
  EXPECT_EQ(fileText(dir.path / "cb_pre"), " 3\r\n 17\r\n 25\r\n 33\r\n 41\r\n 12\r\n");
  PresenceResult back;
  ASSERT_TRUE(readPresenceResult(dir.path, 5, back).ok());
  EXPECT_EQ(back, r);
  // Asking for six takes the presence, 12, as the sixth number, and nothing is left for the
  // presence itself.
  EXPECT_EQ(readPresenceResult(dir.path, 6, back).kind, ErrorKind::pastEnd);
}

TEST(ComboList, BytesAsTheCalculatorsWriteThemAndReadBack) {
  TestFolder dir("list");
  // The writer does not create this folder, so the test has to.
  fs::create_directory(dir.path / "Listes");
  ComboListFile list;
  list.rangeStart = 1;
  list.rangeEnd = 1234;
  // The second entry is all zeros, to show that such a line counts as an entry and does not end
  // the list.
  list.entries = {{{3, 17, 25, 33, 41}, 12}, {{0, 0, 0, 0, 0}, 0}};
  // Tests the number format for small values: the file shows 5e-005, with three exponent digits,
  // and it reads back as the same double.
  list.runSeconds = 0.00005;
  ASSERT_TRUE(writeComboList(dir.path, "Listes/Me_cbloto5_3", list).ok());
  EXPECT_EQ(fileText(dir.path / "Listes" / "Me_cbloto5_3"),
            " 1\r\n 1234\r\n 2\r\n 3 17 25 33 41 12\r\n 0 0 0 0 0 0\r\n 5e-005\r\n");
  ComboListFile back;
  ASSERT_TRUE(readComboList(dir.path, "Listes/Me_cbloto5_3", 5, back).ok());
  EXPECT_EQ(back, list);
}

TEST(ComboList, PairgapNamesAndNumidorNamesMeet) {
  TestFolder dir("list_case");
  fs::create_directory(dir.path / "Listes");
  ComboListFile list;
  list.rangeStart = 1947;
  list.rangeEnd = 1;
  list.entries = {{{2, 9}, 41}};
  // Written with "DuosEuro" and read below with "Duoseuro": both spellings must lead to one file.
  ASSERT_TRUE(writeComboList(dir.path, "Listes/Ecart_gain_DuosEuro_2_2.txt", list).ok());
  ComboListFile back;
  ASSERT_TRUE(readComboList(dir.path, "Listes/Ecart_gain_Duoseuro_2_2.txt", 2, back).ok());
  EXPECT_EQ(back.entries, list.entries);
  // A second run replaces the list instead of adding one beside it.
  ASSERT_TRUE(writeComboList(dir.path, "listes/ECART_GAIN_DUOSEURO_2_2.TXT", list).ok());
  EXPECT_EQ(entriesIn(dir.path / "Listes"), 1);
}

TEST(ComboList, EdgesOfTheReader) {
  TestFolder dir("list_edges");
  // With a count of 0 the item after the header is already the run time, 2.5.
  writeText(dir.path / "empty", " 1\r\n 1\r\n 0\r\n 2.5\r\n");
  ComboListFile back;
  ASSERT_TRUE(readComboList(dir.path, "empty", 6, back).ok());
  EXPECT_TRUE(back.entries.empty());
  EXPECT_EQ(back.runSeconds, 2.5);

  // Three entries of two numbers and a score. With capacity 2 the third is refused before it is
  // read, so two remain.
  writeText(dir.path / "three", " 1\r\n 9\r\n 3\r\n 1 2 5\r\n 3 4 6\r\n 5 6 7\r\n 0\r\n");
  EXPECT_EQ(readComboList(dir.path, "three", 2, back, 2).kind, ErrorKind::capacity);
  EXPECT_EQ(back.entries.size(), 2u);
  // A k larger than the lines hold (or absurd, from a corrupt "listepass") runs out of
  // items instead of allocating for it.
  EXPECT_EQ(readComboList(dir.path, "three", 17, back).kind, ErrorKind::pastEnd);
  // Only ten items follow the header, so the first entry already runs out and the loop over k
  // stops there.
  EXPECT_EQ(readComboList(dir.path, "three", 1000000000, back).kind, ErrorKind::pastEnd);
  // Numbers 1 to 17 followed by the score 40, all on one line.
  writeText(dir.path / "wide", " 1\r\n 9\r\n 1\r\n 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 40\r\n 0\r\n");
  ASSERT_TRUE(readComboList(dir.path, "wide", 17, back).ok());
  ASSERT_EQ(back.entries.size(), 1u);
  EXPECT_EQ(back.entries[0].numbers.size(), 17u);
  EXPECT_EQ(back.entries[0].score, 40);

  // The file ends inside the second entry, whose score is missing, so only the first entry is
  // kept.
  writeText(dir.path / "short", " 1\r\n 9\r\n 3\r\n 1 2 5\r\n 3 4");
  EXPECT_EQ(readComboList(dir.path, "short", 2, back).kind, ErrorKind::pastEnd);
  ASSERT_EQ(back.entries.size(), 1u);
  EXPECT_EQ(back.entries[0].score, 5);
}

TEST(ComboList, MissingListFolderIsReportedAndNotCreated) {
  TestFolder dir("list_nofolder");
  const Status s = writeComboList(dir.path, "Listes/Me_cbEuro6_3", ComboListFile{});
  EXPECT_EQ(s.kind, ErrorKind::writeFailed);
  // The failed write must leave no folder behind.
  EXPECT_FALSE(fs::exists(dir.path / "Listes"));
}

}  // namespace
}  // namespace numidor
