// Test fixtures for the statistics: histories written out draw by draw, and
// the lines of a page.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/draw_file.h"
#include "common/game.h"
#include "common/num_text.h"

namespace numidor::stats::testing {

// Draw t + 1 holds mains[t] (five numbers) and extras[t] (chance number or
// stars; missing extras stay 0).
inline DrawHistory historyOf(const std::vector<std::array<int, 5>>& mains,
                             const std::vector<std::vector<int>>& extras = {}) {
  DrawHistory h;
  for (std::size_t t = 0; t < mains.size(); ++t) {
    DrawRecord r;
    r.day = "SAMEDI";
    r.date = "01/01/2020";
    for (std::size_t j = 0; j < 5; ++j) r.balls[j + 1] = static_cast<float>(mains[t][j]);
    if (t < extras.size()) {
      for (std::size_t j = 0; j < extras[t].size(); ++j) r.balls[j + 6] = static_cast<float>(extras[t][j]);
    }
    h.draws[t + 1] = r;
  }
  h.drawCount = static_cast<int>(mains.size());
  return h;
}

// `count` copies of one draw.
inline std::vector<std::array<int, 5>> repeated(const std::array<int, 5>& draw, int count) {
  return std::vector<std::array<int, 5>>(static_cast<std::size_t>(count), draw);
}

inline bool contains(const std::string& page, const std::string& text) {
  return page.find(text) != std::string::npos;
}

inline int occurrences(const std::string& page, const std::string& text) {
  int count = 0;
  for (std::size_t at = page.find(text); at != std::string::npos; at = page.find(text, at + 1)) ++count;
  return count;
}

// The main numbers of draw t as whole numbers (balls 1..5).
inline std::vector<int> mainsOf(const DrawHistory& h, int t) {
  std::vector<int> out;
  for (int j = 1; j <= 5; ++j) out.push_back(static_cast<int>(h.ball(j, t)));
  return out;
}

}  // namespace numidor::stats::testing
