/*
 * Fills the records that describe a number grid and turns the ticked flags back into a list of
 * cell numbers. Both layouts write to the same PickerRecords, so the main grid has to be drawn
 * before the extra layout replaces its box, prompt and cell count. Cells are numbered from 1, and
 * entry 0 of captions and flags is left alone.
 */
#include "numidor/combotests/pick_grids.h"

#include <string>

#include "common/num_text.h"

namespace numidor::combotests {

void setMainLayout(PickerRecords& p, int cellCount, std::string_view prompt, int promptSize) {
  PickerBox& b = p.pickerBox;
  b.x1 = 100;
  b.y1 = 100;
  b.x2 = 780;
  b.y2 = 720;
  b.backColor = gfx::rgb(242, 245, 169);
  b.frameColor = gfx::rgb(255, 255, 255);
  b.multiSelect = 1;
  b.prompt = std::string(prompt);
  b.promptColor = gfx::rgb(255, 0, 0);
  b.promptSize = static_cast<std::int16_t>(promptSize);
  b.bandColor = gfx::rgb(0, 255, 255);
  PickerGrid& g = p.pickerGrid;
  g.cellCount = static_cast<std::int16_t>(cellCount);
  g.columns = 5;
  g.cellHeight = 28;
  g.cellWidth = 28;
  g.cellColor = gfx::rgb(255, 255, 255);
  g.tickColor = gfx::rgb(247, 12, 12);
  g.gap = 10;
  g.captionColor = gfx::rgb(247, 12, 12);
  g.captionSize = 25;
}

void setExtraLayout(PickerRecords& p, int cellCount, std::string_view prompt) {
  PickerBox& b = p.pickerBox;
  b.x1 = 100;
  b.y1 = 100;
  b.x2 = 400;
  b.y2 = 400;
  b.multiSelect = 1;
  b.prompt = std::string(prompt);
  b.promptColor = gfx::rgb(255, 255, 255);
  b.bandColor = gfx::rgb(0, 50, 50);
  b.promptSize = 18;
  p.pickerGrid.columns = 3;
  p.pickerGrid.cellCount = static_cast<std::int16_t>(cellCount);
}

// Captions past cellCount keep their earlier text. The second bound stops at the end of the array
// when cellCount is larger.
void setNumberCaptions(PickerRecords& p, int cellCount) {
  for (int i = 1; i <= cellCount && i < static_cast<int>(p.pickerCaptions.size()); ++i) {
    p.pickerCaptions[static_cast<std::size_t>(i)] = numText(static_cast<float>(i));
  }
}

// Only a flag of exactly 1 is a tick. Flags 0 1 0 1 with a cellCount of 3 give cells 1 and 3; a
// short flag list ends the scan early.
std::vector<int> tickedCells(std::span<const float> flags, int cellCount) {
  std::vector<int> out;
  for (int i = 1; i <= cellCount && i < static_cast<int>(flags.size()); ++i) {
    if (flags[static_cast<std::size_t>(i)] == 1) out.push_back(i);
  }
  return out;
}

}  // namespace numidor::combotests
