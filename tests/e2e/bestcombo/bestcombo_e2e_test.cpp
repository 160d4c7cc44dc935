// bestcombo as numidor runs it: the program and the delivered draw files copied
// into a fresh program folder, "Varpass" written, the program started without a
// display, its files compared byte for byte (but for the run time) with what
// the plain reference search gives.
#include <gtest/gtest.h>

#include "calculators/bestcombo/bestcombo.h"
#include "calculators/common/calc_test_support.h"
#include "calculators/common/ranking.h"
#include "common/test_folder.h"

namespace numidor::calc {
namespace {

namespace fs = std::filesystem;
using namespace testsupport;

class BestcomboRun : public ::testing::Test {
 protected:
  BestcomboRun() : folder_("bestcombo_e2e") {
    fillProgramFolder(dir(), {"bestcombo", lotoFileName, superlotoFileName, euroFileName, euro2004FileName});
  }

  const fs::path& dir() const { return folder_.path; }

  CalcParams params(Game game, int k, int m, int poolSize, int reuse, int lastDraws) const {
    const CalcDrawHistory h = loadCalcDraws(gameFlags(game), CalcLoaderVariant::standard, dir());
    return comboParams(game, k, m, poolSize, reuse, h.drawCount - lastDraws + 1, h.drawCount, 1);
  }

  int run(const CalcParams& p) {
    EXPECT_TRUE(writeCalcParams(dir(), p, CalcParamsLayout::combo).ok());
    return runBare();
  }
  int runBare() { return runCalculator(dir(), "bestcombo"); }

  std::string file(const std::string& name) const { return fileText(dir(), name); }

  std::vector<MainNumbers> interval(const CalcParams& p) const { return intervalOf(dir(), p); }

  TestFolder folder_;
};

// The two Loto games and the two Euromillion histories number their draws
// differently: a list of one must never be taken for a list of the other.
TEST(BestcomboListNames, EachGameHasItsOwn) {
  struct Case {
    Game game;
    const char* name;
  };
  for (const Case& c : {Case{Game::loto, "Listes/Me_cbloto6_3"}, Case{Game::superloto, "Listes/Me_cbloto_Superloto6_3"},
                        Case{Game::euro, "Listes/Me_cbEuro6_3"}, Case{Game::euro2004, "Listes/Me_cbEuro2004_6_3"}}) {
    EXPECT_EQ(bestListName(gameFlags(c.game), 6, 3), c.name);
  }
  EXPECT_TRUE(listNamesNeverMeet(bestListName));
}

TEST_F(BestcomboRun, DirectSearchWritesTheReferenceList) {
  struct Case {
    Game game;
    int k, m;
    const char* listName;
  };
  for (const Case& c : {Case{Game::loto, 5, 3, "Listes/Me_cbloto5_3"},
                        Case{Game::euro2004, 5, 2, "Listes/Me_cbEuro2004_5_2"}}) {
    const CalcParams p = params(c.game, c.k, c.m, 32, 0, 200);
    ASSERT_EQ(run(p), 0);
    const int numberMax = c.game == Game::loto ? 49 : 50;
    const std::vector<MainNumbers> draws = interval(p);
    const std::vector<int32_t> pool = NumberRanking::pool(rankNumbers(draws, numberMax).ranked, 32);
    const std::vector<PlainRow> ref =
        referenceSearch(draws, pool, c.k, c.m, KeepRule{5000, Better::higher, 0, true});
    const std::string list = file(c.listName);
    EXPECT_EQ(withoutRunTime(list), expectedList(p, ref, 5000)) << c.listName;
    EXPECT_NE(list, withoutRunTime(list));  // the run time closes the file
    EXPECT_EQ(file("listepass"),
              formatViewerParams({c.listName, c.k, p.flags}, NumberStyle::calculator));
    EXPECT_EQ(file("intervalle"), " 0\r\n");
  }
}

TEST_F(BestcomboRun, ExtensionOfTheStoredListMatchesTheReference) {
  // A 6-number list by the direct search, cut to 150 entries, then extended.
  CalcParams six = params(Game::loto, 6, 3, 32, 0, 150);
  ASSERT_EQ(run(six), 0);
  ComboListFile stored;
  ASSERT_TRUE(readComboList(dir(), "Listes/Me_cbloto6_3", 6, stored).ok());
  ASSERT_EQ(stored.entries.size(), 16000u);
  stored.entries.resize(150);
  ASSERT_TRUE(writeComboList(dir(), "Listes/Me_cbloto6_3", stored).ok());

  CalcParams seven = six;
  seven.comboSize = 7;
  seven.reuseFlag = 1;
  ASSERT_EQ(run(seven), 0);
  std::vector<std::vector<int32_t>> entries;
  for (const ComboListEntry& e : stored.entries) entries.push_back(e.numbers);
  const std::vector<PlainRow> ref =
      referenceExtension(interval(seven), entries, 49, 3, KeepRule{5000, Better::higher, 0, true});
  EXPECT_EQ(withoutRunTime(file("Listes/Me_cbloto7_3")), expectedList(seven, ref, 150));
  EXPECT_EQ(file("listepass"),
            formatViewerParams({"Listes/Me_cbloto7_3", 7, seven.flags}, NumberStyle::calculator));
  EXPECT_EQ(file("intervalle"), " 0\r\n");
}

TEST_F(BestcomboRun, RefusedStoredListWritesOnlyIntervalle) {
  const CalcParams base = params(Game::superloto, 8, 4, 32, 1, 100);
  ComboListFile good;
  good.rangeStart = base.rangeStart;
  good.rangeEnd = base.rangeEnd;
  good.entries = {{{1, 2, 3, 4, 5, 6, 7}, 3}};
  struct Case {
    const char* what;
    bool write;
    int rangeEnd;
    std::vector<int32_t> numbers;
  };
  const std::vector<Case> cases = {
      {"missing", false, base.rangeEnd, {}},
      {"other last draw", true, base.rangeEnd - 1, {1, 2, 3, 4, 5, 6, 7}},
      {"number past the game", true, base.rangeEnd, {1, 2, 3, 4, 5, 6, 50}},
      {"number twice", true, base.rangeEnd, {1, 2, 3, 4, 5, 6, 6}},
  };
  for (const Case& c : cases) {
    fs::remove(dir() / "Listes/Me_cbloto_Superloto7_4");
    ASSERT_TRUE(writeFileAtomic(dir() / "listepass", "earlier\r\n").ok());
    if (c.write) {
      ComboListFile list = good;
      list.rangeEnd = c.rangeEnd;
      list.entries[0].numbers = c.numbers;
      ASSERT_TRUE(writeComboList(dir(), "Listes/Me_cbloto_Superloto7_4", list).ok());
    }
    EXPECT_EQ(run(base), 0) << c.what;
    EXPECT_EQ(file("intervalle"), " 1\r\n") << c.what;
    EXPECT_EQ(file("listepass"), "earlier\r\n") << c.what;
    EXPECT_FALSE(fs::exists(dir() / "Listes/Me_cbloto_Superloto8_4")) << c.what;
  }
  // A list of the other Loto game, of the same interval, is not this game's.
  fs::remove(dir() / "Listes/Me_cbloto_Superloto7_4");
  ASSERT_TRUE(writeComboList(dir(), "Listes/Me_cbloto7_4", good).ok());
  EXPECT_EQ(run(base), 0);
  EXPECT_EQ(file("intervalle"), " 1\r\n");
  EXPECT_FALSE(fs::exists(dir() / "Listes/Me_cbloto_Superloto8_4"));
}

TEST_F(BestcomboRun, RefusedVarpassWritesNothing) {
  EXPECT_NE(runBare(), 0);  // no Varpass at all
  ASSERT_TRUE(writeFileAtomic(dir() / "Varpass", " 1\r\n 3\r\n 100\r\n 20\r\n 6\r\n").ok());
  EXPECT_NE(runBare(), 0);  // values missing: it would run on zeros
  CalcParams p = params(Game::loto, 13, 3, 32, 0, 50);
  EXPECT_NE(run(p), 0);
  p.comboSize = 4;
  EXPECT_NE(run(p), 0);
  EXPECT_FALSE(fs::exists(dir() / "intervalle"));
  EXPECT_FALSE(fs::exists(dir() / "listepass"));
  EXPECT_TRUE(fs::is_empty(dir() / "Listes"));
}

TEST_F(BestcomboRun, ClampsThePoolClipsTheIntervalAndCreatesListes) {
  fs::remove_all(dir() / "Listes");
  CalcParams p = params(Game::euro, 5, 5, 32, 0, 40);
  const CalcParams asked = p;
  p.poolSize = 80;           // more than the 50 numbers of the game
  p.rangeEnd += 500;         // past the last draw
  ASSERT_EQ(run(p), 0);
  ComboListFile list;
  ASSERT_TRUE(readComboList(dir(), "Listes/Me_cbEuro5_5", 5, list).ok());
  EXPECT_EQ(list.rangeStart, asked.rangeStart);
  EXPECT_EQ(list.rangeEnd, asked.rangeEnd);
  ASSERT_EQ(list.entries.size(), 5000u);
  // Five numbers from the whole game: a drawn combination scores 1 at level 5.
  EXPECT_GE(list.entries[0].score, 1);
  EXPECT_EQ(file("intervalle"), " 0\r\n");
}

}  // namespace
}  // namespace numidor::calc
