// numidor as a person runs it, without a display, through the calculator
// launchers: the menu and the settings dialogs driven by the raster layer's
// input script, promptkit's boxes answered by the scripted stand-in, and the
// real calculators and resultview started from the program folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/draw_file.h"
#include "common/encoding.h"
#include "common/exchange.h"
#include "numidor/combinations/launchers.h"
#include "numidor/combotests/expectation.h"
#include "platform/kit/kit.h"
#include "tests/e2e/numidor/launcher_spots.h"
#include "tests/e2e/numidor/numidor_program.h"

namespace numidor::e2e {
namespace {

using combinations::DialogKind;

// Validates a dialog, then moves the pointer away, as a person does before
// going back to the menu (the bar takes a pointer move as leaving the keyboard).
std::string validateAt(const kit::Rect& r) { return clickOn(r) + "move 5 300\n"; }

// Where the launchers' dialogs lie: the same dialogs made here on a screen
// of the same size.
struct ComboRects {
  kit::Rect start, end, rank, size, depth, validate;
};

ComboRects comboRects(DialogKind kind, int width, int height) {
  return onMainScreen(
      [&] {
        const combinations::ComboDialog d = combinations::makeComboDialog(kind, 0, LauncherState{});
        return ComboRects{kit::aKObjectRect(kit::kTextBox, d.start),   kit::aKObjectRect(kit::kTextBox, d.end),
                          kit::aKObjectRect(kit::kNumberBox, d.rank),  kit::aKObjectRect(kit::kNumberBox, d.size),
                          kit::aKObjectRect(kit::kNumberBox, d.depth), kit::aKObjectRect(kit::kButton, d.validate)};
      },
      width, height);
}

class CombinationsRun : public ::testing::Test {
 protected:
  CombinationsRun() : p("e2e_combinations") { p.addCalculators(); }
  DrawHistory history(Game game) const {
    DrawHistory h;
    EXPECT_TRUE(loadGameDraws(p.dir(), game, h).ok());
    return h;
  }
  ProgramFolder p;
};

// Main numbers a draw shares with a combination.
int shared(const DrawHistory& h, int draw, const std::vector<int32_t>& combo) {
  int count = 0;
  for (int j = 1; j <= 5; ++j) {
    if (std::find(combo.begin(), combo.end(), static_cast<int32_t>(h.ball(j, draw))) != combo.end()) ++count;
  }
  return count;
}

TEST_F(CombinationsRun, BestCombinationsThenARefusedExtension) {
  p.write("base.ini", "euro2004\r\n");
  const ComboRects r = comboRects(DialogKind::best, 700, 700);
  std::string in = chooseMenu(403);
  in += "move 0 0\n";
  in += typeInto(r.start, "100");
  in += typeInto(r.end, "400");
  in += eraseBox(r.depth);  // "10" becomes "1"
  in += "move 0 0\n";       // lets the dialog take the last key before the picture
  in += "frame best-dialog\n";
  in += validateAt(r.validate);
  // Twelve numbers at depth 10 extend the stored list of eleven, which was never made.
  in += chooseMenu(403);
  in += "move 0 0\n";
  in += typeInto(r.start, "100");
  in += typeInto(r.end, "400");
  in += typeInto(r.size, "12");  // typing replaces the selected "5"
  in += validateAt(r.validate);
  in += chooseMenu(112);
  p.input(in);
  p.answers("MsgBox 7\n");
  ASSERT_EQ(p.run(), 0) << p.read("stderr.txt");

  EXPECT_EQ(p.calls(), (std::vector<std::string>{
                           welcomeCall, openingCall,
                           R"(MsgBox "Changement d'intervalle de calcul" "Vous devez calculer toutes les combinaisons )"
                           R"(dans l'odre de grandeur à partir de 6 Numeros" 4 -> 7)"}));
  EXPECT_EQ(p.read("intervalle"), " 0 \r\n");
  EXPECT_EQ(p.read("Varpass"), " 100 \r\n 2 \r\n 400 \r\n 50 \r\n 12 \r\n 10 \r\n 1 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n");

  // The first run's list, as resultview was given it: scores count the draws
  // 100 to 400 sharing exactly 2 numbers with the combination.
  ViewerParams viewer;
  ASSERT_TRUE(readViewerParams(p.dir(), viewer).ok());
  EXPECT_EQ(viewer.entrySize, 5);
  EXPECT_EQ(viewer.flags, gameFlags(Game::euro2004));
  ComboListFile list;
  ASSERT_TRUE(readComboList(p.dir(), viewer.listName, 5, list).ok()) << viewer.listName;
  EXPECT_EQ(list.rangeStart, 100);
  EXPECT_EQ(list.rangeEnd, 400);
  ASSERT_FALSE(list.entries.empty());
  const DrawHistory h = history(Game::euro2004);
  for (std::size_t e = 0; e < std::min<std::size_t>(list.entries.size(), 5); ++e) {
    const ComboListEntry& entry = list.entries[e];
    EXPECT_TRUE(std::is_sorted(entry.numbers.begin(), entry.numbers.end()));
    int score = 0;
    for (int draw = 100; draw <= 400; ++draw) score += shared(h, draw, entry.numbers) == 2 ? 1 : 0;
    EXPECT_EQ(entry.score, score) << e;
  }

  fs::create_directories(NUMIDOR_TEST_OUTPUT);
  fs::copy_file(p.dir() / "best-dialog.png", fs::path(NUMIDOR_TEST_OUTPUT) / "combinations_best_dialog.png",
                fs::copy_options::overwrite_existing);
}

TEST_F(CombinationsRun, PresencePairsAndTheMissingGapGain) {
  p.write("base.ini", "loto\r\n");
  const ComboRects presence = comboRects(DialogKind::presence, 700, 700);
  const PairRects pairs = pairRects();
  std::string in = chooseMenu(402);
  in += "move 0 0\n";
  in += eraseBox(presence.depth);  // "10" is held to "3", then emptied: "1"
  in += validateAt(presence.validate);
  in += chooseMenu(311);
  in += "move 0 0\n";
  in += typeInto(pairs.start, "500");
  in += clickOn(pairs.choice3);
  in += validateAt(pairs.validate);
  in += chooseMenu(401);
  in += chooseMenu(112);
  p.input(in);
  p.answers("MsgBox 1\n");
  ASSERT_EQ(p.run(), 0) << p.read("stderr.txt");

  const std::string missing = combinations::gapgainMissingText;
  EXPECT_EQ(p.calls(), (std::vector<std::string>{
                           welcomeCall, openingCall,
                           R"(HtmlBox 600 600 "Présence au gain combinaison " promptkit-page-0003.html -> 1)",
                           "MsgBox \"Ecarts aux gains\" \"" + missing + "\" 0 -> 1"}));

  // The page shows what presencecalc left, for the newest draw.
  const DrawHistory h = history(Game::loto);
  PresenceResult found;
  ASSERT_TRUE(readPresenceResult(p.dir(), 5, found).ok());
  const std::set<int32_t> numbers(found.combo.begin(), found.combo.end());
  EXPECT_EQ(numbers.size(), 5u);
  EXPECT_GE(*numbers.begin(), 1);
  EXPECT_LE(*numbers.rbegin(), 49);
  combotests::Expectation expectation;
  combotests::runExpectation(gameParams(Game::loto), 5, 0, expectation);
  EXPECT_EQ(cp1252ToUtf8(p.read("promptkit-page-0003.html")),
            combinations::presencePage(2, 5, h.drawCount, found, expectation.expectation));

  // pairgap's triplet list, found under the name numidor gave resultview.
  EXPECT_EQ(p.read("Varpass"), " 500 \r\n 3 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n");
  EXPECT_EQ(p.read("listepass"), "Listes/Ecart_gain_Tripletsloto_2_3.txt\r\n 3 \r\n 0 \r\n 0 \r\n 0 \r\n 1 \r\n");
  ComboListFile list;
  ASSERT_TRUE(readComboList(p.dir(), "Listes/Ecart_gain_Tripletsloto_2_3.txt", 3, list).ok());
  EXPECT_EQ(list.rangeStart, 500);
  EXPECT_FALSE(list.entries.empty());
}

}  // namespace
}  // namespace numidor::e2e
