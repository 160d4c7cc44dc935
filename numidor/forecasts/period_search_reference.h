// The best-period table computed the plain way, kept as the reference the
// tests and the benchmark hold the search against: 66 whole back-tests, each
// calling the forecast's selection rule on every pass, which recounts the
// history up to the pass (the gap forecasts read ball gaps computed once),
// and each writing the forecast's slot. Not part of the program.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "numidor/forecasts/best_period.h"
#include "numidor/forecasts/forecast_frame.h"
#include "numidor/forecasts/forecast_gaps.h"

namespace numidor::forecasts::reference {

// The back-test loop with a per-pass rule.
inline BackTestRun plainBackTest(const DrawHistory& history, const GameParams& game, const ForecastSpec& fc,
                                 const SelectionRule& rule, const BackTestInput& in, ForecastState& state) {
  const auto cut = [](std::vector<int>& picks, int size) {
    if (static_cast<int>(picks.size()) > size) picks.resize(static_cast<std::size_t>(std::max(0, size)));
  };
  const int k = fc.slot;
  auto& texts = state.fcHistoryText.at(static_cast<std::size_t>(k));
  for (int d = 1; d <= history.drawCount && d < static_cast<int>(texts.size()); ++d) {
    texts[static_cast<std::size_t>(d)].clear();
  }
  state.fcSuccess.at(static_cast<std::size_t>(k)) = 0;
  BackTestRun run;
  const int lastPass = std::min(in.rangeEnd, static_cast<int>(history.draws.size()) - 1);
  for (int refDraw = std::max(0, in.rangeStart); refDraw <= lastPass; ++refDraw) {
    ForecastPicks picks = rule(history, game, refDraw, in.period);
    cut(picks.main, in.selection);
    cut(picks.extra, in.extraCount);
    if (refDraw < lastPass) {
      const combotests::PlayedCombo combo{picks.main, picks.extra};
      const combotests::DrawHits hits = combotests::drawHits(history, game, refDraw + 1, combo);
      combotests::fileHits(run.tally, game, hits);
      state.setHistory(k, refDraw + 1, hitsText(game, hits), static_cast<float>(hits.numbers));
    }
    run.proposal = std::move(picks);
  }
  run.winTotal = combotests::winTotal(run.tally);
  run.success = in.rangeEnd > in.rangeStart
                    ? run.winTotal / static_cast<float>(in.rangeEnd - in.rangeStart) * 100.0f
                    : 0.0f;
  state.fcSuccess.at(static_cast<std::size_t>(k)) = run.success;
  return run;
}

// The per-pass rule of forecast fc; the gap forecasts (slots 1 and 5) read
// the ball gaps of the whole history, computed here once.
inline SelectionRule plainRule(const DrawHistory& history, const GameParams& game, const ForecastSpec& fc) {
  if (fc.slot != 1 && fc.slot != 5) return fc.rule;
  const GapMode mode = fc.slot == 1 ? GapMode::late : GapMode::inForm;
  auto gaps = std::make_shared<const BallGaps>(ballGaps(history, game, static_cast<int>(history.draws.size()) - 1));
  return [gaps, mode](const DrawHistory& h, const GameParams& g, int refDraw, int period) {
    return gapRule(h, g, *gaps, refDraw, period, mode);
  };
}

inline std::vector<PeriodRow> plainPeriodTable(const DrawHistory& history, const GameParams& game,
                                               const ForecastSpec& fc, const BackTestInput& input,
                                               ForecastState& state) {
  const SelectionRule rule = plainRule(history, game, fc);
  std::vector<PeriodRow> rows;
  BackTestInput in = input;
  for (int p = firstSearchPeriod; p <= lastSearchPeriod; ++p) {
    in.period = p;
    const BackTestRun run = plainBackTest(history, game, fc, rule, in, state);
    rows.push_back(periodRow(run.tally, game, p, in.rangeStart, in.rangeEnd));
  }
  return rows;
}

}  // namespace numidor::forecasts::reference
