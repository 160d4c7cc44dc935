// The fast combination search against the plain reference, in the same run.
//
// Each case prints the ratio of the reference's time to the fast search's and a
// checksum of the rows each produced: equal checksums mean the same list.
//   calc_search_bench                     every case
//   calc_search_bench --benchmark_filter=Fast   the fast searches only
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "bench/bench_support.h"
#include "calculators/common/extension.h"
#include "calculators/common/ranking.h"
#include "calculators/common/reference_search.h"
#include "calculators/common/search.h"
#include "calculators/common/test_draws.h"

namespace numidor::calc {
namespace {

uint64_t checksum(const std::vector<PlainRow>& rows) {
  return bench::rowsChecksum(rows, &PlainRow::numbers, &PlainRow::score);
}

struct Setup {
  std::vector<MainNumbers> draws;
  std::vector<int32_t> pool;
};

Setup setup(int drawCount, int numberMax, int poolSize) {
  Setup s;
  s.draws = randomDraws(drawCount, numberMax, 2024);
  s.pool = NumberRanking::pool(rankNumbers(s.draws, numberMax).ranked, poolSize);
  return s;
}

const KeepRule sixRule{16000, Better::higher, 0, false};

// k = 6 from a pool of 30 over 1000 draws: reference and fast in one go.
void RatioSixOf30(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  const Setup s = setup(1000, 49, 30);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::vector<PlainRow> ref = referenceSearch(s.draws, s.pool, 6, 3, sixRule);
    const auto t1 = std::chrono::steady_clock::now();
    const SearchResult fast = searchCombinations({s.draws, s.pool, 6, 3, sixRule, threads});
    const auto t2 = std::chrono::steady_clock::now();
    const std::vector<PlainRow> got = plainRows(fast.rows, 6);
    const double refSeconds = std::chrono::duration<double>(t1 - t0).count();
    const double fastSeconds = std::chrono::duration<double>(t2 - t1).count();
    state.counters["ref_s"] = refSeconds;
    state.counters["fast_s"] = fastSeconds;
    state.counters["ratio"] = refSeconds / fastSeconds;
    std::printf("k=6 pool=30 draws=1000 threads=%d: reference %.3f s, fast %.4f s, ratio %.0f, "
                "checksum %016llx / %016llx %s\n",
                threads, refSeconds, fastSeconds, refSeconds / fastSeconds,
                static_cast<unsigned long long>(checksum(ref)),
                static_cast<unsigned long long>(checksum(got)), ref == got ? "equal" : "DIFFERENT");
  }
}
BENCHMARK(RatioSixOf30)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond);

// The fast search alone: k from a pool over draws, on `threads` threads.
void FastSearch(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  const int poolSize = static_cast<int>(state.range(1));
  const int drawCount = static_cast<int>(state.range(2));
  const int threads = static_cast<int>(state.range(3));
  const int m = static_cast<int>(state.range(4));
  const Setup s = setup(drawCount, 49, poolSize);
  const KeepRule rule = k == 6 ? sixRule : KeepRule{5000, Better::higher, 0, true};
  uint64_t sum = 0;
  for (auto _ : state) {
    const SearchResult r = searchCombinations({s.draws, s.pool, k, m, rule, threads});
    sum = checksum(plainRows(r.rows, k));
    benchmark::DoNotOptimize(sum);
  }
  state.counters["combos"] = combinationCount(poolSize, k);
  std::printf("k=%d pool=%d draws=%d threads=%d m=%d checksum %016llx\n", k, poolSize, drawCount,
              threads, m, static_cast<unsigned long long>(sum));
}
BENCHMARK(FastSearch)
    ->Args({6, 49, 2000, 2, 3})
    ->Args({6, 49, 2000, 1, 3})
    ->Args({6, 49, 2000, 2, 5})
    ->Args({7, 40, 2000, 2, 3})
    ->Args({8, 36, 2000, 2, 4})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The extension of a full stored list of 5000 seven-number entries.
void Extension(benchmark::State& state) {
  const Setup s = setup(2000, 49, 30);
  const KeepRule rule{5000, Better::higher, 0, true};
  const SearchResult seven = searchCombinations({s.draws, s.pool, 7, 3, rule, 0});
  std::vector<std::vector<int32_t>> entries;
  for (const KeptRow& r : seven.rows) entries.push_back(numbersOf(r.numbers));
  uint64_t sum = 0;
  for (auto _ : state) {
    const SearchResult r = extendStoredList({s.draws, entries, 49, 3, rule});
    sum = checksum(plainRows(r.rows, 8));
    benchmark::DoNotOptimize(sum);
  }
  std::printf("extension of 5000 x 7 over 2000 draws: checksum %016llx\n", static_cast<unsigned long long>(sum));
}
BENCHMARK(Extension)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace numidor::calc

BENCHMARK_MAIN();
