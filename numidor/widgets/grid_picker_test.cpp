/*
 * Checks the number-grid picker from plain arithmetic up to complete picks. Layout, prompt and
 * mask tests work on values alone, with font metrics given as numbers. The drawing tests share a
 * fixture that opens a graphics context and an 880 x 820 screen, since measuring fonts and drawing
 * ticks need them. A PickerRecords is filled first, a PickerLayout is computed from it, and the
 * click positions come from that layout. Complete picks feed those positions to pickFromGrid as a
 * headless mouse script, then compare the returned mask and the screen's pixels.
 */
#include "numidor/widgets/grid_picker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/num_text.h"

namespace numidor {
namespace {

// The two bytes of each accented character count as one once converted, so this prompt is 79
// characters, or 80 with the appended blank. The layout test below depends on that length.
const std::string kLotoPrompt =
    " Saisie du  tirage du MARDI 02/01/2024  N° 2001 cochez les 5 numéros et validez";

// The main layout of numidor's number grids.
void mainLayout(PickerRecords& r, int cells, int promptSize) {
  // The values are positional and follow the declaration order of PickerBox, so a field added or
  // moved there shifts them. The 1 after the frame colour is multiSelect.
  r.pickerBox = {100, 100, 780, 720, gfx::rgb(242, 245, 169), gfx::rgb(255, 255, 255), 1,
                 kLotoPrompt, gfx::rgb(255, 0, 0), static_cast<std::int16_t>(promptSize),
                 gfx::rgb(0, 255, 255)};
  // Positional too: cell count, columns, then height before width. The 10 is the gap and the 25
  // the caption size.
  r.pickerGrid = {static_cast<std::int16_t>(cells), 5, 28, 28, gfx::rgb(255, 255, 255),
                  gfx::rgb(247, 12, 12), 10, gfx::rgb(247, 12, 12), 25};
  // Captions start at entry 1, like the cells. The table has 101 entries, so cells must not exceed
  // 100 here.
  for (int i = 1; i <= cells; ++i) r.pickerCaptions[i] = numText(static_cast<float>(i));
}

// The star grid that follows the number grid on the same screen.
void starLayout(PickerRecords& r) {
  // Only the fields that differ are set. Cell size, colours, gap, caption size and multiSelect
  // keep what mainLayout stored, so mainLayout has to run first on the same records.
  r.pickerBox.x1 = 100;
  r.pickerBox.y1 = 100;
  r.pickerBox.x2 = 400;
  r.pickerBox.y2 = 400;
  r.pickerBox.prompt = "Les Etoiles";
  r.pickerBox.promptColor = gfx::rgb(255, 255, 255);
  r.pickerBox.promptSize = 18;
  r.pickerBox.bandColor = gfx::rgb(0, 50, 50);
  r.pickerGrid.columns = 3;
  r.pickerGrid.cellCount = 12;
  for (int i = 1; i <= 12; ++i) r.pickerCaptions[i] = numText(static_cast<float>(i));
}

// ---- Layout and prompt ----------------------------------------------------------

TEST(PickerLayout, LotoDrawEntry) {
  PickerRecords r;
  mainLayout(r, 49, 20);
  // With a 12 pixel advance and a 20 pixel height the expected numbers follow by hand, whatever
  // font is installed.
  const PickerLayout l = layoutPicker(r.pickerBox, r.pickerGrid, 12, 20);
  // The box is 680 wide and loses 2 pixels of frame on each side: 680 - 4 = 676.
  EXPECT_EQ(l.innerWidth, 676);
  // 80 characters of 12 pixels make 960, more than one width of 676 and less than two, hence two
  // lines.
  EXPECT_EQ(l.lineCount, 2);
  // The band is two font heights taller than its text: (2 + 2) * 20 = 80. The first line starts
  // one font height below the frame, at 102 + 20 = 122.
  EXPECT_EQ(l.promptBandHeight, 80);
  ASSERT_EQ(l.promptLines.size(), 2u);
  EXPECT_EQ(l.promptLines[0].y, 122);
  EXPECT_EQ(l.promptLines[1].y, 142);
  // The inner height is 620 - 4 = 616. Without the prompt band 536 remain, and a fifth of that,
  // 107.2, is cut to 107 for the buttons. The grid gets the rest: 616 - 80 - 107 = 429.
  EXPECT_EQ(l.buttonBandHeight, 107);
  EXPECT_EQ(l.halfWidth, 338);
  EXPECT_EQ(l.innerHeight, 429);
  // Each button fills half of the inner width less 2 pixels on every side. The halves meet at 102
  // + 338 = 440, so "SORTIR" ends at 438 and "VALIDER" starts at 442.
  EXPECT_EQ(l.buttonLeft[1], 104);
  EXPECT_EQ(l.buttonRight[1], 438);
  EXPECT_EQ(l.buttonLeft[2], 442);
  EXPECT_EQ(l.buttonRight[2], 776);
  // The button band starts at 718 - 107 = 611, and the same 2 pixel margin gives 613 at the top
  // and 716 at the bottom.
  EXPECT_EQ(l.buttonTop, 613);
  EXPECT_EQ(l.buttonBottom, 716);
  EXPECT_EQ(l.rowCount, 10);
  // Ten rows of 28 pixels leave 429 - 280 = 149, shared among 11 gaps: one above each row and one
  // below the last. The division is done in double and rounded once to float, because the
  // comparison is exact.
  EXPECT_EQ(l.rowGap, static_cast<float>(149.0 / 11));
  // Cells run down the columns; the fifth column holds 41 to 49.
  const float columnX[5] = {110, 245.2f, 380.4f, 515.6f, 650.8f};
  // Cells 1, 11, 21, 31 and 41 head the columns. The first lies at box edge 100 plus gap 10, and
  // the step is 676 / 5 = 135.2.
  for (int j = 0; j < 5; ++j) EXPECT_EQ(l.cellLeft[1 + 10 * j], columnX[j]) << j;
  // The first row starts one row gap below y1 plus the prompt band: 100 + 80 + 13.545.
  EXPECT_FLOAT_EQ(l.cellTop[1], 193.545454f);
  EXPECT_EQ(l.cellTop[11], l.cellTop[1]);
  EXPECT_EQ(l.cellLeft[49], columnX[4]);
  EXPECT_EQ(l.cellTop[49], l.cellTop[9]);
  EXPECT_EQ(l.cellRight[11], 273.2f);
  EXPECT_EQ(l.cellBottom[1], l.cellTop[1] + 28);
  // 49 cells need 50 entries, as entry 0 is unused.
  ASSERT_EQ(l.cellLeft.size(), 50u);
}

TEST(PickerLayout, EuromillionStars) {
  PickerRecords r;
  mainLayout(r, 50, 20);
  starLayout(r);
  const PickerLayout l = layoutPicker(r.pickerBox, r.pickerGrid, 11, 18);
  EXPECT_EQ(l.lineCount, 1);
  // The same rules on a smaller box: three font heights of 18 give 54, and a fifth of the
  // remaining 296 - 54 = 242 is cut to 48.
  EXPECT_EQ(l.promptBandHeight, 54);
  EXPECT_EQ(l.buttonBandHeight, 48);
  EXPECT_EQ(l.buttonLeft[1], 104);
  EXPECT_EQ(l.buttonRight[1], 248);
  EXPECT_EQ(l.buttonLeft[2], 252);
  EXPECT_EQ(l.buttonRight[2], 396);
  EXPECT_EQ(l.buttonTop, 352);
  EXPECT_EQ(l.buttonBottom, 396);
  EXPECT_EQ(l.rowCount, 4);
  // The grid area is 296 - 54 - 48 = 194. Four rows of 28 leave 82, and 82 / 5 gaps = 16.4.
  EXPECT_EQ(l.rowGap, 16.4f);
  EXPECT_EQ(l.cellLeft[1], 110);
  EXPECT_FLOAT_EQ(l.cellLeft[5], 208.666667f);
  EXPECT_FLOAT_EQ(l.cellLeft[9], 307.333333f);
  // One line, centred with its appended blank counted: 12 characters.
  ASSERT_EQ(l.promptLines.size(), 1u);
  EXPECT_EQ(l.promptLines[0].text, "Les Etoiles ");
  EXPECT_EQ(l.promptLines[0].x, 102 + (296 - 132) / 2);
  EXPECT_EQ(l.promptLines[0].y, 120);
}

TEST(PickerLayout, ShortLastColumn) {
  // The row count is the cell count divided by the columns, rounded up, and columns fill from the
  // left. Ten cells in three columns give 4 rows: 1 to 4, 5 to 8, then only 9 and 10.
  const struct {
    int cells, columns, rows;
    std::vector<int> lastColumn;
  } cases[] = {{10, 3, 4, {9, 10}}, {7, 3, 3, {7}}, {49, 5, 10, {41, 42, 43, 44, 45, 46, 47, 48, 49}}};
  for (const auto& c : cases) {
    PickerRecords r;
    mainLayout(r, c.cells, 20);
    r.pickerGrid.columns = static_cast<std::int16_t>(c.columns);
    const PickerLayout l = layoutPicker(r.pickerBox, r.pickerGrid, 12, 20);
    EXPECT_EQ(l.rowCount, c.rows) << c.cells;
    // The last cell is in the last column, so the cells sharing its left edge are exactly that
    // column. Exact float comparison works because they have the same computed x.
    const float lastX = l.cellLeft[c.cells];
    std::vector<int> inLast;
    for (int i = 1; i <= c.cells; ++i)
      if (l.cellLeft[i] == lastX) inLast.push_back(i);
    EXPECT_EQ(inLast, c.lastColumn) << c.cells;
  }
}

TEST(PickerLayout, PromptLineCountEdges) {
  PickerRecords r;
  mainLayout(r, 10, 20);
  r.pickerBox.x1 = 0;
  r.pickerBox.x2 = 124;  // inner width 120 = 12 characters of 10 pixels
  r.pickerBox.prompt = "abcdefghijk";
  // Eleven characters plus the appended blank are exactly 120 pixels, and a prompt that exactly
  // fills the width already gets a second line. One character less, 110 pixels, stays on one line.
  EXPECT_EQ(layoutPicker(r.pickerBox, r.pickerGrid, 10, 20).lineCount, 2);
  r.pickerBox.prompt = "abcdefghij";
  EXPECT_EQ(layoutPicker(r.pickerBox, r.pickerGrid, 10, 20).lineCount, 1);
  r.pickerBox.prompt = "      ";
  const PickerLayout blank = layoutPicker(r.pickerBox, r.pickerGrid, 10, 20);
  // Trimming leaves just the appended blank, which still counts as one line, so the band keeps its
  // height of 3 * 20 = 60.
  EXPECT_EQ(blank.lineCount, 1);
  EXPECT_EQ(blank.promptBandHeight, 60);
  EXPECT_EQ(blank.promptLines[0].text, " ");
}

TEST(PromptText, CutsAtOneHundredCharactersAndEndsWithOneBlank) {
  // Leading blanks are kept here; only wrapPrompt removes them from each line.
  EXPECT_EQ(promptText("  Les Etoiles   "), "  Les Etoiles ");
  EXPECT_EQ(promptText(""), " ");
  // "é" is one character (one byte of code page 437).
  const std::string longText = std::string(99, 'a') + "\xC3\xA9" + "zzz";
  const std::string shown = promptText(longText);
  // 99 letters and the accented one reach the limit of 100, so the "zzz" is dropped, and the blank
  // is added after the cut. Counting UTF-8 bytes instead would split the accented character.
  ASSERT_EQ(shown.size(), 101u);
  EXPECT_EQ(shown.substr(99), "\x82 ");
}

TEST(WrapPrompt, MovesCutWordsToTheNextLine) {
  const struct {
    const char* text;
    int lines;
    std::vector<std::string> expected;
  } cases[] = {
      {"abc defgh ij ", 2, {"abc", "defgh ij"}},     // cut inside "defgh"
      {"abcde fghij ", 2, {"abcde", "fghij"}},       // cut next to a blank
      {"  ab cd ef  gh ", 2, {"ab cd", "ef  gh"}},   // no blanks at line ends
      {"abcdefghijkl mn ", 2, {"abcdefgh", "ijkl mn"}},  // a word longer than its line
      {"aa bb cc dd ee ff gg hh ii jj kk ll ", 12,
       {"aa", "bb", "cc", "dd", "ee", "ff", "gg", "hh", "ii", "jj", "kk", "ll"}},
  };
  // The pieces are cut by length first. The 16 characters of "abcdefghijkl mn " give two pieces of
  // 8, and the long word stays cut because it has no earlier blank in its line to break at.
  for (const auto& c : cases) EXPECT_EQ(wrapPrompt(c.text, c.lines), c.expected) << c.text;
}

// ---- Clicks ---------------------------------------------------------------------------

class PickerDrawTest : public ::testing::Test {
 protected:
  // The context comes first, as the screen belongs to it. The screen is also the destination on
  // which a direct leftClick draws. The clear gives it a known, plain content.
  void SetUp() override {
    gfx::createContext();
    screen_ = gfx::openScreen(880, 820);
    gfx::clear(gfx::rgb(10, 20, 30));
  }
  void TearDown() override {
    gfx::stop();
    gfx::destroyContext(nullptr);
  }

  PickerLayout layoutFor(PickerRecords& r) {
    // Uses the metrics of the real prompt font, so the positions are meant to agree with those
    // pickFromGrid computes for the same records. Call it again if the box, grid or prompt size
    // changes. It may add a font to r.fonts.
    const gfx::FontId font = pickerFont(r.fonts, r.pickerBox.promptSize);
    return layoutPicker(r.pickerBox, r.pickerGrid, gfx::textWidth(font, "W"),
                        gfx::fontHeight(font));
  }

  static std::string clickOn(const PickerLayout& l, int cell, int button = 1) {
    // The centre is rounded to a whole pixel, well inside a 28 pixel cell, so fractional cell
    // edges don't matter. In a script, button 1 is the left one and 2 the right one.
    const int x = static_cast<int>(std::lround((l.cellLeft[cell] + l.cellRight[cell]) / 2));
    const int y = static_cast<int>(std::lround((l.cellTop[cell] + l.cellBottom[cell]) / 2));
    return "click " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(button);
  }
  static std::string clickButton(const PickerLayout& l, int button) {
    const int x = static_cast<int>(std::lround((l.buttonLeft[button] + l.buttonRight[button]) / 2));
    const int y = static_cast<int>(std::lround((l.buttonTop + l.buttonBottom) / 2));
    return "click " + std::to_string(x) + " " + std::to_string(y);
  }

  std::vector<gfx::Color> screenPixels() const {
    // The pixels are copied while the image is locked, so the result stays usable after later
    // drawing. The size is fixed at 880 x 820, which also fits the image gridScreen makes.
    const gfx::Color* px = gfx::lockPixels(screen_);
    std::vector<gfx::Color> all(px, px + 880 * 820);
    gfx::unlockPixels(screen_);
    return all;
  }

  std::uint64_t pick(PickerRecords& r, std::vector<std::string> script,
                     const std::string& frameDir = "") {
    gfx::StartOptions options;
    options.forceHeadless = true;
    // The "close" script step has to come back as a returned mask that the test can compare, not
    // as the end of the test program.
    options.exitOnClose = false;
    options.scriptLines = std::move(script);
    options.frameDir = frameDir;
    EXPECT_TRUE(gfx::start(options));
    const std::uint64_t mask = pickFromGrid(r);
    // Stopping here lets the same test start another pick with a new script.
    gfx::stop();
    return mask;
  }

  gfx::ImageId screen_ = 0;
  PickerRecords records_;
};

TEST_F(PickerDrawTest, LeftClicksToggleCellsAndHitButtons) {
  PickerRecords r;
  mainLayout(r, 50, 20);
  const PickerLayout l = layoutFor(r);
  // Cell 11 heads the second column, whose edges 245.2 and 273.2 aren't whole numbers; the edge
  // cases below click in its middle row.
  const float yMid = (l.cellTop[11] + l.cellBottom[11]) / 2;
  const int row1 = static_cast<int>(yMid);
  const float buttonY = (l.buttonTop + l.buttonBottom) / 2;
  struct Click {
    int x, y;
  };
  auto centre = [&](int i) {
    return Click{static_cast<int>((l.cellLeft[i] + l.cellRight[i]) / 2),
                 static_cast<int>((l.cellTop[i] + l.cellBottom[i]) / 2)};
  };
  const Click validate{static_cast<int>((l.buttonLeft[2] + l.buttonRight[2]) / 2),
                       static_cast<int>(buttonY)};
  const Click quit{static_cast<int>((l.buttonLeft[1] + l.buttonRight[1]) / 2),
                   static_cast<int>(buttonY)};
  // The bounds differ by target. A cell includes its exact edge, so x = 110 hits cell 1, but 245
  // misses a cell starting at 245.2 even though its edge is drawn there. A button excludes its
  // outermost pixels: x = 442 does nothing. "SORTIR" sets done as "VALIDER" does, but also clears
  // the ticks.
  const struct {
    const char* name;
    int multiSelect;
    std::vector<Click> clicks;
    std::uint64_t mask;
    bool done;
  } cases[] = {
      {"tick and untick", 1, {centre(7), centre(7)}, 0, false},
      {"cells 1, 2, 50", 1, {centre(1), centre(2), centre(50), validate}, (1ull << 49) + 3, true},
      {"sortir clears", 1, {centre(3), centre(5), quit}, 0, true},
      {"whole-number left edge", 1, {{110, static_cast<int>(l.cellTop[1]) + 5}}, 1, false},
      {"drawn edge left of 245.2", 1, {{245, row1}}, 0, false},
      {"273 within 273.2", 1, {{273, row1}}, 1ull << 10, false},
      {"outermost button column", 1, {{static_cast<int>(l.buttonLeft[2]), static_cast<int>(buttonY)}}, 0, false},
      {"outermost button row", 1, {{validate.x, static_cast<int>(l.buttonTop)}}, 0, false},
      {"outside everything", 1, {{50, 50}, {800, 800}}, 0, false},
      {"single select keeps the last", 0, {centre(4), centre(9)}, 1ull << 8, false},
      {"single select untick", 0, {centre(4), centre(9), centre(9)}, 0, false},
  };
  for (const auto& c : cases) {
    r.pickerBox.multiSelect = static_cast<std::int16_t>(c.multiSelect);
    // A new session per case starts with nothing ticked; the layout is passed by value, so cases
    // can't affect each other through it.
    PickerSession s = startSession(l, r.pickerGrid.cellCount);
    for (const Click& k : c.clicks) leftClick(s, r.pickerBox, r.pickerGrid, k.x, k.y);
    EXPECT_EQ(tickedMask(s), c.mask) << c.name;
    EXPECT_EQ(s.done, c.done) << c.name;
  }
}

TEST_F(PickerDrawTest, TickMarkIsDrawnAndErasedWithTheCornersInCellColour) {
  PickerRecords r;
  mainLayout(r, 49, 18);
  const PickerLayout l = layoutFor(r);
  // Drawing lands on whole pixels, so the fractional edges are rounded to find the pixels to
  // probe.
  const int left = static_cast<int>(std::nearbyint(l.cellLeft[7]));
  const int top = static_cast<int>(std::nearbyint(l.cellTop[7]));
  // leftClick draws only the tick mark, so the test paints the cell and its outline itself.
  gfx::fillBox(left, top, left + 28, top + 28, r.pickerGrid.cellColor);
  gfx::box(left, top, left + 28, top + 28, r.pickerGrid.tickColor);
  PickerSession s = startSession(l, 49);
  const int x = left + 14;
  const int y = top + 14;
  leftClick(s, r.pickerBox, r.pickerGrid, x, y);
  EXPECT_EQ(gfx::getPixel(screen_, x, y), r.pickerGrid.tickColor);
  // These two probes lie one on each diagonal, so a missing stroke is noticed.
  EXPECT_EQ(gfx::getPixel(screen_, left + 5, top + 5), r.pickerGrid.tickColor);
  EXPECT_EQ(gfx::getPixel(screen_, left + 23, top + 5), r.pickerGrid.tickColor);
  leftClick(s, r.pickerBox, r.pickerGrid, x, y);
  EXPECT_EQ(gfx::getPixel(screen_, x, y), r.pickerGrid.cellColor);
  EXPECT_EQ(gfx::getPixel(screen_, left + 5, top + 5), r.pickerGrid.cellColor);
  // The diagonals run through the corners of the outline. Unticking redraws them in the cell
  // colour, which takes those corner pixels of the outline with it.
  EXPECT_EQ(gfx::getPixel(screen_, left, top), r.pickerGrid.cellColor);
  EXPECT_EQ(gfx::getPixel(screen_, left + 28, top + 28), r.pickerGrid.cellColor);
  EXPECT_EQ(gfx::getPixel(screen_, left + 14, top), r.pickerGrid.tickColor);  // outline stays
}

// ---- The whole pick, driven by a mouse script ----------------------------------------

TEST_F(PickerDrawTest, LotoPickRestoresTheScreenAndKeepsItsFonts) {
  gridScreen(records_);
  // gridScreen has made a new image, so the fixture must follow it; otherwise screenPixels would
  // read the old one and the comparison would prove nothing.
  screen_ = gfx::screen();
  PickerRecords& r = records_;
  mainLayout(r, 49, 20);
  const PickerLayout l = layoutFor(r);
  const std::vector<gfx::Color> before = screenPixels();
  const std::string out = NUMIDOR_TEST_OUTPUT;
  std::filesystem::create_directories(out);

  // Cells 3 and 5 ticked, then a right click outside the box ends the pick.
  const std::uint64_t mask = pick(r, {clickOn(l, 3), clickOn(l, 5), clickOn(l, 12), clickOn(l, 12),
                                      "frame loto_picker", "click 850 800 2"},
                                  out);
  // Cells 3 and 5 give 4 + 16 = 20. Cell 12 was clicked twice and is unticked again. The right
  // click counts even outside the box and keeps the ticks.
  EXPECT_EQ(mask, 20u);
  // The frame taken during the pick shows the box as laid out.
  const gfx::ImageId frame = gfx::loadPng(out + "/loto_picker.png");
  ASSERT_NE(frame, 0);
  // Neighbouring pixels pin down the borders: the prompt band ends at 180 and the background
  // starts at 181. Cell 1's top of 193.545 is drawn at 194. The coordinates hold only for the box
  // and prompt size set above.
  const struct {
    int x, y;
    gfx::Color color;
  } probes[] = {
      {100, 100, r.pickerBox.frameColor}, {101, 719, r.pickerBox.frameColor},
      {102, 102, r.pickerBox.bandColor},  {778, 180, r.pickerBox.bandColor},
      {778, 181, r.pickerBox.backColor},  {102, 611, gfx::rgb(0, 0, 0)},
      {104, 613, gfx::rgb(255, 0, 0)},    {438, 716, gfx::rgb(255, 0, 0)},
      {440, 700, gfx::rgb(0, 0, 0)},      {442, 613, gfx::rgb(0, 255, 0)},
      {776, 716, gfx::rgb(0, 255, 0)},    {777, 717, gfx::rgb(0, 0, 0)},
      {110, 194, r.pickerGrid.tickColor}, {124, 208, r.pickerGrid.cellColor},
  };
  for (const auto& p : probes)
    EXPECT_EQ(gfx::getPixel(frame, p.x, p.y), p.color) << p.x << "," << p.y;
  EXPECT_TRUE(screenPixels() == before) << "the box area was not put back exactly";
  // The caption font, its colour and the transparent mode stay in force.
  EXPECT_EQ(gfx::font(), pickerFont(r.fonts, 25));
  EXPECT_EQ(gfx::foreground(), r.pickerGrid.captionColor);
  EXPECT_EQ(gfx::textMode(), gfx::TextMode::Transparent);
  EXPECT_EQ(gfx::cursorRow(), 17);

  // A second pick starts unticked and loads no font again.
  const std::size_t fonts = r.fonts.loaded.size();
  EXPECT_EQ(pick(r, {clickOn(l, 49), clickButton(l, 2)}), 1ull << 48);
  EXPECT_EQ(r.fonts.loaded.size(), fonts);
}

TEST_F(PickerDrawTest, StarPickAfterTheNumberGrid) {
  gridScreen(records_);
  screen_ = gfx::screen();
  PickerRecords& r = records_;
  mainLayout(r, 50, 20);
  starLayout(r);
  const PickerLayout l = layoutFor(r);
  const std::vector<gfx::Color> before = screenPixels();
  const std::string out = NUMIDOR_TEST_OUTPUT;
  std::filesystem::create_directories(out);
  const std::uint64_t mask =
      pick(r, {clickOn(l, 2), clickOn(l, 11), "frame euro_star_picker", clickButton(l, 2)}, out);
  // Cell 2 is bit 1, worth 2, and cell 11 is bit 10, worth 1024.
  EXPECT_EQ(mask, 2u + 1024u);
  EXPECT_TRUE(screenPixels() == before);
}

TEST_F(PickerDrawTest, ScriptedClickCases) {
  gridScreen(records_);
  PickerRecords& r = records_;
  mainLayout(r, 50, 18);
  const PickerLayout l = layoutFor(r);
  auto at = [](float x, float y) {
    return std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
  };
  const std::string cell4 = at((l.cellLeft[4] + l.cellRight[4]) / 2, (l.cellTop[4] + l.cellBottom[4]) / 2);
  const std::string cell9 = at((l.cellLeft[9] + l.cellRight[9]) / 2, (l.cellTop[9] + l.cellBottom[9]) / 2);
  // The release decides which cell is hit: pressing on cell 4 and releasing on cell 9 ticks only
  // 9. A right click on cell 9 ends the pick without ticking it. Closing the window or running out
  // of script gives 0, even with cell 3 ticked.
  const struct {
    const char* name;
    std::vector<std::string> script;
    std::uint64_t mask;
  } cases[] = {
      {"sortir after ticks", {clickOn(l, 3), clickOn(l, 5), clickButton(l, 1)}, 0},
      {"right click on a cell keeps the ticks", {clickOn(l, 3), clickOn(l, 5), clickOn(l, 9, 2)}, 20},
      {"release over another cell", {"move " + cell4, "press 1", "move " + cell9, "release 1",
                                     clickButton(l, 2)}, 1ull << 8},
      {"release outside", {"move " + cell4, "press 1", "move 20 20", "release 1", clickButton(l, 2)}, 0},
      {"window closed", {clickOn(l, 3), "close"}, 0},
      {"script runs out", {clickOn(l, 3)}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(pick(r, c.script), c.mask) << c.name;
}

TEST_F(PickerDrawTest, GridItCannotShowDrawsNothing) {
  PickerRecords r;
  mainLayout(r, 50, 18);
  const std::vector<gfx::Color> before = screenPixels();
  // One more than the 64 bits of the mask. No gfx::start is needed, as both calls return before
  // they draw or wait for a click.
  r.pickerGrid.cellCount = 65;
  EXPECT_EQ(pickFromGrid(r), 0u);
  r.pickerGrid.cellCount = 10;
  r.pickerGrid.columns = 0;
  EXPECT_EQ(pickFromGrid(r), 0u);
  EXPECT_TRUE(screenPixels() == before);
}

// mouseClick takes the queue up to its first press. A release already queued
// behind the press makes a click where the button went down, and clicks
// queued one after another each count.
TEST_F(PickerDrawTest, MouseClickCodes) {
  // The third value holds the buttons down: 1 left, 2 right, 3 both. This first event has none
  // down, so it is passed over and not reported as a click.
  gfx::postMouseEvent({290, 295, 0});
  gfx::postMouseEvent({300, 300, 1});
  gfx::postMouseEvent({305, 302, 0});
  gfx::postMouseEvent({400, 410, 1});
  gfx::postMouseEvent({400, 410, 0});
  gfx::postMouseEvent({500, 510, 2});
  gfx::postMouseEvent({500, 510, 0});
  struct Expected {
    int code, x, y;
  };
  for (const Expected e : {Expected{0, 300, 300}, Expected{0, 400, 410}, Expected{1, 500, 510}}) {
    const PickerClick c = mouseClick();
    EXPECT_EQ(c.code, e.code) << e.x;
    EXPECT_EQ(c.x, e.x);
    EXPECT_EQ(c.y, e.y);
  }
  EXPECT_EQ(mouseClick().code, -1);  // the queue is empty

  // Both buttons down: the left release is awaited, then the right one; a
  // click waited for is made where the button came up.
  gfx::postMouseEvent({300, 300, 3});
  std::thread releases([] {
    // The delay lets mouseClick find the press alone and start waiting. If the releases were
    // queued at once, the click would be made at 300 and not at 320.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    gfx::postMouseEvent({310, 305, 2});
    gfx::postMouseEvent({320, 306, 0});
  });
  const PickerClick both = mouseClick();
  releases.join();
  EXPECT_EQ(both.code, 1);
  EXPECT_EQ(both.x, 320);
  EXPECT_EQ(gfx::mouseX(), 320);
  EXPECT_EQ(mouseClick().code, -1);
}

TEST_F(PickerDrawTest, GridScreenGradient) {
  PickerRecords r;
  const gfx::ImageId s = gridScreen(r);
  EXPECT_EQ(gfx::imageWidth(s), 880);
  EXPECT_EQ(gfx::imageHeight(s), 820);
  EXPECT_EQ(gfx::screen(), s);
  EXPECT_EQ(gfx::getPixel(s, 0, 0), gfx::rgb(0, 255, 255));
  // The probes fit red = x * 255 / 700, green falling from 255 at the same rate down y, and blue =
  // 255 - (x + y) * 255 / 1200. At x = 210 red is 76.5, which rounds to 76, while 127.5 at 350
  // rounds to 128.
  EXPECT_EQ(gfx::getPixel(s, 210, 0), gfx::rgb(76, 255, 210));   // 76.5 and 210.375
  EXPECT_EQ(gfx::getPixel(s, 350, 350), gfx::rgb(128, 128, 106));  // halves to even
  // Beyond 700 the ramps would leave the range 0 to 255, so the colours must stay at their limits
  // there. Blue reaches 0 when x + y is 1200, just before the probe at 601, 600.
  for (int x : {701, 879}) EXPECT_EQ(gfx::red(gfx::getPixel(s, x, 10)), 255);
  for (int y : {701, 819}) EXPECT_EQ(gfx::green(gfx::getPixel(s, 10, y)), 0);
  EXPECT_EQ(gfx::blue(gfx::getPixel(s, 601, 600)), 0);
  EXPECT_EQ(gfx::getPixel(s, 879, 819), gfx::rgb(255, 0, 0));
  EXPECT_EQ(gfx::fontHeight(gfx::font()), 16);
}

TEST(DecodePick, FlagsAndCount) {
  const struct {
    const char* name;
    std::uint64_t mask;
    int cellCount;
    std::vector<int> ticked;
  } cases[] = {
      {"cell 1", 1, 50, {1}},
      {"cells 1 and 50", 1 + (1ull << 49), 50, {1, 50}},
      {"bits above the grid ignored", (1ull << 12) | (1ull << 3), 12, {4}},
      {"last of 64", 1ull << 63, 64, {64}},
      {"nothing", 0, 49, {}},
  };
  for (const auto& c : cases) {
    std::array<float, 101> flags;
    // A 7 that survives within the grid shows a flag that wasn't written; the entry just past the
    // grid must still hold it.
    flags.fill(7);  // stale values of an earlier pick
    const int count = decodePick(c.mask, c.cellCount, flags);
    EXPECT_EQ(count, static_cast<int>(c.ticked.size())) << c.name;
    for (int i = 1; i <= c.cellCount; ++i) {
      const bool want = std::find(c.ticked.begin(), c.ticked.end(), i) != c.ticked.end();
      EXPECT_EQ(flags[i], want ? 1.0f : 0.0f) << c.name << " cell " << i;
    }
    EXPECT_EQ(flags[c.cellCount + 1], 7) << c.name;
  }
  std::array<float, 16> extras{};
  // Entry 0 is not a cell, so 16 entries hold cells 1 to 15, and the count covers only those
  // although 50 bits are set.
  EXPECT_EQ(decodePick(~0ull, 50, extras), 15);  // a short table is not overrun
}

}  // namespace
}  // namespace numidor
