// The menu sections that hand combinatorial work to the calculators: a
// settings dialog, "Varpass", the calculator, then resultview on its list
// (or, for the presence calculator, a report of "cb_pre"). A calculator that
// is missing or ends with a failure is reported, and nothing stale is shown.
#pragma once

#include "numidor/combinations/launch_plans.h"
#include "numidor/core/state.h"

namespace numidor::combinations {

void pairGapLauncher(Numidor& n);     // 311 "Ecarts gains des duos et triplets"
void gapGainLauncher(Numidor& n);     // 401 " Ecarts-Gains"
void presenceLauncher(Numidor& n);    // 402 "Présence gains"
void bestComboLauncher(Numidor& n);   // 403 "Meilleures Combinaisons"
void lateComboLauncher(Numidor& n);   // 404 "Combinaisons en retard"

enum class DialogKind { best, late, gapGain, presence };

// The kit's numbers of a launcher dialog and its objects (end is 0 in the
// dialogs without an end box).
struct ComboDialog {
  int dialog = 0;
  int start = 0;
  int end = 0;
  int rank = 0;
  int size = 0;
  int depth = 0;
  int validate = 0;
  int cancel = 0;
};

// Builds the dialog of a launcher over the current screen. A dialog built
// again after a refused interval passes the answers it refused: its rank,
// size and depth boxes keep what the user gave; the interval boxes come back
// empty with their hints.
ComboDialog makeComboDialog(DialogKind kind, int drawCount, const LauncherState& memory,
                            const ComboAnswers* refused = nullptr);
// One pass of its clamps, in the order of its boxes.
void clampComboDialog(DialogKind kind, const ComboDialog& d);
// Its values after "Valider".
ComboAnswers comboAnswers(const ComboDialog& d);

struct PairDialog {
  int dialog = 0;
  int start = 0;
  int choices[6] = {};
  int validate = 0;
  int cancel = 0;
};

PairDialog makePairDialog(int drawCount);

// The message shown when gapgain, which is not delivered with Numidor, is
// not in the program folder.
inline constexpr const char* gapgainMissingText =
    "Le programme de calcul des Ecarts-Gains (gapgain) n'est pas installé dans le dossier de Numidor : "
    "ce calcul n'est pas disponible.";

}  // namespace numidor::combinations
