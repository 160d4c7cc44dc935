// The modal number-grid picker: the user ticks numbers, stars or options in a
// grid of captioned cells and ends with "VALIDER", "SORTIR" or a right click.
//
// A section fills the records of PickerRecords (box, grid, captions), calls
// pickFromGrid on a screen that is both the source and the destination image,
// and decodes the returned mask with decodePick. The layout, the prompt
// wrapping and the click handling are plain functions, so they can be checked
// without a window; pickFromGrid ties them to the graphics layer.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/gfx.h"

namespace numidor {

// The mask has one bit per cell, so a grid holds at most 64 cells.
constexpr int kMaxPickerCells = 64;
// The prompt shows at most this many characters of PickerBox::prompt.
constexpr int kPromptLength = 100;

struct PickerBox {
  std::int16_t x1 = 0;  // left, top, right and bottom edges (inclusive)
  std::int16_t y1 = 0;
  std::int16_t x2 = 0;
  std::int16_t y2 = 0;
  gfx::Color backColor = 0;
  gfx::Color frameColor = 0;
  std::int16_t multiSelect = 0;  // 0: ticking a cell unticks every other one
  std::string prompt;            // UTF-8; only its first 100 characters are shown
  gfx::Color promptColor = 0;
  std::int16_t promptSize = 0;
  gfx::Color bandColor = 0;
};

struct PickerGrid {
  std::int16_t cellCount = 0;
  std::int16_t columns = 0;
  std::int16_t cellHeight = 0;
  std::int16_t cellWidth = 0;
  gfx::Color cellColor = 0;
  gfx::Color tickColor = 0;  // a cell's outline and its tick mark
  std::int16_t gap = 0;      // box edge to the first column, cell to its caption
  gfx::Color captionColor = 0;
  std::int16_t captionSize = 0;
};

// Fonts loaded by earlier picks, kept so that a pick does not load them again.
struct PickerFonts {
  struct Entry {
    int size = 0;
    gfx::FontId font = 0;
  };
  std::vector<Entry> loaded;
};

// numidor's picker records: what a section fills before a pick and what the
// decoded picks leave behind. They keep their values from one section to the
// next; each use sets the fields it needs.
struct PickerRecords {
  PickerBox pickerBox;
  PickerGrid pickerGrid;
  std::array<std::string, 101> pickerCaptions;  // entry i: caption of cell i
  std::uint64_t pickMask = 0;        // main grid
  std::uint64_t pickMaskExtra = 0;   // stars or chance number
  std::uint64_t pickMaskSecond = 0;  // second draw of the Superloto game
  std::array<float, 101> pickedNumbers{};  // 1 when cell i was ticked
  std::array<float, 16> pickedExtras{};
  float pickCount = 0;
  PickerFonts fonts;
};

// One line of the prompt band, in code page 437 (one byte a character).
struct PromptLine {
  std::string text;
  float x = 0;  // top-left corner of the first character
  float y = 0;
};

// Where everything of the picker lies. Single-precision values as the
// picker computes them; index 0 of the per-cell and per-button tables is
// unused, so cell i is entry i.
struct PickerLayout {
  float innerWidth = 0;
  float innerHeight = 0;  // in the end: the height of the grid area
  int lineCount = 0;
  float promptBandHeight = 0;
  float halfWidth = 0;
  float buttonBandHeight = 0;
  float captionOffset = 0;
  float captionDrop = 0;
  int rowCount = 0;
  float rowGap = 0;
  std::array<float, 3> buttonLeft{};   // 1 "SORTIR", 2 "VALIDER"
  std::array<float, 3> buttonRight{};
  float buttonTop = 0;
  float buttonBottom = 0;
  std::vector<PromptLine> promptLines;
  std::vector<float> cellLeft, cellTop, cellRight, cellBottom;
};

// The prompt as shown: the first 100 characters of `prompt` converted to code
// page 437, trailing blanks removed, one blank appended.
std::string promptText(std::string_view prompt);

// Cuts `text` (code page 437) into `lineCount` lines: equal pieces, then a
// word cut at a boundary moves whole to the next line, then each piece loses
// its leading and trailing blanks. A word longer than its line stays cut.
std::vector<std::string> wrapPrompt(std::string_view text, int lineCount);

// The layout for a monospace prompt font whose characters advance `advance`
// pixels and whose height is `fontHeight`.
PickerLayout layoutPicker(const PickerBox& box, const PickerGrid& grid, int advance,
                          int fontHeight);

// The state of one pick while the user clicks.
struct PickerSession {
  PickerLayout layout;
  std::vector<float> tickedState;  // 0 unticked, -1 ticked; entry 0 unused
  bool done = false;               // "SORTIR" or "VALIDER" was hit
};

PickerSession startSession(PickerLayout layout, int cellCount);

// A left click released at (mx, my): toggles every cell that holds the point,
// drawing its tick mark on the current destination, or hits a button.
void leftClick(PickerSession& session, const PickerBox& box, const PickerGrid& grid, int mx,
               int my);

// Draws the two diagonals of cell i in `color`.
void drawTickMark(const PickerLayout& layout, int cell, gfx::Color color);

// Bit i - 1 set for every ticked cell i.
std::uint64_t tickedMask(const PickerSession& session);

// One poll of the mouse queue, up to its first press: code -1 no click, 0
// left click, 1 right click. A button found down is followed until it is
// released. The click is made where the button came up, or where it went
// down when its release was already queued behind the press.
struct PickerClick {
  int code = -1;
  int x = 0;
  int y = 0;
};
PickerClick mouseClick();

// Draws the picker, lets the user tick cells and returns the mask of the
// ticked cells (0 after "SORTIR"). The screen area under the box is put back
// before the return. A grid it cannot show (no column, more than 64 cells, a
// box too narrow for its frame) gives 0 at once and draws nothing.
std::uint64_t pickFromGrid(PickerRecords& records);

// Makes a new 880 x 820 screen with the gradient background of the entry
// screens and selects the grid font. Returns the new screen image.
gfx::ImageId gridScreen(PickerRecords& records);

// Sets flags 1..cellCount to 1 where the mask has the cell's bit, else 0,
// and returns how many are 1. Cells past the span or past 64 are not read.
int decodePick(std::uint64_t mask, int cellCount, std::span<float> flags);

// A font of "cour.ttf" in the monospace style, loaded on first use.
gfx::FontId pickerFont(PickerFonts& fonts, int size);

}  // namespace numidor
