// The back-test every forecast runs: for each reference draw of the
// interval, build the forecast from the draws up to it, score it against the
// next draw with the prize-rank tally and keep the result per draw in the
// forecast's slot; the pass on the interval's last draw is not scored and is
// the combination the report proposes.
//
// A forecast is a ForecastSpec: its slot, its texts and its selection rule.
// The menu runs it with runForecastSection (settings gate, expectation,
// back-test, report, response curve); the comparison and the synthesis with
// runForecastForCaller (results only); the best-period search once per
// period through backTestWith, on one preparation of the interval. A rule
// may come prepared for an interval (tables built once from the history),
// which the back-tests then read instead of calling the rule pass by pass.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/draw_file.h"
#include "common/game.h"
#include "numidor/combotests/prize_rank.h"
#include "numidor/core/state.h"
#include "numidor/core/forecast_state.h"

namespace numidor::forecasts {

// A rule's proposal for the draw after refDraw, in rank order; 0 stands for a
// place without a number (it matches no ball).
struct ForecastPicks {
  std::vector<int> main;
  std::vector<int> extra;
};

// Reads only draws 1..refDraw; any lengths (the frame cuts them to the
// selection sizes).
using SelectionRule =
    std::function<ForecastPicks(const DrawHistory& history, const GameParams& game, int refDraw, int period)>;

struct BackTestInput;

// A rule prepared for one back-test interval (it may read tables built once
// for it): fills `out`, reusing its storage, for the pass on refDraw with the
// picks the selection rule gives, or with as many of their first places as
// the input's selection sizes keep.
using PreparedRule = std::function<void(int refDraw, int period, ForecastPicks& out)>;

struct ForecastSpec {
  int slot = 0;                // k: the forecast's result slot
  std::string title;           // report: "<p>" + title + "<br>"
  std::string ruleLine;        // report and period table
  std::string boxTitle;        // report box
  std::string periodPageLine;  // period table page line, whole ("<p>...<br>")
  std::string periodRuleLine;  // period table rule line; empty: ruleLine
  std::string periodBoxTitle;  // period table box
  std::string curveTitle;      // "Comportement du pronostic k sur les "
  bool gateChecksRangeEnd = false;  // refuses rangeEnd > drawCount also when a caller runs it
  bool curveAvg25 = false;          // the 25-draw average on the curve
  bool periodLine = true;           // "Sur une Période de calcul de..." in the report
  int breaksBeforeRule = 2;         // "<br> " between the extra picks and the rule line
  bool pieAfterStep = false;        // the pie advances when the step count exceeds the part
  SelectionRule rule;
  // Optional: the rule prepared for an interval, used instead of `rule` by
  // the back-tests; the best-period search prepares it once for its 66.
  std::function<PreparedRule(const DrawHistory& history, const GameParams& game, const BackTestInput& input)>
      prepare;
};

// The settings one back-test runs with.
struct BackTestInput {
  int rangeStart = 0;
  int rangeEnd = 0;
  int period = 0;
  int selection = 0;
  int extraCount = 0;
};

struct BackTestRun {
  combotests::RankTally tally;  // rankTallyCounts of the scored passes
  ForecastPicks proposal;       // the cut picks of the pass on rangeEnd
  float winTotal = 0;           // rows 2..15
  float success = 0;            // winTotal / (rangeEnd - rangeStart) * 100; 0 without a scored pass
};

// "2N+ 1E" style text of a scored draw's hits ("N°C" in Loto).
std::string hitsText(const GameParams& game, const combotests::DrawHits& hits);

// The last reference draw a back-test passes on, the one it does not score:
// rangeEnd, or the table's last draw should rangeEnd lie past it.
int lastPassOf(const DrawHistory& history, const BackTestInput& input);

// fc.prepare for the input, else fc.rule read pass by pass and cut.
PreparedRule prepareRule(const DrawHistory& history, const GameParams& game, const ForecastSpec& fc,
                         const BackTestInput& input);

// Runs the passes refDraw = rangeStart..rangeEnd; writes the texts and hits of
// the scored draws into the forecast's slot (after clearing its texts for draws
// 1..drawCount), and fcPicks when keepPicks. `progress` receives the pie
// value (percent + 1) on every pass.
BackTestRun backTest(const DrawHistory& history, const GameParams& game, const ForecastSpec& fc,
                     const BackTestInput& input, ForecastState& state, bool keepPicks,
                     const std::function<void(float piePercent)>& progress = {});

// What the back-tests of one interval read whatever their period: the rule
// prepared for the interval and the balls of the draws they score.
struct PreparedBackTest {
  PreparedRule rule;
  int firstScored = 0;                         // the draw scored first
  std::vector<combotests::DrawBalls> scored;  // its balls and those of the next draws
};
PreparedBackTest prepareBackTest(const DrawHistory& history, const GameParams& game, const ForecastSpec& fc,
                                 const BackTestInput& input);

// backTest with the interval's preparation made once (input.period may
// vary); the slot is written only when `state` is given.
BackTestRun backTestWith(const DrawHistory& history, const GameParams& game, const ForecastSpec& fc,
                         const BackTestInput& input, const PreparedBackTest& prepared, ForecastState* state,
                         bool keepPicks, const std::function<void(float piePercent)>& progress = {});

// The report page of a run (the framework's layout with the forecast's texts).
std::string forecastReport(const GameParams& game, const ForecastSpec& fc, const BackTestInput& input,
                           const BackTestRun& run, float expectation, float expectationAll);

// The working settings as a BackTestInput.
BackTestInput workingInput(const ForecastState& state);

// Whether the gate lets the forecast run: settings made, validated at least
// once (rangeStart >= 1) and an interval the history still holds.
bool gateOpen(const Numidor& n, const ForecastSpec& fc);
// The gate's message: pause, "Réglages pronostics" / "Vous devez régler les
// pronostics".
void settingsMissing(Numidor& n);

// Menu entry: gate, expectation, back-test with the pie, report, then the
// response curve when forecastGraph is 1.
void runForecastSection(Numidor& n, const ForecastSpec& fc);

// Comparison and synthesis entry (no gate, no expectation, no report): runs
// the back-test on the working settings and leaves fcSuccess, the history and
// (when synthesisMode is 1) fcPicks in the slot. False when forecast 1 refused
// the interval: its gate message was shown and compareMode set back to 0.
bool runForecastForCaller(Numidor& n, const ForecastSpec& fc);

// The ForecastSpec of forecasts 1..6 for a run on these settings; nothing for
// another number.
std::optional<ForecastSpec> forecastSpec(int k, const BackTestInput& input);

}  // namespace numidor::forecasts
