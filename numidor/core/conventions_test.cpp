// Prescribed pauses: instant for tests, and cut short by a key.
#include "numidor/core/conventions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace numidor {
namespace {

using Clock = std::chrono::steady_clock;

TEST(Pause, InstantWhenAskedAndEndedByAKey) {
  gfx::createContext();
  gfx::StartOptions options;
  options.forceHeadless = true;
  options.exitOnClose = false;
  options.scriptLines = {"tap 32"};
  ASSERT_TRUE(gfx::start(options));
  auto n = std::make_unique<Numidor>();

  n->instantWaits = true;
  auto began = Clock::now();
  pause(*n, 30);
  EXPECT_LT(Clock::now() - began, std::chrono::seconds(5));

  // A thirty-second pause that a key press ends; the key stays for what follows.
  n->instantWaits = false;
  began = Clock::now();
  pause(*n, 30);
  EXPECT_LT(Clock::now() - began, std::chrono::seconds(10));
  EXPECT_EQ(gfx::nextKey(), 32);
  gfx::destroyContext(nullptr);
}

}  // namespace
}  // namespace numidor
