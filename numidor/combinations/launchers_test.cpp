// The launcher sections with the kit's dialogs driven by posted clicks, a
// fake promptkit and stand-in programs (shell scripts) in a fresh program
// folder: what reaches each calculator, what numidor does with what it
// leaves, and how a failed run is told.
#include "numidor/combinations/launchers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>

#include "common/atomic_file.h"
#include "common/synthetic_draws.h"
#include "common/test_folder.h"
#include "numidor/combotests/expectation.h"
#include "numidor/core/fake_prompt_kit.h"
#include "platform/kit/kit.h"

namespace numidor::combinations {
namespace {

namespace fs = std::filesystem;
using combinations::DialogKind;

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx::createContext();
    gfx::openScreen(700, 700);
    kit::aKReset();
  }
  void TearDown() override {
    kit::aKReset();
    gfx::destroyContext(nullptr);
  }
  static std::string value(int box) { return kit::aKGetValue(kit::kNumberBox, box); }
};

TEST_F(DialogTest, GapGainClampsDependOnTheSize) {
  struct Case {
    const char *rank, *size, *depth;
    const char *wantRank, *wantSize, *wantDepth;
  };
  const Case cases[] = {
      {"4", "12", "2", " 3", "12", "2"},  // from 11 numbers the rank stops at 3
      {"4", "8", "1", "4", "8", "3"},     // below 10 numbers the search is the deepest
      {"1", "20", "5", "2", "16", "3"},
      {"5", "10", "1", " 4", "10", "1"},
      {"", "", "2", "2", "5", "3"},
  };
  for (const Case& c : cases) {
    const combinations::ComboDialog d = combinations::makeComboDialog(DialogKind::gapGain, 500, LauncherState{});
    kit::aKSetValue(kit::kNumberBox, d.rank, c.rank);
    kit::aKSetValue(kit::kNumberBox, d.size, c.size);
    kit::aKSetValue(kit::kNumberBox, d.depth, c.depth);
    combinations::clampComboDialog(DialogKind::gapGain, d);
    EXPECT_EQ(value(d.rank), c.wantRank) << c.rank << "/" << c.size << "/" << c.depth;
    EXPECT_EQ(value(d.size), c.wantSize) << c.rank << "/" << c.size << "/" << c.depth;
    EXPECT_EQ(value(d.depth), c.wantDepth) << c.rank << "/" << c.size << "/" << c.depth;
  }
}

TEST_F(DialogTest, InitialValuesAndBoundsOfTheOtherDialogs) {
  LauncherState memory;
  memory.lastComboSize = 9;
  struct Case {
    DialogKind kind;
    const char *size, *depth;      // as made
    const char *rankMax, *depthMax; // after a pass with 9s typed in
  };
  const Case cases[] = {
      {DialogKind::best, "9", "10", "5", "9"},
      {DialogKind::late, "9", "10", "4", "9"},  // labelled "2 à 5", held to 4
      {DialogKind::presence, "9", "10", "5", "3"},
      {DialogKind::gapGain, "5", "1", " 4", "3"},  // the gap-gain bound keeps its blank
  };
  for (const Case& c : cases) {
    const combinations::ComboDialog d = combinations::makeComboDialog(c.kind, 500, memory);
    EXPECT_EQ(value(d.rank), "2");
    EXPECT_EQ(value(d.size), c.size);
    EXPECT_EQ(value(d.depth), c.depth);
    EXPECT_EQ(d.end != 0, c.kind == DialogKind::best || c.kind == DialogKind::late);
    kit::aKSetValue(kit::kNumberBox, d.rank, "9");
    kit::aKSetValue(kit::kNumberBox, d.depth, "9");
    combinations::clampComboDialog(c.kind, d);
    EXPECT_EQ(value(d.rank), c.rankMax);
    EXPECT_EQ(value(d.depth), c.depthMax);
    // An empty size box comes back as its lower bound.
    kit::aKSetValue(kit::kNumberBox, d.size, "");
    combinations::clampComboDialog(c.kind, d);
    EXPECT_EQ(value(d.size), "5");
  }
}

class Launchers : public ::testing::Test {
 protected:
  Launchers() : folder_("launchers") {
    n->folder = folder_.path;
    n->promptKit = fake.table();
    n->instantWaits = true;
    EXPECT_TRUE(writeSyntheticDrawFiles(folder_.path, 11, 150, 1780, 90).ok());
    fs::create_directories(folder_.path / "Listes");
    // resultview's stand-in keeps the "listepass" it was started on.
    program("resultview", "cat listepass >> viewer-runs.txt\n");
  }
  void SetUp() override {
    gfx::createContext();
    kit::aKReset();
  }
  void TearDown() override {
    kit::aKReset();
    gfx::destroyContext(nullptr);
  }

  void load(Game game) {
    ASSERT_TRUE(loadGameDraws(folder_.path, game, n->history).ok());
    n->game = gameParams(game);
  }
  // A stand-in program: it keeps the "Varpass" it was started with, then runs `body`.
  void program(const std::string& name, const std::string& body) const {
    const fs::path p = folder_.path / name;
    std::ofstream(p, std::ios::binary) << "#!/bin/sh\ncp Varpass varpass-" << name << ".txt 2>/dev/null\n" << body;
    fs::permissions(p, fs::perms::owner_all);
  }
  std::string file(const std::string& name) const {
    return readWholeFile(folder_.path / name).value_or("<missing>");
  }
  static void click(int kind, int object) {
    const kit::Rect r = kit::aKObjectRect(kind, object);
    const int x = (r.x1 + r.x2) / 2, y = (r.y1 + r.y2) / 2;
    gfx::postMouseEvent({x, y, 1});
    gfx::postMouseEvent({x, y, 0});
  }
  // Queues a click on "Valider" of the dialog the section will make: the
  // same dialog made beforehand on a screen of the same size lies at the
  // same place.
  void validateCombo(DialogKind kind, int screenWidth, int screenHeight) {
    gfx::openScreen(screenWidth, screenHeight);
    const combinations::ComboDialog d = combinations::makeComboDialog(kind, n->history.drawCount, n->launchers);
    click(kit::kButton, d.validate);
  }
  void pairs(int choice) {
    gfx::openScreen(1200, 620);
    const combinations::PairDialog d = combinations::makePairDialog(n->history.drawCount);
    click(kit::kRadioButton, d.choices[choice - 1]);
    click(kit::kButton, d.validate);
  }

  TestFolder folder_;
  testing::FakePromptKit fake;
  std::unique_ptr<Numidor> n = std::make_unique<Numidor>();
};

TEST_F(Launchers, BestCombinationsShowTheListOfTheRun) {
  load(Game::euro);
  program("bestcombo", "printf 'Listes/Me_cbEuro5_2\\r\\n 5\\r\\n 0\\r\\n 1\\r\\n 0\\r\\n 0\\r\\n' > listepass\n"
                       "printf ' 0\\r\\n' > intervalle\n");
  validateCombo(DialogKind::best, 700, 700);
  bestComboLauncher(*n);
  const int last = n->history.drawCount;
  // Empty boxes: the whole history; rank 2, 5 numbers, depth 10, pool 50.
  EXPECT_EQ(file("varpass-bestcombo.txt"), " 1 \r\n 2 \r\n " + std::to_string(last) +
                                               " \r\n 50 \r\n 5 \r\n 10 \r\n 0 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n");
  EXPECT_EQ(file("viewer-runs.txt"), "Listes/Me_cbEuro5_2\r\n 5\r\n 0\r\n 1\r\n 0\r\n 0\r\n");
  EXPECT_TRUE(fake.calls.empty());
  EXPECT_EQ(n->intervalStart, 1);
  EXPECT_EQ(n->intervalEnd, last);
  // The empty boxes are remembered as empty, so the next hints are the defaults.
  EXPECT_EQ(n->launchers.lastComboStart, 0);
  EXPECT_EQ(n->launchers.lastComboSize, 5);
}

TEST_F(Launchers, ARefusedIntervalIsToldOnceAndNoListShown) {
  load(Game::loto);
  program("latecombo", "printf ' 1\\r\\n' > intervalle\n");
  validateCombo(DialogKind::late, 700, 700);
  fake.answers = {"7"};
  lateComboLauncher(*n);
  ASSERT_EQ(fake.calls.size(), 1u);
  EXPECT_EQ(fake.calls[0].title, "Changement d'intervalle de calcul");
  EXPECT_EQ(fake.calls[0].text,
            "Vous devez calculer toutes les combinaisons dans l'odre de grandeur à partir de 6 Numeros");
  EXPECT_EQ(fake.calls[0].style, 4);
  EXPECT_EQ(file("intervalle"), " 0 \r\n");
  EXPECT_FALSE(fs::exists(folder_.path / "viewer-runs.txt"));
  // Loto's pool stops at 49.
  EXPECT_NE(file("varpass-latecombo.txt").find(" 49 \r\n 5 \r\n 10 \r\n"), std::string::npos);
}

// After one validation the start box shows the last start as a hint only;
// left empty, the late dialog is refused and built again, and it keeps the
// size and depth the user gave.
TEST_F(Launchers, ADialogBuiltAgainKeepsWhatWasGivenOutsideTheInterval) {
  load(Game::euro);
  program("latecombo", "printf 'Listes/Re_cbEuro8_3\\r\\n 8\\r\\n 0\\r\\n 1\\r\\n 0\\r\\n 0\\r\\n' > listepass\n"
                       "printf ' 0\\r\\n' > intervalle\n");
  n->launchers.lastComboStart = 40;
  n->launchers.lastComboEnd = 60;
  n->launchers.lastComboSize = 6;
  gfx::openScreen(700, 700);
  const combinations::ComboDialog d = combinations::makeComboDialog(DialogKind::late, n->history.drawCount, n->launchers);
  const auto typeIn = [](int kind, int box, const std::string& text) {
    click(kind, box);
    for (const char c : text) {
      gfx::postKey(c);
      gfx::postKey(-c);
    }
  };
  typeIn(kit::kNumberBox, d.rank, "3");
  typeIn(kit::kNumberBox, d.size, "8");
  typeIn(kit::kNumberBox, d.depth, "7");
  click(kit::kButton, d.validate);  // no start: refused
  typeIn(kit::kTextBox, d.start, "50");
  click(kit::kButton, d.validate);
  lateComboLauncher(*n);
  // Start, rank, end (the empty end box: the last draw), pool, size, depth
  // and reuse as the second dialog held them.
  const std::string sent = " 50 \r\n 3 \r\n " + std::to_string(n->history.drawCount) +
                           " \r\n 44 \r\n 8 \r\n 7 \r\n 0 \r\n";
  EXPECT_EQ(file("varpass-latecombo.txt").rfind(sent, 0), 0u) << file("varpass-latecombo.txt");
  EXPECT_EQ(n->launchers.lastComboSize, 8);
  EXPECT_TRUE(fake.calls.empty());
}

TEST_F(Launchers, AFailedCalculatorIsReportedInsteadOfAStaleList) {
  load(Game::euro);
  // What an earlier run left must not be shown.
  ASSERT_TRUE(writeFileAtomic(folder_.path / "intervalle", " 0\r\n").ok());
  ASSERT_TRUE(writeFileAtomic(folder_.path / "cb_pre", " 1\r\n 2\r\n 3\r\n 4\r\n 5\r\n 9\r\n").ok());
  struct Case {
    const char* program;
    void (*section)(Numidor&);
    DialogKind kind;
  };
  const Case cases[] = {{"bestcombo", bestComboLauncher, DialogKind::best},
                        {"latecombo", lateComboLauncher, DialogKind::late},
                        {"presencecalc", presenceLauncher, DialogKind::presence}};
  for (const Case& c : cases) {
    program(c.program, "exit 2\n");
    fake.calls.clear();
    fake.answers = {"1"};
    validateCombo(c.kind, 700, 700);
    c.section(*n);
    ASSERT_EQ(fake.calls.size(), 1u) << c.program;
    EXPECT_EQ(fake.calls[0].entry, "MsgBox");
    EXPECT_EQ(fake.calls[0].style, 16);
    EXPECT_EQ(fake.calls[0].text, "Le calcul de " + std::string(c.program) +
                                      " n'a pas abouti (code de sortie 2) : aucun résultat n'est affiché.");
  }
  EXPECT_FALSE(fs::exists(folder_.path / "viewer-runs.txt"));
  // A program file that is not there at all.
  fs::remove(folder_.path / "bestcombo");
  fake.calls.clear();
  fake.answers = {"1"};
  validateCombo(DialogKind::best, 700, 700);
  bestComboLauncher(*n);
  ASSERT_EQ(fake.calls.size(), 1u);
  EXPECT_EQ(fake.calls[0].text, "Le programme bestcombo est absent du dossier de Numidor.");
}

// P(k) of k of the n numbers among the 5 of 50 drawn, in double precision.
double drawnAmong(int n, int k) {
  auto choose = [](int a, int b) {
    if (b < 0 || b > a) return 0.0;
    double c = 1;
    for (int i = 1; i <= b; ++i) c = c * (a - b + i) / i;
    return c;
  };
  return choose(n, k) * choose(50 - n, 5 - k) / choose(50, 5);
}

TEST_F(Launchers, PresenceShowsTheCombinationFound) {
  load(Game::euro2004);
  program("presencecalc", "printf ' 4\\r\\n 9\\r\\n 13\\r\\n 27\\r\\n 33\\r\\n 8\\r\\n' > cb_pre\n");
  validateCombo(DialogKind::presence, 700, 700);
  presenceLauncher(*n);
  const int last = n->history.drawCount;
  // Depth 10 is held to 3 (pool 40); no earlier interval, so every draw ranks.
  EXPECT_EQ(file("varpass-presencecalc.txt"), " " + std::to_string(last) +
                                                  " \r\n 2 \r\n 1 \r\n 40 \r\n 5 \r\n 3 \r\n 0 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n");
  ASSERT_EQ(fake.calls.size(), 1u);
  EXPECT_EQ(fake.calls[0].entry, "HtmlBox");
  EXPECT_EQ(fake.calls[0].style, 600);
  EXPECT_EQ(fake.calls[0].title, "Présence au gain combinaison ");

  // Five numbers and no star: 2 to 5 numbers right, in percent.
  double chance = 0;
  for (int k = 2; k <= 5; ++k) chance += 100 * drawnAmong(5, k);
  combotests::Expectation shown;
  combotests::runExpectation(n->game, 5, 0, shown);
  EXPECT_NEAR(shown.expectation, chance, chance * 1e-5);
  PresenceResult r{{4, 9, 13, 27, 33}, 8};
  EXPECT_EQ(fake.calls[0].text, presencePage(2, 5, last, r, shown.expectation));
  EXPECT_EQ(n->refDraw, last);
}

TEST_F(Launchers, PresenceWithoutItsResultFileShowsTheErrorBoxOnly) {
  load(Game::loto);
  program("presencecalc", "rm -f cb_pre\n");
  validateCombo(DialogKind::presence, 700, 700);
  fake.answers = {"6"};
  presenceLauncher(*n);
  ASSERT_EQ(fake.calls.size(), 1u);
  EXPECT_EQ(fake.calls[0].title, "Unhandled Error #53");
}

TEST_F(Launchers, GapGainNeedsItsProgram) {
  load(Game::euro);
  fake.answers = {"1"};
  gapGainLauncher(*n);
  ASSERT_EQ(fake.calls.size(), 1u);
  EXPECT_EQ(fake.calls[0].text, combinations::gapgainMissingText);
  EXPECT_FALSE(fs::exists(folder_.path / "Varpass"));
}

TEST_F(Launchers, GapGainNamesItsListForTheViewer) {
  load(Game::superloto);
  n->optimTableB[5][2] = 90;
  program("gapgain", "");
  validateCombo(DialogKind::gapGain, 1200, 620);
  gapGainLauncher(*n);
  const int last = n->history.drawCount;
  // 5 numbers below 10 always search at depth 3: pool 49.
  EXPECT_EQ(file("varpass-gapgain.txt"), " " + std::to_string(last) +
                                             " \r\n 2 \r\n 90 \r\n 49 \r\n 5 \r\n 3 \r\n 0 \r\n 0 \r\n 1 \r\n 0 \r\n");
  EXPECT_EQ(file("viewer-runs.txt"), "Listes/Ecart_gain_loto_Superloto_2_5.txt\r\n 5 \r\n 0 \r\n 0 \r\n 1 \r\n 0 \r\n");
  EXPECT_TRUE(fake.calls.empty());
}

TEST_F(Launchers, PairsSendTheChoiceAndNameTheList) {
  load(Game::euro);
  program("pairgap", "");
  pairs(4);
  pairGapLauncher(*n);
  const int last = n->history.drawCount;
  EXPECT_EQ(file("varpass-pairgap.txt"), " " + std::to_string(last) + " \r\n 4 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n");
  EXPECT_EQ(file("viewer-runs.txt"), "Listes/Ecart_gain_Tripletseuro_2_3.txt\r\n 3 \r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n");
  EXPECT_EQ(n->intervalStart, last);

  // A failed run: no list.
  fs::remove(folder_.path / "viewer-runs.txt");
  program("pairgap", "exit 1\n");
  fake.answers = {"1"};
  pairs(1);
  pairGapLauncher(*n);
  EXPECT_FALSE(fs::exists(folder_.path / "viewer-runs.txt"));
  ASSERT_EQ(fake.calls.size(), 1u);
  EXPECT_EQ(fake.calls[0].title, "Ecarts gains des duos et triplets");
}

}  // namespace
}  // namespace numidor::combinations
