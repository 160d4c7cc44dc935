// The plain presence search, written as the calculator's loops: every
// combination of the pool in enumeration order, every draw walked back from the
// newest comparing its five main numbers one by one with the combination's.
// Slow by design: the tests and the benchmark hold the fast search against it.
#pragma once

#include <cstdint>
#include <span>

#include "calculators/presencecalc/presence_search.h"

namespace numidor::calc {

PresenceFound referencePresenceSearch(std::span<const MainNumbers> draws, std::span<const int32_t> pool,
                                      int comboSize, int presenceRank);

}  // namespace numidor::calc
