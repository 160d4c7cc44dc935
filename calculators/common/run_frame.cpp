/*
 * Carries a calculator run from start-up to its stored result. calculatorMain checks the display
 * and the program folder before handing over to the run function. prepareComboRun fills a ComboRun
 * with checked parameters and the interval's draws, and writeListResult later records that same
 * range beside the rows found. In between, runWithWindow can put the search on a worker thread
 * while the calling thread serves the window; the two share the SearchMonitor, which the view
 * functions turn into text and a bar position.
 */
#include "calculators/common/run_frame.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "calculators/common/extension.h"
#include "calculators/common/progress_window.h"
#include "common/atomic_file.h"
#include "common/display_mode.h"
#include "common/names.h"
#include "common/program_dir.h"

namespace numidor::calc {

namespace {
constexpr int minPresenceRank = 2;
constexpr int maxPresenceRank = 5;
}  // namespace

// The parameters are checked before any draws are loaded, so an error returns early with the
// history and interval still in their initial state. Range and pool values outside the limits are
// not errors; they are clamped.
Status prepareComboRun(const std::filesystem::path& folder, ComboRun& run, const ComboRunChecks& checks) {
  run = ComboRun{};
  if (Status s = readCalcParams(folder, CalcParamsLayout::combo, run.params); !s) return s;
  const int k = run.params.comboSize;
  if (k < minComboSize || k > maxComboSize) {
    return errorStatus(ErrorKind::badData, "combination size " + std::to_string(k) +
                                               " outside " + std::to_string(minComboSize) + " to " +
                                               std::to_string(maxComboSize));
  }
  const int m = run.params.presenceRank;
  if (checks.presenceRankInRange && (m < minPresenceRank || m > maxPresenceRank)) {
    return errorStatus(ErrorKind::badData, "presence rank " + std::to_string(m) + " outside " +
                                               std::to_string(minPresenceRank) + " to " +
                                               std::to_string(maxPresenceRank));
  }
  run.history = loadCalcDraws(run.params.flags, CalcLoaderVariant::standard, folder);
  const int drawCount = run.history.drawCount;
  // The start is at least 1 but the end may be 0, so a history without draws gives 1..0, an empty
  // interval. With 100 draws, a requested 0..500 becomes 1..100. A start beyond the end is left as
  // it is and also selects nothing.
  run.rangeStart = std::clamp(run.params.rangeStart, 1, std::max(drawCount, 1));
  run.rangeEnd = std::clamp(run.params.rangeEnd, 0, drawCount);
  run.poolSize = std::clamp(run.params.poolSize, 0, run.history.numberMax);
  run.interval = intervalDraws(run.history, run.rangeStart, run.rangeEnd);
  return okStatus();
}

std::vector<MainNumbers> intervalDraws(const CalcDrawHistory& history, int first, int last) {
  std::vector<MainNumbers> out;
  const int rows = static_cast<int>(history.drawNumbers.size());
  // Draws are indexed from 1, so row 0 is never read, and a last draw beyond the history is cut
  // off.
  for (int d = std::max(first, 1); d <= last && d < rows; ++d) {
    const auto& slots = history.drawNumbers[static_cast<std::size_t>(d)];
    out.push_back({slots[1], slots[2], slots[3], slots[4], slots[5]});
  }
  return out;
}

std::string listWord(const GameFlags& flags) {
  switch (gameFromFlags(flags)) {
    case Game::loto:
      return "loto";
    case Game::superloto:
      return "loto_Superloto";
    case Game::euro:
      return "Euro";
    case Game::euro2004:
      // The closing underscore separates 2004 from the size that comboListName appends:
      // Euro2004_6_3 for size 6 and rank 3.
      return "Euro2004_";
    case Game::none:
      break;
  }
  return "";
}

std::string comboListName(std::string_view prefix, std::string_view word, int k, int presenceRank) {
  return std::string(listFolderName) + "/" + std::string(prefix) + std::string(word) +
         std::to_string(k) + "_" + std::to_string(presenceRank);
}

// Gives no list when the file can't be read, when it was computed for another interval, or when an
// entry is invalid and the caller chose refuse.
std::optional<std::vector<std::vector<int32_t>>> readStoredList(const std::filesystem::path& folder,
                                                                std::string_view name, int size,
                                                                int rangeStart, int rangeEnd,
                                                                int numberMax, BadEntry bad) {
  ComboListFile list;
  if (!readComboList(folder, name, size, list, storedEntryCapacity)) return std::nullopt;
  if (list.rangeStart != rangeStart || list.rangeEnd != rangeEnd) return std::nullopt;
  std::vector<std::vector<int32_t>> entries;
  entries.reserve(list.entries.size());
  for (ComboListEntry& e : list.entries) {
    if (!validStoredEntry(e.numbers, numberMax)) {
      if (bad == BadEntry::refuse) return std::nullopt;
      // Zeroed in place rather than removed, so the entries after it keep their positions.
      std::fill(e.numbers.begin(), e.numbers.end(), 0);
    }
    entries.push_back(std::move(e.numbers));
  }
  return entries;
}

std::string entryText(uint64_t numbers, int32_t score, std::string_view label, std::string_view tail) {
  std::string text;
  // A space follows each number, so a label that starts with a space shows two: 3 7 12 with score
  // 2 and label " Perf=" reads "3 7 12  Perf=2".
  for (int32_t n : numbersOf(numbers)) text += std::to_string(n) + " ";
  text += label;
  text += std::to_string(score);
  text += tail;
  return text;
}

ProgressViewFn directSearchView(double total) {
  // One percent of the total, rounded down. A total of 250 gives a step of 2, so 250 visits would
  // make 125 percent without the cap at 100. A total under 100 gives a step of 0, and the display
  // then stays at 0%.
  const double step = std::floor(0.01 * total);
  return [step](const SearchMonitor& monitor) {
    ProgressView v;
    const double visited = static_cast<double>(monitor.visited.load());
    const long long percent =
        step > 0 ? std::min<long long>(static_cast<long long>(std::floor(visited / step)), 100) : 0;
    v.percent = percentText(percent);
    v.bar = static_cast<int>(percent);
    uint64_t numbers;
    int32_t score;
    if (monitor.lastKept(numbers, score)) v.entry = entryText(numbers, score, " Perf=", "     ");
    return v;
  };
}

ProgressViewFn extensionView(int entryCount) {
  // Progress is measured in entries here, not combinations: 3 of 40 gives 7.5, shown as 7%. An
  // empty list stays at 0% instead of dividing by zero.
  return [entryCount](const SearchMonitor& monitor) {
    ProgressView v;
    const double begun = static_cast<double>(monitor.visited.load());
    const long long percent =
        entryCount > 0 ? static_cast<long long>(std::floor(begun / entryCount * 100.0)) : 0;
    v.percent = percentText(percent);
    v.bar = static_cast<int>(percent);
    uint64_t numbers;
    int32_t score;
    if (monitor.lastKept(numbers, score)) v.entry = entryText(numbers, score, "  S=", "");
    return v;
  };
}

// Without a window, work runs directly on the calling thread. With one, only the worker runs the
// search, and the window calls stay on the thread that created the window.
SearchResult runWithWindow(const std::string& title, SearchMonitor& monitor,
                           const std::function<SearchResult()>& work, const ProgressViewFn& view) {
  ProgressWindow window(title);
  if (!window.shown()) return work();
  SearchResult result;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    result = work();
    // Set after the result is stored; the loop below ends on it, and result is read only after the
    // join.
    done = true;
  });
  while (!done) {
    window.serve(0.05);
    // This only raises a flag for the search. The loop goes on serving the window until work
    // returns, so a stopped run still hands back its result.
    if (window.stopRequested()) monitor.stop = true;
    const ProgressView v = view(monitor);
    window.show(v.percent, v.entry, v.bar);
  }
  worker.join();
  return result;
}

std::string sortiesTitle(int k) { return "Calcul Sorties Combi " + std::to_string(k) + " numéros"; }

// The clock's starting point is arbitrary, so only the difference between two calls means
// anything.
double clockSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int calculatorMain(const char* program, int (*run)(const std::filesystem::path& folder)) {
  if (displayMode() == DisplayMode::missing) {
    std::fprintf(stderr, "%s\n", noDisplayLine(program).c_str());
    return 1;
  }
  const std::filesystem::path folder = programDir();
  if (folder.empty()) {
    std::fprintf(stderr, "%s: cannot find the program folder\n", program);
    return 1;
  }
  // A run stopped by SIGTERM or SIGINT in its write leaves no temporary file
  // under "Listes"; numidor's next start removes what a SIGKILL leaves.
  removeTempFileOnSignals();
  return run(folder);
}

Status writeListResult(const std::filesystem::path& folder, const ComboRun& run,
                       const std::string& listName, std::span<const KeptRow> rows, int listCount,
                       double seconds) {
  const int k = run.params.comboSize;
  ComboListFile list;
  list.rangeStart = run.rangeStart;
  list.rangeEnd = run.rangeEnd;
  list.runSeconds = seconds;
  const int count = std::clamp(listCount, 0, static_cast<int>(rows.size()));
  list.entries.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::vector<int32_t> numbers = numbersOf(rows[static_cast<std::size_t>(i)].numbers);
    // Short combinations are padded with zeros, so each entry has k numbers.
    numbers.resize(static_cast<std::size_t>(k), 0);
    list.entries.push_back({std::move(numbers), rows[static_cast<std::size_t>(i)].score});
  }
  std::error_code ec;
  // The error code is not examined; the status of writeComboList below decides whether the run
  // failed.
  std::filesystem::create_directories(resolveName(folder, listFolderName), ec);
  // The list goes first: the viewer parameters that name it, and then the status 0, are written
  // only once the step before has succeeded.
  if (Status s = writeComboList(folder, listName, list); !s) return s;
  if (Status s = writeViewerParams(folder, ViewerParams{listName, k, run.params.flags},
                                   NumberStyle::calculator);
      !s) {
    return s;
  }
  return writeIntervalStatus(folder, 0, NumberStyle::calculator);
}

// Writes 1 where writeListResult writes 0, and leaves the list and the viewer parameters alone.
Status writeRefusedInterval(const std::filesystem::path& folder) {
  return writeIntervalStatus(folder, 1, NumberStyle::calculator);
}

}  // namespace numidor::calc
