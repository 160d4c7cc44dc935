// latecombo as numidor runs it: the program and the delivered Euromillion draw
// files copied into a fresh program folder, "Varpass" written, the program
// started without a display, its three files compared byte for byte (but for
// the run time) with what the plain loops give.
#include <gtest/gtest.h>

#include "calculators/common/ranking.h"
#include "calculators/common/reference_search.h"
#include "calculators/common/run_frame.h"
#include "common/atomic_file.h"
#include "common/exchange.h"
#include "common/game.h"
#include "common/test_folder.h"
#include "platform/process.h"

namespace numidor::calc {
namespace {

namespace fs = std::filesystem;

class LatecomboRun : public ::testing::Test {
 protected:
  LatecomboRun() : folder_("latecombo_e2e") {
    const fs::path dist = NUMIDOR_DIST_DIR;
    for (const char* name : {"latecombo", euroFileName, euro2004FileName}) {
      fs::copy_file(dist / name, folder_.path / name);
    }
    fs::create_directories(folder_.path / "Listes");
  }

  const fs::path& dir() const { return folder_.path; }

  static CalcParams params(Game game, int k, int m, int poolSize, int reuse, int first, int last) {
    CalcParams p;
    p.rangeStart = first;
    p.rangeEnd = last;
    p.presenceRank = m;
    p.poolSize = poolSize;
    p.comboSize = k;
    p.searchDepth = 2;
    p.reuseFlag = reuse;
    p.flags = gameFlags(game);
    return p;
  }

  int run(const CalcParams& p) {
    EXPECT_TRUE(writeCalcParams(dir(), p, CalcParamsLayout::combo).ok());
    const RunResult r = runProgram(dir(), "latecombo", WindowMode::shown);
    EXPECT_EQ(r.outcome, RunOutcome::exited) << r.error;
    return r.exitStatus;
  }

  std::string file(const std::string& name) const {
    return readWholeFile(dir() / name).value_or("<missing>");
  }

  std::vector<MainNumbers> interval(const CalcParams& p) const {
    const CalcDrawHistory h = loadCalcDraws(p.flags, CalcLoaderVariant::standard, dir());
    EXPECT_GE(h.drawCount, p.rangeEnd);
    return intervalDraws(h, p.rangeStart, p.rangeEnd);
  }

  static std::string withoutRunTime(const std::string& bytes) {
    const std::size_t end = bytes.rfind("\r\n", bytes.size() >= 3 ? bytes.size() - 3 : 0);
    return end == std::string::npos ? bytes : bytes.substr(0, end + 2);
  }
  static std::string expectedList(const CalcParams& p, const std::vector<PlainRow>& rows, std::size_t count) {
    ComboListFile list;
    list.rangeStart = p.rangeStart;
    list.rangeEnd = p.rangeEnd;
    for (std::size_t i = 0; i < count && i < rows.size(); ++i)
      list.entries.push_back({rows[i].numbers, rows[i].score});
    return withoutRunTime(formatComboList(list));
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
