// latecombo: the late combinations, those of k numbers that shared exactly
// presenceRank main numbers with the FEWEST draws of an interval.
//
// It reads "Varpass", loads the draws and ranks the numbers, then either
// searches every k-combination of the poolSize least frequent numbers (keeping
// the 20000 lowest scores for k = 6, 5000 otherwise) or, for k = 7..12 with
// reuseFlag 1, extends its own stored list of k - 1 numbers by every number of
// the game (same interval required). It writes its list
// "Listes/Ma_cb<word><k>_<rank>", "listepass" and "intervalle" (1 and nothing
// else when the stored list is refused).
//
// Each game has its own list word, so that a list of one game is never
// extended as a list of another: the two Loto games, and the two Euromillion
// histories, number their draws differently.
#pragma once

#include <filesystem>
#include <string>

#include "calculators/common/kept_table.h"
#include "common/game.h"

namespace numidor::calc {

// The kept table of a member: 20000 rows for the fresh search of 6 numbers,
// 5000 otherwise; rows nothing filled score 1000 (k = 5, 6) or 10000, and a
// combination scoring more than that is never kept.
KeepRule lateKeepRule(int k, bool extension);

// The progress window's title of a member (UTF-8).
std::string lateTitle(int k, bool extension);

// "Listes/Ma_cb" + word + k + "_" + presenceRank, e.g. "Listes/Ma_cbEuro6_3".
std::string lateListName(const GameFlags& flags, int k, int presenceRank);

// One run in `folder`; the process exit code: 0 for a list or a refused stored
// list, 1 when "Varpass" is refused (missing, short, size outside 5..12,
// presenceRank outside 2..5: nothing is written), 2 when a result file
// cannot be written. threads 0: one per CPU the process may use, one for a short search.
int runLatecombo(const std::filesystem::path& folder, int threads = 0);

}  // namespace numidor::calc
