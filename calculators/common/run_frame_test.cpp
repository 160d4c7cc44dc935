#include "calculators/common/run_frame.h"

#include <gtest/gtest.h>

namespace numidor::calc {
namespace {

// Whole steps of a hundredth of the count, never past 100 when the count
// leaves a remainder after the last step.
TEST(DirectSearchView, PercentInWholeStepsUpToAHundred) {
  struct Case {
    double total;
    uint64_t visited;
    int percent;
  };
  const std::vector<Case> cases = {
      {1000, 0, 0},   {1000, 509, 50}, {1000, 1000, 100}, {199, 150, 100},
      {199, 199, 100}, {906192, 906192, 100}, {50, 50, 0},  // fewer than 100: no step
  };
  for (const Case& c : cases) {
    SearchMonitor monitor;
    monitor.visited = c.visited;
    const ProgressView v = directSearchView(c.total)(monitor);
    EXPECT_EQ(v.bar, c.percent) << c.total << " " << c.visited;
    EXPECT_EQ(v.percent, std::to_string(c.percent) + "%") << c.total << " " << c.visited;
  }
}

}  // namespace
}  // namespace numidor::calc
