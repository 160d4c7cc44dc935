// Dialogs, runs and results of the calculator launchers.
#include "numidor/combinations/launchers.h"

#include <filesystem>
#include <optional>
#include <string>

#include "common/exchange.h"
#include "common/num_text.h"
#include "numidor/combotests/expectation.h"
#include "numidor/core/conventions.h"
#include "numidor/core/settings_dialog.h"
#include "platform/kit/kit.h"
#include "platform/process.h"

namespace numidor::combinations {

namespace {

// The ranges in the labels are only text. The limits really applied are those of clampComboDialog,
// so a change of range concerns both places.
struct DialogTexts {
  const char* title;
  const char* rankLabel;
  const char* sizeLabel;
  const char* depthLabel;
};

// The presence texts are returned after the switch, so that every path gives a value.
DialogTexts textsOf(DialogKind kind) {
  switch (kind) {
    case DialogKind::best:
      return {"Meilleures Combinaisons", "Présence rang (2 à 5)", "Nbre Numéros (5 à 12)", "Prof recherche (1 à 10)"};
    case DialogKind::late:
      return {"Combinaisons en retard", "Présence rang (2 à 5)", "Nbre Numéros (5 à 12)", "Prof recherche (1 à 10)"};
    case DialogKind::gapGain:
      return {"Ecarts aux gains", "Présence rang (2 à 4)", "Nbre Numéros (5 à 15)", "Prof recherche (1 à 3)"};
    case DialogKind::presence:
      break;
  }
  return {"Presence aux Gains", "Présence rang (2 à 5)", "Nbre Numéros (5 à 12)", "Prof recherche (1 à 3)"};
}

// A value as a number box shows it: its digits, no leading blank.
std::string boxText(float value) {
  std::string t = numText(value);
  if (!t.empty() && t[0] == ' ') t.erase(0, 1);
  return t;
}

std::string lastDrawHint(int drawCount) {
  return std::string("A partir dernier tirage") + "< ou = " + numText(static_cast<float>(drawCount));
}

// Rounds a typed decimal to a whole number; an empty box reads as 0, which the plans take as "use
// the default".
int wholeValue(int kind, int box) { return toInt(boxValue(kind, box)); }

}  // namespace

// `refused` is null the first time. Later it brings back rank, size and depth, but not the
// interval, which is what the plan refused.
ComboDialog makeComboDialog(DialogKind kind, int drawCount, const LauncherState& memory,
                            const ComboAnswers* refused) {
  const DialogTexts t = textsOf(kind);
  // Only these two kinds ask for an end draw. For the others d.end stays 0, and comboAnswers
  // relies on that.
  const bool interval = kind == DialogKind::best || kind == DialogKind::late;
  ComboDialog d;
  d.dialog = kit::aKNewDialog(t.title, 350, 250);
  kit::aKAddLabel(d.dialog, t.rankLabel, 10, 85);
  kit::aKAddLabel(d.dialog, t.sizeLabel, 10, 115);
  kit::aKAddLabel(d.dialog, t.depthLabel, 10, 145);

  std::string startHint;
  // Once a start is remembered the hint shows it; before that it shows the allowed range, "< 99"
  // for 100 draws, the same upper limit as in intervalRefused.
  if (interval) {
    startHint = memory.lastComboStart != 0
                    ? numText(memory.lastComboStart)
                    : std::string("Tirage Debut > 0") + "< " + numText(static_cast<float>(drawCount - 1));
  } else if (kind == DialogKind::presence && memory.lastComboStart != 0) {
    startHint = numText(memory.lastComboStart);
  } else {
    startHint = lastDrawHint(drawCount);
  }
  d.start = kit::aKAddTextBox(d.dialog, "", startHint, 10, 10, 300, 0);
  if (interval) {
    const std::string endHint = memory.lastComboEnd != 0
                                    ? numText(memory.lastComboEnd)
                                    : "Tirage Fin <= " + numText(static_cast<float>(drawCount));
    d.end = kit::aKAddTextBox(d.dialog, "", endHint, 10, 45, 300, 0);
  }

  // These are starting values and clampComboDialog still corrects them: the presence dialog also
  // begins at depth 10 and is brought down to 3. The gap-gain dialog does not take over the size
  // remembered from the other launchers.
  float rank = 2;
  float size = kind != DialogKind::gapGain && memory.lastComboSize != 0 ? memory.lastComboSize : 5;
  float depth = kind == DialogKind::gapGain ? 1 : 10;
  // What the user typed wins over both the defaults and the remembered size.
  if (refused != nullptr) {
    rank = static_cast<float>(refused->rank);
    size = static_cast<float>(refused->size);
    depth = static_cast<float>(refused->depth);
  }
  d.rank = kit::aKAddNumberBox(d.dialog, boxText(rank), 220, 77, 25);
  d.size = kit::aKAddNumberBox(d.dialog, boxText(size), 220, 107, 25);
  d.depth = kit::aKAddNumberBox(d.dialog, boxText(depth), 220, 137, 25);
  d.validate = kit::aKAddButton(d.dialog, "Valider", 175, 190);
  d.cancel = kit::aKAddButton(d.dialog, "Annuler", 5, 190);
  return d;
}

// Called again and again by the dialog loop while the user types. It holds rank, size and depth
// only; the draws are checked by the plans after "Valider".
void clampComboDialog(DialogKind kind, const ComboDialog& d) {
  switch (kind) {
    case DialogKind::best:
      clampNumberBox(d.dialog, d.rank, 2, 5);
      clampNumberBox(d.dialog, d.size, 5, 12);
      clampNumberBox(d.dialog, d.depth, 1, 10);
      return;
    case DialogKind::late:
      // Labelled "2 à 5", held to 4.
      clampNumberBox(d.dialog, d.rank, 2, 4);
      clampNumberBox(d.dialog, d.size, 5, 12);
      clampNumberBox(d.dialog, d.depth, 1, 10);
      return;
    case DialogKind::presence:
      clampNumberBox(d.dialog, d.rank, 2, 5);
      clampNumberBox(d.dialog, d.size, 5, 12);
      clampNumberBox(d.dialog, d.depth, 1, 3);
      return;
    case DialogKind::gapGain: {
      // From 11 numbers on, the rank stops at 3; below 10 numbers with a
      // shallow search, the search is always the deepest.
      const float rankMax = boxValue(kit::kNumberBox, d.size) < 11 ? 4 : 3;
      clampNumberBox(d.dialog, d.rank, 2, rankMax, "2", numText(rankMax));
      clampNumberBox(d.dialog, d.size, 5, 16);
      clampNumberBox(d.dialog, d.depth, 1, 3);
      // Tested after the clamps, so on values already in range: 9 numbers at depth 1 are moved to
      // depth 3, 10 numbers at depth 1 stay as they are. The untouched dialog, with 5 numbers and
      // depth 1, is changed too.
      if (boxValue(kit::kNumberBox, d.size) < 10 && boxValue(kit::kNumberBox, d.depth) < 3) {
        kit::aKSetValue(kit::kNumberBox, d.depth, "3");
        kit::aKDrawObject(d.dialog, kit::kNumberBox, d.depth);
      }
      return;
    }
  }
}

ComboAnswers comboAnswers(const ComboDialog& d) {
  ComboAnswers a;
  a.start = wholeValue(kit::kTextBox, d.start);
  // Without an end box a.end keeps its 0, the same as an empty box.
  if (d.end != 0) a.end = wholeValue(kit::kTextBox, d.end);
  a.rank = wholeValue(kit::kNumberBox, d.rank);
  a.size = wholeValue(kit::kNumberBox, d.size);
  a.depth = wholeValue(kit::kNumberBox, d.depth);
  return a;
}

PairDialog makePairDialog(int drawCount) {
  // pairgapChoiceOf reads the choice from the first character, so each caption must start with its
  // own digit.
  static const char* const captions[6] = {
      "1 : Duo sans doublon  ",           "2 : Duo avec doublons",
      "3 : Triplet Gain2 sans doublon  ", "4 : Triplet Gain2 avec doublons ",
      "5 : Triplet Gain3 sans doublon  ", "6 : Triplet Gain3 avec doublons "};
  PairDialog d;
  d.dialog = kit::aKNewDialog("SVP Renseigner le Questionnaire", 450, 350);
  d.start = kit::aKAddTextBox(d.dialog, "", "Dernier tirage" + numText(static_cast<float>(drawCount)), 10, 10, 160, 0);
  for (int i = 0; i < 6; ++i) {
    // The rows go from 40 to 190, just above the buttons at 220. All six belong to group 1, the
    // number pairGapLauncher asks for, and the first is ticked so that a choice exists from the
    // start.
    d.choices[i] = kit::aKAddRadioButton(d.dialog, captions[i], 180, 40 + 30 * i, 1, i == 0);
  }
  d.validate = kit::aKAddButton(d.dialog, "Valider", 200, 220);
  d.cancel = kit::aKAddButton(d.dialog, "Annuler", 5, 220);
  return d;
}

namespace {

// After "Valider": a pause, a cleared screen, automatic refresh again.
void leaveDialog(Numidor& n) {
  pause(n, 1);
  gfx::clear(gfx::rgb(0, 0, 0));
  gfx::setAutoRefresh(true);
}

// Runs a dialog until it is validated with values its plan accepts; nothing
// when it is cancelled. The best, late and presence dialogs come back over a
// new gradient, the gap-gain one over the cleared screen.
template <typename Plan>
std::optional<CalcParams> askCombo(Numidor& n, DialogKind kind, bool gradient, Plan plan) {
  // Empty on the first turn, which gives makeComboDialog a null pointer and so the default values.
  std::optional<ComboAnswers> refused;
  while (true) {
    if (gradient) gradientScreen();
    const ComboDialog d = makeComboDialog(kind, n.history.drawCount, n.launchers, refused ? &*refused : nullptr);
    // The lambda works on this turn's dialog, which is built anew after each refusal.
    if (runDialogLoop(d.dialog, d.validate, d.cancel, [&] { clampComboDialog(kind, d); }) ==
        DialogEnd::cancelled) {
      // The callers return at once on this, before they change the shared interval or write any
      // file.
      return std::nullopt;
    }
    const ComboAnswers answers = comboAnswers(d);
    leaveDialog(n);
    // The plan updates the launcher memory itself. The best plan does so even when it refuses, so
    // the next dialog shows the refused draws in its hints.
    if (std::optional<CalcParams> params = plan(answers)) return params;
    // Only the interval was refused: what else the user gave comes back.
    refused = answers;
  }
}

// Starts a program of the folder and waits; a failure is told in a box
// titled `title`, and false tells the caller not to read its results.
bool run(Numidor& n, const std::string& title, const char* program) {
  const RunResult result = runProgram(n.folder, program, WindowMode::shown);
  const std::string failure = runFailureText(program, result);
  // runFailureText is empty only for an exit with status 0, so a calculator that stops with an
  // error code counts as failed too.
  if (failure.empty()) return true;
  msgBox(n, title, failure, 16);
  return false;
}

// False must stop the launcher: the calculator takes its values from this file and could otherwise
// work on those of an earlier run.
bool writeParams(Numidor& n, const CalcParams& params, CalcParamsLayout layout) {
  const Status written = writeCalcParams(n.folder, params, layout);
  reportFailure(n, written);
  return written.ok();
}

void showList(Numidor& n, const std::string& title, const ViewerParams& viewer) {
  // Written before resultview starts, because this is how it learns which list to show and how
  // many numbers an entry has.
  const Status written = writeViewerParams(n.folder, viewer, NumberStyle::numidor);
  if (!written.ok()) {
    reportFailure(n, written);
    return;
  }
  run(n, title, resultviewProgram);
}

// After bestcombo or latecombo: resultview, unless the stored list to extend
// belonged to another interval.
void intervalCheck(Numidor& n, const std::string& title) {
  float changed = 0;
  const Status read = readIntervalStatus(n.folder, changed);
  if (!read.ok()) {
    // Without a status of this run the list may be an old one: not shown.
    reportFailure(n, read);
    return;
  }
  // Only the value 1 reports another interval; any other status shows the list.
  if (changed != 1) {
    run(n, title, resultviewProgram);
    return;
  }
  // The status goes back to 0 before the message, so that the next check does not find this 1
  // again.
  reportFailure(n, writeIntervalStatus(n.folder, 0, NumberStyle::numidor));
  pause(n, 1);
  msgBox(n, "Changement d'intervalle de calcul",
         "Vous devez calculer toutes les combinaisons dans l'odre de grandeur à partir de 6 Numeros", 4);
}

// The common path of both launchers: ask, write the values, run, then check the interval. Each
// step that fails ends it, so no later step works on old files.
void comboLauncher(Numidor& n, DialogKind kind, const char* program) {
  const std::string title = kind == DialogKind::best ? "Meilleures Combinaisons" : "Combinaisons en retard";
  const std::optional<CalcParams> params = askCombo(n, kind, true, [&](const ComboAnswers& a) {
    return kind == DialogKind::best ? bestComboPlan(a, n.history.drawCount, n.game, n.launchers)
                                    : lateComboPlan(a, n.history.drawCount, n.game, n.launchers);
  });
  if (!params) return;
  // Stored before the run, so the interval stays even if the calculator fails. presenceLauncher
  // later uses this end as the oldest draw to rank from.
  n.intervalStart = static_cast<float>(params->rangeStart);
  n.intervalEnd = static_cast<float>(params->rangeEnd);
  if (!writeParams(n, *params, CalcParamsLayout::combo)) return;
  if (!run(n, title, program)) return;
  intervalCheck(n, title);
}

}  // namespace

void bestComboLauncher(Numidor& n) { comboLauncher(n, DialogKind::best, bestcomboProgram); }

void lateComboLauncher(Numidor& n) { comboLauncher(n, DialogKind::late, latecomboProgram); }

void gapGainLauncher(Numidor& n) {
  const std::string title = "Ecarts aux gains";
  // Checked before the dialog, so nobody fills it in for a program that is absent. For the other
  // programs the absence is told by run().
  if (!std::filesystem::is_regular_file(n.folder / gapgainProgram)) {
    msgBox(n, title, gapgainMissingText, 0);
    return;
  }
  const std::optional<CalcParams> params = askCombo(n, DialogKind::gapGain, false, [&](const ComboAnswers& a) {
    return gapGainPlan(a, n.history.drawCount, n.game, n.optimTableA, n.optimTableB, n.launchers);
  });
  if (!params) return;
  // Only the start is replaced; n.intervalEnd keeps what a best or late run left there, and a
  // later presence run will read it.
  n.intervalStart = static_cast<float>(params->rangeStart);
  n.refDraw = n.intervalStart;
  if (!writeParams(n, *params, CalcParamsLayout::gapgain)) return;
  if (!run(n, title, gapgainProgram)) return;
  // The name is built from the rank and size that were sent, so it names the list of this very
  // run.
  showList(n, title, gapGainViewer(n.game, params->presenceRank, params->comboSize));
}

void pairGapLauncher(Numidor& n) {
  const std::string title = "Ecarts gains des duos et triplets";
  std::optional<CalcParams> params;
  // This dialog has its own loop in place of askCombo: there is nothing to clamp, and each turn
  // starts again with the first choice ticked.
  while (!params) {
    const PairDialog d = makePairDialog(n.history.drawCount);
    if (runDialogLoop(d.dialog, d.validate, d.cancel) == DialogEnd::cancelled) return;
    const int start = toInt(boxValue(kit::kTextBox, d.start));
    // The group number must be the one makePairDialog gives its buttons.
    const int choice = pairgapChoiceOf(kit::aKRadioGroupValue(d.dialog, 1));
    params = pairGapPlan(start, choice, n.history.drawCount, n.game, n.launchers);
    // A start outside the history: the questionnaire comes again.
    if (!params) kit::aKCloseDialog(d.dialog);
  }
  n.intervalStart = static_cast<float>(params->rangeStart);
  if (!writeParams(n, *params, CalcParamsLayout::pairgap)) return;
  if (!run(n, title, pairgapProgram)) return;
  showList(n, title, pairGapViewer(n.game, params->pairgapChoice));
}

void presenceLauncher(Numidor& n) {
  const std::string title = "Presence aux Gains";
  // The plan receives the interval end of an earlier section and uses it only if it lies before
  // the reference draw.
  const std::optional<CalcParams> params = askCombo(n, DialogKind::presence, true, [&](const ComboAnswers& a) {
    return presencePlan(a, n.history.drawCount, n.game, n.intervalEnd, n.launchers);
  });
  if (!params) return;
  const int size = params->comboSize;
  n.intervalStart = static_cast<float>(params->rangeStart);
  n.refDraw = n.intervalStart;
  // The same layout as for bestcombo and latecombo, but with the oldest draw to rank in the place
  // of the interval's end.
  if (!writeParams(n, *params, CalcParamsLayout::combo)) return;
  if (!run(n, title, presencecalcProgram)) return;
  PresenceResult result;
  const Status read = readPresenceResult(n.folder, size, result);
  // Without a result of this run no page is made, and n.htmlText keeps its former content.
  if (!read.ok()) {
    reportFailure(n, read);
    return;
  }
  // A combination of main numbers alone: no star, no chance number.
  combotests::Expectation expectation;
  combotests::runExpectation(n.game, size, 0, expectation);
  // The page takes its values from the parameters sent, so an empty start box appears as the draw
  // really used.
  n.htmlText = presencePage(params->presenceRank, size, params->rangeStart, result, expectation.expectation);
  pause(n, 1);
  htmlBox(n, 600, 600, "Présence au gain combinaison ", n.htmlText);
}

}  // namespace numidor::combinations
