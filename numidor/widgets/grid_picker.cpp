// The number-grid picker and numidor's side of it (grid screen, decoding).
#include "numidor/widgets/grid_picker.h"

#include <algorithm>
#include <cmath>

#include "common/encoding.h"
#include "numidor/widgets/pie.h"

namespace numidor {

namespace {

constexpr gfx::Color kBlack = gfx::rgb(0, 0, 0);
constexpr gfx::Color kRed = gfx::rgb(255, 0, 0);
constexpr gfx::Color kGreen = gfx::rgb(0, 255, 0);

using Ext = long double;  // each formula in extended precision, stored single

int px(float v) { return static_cast<int>(std::nearbyint(v)); }

// Drops the characters after the first `count` of a UTF-8 text.
std::string_view firstCharacters(std::string_view utf8, int count) {
  // Counts characters, not bytes: after each lead byte the continuation bytes (10xxxxxx) are taken
  // along, so "é" counts once and the cut never falls inside a character.
  std::size_t i = 0;
  for (int n = 0; i < utf8.size(); ++n) {
    if (n == count) break;
    ++i;
    while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
  }
  return utf8.substr(0, i);
}

void trimBlanks(std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) {
    s.clear();
    return;
  }
  // The end is cut first, since cutting the front would shift the positions. A non-blank exists at
  // this point, so both searches have a result.
  s.erase(s.find_last_not_of(' ') + 1);
  s.erase(0, first);
}

// Waits for the next mouse event; false once the window is closed.
bool waitForMouse() {
  // Tested before and after the wait, since closing the window may be what ends it.
  if (gfx::windowClosed()) return false;
  gfx::waitForInput(-1, gfx::kInputMouse);
  return !gfx::windowClosed();
}

}  // namespace

// The result is never empty: a prompt of blanks only is erased whole (npos + 1 is 0) and becomes a
// single blank. In CP437 each character is one byte, so the layout can use the size as the
// character count.
std::string promptText(std::string_view prompt) {
  std::string text = utf8ToCp437(firstCharacters(prompt, kPromptLength));
  text.erase(text.find_last_not_of(' ') + 1);
  text += ' ';
  return text;
}

// Cuts the text into equal pieces, then moves broken words down. "CHOISIR DES NUMEROS " on 2 lines
// is cut after 10 characters into "CHOISIR DE" and "S NUMEROS "; E and D move over, giving
// "CHOISIR" and "DES NUMEROS".
std::vector<std::string> wrapPrompt(std::string_view text, int lineCount) {
  lineCount = std::max(lineCount, 1);
  const std::size_t length = text.size();
  const std::size_t c = length / static_cast<std::size_t>(lineCount);
  std::vector<std::string> pieces;
  for (int k = 0; k < lineCount; ++k) {
    const std::size_t start = c * static_cast<std::size_t>(k);
    // The last piece also takes the remainder of the division, so no character is lost.
    pieces.emplace_back(k + 1 < lineCount ? text.substr(start, c) : text.substr(start));
  }
  // Goes from top to bottom, so letters pushed into a line are there when that line is handled in
  // its turn.
  for (int k = 0; k + 1 < lineCount; ++k) {
    std::string& piece = pieces[k];
    std::string& next = pieces[k + 1];
    // A piece without a blank is one word longer than its line: it stays cut
    // rather than moving on forever.
    if (piece.find(' ') == std::string::npos) continue;
    // Stops as soon as there is a blank on either side of the cut, as it then lies between two
    // words.
    while (!piece.empty() && piece.back() != ' ' && !(!next.empty() && next.front() == ' ')) {
      next.insert(next.begin(), piece.back());
      piece.pop_back();
    }
  }
  for (std::string& piece : pieces) trimBlanks(piece);
  return pieces;
}

// Divides the box from the outside in. innerHeight shrinks on the way, first by the prompt band
// and then by the button band, and what remains is shared among the rows, so the order of these
// steps matters.
PickerLayout layoutPicker(const PickerBox& box, const PickerGrid& grid, int advance,
                          int fontHeight) {
  PickerLayout l;
  const std::string text = promptText(box.prompt);
  const float promptWidth = static_cast<float>(Ext(text.size()) * advance);
  const float height = static_cast<float>(fontHeight);
  // The 4 pixels are the double frame, two on each side.
  l.innerWidth = static_cast<float>(box.x2 - box.x1 - 4);
  l.innerHeight = static_cast<float>(box.y2 - box.y1 - 4);
  // With 100 pixels inside, a prompt 240 wide takes 3 lines, and one exactly 100 wide already
  // takes 2. The inner width must be above 0, which pickFromGrid checks beforehand.
  l.lineCount = static_cast<int>(std::floor(Ext(promptWidth) / Ext(l.innerWidth))) + 1;
  // Two lines more than the text: one stays free above it and one below.
  l.promptBandHeight = static_cast<float>(Ext(height) * (l.lineCount + 2));
  l.innerHeight = static_cast<float>(Ext(l.innerHeight) - l.promptBandHeight);
  l.halfWidth = static_cast<float>(std::floor(Ext(l.innerWidth) / 2));
  l.buttonBandHeight = static_cast<float>(std::floor(Ext(l.innerHeight) / 5));

  // Index 1 is the left button, which discards, and index 2 the right one, which confirms; 4
  // pixels separate them.
  l.buttonLeft[1] = static_cast<float>(box.x1 + 4);
  l.buttonRight[1] = static_cast<float>(Ext(box.x2) - l.halfWidth - 4);
  l.buttonLeft[2] = static_cast<float>(Ext(box.x2) - l.halfWidth);
  l.buttonRight[2] = static_cast<float>(box.x2 - 4);
  l.buttonTop = static_cast<float>(Ext(box.y2) - l.buttonBandHeight);
  l.buttonBottom = static_cast<float>(box.y2 - 4);
  l.innerHeight = static_cast<float>(Ext(l.innerHeight) - l.buttonBandHeight);

  // Both captions are placed as if they were "DONE", four characters wide.
  l.captionOffset = static_cast<float>((Ext(l.halfWidth) - 4 * advance) / 2);
  l.captionDrop = static_cast<float>((Ext(l.buttonBandHeight) - height) / 2);

  const float bandTop = static_cast<float>(box.y1 + 2);
  // A single line keeps its closing blank, which therefore counts in the centring; wrapped lines
  // are trimmed and centred by their own length.
  if (l.lineCount == 1) {
    l.promptLines.push_back({text,
                             static_cast<float>(box.x1 + 2 + (Ext(l.innerWidth) - promptWidth) / 2),
                             static_cast<float>(Ext(bandTop) + height)});
  } else {
    const std::vector<std::string> lines = wrapPrompt(text, l.lineCount);
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const Ext width = Ext(lines[k].size()) * advance;
      l.promptLines.push_back({lines[k],
                               static_cast<float>(box.x1 + 2 + (Ext(l.innerWidth) - width) / 2),
                               static_cast<float>(Ext(bandTop) + Ext(height) * (k + 1))});
    }
  }

  const int cells = std::max<int>(grid.cellCount, 0);
  // At least one column, as the count is a divisor below.
  const int columns = std::max<int>(grid.columns, 1);
  // Rounds up: 49 cells in 5 columns need (49 + 4) / 5 = 10 rows.
  l.rowCount = (cells + columns - 1) / columns;
  // One gap more than rows, so the space above the first and below the last equals that between
  // them: 300 pixels with 5 rows of 30 leave 150 / 6 = 25.
  l.rowGap = static_cast<float>((Ext(l.innerHeight) - Ext(l.rowCount) * grid.cellHeight) /
                                (l.rowCount + 1));

  // Cells are numbered down each column, then column after column.
  l.cellLeft.assign(cells + 1, 0);
  // One entry more than cells, since cells count from 1 and entry 0 is unused.
  l.cellTop.assign(cells + 1, 0);
  l.cellRight.assign(cells + 1, 0);
  l.cellBottom.assign(cells + 1, 0);
  int n = 0;
  for (int j = 1; j <= columns; ++j) {
    const float x = static_cast<float>(box.x1 + grid.gap + Ext(l.innerWidth) / columns * (j - 1));
    float y = static_cast<float>(Ext(box.y1) + l.promptBandHeight);
    for (int r = 1; r <= l.rowCount; ++r) {
      // The number goes on counting past the last cell, so the final column may stay short: 49
      // cells in 10 rows and 5 columns leave place 50 empty.
      if (++n > cells) continue;
      y = static_cast<float>(Ext(y) + l.rowGap);
      l.cellLeft[n] = x;
      l.cellTop[n] = y;
      l.cellRight[n] = static_cast<float>(Ext(x) + grid.cellWidth);
      l.cellBottom[n] = static_cast<float>(Ext(y) + grid.cellHeight);
      y = static_cast<float>(Ext(y) + grid.cellHeight);
    }
  }
  return l;
}

// A state of 0 is unticked and -1 ticked; entry 0 is unused. The layout must have been made for
// the same cell count, because leftClick takes its limit from the states and uses it to index the
// layout.
PickerSession startSession(PickerLayout layout, int cellCount) {
  PickerSession session;
  session.layout = std::move(layout);
  session.tickedState.assign(std::max(cellCount, 0) + 1, 0.0f);
  return session;
}

// Draws the two diagonals of a cell. The same call in the cell's fill colour removes the mark, so
// both must round the corners alike.
void drawTickMark(const PickerLayout& layout, int cell, gfx::Color color) {
  const int left = px(layout.cellLeft[cell]);
  const int top = px(layout.cellTop[cell]);
  const int right = px(layout.cellRight[cell]);
  const int bottom = px(layout.cellBottom[cell]);
  gfx::line(left, top, right, bottom, color);
  gfx::line(right, top, left, bottom, color);
}

void leftClick(PickerSession& session, const PickerBox& box, const PickerGrid& grid, int mx,
               int my) {
  const PickerLayout& l = session.layout;
  const int cells = static_cast<int>(session.tickedState.size()) - 1;
  // Every cell is visited: a hit does not stop the visit, so the
  // highest-numbered cell holding the point wins in single-select mode.
  for (int i = 1; i <= cells; ++i) {
    // The edges belong to the cell, so cells that touch can both be hit by one point.
    if (l.cellLeft[i] <= mx && mx <= l.cellRight[i] && l.cellTop[i] <= my &&
        my <= l.cellBottom[i]) {
      float& state = session.tickedState[i];
      state = state == 0 ? -1.0f : 0.0f;
      if (state != 0) {
        drawTickMark(l, i, grid.tickColor);
        // In single-select mode a new tick clears all the others; taking a tick away leaves the
        // rest alone.
        if (box.multiSelect == 0) {
          for (int j = 1; j <= cells; ++j) {
            if (j == i) continue;
            session.tickedState[j] = 0;
            drawTickMark(l, j, grid.cellColor);
          }
        }
      } else {
        drawTickMark(l, i, grid.cellColor);
      }
    } else if (l.buttonTop < my && my < l.buttonBottom) {
      // Reached once for every cell that misses the point. The repetition changes nothing, as
      // clearing and setting done have the same result each time.
      if (l.buttonLeft[1] < mx && mx < l.buttonRight[1]) {
        // Discarding empties the states, so the mask becomes 0, the same result as confirming with
        // nothing ticked.
        std::fill(session.tickedState.begin(), session.tickedState.end(), 0.0f);
        session.done = true;
      } else if (l.buttonLeft[2] < mx && mx < l.buttonRight[2]) {
        session.done = true;
      }
    }
  }
}

// Cell i becomes bit i - 1: cells 1, 3 and 5 give 1 + 4 + 16 = 21. The cap on the cells bounds the
// shift, which is undefined from 64 on.
std::uint64_t tickedMask(const PickerSession& session) {
  std::uint64_t mask = 0;
  const int cells = std::min<int>(static_cast<int>(session.tickedState.size()) - 1, kMaxPickerCells);
  for (int i = 1; i <= cells; ++i) {
    if (session.tickedState[i] == -1.0f) mask |= std::uint64_t{1} << (i - 1);
  }
  return mask;
}

// Returns one click with code 0 for the left button and 1 for the right. If no press is queued,
// the code keeps its initial value and the caller has to wait.
PickerClick mouseClick() {
  PickerClick click;
  bool left = false;
  bool right = false;
  // The queue up to the first press; what follows its release stays queued
  // for the next poll, so quick clicks one after another all count.
  while (gfx::nextMouseEvent()) {
    left = gfx::mouseButton(1);
    right = gfx::mouseButton(2);
    if (left || right) break;
  }
  // Copied now, because reading the release replaces the current event.
  const gfx::MouseEvent pressed = gfx::currentMouseEvent();
  bool waited = false;
  while (left) {
    if (!gfx::nextMouseEvent()) {
      // Without this exit the loop would go on asking for a release after the window is gone.
      if (!waitForMouse()) return click;
      waited = true;
      continue;
    }
    left = gfx::mouseButton(1);
    click.code = 0;
  }
  // If both buttons were down at the press, this loop runs after the left one and the click counts
  // as a right click.
  while (right) {
    if (!gfx::nextMouseEvent()) {
      if (!waitForMouse()) return click;
      waited = true;
      continue;
    }
    right = gfx::mouseButton(2);
    click.code = 1;
  }
  // A release that came with its press (a tap, a remote desktop) makes a
  // click where the button went down; one waited for, where it came up.
  const gfx::MouseEvent at = waited ? gfx::currentMouseEvent() : pressed;
  click.x = at.x;
  click.y = at.y;
  return click;
}

gfx::FontId pickerFont(PickerFonts& fonts, int size) {
  for (const PickerFonts::Entry& entry : fonts.loaded) {
    // The height is asked again, so an entry whose font no longer has its size is not handed out
    // but loaded anew.
    if (entry.size == size && gfx::fontHeight(entry.font) == size) return entry.font;
  }
  const gfx::FontId font = gfx::loadFont("cour.ttf", size, gfx::kFontMonospace);
  // A failed load is not stored, so the next call tries again. The old entry of that size is
  // removed first, which keeps one entry per size.
  if (font != 0) {
    std::erase_if(fonts.loaded, [&](const PickerFonts::Entry& e) { return e.size == size; });
    fonts.loaded.push_back({size, font});
  }
  return font;
}

// Shows the picker over the current screen, handles clicks until the choice ends and returns the
// ticked cells as a mask for decodePick. The area under the box is saved before the first drawing
// and put back at the end.
std::uint64_t pickFromGrid(PickerRecords& records) {
  const PickerBox& box = records.pickerBox;
  const PickerGrid& grid = records.pickerGrid;
  // Refused before anything is drawn: more cells than the mask may hold, or a box without inner
  // width, by which the layout would divide.
  if (grid.columns < 1 || grid.cellCount < 0 || grid.cellCount > kMaxPickerCells ||
      box.x2 - box.x1 - 4 <= 0) {
    return 0;
  }

  // Only the area under the box is kept, to be put back at the end.
  const gfx::SavedRect saved = gfx::saveRect(box.x1, box.y1, box.x2, box.y2);
  gfx::fillBox(box.x1, box.y1, box.x2, box.y2, box.backColor);
  gfx::box(box.x1, box.y1, box.x2, box.y2, box.frameColor);
  gfx::box(box.x1 + 1, box.y1 + 1, box.x2 - 1, box.y2 - 1, box.frameColor);

  const gfx::FontId promptFont = pickerFont(records.fonts, box.promptSize);
  gfx::setFont(promptFont);
  gfx::setTextMode(gfx::TextMode::Transparent);
  // The font is requested as monospaced, so the width of one letter serves for every character of
  // the prompt.
  const int advance = gfx::textWidth(promptFont, "W");
  const int fontHeight = gfx::fontHeight(promptFont);
  PickerSession session = startSession(layoutPicker(box, grid, advance, fontHeight), grid.cellCount);
  const PickerLayout& l = session.layout;

  // The black strip comes first and remains visible around and between the two buttons.
  gfx::fillBox(box.x1 + 2, px(box.y2 - l.buttonBandHeight - 2), box.x2 - 2, box.y2 - 2, kBlack);
  gfx::fillBox(px(l.buttonLeft[1]), px(l.buttonTop), px(l.buttonRight[1]), px(l.buttonBottom),
               kRed);
  gfx::fillBox(px(l.buttonLeft[2]), px(l.buttonTop), px(l.buttonRight[2]), px(l.buttonBottom),
               kGreen);
  const gfx::Color remembered = gfx::foreground();
  gfx::setColor(kBlack);
  const int captionY = px(static_cast<float>(Ext(box.y2) - l.buttonBandHeight - 2 + l.captionDrop));
  gfx::drawText(px(static_cast<float>(Ext(box.x1) + l.captionOffset)), captionY, "SORTIR");
  gfx::drawText(px(static_cast<float>(Ext(box.x2) - l.halfWidth + l.captionOffset)), captionY,
                "VALIDER");
  gfx::setColor(remembered);

  gfx::fillBox(box.x1 + 2, box.y1 + 2, box.x2 - 2, px(box.y1 + l.promptBandHeight), box.bandColor);
  gfx::setColor(box.promptColor);
  for (const PromptLine& line : l.promptLines) {
    // The layout works on one-byte characters; drawing takes UTF-8 again.
    gfx::drawText(px(line.x), px(line.y), cp437ToUtf8(line.text));
  }

  gfx::setFont(pickerFont(records.fonts, grid.captionSize));
  gfx::setTextMode(gfx::TextMode::Transparent);
  gfx::setColor(grid.captionColor);
  for (int i = 1; i <= grid.cellCount; ++i) {
    const int left = px(l.cellLeft[i]);
    const int top = px(l.cellTop[i]);
    const int right = px(l.cellRight[i]);
    const int bottom = px(l.cellBottom[i]);
    // The fill has to be cellColor, since a tick is removed by drawing over it in that colour.
    gfx::fillBox(left, top, right, bottom, grid.cellColor);
    gfx::box(left, top, right, bottom, grid.tickColor);
    // Captions are read from index 1 to cellCount, so index 0 is not used and cellCount must
    // exist.
    gfx::drawText(px(static_cast<float>(Ext(l.cellLeft[i]) + grid.cellWidth + grid.gap)), top,
                  records.pickerCaptions[static_cast<std::size_t>(i)]);
  }

  for (;;) {
    const PickerClick click = mouseClick();
    if (click.code == 0) leftClick(session, box, grid, click.x, click.y);
    // A right click ends the choice and keeps the ticks, just as the confirming button does.
    if (click.code == 1 || session.done) break;
    // Waits only when the queue held no click, so clicks already queued are handled without a
    // pause.
    if (click.code == -1 && !waitForMouse()) {
      // The window was closed: nothing was chosen.
      std::fill(session.tickedState.begin(), session.tickedState.end(), 0.0f);
      break;
    }
  }

  const std::uint64_t mask = tickedMask(session);
  gfx::locate(17, 1);
  gfx::restoreRect(saved, box.x1, box.y1);
  return mask;
}

gfx::ImageId gridScreen(PickerRecords& records) {
  const gfx::ImageId screen = gfx::openScreen(880, 820);
  const int width = gfx::imageWidth(screen);
  const int height = gfx::imageHeight(screen);
  gfx::Color* pixels = gfx::lockPixels(screen);
  // Without pixel access the gradient is skipped, but the screen is still set up and returned.
  if (pixels != nullptr) {
    for (int y = 0; y < height; ++y) {
      const float fy = static_cast<float>(y);
      // Green depends on the row alone and is computed once per row; red follows the column and
      // blue the sum of both.
      const int green = static_cast<int>(std::nearbyint(mapRange(fy, 0, 700, 255, 0)));
      for (int x = 0; x < width; ++x) {
        const float fx = static_cast<float>(x);
        const int red = static_cast<int>(std::nearbyint(mapRange(fx, 0, 700, 0, 255)));
        const int blue = static_cast<int>(std::nearbyint(mapRange(fx + fy, 0, 1200, 255, 0)));
        pixels[static_cast<std::size_t>(y) * width + x] = gfx::rgb(red, green, blue);
      }
    }
    gfx::unlockPixels(screen);
  }
  gfx::setFont(pickerFont(records.fonts, 16));
  return screen;
}

// The reverse of tickedMask: mask 21 with 5 cells and 6 flags sets flags 1..5 to 1, 0, 1, 0, 1 and
// returns 3. Unticked cells are written as 0, so old flags do not survive.
int decodePick(std::uint64_t mask, int cellCount, std::span<float> flags) {
  // Flag 0 and flags above this limit stay as they were. An empty span gives a limit of -1, so
  // nothing is written and the count is 0.
  const int last = std::min({cellCount, static_cast<int>(flags.size()) - 1, kMaxPickerCells});
  int count = 0;
  for (int i = 1; i <= last; ++i) {
    const bool ticked = (mask & (std::uint64_t{1} << (i - 1))) != 0;
    flags[static_cast<std::size_t>(i)] = ticked ? 1.0f : 0.0f;
    count += ticked ? 1 : 0;
  }
  return count;
}

}  // namespace numidor
