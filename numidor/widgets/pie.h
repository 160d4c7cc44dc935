// Small drawing helpers of numidor's screens: the progress pie shown while a
// long computation runs, the linear range mapping of the gradient backgrounds
// and the current folder.
#pragma once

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

// (v - a) / (b - a) x (d - c) + c, rounded once to single precision; nothing
// is clamped, and a == b gives an infinity or NaN.
float mapRange(float v, float a, float b, float c, float d);

// The absolute path of the current folder; empty when it cannot be read.
std::string currentFolder();

}  // namespace numidor
