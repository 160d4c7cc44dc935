// The frame of a combination calculator's run (bestcombo, latecombo): Varpass
// read and checked, draws loaded, the interval's draws, list names, the stored
// list of an extension, the search served by the progress window, the result
// files.
//
// Checks the calculators once lacked: a missing or short "Varpass" or a
// combination size outside 5..12 is refused (nothing is written, the program
// exits non-zero); a pool larger than the game is cut to it; the interval is
// clipped to the draws held; a stored list that is missing, of another
// interval or short is refused like a list of another interval, and so is one
// with numbers out of range or repeated unless the caller skips such entries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calculators/common/draw_sets.h"
#include "calculators/common/kept_table.h"
#include "calculators/common/search.h"
#include "common/draw_file.h"
#include "common/exchange.h"
#include "common/game.h"
#include "common/status.h"

namespace numidor::calc {

inline constexpr int minComboSize = 5;
inline constexpr int maxComboSize = 12;
inline constexpr int extensionCapacity = 5000;
inline constexpr int storedEntryCapacity = 92000;

struct ComboRun {
  CalcParams params;        // as read from "Varpass"
  int rangeStart = 0;       // the interval, clipped to the draws held
  int rangeEnd = 0;
  int poolSize = 0;         // at most numberMax
  CalcDrawHistory history;
  std::vector<MainNumbers> interval;  // draws rangeStart..rangeEnd, oldest first
};

struct ComboRunChecks {
  bool presenceRankInRange = false;  // refuse a presenceRank outside 2..5
};

// Reads "Varpass" and the draws it names from `folder`. Not ok (and nothing to
// run) when "Varpass" is missing or short (a short one would run on zeros), the
// combination size is outside 5..12, or a check asked for fails.
Status prepareComboRun(const std::filesystem::path& folder, ComboRun& run, const ComboRunChecks& checks = {});

// Main numbers (slots 1..5) of draws first..last; empty when first > last.
std::vector<MainNumbers> intervalDraws(const CalcDrawHistory& history, int first, int last);

// The word of the list names of the game the flags name: "loto",
// "loto_Superloto", "Euro", "Euro2004_", or "" when no flag is set. Each game
// has its own, so that a list of one game is never extended as a list of
// another: the two Loto games, and the two Euromillion histories, number their
// draws differently.
std::string listWord(const GameFlags& flags);

// "Listes/" + prefix + word + k + "_" + presenceRank, e.g. "Listes/Me_cbloto6_3".
std::string comboListName(std::string_view prefix, std::string_view word, int k, int presenceRank);

// What a stored entry with a number out of 1..numberMax or a number twice does.
enum class BadEntry {
  refuse,  // the whole list is refused
  blank,   // the entry comes back as zeros, a row that yields nothing but still counts
};

// The entries of a stored list of `size` numbers, or nothing when the list must
// be refused (missing, damaged: short or more entries than can be held, another
// interval, or a bad entry under BadEntry::refuse).
std::optional<std::vector<std::vector<int32_t>>> readStoredList(const std::filesystem::path& folder,
                                                                std::string_view name, int size,
                                                                int rangeStart, int rangeEnd,
                                                                int numberMax,
                                                                BadEntry bad = BadEntry::refuse);

// What the window shows while a search runs.
struct ProgressView {
  std::string percent;
  std::string entry;
  int bar = 0;
};
using ProgressViewFn = std::function<ProgressView(const SearchMonitor&)>;

// Direct search over `total` combinations: whole steps of floor(total / 100)
// combinations, at most 100 (a total that is no multiple of 100 leaves a
// remainder past the last step); the entry as "3 7 12 20 33 41  Perf=2     ".
ProgressViewFn directSearchView(double total);
// Extension of `entryCount` stored entries: entries begun * 100 / count; the
// entry as "3 8 15 22 30 41 47   S=12".
ProgressViewFn extensionView(int entryCount);
// The numbers of a set, each followed by a blank, then label, score and tail.
std::string entryText(uint64_t numbers, int32_t score, std::string_view label, std::string_view tail);

// Runs `work` on its own thread while the window (when there is one) is served
// on this one; a stop asked in the window sets monitor.stop.
SearchResult runWithWindow(const std::string& title, SearchMonitor& monitor,
                           const std::function<SearchResult()>& work, const ProgressViewFn& view);

// "Calcul Sorties Combi 6 numéros".
std::string sortiesTitle(int k);

// Seconds on a steady clock (only differences are used).
double clockSeconds();

// A calculator's main: the program folder found, a display or a headless run
// asked for (otherwise one line on standard error and exit 1), then `run`,
// with SIGTERM and SIGINT removing the temporary file of a write under way.
int calculatorMain(const char* program, int (*run)(const std::filesystem::path& folder));

// The files of a run that made a list, in this order: the list (the "Listes"
// folder is created when missing), "listepass", then "intervalle" with 0. Stops
// at the first failure, so "listepass" never names a list that was not written.
Status writeListResult(const std::filesystem::path& folder, const ComboRun& run,
                       const std::string& listName, std::span<const KeptRow> rows, int listCount,
                       double seconds);
// The refused stored list: "intervalle" with 1, nothing else.
Status writeRefusedInterval(const std::filesystem::path& folder);

}  // namespace numidor::calc
