// The gap forecasts' back-test over the delivered Loto history: one run over
// the last 1000 draws, and the best-period search's 66 runs over the last
// 300. Each case prints a checksum of the tallies and the last proposal, so
// speed work that changes an answer shows at once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "common/draw_file.h"
#include "common/game.h"
#include "numidor/forecasts/best_period.h"
#include "numidor/forecasts/forecast_gaps.h"

namespace numidor::forecasts {
namespace {

const DrawHistory& lotoHistory() {
  static const DrawHistory h = [] {
    DrawHistory out;
    loadGameDraws(NUMIDOR_DATA_DIR, Game::loto, out);
    return out;
  }();
  return h;
}

std::uint64_t mix(std::uint64_t h, std::uint64_t v) { return (h ^ v) * 1099511628211ull; }

void BM_BackTest(benchmark::State& st) {
  const DrawHistory& h = lotoHistory();
  const GameParams g = gameParams(Game::loto);
  const ForecastSpec fc = st.range(0) == 1 ? lateGapsSpec() : formGapsSpec();
  std::uint64_t sum = 1469598103934665603ull;
  for (auto _ : st) {
    ForecastState state;
    const BackTestRun run = backTest(h, g, fc, {h.drawCount - 1000, h.drawCount, 45, 10, 1}, state, false);
    sum = 1469598103934665603ull;
    for (float c : run.tally.counts) sum = mix(sum, static_cast<std::uint64_t>(c));
    for (int v : run.proposal.main) sum = mix(sum, static_cast<std::uint64_t>(v));
  }
  st.counters["checksum"] = static_cast<double>(sum % 1000000007ull);
}
BENCHMARK(BM_BackTest)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_BestPeriod(benchmark::State& st) {
  const DrawHistory& h = lotoHistory();
  const GameParams g = gameParams(Game::loto);
  std::uint64_t sum = 0;
  for (auto _ : st) {
    ForecastState state;
    const auto rows = periodTable(h, g, lateGapsSpec(), {h.drawCount - 300, h.drawCount, 0, 10, 1}, state);
    sum = 1469598103934665603ull;
    for (const PeriodRow& r : rows) sum = mix(sum, static_cast<std::uint64_t>(r.score * 1000));
  }
  st.counters["checksum"] = static_cast<double>(sum % 1000000007ull);
}
BENCHMARK(BM_BestPeriod)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace numidor::forecasts

BENCHMARK_MAIN();
