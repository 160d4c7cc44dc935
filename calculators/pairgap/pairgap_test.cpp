/*
 * Runs the whole calculator in a temporary folder and compares the files it leaves with lists
 * built from the plain loops, then checks the progress view alone. A run goes through the fixture:
 * it writes the parameters, calls runPairgap and reads the result back, either as bytes or through
 * readComboList. Draw files must be in the folder before a run that is expected to succeed. The
 * run time differs from run to run, so byte comparisons cut it off both sides.
 */
#include "calculators/pairgap/pairgap.h"

#include <gtest/gtest.h>

#include "calculators/pairgap/gap_gain.h"
#include "calculators/pairgap/gap_reference.h"
#include "common/atomic_file.h"
#include "common/names.h"
#include "common/synthetic_draws.h"
#include "common/test_folder.h"

namespace numidor::calc {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder holding an empty "Listes", so the lists found there come from
// that test alone.
class PairgapRun : public ::testing::Test {
 protected:
  PairgapRun() : folder_("pairgap_run") { fs::create_directories(dir() / "Listes"); }
  const fs::path& dir() const { return folder_.path; }

  // Writes "Varpass" afresh and returns the exit status. A failed write of the parameters is
  // recorded as a test failure, but the run still takes place.
  int run(int rangeStart, int choice, const GameFlags& flags) {
    CalcParams p;
    p.rangeStart = rangeStart;
    p.pairgapChoice = choice;
    p.flags = flags;
    EXPECT_TRUE(writeCalcParams(dir(), p, CalcParamsLayout::pairgap).ok());
    return runPairgap(dir());
  }
  std::vector<std::string> lists() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir() / "Listes"))
      names.push_back(e.path().filename().string());
    return names;
  }
  // The list's bytes without its closing run time.
  std::string listBytes(const std::string& name) const {
    // A file that cannot be read yields a marker instead of an empty string, so a missing list
    // cannot pass for an empty one.
    const std::string bytes = readWholeFile(resolveName(dir(), name)).value_or("<missing>");
    // The last line break starts at size - 2, so searching back from size - 3 skips it and finds
    // the one before the run time. For "a\r\n0.5\r\n" the result is "a\r\n".
    const std::size_t end = bytes.rfind("\r\n", bytes.size() >= 3 ? bytes.size() - 3 : 0);
    return end == std::string::npos ? bytes : bytes.substr(0, end + 2);
  }
  // Uses the program's own formatter, so the comparison covers the entries, their order and the
  // range, not the file format itself. The run time left at its default is cut off as in
  // listBytes.
  static std::string expectedBytes(int rangeStart, const std::vector<TupleGap>& entries, int size) {
    ComboListFile list;
    list.rangeStart = rangeStart;
    list.rangeEnd = 1;
    for (const TupleGap& e : entries) list.entries.push_back({tupleNumbers(e, size), e.gapGain});
    const std::string bytes = formatComboList(list);
    return bytes.substr(0, bytes.rfind("\r\n", bytes.size() - 3) + 2);
  }

  TestFolder folder_;
};

// Seeded histories of the three games, every choice: the list holds the plain
// loops' entries, after rangeStart and 1, and the run time closes it.
TEST_F(PairgapRun, ListsEqualThePlainLoops) {
  ASSERT_TRUE(writeSyntheticDrawFiles(dir(), 17, 400, 1900, 300).ok());
  struct Game3 {
    Game game;
    const char* word;
  };
  for (const Game3& g :
       {Game3{Game::loto, "loto"}, Game3{Game::superloto, "loto_Superloto"}, Game3{Game::euro2004, "Euro"}}) {
    const CalcDrawHistory h = loadCalcDraws(gameFlags(g.game), CalcLoaderVariant::pairgap, dir());
    // Stops 25 draws short of the newest, so a search that wrongly counted draws after the
    // reference draw would give other gaps.
    const int rangeStart = h.drawCount - 25;
    const std::vector<MainNumbers> draws = intervalDraws(h, 1, rangeStart);
    for (int choice = 1; choice <= 6; ++choice) {
      const PairgapChoice c = *pairgapChoice(choice);
      ASSERT_EQ(run(rangeStart, choice, gameFlags(g.game)), 0);
      const std::string name = pairgapListName(c, g.word);
      EXPECT_EQ(listBytes(name),
                expectedBytes(rangeStart, referencePairgap(draws, h.numberMax, c), c.tupleSize))
          << name << " choice " << choice;
      ComboListFile list;
      ASSERT_TRUE(readComboList(dir(), name, c.tupleSize, list).ok());
      // All tuples of 49 or 50 numbers: C(49, 2) = 1176, C(50, 2) = 1225, C(49, 3) = 18424, C(50,
      // 3) = 19600. Without repeats, filtering goes on until too few unused numbers remain for
      // another tuple: 16 triplets use 48 numbers, and pairs give 24 or 25.
      const std::size_t count = c.noRepeat         ? (c.tupleSize == 3 ? 16 : h.numberMax / 2)
                                : c.tupleSize == 3 ? (h.numberMax == 50 ? 19600 : 18424)
                                                   : (h.numberMax == 50 ? 1225 : 1176);
      EXPECT_EQ(list.entries.size(), count) << name;
      EXPECT_GE(list.runSeconds, 0) << name;
    }
  }
}

// The name pairgap writes, and the one numidor puts in "listepass", which
// finds it whatever the capitals; a list numidor's way spelled is replaced,
// not doubled.
TEST_F(PairgapRun, ListNamesMatchNumidorsWithoutRegardToCase) {
  ASSERT_TRUE(writeSyntheticDrawFiles(dir(), 3).ok());
  struct Case {
    GameFlags flags;
    int choice;
    const char* written;
    const char* numidors;
  };
  const std::vector<Case> cases = {
      {{1, 1, 0, 0}, 1, "Ecart_gain_DuosEuro_2_2.txt", "Listes/Ecart_gain_Duoseuro_2_2.txt"},
      {{0, 1, 0, 0}, 4, "Ecart_gain_tripletsEuro_2_3.txt", "Listes/Ecart_gain_Tripletseuro_2_3.txt"},
      {{0, 0, 0, 1}, 5, "Ecart_gain_tripletsloto_3_3.txt", "Listes/Ecart_gain_Tripletsloto_3_3.txt"},
      {{0, 0, 1, 0},
       2,
       "Ecart_gain_Duosloto_Superloto_2_2.txt",
       "Listes/Ecart_gain_Duosloto_Superloto_2_2.txt"},
      {{0, 0, 1, 0},
       6,
       "Ecart_gain_tripletsloto_Superloto_3_3.txt",
       "Listes/Ecart_gain_Tripletsloto_Superloto_3_3.txt"},
      {{0, 0, 1, 1}, 3, "Ecart_gain_tripletsloto_2_3.txt", "Listes/Ecart_gain_Tripletsloto_2_3.txt"},
      {{0, 0, 0, 0}, 2, "Ecart_gain_Duos_2_2.txt", "Listes/Ecart_gain_Duos_2_2.txt"},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that lists() can be compared with a single name and no list from
    // the case before can satisfy the lookup.
    fs::remove_all(dir() / "Listes");
    fs::create_directories(dir() / "Listes");
    ASSERT_EQ(run(100, c.choice, c.flags), 0);
    EXPECT_EQ(lists(), std::vector<std::string>{c.written});
    EXPECT_NE(listBytes(c.numidors), "<missing>") << c.numidors;
  }
  // An older list under numidor's capitals is replaced in place.
  fs::remove_all(dir() / "Listes");
  fs::create_directories(dir() / "Listes");
  // The old file is spelled unlike the name the program builds, "Tripletseuro" against
  // "tripletsEuro". The single name expected afterwards shows that the existing spelling is kept.
  ASSERT_TRUE(writeFileAtomic(dir() / "Listes/Ecart_gain_Tripletseuro_2_3.txt", "old\r\n").ok());
  ASSERT_EQ(run(120, 3, {0, 1, 0, 0}), 0);
  EXPECT_EQ(lists(), std::vector<std::string>{"Ecart_gain_Tripletseuro_2_3.txt"});
  ComboListFile list;
  ASSERT_TRUE(readComboList(dir(), "Listes/Ecart_gain_Tripletseuro_2_3.txt", 3, list).ok());
  EXPECT_EQ(list.rangeStart, 120);
  EXPECT_EQ(list.entries.size(), 16u);
}

TEST_F(PairgapRun, RefusedVarpassWritesNothing) {
  EXPECT_EQ(runPairgap(dir()), 1);  // no Varpass
  ASSERT_TRUE(writeSyntheticDrawFiles(dir(), 5).ok());
  // The draw files exist by now and run() writes "Varpass", so status 1 can only come from the
  // choice, tried just outside both ends and below zero.
  for (int choice : {0, 7, -1}) EXPECT_EQ(run(50, choice, {0, 0, 0, 1}), 1) << choice;
  EXPECT_TRUE(fs::is_empty(dir() / "Listes"));
}

// Only the five main numbers count: a star equal to a number is no win. The
// reference draw is clipped to the draws held; "Listes" is made when missing.
TEST_F(PairgapRun, MainNumbersOnlyAndTheDrawsHeld) {
  // The fixture made this folder; removing it makes the run create it again.
  fs::remove_all(dir() / "Listes");
  ASSERT_TRUE(
      writeFileAtomic(dir() / "tirageseuro.csv",
                      " 3 \r\nVENDREDI\r\n01/01/10\r\n 1 \r\n 2 \r\n 3 \r\n 4 \r\n 5 \r\n 6 \r\n 7 \r\n"
                      "MARDI\r\n05/01/10\r\n 1 \r\n 10 \r\n 11 \r\n 12 \r\n 13 \r\n 2 \r\n 3 \r\n"
                      "VENDREDI\r\n08/01/10\r\n 20 \r\n 21 \r\n 22 \r\n 23 \r\n 24 \r\n 1 \r\n 2 \r\n")
          .ok());
  // Asks for draw 9 when the file holds 3, so the list must report 3 as its start.
  ASSERT_EQ(run(9, 2, {0, 1, 0, 0}), 0);
  ComboListFile list;
  ASSERT_TRUE(readComboList(dir(), "Listes/Ecart_gain_DuosEuro_2_2.txt", 2, list).ok());
  EXPECT_EQ(list.rangeStart, 3);
  EXPECT_EQ(list.rangeEnd, 1);
  ASSERT_EQ(list.entries.size(), 1225u);
  // Looks a pair up by its numbers in ascending order; -1 marks a pair that is not listed, which
  // no expected gap equals.
  auto gap = [&](int a, int b) {
    for (const ComboListEntry& e : list.entries) {
      if (e.numbers == std::vector<int32_t>{a, b}) return e.score;
    }
    return -1;
  };
  EXPECT_EQ(gap(1, 2), 2);  // draw 1; draws 2 and 3 hold 2 as a star only
  // Draw 2 holds both 1 and 10 and the reference is draw 3, one draw later.
  EXPECT_EQ(gap(1, 10), 1);
  EXPECT_EQ(gap(20, 24), 0);
  EXPECT_EQ(gap(1, 20), 3);                                               // never together
  // Pairs 1 2 to 1 5 came out together in draw 1 and have gap 2. The number 6 is only a star
  // there, so 1 6 never won and leads the list.
  EXPECT_EQ(list.entries.front().numbers, (std::vector<int32_t>{1, 6}));  // the earliest pair of gap-gain 3
}

// The percentage stops at 100 (1225 pairs at steps of 12 would make 102) and
// carries no percent sign; the entry is the last tuple done.
TEST(PairgapView, PercentAndEntry) {
  struct Case {
    double total;
    uint64_t done;
    const char* percent;
  };
  // Steps are floor(total / 100): 1155 / 11 = 105 is held at 100, 19569 / 196 gives 99 and 197 /
  // 184 gives 1. A total of 50 has step 0 and stays at 0 even when finished.
  for (const Case& c :
       {Case{1225, 1225, "100"}, Case{1176, 1176, "100"}, Case{1176, 1155, "100"}, Case{1225, 32, "2"},
        Case{19600, 19569, "99"}, Case{18424, 197, "1"}, Case{50, 50, "0"}}) {
    SearchMonitor monitor;
    // Only the count is set and no tuple is published, so the entry must stay empty.
    monitor.visited = c.done;
    const ProgressView v = pairgapView(c.total)(monitor);
    EXPECT_EQ(v.percent, c.percent) << c.total << " " << c.done;
    EXPECT_EQ(v.entry, "");
  }
  SearchMonitor monitor;
  // Bit n stands for number n, so bits 1 and 33 read back as "1 33".
  monitor.publishKept((uint64_t{1} << 1) | (uint64_t{1} << 33), 37);
  EXPECT_EQ(pairgapView(1225)(monitor).entry, "1 33  ecart=37     ");
}

}  // namespace
}  // namespace numidor::calc
