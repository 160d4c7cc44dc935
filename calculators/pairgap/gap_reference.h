// pairgap's plain loops: every tuple in enumeration order scans the draws back
// from the reference draw comparing its numbers with the five main numbers,
// the entries are ordered by selection and the no-repeat filter compares each
// entry with the entries kept before it. Slow by design: the tests and the
// benchmark hold the fast search against it.
#pragma once

#include <span>
#include <vector>

#include "calculators/pairgap/gap_gain.h"

namespace numidor::calc {

// The list entries of a choice, in their final order.
std::vector<TupleGap> referencePairgap(std::span<const MainNumbers> draws, int numberMax,
                                       const PairgapChoice& choice);

}  // namespace numidor::calc
