// numidor as a person runs it, without a display: "Accès Systèmes" with its
// dialog and selection grid clicked by the headless input script, then the
// similarity search, promptkit's boxes answered by the scripted stand-in.
// Every page it shows must be the page built from the delivered files.
#include <gtest/gtest.h>

#include "common/draw_file.h"
#include "common/game.h"
#include "numidor/combotests/similarity_search.h"
#include "numidor/reducers/reduction_systems.h"
#include "platform/gfx/gfx.h"
#include "platform/kit/kit.h"
#include "tests/e2e/numidor/numidor_program.h"

namespace numidor {
namespace {

using namespace e2e;

class ReductionRun : public ::testing::Test {
 protected:
  ReductionRun() : p("reduction_e2e"), context_(gfx::createContext()) {}
  ~ReductionRun() override { gfx::destroyContext(context_); }

  // Lines that set the dialog's boxes (N, g, m) and validate it, on the main
  // screen the dialog is drawn over.
  static std::string dialogClicks(const std::string& size, const std::string& hits, const std::string& drawn) {
    return onMainScreen([&] {
      const reducers::ReductionDialog d = reducers::makeReductionDialog();
      return typeInto(kit::aKObjectRect(kit::kNumberBox, d.sizeBox), size) +
             typeInto(kit::aKObjectRect(kit::kNumberBox, d.hitsBox), hits) +
             typeInto(kit::aKObjectRect(kit::kNumberBox, d.drawnBox), drawn) +
             clickOn(kit::aKObjectRect(kit::kButton, d.validate));
    });
  }

  // Clicks that tick `cells` of the selection grid, then "VALIDER".
  static std::string tick(int numberMax, int played, const std::vector<int>& cells) {
    PickerRecords r;
    reducers::selectionGrid(r, numberMax, static_cast<float>(played));
    return tickCells(r, cells);
  }

  ProgramFolder p;
  gfx::Context* context_;
};

TEST_F(ReductionRun, SystemOfTenNumbersThenSimilaritiesOfTheEuromillionHistory) {
  const Game game = Game::euro2004;
  const std::vector<int> selection = {2, 5, 9, 14, 20, 27, 31, 38, 44, 50};
  std::string keys = chooseMenu(5, 2) + dialogClicks("10", "3", "4") + tick(50, 10, selection);
  keys += chooseMenu(6, 4);
  const std::string answers =
      "MsgBox 1\n"                                   // create the combinations
      "InputBox 0\nInputBox 1\nInputBox 300\nInputBox 3\n";  // draws 1 to 300, 3 in common
  EXPECT_EQ(p.run(game, keys, answers), 0) << p.log();

  reducers::ReductionFile file;
  ASSERT_TRUE(reducers::loadReductionFile(p.dir(), 3, 4, file).ok());
  DrawHistory h;
  ASSERT_TRUE(loadGameDraws(p.dir(), game, h).ok());
  const std::vector<combotests::SimilarPair> pairs = combotests::findSimilarPairs(h, 1, 300, 3);
  ASSERT_LT(pairs.size(), static_cast<std::size_t>(combotests::tooLong));
  p.expectPages({
      {"Affichage Systèmes réducteurs ", reducers::reductionPage(file.systems[10])},
      {"Affichage Sytèmes réducteurs ", reducers::reductionPage(file.systems[10], &selection)},
      {"Liste des tirages  avec numeros communs            ", combotests::similarityPage(pairs, 1, 300)},
  });
  EXPECT_NE(p.log().find("\"tirage de fin entre  2 et  " + std::to_string(h.drawCount) + "\""), std::string::npos);
}

}  // namespace
}  // namespace numidor
