/*
 * Takes one run from its parameters to its written list. prepareComboRun fills `run`; then one of
 * two branches, extension of a stored list or direct search, fills `result` and `listCount`, and
 * writeListResult stores both. The two branches share one SearchMonitor between the work and its
 * window.
 */
#include "calculators/bestcombo/bestcombo.h"

#include <algorithm>
#include <cstdio>

#include "calculators/common/extension.h"
#include "calculators/common/ranking.h"
#include "calculators/common/run_frame.h"
#include "calculators/common/search.h"

namespace numidor::calc {

namespace {
constexpr const char* listPrefix = bestListPrefix;
}

std::string bestListName(const GameFlags& flags, int k, int presenceRank) {
  return comboListName(listPrefix, listWord(flags), k, presenceRank);
}

int runBestcombo(const std::filesystem::path& folder, int threads) {
  ComboRun run;
  if (Status s = prepareComboRun(folder, run); !s) {
    std::fprintf(stderr, "bestcombo: Varpass refused: %s\n", s.message.c_str());
    return 1;
  }
  // A bad history status is reported but does not end the run, unlike a refused Varpass.
  if (!run.history.status.ok()) {
    std::fprintf(stderr, "bestcombo: %s\n", run.history.status.message.c_str());
  }
  const int k = run.params.comboSize;
  const int m = run.params.presenceRank;
  const int numberMax = run.history.numberMax;
  const GameFlags& flags = run.params.flags;
  SearchMonitor monitor;
  SearchResult result;
  int listCount = 0;

  const double start = clockSeconds();
  // Below 7 the reuse flag has no effect: k = 6 with reuseFlag 1 still searches directly.
  if (run.params.reuseFlag == 1 && k >= 7) {
    const auto stored = readStoredList(folder, bestListName(flags, k - 1, m), k - 1,
                                       run.rangeStart, run.rangeEnd, numberMax);
    // A refused list still ends with 0; 2 is kept for a failed write.
    if (!stored) {
      if (Status s = writeRefusedInterval(folder); !s) {
        std::fprintf(stderr, "bestcombo: %s\n", s.message.c_str());
        return 2;
      }
      return 0;
    }
    const ExtensionSpec task{run.interval, *stored, numberMax, m,
                             KeepRule{extensionCapacity, Better::higher, 0, true}};
    result = runWithWindow(sortiesTitle(k), monitor, [&] { return extendStoredList(task, &monitor); },
                           extensionView(static_cast<int>(stored->size())));
    // The count follows the stored list's size, capped at extensionCapacity, whereas the direct
    // search passes its full capacity.
    listCount = std::min(static_cast<int>(stored->size()), extensionCapacity);
  } else {
    const NumberRanking ranking = rankNumbers(run.interval, numberMax);
    const KeepRule rule{k == 6 ? 16000 : 5000, Better::higher, 0, k != 6};
    const SearchSpec task{run.interval, NumberRanking::pool(ranking.ranked, run.poolSize), k, m, rule,
                          threads};
    result = runWithWindow(sortiesTitle(k), monitor, [&] { return searchCombinations(task, &monitor); },
                           directSearchView(combinationCount(static_cast<int>(task.pool.size()), k)));
    listCount = rule.capacity;
  }
  const double seconds = clockSeconds() - start;

  // Named with k itself, so a later run for k + 1 finds this list as its k - 1 input.
  const std::string listName = bestListName(flags, k, m);
  if (Status s = writeListResult(folder, run, listName, result.rows, listCount, seconds); !s) {
    std::fprintf(stderr, "bestcombo: %s\n", s.message.c_str());
    return 2;
  }
  return 0;
}

}  // namespace numidor::calc
