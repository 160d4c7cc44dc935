// The best-period search of forecasts 1 to 5 over the whole interval a
// 5000-draw Loto history allows (draws 71 to 5000, selection 10, one chance
// number), side by side: "plain" runs the 66 back-tests the way
// the reference keeps them (every pass recounts the history), "tables" is
// the search itself (per-draw tables built once for the interval). Each case
// prints a checksum of the period page and of the slot the search leaves:
// the two ways must print the same. Also one back-test of each gap forecast
// over the last 1000 delivered Loto draws.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/bench_support.h"
#include "common/draw_file.h"
#include "common/game.h"
#include "common/synthetic_draws.h"
#include "numidor/forecasts/best_period.h"
#include "numidor/forecasts/forecast_gaps.h"
#include "numidor/forecasts/period_search_reference.h"

namespace numidor::forecasts {
namespace {

using numidor::bench::Checksum;

const DrawHistory& lotoHistory() {
  static const DrawHistory h = [] {
    DrawHistory out;
    loadGameDraws(NUMIDOR_DATA_DIR, Game::loto, out);
    return out;
  }();
  return h;
}

const DrawHistory& longHistory() {
  static const DrawHistory h = syntheticHistory(DrawFileKind::loto, 5000, 7);
  return h;
}

void BM_BackTest(benchmark::State& st) {
  const DrawHistory& h = lotoHistory();
  const GameParams g = gameParams(Game::loto);
  const ForecastSpec fc = st.range(0) == 1 ? lateGapsSpec() : formGapsSpec();
  Checksum sum;
  for (auto _ : st) {
    ForecastState state;
    const BackTestRun run = backTest(h, g, fc, {h.drawCount - 1000, h.drawCount, 45, 10, 1}, state, false);
    sum = Checksum();
    for (float c : run.tally.counts) sum.add(static_cast<std::int64_t>(c));
    sum.addAll(run.proposal.main);
  }
  st.counters["checksum"] = static_cast<double>(sum.value() % 1000000007ull);
}
BENCHMARK(BM_BackTest)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

// The period page and the slot's texts, hits and success.
std::uint64_t searchChecksum(const std::string& page, const ForecastState& state, int k) {
  Checksum sum;
  for (unsigned char c : page) sum.add(c);
  const auto slot = static_cast<std::size_t>(k);
  for (const std::string& text : state.fcHistoryText[slot]) {
    for (unsigned char c : text) sum.add(c);
    sum.add(-1);
  }
  for (float hits : state.fcHistoryHits[slot]) sum.add(static_cast<std::int64_t>(hits));
  return sum.add(static_cast<std::int64_t>(state.fcSuccess[slot] * 1e6f)).value();
}

void bestPeriod(benchmark::State& st, int k, bool plain) {
  const DrawHistory& h = longHistory();
  const GameParams g = gameParams(Game::loto);
  const BackTestInput in{71, h.drawCount, 45, 10, 1};
  const ForecastSpec fc = *forecastSpec(k, in);
  std::uint64_t sum = 0;
  for (auto _ : st) {
    ForecastState state;
    const std::vector<PeriodRow> rows =
        plain ? reference::plainPeriodTable(h, g, fc, in, state) : periodTable(h, g, fc, in, state);
    sum = searchChecksum(bestPeriodReport(fc, rows, in.rangeStart, in.rangeEnd, in.selection), state, k);
  }
  std::printf("forecast %d %s: draws %d..%d checksum %016llx\n", k, plain ? "plain " : "tables", in.rangeStart,
              in.rangeEnd, static_cast<unsigned long long>(sum));
  st.counters["checksum"] = static_cast<double>(sum % 1000000007ull);
}

}  // namespace
}  // namespace numidor::forecasts

int main(int argc, char** argv) {
  using numidor::forecasts::bestPeriod;
  for (int k = 1; k <= 5; ++k) {
    for (bool plain : {true, false}) {
      const std::string name = "BestPeriod/forecast" + std::to_string(k) + (plain ? "/plain" : "/tables");
      benchmark::RegisterBenchmark(name.c_str(), [k, plain](benchmark::State& st) { bestPeriod(st, k, plain); })
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
