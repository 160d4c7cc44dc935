// The synthesis: forecasts 1 to 6 run on one reference draw with the
// dialog's period and size; the report shows the combination of each ticked
// forecast for the next draw and, per count c, the numbers that exactly c of
// them propose.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "numidor/core/state.h"

namespace numidor::forecasts {

// The combination of each forecast 1..6 (index 0 unused) and whether it is ticked.
struct SynthesisInput {
  int refDraw = 0;  // n: the combinations are for draw n + 1
  int period = 0;
  int selection = 0;
  std::array<bool, 7> ticked{};
  std::array<std::vector<int>, 7> picks;
};

// Citations of every number 1..numberMax (index 0 unused): in how many of
// the ticked forecasts' combinations it stands (once per forecast).
std::vector<int> citationCounts(const SynthesisInput& in, int numberMax);

std::string synthesisReport(const SynthesisInput& in, int numberMax);

// The dialog "Réglages Synthese Pronostics" and its objects.
struct SynthesisDialog {
  int dialog = 0, draw = 0, period = 0, numbers = 0, validate = 0, cancel = 0;
  std::array<int, 7> ticks{};  // check boxes "P1".."P6"
};
SynthesisDialog makeSynthesisDialog(int drawCount);
// One pass's clamps: period 5..70, numbers 5..20.
void clampSynthesisDialog(const SynthesisDialog& d);

// Menu section "Synthese" (312).
void synthesis(Numidor& n);

}  // namespace numidor::forecasts
