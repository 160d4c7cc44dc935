// What the forecast menu keeps from one section to the next: the working
// settings of the settings dialog, the flags with which the best-period
// search, the comparison and the synthesis run the forecasts, and the result
// slots each forecast leaves for them (per slot: the hits text and main hits
// per scored draw, the success percentage and the last picks).
//
// forecastSet itself stays in Numidor (a game change clears it).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace numidor {

// Slots 1 to 6 are forecasts 1 to 6; the selection forecast, forecast 7, the
// analysis engine and the binomial forecast use 8 to 10.
inline constexpr int forecastSlotCount = 11;

// "RegProno.txt": the last validated settings, proposed by the dialog
// (0 = not set).
struct ForecastSettings {
  float forecastStart = 0;
  float forecastEnd = 0;
  float forecastPeriod = 0;
  float forecastSelection = 0;
  float forecastExtraCount = 0;
};

struct ForecastState {
  ForecastSettings settings;  // as last read from or written to the file

  // Working settings (single values, as the dialog validates them).
  float rangeStart = 0;  // first reference draw of the back-test
  float rangeEnd = 0;    // last reference draw (its pass is the proposal)
  float calcPeriod = 0;
  float calcSelection = 0;
  float calcExtraCount = 0;
  float forecastGraph = 0;  // 1: the response curve follows the report

  // Callers that run forecasts without their report.
  float bestPeriodMode = 0;
  float compareMode = 0;
  float synthesisMode = 0;

  // Last expectation computed by a forecast run (percentages).
  float expectation = 0;
  float expectationAll = 0;

  // Result slots, indexed [slot][draw]; rows grow with the draws scored.
  std::array<std::vector<std::string>, forecastSlotCount> fcHistoryText;
  std::array<std::vector<float>, forecastSlotCount> fcHistoryHits;
  std::array<float, forecastSlotCount> fcSuccess{};
  // Main picks of a slot's last pass, written while the synthesis runs it.
  std::array<std::vector<int>, forecastSlotCount> fcPicks;

  // The hits text of slot k for draw d; empty when nothing was scored there.
  const std::string& historyText(int k, int d) const {
    static const std::string none;
    const auto& col = fcHistoryText.at(static_cast<std::size_t>(k));
    return d >= 0 && static_cast<std::size_t>(d) < col.size() ? col[static_cast<std::size_t>(d)] : none;
  }
  float historyHits(int k, int d) const {
    const auto& col = fcHistoryHits.at(static_cast<std::size_t>(k));
    return d >= 0 && static_cast<std::size_t>(d) < col.size() ? col[static_cast<std::size_t>(d)] : 0.0f;
  }
  // Stores a scored draw, growing the slot's rows to hold it.
  void setHistory(int k, int d, std::string text, float hits) {
    auto& texts = fcHistoryText.at(static_cast<std::size_t>(k));
    auto& counts = fcHistoryHits.at(static_cast<std::size_t>(k));
    const auto need = static_cast<std::size_t>(d) + 1;
    if (texts.size() < need) texts.resize(need);
    if (counts.size() < need) counts.resize(need, 0.0f);
    texts[static_cast<std::size_t>(d)] = std::move(text);
    counts[static_cast<std::size_t>(d)] = hits;
  }
  // Empties the texts of slot k (the hits stay, as a run leaves them).
  void clearHistoryText(int k) {
    for (auto& t : fcHistoryText.at(static_cast<std::size_t>(k))) t.clear();
  }
};

}  // namespace numidor
