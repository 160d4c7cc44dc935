// Reduction systems (menu "Sys. Réducteurs", "Accès Systèmes"): ready-made
// lists of 5-number combinations that cover a selection of 6 to 30 numbers
// with a guarantee "g si m" (when m drawn numbers are in the selection, one
// combination holds at least g of them). Nothing is computed here: the
// systems are read from the delivered files "ga_5_g_m", shown as positions
// in the selection, and applied to the numbers the player ticks.
//
// The files and the pages are read and built in reduction_file.h; the
// dialog's clamps are a plain function; reductionSystems ties them to the
// dialog, the grid picker and promptkit.
#pragma once

#include <string>

#include "numidor/core/state.h"
#include "numidor/reducers/reduction_file.h"

namespace numidor::reducers {

void reductionSystems(Numidor& n);  // 502 "Accès Systèmes"

// The texts of the dialog's three number boxes.
struct ReductionBoxes {
  std::string size = "6";  // N
  std::string hits = "2";  // g
  std::string drawn = "2"; // m
};
// The corrections of one dialog pass, in order: N into 6..30, g into 2..4,
// m takes g's text when g is above it, then m at most 5. The kit hands the
// dialog only values whose typing is over, so a box is never corrected
// halfway through its typing.
ReductionBoxes clampReductionBoxes(ReductionBoxes boxes);

// The dialog "Réglages Systeme Réducteur" and its objects (built over the
// current screen).
struct ReductionDialog {
  int dialog = 0, sizeBox = 0, hitsBox = 0, drawnBox = 0, validate = 0, cancel = 0;
};
ReductionDialog makeReductionDialog();
// One pass's corrections of the dialog's boxes, each written back and redrawn.
void clampReductionDialog(const ReductionDialog& d);

// The picker records of the selection grid: the main layout with one cell
// per number 1..numberMax and the prompt naming the count to tick.
void selectionGrid(PickerRecords& p, int numberMax, float played);
}  // namespace numidor::reducers
