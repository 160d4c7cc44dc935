// What resultview shows, computed without any window: the rows of the list browser and the
// outcome detail of one combination over every loaded draw. The windows only copy these
// texts into their browsers, so everything the user reads is tested without a display.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/exchange.h"

// One line of a list file: its k numbers in file order, then its score.
using ListEntry = numidor::ComboListEntry;

// The loaded tables, filled once before the windows exist and only read afterwards.
struct ViewerData {
  int entrySize = 0;                      // k, as "listepass" gives it
  std::vector<ListEntry> entries;         // entry r at index r - 1
  std::vector<std::array<int, 5>> draws;  // main numbers of draw i at index i - 1, oldest first
};

// Numbers of an entry that the list and the detail use: k for k = 3 and 5 to 16; every other k
// (2, 4, below 2, above 16) falls back to the two-number layout.
int shownNumberCount(int entrySize);

// Highest match level the detail reports: 2, 3 or 5.
int topLevel(int entrySize);

// Line 1 of the list browser: the column titles, each followed by a tab.
std::string listHeaderRow(int entrySize);

// The browser line of one entry: its shown numbers, each followed by a tab, then its score.
std::string listEntryRow(int entrySize, const ListEntry& entry);

// Every line of the list browser: the header row, then one row per entry.
std::vector<std::string> listRows(const ViewerData& data);

// How one combination fared: tally[m] counts the draws that met exactly m of its numbers and
// gap[L] is the count of draws since the newest draw that met at least L of them (the draw
// total when none did), for m and L from 2 to top.
struct ComboOutcome {
  int top = 2;
  std::array<int, 6> tally{};
  std::array<int, 6> gap{};
};

// Compares the combination with the five main numbers of every draw. A 0 in the combination is
// an empty position and meets nothing.
ComboOutcome comboOutcome(std::span<const std::array<int, 5>> draws, std::span<const int> combo,
                          int top);

// The two lines of the detail browser.
std::string detailHeaderLine(int entrySize);
std::string detailValueRow(const ComboOutcome& outcome);

struct DetailLines {
  std::string header;
  std::string values;
};

// The detail of the list browser's selected line: line 1 is the header row, which stands for an
// entry of zeros; line r + 1 is entry r. No line (0) or a line past the list gives nothing, and
// the detail then keeps what it showed.
std::optional<DetailLines> detailForLine(const ViewerData& data, int selectedLine);
