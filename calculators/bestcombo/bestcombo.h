// bestcombo: the combinations of k numbers that shared exactly presenceRank
// main numbers with the most draws of an interval.
//
// It reads "Varpass", loads the draws, ranks the numbers, then either searches
// every k-combination of the poolSize best-ranked numbers (keeping 16000 rows for
// k = 6, 5000 otherwise) or, for k = 7..12 with reuseFlag 1, extends its own
// stored list of k - 1 numbers ("Listes/Me_cb<word><k-1>_<rank>", same interval
// required). It writes "Listes/Me_cb<word><k>_<rank>", "listepass" and
// "intervalle" (1 and nothing else when the stored list is refused).
#pragma once

#include <filesystem>
#include <string>

#include "common/game.h"

namespace numidor::calc {

// "Listes/Me_cb" + the game's list word + k + "_" + presenceRank, e.g.
// "Listes/Me_cbloto_Superloto6_3".
std::string bestListName(const GameFlags& flags, int k, int presenceRank);

// One run in `folder`; the process exit code (0 for a list or a refused stored
// list, 1 when Varpass is refused, 2 when the result cannot be written).
// threads 0: one per CPU the process may use, one for a short search.
int runBestcombo(const std::filesystem::path& folder, int threads = 0);

}  // namespace numidor::calc
