// What each launcher sends to its calculator, the lists it names for
// resultview and the presence page, from the dialog answers alone.
#include "numidor/combinations/launch_plans.h"

#include <gtest/gtest.h>

#include "common/names.h"
#include "numidor/core/report.h"

namespace numidor::combinations {
namespace {

const GameParams loto = gameParams(Game::loto);
const GameParams euro = gameParams(Game::euro);

TEST(BestComboPlan, DefaultsTheEmptyBoxesAndRefusesBadIntervals) {
  struct Case {
    // The values stand in the order start, end, rank, size, depth: {99, 0, 3, 6, 5} is a start of
    // 99 with an empty end, rank 3, 6 numbers and depth 5.
    ComboAnswers a;
    bool accepted;
    int start, end;
  };
  const Case cases[] = {
      {{0, 0, 3, 6, 5}, true, 1, 100},      // both empty: the whole history
      {{99, 0, 3, 6, 5}, true, 99, 100},    // the last possible start
      {{100, 0, 3, 6, 5}, false, 0, 0},     // no draw after the start
      {{40, 40, 3, 6, 5}, false, 0, 0},     // end not after start
      {{40, 101, 3, 6, 5}, false, 0, 0},    // end beyond the history
      {{-2, 50, 3, 6, 5}, false, 0, 0},     // a negative start is not "empty"
  };
  for (const Case& c : cases) {
    LauncherState memory;
    const std::optional<CalcParams> p = bestComboPlan(c.a, 100, euro, memory);
    // ASSERT_EQ leaves the test on a mismatch, so the reads through p below are reached only when
    // acceptance was as expected.
    ASSERT_EQ(p.has_value(), c.accepted) << c.a.start << ".." << c.a.end;
    // The typed values are remembered, refused or not, empty boxes as 0.
    EXPECT_EQ(memory.lastComboStart, c.a.start);
    EXPECT_EQ(memory.lastComboEnd, c.a.end);
    EXPECT_EQ(memory.lastComboSize, c.a.size);
    // A refused case ends here; the zeros in its start and end columns are never compared.
    if (!p) continue;
    EXPECT_EQ(p->rangeStart, c.start);
    EXPECT_EQ(p->rangeEnd, c.end);
    EXPECT_EQ(p->flags, gameFlags(Game::euro));
  }
}

TEST(ComboPlans, PoolAndReuseFlag) {
  struct Case {
    int size, depth;
    GameParams game;
    int pool, bestReuse, lateReuse;
  };
  // The pool is 2 * depth + 30: depth 10 gives 50, cut to 49 for the loto game, and depth 9 gives
  // 48. The row of 12 numbers at depth 8 shows that a large size alone does not set the flag.
  const Case cases[] = {
      {5, 1, euro, 32, 0, 0},   {6, 10, euro, 50, 0, 0},  {7, 10, loto, 49, 1, 1},
      {7, 9, euro, 48, 1, 0},   // late keeps depth 9 with 7 numbers fresh
      {8, 9, euro, 48, 1, 1},   {12, 8, euro, 46, 0, 0},
  };
  for (const Case& c : cases) {
    // Draws 10 to 60 are a valid interval in 100 draws for both plans, so only size, depth and
    // game decide the results.
    const ComboAnswers a{10, 60, 3, c.size, c.depth};
    // Each plan gets its own memory, so that nothing the best plan stores can change what the late
    // plan does.
    LauncherState best, late;
    const std::optional<CalcParams> b = bestComboPlan(a, 100, c.game, best);
    const std::optional<CalcParams> l = lateComboPlan(a, 100, c.game, late);
    ASSERT_TRUE(b && l);
    EXPECT_EQ(b->poolSize, c.pool) << c.size << "/" << c.depth;
    EXPECT_EQ(l->poolSize, c.pool) << c.size << "/" << c.depth;
    EXPECT_EQ(b->reuseFlag, c.bestReuse) << c.size << "/" << c.depth;
    EXPECT_EQ(l->reuseFlag, c.lateReuse) << c.size << "/" << c.depth;
    // The flag must reach the memory as well as the parameters, since a later presence run sends
    // it from there.
    EXPECT_EQ(best.reuseFlag, c.bestReuse);
  }
}

TEST(LateComboPlan, EmptyStartOnlyBeforeAnyValidation) {
  // One memory goes through all the calls below, so their order matters: each expects what the
  // accepted one before it left.
  LauncherState memory;
  const ComboAnswers empty{0, 0, 2, 6, 10};
  std::optional<CalcParams> p = lateComboPlan(empty, 80, loto, memory);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->rangeStart, 1);
  EXPECT_EQ(p->rangeEnd, 80);
  // Remembered after the defaults, and only when accepted.
  EXPECT_EQ(memory.lastComboStart, 1);
  EXPECT_EQ(memory.lastComboEnd, 80);

  // The same empty answers are refused this time: lastComboStart is now 1, so the empty start
  // stays 0.
  EXPECT_FALSE(lateComboPlan(empty, 80, loto, memory));
  // The interval runs backwards, and its size of 9 must not replace the 6 remembered from the
  // accepted run.
  EXPECT_FALSE(lateComboPlan({70, 60, 2, 9, 10}, 80, loto, memory));
  EXPECT_EQ(memory.lastComboStart, 1);
  EXPECT_EQ(memory.lastComboSize, 6);
  // A typed start is accepted again, and the empty end still becomes the newest draw, 80.
  p = lateComboPlan({20, 0, 2, 9, 10}, 80, loto, memory);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->rangeStart, 20);
  EXPECT_EQ(memory.lastComboSize, 9);
}

TEST(GapGainPlan, LookBackFromTheGamesTable) {
  // The two tables hold different values in the same cells, so reading the wrong one for a game
  // would show in the result.
  OptimTable a{}, b{};
  a[10][3] = 500;
  b[10][3] = 300;
  a[5][2] = 40;
  b[5][2] = 45;
  struct Case {
    GameParams game;
    int drawCount, size, rank;
    int lookBack;
  };
  // The last two rows sit on either side of the limit: 45 is not above 145 - 100 and stays, but it
  // is above 120 - 100 and becomes 119.
  const Case cases[] = {
      {euro, 1000, 10, 3, 500},
      {loto, 1000, 10, 3, 300},
      {gameParams(Game::superloto), 1000, 5, 2, 45},
      {euro, 1000, 5, 4, 0},    // a cell the file leaves empty
      {euro, 600, 10, 3, 500},  // 500 is not above 600 - 100
      {euro, 599, 10, 3, 598},  // too far back: every draw but the newest
      {loto, 145, 5, 2, 45},
      {loto, 120, 5, 2, 119},
  };
  for (const Case& c : cases) {
    LauncherState memory;
    // The answers take the rank before the size, the reverse of the columns in Case.
    const std::optional<CalcParams> p = gapGainPlan({0, 0, c.rank, c.size, 3}, c.drawCount, c.game, a, b, memory);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->lookBack, c.lookBack) << c.game.gameName << " " << c.drawCount << " " << c.size << "/" << c.rank;
    EXPECT_EQ(p->rangeStart, c.drawCount);  // empty start: the newest draw
    EXPECT_EQ(memory.lookBack, c.lookBack);
  }
}

TEST(GapGainPlan, PoolAndStartBounds) {
  OptimTable t{};
  LauncherState memory;
  // Depth 1 gives 3 + 40 = 43, below the highest number of the game.
  EXPECT_EQ(gapGainPlan({7, 0, 2, 5, 1}, 50, euro, t, t, memory)->poolSize, 43);
  // Draw 50 of 50 is still a valid reference, unlike in the interval plans, which need a draw
  // after the start. Depth 3 gives 49, just the highest loto number.
  EXPECT_EQ(gapGainPlan({50, 0, 2, 5, 3}, 50, loto, t, t, memory)->poolSize, 49);
  // 51 is one past the newest draw, and -1 must not pass for an empty box.
  EXPECT_FALSE(gapGainPlan({51, 0, 2, 5, 3}, 50, euro, t, t, memory));
  EXPECT_FALSE(gapGainPlan({-1, 0, 2, 5, 3}, 50, euro, t, t, memory));
  // No history: no draw can be the reference.
  EXPECT_FALSE(gapGainPlan({0, 0, 2, 5, 3}, 0, GameParams{}, t, t, memory));
}

TEST(PresencePlan, VarpassOfThePresenceCalculator) {
  LauncherState memory;
  memory.reuseFlag = 1;  // left by a best-combination run
  struct Case {
    int start, depth;
    float previousEnd;
    int sentStart, pool, oldest;
  };
  const Case cases[] = {
      {0, 1, 0, 300, 30, 1},       // nothing before: every draw ranks
      {250, 2, 100, 250, 35, 100}, // an earlier interval end: from there
      {250, 3, 250, 250, 40, 1},   // not before the reference: every draw
      {250, 3, 280, 250, 40, 1},
  };
  // The memory is shared by all the cases. Each plan sends the flag and stores it again unchanged,
  // so the 1 must last to the final case.
  for (const Case& c : cases) {
    const std::optional<CalcParams> p = presencePlan({c.start, 0, 4, 8, c.depth}, 300, euro, c.previousEnd, memory);
    ASSERT_TRUE(p);
    // The whole structure is compared, so the fields not set here, such as the look-back, must
    // have kept their defaults in the plan's result.
    CalcParams expected;
    expected.rangeStart = c.sentStart;
    expected.presenceRank = 4;
    expected.rangeEnd = c.oldest;
    expected.poolSize = c.pool;
    expected.comboSize = 8;
    expected.searchDepth = c.depth;
    expected.reuseFlag = 1;
    expected.flags = gameFlags(Game::euro);
    EXPECT_EQ(*p, expected) << c.start << " " << c.previousEnd;
  }
  EXPECT_FALSE(presencePlan({301, 0, 2, 5, 1}, 300, euro, 0, memory));
}

TEST(PresencePlan, VarpassBytes) {
  LauncherState memory;
  const std::optional<CalcParams> p = presencePlan({0, 0, 3, 6, 2}, 120, gameParams(Game::euro2004), 0, memory);
  ASSERT_TRUE(p);
  // Eleven values in the order the calculator reads them: reference draw 120, rank 3, oldest draw
  // 1, pool 35 for depth 2, 6 numbers, depth 2, reuse flag 0, then the four game flags.
  EXPECT_EQ(formatCalcParams(*p, CalcParamsLayout::combo),
            " 120 \r\n 3 \r\n 1 \r\n 35 \r\n 6 \r\n 2 \r\n 0 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n");
}

TEST(PairGapPlan, ChoiceAndReferenceDraw) {
  LauncherState memory;
  std::optional<CalcParams> p = pairGapPlan(0, 5, 70, loto, memory);
  ASSERT_TRUE(p);
  // This layout has only the reference draw, the choice and the four game flags. The empty start
  // has become draw 70.
  EXPECT_EQ(formatCalcParams(*p, CalcParamsLayout::pairgap), " 70 \r\n 5 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n");
  EXPECT_EQ(memory.pairgapChoice, 5);
  EXPECT_EQ(pairGapPlan(12, 1, 70, loto, memory)->rangeStart, 12);
  // 0 is left out of the bad draws because it means the newest one.
  for (int bad : {71, -1}) EXPECT_FALSE(pairGapPlan(bad, 1, 70, loto, memory)) << bad;
  // 0 is what pairgapChoiceOf returns when no caption is ticked, and 7 is one past the last
  // choice.
  for (int bad : {0, 7}) EXPECT_FALSE(pairGapPlan(1, bad, 70, loto, memory)) << bad;

  EXPECT_EQ(pairgapChoiceOf("4 : Triplet Gain2 avec doublons "), 4);
  EXPECT_EQ(pairgapChoiceOf(""), 0);
  // A digit beyond the six choices counts as no choice, just like an empty caption.
  EXPECT_EQ(pairgapChoiceOf("7 : ?"), 0);
}

TEST(ListNames, GapGainNamesAsTheLauncherBuildsThem) {
  const ViewerParams v = gapGainViewer(euro, 3, 10);
  EXPECT_EQ(v.listName, "Listes/Ecart_gain_euro_3_10.txt");
  EXPECT_EQ(v.entrySize, 10);
  EXPECT_EQ(v.flags, gameFlags(Game::euro));
  EXPECT_EQ(gapGainViewer(gameParams(Game::superloto), 2, 5).listName, "Listes/Ecart_gain_loto_Superloto_2_5.txt");
  // The later Euro game shares the tag "euro", and the size of 16 keeps both digits.
  EXPECT_EQ(gapGainViewer(gameParams(Game::euro2004), 4, 16).listName, "Listes/Ecart_gain_euro_4_16.txt");
  // The name is written without a leading blank, the numbers after it with one: the size, then the
  // four game flags.
  EXPECT_EQ(formatViewerParams(gapGainViewer(loto, 2, 7), NumberStyle::numidor),
            "Listes/Ecart_gain_loto_2_7.txt\r\n 7 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n");
}

// pairgap writes its lists with its own capitals; numidor's names must find them.
TEST(ListNames, PairListsNameWhatPairgapWrites) {
  struct Case {
    Game game;
    int choice;
    const char* numidorName;
    const char* pairgapName;
    int size;
  };
  // The name ends in rank and size, so "_2_3" is rank 2 for triplets. Each pair of choices gives
  // one name, and with no game the tag is simply absent.
  const Case cases[] = {
      {Game::loto, 1, "Listes/Ecart_gain_Duosloto_2_2.txt", "Listes/Ecart_gain_Duosloto_2_2.txt", 2},
      {Game::loto, 2, "Listes/Ecart_gain_Duosloto_2_2.txt", "Listes/Ecart_gain_Duosloto_2_2.txt", 2},
      {Game::euro, 3, "Listes/Ecart_gain_Tripletseuro_2_3.txt", "Listes/Ecart_gain_tripletsEuro_2_3.txt", 3},
      {Game::euro2004, 4, "Listes/Ecart_gain_Tripletseuro_2_3.txt", "Listes/Ecart_gain_tripletsEuro_2_3.txt", 3},
      {Game::superloto, 5, "Listes/Ecart_gain_Tripletsloto_Superloto_3_3.txt",
       "Listes/Ecart_gain_tripletsloto_Superloto_3_3.txt", 3},
      {Game::euro, 6, "Listes/Ecart_gain_Tripletseuro_3_3.txt", "Listes/Ecart_gain_tripletsEuro_3_3.txt", 3},
      {Game::none, 2, "Listes/Ecart_gain_Duos_2_2.txt", "Listes/Ecart_gain_Duos_2_2.txt", 2},
  };
  for (const Case& c : cases) {
    const ViewerParams v = pairGapViewer(gameParams(c.game), c.choice);
    EXPECT_EQ(v.listName, c.numidorName) << c.choice;
    // "Tripletseuro" and "tripletsEuro" must count as the same name, or resultview would be sent
    // to a list that is not found.
    EXPECT_TRUE(sameNameIgnoringCase(v.listName, c.pairgapName)) << c.choice;
    EXPECT_EQ(v.entrySize, c.size);
    EXPECT_EQ(v.flags, gameFlags(c.game));
  }
}

TEST(PresencePage, ThePagePresencecalcsResultMakes) {
  PresenceResult r;
  r.combo = {3, 17, 22, 40, 41};
  r.presence = 12;
  // The double blanks are intended: "de " already ends in a blank and numText adds its own before
  // the 5.
  const std::string expected =
      reportHead(PageHead::report) +
      "Résultat de la recherche d'une combinaison présente au gain à 3 numéros<br>"
      "de  5 Numéros<br>"
      "A partir du tirage 250<br>"
      "<br> <br> Combinaison de numéros <br> <br> <br> "
      " 3. 17. 22. 40. 41.<br>"
      "La combinaison est présente sur les  12 derniers tirages <br>"
      "L'Espérance Mathématique pour cette combinaison est EM=  2.5<br> <br> ";
  EXPECT_EQ(presencePage(3, 5, 250, r, 2.5f), expected);
}

TEST(RunFailure, OnlyACleanExitIsSilent) {
  struct Case {
    RunOutcome outcome;
    int status;
    const char* text;
  };
  // The status reads as an exit code after a normal end and as a signal number after a kill; for
  // the other outcomes the text leaves it out.
  const Case cases[] = {
      {RunOutcome::exited, 0, ""},
      {RunOutcome::exited, 2,
       "Le calcul de bestcombo n'a pas abouti (code de sortie 2) : aucun résultat n'est affiché."},
      {RunOutcome::killed, 9, "Le calcul de bestcombo a été interrompu (signal 9) : aucun résultat n'est affiché."},
      {RunOutcome::missing, 0, "Le programme bestcombo est absent du dossier de Numidor."},
      {RunOutcome::notStarted, 0, "Le programme bestcombo n'a pas pu être lancé."},
  };
  for (const Case& c : cases) {
    RunResult r;
    r.outcome = c.outcome;
    r.exitStatus = c.status;
    EXPECT_EQ(runFailureText("bestcombo", r), c.text);
  }
}

}  // namespace
}  // namespace numidor::combinations
