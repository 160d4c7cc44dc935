/*
 * Plots the hits per draw of one forecast over the last draws of its interval, with moving
 * averages and the expected number of hits. responseCurve asks for a length, curveData reads the
 * hits back from the history texts in ForecastState, and drawResponseCurve scales a window to them
 * and draws. The texts of the slot must therefore be filled by a back-test beforehand. The hit and
 * average series run from index 1 to the length, with cell 0 left at 0.
 */
#include "numidor/forecasts/response_curve.h"

#include <algorithm>

#include "common/num_text.h"
#include "numidor/core/conventions.h"
#include "platform/gfx/gfx.h"

namespace numidor::forecasts {

namespace {

const gfx::Color avg10Colour = gfx::rgb(199, 247, 9);
const gfx::Color expectColour = gfx::rgb(255, 0, 0);
const gfx::Color hitsColour = gfx::rgb(13, 242, 104);
const gfx::Color avg25Colour = gfx::rgb(217, 50, 235);
const gfx::Color backColour = gfx::rgb(0, 0, 255);
const gfx::Color defaultColour = gfx::rgb(255, 255, 255);

// The average at an index covers the values before it and not its own: with width 10, hits 1 to 10
// give cell 11. The first cells up to the width stay 0, and so does everything when the length
// does not exceed the width.
std::vector<float> movingAverage(const std::vector<float>& hits, int length, int width) {
  std::vector<float> avg(static_cast<std::size_t>(length) + 1, 0.0f);
  for (int j = 1; j <= length - width; ++j) {
    float sum = 0;
    for (int i = j; i < j + width; ++i) sum += hits[static_cast<std::size_t>(i)];
    avg[static_cast<std::size_t>(j + width)] = sum / static_cast<float>(width);
  }
  return avg;
}

// Each value holds over the half unit on either side of its index: a
// staircase from x = 0 to x = N.
void staircase(const std::vector<float>& values, gfx::Color c) {
  if (values.empty()) return;
  const int length = static_cast<int>(values.size()) - 1;
  gfx::plotPoint(0, values[0], c);
  gfx::plotMoveTo(0, values[0]);
  for (int i = 1; i <= length; ++i) {
    // The step falls midway between two indices: the first line runs level to the edge, the second
    // goes up or down there. Value 3 thus spans 2.5 to 3.5.
    const double edge = i - 0.5;
    gfx::plotLineTo(edge, values[static_cast<std::size_t>(i - 1)], c);
    gfx::plotLineTo(edge, values[static_cast<std::size_t>(i)], c);
  }
  gfx::plotLineTo(length, values[static_cast<std::size_t>(length)], c);
}

void legend(int row, gfx::Color c, const std::string& text) {
  gfx::setColors(c, backColour);
  gfx::locate(row, 14);
  gfx::print(text);
}

}  // namespace

CurveSpec curveSpecOf(const Numidor& n, const ForecastSpec& fc) {
  CurveSpec c;
  c.slot = fc.slot;
  c.title = fc.curveTitle;
  c.avg25 = fc.curveAvg25;
  // Five numbers are drawn out of numberMax, so 10 selected out of 50 expect 5 / 50 * 10 = 1 hit
  // per draw.
  c.expectation = 5.0f / n.game.numberMax * n.forecast.calcSelection;
  return c;
}

CurveData curveData(const ForecastState& state, int slot, int curveEnd, int length, bool avg25) {
  CurveData d;
  d.length = length;
  d.hits.assign(static_cast<std::size_t>(length) + 1, 0.0f);
  // Both ends count: an end of 400 and a length of 100 start at draw 301, which goes to cell 1.
  const int curveStart = curveEnd - (length - 1);
  for (int i = 1; i <= length; ++i) {
    const float h = numberValueSingle(state.historyText(slot, curveStart + i - 1));
    d.hits[static_cast<std::size_t>(i)] = h;
    d.maxHits = std::max(d.maxHits, h);
  }
  d.avg10 = movingAverage(d.hits, length, 10);
  // Left empty when not asked for, which the drawing checks by size.
  if (avg25) d.avg25 = movingAverage(d.hits, length, 25);
  return d;
}

// Cuts without rounding. The five characters include the leading space of a positive number, so
// 1.2345 shows as 1.23.
std::string expectationText(float expectation) { return numText(expectation).substr(0, 5); }

void drawResponseCurve(const CurveData& d, const CurveSpec& fc) {
  gfx::clear(backColour);
  gfx::setFont(gfx::kDefaultFont);
  gfx::setTextMode(gfx::TextMode::Transparent);
  gfx::setColors(defaultColour, backColour);
  gfx::drawText(5, 20, fc.title + numText(static_cast<float>(d.length)) + " derniers tirages");

  // No hit on any shown draw would leave the vertical range empty: the
  // window then spans the height of one hit.
  const double xMax = d.length;
  // Leaves a fifth of headroom over the highest hit, and the window adds a tenth beyond the axis:
  // 5 hits give an axis to 6 and a window to 6.6.
  const double yMax = (d.maxHits > 0 ? d.maxHits : 1.0f) * 1.2f;
  gfx::setWindow(0, 0, xMax + xMax / 10, yMax + yMax / 10);
  gfx::plotLine(0, 0, xMax, 0, defaultColour);
  gfx::plotLine(0, 0, 0, yMax, defaultColour);

  legend(4, avg10Colour, "Moyenne Mobile / 10 tirages précédents ");
  legend(5, expectColour, "Esperance Mathématique = " + expectationText(fc.expectation));
  legend(6, hitsColour, "Courbe de réponse");
  gfx::Color markColour = hitsColour;
  if (fc.avg25) {
    legend(7, avg25Colour, "Moyenne Mobile / 25 tirages précédents ");
    markColour = avg25Colour;
  }
  for (int x = 0; x <= d.length; ++x) gfx::plotPoint(x, xMax / 320, markColour);
  for (int y = 0; y <= yMax; ++y) gfx::plotPoint(0, y, markColour);

  staircase(d.hits, hitsColour);
  // A constant series as long as the hits draws the expectation as a level line.
  staircase(std::vector<float>(d.hits.size(), fc.expectation), expectColour);
  staircase(d.avg10, avg10Colour);
  if (fc.avg25 && d.avg25.size() == d.hits.size()) staircase(d.avg25, avg25Colour);
  gfx::resetWindow();
}

void responseCurve(Numidor& n, const CurveSpec& fc) {
  while (true) {
    int length = 0;
    while (true) {
      pause(n, 1);
      // An accepted length is the only way out of this inner loop; a number below 100 is asked for
      // again without a message.
      const std::string answer = inputBox(n, "Analyse graphique ", "Sur combien de tirages (100 à 999) ");
      if (answer.empty()) msgBox(n, "Info:", "Vous n'avez rien saisi", 0);
      const float value = numberValueSingle(answer);
      if (value >= 100 && value <= 1000) {
        length = toInt(value);
        break;
      }
    }
    const CurveData data = curveData(n.forecast, fc.slot, toInt(n.forecast.rangeEnd), length, fc.avg25);
    gfx::setAutoRefresh(true);
    newScreen(curveScreenWidth, curveScreenHeight);
    drawResponseCurve(data, fc);
    // Needed only when automatic refresh is off at this point.
    if (gfx::isStarted() && !gfx::autoRefresh()) gfx::refresh();
    // Yes goes back to ask for a length and reads the hits again; another answer leaves.
    if (msgBox(n, "Nouvelle Courbe ", "La courbe sur un autre Intervalle", 3) != answerYes) return;
  }
}

}  // namespace numidor::forecasts
