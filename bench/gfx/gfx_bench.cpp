// The main screen's animation: a full 1200x620 put, a picture turned by two
// mapped triangles, and the present. Run under a display (xvfb-run) to time
// the window; without one the presents are headless. Prints a checksum of
// the last frame so that a faster path that draws something else shows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/gfx/gfx.h"

namespace {

constexpr int kW = 1200, kH = 620;

struct Scene {
  gfx::ImageId screen = 0, copy = 0, picture = 0;
};

Scene& scene() {
  static Scene s = [] {
    Scene sc;
    gfx::createContext();
    sc.screen = gfx::openScreen(kW, kH);
    gfx::clear(gfx::rgb(50, 100, 200));
    for (int y = 0; y < 24; ++y) gfx::line(0, y, 1039, y, gfx::rgb(212, 208, 200));
    sc.copy = gfx::copyImage(sc.screen);
    sc.picture = gfx::createImage(300, 260);
    gfx::setDestination(sc.picture);
    for (int y = 0; y < 260; ++y)
      for (int x = 0; x < 300; ++x)
        gfx::pset(x, y, (x - 150) * (x - 150) + (y - 130) * (y - 130) < 120 * 120 ? gfx::rgb(x, y, 128) : 0);
    gfx::setDestination(sc.screen);
    gfx::StartOptions opt;
    opt.title = "gfx bench";
    opt.exitOnClose = false;
    if (!gfx::start(opt)) std::fprintf(stderr, "no presenter: timing the drawing only\n");
    gfx::setAutoRefresh(false);
    return sc;
  }();
  return s;
}

void drawTurned(gfx::ImageId pic, int cx, int cy, double degrees) {
  int w = gfx::imageWidth(pic), h = gfx::imageHeight(pic), px = w / 2, py = h / 2;
  double r = -degrees / 57.29578, s = std::sin(r), c = std::cos(r);
  auto at = [&](double x, double y) { return gfx::Vec2{x * c - y * s + cx, x * s + y * c + cy}; };
  gfx::Vec2 c0 = at(-px, -py), c1 = at(-px, h - py - 1), c2 = at(w - px - 1, h - py - 1), c3 = at(w - px - 1, -py);
  gfx::mapTriangle(pic, {0, 0}, {0, double(h - 1)}, {double(w - 1), double(h - 1)}, c0, c1, c2);
  gfx::mapTriangle(pic, {0, 0}, {double(w - 1), 0}, {double(w - 1), double(h - 1)}, c0, c3, c2);
}

std::uint32_t checksum(gfx::ImageId id) {
  std::uint32_t sum = 0;
  gfx::Color* p = gfx::lockPixels(id);
  for (int i = 0; i < kW * kH; ++i) sum = sum * 31 + p[i];
  gfx::unlockPixels(id);
  return sum;
}

void BM_PutAndPresent(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    gfx::putImageScaled(s.copy);
    gfx::refresh();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(gfx::isHeadless() ? "headless" : "window");
}

void BM_AnimationFrame(benchmark::State& state) {
  Scene& s = scene();
  int frame = 0;
  for (auto _ : state) {
    gfx::putImageScaled(s.copy);
    drawTurned(s.picture, 550, 330, frame % 361);
    gfx::refresh();
    ++frame;
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(gfx::isHeadless() ? "headless" : "window");
}

void BM_AnimationChecksum(benchmark::State& state) {
  Scene& s = scene();
  std::uint32_t sum = 0;
  for (auto _ : state) {
    for (int a = 0; a <= 360; ++a) {
      gfx::putImageScaled(s.copy);
      drawTurned(s.picture, 550, 330, a);
    }
    sum = checksum(s.screen);
  }
  std::printf("checksum of the last of 361 frames: %08x\n", sum);
}

// Real time: the present waits for the window, which CPU time would not show.
BENCHMARK(BM_PutAndPresent)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_AnimationFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_AnimationChecksum)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
