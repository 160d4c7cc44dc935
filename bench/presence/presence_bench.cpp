// presencecalc's search against the plain loops, over the delivered
// Euromillion history, in the same run.
//
// Each ratio case prints the reference's time over the fast search's and a
// checksum of both answers (equal checksums, same answer). The goal cases time
// the fast search alone: 12 numbers from a pool of 40 at every presence rank.
//   presence_bench                            every case
//   presence_bench --benchmark_filter=Goal    the goal cases only
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "bench/bench_support.h"
#include "calculators/presencecalc/presence_reference.h"
#include "calculators/presencecalc/presencecalc.h"
#include "common/game.h"

namespace numidor::calc {
namespace {

const CalcDrawHistory& euroHistory() {
  static const CalcDrawHistory h =
      loadCalcDraws(gameFlags(Game::euro2004), CalcLoaderVariant::standard, NUMIDOR_DATA_DIR);
  return h;
}

PresencePlan plan(int k, int m, int poolSize) {
  const CalcDrawHistory& h = euroHistory();
  CalcParams p;
  p.rangeStart = h.drawCount;
  p.rangeEnd = h.drawCount - 99;  // the ranks above 2 rank over the last 100 draws
  p.presenceRank = m;
  p.poolSize = poolSize;
  p.comboSize = k;
  p.flags = gameFlags(Game::euro2004);
  return planPresence(p, h);
}

uint64_t checksum(const PresenceFound& f) { return bench::Checksum().addAll(f.combo).add(f.presence).value(); }

using bench::since;

// Reference and fast search on one case: k, pool, rank.
void Ratio(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  const int poolSize = static_cast<int>(state.range(1));
  const int m = static_cast<int>(state.range(2));
  const PresencePlan pl = plan(k, m, poolSize);
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    const PresenceFound ref = referencePresenceSearch(pl.draws, pl.pool, k, m);
    const double refSeconds = since(t0);
    t0 = std::chrono::steady_clock::now();
    const PresenceFound fast = presenceSearch({pl.draws, pl.pool, k, m, 1});
    const double fastSeconds = since(t0);
    state.counters["ref_s"] = refSeconds;
    state.counters["fast_s"] = fastSeconds;
    state.counters["ratio"] = refSeconds / fastSeconds;
    std::printf(
        "k=%d pool=%d m=%d draws=%zu: reference %.3f s, fast (1 thread) %.5f s, ratio %.0f, "
        "presence %d, checksum %016llx / %016llx %s\n",
        k, poolSize, m, pl.draws.size(), refSeconds, fastSeconds, refSeconds / fastSeconds, fast.presence,
        static_cast<unsigned long long>(checksum(ref)), static_cast<unsigned long long>(checksum(fast)),
        checksum(ref) == checksum(fast) ? "equal" : "DIFFERENT");
  }
}
BENCHMARK(Ratio)
    ->Args({5, 50, 2})
    ->Args({5, 50, 3})
    ->Args({6, 30, 2})
    ->Args({7, 30, 2})
    ->Args({7, 30, 3})
    ->Args({8, 30, 2})
    ->Args({9, 30, 2})
    ->Args({10, 30, 2})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The goal: 12 numbers from a pool of 40; rank, threads (0: one per core).
void Goal(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  const int threads = static_cast<int>(state.range(1));
  const PresencePlan pl = plan(12, m, 40);
  PresenceFound found;
  for (auto _ : state) {
    found = presenceSearch({pl.draws, pl.pool, 12, m, threads});
    benchmark::DoNotOptimize(found.presence);
  }
  std::printf("k=12 pool=40 m=%d draws=%zu threads=%d: presence %d, checksum %016llx\n", m, pl.draws.size(),
              threads, found.presence, static_cast<unsigned long long>(checksum(found)));
}
BENCHMARK(Goal)->ArgsProduct({{2, 3, 4, 5}, {0, 1}})->UseRealTime()->Unit(benchmark::kMillisecond);

// The goal case at each of the last 300 draws as rangeStart: the slowest and
// the mean search (rank, threads).
void Sweep(benchmark::State& state) {
  const int m = static_cast<int>(state.range(0));
  const int threads = static_cast<int>(state.range(1));
  const CalcDrawHistory& h = euroHistory();
  for (auto _ : state) {
    double slowest = 0, sum = 0;
    int slowestAt = 0;
    uint64_t sums = 0;
    for (int start = h.drawCount - 299; start <= h.drawCount; ++start) {
      CalcParams p;
      p.rangeStart = start;
      p.rangeEnd = start - 99;
      p.presenceRank = m;
      p.poolSize = 40;
      p.comboSize = 12;
      const PresencePlan pl = planPresence(p, h);
      const auto t0 = std::chrono::steady_clock::now();
      const PresenceFound f = presenceSearch({pl.draws, pl.pool, 12, m, threads});
      const double s = since(t0);
      sums += checksum(f);
      sum += s;
      if (s > slowest) {
        slowest = s;
        slowestAt = start;
      }
    }
    state.counters["slowest_s"] = slowest;
    state.counters["mean_s"] = sum / 300;
    std::printf(
        "k=12 pool=40 m=%d threads=%d, rangeStart last-299..last: slowest %.3f s (at %d), mean %.4f s, "
        "checksum %016llx\n",
        m, threads, slowest, slowestAt, sum / 300, static_cast<unsigned long long>(sums));
  }
}
BENCHMARK(Sweep)->ArgsProduct({{2, 3}, {1, 0}})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace numidor::calc

BENCHMARK_MAIN();
