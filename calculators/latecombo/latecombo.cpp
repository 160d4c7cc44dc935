/*
 * Runs one late-combination calculation from the parameter file to the written list. runLatecombo
 * prepares the run, picks one of two branches, and both fill the same SearchResult under one
 * KeepRule, so a single writing step serves them. The naming function is used twice in an
 * extension, for the list read at k - 1 and the list written at k, which is how one run's output
 * becomes the next run's input.
 */
#include "calculators/latecombo/latecombo.h"

#include <algorithm>
#include <cstdio>

#include "calculators/common/extension.h"
#include "calculators/common/ranking.h"
#include "calculators/common/run_frame.h"
#include "calculators/common/search.h"
#include "common/exchange.h"

namespace numidor::calc {

namespace {

constexpr const char* listPrefix = lateListPrefix;

int refuse(const std::string& why) {
  std::fprintf(stderr, "latecombo: Varpass refused: %s\n", why.c_str());
  return 1;
}

int writeFailed(const Status& s) {
  std::fprintf(stderr, "latecombo: %s\n", s.message.c_str());
  return 2;
}

}  // namespace

KeepRule lateKeepRule(int k, bool extension) {
  const int capacity = !extension && k == 6 ? 20000 : 5000;
  // The sentinel is the score of unfilled rows and so also a ceiling: with lower scores better,
  // 1001 never enters at k = 6 but does at k = 7.
  const int32_t sentinel = k <= 6 ? 1000 : 10000;
  return KeepRule{capacity, Better::lower, sentinel, true};
}

std::string lateTitle(int k, bool extension) {
  const std::string n = std::to_string(k);
  if (!extension && (k <= 6 || k == 12)) return "Calcul Combi " + n + " numéros en retard";
  return "Calcul Sorties Combi " + n + " numéros";
}

std::string lateListName(const GameFlags& flags, int k, int presenceRank) {
  return comboListName(listPrefix, listWord(flags), k, presenceRank);
}

int runLatecombo(const std::filesystem::path& folder, int threads) {
  ComboRun run;
  if (Status s = prepareComboRun(folder, run, ComboRunChecks{.presenceRankInRange = true}); !s) {
    return refuse(s.message);
  }
  // A history problem is only reported here; the run goes on with the draws that were loaded.
  if (!run.history.status.ok()) std::fprintf(stderr, "latecombo: %s\n", run.history.status.message.c_str());

  const int k = run.params.comboSize;
  const int m = run.params.presenceRank;
  const int numberMax = run.history.numberMax;
  const GameFlags& flags = run.params.flags;
  // Below 7 the flag is ignored, and only the value 1 counts: k = 9 with reuseFlag 2 is a fresh
  // search.
  const bool extension = run.params.reuseFlag == 1 && k >= 7;
  const KeepRule rule = lateKeepRule(k, extension);
  SearchMonitor monitor;
  SearchResult result;
  int listCount = 0;

  const double start = clockSeconds();
  if (extension) {
    // A bad entry is skipped as a row never filled, so the list still runs.
    const auto stored = readStoredList(folder, lateListName(flags, k - 1, m), k - 1, run.rangeStart,
                                       run.rangeEnd, numberMax, BadEntry::blank);
    if (!stored) {
      if (Status s = writeRefusedInterval(folder); !s) return writeFailed(s);
      // Leaves before any list is written, so an earlier list and "listepass" stay as they were.
      return 0;
    }
    const ExtensionSpec task{run.interval, *stored, numberMax, m, rule};
    result = runWithWindow(
        lateTitle(k, true), monitor, [&] { return extendStoredList(task, &monitor); },
        extensionView(static_cast<int>(stored->size())));
    // Caps the list at the stored entry count, blanked entries included: 64 entries give 64 rows,
    // none give an empty list.
    listCount = std::min(static_cast<int>(stored->size()), rule.capacity);
  } else {
    const NumberRanking ranking = rankNumbers(run.interval, numberMax);
    const SearchSpec task{run.interval, NumberRanking::pool(ranking.lateOrder(), run.poolSize), k, m, rule,
                          threads};
    result = runWithWindow(
        lateTitle(k, false), monitor, [&] { return searchCombinations(task, &monitor); },
        directSearchView(combinationCount(static_cast<int>(task.pool.size()), k)));
    // Rows still at the sentinel are counted too, so a fresh list has a fixed length.
    listCount = rule.capacity;
  }
  const double seconds = clockSeconds() - start;

  if (Status s = writeListResult(folder, run, lateListName(flags, k, m), result.rows, listCount, seconds);
      !s) {
    return writeFailed(s);
  }
  return 0;
}

}  // namespace numidor::calc
