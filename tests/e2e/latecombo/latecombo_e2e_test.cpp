// latecombo as numidor runs it: the program and the delivered Euromillion draw
// files copied into a fresh program folder, "Varpass" written, the program
// started without a display, its three files compared byte for byte (but for
// the run time) with what the plain loops give.
#include <gtest/gtest.h>

#include "calculators/common/calc_test_support.h"
#include "calculators/common/ranking.h"
#include "common/test_folder.h"

namespace numidor::calc {
namespace {

namespace fs = std::filesystem;
using namespace testsupport;

class LatecomboRun : public ::testing::Test {
 protected:
  LatecomboRun() : folder_("latecombo_e2e") { fillProgramFolder(dir(), {"latecombo", euroFileName, euro2004FileName}); }

  const fs::path& dir() const { return folder_.path; }

  static CalcParams params(Game game, int k, int m, int poolSize, int reuse, int first, int last) {
    return comboParams(game, k, m, poolSize, reuse, first, last, 2);
  }

  int run(const CalcParams& p) {
    EXPECT_TRUE(writeCalcParams(dir(), p, CalcParamsLayout::combo).ok());
    return runCalculator(dir(), "latecombo");
  }

  std::string file(const std::string& name) const { return fileText(dir(), name); }

  std::vector<MainNumbers> interval(const CalcParams& p) const {
    EXPECT_GE(loadCalcDraws(p.flags, CalcLoaderVariant::standard, dir()).drawCount, p.rangeEnd);
    return intervalOf(dir(), p);
  }

  void expectFiles(const CalcParams& p, const std::string& listName, const std::vector<PlainRow>& ref,
                   std::size_t count) {
    const std::string list = file(listName);
    EXPECT_EQ(withoutRunTime(list), expectedList(p, ref, count)) << listName;
    EXPECT_NE(list, withoutRunTime(list)) << "the run time closes the list";
    EXPECT_EQ(file("listepass"),
              formatViewerParams({listName, p.comboSize, p.flags}, NumberStyle::calculator));
    EXPECT_EQ(file("intervalle"), " 0\r\n");
  }

  TestFolder folder_;
};

TEST_F(LatecomboRun, FreshSearchOnTheRecentEuromillionDraws) {
  const CalcParams p = params(Game::euro, 5, 3, 25, 0, 1201, 1500);
  ASSERT_EQ(run(p), 0);
  const std::vector<MainNumbers> draws = interval(p);
  const std::vector<int32_t> pool = NumberRanking::pool(rankNumbers(draws, 50).lateOrder(), 25);
  expectFiles(p, "Listes/Ma_cbEuro5_3",
              referenceSearch(draws, pool, 5, 3, KeepRule{5000, Better::lower, 1000, true}), 5000);
}

// Six numbers on the whole history, then seven from a cut-down list of them;
// the other Euromillion game, whose draw 1001 is another draw, has no list of
// six to extend over the same draw numbers.
TEST_F(LatecomboRun, ExtensionChainKeepsToItsGame) {
  const CalcParams six = params(Game::euro2004, 6, 2, 17, 0, 1001, 1400);
  ASSERT_EQ(run(six), 0);
  const std::vector<MainNumbers> draws = interval(six);
  const std::vector<int32_t> pool = NumberRanking::pool(rankNumbers(draws, 50).lateOrder(), 17);
  expectFiles(six, "Listes/Ma_cbEuro2004_6_2",
              referenceSearch(draws, pool, 6, 2, KeepRule{20000, Better::lower, 1000, true}), 20000);

  ComboListFile stored;
  ASSERT_TRUE(readComboList(dir(), "Listes/Ma_cbEuro2004_6_2", 6, stored).ok());
  stored.entries.resize(80);
  ASSERT_TRUE(writeComboList(dir(), "Listes/Ma_cbEuro2004_6_2", stored).ok());
  std::vector<std::vector<int32_t>> entries;
  for (const ComboListEntry& e : stored.entries) entries.push_back(e.numbers);

  CalcParams seven = six;
  seven.comboSize = 7;
  seven.reuseFlag = 1;
  ASSERT_EQ(run(seven), 0);
  expectFiles(seven, "Listes/Ma_cbEuro2004_7_2",
              referenceExtension(draws, entries, 50, 2, KeepRule{5000, Better::lower, 10000, true}), 80);

  const std::string listepass = file("listepass");
  CalcParams otherGame = seven;
  otherGame.flags = gameFlags(Game::euro);
  ASSERT_EQ(run(otherGame), 0);
  EXPECT_EQ(file("intervalle"), " 1\r\n");
  EXPECT_EQ(file("listepass"), listepass);
  EXPECT_FALSE(fs::exists(dir() / "Listes/Ma_cbEuro7_2"));
}

}  // namespace
}  // namespace numidor::calc
