// Study of one value over the whole history (a main number, a star or a
// chance number): the draws it came out in and its longest stretch between
// two outings; and the gap curve of a main number over an interval of draws,
// drawn on the raster layer.
#pragma once

#include <string>
#include <vector>

#include "common/draw_file.h"
#include "common/game.h"

namespace numidor::stats {

enum class StudyKind { number, star, chance };

struct Study {
  std::vector<int> outings;  // draws holding the value, increasing
  // Largest difference between successive outings, counting from draw 0
  // (so the wait for the first outing counts); the oldest among equals.
  int longestStretch = 0;
  int stretchFrom = 0;
  int stretchTo = 0;
};

// Balls 1 to 5 for a number, 6 to 5 + extraCount for a star or chance number.
Study studyValue(const DrawHistory& history, const GameParams& game, StudyKind kind, int value);

std::string studyPage(const Study& study, StudyKind kind, int value);

// Gap of main number `number` as of every draw first..last (first >= 0;
// draw 0 gives 0).
std::vector<int> gapSeries(const DrawHistory& history, int number, int first, int last);

struct GapCurve {
  int number = 0;
  int start = 0;  // first draw shown (end - length)
  int end = 0;
  int length = 0;
  std::vector<int> gaps;  // gaps[i] = gap as of draw start + i, i = 0..length
};

GapCurve makeGapCurve(const DrawHistory& history, int number, int end, int length);

// Size of the curve's screen.
inline constexpr int curveWidth = 960;
inline constexpr int curveHeight = 640;

// Draws the curve on the current destination image (curveWidth x
// curveHeight): blue background, titles in the 8x16 font, red axes and
// ticks, the gap as a staircase in green.
void drawGapCurve(const GapCurve& curve);

}  // namespace numidor::stats
