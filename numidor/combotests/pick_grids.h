// The two grid layouts the tests of combinations tick numbers on: the main
// layout (a large box, 5 columns) and the extra layout drawn right after it
// on the same screen for stars or chance numbers, and the reading of a pick.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "numidor/widgets/grid_picker.h"

namespace numidor::combotests {

// Main layout: box 100,100 - 780,720, 5 columns of 28 x 28 cells.
void setMainLayout(PickerRecords& p, int cellCount, std::string_view prompt, int promptSize);
// Extra layout: box 100,100 - 400,400, 3 columns; the cells keep the main
// layout's size and colours, so it follows setMainLayout.
void setExtraLayout(PickerRecords& p, int cellCount, std::string_view prompt);
// Captions numText(1) .. numText(cellCount).
void setNumberCaptions(PickerRecords& p, int cellCount);

// The ticked cells 1..cellCount, ascending, from decoded flags.
std::vector<int> tickedCells(std::span<const float> flags, int cellCount);

}  // namespace numidor::combotests
