// Small drawing helpers of numidor's screens: the progress pie shown while a
// long computation runs, the linear range mapping of the gradient backgrounds
// and the current folder.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace numidor {

// Angles of the done sector, in radians as the arc operation takes them.
struct PieAngles {
  float start = 0;
  float end = 0;
};

// The done sector of a clamped percentage: it begins at 12 o'clock and runs
// clockwise over 3.599 degrees a percent plus 0.1 degree.
PieAngles pieAngles(float percent);

// The label drawn on the pie: a blank, the whole percent (clamped to 0..100,
// rounded down) and "%".
std::string pieLabel(float percent);

// Draws the pie centred on (x, y) on the current destination in its current
// font and text colour, with `percent` done. Only the style "ppie" draws; it
// leaves the destination in the transparent text mode.
void drawProgressPie(float x, float y, float diameter, float percent, std::string_view style);

// When a long computation redraws its pie: drawing it costs more than many
// steps of the work it shows, so it is drawn when its value changed and the
// last drawing is at least `interval` old (the first value is always drawn).
class PieThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds interval{30};
  bool due(float percent, Clock::time_point now);

 private:
  bool drawn_ = false;
  float percent_ = 0;
  Clock::time_point at_{};
};

// The progress pie of the long sections at (550, 300), diameter 100, drawn
// through a PieThrottle; the window is refreshed after it when it is not
// refreshed on its own. Nothing is drawn without a screen.
std::function<void(float percent)> progressPie();

// (v - a) / (b - a) x (d - c) + c, rounded once to single precision; nothing
// is clamped, and a == b gives an infinity or NaN.
float mapRange(float v, float a, float b, float c, float d);

// The absolute path of the current folder; empty when it cannot be read.
std::string currentFolder();

}  // namespace numidor
