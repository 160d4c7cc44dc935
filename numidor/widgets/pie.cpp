// Progress pie, range mapping and current folder.
#include "numidor/widgets/pie.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/gfx/gfx.h"

namespace numidor {

namespace {

// The pie's own constants: slightly off the exact values, which shapes the
// sector (3.599 degrees a percent leaves 0.1 degree at 0 % and a full disc at
// 100 %).
constexpr double kDegreesPerPercent = 3.599;
constexpr double kFullTurn = 359.9;
constexpr double kRadiansPerDegree = 0.0174533;
constexpr float kEndAngle = 1.570797f;

constexpr gfx::Color kOuterRing = gfx::rgb(0, 0, 0);
constexpr gfx::Color kInnerRing = gfx::rgb(255, 255, 255);
constexpr gfx::Color kDone = gfx::rgb(80, 80, 160);
constexpr gfx::Color kRemaining = gfx::rgb(120, 120, 120);

// Strict comparisons: NaN is taken as 0 so the label stays a number.
float clampPercent(float percent) {
  if (std::isnan(percent)) return 0;
  if (percent > 100) return 100;
  if (percent < 0) return 0;
  return percent;
}

int nearestPixel(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

PieAngles pieAngles(float percent) {
  using Ext = long double;  // each step in extended precision, stored single
  const float p = clampPercent(percent);
  const float sweep = static_cast<float>(Ext(p) * Ext(kDegreesPerPercent));
  float deg = static_cast<float>(Ext(kFullTurn) - Ext(sweep));
  if (deg > 270) {
    deg = static_cast<float>(Ext(deg) - 270);
  } else {
    deg = static_cast<float>(Ext(deg) + 90);
  }
  return {static_cast<float>(Ext(deg) * Ext(kRadiansPerDegree)), kEndAngle};
}

std::string pieLabel(float percent) {
  const int whole = static_cast<int>(std::floor(clampPercent(percent)));
  return " " + std::to_string(whole) + "%";
}

void drawProgressPie(float x, float y, float diameter, float percent, std::string_view style) {
  const std::string label = pieLabel(percent);
  if (style != "ppie") return;
  const PieAngles angles = pieAngles(percent);
  const float radius = static_cast<float>(diameter / 2.0L);
  gfx::circle(x, y, radius, kOuterRing);
  gfx::circle(x, y, static_cast<float>(radius - 1.0L), kInnerRing);
  // Rings half a pixel apart fill the disc from the centre out; the label is
  // drawn again over every ring.
  const float bound = static_cast<float>(diameter - 4.0L);
  const int labelX = nearestPixel(x - 18.0);
  const int labelY = nearestPixel(y - 7.0);
  for (float g = 0; g <= bound; g += 1) {
    const double r = g / 2.0;
    gfx::arc(x, y, r, angles.start, angles.end, kDone);
    gfx::arc(x, y, r, angles.end, angles.start, kRemaining);
    gfx::setTextMode(gfx::TextMode::Transparent);
    gfx::drawText(labelX, labelY, label);
  }
}

bool PieThrottle::due(float percent, Clock::time_point now) {
  if (drawn_ && (percent == percent_ || now - at_ < interval)) return false;
  drawn_ = true;
  percent_ = percent;
  at_ = now;
  return true;
}

std::function<void(float)> progressPie() {
  auto throttle = std::make_shared<PieThrottle>();
  return [throttle](float percent) {
    if (gfx::screen() == 0 || !throttle->due(percent, PieThrottle::Clock::now())) return;
    drawProgressPie(550, 300, 100, percent, "ppie");
    if (gfx::isStarted() && !gfx::autoRefresh()) gfx::refresh();
  };
}

float mapRange(float v, float a, float b, float c, float d) {
  using Ext = long double;
  return static_cast<float>((Ext(v) - Ext(a)) / (Ext(b) - Ext(a)) * (Ext(d) - Ext(c)) + Ext(c));
}

std::string currentFolder() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::current_path(error);
  if (error) return {};
  return folder.string();
}

}  // namespace numidor
