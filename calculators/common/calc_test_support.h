// What the calculators' tests share: a program folder with a calculator and
// draw files, a calculator run as numidor runs it, files read back, the list
// file the reference rows make, and the check that list names never meet.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "calculators/common/reference_search.h"
#include "calculators/common/run_frame.h"
#include "common/atomic_file.h"
#include "common/exchange.h"
#include "common/game.h"
#include "common/test_shell.h"
#include "platform/process.h"

namespace numidor::calc::testsupport {

// Copies `names` (a program, draw files) from the build's program folder into
// `folder` and makes its "Listes".
inline void fillProgramFolder(const std::filesystem::path& folder, std::initializer_list<const char*> names) {
  const std::filesystem::path dist = NUMIDOR_DIST_DIR;
  for (const char* name : names) std::filesystem::copy_file(dist / name, folder / name);
  std::filesystem::create_directories(folder / "Listes");
}

// Runs `program` in `folder` (headless unless the test has a display); its exit status.
inline int runCalculator(const std::filesystem::path& folder, const char* program) {
  const RunResult r = runProgram(folder, program, WindowMode::shown);
  EXPECT_EQ(r.outcome, RunOutcome::exited) << r.error;
  return r.exitStatus;
}

inline std::string fileText(const std::filesystem::path& folder, const std::string& name) {
  return readWholeFile(folder / name).value_or("<missing>");
}

// A combination calculator's "Varpass" values.
inline CalcParams comboParams(Game game, int k, int m, int poolSize, int reuse, int first, int last,
                              int searchDepth) {
  CalcParams p;
  p.rangeStart = first;
  p.rangeEnd = last;
  p.presenceRank = m;
  p.poolSize = poolSize;
  p.comboSize = k;
  p.searchDepth = searchDepth;
  p.reuseFlag = reuse;
  p.flags = gameFlags(game);
  return p;
}

// The interval's draws of `p` as the calculators load them from `folder`.
inline std::vector<MainNumbers> intervalOf(const std::filesystem::path& folder, const CalcParams& p) {
  const CalcDrawHistory h = loadCalcDraws(p.flags, CalcLoaderVariant::standard, folder);
  return intervalDraws(h, p.rangeStart, p.rangeEnd);
}

// A list file's bytes without its closing run time.
inline std::string withoutRunTime(const std::string& bytes) {
  const std::size_t end = bytes.rfind("\r\n", bytes.size() >= 3 ? bytes.size() - 3 : 0);
  return end == std::string::npos ? bytes : bytes.substr(0, end + 2);
}

// The list file (without run time) of the first `count` reference rows.
inline std::string expectedList(const CalcParams& p, const std::vector<PlainRow>& rows, std::size_t count) {
  ComboListFile list;
  list.rangeStart = p.rangeStart;
  list.rangeEnd = p.rangeEnd;
  for (std::size_t i = 0; i < count && i < rows.size(); ++i) list.entries.push_back({rows[i].numbers, rows[i].score});
  return withoutRunTime(formatComboList(list));
}

// Whether the names of every game (none included), size 5..12 and rank 2..5
// differ even when letter case is ignored, as names are matched.
inline bool listNamesNeverMeet(const std::function<std::string(const GameFlags&, int, int)>& name) {
  std::set<std::string> seen;
  int made = 0;
  for (Game g : {Game::none, Game::loto, Game::superloto, Game::euro, Game::euro2004}) {
    for (int k = 5; k <= 12; ++k) {
      for (int m = 2; m <= 5; ++m) {
        std::string n = name(gameFlags(g), k, m);
        std::transform(n.begin(), n.end(), n.begin(), [](unsigned char ch) { return std::tolower(ch); });
        seen.insert(n);
        ++made;
      }
    }
  }
  return static_cast<int>(seen.size()) == made;
}

// A left click at (x, y) of the window `window` (an X window id in decimal).
inline bool clickInWindow(const std::string& window, int x, int y) {
  return std::system(("xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
                      std::to_string(y) + " click 1")
                         .c_str()) == 0;
}

// The progress window's "stop" button.
inline bool clickStop(const std::string& window) { return clickInWindow(window, 287, 92); }

// Starts `program` in `folder` with a display, waits for its window (title
// matching the xdotool pattern `title`), saves a screenshot to `shot`, then
// ends the run with `stop` (given the window id). The program must then exit
// 0 within a minute.
inline void stopWindowedRun(const std::filesystem::path& folder, const char* program, const std::string& title,
                            const std::filesystem::path& shot, const std::function<bool(const std::string&)>& stop) {
  std::filesystem::create_directories(shot.parent_path());
  const auto started = std::chrono::steady_clock::now();
  auto run = std::async(std::launch::async, [&] { return runProgram(folder, program, WindowMode::shown); });
  std::string window = shellOutput("timeout 30 xdotool search --sync --onlyvisible --name '" + title + "' | head -1");
  window = window.substr(0, window.find('\n'));
  ASSERT_FALSE(window.empty()) << "no window titled " << title;
  ASSERT_EQ(std::system(("sleep 1.5; import -window " + window + " '" + shot.string() + "'").c_str()), 0);
  ASSERT_TRUE(stop(window));
  ASSERT_EQ(run.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  const RunResult r = run.get();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_EQ(r.outcome, RunOutcome::exited);
  EXPECT_EQ(r.exitStatus, 0);
  EXPECT_LT(seconds, 60);
  EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace numidor::calc::testsupport
