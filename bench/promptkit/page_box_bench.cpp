// How long promptkit's page box takes from the call to the page on screen,
// for the first page of a process (the web engine starts then) and for
// later ones, the largest report pages (the statistics table, the table of
// outputs on 5000 draws) against a one-line page as the reference; and how
// long it takes from the close to the return, at rest and right after the
// pointer crossed the page (the engine still drawing), against the text box,
// which has no web engine, as the reference.
//
// Needs an X display: xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/promptkit/page_box_bench
// With --busy every other core runs a busy loop for the whole run (a
// loaded machine). The times are taken by a watcher on its own X
// connection: from the call to the first moment the window shows the page's
// colour in its top-left margin; from its close request to the return.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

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

void* promptkit() {
  static void* handle = numidor::loadLibrary(std::string(NUMIDOR_DIST_DIR) + "/promptkit.so").handle;
  return handle;
}

HtmlBoxFn htmlBox() { return reinterpret_cast<HtmlBoxFn>(numidor::findEntry(promptkit(), "HtmlBox")); }
TextBoxFn textBox() { return reinterpret_cast<TextBoxFn>(numidor::findEntry(promptkit(), "TextBox")); }

// What the watcher does once the box shows: close it at once, close it
// after a rest, or move the pointer over it and close it right away.
enum class Close { atOnce, atRest, afterPointer };

// Closes the box titled `title` once it shows `colour` at its top-left (0:
// once it is on screen);
// the moments it saw it and sent the close request.
class Watcher {
 public:
  Watcher(std::string title, Close how, std::uint32_t colour = 0xdde2b0)
      : title_(std::move(title)), how_(how), colour_(colour) {
    thread_ = std::thread([this] { run(); });
  }
  ~Watcher() {
    if (thread_.joinable()) thread_.join();
  }
  Clock::time_point shown() {
    thread_.join();
    return shown_;
  }
  Clock::time_point closed() {
    if (thread_.joinable()) thread_.join();
    return closed_;
  }

 private:
  void run() {
    numidor::e2e::Screen& screen = screen_;
    Window w = 0;
    while ((w = screen.find(title_)) == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    while (colour_ != 0 && screen.pixel(w, 3, 3) != colour_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    shown_ = Clock::now();
    if (how_ == Close::atRest) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (how_ == Close::afterPointer) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      for (const char* x : {"100", "300", "500"}) {
        numidor::e2e::shell("xdotool mousemove --window " + std::to_string(w) + " " + x + " 200");
      }
    }
    closed_ = Clock::now();
    screen.closeBox(w);
  }

  std::string title_;
  Close how_;
  std::uint32_t colour_;
  Clock::time_point shown_;
  Clock::time_point closed_;
  // Opened before the box starts, on the caller's thread: Xlib opens a
  // connection under a process-wide lock that GTK's first set-up waits for
  // while it holds the server grabbed.
  numidor::e2e::Screen screen_;
  std::thread thread_;
};

// One page shown and closed per iteration; the time is the call to the page on screen.
void showPage(benchmark::State& state, int width, int height, const std::string& page) {
  const std::string bytes = numidor::utf8ToCp1252(page);
  for (auto _ : state) {
    Watcher watcher("Mesure", Close::atOnce);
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

// From the close request to the return of the call.
void closeToReturn(benchmark::State& state, Close how) {
  const std::string page = numidor::utf8ToCp1252(oneLinePage());
  for (auto _ : state) {
    Watcher watcher("Retour", how);
    const int result = htmlBox()(800, 600, "Retour", page.c_str());
    const auto returned = Clock::now();
    if (result != 1) state.SkipWithError("no page box");
    state.SetIterationTime(std::chrono::duration<double>(returned - watcher.closed()).count());
  }
}

void BM_CloseToReturnAtRest(benchmark::State& state) { closeToReturn(state, Close::atRest); }
void BM_CloseToReturnAfterPointer(benchmark::State& state) { closeToReturn(state, Close::afterPointer); }

// The reference: the text box, a plain window with no web engine.
void BM_CloseToReturnTextBox(benchmark::State& state) {
  for (auto _ : state) {
    Watcher watcher("Texte", Close::atRest, 0);
    textBox()(800, 600, "Texte", "");
    const auto returned = Clock::now();
    state.SetIterationTime(std::chrono::duration<double>(returned - watcher.closed()).count());
  }
}

BENCHMARK(BM_FirstPage)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterOneLinePage)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterStatsTable)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaterOutputTable)->Arg(1)->Arg(0)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseToReturnTextBox)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseToReturnAtRest)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseToReturnAfterPointer)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every core but one spins until the run ends.
std::atomic<bool> running{true};
std::vector<std::thread> busyLoops() {
  std::vector<std::thread> loops;
  const unsigned cores = std::thread::hardware_concurrency();
  for (unsigned i = 1; i < cores; ++i) {
    loops.emplace_back([] {
      volatile std::uint64_t spin = 0;
      while (running.load(std::memory_order_relaxed)) spin = spin + 1;
    });
  }
  return loops;
}

}  // namespace

int main(int argc, char** argv) {
  bool busy = false;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--busy") == 0) {
      busy = true;
    } else {
      args.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  std::vector<std::thread> loops;
  if (busy) loops = busyLoops();
  benchmark::AddCustomContext("machine", busy ? "every other core busy" : "as it is");
  benchmark::RunSpecifiedBenchmarks();
  running = false;
  for (std::thread& loop : loops) loop.join();
  benchmark::Shutdown();
  return 0;
}
