/*
 * Turns the stored parameters into a written list: read and check, load the draws, search, sort,
 * filter, save. The search runs in the callback given to runWithWindow, which fills entries for
 * the code after it, while the view reads progress from the same SearchMonitor. Both refusals
 * return before the draws are loaded, so they leave no list behind.
 */
#include "calculators/pairgap/pairgap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calculators/pairgap/gap_gain.h"
#include "common/names.h"

namespace numidor::calc {

ProgressViewFn pairgapView(double total) {
  const double step = std::floor(0.01 * total);
  return [step](const SearchMonitor& monitor) {
    ProgressView v;
    const double done = static_cast<double>(monitor.visited.load());
    // A total of 1225 gives steps of 12, so 32 tuples show floor(32 / 12) = 2. Totals under 100
    // give step 0; the test avoids that division and leaves the percentage at 0.
    const long long percent = step > 0 ? std::min(100LL, static_cast<long long>(std::floor(done / step))) : 0;
    v.percent = std::to_string(percent);
    v.bar = static_cast<int>(percent);
    uint64_t numbers;
    int32_t gapGain;
    if (monitor.lastKept(numbers, gapGain)) v.entry = entryText(numbers, gapGain, " ecart=", "     ");
    return v;
  };
}

int runPairgap(const std::filesystem::path& folder) {
  CalcParams params;
  if (Status s = readCalcParams(folder, CalcParamsLayout::pairgap, params);
      s.kind == ErrorKind::fileNotFound) {
    std::fprintf(stderr, "pairgap: Varpass refused: %s\n", s.message.c_str());
    return 1;
  }
  const std::optional<PairgapChoice> choice = pairgapChoice(params.pairgapChoice);
  if (!choice) {
    std::fprintf(stderr, "pairgap: Varpass refused: choice %d outside 1 to 6\n", params.pairgapChoice);
    return 1;
  }
  const CalcDrawHistory history = loadCalcDraws(params.flags, CalcLoaderVariant::pairgap, folder);
  // A failed load is reported but does not end the run, which goes on with the draws held.
  if (!history.status.ok()) std::fprintf(stderr, "pairgap: %s\n", history.status.message.c_str());
  const int drawCount = std::max(history.drawCount, 0);
  // With no draw held both limits become 0, since clamp needs a low limit no greater than the high
  // one. With 3 draws, 9 becomes 3 and -2 becomes 1.
  const int rangeStart = std::clamp(params.rangeStart, std::min(1, drawCount), drawCount);
  const std::vector<MainNumbers> draws = intervalDraws(history, 1, rangeStart);
  const std::string listName = pairgapListName(*choice, history.gameWord);

  const double start = clockSeconds();
  SearchMonitor monitor;
  std::vector<TupleGap> entries;
  runWithWindow(
      pairgapTitle, monitor,
      [&] {
        entries = gapGains(draws, history.numberMax, *choice, &monitor);
        orderByGapGain(entries);
        if (choice->noRepeat) keepDisjoint(entries, choice->tupleSize);
        return SearchResult{};
      },
      pairgapView(combinationCount(history.numberMax, choice->tupleSize)));

  ComboListFile list;
  list.rangeStart = rangeStart;
  list.rangeEnd = 1;
  list.entries.reserve(entries.size());
  for (const TupleGap& e : entries) list.entries.push_back({tupleNumbers(e, choice->tupleSize), e.gapGain});
  list.runSeconds = clockSeconds() - start;
  std::error_code ec;
  std::filesystem::create_directories(resolveName(folder, listFolderName), ec);
  if (Status s = writeComboList(folder, listName, list); !s) {
    std::fprintf(stderr, "pairgap: %s\n", s.message.c_str());
    return 2;
  }
  return 0;
}

}  // namespace numidor::calc
