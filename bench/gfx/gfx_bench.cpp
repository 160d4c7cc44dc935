// The main screen's picture turn: the plain way (every frame the whole
// 1200x620 screen cleared, the copy put, the picture turned, the whole window
// presented) against turnPicture (only the part under the picture drawn and
// presented), 361 frames each. Run under a display (xvfb-run) to time the
// window; without one the presents are headless. Each prints a checksum of
// its last frame, which must be the same: a faster path that draws something
// else shows at once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "numidor/widgets/pictures.h"
#include "platform/gfx/gfx.h"

namespace {

constexpr int kW = 1200, kH = 620;
constexpr int kX = 550, kY = 280;  // where the main screen turns its picture

struct Scene {
  gfx::ImageId screen = 0, copy = 0, picture = 0;
};

Scene& scene() {
  static Scene s = [] {
    Scene sc;
    gfx::createContext();
    sc.screen = gfx::openScreen(kW, kH);
    gfx::clear(gfx::rgb(50, 100, 200));
    gfx::fillBox(0, 0, 1039, 23, gfx::rgb(212, 208, 200));  // where the menu bar is
    sc.copy = gfx::copyImage(sc.screen);
    sc.picture = numidor::cropToContent(gfx::loadPng(std::string(NUMIDOR_DATA_DIR) + "/loto1.png"));
    if (sc.picture == 0) {
      std::fprintf(stderr, "loto1.png not found\n");
      std::exit(1);
    }
    gfx::setDestination(sc.screen);
    gfx::StartOptions opt;
    opt.title = "gfx bench";
    opt.exitOnClose = false;
    if (!gfx::start(opt)) std::fprintf(stderr, "no presenter: timing the drawing only\n");
    return sc;
  }();
  return s;
}

std::uint32_t checksum(gfx::ImageId id) {
  std::uint32_t sum = 0;
  gfx::Color* p = gfx::lockPixels(id);
  for (int i = 0; i < kW * kH; ++i) sum = sum * 31 + p[i];
  gfx::unlockPixels(id);
  return sum;
}

void plainTurn(const Scene& s) {
  gfx::setAutoRefresh(false);
  for (int angle = 0; angle <= 360; ++angle) {
    gfx::clear(0);
    numidor::putScreen(s.copy);
    numidor::drawRotated(kX, kY, static_cast<float>(angle), s.picture);
    gfx::refresh();
  }
  gfx::setAutoRefresh(true);
}

void projectTurn(const Scene& s) { numidor::turnPicture(kX, kY, s.copy, s.picture); }

template <void (*turn)(const Scene&)>
void BM_Turn(benchmark::State& state) {
  Scene& s = scene();
  gfx::refresh();
  const auto before = gfx::framesPresented();
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    turn(s);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double turns = double(state.iterations());
  state.counters["ms_a_frame"] = seconds * 1000 / (turns * 361);
  state.counters["frames_shown"] = double(gfx::framesPresented() - before) / turns;
  state.SetLabel(std::string(gfx::isHeadless() ? "headless" : "window") + " checksum " +
                 [&] {
                   char hex[16];
                   std::snprintf(hex, sizeof hex, "%08x", checksum(s.screen));
                   return std::string(hex);
                 }());
}

// The present alone: the whole screen put and shown.
void BM_PutAndPresent(benchmark::State& state) {
  Scene& s = scene();
  gfx::setAutoRefresh(false);
  for (auto _ : state) {
    gfx::putImageScaled(s.copy);
    gfx::refresh();
  }
  gfx::setAutoRefresh(true);
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(gfx::isHeadless() ? "headless" : "window");
}

// Real time: the present waits for the window, which CPU time would not show.
BENCHMARK(BM_PutAndPresent)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_Turn<plainTurn>)->Name("BM_TurnPlain")->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Turn<projectTurn>)->Name("BM_TurnPicture")->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
