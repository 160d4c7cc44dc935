// The group test (menu code 603): up to 100 combinations of main numbers,
// typed or pasted as free text, scored against one draw or every draw of an
// interval (stars and chance numbers take no part). Two pages: the
// combinations and, per draw, those that hit two numbers or more; then the
// count of hits over every draw and combination.
#pragma once

#include <string>
#include <vector>

#include "common/draw_file.h"
#include "numidor/combotests/combotests_sections.h"
#include "numidor/core/state.h"

namespace numidor::combotests {

inline constexpr int groupLimit = 100;
inline constexpr const char* groupPlaceholder =
    "entrez ici en lieu et place de texte les combinaisons à tester .";

// The text cut into lines: a carriage return is added at the end; a run of
// characters up to a carriage return becomes a line when it holds 4
// characters or more (the carriage return included), else it carries on
// into the next one.
std::vector<std::string> groupLines(const std::string& text);

// The numbers of one line: runs of digits ended by a carriage return, a
// blank, "_", "-", "." or ","; any other character is skipped, so digits
// around it join.
std::vector<int> groupLineNumbers(const std::string& line);

// One combination per line.
std::vector<std::vector<int>> parseGroup(const std::string& text);

// Numbers of the combination found among balls 1..5 of draw t.
int groupHits(const DrawHistory& history, int t, const std::vector<int>& combo);

struct GroupRun {
  std::vector<std::vector<int>> combos;
  int first = 0;  // first and last draw tested
  int last = 0;
  bool singleDraw = false;
};

// The first page (combinations and gains per draw) and the summary page.
std::string groupTestPage(const DrawHistory& history, const GroupRun& run);
std::string groupSummaryPage(const DrawHistory& history, const GroupRun& run);

}  // namespace numidor::combotests
