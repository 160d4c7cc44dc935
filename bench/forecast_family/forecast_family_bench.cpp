// The forecasts beside the gap forecasts over the last 1000 draws of the
// delivered Loto history: each of forecasts 2, 3, 4 and 6, the six runs of
// the comparison with the analysis engine, forecast 7, the binomial and the
// selection forecasts. Each case prints a checksum of its tallies and last
// proposal, so speed work that changes an answer shows at once.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "common/draw_file.h"
#include "common/game.h"
#include "numidor/forecasts/analysis_engine.h"
#include "numidor/forecasts/forecast_bernoulli.h"
#include "numidor/forecasts/forecast_compare.h"
#include "numidor/forecasts/forecast_freq.h"
#include "numidor/forecasts/forecast_selection.h"

namespace numidor::forecasts {
namespace {

// Loaded on the first call and kept for the whole run. The benchmarks reach it through
// lastThousand before their timed loops, so reading the file is not measured.
const DrawHistory& lotoHistory() {
  static const DrawHistory h = [] {
    DrawHistory out;
    loadGameDraws(NUMIDOR_DATA_DIR, Game::loto, out);
    return out;
  }();
  return h;
}

// The multiplication wraps modulo 2^64, and each step depends on the sum so far, so the order of
// the values counts as well as the values.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) { return (h ^ v) * 1099511628211ull; }
constexpr std::uint64_t seed = 1469598103934665603ull;

// Tallies enter by their whole part, 2.75 as 2, followed by the proposal. The remainder stays
// below 2^53, so the double counters that report it hold it exactly.
template <typename Tally>
std::uint64_t checksum(const Tally& tally, const std::vector<int>& proposal) {
  std::uint64_t sum = seed;
  for (float c : tally) sum = mix(sum, static_cast<std::uint64_t>(c));
  for (int v : proposal) sum = mix(sum, static_cast<std::uint64_t>(v));
  return sum % 1000000007ull;
}

// With 2575 draws the range runs from 1575 to 2575, so the history must hold at least 1000 draws
// for the start not to fall below zero.
BackTestInput lastThousand() {
  const int last = lotoHistory().drawCount;
  return {last - 1000, last, 45, 10, 1};
}

// The argument must be a number for which forecastSpec returns a value, as the result is
// dereferenced unchecked. The state is new in each iteration, so no pass starts from what the one
// before left.
void BM_NumberedForecast(benchmark::State& st) {
  const GameParams g = gameParams(Game::loto);
  const BackTestInput in = lastThousand();
  const ForecastSpec fc = *forecastSpec(static_cast<int>(st.range(0)), in);
  std::uint64_t sum = 0;
  for (auto _ : st) {
    ForecastState state;
    const BackTestRun run = backTest(lotoHistory(), g, fc, in, state, false);
    sum = checksum(run.tally.counts, run.proposal.main);
  }
  st.counters["checksum"] = static_cast<double>(sum);
}
BENCHMARK(BM_NumberedForecast)->Arg(2)->Arg(3)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);

// The six runs hand their results on only through the shared state, so they must all finish, over
// the same range, before analyseForecasts reads it.
void BM_ComparisonAndEngine(benchmark::State& st) {
  const GameParams g = gameParams(Game::loto);
  const BackTestInput in = lastThousand();
  std::uint64_t sum = 0;
  for (auto _ : st) {
    ForecastState state;
    for (int k = 1; k <= 6; ++k) backTest(lotoHistory(), g, *forecastSpec(k, in), in, state, false);
    // The last argument is about 1.02, the hits to expect by chance from 10 selected numbers when
    // 5 of 49 are drawn. The 5.0f keeps the division in floating point; 5 / 49 in integers would
    // be 0.
    const EngineTables t = analyseForecasts(state, in.rangeStart, in.rangeEnd, 5.0f / 49 * 10);
    std::vector<float> results;
    // Starts one past rangeStart, which gives 1000 results, one for each draw up to and including
    // rangeEnd.
    for (int d = in.rangeStart + 1; d <= in.rangeEnd; ++d) results.push_back(engineResult(t, d));
    sum = checksum(results, t.choice);
  }
  st.counters["checksum"] = static_cast<double>(sum);
}
BENCHMARK(BM_ComparisonAndEngine)->Unit(benchmark::kMillisecond);

// Takes only the range from lastThousand; the selection of 10 is passed directly.
void BM_Frequencies(benchmark::State& st) {
  const GameParams g = gameParams(Game::loto);
  const BackTestInput in = lastThousand();
  std::uint64_t sum = 0;
  for (auto _ : st) {
    ForecastState state;
    const FrequencyRun run = frequencyBackTest(lotoHistory(), g, in.rangeStart, in.rangeEnd, 10, state);
    sum = checksum(run.tally, run.proposal);
  }
  st.counters["checksum"] = static_cast<double>(sum);
}
BENCHMARK(BM_Frequencies)->Unit(benchmark::kMillisecond);

void BM_Bernoulli(benchmark::State& st) {
  const GameParams g = gameParams(Game::loto);
  const BackTestInput in = lastThousand();
  std::uint64_t sum = 0;
  for (auto _ : st) {
    ForecastState state;
    const BernoulliRun run = bernoulliBackTest(lotoHistory(), g, in.rangeStart, in.rangeEnd, 10, 5, state);
    sum = checksum(run.tally, run.proposal);
  }
  st.counters["checksum"] = static_cast<double>(sum);
}
BENCHMARK(BM_Bernoulli)->Unit(benchmark::kMillisecond);

// Runs with every criterion switched on. The criteria are set once outside the timed loop, while
// the preferences and the state are rebuilt in each iteration so that all passes start alike.
void BM_Selection(benchmark::State& st) {
  const GameParams g = gameParams(Game::loto);
  const BackTestInput in = lastThousand();
  Criteria all{};
  all.fill(true);
  std::uint64_t sum = 0;
  for (auto _ : st) {
    ForecastState state;
    SelectionPreferences prefs;
    const SelectionRun run =
        selectionBackTest(lotoHistory(), g, in.rangeStart, in.rangeEnd, 10, all, prefs, state, {});
    sum = checksum(run.tally, run.proposal);
  }
  st.counters["checksum"] = static_cast<double>(sum);
}
BENCHMARK(BM_Selection)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace numidor::forecasts

BENCHMARK_MAIN();
