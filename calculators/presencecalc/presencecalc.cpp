/*
 * Carries a presence run from the parameter file to the result file. runPresencecalc checks the
 * parameters and loads the draws, then planPresence settles the range, the draws and the pool
 * before the search starts. The search and the progress window share one monitor and one
 * best-so-far, both owned by runPresencecalc. The final answer comes back separately, and
 * presenceResult sorts and pads it for the file.
 */
#include "calculators/presencecalc/presencecalc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "calculators/common/progress_window.h"
#include "calculators/common/ranking.h"
#include "calculators/common/search.h"

namespace numidor::calc {

namespace {

// For presenceRank 2 the ranking window holds the offset + 1 draws up to
// rangeStart, by comboSize 5..12.
constexpr int rankTwoOffset[] = {6, 6, 7, 7, 7, 7, 10, 12};

}  // namespace

PresencePlan planPresence(const CalcParams& params, const CalcDrawHistory& history) {
  PresencePlan plan;
  plan.comboSize = params.comboSize;
  plan.presenceRank = params.presenceRank;
  const int drawCount = std::max(history.drawCount, 0);
  // With no draws both bounds are 0, so the low bound never exceeds the high one, as std::clamp
  // requires; otherwise the result lies in 1..drawCount.
  plan.rangeStart = std::clamp(params.rangeStart, std::min(1, drawCount), drawCount);
  plan.rankingFirst = params.rangeEnd;
  if (params.presenceRank == 2 && plan.comboSize >= minComboSize && plan.comboSize <= maxComboSize) {
    // Counted from the clipped rangeStart: 500 with comboSize 11 gives 500 - 10 = 490. Near draw 1
    // it can fall below 1, as in 8 - 12 = -4; the ranking call below raises it to 1.
    plan.rankingFirst = plan.rangeStart - rankTwoOffset[plan.comboSize - minComboSize];
  }
  plan.draws = intervalDraws(history, 1, plan.rangeStart);
  const int numberMax = history.numberMax;
  if (plan.comboSize >= 6 && plan.comboSize <= maxComboSize) {
    const NumberRanking ranking =
        rankNumbers(intervalDraws(history, std::max(plan.rankingFirst, 1), plan.rangeStart), numberMax);
    plan.pool = NumberRanking::pool(ranking.ranked, params.poolSize);
  } else {
    // Five numbers are taken from the whole game, in increasing order.
    plan.pool.resize(static_cast<std::size_t>(std::max(numberMax, 0)));
    std::iota(plan.pool.begin(), plan.pool.end(), 1);
  }
  return plan;
}

std::string presenceTitle(int k) { return "Calcul Présence Combi " + std::to_string(k) + " numéros"; }

ProgressViewFn presenceView(double total, const PresenceBest& best) {
  // Below 100 combinations the step is 0, and the percentage then stays 0 instead of dividing by
  // it. Rounding down can overshoot: 199 combinations give a step of 1, hence the cap at 100.
  const double step = std::floor(0.01 * total);
  // best is held by reference, so it must outlive the view.
  return [step, &best](const SearchMonitor& monitor) {
    ProgressView v;
    const double settled = static_cast<double>(monitor.visited.load());
    const long long percent =
        step > 0 ? std::min(100LL, static_cast<long long>(std::floor(settled / step))) : 0;
    v.percent = percentText(percent);
    v.bar = static_cast<int>(percent);
    v.entry = presenceEntryText(best.snapshot());
    return v;
  };
}

PresenceResult presenceResult(const PresenceFound& found, int comboSize) {
  PresenceResult r;
  r.combo = found.combo;
  std::sort(r.combo.begin(), r.combo.end());
  // Padding comes after the sort, which would otherwise move the zeros to the front.
  r.combo.resize(static_cast<std::size_t>(std::max(comboSize, 0)), 0);
  r.presence = found.combo.empty() ? 0 : found.presence;
  return r;
}

int runPresencecalc(const std::filesystem::path& folder, int threads) {
  CalcParams params;
  if (Status s = readCalcParams(folder, CalcParamsLayout::combo, params); s.kind == ErrorKind::fileNotFound) {
    std::fprintf(stderr, "presencecalc: Varpass refused: %s\n", s.message.c_str());
    return 1;
  }
  const int k = params.comboSize;
  if (k < minComboSize || k > maxComboSize) {
    std::fprintf(stderr, "presencecalc: Varpass refused: combination size %d outside %d to %d\n", k,
                 minComboSize, maxComboSize);
    return 1;
  }
  const CalcDrawHistory history = loadCalcDraws(params.flags, CalcLoaderVariant::standard, folder);
  // A load failure is only reported: with no draws held, the run goes on and writes zeros.
  if (!history.status.ok()) std::fprintf(stderr, "presencecalc: %s\n", history.status.message.c_str());

  const PresencePlan plan = planPresence(params, history);
  const PresenceSpec request{plan.draws, plan.pool, k, plan.presenceRank, threads};
  SearchMonitor monitor;
  PresenceBest best;
  PresenceFound found;
  runWithWindow(
      presenceTitle(k), monitor,
      [&] {
        // The answer leaves through found; the SearchResult handed back is an empty one.
        found = presenceSearch(request, &monitor, &best);
        return SearchResult{};
      },
      presenceView(combinationCount(static_cast<int>(plan.pool.size()), k), best));

  if (Status s = writePresenceResult(folder, presenceResult(found, k)); !s) {
    std::fprintf(stderr, "presencecalc: %s\n", s.message.c_str());
    return 2;
  }
  return 0;
}

}  // namespace numidor::calc
