/*
 * Scores a ticked combination against an interval of past draws and shows the outcome as an HTML
 * page. combinationTest sets up the picker records twice, for the main numbers and then for the
 * stars or chance numbers, and goes on only when both grids give at least one tick.
 * runCombinationTest then asks for the first and last draw, keeps them in the shared Numidor state
 * and displays what combinationTestPage builds from the history, game and interval it is handed.
 */
#include "numidor/combotests/combo_check.h"

#include "common/num_text.h"
#include "numidor/combotests/expectation.h"
#include "numidor/combotests/pick_grids.h"
#include "numidor/combotests/test_questions.h"
#include "numidor/core/conventions.h"
#include "numidor/core/report.h"

namespace numidor::combotests {

std::string combinationTestPage(const DrawHistory& history, const GameParams& game,
                                const PlayedCombo& combo, int first, int last) {
  const bool euro = isEuroGame(game);
  const RankTally tally = rankTally(history, game, combo, first, last);
  Expectation em;
  // Only the sizes of the two picks are passed, so the expectation does not depend on which
  // numbers were ticked; em is filled here and read at the end of the page.
  runExpectation(game, static_cast<int>(combo.numbers.size()), static_cast<int>(combo.extras.size()), em);

  std::string p = reportHead(euro ? PageHead::centred : PageHead::welcome);
  p += pageTitle("Test de combinaison");
  p += "<br> <br> Combinaison de numéros testée<br> <br> <br> ";
  p += joinedNumbers(combo.numbers) + "<br> ";
  p += euro ? "<br> Combinaison d'Etoiles <br> " : "<br> Combinaison de N Chance <br> ";
  p += joinedNumbers(combo.extras) + "<br> ";
  p += "<br> ";
  // One call does two jobs: it appends the table to p and returns the total that the percentage
  // below needs, so it must stay between the captions and that line.
  const float total = appendResultTable(p, tally, game, TableCaptions::test);
  p += "<br><br>le pourcentage de reussite est de " + numText(successPercent(total, first, last)) + "<br>";
  p += euro ? "L'Espérance Mathématique est de EM= " : "Pour une Espérance Mathématique EM= ";
  p += numText(em.expectation) + "<br>";
  return p;
}

void setCombinationNumberGrid(PickerRecords& p, int numberMax) {
  setMainLayout(p, numberMax, " Saisie d'une combinaison pour le test , cochez les numéros et validez", 18);
  setNumberCaptions(p, numberMax);
}

void setCombinationExtraGrid(PickerRecords& p, int extraMax, bool euro) {
  setExtraLayout(p, extraMax, euro ? "Les Etoiles" : "Les Numéros chance");
  setNumberCaptions(p, extraMax);
}

void runCombinationTest(Numidor& n, const PlayedCombo& combo) {
  const int count = n.history.drawCount;
  // The start stops at count - 1 and the end begins at start + 1, so two draws are the minimum; a
  // single draw would leave the first question the empty range 1 to 0.
  if (!enoughDraws(n, "Test Combinaison", 2)) return;
  const std::optional<int> first =
      askTestDraw(n, "début du Test d'une combinaison ",
                  "Entrez le tirage du 'DEBUT' de la période test de 1 à " + numText(static_cast<float>(count - 1)) + " ",
                  1, count - 1, 1);
  if (!first) return;
  n.intervalStart = static_cast<float>(*first);
  // The lower bound follows the first answer, which keeps first < last for the page: with 4 draws
  // and a start of 2, the end must be 3 or 4.
  const std::optional<int> last =
      askTestDraw(n, "fin du Test d'une combinaison ",
                  "Entrez le tirage de 'FIN' de la période test de" + numText(static_cast<float>(*first + 1)) +
                      " à " + numText(static_cast<float>(count)) + " ",
                  *first + 1, count, 2);
  if (!last) return;
  n.intervalEnd = static_cast<float>(*last);
  n.htmlText = combinationTestPage(n.history, n.game, combo, *first, *last);
  pause(n, 1);
  htmlBox(n, reportWidth, reportHeight, "Test Combinaison", n.htmlText);
  n.htmlText.clear();
}

void combinationTest(Numidor& n) {
  using namespace combotests;
  const int numberMax = toInt(n.game.numberMax);
  const int extraMax = toInt(n.game.extraMax);
  if (numberMax < 1 || extraMax < 1) return;  // no game loaded
  PickerRecords& p = n.picker;
  gridScreen(p);
  setCombinationNumberGrid(p, numberMax);
  p.pickMask = pickFromGrid(p);
  // pickCount is written again after the second grid, so it ends up holding the count of the
  // extras, not of the main numbers.
  p.pickCount = static_cast<float>(decodePick(p.pickMask, numberMax, p.pickedNumbers));
  PlayedCombo combo;
  combo.numbers = tickedCells(p.pickedNumbers, numberMax);
  if (combo.numbers.empty()) return;

  setCombinationExtraGrid(p, extraMax, isEuroGame(n.game));
  p.pickMaskExtra = pickFromGrid(p);
  p.pickCount = static_cast<float>(decodePick(p.pickMaskExtra, extraMax, p.pickedExtras));
  combo.extras = tickedCells(p.pickedExtras, extraMax);
  if (combo.extras.empty()) return;

  runCombinationTest(n, combo);
}

}  // namespace numidor::combotests
