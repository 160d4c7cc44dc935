#include "calculators/latecombo/latecombo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "calculators/common/calc_test_support.h"
#include "calculators/common/extension.h"
#include "calculators/common/ranking.h"
#include "calculators/common/reference_search.h"
#include "calculators/common/run_frame.h"
#include "calculators/common/search.h"
#include "calculators/common/test_draws.h"
#include "common/atomic_file.h"
#include "common/exchange.h"
#include "common/synthetic_draws.h"
#include "common/test_folder.h"

namespace numidor::calc {
namespace {

namespace fs = std::filesystem;

// The tables latecombo keeps, written out rather than taken from the code.
const KeepRule freshSix{20000, Better::lower, 1000, true};
const KeepRule freshFive{5000, Better::lower, 1000, true};
const KeepRule sevenUp{5000, Better::lower, 10000, true};

// The fresh search on the least frequent numbers equals the plain loops, with
// one thread and with several: ties (the later combination first), rows left
// at the sentinel, and sentinels low enough that scores above them are turned
// away while the table still has room.
TEST(LateSearch, FastEqualsTheReference) {
  struct Case {
    int k, poolSize, m, drawCount;
    KeepRule rule;
  };
  const std::vector<Case> cases = {
      {5, 20, 2, 200, freshFive},  // 15504 combinations: the table turns most away
      {6, 14, 3, 300, freshSix},   // 3003: most rows stay at the sentinel
      {7, 16, 4, 400, sevenUp},    // 11440
      {8, 15, 5, 500, sevenUp},    // level 5: nearly every score is 0
      {5, 12, 2, 300, {40, Better::lower, 15, true}},
      {6, 12, 3, 400, {30, Better::lower, 3, true}},
      {7, 12, 2, 150, {25, Better::lower, 20, true}},
      {8, 12, 3, 200, {50, Better::lower, 6, true}},
  };
  uint32_t seed = 40;
  for (const Case& c : cases) {
    for (int numberMax : {49, 50}) {
      ++seed;
      const std::vector<MainNumbers> draws = randomDraws(c.drawCount, numberMax, seed);
      const std::vector<int32_t> pool =
          NumberRanking::pool(rankNumbers(draws, numberMax).lateOrder(), c.poolSize);
      const std::vector<PlainRow> expected = referenceSearch(draws, pool, c.k, c.m, c.rule);
      for (int threads : {1, 4}) {
        const SearchResult got = searchCombinations({draws, pool, c.k, c.m, c.rule, threads});
        EXPECT_EQ(plainRows(got.rows, c.k), expected) << "k=" << c.k << " pool=" << c.poolSize << " m=" << c.m
                                                      << " seed=" << seed << " threads=" << threads;
      }
    }
  }
}

// Stored entries in no particular order, many of them one number apart, so
// that extensions meet again (duplicates, re-entry after eviction).
std::vector<std::vector<int32_t>> neighbourEntries(int count, int size, int numberMax, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<int32_t> base = randomPool(size, numberMax, seed);
  std::vector<std::vector<int32_t>> entries;
  std::uniform_int_distribution<int> slot(0, size - 1), number(1, numberMax);
  for (int i = 0; i < count; ++i) {
    std::vector<int32_t> e = base;
    int n;
    do n = number(rng);
    while (std::find(e.begin(), e.end(), n) != e.end());
    e[static_cast<std::size_t>(slot(rng))] = n;
    if (rng() % 2 == 0) base = e;
    entries.push_back(e);
  }
  return entries;
}

TEST(LateExtension, EqualsTheReference) {
  struct Case {
    int k, entries, m, drawCount;
    KeepRule rule;
  };
  const std::vector<Case> cases = {
      {7, 60, 3, 200, {40, Better::lower, 10000, true}},
      {7, 30, 4, 300, sevenUp},  // fewer candidates than rows: sentinel rows remain
      {8, 40, 2, 150, {25, Better::lower, 10000, true}},
      {8, 30, 5, 400, {30, Better::lower, 10000, true}},
      {9, 25, 3, 250, {30, Better::lower, 8, true}},  // scores above 8 never enter
  };
  uint32_t seed = 900;
  for (const Case& c : cases) {
    for (int numberMax : {49, 50}) {
      ++seed;
      const std::vector<MainNumbers> draws = randomDraws(c.drawCount, numberMax, seed);
      std::vector<std::vector<int32_t>> entries = neighbourEntries(c.entries, c.k - 1, numberMax, seed);
      entries.insert(entries.begin() + 3, std::vector<int32_t>(static_cast<std::size_t>(c.k - 1), 0));
      const SearchResult got = extendStoredList({draws, entries, numberMax, c.m, c.rule});
      EXPECT_EQ(plainRows(got.rows, c.k), referenceExtension(draws, entries, numberMax, c.m, c.rule))
          << "k=" << c.k << " m=" << c.m << " seed=" << seed;
    }
  }
}

TEST(LateListNames, EachGameHasItsOwn) {
  struct Case {
    GameFlags flags;
    const char* name;
  };
  const std::vector<Case> cases = {
      {{0, 0, 0, 1}, "Listes/Ma_cbloto6_3"},           {{0, 0, 1, 0}, "Listes/Ma_cbloto_Superloto6_3"},
      {{0, 0, 1, 1}, "Listes/Ma_cbloto_Superloto6_3"},  // the first flag set decides
      {{0, 1, 0, 0}, "Listes/Ma_cbEuro6_3"},           {{1, 1, 0, 0}, "Listes/Ma_cbEuro2004_6_3"},
      {{1, 0, 0, 0}, "Listes/Ma_cbEuro2004_6_3"},      {{0, 0, 0, 0}, "Listes/Ma_cb6_3"},
      {{2, 0, 0, 1}, "Listes/Ma_cbloto6_3"},  // only 1 counts as set
  };
  for (const Case& c : cases) EXPECT_EQ(lateListName(c.flags, 6, 3), c.name);

  // Names are matched without regard to case: no two games, sizes or ranks may meet.
  EXPECT_TRUE(testsupport::listNamesNeverMeet(lateListName));
}

TEST(LateTitles, FollowSizeAndMode) {
  struct Case {
    int k;
    bool extension;
    const char* title;
  };
  for (const Case& c :
       {Case{5, false, "Calcul Combi 5 numéros en retard"},
        Case{6, false, "Calcul Combi 6 numéros en retard"}, Case{7, false, "Calcul Sorties Combi 7 numéros"},
        Case{11, false, "Calcul Sorties Combi 11 numéros"},
        Case{12, false, "Calcul Combi 12 numéros en retard"},
        Case{12, true, "Calcul Sorties Combi 12 numéros"}}) {
    EXPECT_EQ(lateTitle(c.k, c.extension), c.title) << c.k;
  }
}

// Whole runs in a folder of synthetic draw files.
class LateRun : public ::testing::Test {
 protected:
  LateRun() : folder_("latecombo_run") {
    EXPECT_TRUE(writeSyntheticDrawFiles(dir(), 77, 300, 1800, 150).ok());
    fs::create_directories(dir() / "Listes");
  }

  const fs::path& dir() const { return folder_.path; }

  CalcParams params(Game game, int k, int m, int poolSize, int reuse, int lastDraws) const {
    const CalcDrawHistory h = loadCalcDraws(gameFlags(game), CalcLoaderVariant::standard, dir());
    return testsupport::comboParams(game, k, m, poolSize, reuse, h.drawCount - lastDraws + 1, h.drawCount, 3);
  }

  int run(const CalcParams& p, int threads = 2) {
    EXPECT_TRUE(writeCalcParams(dir(), p, CalcParamsLayout::combo).ok());
    return runLatecombo(dir(), threads);
  }

  std::string file(const std::string& name) const { return testsupport::fileText(dir(), name); }

  std::vector<MainNumbers> interval(const CalcParams& p) const { return testsupport::intervalOf(dir(), p); }

  static std::string withoutRunTime(const std::string& bytes) { return testsupport::withoutRunTime(bytes); }
  static std::string expectedList(const CalcParams& p, const std::vector<PlainRow>& rows, std::size_t count) {
    return testsupport::expectedList(p, rows, count);
  }

  TestFolder folder_;
};

// The branch follows comboSize and reuseFlag; the files are those of the plain
// loops over the least frequent numbers, under the game's own list name.
TEST_F(LateRun, FreshSearchWritesTheReferenceList) {
  struct Case {
    Game game;
    int k, m, poolSize, reuse;
    KeepRule rule;
    const char* listName;
  };
  const std::vector<Case> cases = {
      {Game::loto, 5, 2, 16, 1, freshFive, "Listes/Ma_cbloto5_2"},  // reuse means nothing below 7
      {Game::superloto, 6, 3, 15, 0, freshSix, "Listes/Ma_cbloto_Superloto6_3"},
      {Game::euro, 9, 4, 12, 2, sevenUp, "Listes/Ma_cbEuro9_4"},  // only 1 asks for the extension
      {Game::none, 12, 3, 13, 0, sevenUp, "Listes/Ma_cb12_3"},
  };
  for (const Case& c : cases) {
    const CalcParams p = params(c.game, c.k, c.m, c.poolSize, c.reuse, 120);
    ASSERT_EQ(run(p), 0) << c.listName;
    const int numberMax = c.game == Game::loto || c.game == Game::superloto ? 49 : 50;
    const std::vector<MainNumbers> draws = interval(p);
    const std::vector<int32_t> pool =
        NumberRanking::pool(rankNumbers(draws, numberMax).lateOrder(), c.poolSize);
    const std::vector<PlainRow> ref = referenceSearch(draws, pool, c.k, c.m, c.rule);
    const std::string list = file(c.listName);
    EXPECT_EQ(withoutRunTime(list), expectedList(p, ref, ref.size())) << c.listName;
    EXPECT_NE(list, withoutRunTime(list)) << "the run time closes the list";
    EXPECT_EQ(file("listepass"), formatViewerParams({c.listName, c.k, p.flags}, NumberStyle::calculator));
    EXPECT_EQ(file("intervalle"), " 0\r\n");
  }
}

// A 6-number list, cut down and salted with rows the extension must not use,
// is extended by every number each entry lacks.
TEST_F(LateRun, ExtensionOfTheStoredList) {
  const CalcParams six = params(Game::loto, 6, 3, 16, 0, 200);
  ASSERT_EQ(run(six), 0);
  ComboListFile stored;
  ASSERT_TRUE(readComboList(dir(), "Listes/Ma_cbloto6_3", 6, stored).ok());
  ASSERT_EQ(stored.entries.size(), 20000u);
  stored.entries.resize(60);
  std::vector<std::vector<int32_t>> usable;
  for (const ComboListEntry& e : stored.entries) usable.push_back(e.numbers);
  // The salted rows come last and are built on the lowest-scoring entry, so
  // that their combinations would head the list (the later wins a tie) if
  // they were used.
  const std::vector<int32_t> reversed(usable[0].rbegin(), usable[0].rend());
  std::vector<int32_t> pastTheGame = usable[0], twice = usable[0];
  pastTheGame[5] = 50;
  twice[5] = twice[0];
  stored.entries.insert(stored.entries.end(), {{pastTheGame, 1},
                                               {twice, 1},
                                               {{0, 0, 0, 0, 0, 0}, 1000},  // a row never filled
                                               {reversed, 2}});             // the same numbers as entry 1
  const std::vector<int32_t> none(6, 0);
  usable.insert(usable.end(), {none, none, none, reversed});
  ASSERT_TRUE(writeComboList(dir(), "Listes/Ma_cbloto6_3", stored).ok());

  EXPECT_EQ(readStoredList(dir(), "Listes/Ma_cbloto6_3", 6, six.rangeStart, six.rangeEnd, 49, BadEntry::blank),
            usable);

  CalcParams seven = six;
  seven.comboSize = 7;
  seven.reuseFlag = 1;
  ASSERT_EQ(run(seven), 0);
  const std::vector<PlainRow> ref = referenceExtension(interval(seven), usable, 49, 3, sevenUp);
  EXPECT_EQ(withoutRunTime(file("Listes/Ma_cbloto7_3")), expectedList(seven, ref, 64));
  EXPECT_EQ(file("listepass"),
            formatViewerParams({"Listes/Ma_cbloto7_3", 7, seven.flags}, NumberStyle::calculator));
  EXPECT_EQ(file("intervalle"), " 0\r\n");

  // A stored list of no entry gives a list of no entry.
  stored.entries.clear();
  ASSERT_TRUE(writeComboList(dir(), "Listes/Ma_cbloto6_3", stored).ok());
  ASSERT_EQ(run(seven), 0);
  ComboListFile seven0;
  ASSERT_TRUE(readComboList(dir(), "Listes/Ma_cbloto7_3", 7, seven0).ok());
  EXPECT_TRUE(seven0.entries.empty());
  EXPECT_EQ(file("intervalle"), " 0\r\n");
}

TEST_F(LateRun, RefusedStoredListLeavesOnlyIntervalle) {
  const CalcParams base = params(Game::loto, 8, 3, 20, 1, 100);
  ComboListFile good;
  good.rangeStart = base.rangeStart;
  good.rangeEnd = base.rangeEnd;
  good.entries = {{{1, 2, 3, 4, 5, 6, 7}, 3}, {{2, 3, 4, 5, 6, 7, 8}, 4}};
  struct Case {
    const char* what;
    const char* storedName;  // nullptr: no stored list
    int rangeStartShift, rangeEndShift;
    bool cut;  // the file ends inside its entries
  };
  const std::vector<Case> cases = {
      {"missing", nullptr, 0, 0, false},
      {"other first draw", "Listes/Ma_cbloto7_3", 1, 0, false},
      {"other last draw", "Listes/Ma_cbloto7_3", 0, -1, false},
      {"list of the other Loto game", "Listes/Ma_cbloto_Superloto7_3", 0, 0, false},
      {"list cut short", "Listes/Ma_cbloto7_3", 0, 0, true},
  };
  for (const Case& c : cases) {
    for (const char* name : {"Listes/Ma_cbloto7_3", "Listes/Ma_cbloto_Superloto7_3"})
      fs::remove(dir() / name);
    ASSERT_TRUE(writeFileAtomic(dir() / "listepass", "earlier\r\n").ok());
    ASSERT_TRUE(writeFileAtomic(dir() / "Listes/Ma_cbloto8_3", "earlier\r\n").ok());
    if (c.storedName) {
      ComboListFile list = good;
      list.rangeStart += c.rangeStartShift;
      list.rangeEnd += c.rangeEndShift;
      std::string bytes = formatComboList(list);
      if (c.cut) bytes.resize(bytes.find(" 2 3 4 5 6 7 8"));  // two entries announced, one there
      ASSERT_TRUE(writeFileAtomic(dir() / c.storedName, bytes).ok());
    }
    EXPECT_EQ(run(base), 0) << c.what;
    EXPECT_EQ(file("intervalle"), " 1\r\n") << c.what;
    EXPECT_EQ(file("listepass"), "earlier\r\n") << c.what;
    EXPECT_EQ(file("Listes/Ma_cbloto8_3"), "earlier\r\n") << c.what;
  }
}

TEST_F(LateRun, RefusedVarpassWritesNothing) {
  EXPECT_EQ(runLatecombo(dir()), 1);  // no Varpass at all
  ASSERT_TRUE(writeFileAtomic(dir() / "Varpass", " 1\r\n 3\r\n 100\r\n 20\r\n 6\r\n").ok());
  EXPECT_EQ(runLatecombo(dir()), 1);  // values missing
  struct Case {
    int k, m;
  };
  for (const Case& c : {Case{4, 3}, Case{13, 3}, Case{6, 1}, Case{6, 6}, Case{7, 0}}) {
    EXPECT_EQ(run(params(Game::euro, c.k, c.m, 20, 0, 50)), 1) << c.k << " " << c.m;
  }
  EXPECT_FALSE(fs::exists(dir() / "intervalle"));
  EXPECT_FALSE(fs::exists(dir() / "listepass"));
  EXPECT_TRUE(fs::is_empty(dir() / "Listes"));
}

TEST_F(LateRun, CreatesListesAndReportsAListItCannotWrite) {
  fs::remove_all(dir() / "Listes");
  const CalcParams p = params(Game::euro2004, 5, 2, 12, 0, 80);
  ASSERT_EQ(run(p), 0);
  EXPECT_TRUE(fs::exists(dir() / "Listes/Ma_cbEuro2004_5_2"));
  EXPECT_EQ(file("intervalle"), " 0\r\n");

  // "Listes" taken by a file: no list, so no "listepass" naming it and no "intervalle" 0.
  fs::remove_all(dir() / "Listes");
  fs::remove(dir() / "listepass");
  fs::remove(dir() / "intervalle");
  ASSERT_TRUE(writeFileAtomic(dir() / "Listes", "not a folder").ok());
  EXPECT_EQ(run(p), 2);
  EXPECT_FALSE(fs::exists(dir() / "listepass"));
  EXPECT_FALSE(fs::exists(dir() / "intervalle"));
}

}  // namespace
}  // namespace numidor::calc
