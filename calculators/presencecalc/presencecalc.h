// presencecalc: the combination of comboSize numbers present at the winnings
// for the longest run of draws back from rangeStart.
//
// It reads "Varpass" (eleven values), loads the draws the game flags name,
// ranks the numbers over the draws rangeEnd..rangeStart (for presenceRank 2 the
// 7 to 13 draws up to rangeStart, by comboSize), searches the combinations of
// the poolSize best-ranked numbers (of all the game's numbers for 5) and writes
// the one found, ascending, and its presence to "cb_pre".
//
// Checks the calculator once lacked: a missing "Varpass" or a comboSize outside
// 5..12 is refused (nothing is written, the exit status is not 0); rangeStart
// is clipped to the draws held and the pool to the game's numbers.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "calculators/common/draw_sets.h"
#include "calculators/common/run_frame.h"
#include "calculators/presencecalc/presence_search.h"
#include "common/draw_file.h"
#include "common/exchange.h"

namespace numidor::calc {

struct PresencePlan {
  int rangeStart = 0;    // newest draw measured, within the draws held (0: none held)
  int rankingFirst = 0;  // oldest draw of the ranking window (the window may be empty)
  int comboSize = 0;
  int presenceRank = 0;
  std::vector<MainNumbers> draws;  // draws 1..rangeStart, oldest first
  std::vector<int32_t> pool;       // the numbers combined, in enumeration order
};

// What a run searches, from its parameters (comboSize within 5..12) and draws.
PresencePlan planPresence(const CalcParams& params, const CalcDrawHistory& history);

// "Calcul Présence Combi 6 numéros".
std::string presenceTitle(int k);

// The window while the search runs: the percentage of `total` combinations
// settled ("37%", whole steps of floor(total / 100), at most 100) and the best
// combination kept.
ProgressViewFn presenceView(double total, const PresenceBest& best);

// The numbers of "cb_pre": the combination ascending, k zeros when none was kept.
PresenceResult presenceResult(const PresenceFound& found, int comboSize);

// One run in `folder`; the process exit status (0 when "cb_pre" is written, 1
// when "Varpass" is refused, 2 when "cb_pre" cannot be written).
// threads 0: one per CPU the process may use.
int runPresencecalc(const std::filesystem::path& folder, int threads = 0);

}  // namespace numidor::calc
