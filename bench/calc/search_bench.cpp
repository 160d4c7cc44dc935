// The fast combination search against the plain reference and against the
// bound (bound_kernel.h), in the same run.
//
// Each case prints the times and a checksum of what each produced: equal
// checksums mean the same list (the same kept scores for the bound, which
// keeps no numbers). A case whose checksums differ ends the program.
//   calc_search_bench                               every case
//   calc_search_bench --benchmark_filter=Bound      the search beside the bound
//   calc_search_bench --benchmark_filter=Fast       the fast searches only
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "bench/bench_support.h"
#include "bench/calc/bound_kernel.h"
#include "calculators/common/extension.h"
#include "calculators/common/ranking.h"
#include "calculators/common/reference_search.h"
#include "calculators/common/search.h"
#include "calculators/common/test_draws.h"
#include "calculators/latecombo/latecombo.h"

namespace numidor::calc {
namespace {

uint64_t checksum(const std::vector<PlainRow>& rows) {
  return numidor::bench::rowsChecksum(rows, &PlainRow::numbers, &PlainRow::score);
}

struct Setup {
  std::vector<MainNumbers> draws;
  std::vector<int32_t> pool;
};

// Seeded draws and the pool bestcombo takes from them (latecombo's when `late`).
Setup setup(int drawCount, int numberMax, int poolSize, bool late = false) {
  Setup s;
  s.draws = randomDraws(drawCount, numberMax, 2024);
  const NumberRanking ranking = rankNumbers(s.draws, numberMax);
  s.pool = NumberRanking::pool(late ? ranking.lateOrder() : ranking.ranked, poolSize);
  return s;
}

const KeepRule sixRule{16000, Better::higher, 0, false};

uint64_t scoresChecksum(const std::vector<int32_t>& scores) {
  return numidor::bench::Checksum().addAll(scores).value();
}

std::vector<int32_t> scoresOf(const std::vector<KeptRow>& rows) {
  std::vector<int32_t> out;
  for (const KeptRow& r : rows) out.push_back(r.score);
  return out;
}

// Processor seconds of every thread of the process so far: with other work on
// the machine, a fairer figure than elapsed time for several threads.
double processorSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void requireEqual(const char* what, uint64_t a, uint64_t b) {
  if (a == b) return;
  std::fprintf(stderr, "%s: checksums differ (%016llx / %016llx)\n", what, static_cast<unsigned long long>(a),
               static_cast<unsigned long long>(b));
  std::exit(1);
}

// The search, the bound and the plain loop on the same seeded draws and rule:
// k from a pool over draws, bestcombo's rule (game 0) or latecombo's (1), on
// `threads` threads (0: all the process may use). The search and the bound
// take turns, each timed in every iteration, and the best time of each counts.
// The plain loop (one thread cases) is timed on the combinations of the first
// pool numbers and its time for all of them estimated from that (it would take
// hours); the small cases run it whole (Plain) and hold its list against the
// search's.
void Bound(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  const int poolSize = static_cast<int>(state.range(1));
  const int drawCount = static_cast<int>(state.range(2));
  const int threads = static_cast<int>(state.range(3));
  const bool late = state.range(4) == 1;
  if (!bench::boundKernelRuns()) {
    state.SkipWithError("the bound needs AVX-512 with the vector popcount");
    return;
  }
  const int m = 3;
  const auto [draws, pool] = setup(drawCount, 49, poolSize, late);
  const KeepRule rule = late ? lateKeepRule(k, false) : k == 6 ? sixRule : KeepRule{5000, Better::higher, 0, true};
  const int boundThreads = threads > 0 ? threads : threadCount(0);

  double searchBest = 1e30, boundBest = 1e30, searchCpu = 1e30, boundCpu = 1e30;
  uint64_t searchSum = 0, boundSum = 0;
  for (auto _ : state) {
    const double c0 = processorSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    const SearchResult r = searchCombinations({draws, pool, k, m, rule, threads});
    const double searchSeconds = numidor::bench::since(t0);
    const double c1 = processorSeconds();
    const auto t1 = std::chrono::steady_clock::now();
    const std::vector<int32_t> b = bench::boundKeptScores(draws, pool, k, m, rule, boundThreads);
    const double boundSeconds = numidor::bench::since(t1);
    const double c2 = processorSeconds();
    searchBest = std::min(searchBest, searchSeconds);
    boundBest = std::min(boundBest, boundSeconds);
    searchCpu = std::min(searchCpu, c1 - c0);
    boundCpu = std::min(boundCpu, c2 - c1);
    searchSum = scoresChecksum(scoresOf(r.rows));
    boundSum = scoresChecksum(b);
    state.SetIterationTime(searchSeconds);
  }
  char what[120];
  std::snprintf(what, sizeof what, "%s k=%d pool=%d draws=%d threads=%d", late ? "late" : "best", k, poolSize,
                drawCount, threads > 0 ? threads : boundThreads);
  requireEqual(what, searchSum, boundSum);

  // The plain loop on the first numbers of the pool, enough for ten tables'
  // worth of combinations (so that filling its table weighs as little as in
  // the whole run); one thread only, as it runs.
  double plainSeconds = 0;
  if (threads == 1) {
    int sample = k;
    while (sample < poolSize && combinationCount(sample, k) < 10.0 * rule.capacity) ++sample;
    const std::vector<int32_t> few(pool.begin(), pool.begin() + sample);
    const auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(referenceSearch(draws, few, k, m, rule));
    plainSeconds = numidor::bench::since(t2) / combinationCount(sample, k) * combinationCount(poolSize, k);
  }

  state.counters["search_s"] = searchBest;
  state.counters["bound_s"] = boundBest;
  state.counters["ratio"] = searchBest / boundBest;
  state.counters["plain_s"] = plainSeconds;
  state.counters["search_cpu_s"] = searchCpu;
  state.counters["bound_cpu_s"] = boundCpu;
  std::printf("%s: search %.4f s, bound %.4f s, ratio %.2f (processor time %.3f / %.3f s)", what, searchBest,
              boundBest, searchBest / boundBest, searchCpu, boundCpu);
  if (plainSeconds > 0) std::printf(", plain ~%.0f s (%.0fx)", plainSeconds, plainSeconds / searchBest);
  std::printf(", kept scores %016llx equal\n", static_cast<unsigned long long>(searchSum));
}
// k, pool, draws, threads (0: all), game (0 bestcombo, 1 latecombo); more
// turns for the short searches, whose best time a busy machine blurs more.
BENCHMARK(Bound)
    ->ArgsProduct({{6}, {49}, {2575, 5000}, {1, 0}, {0, 1}})
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(Bound)
    ->ArgsProduct({{8}, {46}, {2575, 5000}, {1, 0}, {0, 1}})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
// The long wait a player knows: k = 12 from 46 numbers, every thread.
BENCHMARK(Bound)->Args({12, 46, 2575, 0, 0})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The three on a size the plain loop runs whole: equal lists, equal kept scores.
void Plain(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  const bool late = state.range(1) == 1;
  const int k = 6, m = 3;
  const auto [draws, pool] = setup(1000, 49, 30, late);
  const KeepRule rule = late ? lateKeepRule(k, false) : sixRule;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const std::vector<PlainRow> ref = referenceSearch(draws, pool, k, m, rule);
    const double plainSeconds = numidor::bench::since(t0);
    const auto t1 = std::chrono::steady_clock::now();
    const SearchResult fast = searchCombinations({draws, pool, k, m, rule, threads});
    const double searchSeconds = numidor::bench::since(t1);
    std::vector<int32_t> bound;
    double boundSeconds = 0;
    if (bench::boundKernelRuns()) {
      const auto t2 = std::chrono::steady_clock::now();
      bound = bench::boundKeptScores(draws, pool, k, m, rule, threads > 0 ? threads : threadCount(0));
      boundSeconds = numidor::bench::since(t2);
    }
    const std::vector<PlainRow> got = plainRows(fast.rows, k);
    char what[80];
    std::snprintf(what, sizeof what, "%s k=6 pool=30 draws=1000 threads=%d", late ? "late" : "best", threads);
    requireEqual(what, checksum(ref), checksum(got));
    std::vector<int32_t> refScores;
    for (const PlainRow& r : ref) refScores.push_back(r.score);
    if (!bound.empty()) requireEqual(what, scoresChecksum(refScores), scoresChecksum(bound));
    state.counters["plain_s"] = plainSeconds;
    state.counters["search_s"] = searchSeconds;
    state.counters["bound_s"] = boundSeconds;
    std::printf("%s: plain %.3f s, search %.4f s, bound %.4f s, plain/search %.0f, search/bound %.2f, "
                "checksum %016llx equal\n",
                what, plainSeconds, searchSeconds, boundSeconds, plainSeconds / searchSeconds,
                boundSeconds > 0 ? searchSeconds / boundSeconds : 0.0, static_cast<unsigned long long>(checksum(ref)));
  }
}
BENCHMARK(Plain)->ArgsProduct({{1}, {0, 1}})->Iterations(1)->Unit(benchmark::kSecond);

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

// Each version of the kernels the processor runs, on one thread.
void Kernel(benchmark::State& state) {
  const LeafKernel kernel = static_cast<LeafKernel>(state.range(0));
  const int drawCount = static_cast<int>(state.range(1));
  if (!leafKernelAvailable(kernel)) {
    state.SkipWithError("the processor lacks this kernel's instructions");
    return;
  }
  const Setup s = setup(drawCount, 49, 49);
  uint64_t sum = 0;
  for (auto _ : state) {
    SearchSpec task{s.draws, s.pool, 6, 3, sixRule, 1, kernel};
    sum = checksum(plainRows(searchCombinations(task).rows, 6));
  }
  state.SetLabel(leafKernelName(kernel));
  std::printf("%s k=6 pool=49 draws=%d checksum %016llx\n", leafKernelName(kernel), drawCount,
              static_cast<unsigned long long>(sum));
}
BENCHMARK(Kernel)
    ->ArgsProduct({{static_cast<int>(LeafKernel::generic), static_cast<int>(LeafKernel::popcnt),
                    static_cast<int>(LeafKernel::avx2), static_cast<int>(LeafKernel::avx512)},
                   {2575}})
    ->Unit(benchmark::kMillisecond);

// Searches around the size below which one thread is faster than several:
// threads 1, 2 and 0 (what the search picks for itself).
void SmallSearch(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  const int poolSize = static_cast<int>(state.range(1));
  const int drawCount = static_cast<int>(state.range(2));
  const int threads = static_cast<int>(state.range(3));
  const Setup s = setup(drawCount, 49, poolSize);
  const KeepRule rule = k == 6 ? sixRule : KeepRule{5000, Better::higher, 0, true};
  for (auto _ : state) benchmark::DoNotOptimize(searchCombinations({s.draws, s.pool, k, 3, rule, threads}));
  state.counters["threads"] = searchThreads(threads, poolSize, k, drawCount);
  state.counters["work"] = combinationCount(poolSize, k) * ((drawCount + 511) / 512);
}
BENCHMARK(SmallSearch)
    ->ArgsProduct({{6}, {24, 30, 36}, {1000, 2575}, {1, 2, 0}})
    ->ArgsProduct({{8}, {20, 24}, {1000, 2575}, {1, 2, 0}})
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
