#include "calculators/pairgap/gap_gain.h"

#include <gtest/gtest.h>

#include <random>

#include "calculators/common/test_draws.h"
#include "calculators/pairgap/gap_reference.h"

namespace numidor::calc {

std::ostream& operator<<(std::ostream& os, const TupleGap& e) {
  return os << e.numbers[0] << ' ' << e.numbers[1] << ' ' << e.numbers[2] << " =" << e.gapGain;
}

namespace {

std::vector<TupleGap> fastPairgap(std::span<const MainNumbers> draws, int numberMax, const PairgapChoice& c,
                                  SearchMonitor* monitor = nullptr) {
  std::vector<TupleGap> e = gapGains(draws, numberMax, c, monitor);
  orderByGapGain(e);
  if (c.noRepeat) keepDisjoint(e, c.tupleSize);
  return e;
}

// Draws as a damaged file may give them: repeated numbers, 0, numbers past the game.
std::vector<MainNumbers> damagedDraws(int count, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> number(0, 55);
  std::vector<MainNumbers> draws(static_cast<std::size_t>(count));
  for (MainNumbers& d : draws) {
    for (int32_t& n : d) n = number(rng);
    d[4] = d[0];
  }
  return draws;
}

// The one pass and the stable sort give the plain loops' lists for every
// choice: short histories (mostly ties, gap-gains 0 and R), a long one, and
// damaged draws. The no-repeat choices keep 25 / 24 pairs and 16 triplets.
TEST(GapGain, EqualsThePlainLoops) {
  for (int choiceNumber = 1; choiceNumber <= 6; ++choiceNumber) {
    const PairgapChoice c = *pairgapChoice(choiceNumber);
    for (int numberMax : {49, 50}) {
      struct History {
        const char* what;
        std::vector<MainNumbers> draws;
      };
      std::vector<History> histories = {{"one draw", randomDraws(1, numberMax, 3)},
                                        {"damaged", damagedDraws(40, 4)}};
      if (c.tupleSize == 2 || numberMax == 50) histories.push_back({"long", randomDraws(900, numberMax, 5)});
      for (const History& h : histories) {
        const std::vector<TupleGap> expected = referencePairgap(h.draws, numberMax, c);
        EXPECT_EQ(fastPairgap(h.draws, numberMax, c), expected)
            << "choice " << choiceNumber << " numberMax " << numberMax << " " << h.what;
        const std::size_t count = c.noRepeat         ? (c.tupleSize == 3 ? 16 : numberMax / 2)
                                  : c.tupleSize == 3 ? (numberMax == 50 ? 19600 : 18424)
                                                     : (numberMax == 50 ? 1225 : 1176);
        EXPECT_EQ(expected.size(), count) << "choice " << choiceNumber << " numberMax " << numberMax;
      }
    }
  }
}

// Hand-made cases: R when never won, R - 1 when only draw 1 won, 0 at R; two
// of three numbers win at level 2 but not at level 3; equal gap-gains keep
// the enumeration order.
TEST(GapGain, WinsAndTies) {
  const std::vector<MainNumbers> draws = {{1, 2, 3, 40, 41}, {10, 11, 20, 21, 22}, {5, 6, 10, 30, 31}};
  const std::vector<TupleGap> pairs = gapGains(draws, 49, *pairgapChoice(2));
  auto pairGap = [&](int a, int b) {
    for (const TupleGap& e : pairs) {
      if (e.numbers[0] == a && e.numbers[1] == b) return e.gapGain;
    }
    return -1;
  };
  EXPECT_EQ(pairGap(1, 2), 2);    // only draw 1
  EXPECT_EQ(pairGap(5, 6), 0);    // the reference draw
  EXPECT_EQ(pairGap(10, 11), 1);  // draw 2; draw 3 holds 10 alone
  EXPECT_EQ(pairGap(1, 5), 3);    // never together
  ASSERT_EQ(pairs.size(), 1176u);
  EXPECT_EQ(pairs[0], (TupleGap{{1, 2, 0}, 2}));
  EXPECT_EQ(pairs[1175], (TupleGap{{48, 49, 0}, 3}));

  auto tripletGap = [&](int level, std::array<int32_t, 3> t) {
    for (const TupleGap& e : gapGains(draws, 49, *pairgapChoice(level == 2 ? 4 : 6))) {
      if (e.numbers == t) return e.gapGain;
    }
    return -1;
  };
  EXPECT_EQ(tripletGap(2, {5, 10, 20}), 0);  // 5 and 10 in draw 3
  EXPECT_EQ(tripletGap(3, {5, 10, 20}), 3);
  EXPECT_EQ(tripletGap(3, {20, 21, 22}), 1);
  EXPECT_EQ(tripletGap(2, {1, 10, 40}), 2);

  // The pairs never won (gap-gain 3) lead, in enumeration order: (1, 4) first,
  // (1, 5) before (2, 4).
  std::vector<TupleGap> ordered = gapGains(draws, 49, *pairgapChoice(2));
  orderByGapGain(ordered);
  EXPECT_EQ(ordered[0], (TupleGap{{1, 4, 0}, 3}));
  const auto at = [&](std::array<int32_t, 3> t) {
    return std::find_if(ordered.begin(), ordered.end(), [&](const TupleGap& e) { return e.numbers == t; });
  };
  EXPECT_LT(at({1, 5, 0}), at({2, 4, 0}));
}

// The progress counts every tuple; a stop ends the enumeration with the
// tuples done so far.
TEST(GapGain, ProgressAndStop) {
  const std::vector<MainNumbers> draws = randomDraws(50, 50, 9);
  SearchMonitor monitor;
  EXPECT_EQ(gapGains(draws, 50, *pairgapChoice(4), &monitor).size(), 19600u);
  EXPECT_EQ(monitor.visited.load(), 19600u);
  SearchMonitor stopped;
  stopped.stop = true;
  EXPECT_TRUE(gapGains(draws, 50, *pairgapChoice(2), &stopped).empty());
}

TEST(PairgapChoice, NamesAndLevels) {
  EXPECT_FALSE(pairgapChoice(0));
  EXPECT_FALSE(pairgapChoice(7));
  struct Case {
    int choice;
    const char* gameWord;
    const char* name;
    bool noRepeat;
  };
  for (const Case& c : {Case{1, "Euro", "Listes/Ecart_gain_DuosEuro_2_2.txt", true},
                        Case{2, "loto_Superloto", "Listes/Ecart_gain_Duosloto_Superloto_2_2.txt", false},
                        Case{3, "loto", "Listes/Ecart_gain_tripletsloto_2_3.txt", true},
                        Case{4, "Euro", "Listes/Ecart_gain_tripletsEuro_2_3.txt", false},
                        Case{5, "loto_Superloto", "Listes/Ecart_gain_tripletsloto_Superloto_3_3.txt", true},
                        Case{6, "", "Listes/Ecart_gain_triplets_3_3.txt", false}}) {
    const PairgapChoice p = *pairgapChoice(c.choice);
    EXPECT_EQ(pairgapListName(p, c.gameWord), c.name);
    EXPECT_EQ(p.noRepeat, c.noRepeat) << c.choice;
  }
}

}  // namespace
}  // namespace numidor::calc
