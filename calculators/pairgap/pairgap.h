// pairgap: the pairs or triplets of main numbers that have waited longest for
// a win, as of a reference draw.
//
// It reads "Varpass" (rangeStart, the choice 1..6 and the game flags), loads
// the draws the flags name (pairgap's loader variant: "loto_Superloto" for the
// Loto+Superloto history, flags 0 0 1 1 take the Loto file), runs the choice
// and writes "Listes/Ecart_gain_Duos..." or "Listes/Ecart_gain_triplets..."
// (rangeStart, 1, the entry count, the entries, the run time). numidor names
// the list in "listepass" with other capitals; names are matched without
// regard to case, so the run replaces the list numidor names.
//
// Checks the calculator once lacked: a missing "Varpass" or a choice outside
// 1..6 is refused (nothing is written, the exit status is not 0); rangeStart
// is clipped to the draws held; the percentage stops at 100; "stop" in the
// progress window ends the search, and the tuples done so far are listed.
#pragma once

#include <filesystem>
#include <string>

#include "calculators/common/run_frame.h"

namespace numidor::calc {

inline constexpr const char* pairgapTitle = "Calcul Ecart-Gain ";

// The window while the search runs: the percentage of `total` tuples as plain
// digits (whole steps of floor(total / 100), at most 100) and the last tuple
// done, "12 40  ecart=37     ".
ProgressViewFn pairgapView(double total);

// One run in `folder`; the process exit status (0 when the list is written,
// 1 when "Varpass" is refused, 2 when the list cannot be written).
int runPairgap(const std::filesystem::path& folder);

}  // namespace numidor::calc
