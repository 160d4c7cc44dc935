// latecombo's searches against the plain loops, in the same run.
//
// The ratio cases time the plain reference and the fast search on the same
// input and print both checksums of the rows they produced: equal checksums
// mean the same list. The other cases time the fast paths alone at full size.
//   latecombo_bench                               every case
//   latecombo_bench --benchmark_filter=Fast       the fast searches only
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "bench/bench_support.h"
#include "calculators/common/extension.h"
#include "calculators/common/ranking.h"
#include "calculators/common/reference_search.h"
#include "calculators/common/search.h"
#include "calculators/common/test_draws.h"
#include "calculators/latecombo/latecombo.h"

namespace numidor::calc {
namespace {

uint64_t checksum(const std::vector<PlainRow>& rows) {
  return bench::rowsChecksum(rows, &PlainRow::numbers, &PlainRow::score);
}

struct Setup {
  std::vector<MainNumbers> draws;
  std::vector<int32_t> pool;  // the least frequent numbers first
};

Setup setup(int drawCount, int poolSize) {
  Setup s;
  s.draws = randomDraws(drawCount, 49, 1957);
  s.pool = NumberRanking::pool(rankNumbers(s.draws, 49).lateOrder(), poolSize);
  return s;
}

void report(benchmark::State& state, const char* what, double refSeconds, double fastSeconds,
            const std::vector<PlainRow>& ref, const std::vector<PlainRow>& fast) {
  state.counters["ref_s"] = refSeconds;
  state.counters["fast_s"] = fastSeconds;
  state.counters["ratio"] = refSeconds / fastSeconds;
  std::printf("%s: reference %.3f s, fast %.4f s, ratio %.0f, checksum %016llx / %016llx %s\n", what,
              refSeconds, fastSeconds, refSeconds / fastSeconds,
              static_cast<unsigned long long>(checksum(ref)), static_cast<unsigned long long>(checksum(fast)),
              ref == fast ? "equal" : "DIFFERENT");
}

// k = 6 from a pool of 30 over 1000 draws, the 20000 lowest scores kept.
void RatioSixOf30(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  const int m = static_cast<int>(state.range(1));
  const Setup s = setup(1000, 30);
  const KeepRule rule = lateKeepRule(6, false);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::vector<PlainRow> ref = referenceSearch(s.draws, s.pool, 6, m, rule);
    const double refSeconds = bench::since(t0);
    const auto t1 = std::chrono::steady_clock::now();
    const SearchResult fast = searchCombinations({s.draws, s.pool, 6, m, rule, threads});
    const double fastSeconds = bench::since(t1);
    char what[80];
    std::snprintf(what, sizeof what, "late k=6 pool=30 draws=1000 m=%d threads=%d", m, threads);
    report(state, what, refSeconds, fastSeconds, ref, plainRows(fast.rows, 6));
  }
}
BENCHMARK(RatioSixOf30)->Args({1, 2})->Args({2, 2})->Args({2, 3})->Iterations(1)->Unit(benchmark::kSecond);

// Extension of 500 stored entries of 6 numbers over 1000 draws.
void RatioExtension(benchmark::State& state) {
  const Setup s = setup(1000, 30);
  const SearchResult six = searchCombinations({s.draws, s.pool, 6, 2, lateKeepRule(6, false), 0});
  std::vector<std::vector<int32_t>> entries;
  for (std::size_t i = 0; i < 500; ++i) entries.push_back(numbersOf(six.rows[i].numbers));
  const KeepRule rule = lateKeepRule(7, true);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::vector<PlainRow> ref = referenceExtension(s.draws, entries, 49, 2, rule);
    const double refSeconds = bench::since(t0);
    const auto t1 = std::chrono::steady_clock::now();
    const SearchResult fast = extendStoredList({s.draws, entries, 49, 2, rule});
    const double fastSeconds = bench::since(t1);
    report(state, "late extension 500 x 6 draws=1000 m=2", refSeconds, fastSeconds, ref,
           plainRows(fast.rows, 7));
  }
}
BENCHMARK(RatioExtension)->Iterations(1)->Unit(benchmark::kSecond);

// The fast search alone: k from a pool over draws, on `threads` threads.
void FastSearch(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  const int poolSize = static_cast<int>(state.range(1));
  const int drawCount = static_cast<int>(state.range(2));
  const int threads = static_cast<int>(state.range(3));
  const int m = static_cast<int>(state.range(4));
  const Setup s = setup(drawCount, poolSize);
  const KeepRule rule = lateKeepRule(k, false);
  uint64_t sum = 0;
  for (auto _ : state) {
    const SearchResult r = searchCombinations({s.draws, s.pool, k, m, rule, threads});
    sum = checksum(plainRows(r.rows, k));
    benchmark::DoNotOptimize(sum);
  }
  state.counters["combos/s"] =
      benchmark::Counter(combinationCount(poolSize, k), benchmark::Counter::kIsIterationInvariantRate);
  std::printf("late k=%d pool=%d draws=%d threads=%d m=%d checksum %016llx\n", k, poolSize, drawCount,
              threads, m, static_cast<unsigned long long>(sum));
}
BENCHMARK(FastSearch)
    ->Args({6, 49, 2000, 2, 2})
    ->Args({6, 49, 2000, 2, 3})
    ->Args({6, 49, 2000, 1, 3})
    ->Args({7, 40, 2000, 2, 3})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The extension of a full stored list of 5000 six-number entries over 2000 draws.
void FastExtension(benchmark::State& state) {
  const Setup s = setup(2000, 30);
  const SearchResult six = searchCombinations({s.draws, s.pool, 6, 3, lateKeepRule(6, false), 0});
  std::vector<std::vector<int32_t>> entries;
  for (std::size_t i = 0; i < 5000; ++i) entries.push_back(numbersOf(six.rows[i].numbers));
  uint64_t sum = 0;
  for (auto _ : state) {
    const SearchResult r = extendStoredList({s.draws, entries, 49, 3, lateKeepRule(7, true)});
    sum = checksum(plainRows(r.rows, 7));
    benchmark::DoNotOptimize(sum);
  }
  std::printf("late extension 5000 x 6 draws=2000 m=3 checksum %016llx\n",
              static_cast<unsigned long long>(sum));
}
BENCHMARK(FastExtension)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace numidor::calc

BENCHMARK_MAIN();
