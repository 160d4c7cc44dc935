// The reduction-system files "ga_5_g_m" and the two pages that show one
// system: a file holds, for each selection size 6 to 30, a system of
// 5-number combinations written as positions in the selection. The reader
// distrusts the file: every count and position is checked against the
// tables and the selection before it is kept.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "common/status.h"

namespace numidor::reducers {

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

}  // namespace numidor::reducers
