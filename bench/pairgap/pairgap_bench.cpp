// pairgap's one-pass search against the plain loops on 5000 draws, in the
// same run: each choice prints the reference's time over the fast one's and a
// checksum of both lists (equal checksums, same list).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "bench/bench_support.h"
#include "calculators/common/test_draws.h"
#include "calculators/pairgap/gap_reference.h"

namespace numidor::calc {
namespace {

uint64_t checksum(const std::vector<TupleGap>& entries) {
  return bench::rowsChecksum(entries, &TupleGap::numbers, &TupleGap::gapGain);
}

std::vector<TupleGap> fast(std::span<const MainNumbers> draws, int numberMax, const PairgapChoice& c) {
  std::vector<TupleGap> e = gapGains(draws, numberMax, c);
  orderByGapGain(e);
  if (c.noRepeat) keepDisjoint(e, c.tupleSize);
  return e;
}

using bench::since;

// Reference and fast on one choice, 5000 draws of numberMax numbers.
void Ratio(benchmark::State& state) {
  const int choice = static_cast<int>(state.range(0));
  const int numberMax = static_cast<int>(state.range(1));
  const PairgapChoice c = *pairgapChoice(choice);
  const std::vector<MainNumbers> draws = randomDraws(5000, numberMax, 77);
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    const std::vector<TupleGap> ref = referencePairgap(draws, numberMax, c);
    const double refSeconds = since(t0);
    t0 = std::chrono::steady_clock::now();
    const std::vector<TupleGap> got = fast(draws, numberMax, c);
    const double fastSeconds = since(t0);
    state.counters["ref_s"] = refSeconds;
    state.counters["fast_s"] = fastSeconds;
    state.counters["ratio"] = refSeconds / fastSeconds;
    std::printf(
        "choice %d, %d numbers, 5000 draws: reference %.3f s, fast %.5f s, ratio %.0f, %zu entries, "
        "checksum %016llx / %016llx %s\n",
        choice, numberMax, refSeconds, fastSeconds, refSeconds / fastSeconds, got.size(),
        static_cast<unsigned long long>(checksum(ref)), static_cast<unsigned long long>(checksum(got)),
        ref == got ? "equal" : "DIFFERENT");
  }
}
BENCHMARK(Ratio)->ArgsProduct({{1, 2, 3, 4, 5, 6}, {49, 50}})->Iterations(1)->Unit(benchmark::kSecond);

// The fast search alone: choice, numbers.
void Fast(benchmark::State& state) {
  const PairgapChoice c = *pairgapChoice(static_cast<int>(state.range(0)));
  const int numberMax = static_cast<int>(state.range(1));
  const std::vector<MainNumbers> draws = randomDraws(5000, numberMax, 77);
  for (auto _ : state) benchmark::DoNotOptimize(fast(draws, numberMax, c).size());
}
BENCHMARK(Fast)->ArgsProduct({{1, 2, 3, 4, 5, 6}, {49, 50}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace numidor::calc

BENCHMARK_MAIN();
