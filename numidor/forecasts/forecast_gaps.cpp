#include "numidor/forecasts/forecast_gaps.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <span>

#include "numidor/forecasts/forecast_late.h"
#include "numidor/forecasts/interval_tables.h"
#include "numidor/stats/stats_common.h"

namespace numidor::forecasts {

using stats::ballAt;
using stats::extraCountOf;
using stats::extraMaxOf;
using stats::numberMaxOf;

namespace {

constexpr GapShares euroMain{0.5f,    0.449f,  0.404f,  0.364f,  0.328f,  0.294f,  0.265f,  0.239f,
                             0.215f,  0.194f,  0.173f,  0.156f,  0.141f,  0.126f,  0.113f,  0.102f,
                             0.0927f, 0.0833f, 0.075f,  0.0672f, 0.0608f, 0.0549f, 0.0495f, 0.0441f,
                             0.0399f, 0.0357f, 0.0323f, 0.0289f, 0.0262f, 0.0233f, 0.0211f};
constexpr GapShares euroStars{0.364216f, 0.297857f, 0.243423f, 0.19901f,  0.162547f, 0.132901f, 0.108595f,
                              0.089322f, 0.073183f, 0.059212f, 0.049112f, 0.040279f, 0.03279f,  0.026938f,
                              0.02206f,  0.017805f, 0.014614f, 0.011983f, 0.009816f, 0.008133f, 0.006575f,
                              0.005253f, 0.004392f, 0.003593f, 0.002935f, 0.002433f, 0.001972f, 0.001644f,
                              0.001379f, 0.001098f, 0.000861f};
constexpr GapShares lotoMain{0.511f,  0.457f,  0.411f,  0.37f,   0.33f,   0.298f,  0.266f,  0.24f,
                             0.215f,  0.193f,  0.174f,  0.156f,  0.14f,   0.126f,  0.113f,  0.101f,
                             0.091f,  0.0819f, 0.0736f, 0.0657f, 0.0594f, 0.053f,  0.047f,  0.042f,
                             0.0384f, 0.0349f, 0.0311f, 0.0279f, 0.025f,  0.0224f, 0.0202f};
constexpr GapShares lotoChance{0.1f,    0.089f,  0.081f,  0.072f,  0.065f,  0.058f,  0.053f,  0.047f,
                               0.042f,  0.039f,  0.035f,  0.0316f, 0.0283f, 0.0255f, 0.0227f, 0.0205f,
                               0.0185f, 0.0167f, 0.015f,  0.0135f, 0.0123f, 0.011f,  0.0098f, 0.0088f,
                               0.0081f, 0.007f,  0.0065f, 0.0057f, 0.0052f, 0.0047f, 0.0043f};

// Numbers with a current gap above this follow the ranked ones.
constexpr int mainOverdueGap = 39;
constexpr int extraOverdueGap = 30;

std::vector<int> picksFromGaps(const std::vector<int>& ranked, const std::vector<int>& currentGap, int overdue) {
  std::vector<int> picks;
  for (int g : ranked) {
    for (std::size_t v = 1; v < currentGap.size(); ++v) {
      if (currentGap[v] == g) picks.push_back(static_cast<int>(v));
    }
  }
  for (std::size_t v = 1; v < currentGap.size(); ++v) {
    if (currentGap[v] > overdue) picks.push_back(static_cast<int>(v));
  }
  return picks;
}

ForecastPicks runGapRule(const DrawHistory& h, const GameParams& g, const BallGaps& gaps, int refDraw, int period,
                         GapMode mode) {
  // The window stops at draw 0, an empty draw whose balls count as gap 0.
  const int scanFloor = std::max(0, refDraw - period);
  const int windowDraws = refDraw - scanFloor + 1;
  const int lastExtra = 5 + extraCountOf(g);
  std::vector<float> outings(gapValueCount, 0.0f);
  std::vector<float> extraOutings(gapValueCount, 0.0f);
  // Gaps above 30 are never selected, so they need no cell.
  for (int t = scanFloor; t <= refDraw; ++t) {
    const auto& row = gaps.at(static_cast<std::size_t>(t));
    for (int p = 1; p <= 5; ++p) {
      if (row[static_cast<std::size_t>(p)] < gapValueCount) outings[static_cast<std::size_t>(row[static_cast<std::size_t>(p)])] += 1;
    }
    for (int p = 6; p <= lastExtra; ++p) {
      if (row[static_cast<std::size_t>(p)] < gapValueCount) extraOutings[static_cast<std::size_t>(row[static_cast<std::size_t>(p)])] += 1;
    }
  }
  const std::vector<int> ranked = rankedGapValues(outings, expectedGapShares(g, false), windowDraws, mode);
  const std::vector<int> rankedExtra = rankedGapValues(extraOutings, expectedGapShares(g, true), windowDraws, mode);
  return {picksFromGaps(ranked, numberGaps(h, g, refDraw), mainOverdueGap),
          picksFromGaps(rankedExtra, extraGaps(h, g, refDraw), extraOverdueGap)};
}

// The values of one kind grouped by their current gap as of one reference
// draw: the gap values 0..30 that some value has, ascending, each with its
// values in ascending order, then the values whose gap is past `overdue`.
struct GapGroups {
  std::vector<int> gapValues;
  std::vector<int> ends;    // end of each gap value's values in `values`
  std::vector<int> values;  // grouped by gap value, then the overdue ones
};

GapGroups groupByGap(std::span<const int> gaps, int overdue) {
  std::array<int, gapValueCount + 1> starts{};  // values of gap g start at starts[g]
  for (std::size_t v = 1; v < gaps.size(); ++v) {
    if (gaps[v] >= 0 && gaps[v] < gapValueCount) ++starts[static_cast<std::size_t>(gaps[v]) + 1];
  }
  GapGroups groups;
  for (int gv = 0; gv < gapValueCount; ++gv) {
    const std::size_t g = static_cast<std::size_t>(gv);
    if (starts[g + 1] > 0) groups.gapValues.push_back(gv);
    starts[g + 1] += starts[g];
    if (starts[g + 1] > starts[g]) groups.ends.push_back(starts[g + 1]);
  }
  groups.values.resize(static_cast<std::size_t>(starts[gapValueCount]));
  for (std::size_t v = 1; v < gaps.size(); ++v) {
    if (gaps[v] >= 0 && gaps[v] < gapValueCount) {
      groups.values[static_cast<std::size_t>(starts[static_cast<std::size_t>(gaps[v])]++)] = static_cast<int>(v);
    }
  }
  for (std::size_t v = 1; v < gaps.size(); ++v) {
    if (gaps[v] > overdue) groups.values.push_back(static_cast<int>(v));
  }
  return groups;
}

// Forecasts 1 and 5 prepared for an interval. The window's balls per gap
// value are the difference of two running sums over the ball gaps; the
// values of each reference draw are grouped by current gap once. A pass
// then ranks only the gap values some value has (the others add no pick)
// and stops once the selection is full.
class PreparedGaps {
 public:
  PreparedGaps(const DrawHistory& h, const GameParams& g, const BackTestInput& in, GapMode mode)
      : mode_(mode),
        selection_(in.selection),
        extraSelection_(in.extraCount),
        firstDraw_(std::max(0, in.rangeStart)),
        mainCodes_{expectedGapShares(g, false), 5, -1, {}},
        extraCodes_{expectedGapShares(g, true), std::max(0, extraCountOf(g)), -1, {}} {
    const int lastDraw = lastPassOf(h, in);
    const BallGaps gaps = ballGaps(h, g, lastDraw);
    const int lastExtra = 5 + extraCountOf(g);
    const std::size_t row = gapValueCount;
    mainRuns_.assign((gaps.size() + 1) * row, 0);
    extraRuns_.assign((gaps.size() + 1) * row, 0);
    for (std::size_t t = 0; t < gaps.size(); ++t) {
      std::copy_n(&mainRuns_[t * row], row, &mainRuns_[(t + 1) * row]);
      std::copy_n(&extraRuns_[t * row], row, &extraRuns_[(t + 1) * row]);
      for (int p = 1; p <= lastExtra; ++p) {
        const int gap = gaps[t][static_cast<std::size_t>(p)];
        if (gap < gapValueCount) ++(p <= 5 ? mainRuns_ : extraRuns_)[(t + 1) * row + static_cast<std::size_t>(gap)];
      }
    }
    const IntervalTables tables(h, g, firstDraw_, lastDraw);
    mainGroups_.reserve(static_cast<std::size_t>(std::max(0, lastDraw - firstDraw_ + 1)));
    extraGroups_.reserve(mainGroups_.capacity());
    for (int r = firstDraw_; r <= lastDraw; ++r) {
      mainGroups_.push_back(groupByGap(tables.numberGaps(r), mainOverdueGap));
      extraGroups_.push_back(groupByGap(tables.extraGaps(r), extraOverdueGap));
    }
  }

  void fill(int refDraw, int period, ForecastPicks& out) {
    const std::size_t r = static_cast<std::size_t>(refDraw - firstDraw_);
    // The window stops at draw 0, an empty draw whose balls count as gap 0.
    const int scanFloor = std::max(0, refDraw - period);
    const int windowDraws = refDraw - scanFloor + 1;
    pick(mainRuns_, mainGroups_.at(r), mainCodes_, refDraw, scanFloor, windowDraws, selection_, out.main);
    pick(extraRuns_, extraGroups_.at(r), extraCodes_, refDraw, scanFloor, windowDraws, extraSelection_, out.extra);
  }

 private:
  // The sort codes of one kind of ball for windows of one length, by count
  // and gap value, worked out as the counts come: a pass looks them up
  // instead of dividing. A code orders as the ranking does, the largest key
  // first and the smaller gap value among equals: the key's bits (a positive
  // float orders as its bits do), then 31 - the gap value, then room for the
  // gap value's group. 0 stands for a gap value that is never taken.
  struct CodeCache {
    const GapShares& shares;
    int ballsPerDraw = 0;
    int windowDraws = -1;
    std::vector<std::uint64_t> codes;  // [count * gapValueCount + gap value]
  };
  static constexpr std::uint64_t unknown = ~std::uint64_t{0};

  // Makes room for every count a window of that many draws can hold.
  static void useWindow(CodeCache& cache, int windowDraws) {
    if (cache.windowDraws == windowDraws) return;
    cache.windowDraws = windowDraws;
    const std::size_t counts = static_cast<std::size_t>(std::max(0, cache.ballsPerDraw * windowDraws)) + 1;
    cache.codes.assign(counts * gapValueCount, unknown);
  }

  std::uint64_t codeOf(CodeCache& cache, int gv, int count) const {
    // A window of w draws holds at most ballsPerDraw * w balls: useWindow
    // made room for every count.
    std::uint64_t& code = cache.codes[static_cast<std::size_t>(count) * gapValueCount + static_cast<std::size_t>(gv)];
    if (code == unknown) {
      float key = 0;
      const bool selected = gapCandidate(static_cast<float>(count), cache.shares[static_cast<std::size_t>(gv)],
                                         static_cast<float>(cache.windowDraws), mode_, key);
      // A key of 0 or less (or no number) is never taken by the ranking.
      code = selected && key > 0 ? std::uint64_t{std::bit_cast<std::uint32_t>(key)} << 32 |
                                       std::uint64_t(gapValueCount - gv) << 8
                                 : 0;
    }
    return code;
  }

  void pick(const std::vector<int>& runs, const GapGroups& groups, CodeCache& cache, int refDraw, int scanFloor,
            int windowDraws, int limit, std::vector<int>& out) {
    out.clear();
    if (limit <= 0) return;
    useWindow(cache, windowDraws);
    std::array<std::uint64_t, gapValueCount> candidates;
    std::size_t candidateCount = 0;
    const std::size_t present = groups.gapValues.size();
    const int* newest = &runs[static_cast<std::size_t>(refDraw + 1) * gapValueCount];
    const int* oldest = &runs[static_cast<std::size_t>(std::min(scanFloor, refDraw + 1)) * gapValueCount];
    for (std::size_t i = 0; i < present; ++i) {
      const int gv = groups.gapValues[i];
      const std::uint64_t code = codeOf(cache, gv, newest[gv] - oldest[gv]);
      if (code != 0) candidates[candidateCount++] = code | i;
    }
    out.resize(static_cast<std::size_t>(limit));
    std::size_t size = 0;
    const auto append = [&](std::size_t begin, std::size_t end) {
      for (std::size_t v = begin; v < end && size < out.size(); ++v) out[size++] = groups.values[v];
    };
    // The repeated search of the ranking, on the codes; a chosen candidate
    // gives its place to the last one.
    while (size < out.size() && candidateCount > 0) {
      std::size_t chosen = 0;
      std::uint64_t best = candidates[0];
      for (std::size_t c = 1; c < candidateCount; ++c) {
        if (candidates[c] > best) {
          best = candidates[c];
          chosen = c;
        }
      }
      const std::size_t i = best & 0xff;
      append(i == 0 ? 0 : static_cast<std::size_t>(groups.ends[i - 1]), static_cast<std::size_t>(groups.ends[i]));
      candidates[chosen] = candidates[--candidateCount];
    }
    append(present == 0 ? 0 : static_cast<std::size_t>(groups.ends.back()), groups.values.size());
    out.resize(size);
  }

  GapMode mode_;
  int selection_, extraSelection_, firstDraw_;
  CodeCache mainCodes_, extraCodes_;
  std::vector<int> mainRuns_, extraRuns_;  // row t + 1: balls per gap value in draws 0..t
  std::vector<GapGroups> mainGroups_, extraGroups_;
};

ForecastSpec gapSpec(GapMode mode) {
  ForecastSpec s;
  s.prepare = [mode](const DrawHistory& h, const GameParams& g, const BackTestInput& in) -> PreparedRule {
    auto prepared = std::make_shared<PreparedGaps>(h, g, in, mode);
    return [prepared](int refDraw, int period, ForecastPicks& out) { prepared->fill(refDraw, period, out); };
  };
  s.rule = [mode](const DrawHistory& h, const GameParams& g, int refDraw, int period) {
    return runGapRule(h, g, ballGaps(h, g, refDraw), refDraw, period, mode);
  };
  return s;
}

}  // namespace

const GapShares& expectedGapShares(const GameParams& game, bool extras) {
  if (game.isEuro == 1) return extras ? euroStars : euroMain;
  return extras ? lotoChance : lotoMain;
}

BallGaps ballGaps(const DrawHistory& h, const GameParams& g, int lastDraw) {
  const int numberMax = numberMaxOf(g), extraMax = extraMaxOf(g), lastExtra = 5 + extraCountOf(g);
  lastDraw = std::max(0, std::min(lastDraw, static_cast<int>(h.draws.size()) - 1));
  BallGaps gaps(static_cast<std::size_t>(lastDraw) + 1, std::array<int, 8>{});
  // Latest draw holding each value so far (0: none); cell 0 holds the
  // cells outside the range, which match one another as equal values do.
  std::vector<int> seenMain(static_cast<std::size_t>(numberMax) + 1, 0);
  std::vector<int> seenExtra(static_cast<std::size_t>(extraMax) + 1, 0);
  for (int t = 1; t <= lastDraw; ++t) {
    auto& row = gaps[static_cast<std::size_t>(t)];
    for (int p = 1; p <= lastExtra; ++p) {
      const bool extra = p > 5;
      const int v = ballAt(h, t, p, extra ? extraMax : numberMax);
      const int u = (extra ? seenExtra : seenMain)[static_cast<std::size_t>(v)];
      row[static_cast<std::size_t>(p)] = u > 0 ? t - u - 1 : t - 1;
    }
    for (int p = 1; p <= lastExtra; ++p) {
      const bool extra = p > 5;
      const int v = ballAt(h, t, p, extra ? extraMax : numberMax);
      (extra ? seenExtra : seenMain)[static_cast<std::size_t>(v)] = t;
    }
  }
  return gaps;
}

bool gapCandidate(float count, float expected, float w, GapMode mode, float& key) {
  if (count == 0) count = 0.00001f;
  if (mode == GapMode::late) {
    const float share = count / w;
    if (!(expected > share)) return false;
    key = expected / share;
    return true;
  }
  const float ratio = count / (expected * w);
  if (!(ratio > 1)) return false;
  key = ratio;
  return true;
}

std::vector<int> rankedGapValues(const std::vector<float>& outings, const GapShares& expected, int windowDraws,
                                 GapMode mode) {
  const float w = static_cast<float>(windowDraws);
  std::vector<int> candidates;
  std::vector<float> keys;
  for (int gv = 0; gv < gapValueCount; ++gv) {
    const float count = gv < static_cast<int>(outings.size()) ? outings[static_cast<std::size_t>(gv)] : 0.0f;
    float key = 0;
    if (gapCandidate(count, expected[static_cast<std::size_t>(gv)], w, mode, key)) {
      candidates.push_back(gv);
      keys.push_back(key);
    }
  }
  return rankByKey(candidates, keys, RankOrder::mostFirst);
}

ForecastPicks gapRule(const DrawHistory& h, const GameParams& g, const BallGaps& gaps, int refDraw, int period,
                      GapMode mode) {
  return runGapRule(h, g, gaps, refDraw, period, mode);
}

ForecastSpec lateGapsSpec() {
  ForecastSpec s = gapSpec(GapMode::late);
  s.slot = 1;
  s.title = "Pronostic 1 Ecarts en retard";
  s.ruleLine = "Statistiques du Pronostic 1 basé sur les écarts en retard";
  s.boxTitle = "Pronostic 1 Ecarts en retard ";
  s.periodPageLine = "<p>Pronostic 1 Ecarts en retard<br>";
  s.periodBoxTitle = "Pronostic 1 Ecarts en retard";
  s.curveTitle = "Comportement du pronostic 1 sur les ";
  s.gateChecksRangeEnd = true;
  s.curveAvg25 = true;
  return s;
}

ForecastSpec formGapsSpec() {
  ForecastSpec s = gapSpec(GapMode::inForm);
  s.slot = 5;
  s.title = "Pronostic 5 Ecarts en forme";
  s.ruleLine = "Statistiques du Pronostic 5 basé sur les écarts en forme";
  s.boxTitle = "Pronostic 5 Ecarts en forme  ";
  s.periodPageLine = "<p>Pronostic 5 Ecarts en Forme<br>";
  s.periodBoxTitle = "Pronostic 5 Ecarts en forme";
  s.curveTitle = "Comportement du pronostic 5 sur les ";
  return s;
}

void forecastLateGaps(Numidor& n) { runForecastSection(n, lateGapsSpec()); }
void forecastFormGaps(Numidor& n) { runForecastSection(n, formGapsSpec()); }

}  // namespace numidor::forecasts
