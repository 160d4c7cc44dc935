/*
 * Tracks the draw in which each number and each star or chance number last came out, turns that
 * into current gaps, and plays the values whose gap the player ticked. The back-test feeds draws
 * in ascending order into one shared last-seen record, builds the combination as of draw r, and
 * only then scores it against draw r + 1, so no forecast knows its own result. The page builder
 * runs that back-test and adds the average size read from fixed tables. The section entry goes
 * from grid to ticked gaps to page, and ends early when nothing is ticked.
 */
#include "numidor/combotests/gap_check.h"

#include <algorithm>
#include <array>

#include "common/num_text.h"
#include "numidor/combotests/pick_grids.h"
#include "numidor/combotests/test_questions.h"
#include "numidor/core/conventions.h"

namespace numidor::combotests {

namespace {

// Expected balls per draw that come out with gap g (0..31). The Loto columns
// stop at gap 30 in the tables the forecasts share; gap 31 carries them on
// by their own ratio (about 0.9 a step).
constexpr std::array<float, gapValueCount> euroGapExpect = {
    0.5f,    0.449f,  0.404f,  0.364f,  0.328f,  0.294f,  0.265f,  0.239f,  0.215f,  0.194f,  0.173f,
    0.156f,  0.141f,  0.126f,  0.113f,  0.102f,  0.0927f, 0.0833f, 0.075f,  0.0672f, 0.0608f, 0.0549f,
    0.0495f, 0.0441f, 0.0399f, 0.0357f, 0.0323f, 0.0289f, 0.0262f, 0.0233f, 0.0211f, 0.019f};
constexpr std::array<float, gapValueCount> euroExtraGapExpect = {
    0.364216f, 0.297857f, 0.243423f, 0.19901f,  0.162547f, 0.132901f, 0.108595f, 0.089322f,
    0.073183f, 0.059212f, 0.049112f, 0.040279f, 0.03279f,  0.026938f, 0.02206f,  0.017805f,
    0.014614f, 0.011983f, 0.009816f, 0.008133f, 0.006575f, 0.005253f, 0.004392f, 0.003593f,
    0.002935f, 0.002433f, 0.001972f, 0.001644f, 0.001379f, 0.001098f, 0.000861f, 0.000661f};
constexpr std::array<float, gapValueCount> lotoGapExpect = {
    0.511f,  0.457f,  0.411f, 0.37f,  0.33f,   0.298f,  0.266f,  0.24f,   0.215f,  0.193f,  0.174f,
    0.156f,  0.14f,   0.126f, 0.113f, 0.101f,  0.091f,  0.0819f, 0.0736f, 0.0657f, 0.0594f, 0.053f,
    0.047f,  0.042f,  0.0384f, 0.0349f, 0.0311f, 0.0279f, 0.025f, 0.0224f, 0.0202f, 0.0181f};
constexpr std::array<float, gapValueCount> lotoExtraGapExpect = {
    0.1f,    0.089f,  0.081f,  0.072f,  0.065f,  0.058f,  0.053f,  0.047f,  0.042f,  0.039f,  0.035f,
    0.0316f, 0.0283f, 0.0255f, 0.0227f, 0.0205f, 0.0185f, 0.0167f, 0.015f,  0.0135f, 0.0123f, 0.011f,
    0.0098f, 0.0088f, 0.0081f, 0.007f,  0.0065f, 0.0057f, 0.0052f, 0.0047f, 0.0043f, 0.0039f};

// The factor turns expected balls per draw into a count of values: for Euromillion mains at gap 0,
// 0.5 x 10 = 5 numbers. A gap outside 0..31 adds nothing rather than reading past the table.
float sumOver(const std::array<float, gapValueCount>& table, const std::vector<int>& gaps, float factor) {
  float sum = 0;
  for (const int g : gaps) {
    if (g >= 0 && g < gapValueCount) sum += table[static_cast<std::size_t>(g)] * factor;
  }
  return sum;
}

// Newest draw holding each value, as the draws are read in order.
struct LastSeen {
  // Indexed by the value itself, so slot 0 stays unused. An entry of 0 means not drawn yet, which
  // works because draws count from 1.
  std::vector<int> numbers;
  std::vector<int> extras;
};

// Must be called with t ascending: a later draw overwrites the earlier one, and that is what makes
// the entry the newest.
void see(LastSeen& seen, const DrawHistory& history, const GameParams& game, int t) {
  // Balls 1..5 are the main numbers and the extras follow, so the clamp keeps the last column read
  // between 5 and 7.
  const int extraCount = std::clamp(toInt(game.extraCount), 0, 2);
  for (int j = 1; j <= 5 + extraCount; ++j) {
    std::vector<int>& table = j <= 5 ? seen.numbers : seen.extras;
    const int v = toInt(history.ball(j, t));
    // A value outside the table, such as 0, is skipped, which also protects the vector from a bad
    // index.
    if (v >= 1 && v < static_cast<int>(table.size())) table[static_cast<std::size_t>(v)] = t;
  }
}

// The record must hold no draw later than r, or gaps turn negative and match nothing. The outer
// loop runs over the gaps, so values are grouped by gap in the order chosen and ascend only inside
// a group. A gap listed twice would add its values twice.
PlayedCombo combinationFrom(const LastSeen& seen, const std::vector<int>& chosenGaps, int r) {
  // A value not seen yet counts as gap 0, together with those of draw r itself. With r = 80, a
  // number last seen in draw 77 has gap 3.
  auto gapOf = [r](int last) { return last == 0 ? 0 : r - last; };
  PlayedCombo combo;
  for (const int g : chosenGaps) {
    for (std::size_t v = 1; v < seen.numbers.size(); ++v) {
      if (gapOf(seen.numbers[v]) == g) combo.numbers.push_back(static_cast<int>(v));
    }
    for (std::size_t v = 1; v < seen.extras.size(); ++v) {
      if (gapOf(seen.extras[v]) == g) combo.extras.push_back(static_cast<int>(v));
    }
  }
  return combo;
}

// One slot more than the highest value, so that value can serve as an index; a negative maximum
// still leaves one slot.
LastSeen emptySeen(const GameParams& game) {
  return {std::vector<int>(static_cast<std::size_t>(std::max(toInt(game.numberMax), 0) + 1), 0),
          std::vector<int>(static_cast<std::size_t>(std::max(toInt(game.extraMax), 0) + 1), 0)};
}

}  // namespace

PlayedCombo gapCombination(const DrawHistory& history, const GameParams& game,
                           const std::vector<int>& chosenGaps, int r) {
  LastSeen seen = emptySeen(game);
  // Reading stops at the last draw held, but the gaps are still counted from r.
  for (int t = 1; t <= std::min(r, history.drawCount); ++t) see(seen, history, game, t);
  return combinationFrom(seen, chosenGaps, r);
}

GapBackTest gapBackTest(const DrawHistory& history, const GameParams& game, const std::vector<int>& chosenGaps) {
  GapBackTest out;
  LastSeen seen = emptySeen(game);
  const int count = history.drawCount;
  // Warm-up: draws 1..69 only fill the record, so the first combination already rests on 70 draws.
  for (int t = 1; t < gapTestFirstDraw && t <= count; ++t) see(seen, history, game, t);
  for (int r = gapTestFirstDraw; r <= count; ++r) {
    see(seen, history, game, r);
    // Overwritten each round, so what remains is the combination as of the last draw. With fewer
    // than 70 draws the loop never runs and it stays empty.
    out.next = combinationFrom(seen, chosenGaps, r);
    // The last draw has no successor to score against. With 71 draws, r = 70 is scored on draw 71
    // and r = 71 only yields the proposal.
    if (r < count) scoreDraw(out.tally, game, history, r + 1, out.next);
  }
  return out;
}

// Factors are numberMax / 5: 50 / 5 = 10 for Euromillion and 49 / 5 = 9.8 for Loto.
float expectedGapNumbers(const GameParams& game, const std::vector<int>& chosenGaps) {
  return isEuroGame(game) ? sumOver(euroGapExpect, chosenGaps, 10.0f) : sumOver(lotoGapExpect, chosenGaps, 9.8f);
}

float expectedGapExtras(const GameParams& game, const std::vector<int>& chosenGaps) {
  return isEuroGame(game) ? sumOver(euroExtraGapExpect, chosenGaps, 5.5f)
                          : sumOver(lotoExtraGapExpect, chosenGaps, 10.0f);
}

// Text is appended in display order, and the result table is written into the page by the same
// call that returns the total used below.
std::string gapTestPage(const DrawHistory& history, const GameParams& game, const std::vector<int>& chosenGaps) {
  const bool euro = isEuroGame(game);
  const int count = history.drawCount;
  const GapBackTest test = gapBackTest(history, game, chosenGaps);
  auto nt = [](float v) { return numText(v); };

  std::string p = "<html><body bgcolor = '#dde2b0' text = '#040400' ";
  p += " link = '#3399ff' vlink = '#3399ff' alink = '#3399ff'";
  p += "<center><font size='+2' color='#aabbcc'><b>Numidor</B></FONT><br>";
  p += "<p>Test de combinaisons constituées à partir des écarts<br><br> <br> ";
  p += "Combinaison de numéros pour le tirage  " + nt(static_cast<float>(count + 1)) + "<br> <br> <br> ";
  p += joinedNumbers(test.next.numbers) + "<br> <br> ";
  p += euro ? "Combinaison d'Etoiles <br> " : "Combinaison de Numeros chance <br> ";
  p += joinedNumbers(test.next.extras) + "<br> <br> ";
  p += "Statistiques Test Ecart combinaisons<br> ";
  p += "Pour un intervalle de calcul du tirage" + nt(static_cast<float>(gapTestFirstDraw - 1)) + " à " +
       nt(static_cast<float>(count)) + "<br> <br> <br> ";
  const float total = appendResultTable(p, test.tally, game, TableCaptions::forecast);
  p += "<br><br>";
  // These averages come from the fixed tables and the chosen gaps alone, so they do not change
  // with the history.
  const float numbers = expectedGapNumbers(game, chosenGaps);
  const float extras = expectedGapExtras(game, chosenGaps);
  if (euro) {
    p += "le pourcentage de reussite est de " +
         nt(successPercent(winTotal(test.tally), gapTestFirstDraw, count)) + "<br>";
    p += "pour une combinaison moyenne de " + nt(numbers) + " numéros et " + nt(extras) + " étoiles";
  } else {
    // Loto shows two rates over the same scored draws, one from the table total and one from the
    // chance number hits; Euromillion shows a single rate.
    p += "<br>le pourcentage de réussite sans N°Chance est de " + nt(successPercent(total, gapTestFirstDraw, count)) +
         "<br>";
    p += "le pourcentage de réussite avec N°Chance est de " +
         nt(successPercent(chanceHits(test.tally), gapTestFirstDraw, count)) + "<br>";
    p += "pour une combinaison moyenne de " + nt(numbers) + " numéros et " + nt(extras) + " Numéro Chance";
  }
  return p;
}

// Captions start at index 1, so cell 1 reads "Ecarts 0" and cell 32 reads "Ecarts 31".
void setGapGrid(PickerRecords& p) {
  setMainLayout(p, gapValueCount, "Choix des Ecarts à tester", 18);
  p.pickerGrid.columns = 4;
  p.pickerGrid.cellHeight = 16;
  p.pickerGrid.cellWidth = 16;
  p.pickerGrid.captionSize = 18;
  for (int i = 1; i <= gapValueCount; ++i) {
    p.pickerCaptions[static_cast<std::size_t>(i)] = "Ecarts " + std::to_string(i - 1);
  }
}

// Takes the gaps as an argument, so it can run without the grid. The interval and the page text
// are left on the context before the box opens, and the text is emptied once the box returns.
void runGapTest(Numidor& n, const std::vector<int>& chosenGaps) {
  // One draw after draw 70 at least must be scored: the percentage divides
  // by their count.
  if (!enoughDraws(n, "Test ecart ", gapTestFirstDraw + 1)) return;
  n.intervalStart = static_cast<float>(gapTestFirstDraw);
  n.intervalEnd = static_cast<float>(n.history.drawCount);
  n.htmlText = gapTestPage(n.history, n.game, chosenGaps);
  pause(n, 1);
  htmlBox(n, reportWidth, reportHeight, "Test ecart ", n.htmlText);
  n.htmlText.clear();
}

void gapTest(Numidor& n) {
  using namespace combotests;
  PickerRecords& p = n.picker;
  gridScreen(p);
  setGapGrid(p);
  p.pickMask = pickFromGrid(p);
  p.pickCount = static_cast<float>(decodePick(p.pickMask, gapValueCount, p.pickedNumbers));
  std::vector<int> chosenGaps;
  // Cells count from 1 and gaps from 0: ticking cell 4 selects gap 3.
  for (const int cell : tickedCells(p.pickedNumbers, gapValueCount)) chosenGaps.push_back(cell - 1);
  if (chosenGaps.empty()) return;
  runGapTest(n, chosenGaps);
}

}  // namespace numidor::combotests
