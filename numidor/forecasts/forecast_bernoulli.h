// The binomial forecast: for S successes, every main number gets the
// probability of coming out S times over the span of draws in which it came
// out S - 1 times; the most probable numbers are played. Main numbers only.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "common/draw_file.h"
#include "common/game.h"
#include "numidor/core/state.h"
#include "numidor/core/forecast_state.h"

namespace numidor::forecasts {

inline constexpr int bernoulliSlot = 9;  // shared with the selection forecast

// C(trials, successes) p^successes (1 - p)^(trials - successes); 0 when
// trials < successes.
double binomialProbability(int trials, int successes, double p);

struct BernoulliRanking {
  std::vector<int> numbers;           // all numbers, most probable first
  std::vector<double> probabilities;  // the probability of each, same order
};

// The ranking as of refDraw for S successes. A number that came out fewer
// than S - 1 times up to refDraw has no span and gets probability 0.
BernoulliRanking bernoulliRanking(const DrawHistory& history, const GameParams& game, int refDraw,
                                  int successes);

struct BernoulliRun {
  std::array<float, 16> tally{};
  BernoulliRanking lastRanking;  // of rangeEnd
  std::vector<int> proposal;     // its first `selection` numbers
  float wins = 0;                // rows 2..5
  float percent = 0;             // wins / (rangeEnd - rangeStart) * 100; 0 for a single pass
};

// Every pass is scored, the one on rangeEnd included; texts go to slot 9.
BernoulliRun bernoulliBackTest(const DrawHistory& history, const GameParams& game, int rangeStart,
                               int rangeEnd, int selection, int successes, ForecastState& state,
                               const std::function<void(float piePercent)>& progress = {});

std::string bernoulliReport(const BernoulliRun& run, int successes, int rangeStart, int rangeEnd,
                            float expectation);

// Menu section " Loi binomiale-Bernoulli" (313).
void forecastBernoulli(Numidor& n);

}  // namespace numidor::forecasts
