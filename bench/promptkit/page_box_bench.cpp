// How long promptkit's page box takes from the call to the page on screen,
// for the first page of a process (the web engine starts then) and for
// later ones, the largest report pages (the statistics table, the table of
// outputs on 5000 draws) against a one-line page as the reference.
//
// Needs an X display: xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/promptkit/page_box_bench
// The time is taken by a watcher on its own X connection: from the call to
// the first moment the window shows the page's colour in its top-left
// margin; then it closes the box with the close box.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "common/draw_file.h"
#include "common/encoding.h"
#include "common/game.h"
#include "common/synthetic_draws.h"
#include "numidor/core/report.h"
#include "numidor/lists/draw_lists.h"
#include "numidor/stats/stats_table.h"
#include "platform/library.h"
#include "promptkit/promptkit.h"
// Last: Xlib's macros clash with the headers above.
#include "tests/e2e/numidor/numidor_window.h"

namespace {

using Clock = std::chrono::steady_clock;

HtmlBoxFn htmlBox() {
  static HtmlBoxFn fn = [] {
    const auto library = numidor::loadLibrary(std::string(NUMIDOR_DIST_DIR) + "/promptkit.so");
    return reinterpret_cast<HtmlBoxFn>(numidor::findEntry(library.handle, "HtmlBox"));
  }();
  return fn;
}

// Closes the box titled `title` once its page is drawn; the moment it saw it.
class Watcher {
 public:
  explicit Watcher(std::string title) : title_(std::move(title)) {
    thread_ = std::thread([this] { run(); });
  }
  ~Watcher() {
    if (thread_.joinable()) thread_.join();
  }
  Clock::time_point shown() {
    thread_.join();
    return shown_;
  }

 private:
  void run() {
    numidor::e2e::Screen screen;
    Window w = 0;
    while ((w = screen.find(title_)) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    while (screen.pixel(w, 3, 3) != 0xdde2b0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    shown_ = Clock::now();
    screen.closeBox(w);
  }

  std::string title_;
  Clock::time_point shown_;
  std::thread thread_;
};

// One page shown and closed per iteration; the time is the call to the page on screen.
void showPage(benchmark::State& state, int width, int height, const std::string& page) {
  const std::string bytes = numidor::utf8ToCp1252(page);
  for (auto _ : state) {
    Watcher watcher("Mesure");
    const auto start = Clock::now();
    const int result = htmlBox()(width, height, "Mesure", bytes.c_str());
    const auto shown = watcher.shown();
    if (result != 1) state.SkipWithError("no page box");
    state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
  }
  state.counters["page_kB"] = static_cast<double>(bytes.size()) / 1000.0;
}

std::string oneLinePage() {
  return numidor::reportHead(numidor::PageHead::report) + numidor::pageTitle("Mesure") + "Une ligne.<br>";
}

const numidor::DrawHistory& history(numidor::DrawFileKind kind) {
  static const numidor::DrawHistory euro = numidor::syntheticHistory(numidor::DrawFileKind::euro, 5000, 17);
  static const numidor::DrawHistory superloto =
      numidor::syntheticHistory(numidor::DrawFileKind::superloto, 5000, 17);
  return kind == numidor::DrawFileKind::euro ? euro : superloto;
}

// Runs first: the process's first page box, which starts GTK and the web engine.
void BM_FirstPage(benchmark::State& state) { showPage(state, 800, 600, oneLinePage()); }

// The reference for the later pages: a one-line page once the engine runs.
void BM_LaterOneLinePage(benchmark::State& state) { showPage(state, 800, 600, oneLinePage()); }

void BM_LaterStatsTable(benchmark::State& state) {
  const auto& h = history(numidor::DrawFileKind::euro);
  const auto game = numidor::gameParams(numidor::Game::euro);
  const auto rows = numidor::stats::statsRows(h, game, 1, h.drawCount);
  showPage(state, 1000, 800, numidor::stats::statsTablePage(numidor::stats::sortStatsRows(rows, "Numéro", "")));
}

void BM_LaterOutputTable(benchmark::State& state) {
  const bool euro = state.range(0) == 1;
  const auto& h = history(euro ? numidor::DrawFileKind::euro : numidor::DrawFileKind::superloto);
  const auto game = numidor::gameParams(euro ? numidor::Game::euro : numidor::Game::superloto);
  showPage(state, 1400, 800, numidor::lists::outputTablePage(h, game));
  state.SetLabel(euro ? "euro" : "superloto");
}

BENCHMARK(BM_FirstPage)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterOneLinePage)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterStatsTable)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterOutputTable)->Arg(1)->Arg(0)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
