// Extension of a stored list: every stored combination of k - 1 numbers is
// completed by each number of the game it lacks, in file order and number
// order; each new combination that the table does not already hold is scored
// and offered to the table. The duplicate test looks at the table as it stands
// at that moment, so a combination that dropped out can come back; the test is
// a hash set of the rows' number sets, kept in step with the table.
//
// A stored entry of k - 1 zeros is a row that its search never filled, and an
// entry with a number out of 1..numberMax or a number twice is damaged: neither
// yields a combination (both still count among the stored entries).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "calculators/common/draw_sets.h"
#include "calculators/common/kept_table.h"
#include "calculators/common/search.h"

namespace numidor::calc {

struct ExtensionSpec {
  std::span<const MainNumbers> draws;           // the interval, oldest first
  std::span<const std::vector<int32_t>> entries; // stored entries, as read
  int numberMax = 0;
  int presenceRank = 0;  // scores are 0 outside 2..5 (and with no draws)
  KeepRule rule;
};

// monitor->visited counts the stored entries begun; a stop is seen before each entry.
SearchResult extendStoredList(const ExtensionSpec& task, SearchMonitor* monitor = nullptr);

// Whether a stored entry is usable: k - 1 numbers, each 1..numberMax, none twice,
// or all zero (an unfilled row).
bool validStoredEntry(std::span<const int32_t> entry, int numberMax);

}  // namespace numidor::calc
