// numidor's report pages and questions as a person sees them: the whole
// program in a real window with the real promptkit, on the delivered draw
// files, driven with the keyboard through its menus. What is checked is read
// from the pixels of the boxes: blank lines, wide tables reachable to their
// last column, rows that keep apart, a long prompt and a long title shown
// whole. Screenshots go to the test output.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/test_window_manager.h"
#include "tests/e2e/numidor/numidor_program.h"
#include "tests/e2e/numidor/numidor_window.h"

namespace numidor::e2e {
namespace {

constexpr std::uint32_t pageColour = 0xdde2b0;  // every report's background
const std::string mainTitle = "Numidor_R052  By  Tolbarn";

// Text, rules and borders: anything far from the page's background.
bool marked(std::uint32_t p) {
  const int r = static_cast<int>(p >> 16), g = static_cast<int>((p >> 8) & 0xFF), b = static_cast<int>(p & 0xFF);
  return std::abs(r - 0xdd) + std::abs(g - 0xe2) + std::abs(b - 0xb0) > 90;
}

bool dark(std::uint32_t p) { return (p >> 16) + ((p >> 8) & 0xFF) + (p & 0xFF) < 300; }

struct Band {
  int top, bottom;
};

// Runs of rows that hold dark pixels between x0 and x1: the lines of text.
std::vector<Band> textBands(const Picture& pic, int x0, int x1, int y0, int y1) {
  std::vector<Band> bands;
  bool inBand = false;
  for (int y = y0; y < y1; ++y) {
    bool any = false;
    for (int x = x0; x < x1 && !any; ++x) any = dark(pic.at(x, y));
    if (any && !inBand) bands.push_back({y, y});
    if (any) bands.back().bottom = y;
    inBand = any;
  }
  return bands;
}

// Rows holding a marked horizontal run of at least minRun pixels between x0 and x1.
std::vector<int> ruledRows(const Picture& pic, int x0, int x1, int y0, int y1, int minRun) {
  std::vector<int> rows;
  for (int y = y0; y < y1; ++y) {
    int run = 0, longest = 0;
    for (int x = x0; x < x1; ++x) {
      run = marked(pic.at(x, y)) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    if (longest >= minRun) rows.push_back(y);
  }
  return rows;
}

// Columns holding a marked vertical run of at least minRun pixels: a table's
// frame (a cell's own borders stop at the spacing between rows).
std::vector<int> framedColumns(const Picture& pic, int x0, int x1, int y0, int y1, int minRun) {
  std::vector<int> columns;
  for (int x = x0; x < x1; ++x) {
    int run = 0, longest = 0;
    for (int y = y0; y < y1; ++y) {
      run = marked(pic.at(x, y)) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    if (longest >= minRun) columns.push_back(x);
  }
  return columns;
}

// The ruled lines of one table's rows: the longest stretch of lines no
// farther apart than a row (a caption or text between tables breaks it).
std::vector<int> oneTable(const std::vector<int>& lines) {
  size_t best = 0, bestLength = 0;
  for (size_t start = 0; start < lines.size();) {
    size_t end = start + 1;
    while (end < lines.size() && lines[end] - lines[end - 1] <= 40) ++end;
    if (end - start > bestLength) {
      best = start;
      bestLength = end - start;
    }
    start = end;
  }
  return {lines.begin() + static_cast<long>(best), lines.begin() + static_cast<long>(best + bestLength)};
}

// The distances between successive ruled lines inside a table: with
// rows of one line of text they take two values (a cell's height and the
// spacing between cells), one pair per row. Rows drawn over each other give
// other distances. Returns how many distances fall outside the two most
// frequent values (give or take a pixel), and sets `rows` to the count of
// cell heights seen.
int irregularRowSteps(const std::vector<int>& tableLines, int& rows) {
  std::vector<int> steps;
  for (size_t i = 1; i < tableLines.size(); ++i) {
    if (tableLines[i] != tableLines[i - 1] + 1) steps.push_back(tableLines[i] - tableLines[i - 1]);
  }
  std::map<int, int> counts;
  for (int s : steps) ++counts[s];
  std::vector<std::pair<int, int>> byCount(counts.begin(), counts.end());
  std::sort(byCount.begin(), byCount.end(), [](auto a, auto b) { return a.second > b.second; });
  rows = 0;
  if (byCount.empty()) return 0;
  const int first = byCount[0].first;
  const int second = byCount.size() > 1 ? byCount[1].first : first;
  const int cell = std::max(first, second);
  // The first and last distances may meet the table's own frame or the
  // edge of the view: only those between rows count.
  if (steps.size() > 2) steps = std::vector<int>(steps.begin() + 1, steps.end() - 1);
  int odd = 0;
  for (int s : steps) {
    if (std::abs(s - first) > 1 && std::abs(s - second) > 1) ++odd;
    if (std::abs(s - cell) <= 1) ++rows;
  }
  return odd;
}

// The text of a window manager's title bar: the widest cluster of columns
// that differ from the bar's plain column (the most common one), letters
// and words no more than 12 pixels apart; the icon and the buttons stand
// apart from it.
std::vector<bool> titleText(const Picture& frame, int barTop, int barBottom) {
  std::map<std::vector<std::uint32_t>, int> counts;
  std::vector<std::vector<std::uint32_t>> columns;
  for (int x = 0; x < frame.width; ++x) {
    std::vector<std::uint32_t> column;
    for (int y = barTop; y < barBottom; ++y) column.push_back(frame.at(x, y));
    ++counts[column];
    columns.push_back(std::move(column));
  }
  const auto plain = std::max_element(counts.begin(), counts.end(),
                                      [](const auto& a, const auto& b) { return a.second < b.second; });
  std::vector<int> text;
  for (int x = 0; x < frame.width; ++x) {
    if (columns[static_cast<size_t>(x)] != plain->first) text.push_back(x);
  }
  int bestFrom = 0, bestTo = -1;
  for (size_t i = 0; i < text.size();) {
    size_t j = i;
    while (j + 1 < text.size() && text[j + 1] - text[j] <= 12) ++j;
    if (text[j] - text[i] > bestTo - bestFrom) {
      bestFrom = text[i];
      bestTo = text[j];
    }
    i = j + 1;
  }
  std::vector<bool> cluster;
  for (int x = bestFrom; x <= bestTo; ++x) cluster.push_back(columns[static_cast<size_t>(x)] != plain->first);
  return cluster;
}

class Pages : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs an X display";
    ASSERT_TRUE(screen.open());
  }

  // Waits for a page box, then for its page to be drawn.
  Window page(const std::string& title, int width, int height) {
    Window w = 0;
    EXPECT_TRUE(waitFor([&] { return (w = screen.find(title)) != 0; }, 30s)) << title;
    if (w == 0) return 0;
    EXPECT_TRUE(waitFor([&] { return screen.pixel(w, width - 30, height - 70) == pageColour; }, 10s)) << title;
    std::this_thread::sleep_for(300ms);
    return w;
  }

  void closePage(Window w, const std::string& title, int width, int height) {
    clickIn(w, width / 2, height - 27);  // its Close button
    EXPECT_TRUE(waitFor([&] { return screen.find(title) == 0; })) << title;
  }

  // Through the welcome and opening pages to the main screen, the pointer
  // resting on it so that it has the keyboard.
  Window toMainScreen(bool checkWelcome = false) {
    const Window welcome = page("Autour de Numidor...", 800, 600);
    if (checkWelcome && welcome != 0) {
      screenshot("pages_welcome.png");
      // A dialog of numidor's own window, which is on screen behind it.
      const Window main = screen.find(mainTitle);
      EXPECT_NE(main, 0u);
      EXPECT_EQ(screen.transientFor(welcome), main);
      const Picture pic = screen.picture(welcome);
      const std::vector<Band> lines = textBands(pic, 0, 800, 0, 550);
      std::vector<int> gaps;
      for (size_t i = 1; i < lines.size(); ++i) gaps.push_back(lines[i].top - lines[i - 1].bottom);
      EXPECT_GE(lines.size(), 15u) << "the welcome text";
      if (gaps.size() > 4) {
        std::vector<int> sorted = gaps;
        std::sort(sorted.begin(), sorted.end());
        const int usual = sorted[sorted.size() / 2];
        const int blankLines = static_cast<int>(
            std::count_if(gaps.begin(), gaps.end(), [&](int g) { return g >= usual + 12; }));
        // "permanente .<br><br>", "à ce jour. <br><br>" and the product line's paragraph.
        EXPECT_GE(blankLines, 2) << "usual gap " << usual;
      }
    }
    if (welcome != 0) closePage(welcome, "Autour de Numidor...", 800, 600);
    const Window opening = page("Ouverture...", 400, 400);
    if (opening != 0) closePage(opening, "Ouverture...", 400, 400);
    Window main = 0;
    EXPECT_TRUE(waitFor([&] { return (main = screen.find(mainTitle)) != 0; }));
    if (main != 0) {
      EXPECT_TRUE(waitFor([&] { return screen.pixel(main, 1150, 600) == 0x3264c8; }));
      moveTo(main, 1150, 600);
      std::this_thread::sleep_for(1500ms);  // the picture's turn
    }
    return main;
  }

  // A menu item chosen with the keyboard, as chooseMenu's script does headless.
  void chooseMenu(int code) {
    std::vector<std::string> names = {"Alt_L"};
    for (int m = 1; m < code / 100; ++m) names.push_back("Right");
    for (int i = 0; i <= code % 100; ++i) names.push_back("Down");
    names.push_back("Return");
    keys(names);
  }

  Screen screen;
};

// A program folder with the real promptkit, starting on `game`.
struct RealFolder : ProgramFolder {
  RealFolder(const std::string& name, const std::string& game) : ProgramFolder(name, Promptkit::real) {
    write("base.ini", game + "\r\n");
  }
};

TEST_F(Pages, WelcomeBlankLinesAndTheWholeTableOfOutputsInEuromillion) {
  const WindowManager manager;
  ASSERT_TRUE(manager.started());
  const RealFolder p("pages_euro", "euro");
  RunningNumidor numidor(p.dir());
  ASSERT_TRUE(numidor.started());
  ASSERT_NE(toMainScreen(true), 0u);

  chooseMenu(706);
  const Window table = page("Tableau des Sorties", 1400, 800);
  ASSERT_NE(table, 0u);
  screenshot("pages_outputs_euro.png");
  // In the fonts the page was written for, the whole table fits the box:
  // both of its frames show, left of the page's vertical scroll bar, and
  // Right has nothing to scroll to.
  const int viewBottom = 750, viewRight = 1400 - 20;
  const std::vector<int> before = framedColumns(screen.picture(table), 0, viewRight, 0, viewBottom, 400);
  ASSERT_FALSE(before.empty());
  EXPECT_LT(before.front(), 30);
  EXPECT_GT(before.back(), 1000) << "the right frame is within the box";
  shell("xdotool key --delay 15 --repeat 80 Right");
  std::this_thread::sleep_for(500ms);
  screenshot("pages_outputs_euro_right.png");
  const std::vector<int> after = framedColumns(screen.picture(table), 0, viewRight, 0, viewBottom, 400);
  EXPECT_EQ(after, before) << "the page scrolled sideways";
  closePage(table, "Tableau des Sorties", 1400, 800);
}

TEST_F(Pages, SuperlotoRowsAndCycleRowsKeepApart) {
  const RealFolder p("pages_superloto", "loto");
  RunningNumidor numidor(p.dir());
  ASSERT_TRUE(numidor.started());
  const Window main = toMainScreen();
  ASSERT_NE(main, 0u);

  chooseMenu(105);
  const std::string title = "Vous avez choisi d'inclure les tirages du superloto dans les bases de données";
  Window box = 0;
  ASSERT_TRUE(waitFor([&] { return (box = screen.find(title)) != 0; }));
  keys({"Return"});  // Yes
  ASSERT_TRUE(waitFor([&] { return screen.find(title) == 0; }));
  moveTo(main, 1150, 600);

  chooseMenu(706);
  Window table = page("Tableau des Sorties", 1400, 800);
  ASSERT_NE(table, 0u);
  screenshot("pages_outputs_superloto.png");
  // The day column's cells, draw after draw, second draws included.
  int rows = 0;
  std::vector<int> lines = oneTable(ruledRows(screen.picture(table), 10, 90, 120, 740, 40));
  EXPECT_EQ(irregularRowSteps(lines, rows), 0);
  EXPECT_GE(rows, 20);
  closePage(table, "Tableau des Sorties", 1400, 800);

  moveTo(main, 1150, 600);
  chooseMenu(217);
  const std::string cyclesTitle = "Etude des cycles de sortie des numéros";
  Window cycles = page(cyclesTitle, 800, 600);
  ASSERT_NE(cycles, 0u);
  // Its first table, "9 fois" with an empty cell, then "10 fois".
  keys({"Next"});
  std::this_thread::sleep_for(500ms);
  screenshot("pages_cycles.png");
  lines = oneTable(ruledRows(screen.picture(cycles), 10, 60, 0, 540, 30));
  EXPECT_EQ(irregularRowSteps(lines, rows), 0);
  EXPECT_GE(rows, 8);
  closePage(cycles, cyclesTitle, 800, 600);
}

// The confirmation of Loto+Superloto carries its whole message in its
// title, 77 characters. With a window manager drawing the titles, the box's
// title bar shows the same text as a window of 1800 pixels with that title:
// nothing cut, no ellipsis.
TEST_F(Pages, ALongMessageTitleIsShownWhole) {
  const WindowManager manager;
  ASSERT_TRUE(manager.started());
  const RealFolder p("pages_title", "loto");
  RunningNumidor numidor(p.dir());
  ASSERT_TRUE(numidor.started());
  const Window main = toMainScreen();
  ASSERT_NE(main, 0u);
  shell("xdotool windowactivate --sync " + std::to_string(main));
  moveTo(main, 1150, 600);
  chooseMenu(105);
  const std::string title = "Vous avez choisi d'inclure les tirages du superloto dans les bases de données";
  Window box = 0;
  ASSERT_TRUE(waitFor([&] { return (box = screen.find(title)) != 0; }));
  const Window wide = screen.openWindow(title, 1800, 80);
  ASSERT_TRUE(waitFor([&] { return screen.frameOf(wide) != wide; }));
  // Each title bar is read while its window is the active one, so both are
  // drawn in the same colours.
  std::this_thread::sleep_for(700ms);
  int boxTop = 0, wideTop = 0;
  const Picture wideFrame = screen.picture(screen.frameOf(wide, &wideTop));
  shell("xdotool windowactivate --sync " + std::to_string(box));
  std::this_thread::sleep_for(700ms);
  screenshot("pages_title_whole.png");
  const Picture boxFrame = screen.picture(screen.frameOf(box, &boxTop));
  ASSERT_GT(boxTop, 8) << "the box has no title bar";
  ASSERT_EQ(boxTop, wideTop);
  const std::vector<bool> shown = titleText(boxFrame, 3, boxTop - 3);
  const std::vector<bool> whole = titleText(wideFrame, 3, wideTop - 3);
  ASSERT_GT(whole.size(), 300u) << "no title text found";
  EXPECT_NEAR(static_cast<double>(shown.size()), static_cast<double>(whole.size()), 1.0);
  int differing = 0;
  for (size_t x = 0; x < std::min(shown.size(), whole.size()); ++x) differing += shown[x] != whole[x];
  EXPECT_LE(differing, 3) << "the title drawn in the box is not the whole title";
}

TEST_F(Pages, ALongPromptWrapsInsteadOfBeingCut) {
  const RealFolder p("pages_prompt", "loto");
  RunningNumidor numidor(p.dir());
  ASSERT_TRUE(numidor.started());
  ASSERT_NE(toMainScreen(), 0u);

  // "Etude de Numéro ": no number, no chance number, then the gap curve asks
  // for a number and the end of its interval.
  chooseMenu(208);
  Window w = 0;
  ASSERT_TRUE(waitFor([&] { return (w = screen.find("Stat sur numéro")) != 0; }));
  keys({"n"});
  ASSERT_TRUE(waitFor([&] { return (w = screen.find("Etude N Chance ")) != 0; }));
  keys({"n"});
  ASSERT_TRUE(waitFor([&] { return (w = screen.find("Numéro étudié")) != 0; }));
  std::this_thread::sleep_for(200ms);
  shell("xdotool type --delay 50 7");
  keys({"Return"});
  ASSERT_TRUE(waitFor([&] { return (w = screen.find("fin ")) != 0; }));
  std::this_thread::sleep_for(300ms);
  screenshot("pages_long_prompt.png");
  const Picture pic = screen.picture(w);
  // The answer field's frame is the first long run off the box's background.
  const std::uint32_t face = pic.at(2, 2);
  int field = 0;
  for (int y = 0; y < pic.height && field == 0; ++y) {
    int run = 0;
    for (int x = 0; x < pic.width && field == 0; ++x) {
      run = pic.at(x, y) != face ? run + 1 : 0;
      if (run >= 200) field = y;
    }
  }
  ASSERT_GT(field, 0) << "no answer field";
  // "Tirage de Fin de l'intervalle souhaité  < ou égal a  2575" does not fit
  // on one line of the box: two lines above the field, neither running into
  // the box's right margin as a cut line would.
  const std::vector<Band> lines = textBands(pic, 0, pic.width, 0, field);
  EXPECT_GE(lines.size(), 2u);
  for (const Band& line : lines) {
    int rightmost = 0;
    for (int y = line.top; y <= line.bottom; ++y) {
      for (int x = 0; x < pic.width; ++x) {
        if (dark(pic.at(x, y))) rightmost = std::max(rightmost, x);
      }
    }
    EXPECT_LT(rightmost, pic.width - 12) << "line at " << line.top;
  }
}

}  // namespace
}  // namespace numidor::e2e
