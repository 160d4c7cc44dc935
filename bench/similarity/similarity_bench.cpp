// The similarity search, the plain way beside the program's, each case
// printing a checksum that the two ways must share:
// - search: the pairs of the whole delivered Loto+Superloto history for 3, 4
//   and 5 numbers in common (the plain pairwise comparison against the
//   search), checksum of the pairs;
// - section: the whole section on a 5000-draw history, from the answers to
//   the page shown, with the progress pie on a screen: the plain way draws
//   the pie for every first draw as the section once did, the program's way
//   is the section itself. Checksum of the page shown (or of the
//   "Liste trop longue" box).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "common/draw_file.h"
#include "common/encoding.h"
#include "common/synthetic_draws.h"
#include "numidor/combotests/similarity_reference.h"
#include "numidor/combotests/similarity_search.h"
#include "numidor/core/main_screen.h"
#include "numidor/widgets/pie.h"
#include "platform/gfx/gfx.h"

namespace numidor::combotests {
namespace {

using numidor::bench::Checksum;

const DrawHistory& deliveredHistory() {
  static const DrawHistory h = [] {
    DrawHistory loaded;
    loadGameDraws(NUMIDOR_DATA_DIR, Game::superloto, loaded);
    return loaded;
  }();
  return h;
}

const DrawHistory& longHistory() {
  static const DrawHistory h = syntheticHistory(DrawFileKind::loto, 5000, 7);
  return h;
}

std::uint64_t pairsChecksum(const std::vector<SimilarPair>& pairs) {
  Checksum sum;
  for (const SimilarPair& p : pairs) {
    sum.add(p.first).add(p.second);
    for (float v : p.common) sum.add(static_cast<std::int64_t>(v));
  }
  return sum.value();
}

std::uint64_t textChecksum(const std::string& text) {
  Checksum sum;
  for (unsigned char c : text) sum.add(c);
  return sum.value();
}

void search(benchmark::State& st, bool plain) {
  const DrawHistory& h = deliveredHistory();
  const int wanted = static_cast<int>(st.range(0));
  std::vector<SimilarPair> pairs;
  for (auto _ : st) {
    pairs = plain ? reference::plainSimilarPairs(h, 1, h.drawCount, wanted) : findSimilarPairs(h, 1, h.drawCount, wanted);
    benchmark::DoNotOptimize(pairs.data());
  }
  const std::uint64_t sum = pairsChecksum(pairs);
  std::printf("search %s K=%d draws=%d pairs=%zu checksum=%016llx\n", plain ? "plain  " : "program", wanted,
              h.drawCount, pairs.size(), static_cast<unsigned long long>(sum));
  st.counters["pairs"] = static_cast<double>(pairs.size());
}
void BM_SearchPlain(benchmark::State& st) { search(st, true); }
void BM_Search(benchmark::State& st) { search(st, false); }
BENCHMARK(BM_SearchPlain)->DenseRange(3, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search)->DenseRange(3, 5)->Unit(benchmark::kMillisecond);

// A promptkit answering the section's three questions and keeping what it
// was shown last.
struct Answers {
  static std::deque<std::string>& queue() {
    static std::deque<std::string> q;
    return q;
  }
  static std::string& shown() {
    static std::string s;
    return s;
  }
  static const char* inputBox(const char*, const char*, const char*) {
    static std::string answer;
    answer = queue().empty() ? "" : queue().front();
    if (!queue().empty()) queue().pop_front();
    return answer.c_str();
  }
  static std::int32_t msgBox(const char* title, const char*, std::int32_t) {
    shown() = title;
    return 7;
  }
  static std::int32_t htmlBox(std::int32_t, std::int32_t, const char*, const char* html) {
    shown() = html;
    return 1;
  }
};

// The main screen the section draws its pie on.
struct Screen {
  Screen() {
    gfx::createContext();
    gfx::openScreen(mainScreenWidth, mainScreenHeight);
    gfx::setFont(gfx::kDefaultFont);
  }
  ~Screen() { gfx::destroyContext(nullptr); }
};

void section(benchmark::State& st, bool plain) {
  const Screen screen;
  auto n = std::make_unique<Numidor>();
  n->instantWaits = true;
  n->game = gameParams(Game::loto);
  n->history = longHistory();
  n->promptKit.inputBox = &Answers::inputBox;
  n->promptKit.msgBox = &Answers::msgBox;
  n->promptKit.htmlBox = &Answers::htmlBox;
  const int last = n->history.drawCount;
  const int wanted = static_cast<int>(st.range(0));
  for (auto _ : st) {
    if (plain) {
      const auto pie = [](float percent) { drawProgressPie(550, 300, 100, percent, "ppie"); };
      const std::vector<SimilarPair> pairs = reference::plainSimilarPairs(n->history, 1, last, wanted, pie);
      Answers::shown() = static_cast<int>(pairs.size()) >= tooLong ? "Liste trop longue"
                                                                   : utf8ToCp1252(similarityPage(pairs, 1, last));
    } else {
      Answers::queue() = {"1", std::to_string(last), std::to_string(wanted)};
      similaritySearch(*n);
    }
  }
  const std::uint64_t sum = textChecksum(Answers::shown());
  std::printf("section %s K=%d draws=%d shown %zu bytes checksum=%016llx\n", plain ? "plain  " : "program", wanted,
              last, Answers::shown().size(), static_cast<unsigned long long>(sum));
  st.counters["checksum"] = static_cast<double>(sum % 1000000007ull);
}
void BM_SectionPlain(benchmark::State& st) { section(st, true); }
void BM_Section(benchmark::State& st) { section(st, false); }
BENCHMARK(BM_SectionPlain)->DenseRange(3, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Section)->DenseRange(3, 5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace numidor::combotests

BENCHMARK_MAIN();
