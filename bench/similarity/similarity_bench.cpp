// The similarity search over the whole delivered Loto+Superloto history
// (every pair of draws), for each count of common numbers. Each case prints
// the number of pairs found and a checksum of the list, so a change that
// alters an answer shows at once.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "common/draw_file.h"
#include "numidor/combotests/similarity_search.h"

namespace numidor::combotests {
namespace {

const DrawHistory& lotoHistory() {
  static const DrawHistory h = [] {
    DrawHistory loaded;
    loadGameDraws(NUMIDOR_DATA_DIR, Game::superloto, loaded);
    return loaded;
  }();
  return h;
}

void wholeHistory(benchmark::State& state) {
  const DrawHistory& h = lotoHistory();
  const int wanted = static_cast<int>(state.range(0));
  std::vector<SimilarPair> pairs;
  for (auto _ : state) {
    pairs = findSimilarPairs(h, 1, h.drawCount, wanted);
    benchmark::DoNotOptimize(pairs.data());
  }
  unsigned long long sum = 0;
  for (const SimilarPair& p : pairs) {
    sum = sum * 31 + static_cast<unsigned long long>(p.first) * 7919u + static_cast<unsigned long long>(p.second);
    for (float v : p.common) sum = sum * 131 + static_cast<unsigned long long>(v);
  }
  std::printf("K=%d draws=%d pairs=%zu checksum=%llu\n", wanted, h.drawCount, pairs.size(), sum);
  state.counters["pairs"] = static_cast<double>(pairs.size());
}
BENCHMARK(wholeHistory)->DenseRange(3, 5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace numidor::combotests

BENCHMARK_MAIN();
