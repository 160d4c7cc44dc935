#include "numidor/combotests/similarity_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "common/synthetic_draws.h"
#include "numidor/combotests/similarity_reference.h"
#include "numidor/core/fake_prompt_kit.h"
#include "numidor/stats/stats_test_support.h"

namespace numidor::combotests {
namespace {

using stats::testing::historyOf;

// Groups of identical draws, the groups sharing fewer than two numbers with
// each other: sum of size * (size - 1) / 2 pairs with 5 numbers in common.
DrawHistory identicalGroups(const std::vector<int>& sizes) {
  const std::vector<std::array<int, 5>> patterns = {
      {40, 3, 17, 9, 22}, {1, 2, 4, 5, 6}, {10, 11, 12, 13, 14}, {20, 21, 23, 24, 25}};
  std::vector<std::array<int, 5>> mains;
  for (std::size_t g = 0; g < sizes.size(); ++g) {
    for (int i = 0; i < sizes[g]; ++i) mains.push_back(patterns[g]);
  }
  return historyOf(mains);
}

TEST(FindSimilarPairs, SharedNumbersInTheBallOrderOfTheEarlierDraw) {
  const DrawHistory h = historyOf({{40, 3, 17, 9, 22}, {1, 2, 4, 5, 6}, {22, 9, 17, 3, 40}, {3, 1, 22, 30, 31}});
  const std::vector<SimilarPair> five = findSimilarPairs(h, 1, 4, 5);
  ASSERT_EQ(five.size(), 1u);
  EXPECT_EQ(five[0].first, 1);
  EXPECT_EQ(five[0].second, 3);
  EXPECT_EQ(five[0].common, (std::vector<float>{40, 3, 17, 9, 22}));

  // K = 2: pairs in T1 then T2 order; draw 2 shares only the 1 with draw 4.
  std::vector<std::string> seen;
  for (const SimilarPair& p : findSimilarPairs(h, 1, 4, 2)) {
    std::string t = std::to_string(p.first) + "-" + std::to_string(p.second) + ":";
    for (float v : p.common) t += " " + std::to_string(static_cast<int>(v));
    seen.push_back(t);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1-3: 40 3 17 9 22", "1-4: 3 22", "3-4: 22 3"}));

  // The interval bounds both draws: 2..3 holds one pair, with nothing shared.
  EXPECT_TRUE(findSimilarPairs(h, 2, 3, 2).empty());
  EXPECT_EQ(findSimilarPairs(h, 3, 4, 2).size(), 1u);
}

TEST(FindSimilarPairs, AgreesWithACountOfCommonNumbersOnALongHistory) {
  const DrawHistory h = syntheticHistory(DrawFileKind::loto, 400, 11);
  for (int wanted = 2; wanted <= 3; ++wanted) {
    std::size_t expected = 0;
    for (int a = 50; a < 400; ++a) {
      for (int b = a + 1; b <= 400; ++b) {
        int common = 0;
        for (int j = 1; j <= 5; ++j) {
          for (int m = 1; m <= 5; ++m) common += h.ball(j, a) == h.ball(m, b);
        }
        expected += common >= wanted;
      }
    }
    const std::vector<SimilarPair> pairs = findSimilarPairs(h, 50, 400, wanted);
    EXPECT_EQ(pairs.size(), std::min<std::size_t>(expected, pairCap)) << wanted;
    for (const SimilarPair& p : pairs) EXPECT_GE(static_cast<int>(p.common.size()), wanted);
  }
}

TEST(FindSimilarPairs, CapAndDamagedRecords) {
  // 64 identical draws make 2016 pairs: the search stops at 2000.
  EXPECT_EQ(findSimilarPairs(identicalGroups({64}), 1, 64, 5).size(), 2000u);
  // A record repeating a number shares it each time it matches: five
  // sevens against five sevens are 25 pairs of equal balls.
  const DrawHistory h = historyOf({{7, 7, 7, 7, 7}, {7, 7, 7, 7, 7}});
  const std::vector<SimilarPair> pairs = findSimilarPairs(h, 1, 2, 5);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].common, std::vector<float>(25, 7));
}

// Each ball of the earlier draw is noted once for every ball of the later
// draw equal to it, so a repeated number counts each time; the search and
// the plain comparison alike.
TEST(FindSimilarPairs, RepeatedNumbersCountEachTimeTheyMatch) {
  struct Case {
    std::array<int, 5> first, second;
    std::vector<float> common;
  } cases[] = {
      {{21, 10, 24, 32, 16}, {21, 21, 10, 10, 44}, {21, 21, 10, 10}},  // repeats in the later draw
      {{21, 21, 10, 10, 44}, {21, 10, 24, 32, 16}, {21, 21, 10, 10}},  // in the earlier one
      {{5, 6, 7, 8, 9}, {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}},
      {{5, 6, 7, 8, 9}, {5, 5, 30, 31, 32}, {5, 5}},
      {{7, 7, 1, 2, 3}, {7, 9, 1, 20, 30}, {7, 7, 1}},
      {{7, 7, 1, 2, 3}, {7, 7, 1, 20, 30}, {7, 7, 7, 7, 1}},
      {{4, 4, 4, 12, 13}, {40, 41, 42, 43, 44}, {}},
  };
  for (const Case& c : cases) {
    const DrawHistory h = historyOf({c.first, c.second});
    for (int wanted = 2; wanted <= 5; ++wanted) {
      const bool listed = static_cast<int>(c.common.size()) >= wanted;
      for (bool plain : {false, true}) {
        const std::vector<SimilarPair> pairs =
            plain ? reference::plainSimilarPairs(h, 1, 2, wanted) : findSimilarPairs(h, 1, 2, wanted);
        ASSERT_EQ(pairs.size(), listed ? 1u : 0u) << c.first[0] << " K=" << wanted << (plain ? " plain" : "");
        if (listed) {
          EXPECT_EQ(pairs[0].common, c.common) << c.first[0] << " K=" << wanted;
        }
      }
    }
  }
}

// The last delivered Loto draw rewritten as 21 21 10 10 44: draw 2573
// (21 10 24 32 16) shares 21 and 10 twice each, draw 2574 (27 6 31 21 40)
// shares 21 twice.
TEST(FindSimilarPairs, ARepeatedNumberInTheDeliveredLotoHistory) {
  DrawHistory h;
  ASSERT_TRUE(loadGameDraws(NUMIDOR_SOURCE_DIR "/data", Game::loto, h).ok());
  ASSERT_GE(h.drawCount, 2575);
  ASSERT_EQ(h.draw(2573).balls, (std::array<float, 8>{0, 21, 10, 24, 32, 16, h.ball(6, 2573), 0}));
  ASSERT_EQ(h.draw(2574).balls, (std::array<float, 8>{0, 27, 6, 31, 21, 40, h.ball(6, 2574), 0}));
  for (int j = 1; j <= 5; ++j) h.draw(2575).balls[static_cast<std::size_t>(j)] = std::array{21, 21, 10, 10, 44}[j - 1];
  const std::string both = "<Td> 1</Td><Td> 2573</Td><Td> 2575</Td><Td> 4</Td><Td> 21. 21. 10. 10</Td><TR>";
  const std::string later = "<Td> 2</Td><Td> 2574</Td><Td> 2575</Td><Td> 2</Td><Td> 21. 21</Td><TR>";
  const struct {
    int wanted;
    std::string rows;
  } cases[] = {{2, both + later}, {3, both}, {4, both}, {5, ""}};
  for (const auto& c : cases) {
    const std::string want = "<td>Numeros Communs</td><TR>" + c.rows + "<TR><br> <br> ";
    EXPECT_TRUE(similarityPage(findSimilarPairs(h, 2573, 2575, c.wanted), 2573, 2575).ends_with(want))
        << "K=" << c.wanted;
    EXPECT_TRUE(similarityPage(reference::plainSimilarPairs(h, 2573, 2575, c.wanted), 2573, 2575).ends_with(want))
        << "K=" << c.wanted << " plain";
  }
}

TEST(FindSimilarPairs, ProgressMovesOnePercentPerHundredthOfTheInterval) {
  const DrawHistory h = syntheticHistory(DrawFileKind::euro, 450, 3);
  struct Case {
    int start, end;
    std::size_t calls;
    float lastPercent;
  } cases[] = {
      {1, 2, 1, 1},      // a single first draw
      {1, 100, 99, 1},   // fewer than 100 draws: the pie stays at 1 %
      {1, 201, 200, 101},  // a step of 2 draws: one percent every second draw
      {1, 450, 449, 113},  // a step of 4 draws: 112 steps
  };
  for (const Case& c : cases) {
    std::vector<float> shown;
    findSimilarPairs(h, c.start, c.end, 5, [&](float p) { shown.push_back(p); });
    ASSERT_EQ(shown.size(), c.calls) << c.end;
    EXPECT_NEAR(shown.back(), c.lastPercent, 1e-3) << c.end;
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  }
}

// The pages of the search are those of the plain pairwise comparison on
// the delivered draw files of each game: the whole history for 4 and 5
// numbers in common (3 reaches the cap), recent intervals for 2 and 3.
TEST(FindSimilarPairs, PagesMatchThePlainComparisonOnTheDeliveredHistories) {
  for (Game game : {Game::loto, Game::superloto, Game::euro, Game::euro2004}) {
    DrawHistory h;
    ASSERT_TRUE(loadGameDraws(NUMIDOR_SOURCE_DIR "/data", game, h).ok());
    const int n = h.drawCount;
    const struct {
      int start, end, wanted;
    } cases[] = {{1, n, 5}, {1, n, 4}, {1, n, 3}, {n - 400, n, 3}, {n - 60, n, 2}, {n - 1, n, 2}};
    for (const auto& c : cases) {
      const std::vector<SimilarPair> got = findSimilarPairs(h, c.start, c.end, c.wanted);
      const std::vector<SimilarPair> want = reference::plainSimilarPairs(h, c.start, c.end, c.wanted);
      ASSERT_EQ(got.size(), want.size()) << gameName(game) << " " << c.start << " K=" << c.wanted;
      EXPECT_TRUE(similarityPage(got, c.start, c.end) == similarityPage(want, c.start, c.end))
          << gameName(game) << " " << c.start << " K=" << c.wanted;
    }
  }
}

// Records the bit sets cannot hold (repeated numbers, 0, past 63,
// fractions, a missing number) are compared ball by ball.
TEST(FindSimilarPairs, DamagedRecordsAsThePlainComparison) {
  DrawHistory h = syntheticHistory(DrawFileKind::euro, 120, 9);
  const std::array<float, 5> damaged[] = {{7, 7, 7, 12, 13}, {0, 7, 12, 64, 13}, {12.5f, 7, 13, 99, 0},
                                          {7, 12, 13, 7, 64}, {-3, 7, 12, 13, 40}};
  for (std::size_t i = 0; i < std::size(damaged); ++i) {
    for (std::size_t j = 0; j < 5; ++j) h.draws[10 + 20 * i].balls[j + 1] = damaged[i][j];
  }
  h.draws[11].balls = h.draws[10].balls;  // identical damaged draws
  for (int wanted = 2; wanted <= 5; ++wanted) {
    const std::vector<SimilarPair> got = findSimilarPairs(h, 1, 120, wanted);
    const std::vector<SimilarPair> want = reference::plainSimilarPairs(h, 1, 120, wanted);
    ASSERT_EQ(got.size(), want.size()) << wanted;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].first, want[i].first) << wanted;
      EXPECT_EQ(got[i].second, want[i].second) << wanted;
      EXPECT_EQ(got[i].common, want[i].common) << wanted << " pair " << got[i].first << "-" << got[i].second;
    }
  }
}

TEST(SimilarityPage, TableOfPairs) {
  std::vector<SimilarPair> pairs = {{3, 9, {12, 4}}, {5, 6, {1, 2, 3, 4, 5}}};
  const std::string page = similarityPage(pairs, 2, 10);
  const std::string expected =
      "<html><body bgcolor = '#dde2b0' text = '#040400' "
      " link = '#3399ff' vlink = '#3399ff' alink = '#3399ff'<center>"
      "<font size='+2' color='##040400'><b>Numidor</B></FONT><br>"
      "Résultat de la recherche de similitudes entre combinaisons <br>"
      "A partir du tirage 2 au tirage  10<br><br> <br> "
      "<TABLE BORDER=><CAPTION> LISTE DES SIMILITUDES </CAPTION><TR>"
      "<td>Index</td><td>T1</td><td>T2</td><td>Nb_Communs</td><td>Numeros Communs</td><TR>"
      "<Td> 1</Td><Td> 3</Td><Td> 9</Td><Td> 2</Td><Td> 12. 4</Td><TR>"
      "<Td> 2</Td><Td> 5</Td><Td> 6</Td><Td> 5</Td><Td> 1. 2. 3. 4. 5</Td><TR>"
      "<TR><br> <br> ";
  EXPECT_EQ(page, expected);
  // No pair: the header row alone, the table left open.
  EXPECT_TRUE(similarityPage({}, 1, 2).ends_with("<td>Numeros Communs</td><TR><TR><br> <br> "));
}

class SimilaritySection : public ::testing::Test {
 protected:
  void SetUp() override {
    n_ = std::make_unique<Numidor>();
    n_->instantWaits = true;
    n_->promptKit = kit_.table();
    n_->game = gameParams(Game::loto);
  }
  void run(const DrawHistory& h, std::initializer_list<const char*> answers) {
    n_->history = h;
    kit_.answers.assign(answers.begin(), answers.end());
    similaritySearch(*n_);
    EXPECT_TRUE(kit_.answers.empty()) << kit_.answers.size() << " answers left";
  }
  std::vector<std::string> prompts() const {
    std::vector<std::string> out;
    for (const auto& c : kit_.calls) {
      if (c.entry == "InputBox") out.push_back(c.title + "|" + c.text);
    }
    return out;
  }
  testing::FakePromptKit kit_;
  std::unique_ptr<Numidor> n_;
};

TEST_F(SimilaritySection, OutOfRangeAnswersAreAskedAgain) {
  const DrawHistory h = identicalGroups({3, 2});
  // First draw: empty, 0 and 5 (past drawCount - 1) refused; last draw: 2
  // (not above the first) and 6 refused; K: 1 and 6 refused.
  run(h, {"", "0", "5", "2", "2", "6", "5", "1", "6", "5"});
  const std::vector<std::string> p = prompts();
  ASSERT_EQ(p.size(), 10u);
  EXPECT_EQ(p[0], "intervalle de calcul souhaite ? |tirage de début entre =>1  et   4");
  EXPECT_EQ(p[4], "intervalle de calcul souhaite ? |tirage de fin entre  3 et  5");
  EXPECT_EQ(p[7], "Nombre de numeros communs |combien de numéros communs à rechercher  > 1 ");
  EXPECT_EQ(n_->intervalStart, 2);
  EXPECT_EQ(n_->intervalEnd, 5);
  const auto pages = kit_.titlesOf("HtmlBox");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0], "Liste des tirages  avec numeros communs            ");
  // Draws 2..5: draws 2 and 3 of the first group, 4 and 5 of the second.
  EXPECT_EQ(kit_.calls.back().text, similarityPage({{2, 3, {40, 3, 17, 9, 22}}, {4, 5, {1, 2, 4, 5, 6}}}, 2, 5));
}

TEST_F(SimilaritySection, ListsOfNineteenNinetyEightAndMore) {
  struct Case {
    std::vector<int> groups;
    bool shown;
  } cases[] = {{{63, 10}, true}, {{63, 10, 2}, false}, {{64}, false}};
  for (const Case& c : cases) {
    kit_.calls.clear();
    const DrawHistory h = identicalGroups(c.groups);
    const std::string last = std::to_string(h.drawCount);
    if (c.shown) {
      run(h, {"1", last.c_str(), "5"});
      ASSERT_EQ(kit_.titlesOf("HtmlBox").size(), 1u);
      EXPECT_EQ(stats::testing::occurrences(kit_.calls.back().text, "<Td>"), 1998 * 5);
    } else {
      run(h, {"1", last.c_str(), "5", "6"});
      EXPECT_TRUE(kit_.titlesOf("HtmlBox").empty());
      const auto& box = kit_.calls.back();
      EXPECT_EQ(box.title, "Liste trop longue");
      EXPECT_EQ(box.text, "l'intervalle de calcul est trop important ou  le nombre de numeros communs trop faible");
      EXPECT_EQ(box.style, 4);
    }
  }
}

TEST_F(SimilaritySection, HistoryWithoutTwoDrawsLeadsBackOnAnEmptyAnswer) {
  run(historyOf({{1, 2, 3, 4, 5}}), {"1", ""});
  EXPECT_EQ(prompts().size(), 2u);
  EXPECT_TRUE(kit_.titlesOf("HtmlBox").empty());
}

}  // namespace
}  // namespace numidor::combotests
