// The statistics table computed straight from its rules, kept as the
// reference the tests and the benchmark hold the table against: every
// count and gap of every number rescanned from the history. Not part of the
// program.
#pragma once

#include <algorithm>
#include <vector>

#include "numidor/stats/stats_table.h"

namespace numidor::stats::reference {

inline bool holds(const DrawHistory& h, int t, int n) {
  for (int j = 1; j <= 5; ++j) {
    if (static_cast<int>(h.ball(j, t)) == n) return true;
  }
  return false;
}

inline int outingsLiteral(const DrawHistory& h, int n, int from, int to) {
  int c = 0;
  for (int t = std::max(from, 1); t <= to; ++t) c += holds(h, t, n);
  return c;
}

inline int gapLiteral(const DrawHistory& h, int n, int w) {
  for (int t = w; t >= 1; --t) {
    if (holds(h, t, n)) return w - t;
  }
  return 0;
}

// Every column recomputed the slow way, straight from the rules.
inline StatsRow rowLiteral(const DrawHistory& h, int numberMax, int first, int last, int n) {
  StatsRow r{};
  r[colNumber] = n;
  r[colOutings] = outingsLiteral(h, n, first, last);
  r[colMeanSpacing] = r[colOutings] == 0 ? 0 : (last - first + 1) / r[colOutings];
  r[colForm100] = outingsLiteral(h, n, last - 99, last);
  r[colForm25] = outingsLiteral(h, n, last - 24, last);
  r[colGap] = gapLiteral(h, n, last);
  long long sum = 0;
  for (int w = 54; w <= last; ++w) {
    r[colLongestGap] = std::max(r[colLongestGap], gapLiteral(h, n, w));
    sum += gapLiteral(h, n, w);
  }
  r[colMeanGap] = last >= 54 ? static_cast<int>(sum / (last - 53)) : 0;
  std::vector<int> draws;
  for (int t = 1; t <= h.drawCount; ++t) {
    if (holds(h, t, n)) draws.push_back(t);
  }
  std::vector<int> gaps;
  for (std::size_t i = 1; i < draws.size(); ++i) gaps.push_back(draws[i] - draws[i - 1]);
  std::sort(gaps.rbegin(), gaps.rend());
  gaps.push_back(0);
  const std::size_t k = draws.size();
  r[colMedianGap] = k / 2 == 0 ? 0 : gaps[k / 2 - 1];
  // announce[i]: draws t - 1 holding i followed by draws t holding n (as
  // many times as the balls match); sympathy[j]: draws holding j and n.
  std::vector<int> announce(static_cast<std::size_t>(numberMax) + 1), sympathy(announce);
  for (int t = 1; t <= last; ++t) {
    for (int i = 1; i <= numberMax; ++i) {
      if (t >= 2 && holds(h, t - 1, i) && holds(h, t, n)) ++announce[static_cast<std::size_t>(i)];
      if (i != n && holds(h, t, i) && holds(h, t, n)) ++sympathy[static_cast<std::size_t>(i)];
    }
  }
  int most = 0, least = 1000, mostS = 0, leastS = 1000;
  for (int i = 1; i <= numberMax; ++i) {
    const int a = announce[static_cast<std::size_t>(i)], s = sympathy[static_cast<std::size_t>(i)];
    if (a > most) most = a, r[colMostAnnouncer] = i;
    if (a < least) least = a, r[colLeastAnnouncer] = i;
    if (i == n) continue;
    if (s > mostS) mostS = s, r[colMostSympathy] = i;
    if (s < leastS) leastS = s, r[colLeastSympathy] = i;
  }
  return r;
}

// Every row, in number order.
inline std::vector<StatsRow> rowsLiteral(const DrawHistory& h, int numberMax, int first, int last) {
  std::vector<StatsRow> rows;
  for (int n = 1; n <= numberMax; ++n) rows.push_back(rowLiteral(h, numberMax, first, last, n));
  return rows;
}

}  // namespace numidor::stats::reference
