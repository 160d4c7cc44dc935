// Hot, warm and cold numbers: every main number drawn is classed by the gap
// it had just before its draw (hot 0 to 3, warm 4 to 10, cold above 10); the
// draws are counted by their composition (so many hot, warm and cold among
// the five), and the numbers are classed by their gap after the newest draw.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/draw_file.h"
#include "common/game.h"

namespace numidor::stats {

enum class Heat { hot, warm, cold };

// The class of a gap: below 4 hot, 4 to 10 warm, above 10 cold.
Heat heatOf(int gap);

// Index 1..21 of a composition (hot, warm, cold adding up to 5), in the
// order of increasing hot count, then increasing warm count.
int compositionIndex(int hot, int warm);
// The label of composition 1..21: "0 Chaud 0 Tiède 5 Froids", "0C 1T 4F"...
const char* compositionLabel(int index);

// For every ball of every draw t (index [t][p], t 1..drawCount, p 1..5): the
// gap of its number as of draw t - 1, that is t - u - 1 for the newest
// earlier draw u holding it, t - 1 when none does.
std::vector<std::array<int, 6>> gapsBeforeEachDraw(const DrawHistory& history, const GameParams& game);

struct HeatStudy {
  std::array<int, 22> compositionCount{};  // draws per composition index 1..21
  std::vector<int> currentGap;             // 1..numberMax, as of the newest draw (0 when never drawn)
};

HeatStudy studyHeat(const DrawHistory& history, const GameParams& game);

// The page of section "Chauds Tièdes Froids".
std::string hotWarmColdPage(const DrawHistory& history, const GameParams& game);

}  // namespace numidor::stats
