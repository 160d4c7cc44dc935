// Seeded synthetic draw histories for tests.
//
// Draws follow each game's real schedule (Loto on Monday, Wednesday and
// Saturday; Euromillion on Friday, then Tuesday and Friday from the 379th
// draw), with distinct main numbers and extras in range, and for the
// Loto+Superloto kind a second draw after each LUNDI/MERCREDI/SAMEDI draw
// from index 1766 on. The same seed always gives the same history.
#pragma once

#include <cstdint>
#include <filesystem>

#include "common/draw_file.h"

namespace numidor {

// `count` records (second draws included), at most drawCapacity. For the
// superloto kind the last record is never left without its second draw, so
// the count may come out one above the request.
DrawHistory syntheticHistory(DrawFileKind kind, int count, uint32_t seed);

// Writes the four draw files into folder, in numidor's save layout, with
// 378 draws in "tirageseuro2004.csv" and the given counts in the others.
Status writeSyntheticDrawFiles(const std::filesystem::path& folder, uint32_t seed,
                               int lotoCount = 200, int superlotoCount = 1800,
                               int euroCount = 150);

}  // namespace numidor
