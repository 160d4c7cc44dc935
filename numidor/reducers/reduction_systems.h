// Reduction systems (menu "Sys. Réducteurs", "Accès Systèmes"): ready-made
// lists of 5-number combinations that cover a selection of 6 to 30 numbers
// with a guarantee "g si m" (when m drawn numbers are in the selection, one
// combination holds at least g of them). Nothing is computed here: the
// systems are read from the delivered files "ga_5_g_m", shown as positions
// in the selection, and applied to the numbers the player ticks.
//
// The file reader, the file choice, the dialog's clamps and the two pages
// are plain functions; reductionSystems ties them to the dialog, the grid
// picker and promptkit.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/status.h"
#include "numidor/core/state.h"

namespace numidor::reducers {

void reductionSystems(Numidor& n);  // 502 "Accès Systèmes"

inline constexpr int smallestSelection = 6;
inline constexpr int largestSelection = 30;
// Room of the tables: a file announcing more combinations for one selection
// is refused rather than overflowing them.
inline constexpr int comboCapacity = 10000;
// Highest count of numbers played a system may name (the grids hold 50).
inline constexpr int playedCapacity = 50;

// One section of a file: the system for one selection size.
struct ReductionSystem {
  float comboSize = 0;  // shown on the pages only: 5 positions are read per combination
  float played = 0;     // count of numbers the player ticks
  float total = 0;      // combinations of the full system
  float reduced = 0;    // count of combinations below, as announced
  std::string guarantee;  // UTF-8, shown after "Garantie de "
  std::vector<std::array<int, 5>> combos;  // positions 1..played in the selection
};

// The 25 systems of a file, entry N for the selection size N (6..30).
struct ReductionFile {
  std::array<ReductionSystem, largestSelection + 1> systems;
};

// "ga_5_" + g + "_" + m for the nine pairs (g 2..4, m g..5); any other pair,
// a fractional value among them, gives "ga_5_2_2".
std::string reductionFileName(float hits, float drawn);

// Reads the bytes of a file with numidor's item rules. A file that ends
// early, a combination count outside 0..comboCapacity, a count played
// outside 1..playedCapacity or a position that is not one of the selection
// (1..played) fail with the place named; `file` keeps what was read.
Status readReductionFile(const std::string& bytes, ReductionFile& file, const std::string& fileName);
// The file of (g, m) in folder ("File not found" when it is missing).
Status loadReductionFile(const std::filesystem::path& folder, float hits, float drawn, ReductionFile& file);

// The page of a system: its combinations as positions (no selection), or as
// the numbers of the player's selection (ascending, `played` numbers).
std::string reductionPage(const ReductionSystem& system, const std::vector<int>* selection = nullptr);

// The texts of the dialog's three number boxes.
struct ReductionBoxes {
  std::string size = "6";  // N
  std::string hits = "2";  // g
  std::string drawn = "2"; // m
};
// The corrections of one dialog pass, in order: N into 6..30, g into 2..4,
// m takes g's text when g is above it, then m at most 5. While the player
// types, N below 6 is left alone: it may be the first digit of 10 to 30,
// which a correction after every key would make impossible to enter; the
// pass that takes "Valider" corrects it.
ReductionBoxes clampReductionBoxes(ReductionBoxes boxes, bool whileTyping = false);

// The dialog "Réglages Systeme Réducteur" and its objects (built over the
// current screen).
struct ReductionDialog {
  int dialog = 0, sizeBox = 0, hitsBox = 0, drawnBox = 0, validate = 0, cancel = 0;
};
ReductionDialog makeReductionDialog();

// The picker records of the selection grid: the main layout with one cell
// per number 1..numberMax and the prompt naming the count to tick.
void selectionGrid(PickerRecords& p, int numberMax, float played);
}  // namespace numidor::reducers
