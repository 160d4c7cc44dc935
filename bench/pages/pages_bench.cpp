// Building the largest pages on a 5000-draw Loto history, the plain way
// beside the program's, each case printing a checksum of the page that the
// two ways must share:
// - the statistics table over every draw, sorted by gap: from its rules
//   (every count and gap rescanned) against the program's one pass;
// - "Tableau des sorties" with its progress pie on a screen: the pie drawn
//   before every row as the section once did, against the program's pie
//   drawn at most every 30 ms.
// The other list pages of 5000 rows are timed as they are built.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/bench_support.h"
#include "common/synthetic_draws.h"
#include "numidor/core/main_screen.h"
#include "numidor/lists/draw_lists.h"
#include "numidor/stats/stats_table.h"
#include "numidor/stats/stats_table_reference.h"
#include "numidor/widgets/pie.h"
#include "platform/gfx/gfx.h"

namespace numidor {
namespace {

const DrawHistory& longHistory() {
  static const DrawHistory h = syntheticHistory(DrawFileKind::loto, 5000, 7);
  return h;
}

const GameParams& loto() {
  static const GameParams g = gameParams(Game::loto);
  return g;
}

void report(benchmark::State& st, const char* what, const std::string& page) {
  bench::Checksum sum;
  for (unsigned char c : page) sum.add(c);
  std::printf("%s: %zu bytes checksum=%016llx\n", what, page.size(), static_cast<unsigned long long>(sum.value()));
  st.counters["checksum"] = static_cast<double>(sum.value() % 1000000007ull);
}

void statsTable(benchmark::State& st, bool plain) {
  const DrawHistory& h = longHistory();
  std::string page;
  for (auto _ : st) {
    const std::vector<stats::StatsRow> rows = plain ? stats::reference::rowsLiteral(h, 49, 1, h.drawCount)
                                                    : stats::statsRows(h, loto(), 1, h.drawCount);
    page = stats::statsTablePage(stats::sortStatsRows(rows, "Ecarts", "Décroissant"));
  }
  report(st, plain ? "stats table plain  " : "stats table program", page);
}
void BM_StatsTablePlain(benchmark::State& st) { statsTable(st, true); }
void BM_StatsTable(benchmark::State& st) { statsTable(st, false); }
BENCHMARK(BM_StatsTablePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatsTable)->Unit(benchmark::kMillisecond);

void outputTable(benchmark::State& st, bool plain) {
  gfx::createContext();
  gfx::openScreen(mainScreenWidth, mainScreenHeight);
  gfx::setFont(gfx::kDefaultFont);
  std::string page;
  for (auto _ : st) {
    const auto everyRow = [](float percent) { drawProgressPie(550, 300, 100, percent, "ppie"); };
    page = lists::outputTablePage(longHistory(), loto(),
                                  plain ? std::function<void(float)>(everyRow) : progressPie());
  }
  gfx::destroyContext(nullptr);
  report(st, plain ? "output table plain  " : "output table program", page);
}
void BM_OutputTablePlain(benchmark::State& st) { outputTable(st, true); }
void BM_OutputTable(benchmark::State& st) { outputTable(st, false); }
BENCHMARK(BM_OutputTablePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutputTable)->Unit(benchmark::kMillisecond);

void BM_ListPage(benchmark::State& st) {
  std::string page;
  for (auto _ : st) {
    switch (st.range(0)) {
      case 0: page = lists::drawListPage(longHistory(), loto()); break;
      case 1: page = lists::gapListPage(longHistory(), loto()); break;
      default: page = lists::rankListPage(longHistory(), loto()); break;
    }
  }
  report(st, st.range(0) == 0 ? "draw list" : st.range(0) == 1 ? "gap list" : "rank list", page);
}
BENCHMARK(BM_ListPage)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace numidor

BENCHMARK_MAIN();
