#include "resultview/viewer_model.h"

#include <algorithm>

namespace {

// Sizes with a layout of their own; the others show the first two numbers.
bool hasOwnLayout(int entrySize) { return entrySize == 3 || (entrySize >= 5 && entrySize <= 16); }

// Number of the draw's main numbers that belong to the combination.
int matchCount(const std::array<int, 5>& draw, std::span<const int> combo) {
  int m = 0;
  for (int ball : draw) {
    if (ball != 0 && std::find(combo.begin(), combo.end(), ball) != combo.end()) ++m;
  }
  return m;
}

}  // namespace

int shownNumberCount(int entrySize) { return hasOwnLayout(entrySize) ? entrySize : 2; }

int topLevel(int entrySize) {
  if (!hasOwnLayout(entrySize)) return 2;
  return entrySize == 3 ? 3 : 5;
}

std::string listHeaderRow(int entrySize) {
  std::string row;
  for (int q = 1; q <= shownNumberCount(entrySize); ++q) row += "N" + std::to_string(q) + "\t";
  return row + "Perf.\t";
}

std::string listEntryRow(int entrySize, const ListEntry& entry) {
  std::string row;
  const int n = shownNumberCount(entrySize);
  for (int q = 0; q < n; ++q) {
    // Positions past the numbers the line held read as 0.
    const int number = q < static_cast<int>(entry.numbers.size()) ? entry.numbers[q] : 0;
    row += std::to_string(number) + "\t";
  }
  return row + std::to_string(entry.score);
}

std::vector<std::string> listRows(const ViewerData& data) {
  std::vector<std::string> rows;
  rows.reserve(data.entries.size() + 1);
  rows.push_back(listHeaderRow(data.entrySize));
  for (const ListEntry& entry : data.entries) rows.push_back(listEntryRow(data.entrySize, entry));
  return rows;
}

ComboOutcome comboOutcome(std::span<const std::array<int, 5>> draws, std::span<const int> combo,
                          int top) {
  ComboOutcome out;
  out.top = std::clamp(top, 2, 5);
  for (const auto& draw : draws) {
    const int m = matchCount(draw, combo);
    if (m >= 2) ++out.tally[m];
  }
  // One backward pass for all levels: the draws newer than the one that sets the gap at a level
  // met fewer numbers than that level, so the next level resumes at that same draw.
  const int total = static_cast<int>(draws.size());
  int i = total;  // draw numbers count from 1; draws[i - 1] is draw i
  for (int level = 2; level <= out.top; ++level) {
    while (i >= 1 && matchCount(draws[i - 1], combo) < level) --i;
    out.gap[level] = i >= 1 ? total - i : total;
  }
  return out;
}

std::string detailHeaderLine(int entrySize) {
  switch (topLevel(entrySize)) {
    case 2: return "S 2\tEC2\t";
    case 3: return "S 2\tS 3\tEC2\tEC3";
    default: return "S 2\tS 3\tS 4\tS 5\tEC2\tEC3\tEC4\tEC5";
  }
}

std::string detailValueRow(const ComboOutcome& outcome) {
  std::string row;
  auto add = [&row](int value) {
    if (!row.empty()) row += '\t';
    row += std::to_string(value);
  };
  for (int level = 2; level <= outcome.top; ++level) add(outcome.tally[level]);
  for (int level = 2; level <= outcome.top; ++level) add(outcome.gap[level]);
  return row;
}

std::optional<DetailLines> detailForLine(const ViewerData& data, int selectedLine) {
  const int entryCount = static_cast<int>(data.entries.size());
  if (selectedLine < 1 || selectedLine > entryCount + 1) return std::nullopt;

  const int n = shownNumberCount(data.entrySize);
  std::vector<int> combo(n, 0);  // the header row stands for an entry of zeros
  if (selectedLine >= 2) {
    const std::vector<int>& numbers = data.entries[selectedLine - 2].numbers;
    std::copy_n(numbers.begin(), std::min<std::size_t>(n, numbers.size()), combo.begin());
  }
  const ComboOutcome outcome = comboOutcome(data.draws, combo, topLevel(data.entrySize));
  return DetailLines{detailHeaderLine(data.entrySize), detailValueRow(outcome)};
}
