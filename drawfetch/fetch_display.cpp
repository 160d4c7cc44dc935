/*
 * Draws the download screen with ANSI escape sequences at fixed rows: the address on row 8, the
 * bar on row 10, the byte count on row 12 and the local path on row 14. Small functions work out
 * columns and texts, and the show functions pass them to consoleWriteAt. A Console whose out is
 * null turns all drawing into a no-op.
 */
#include "drawfetch/fetch_display.h"

#include <algorithm>
#include <cmath>

#include "common/encoding.h"

namespace drawfetch {

namespace {

constexpr int screenMiddle = 40;
constexpr int barLeftEnd = 4;
constexpr int barRightEnd = 76;
constexpr int barCells = 70;
constexpr std::size_t urlShownMax = 80;

}  // namespace

int centredColumn(std::size_t textLength) {
  // The default rounding mode takes halves to the even neighbour.
  return static_cast<int>(std::nearbyint(screenMiddle - static_cast<double>(textLength) / 2.0));
}

// From 80 characters on the centred column would be 0 or less, so the text is held at column 1.
int urlColumn(std::size_t urlLength) { return std::max(1, centredColumn(urlLength)); }

std::string shownUrl(std::string_view url) { return std::string(url.substr(0, urlShownMax)); }

// Needs length above 0, which showProgress checks before the division. With 50 of 100 bytes the
// column is 35 + 5 = 40; a full download gives 75, just inside the right end.
int blockColumn(std::int32_t total, std::int32_t length) {
  const double share = static_cast<double>(total) / static_cast<double>(length);
  const int column = static_cast<int>(std::floor(share * barCells)) + barLeftEnd + 1;
  // A server may send more than it announced; the block stays inside the bar.
  return std::min(column, barRightEnd - 1);
}

std::string progressText(std::int32_t total, std::int32_t length) {
  return std::to_string(total) + " bytes of " + std::to_string(length);
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte "é" counts once
// and accented paths stay centred.
std::size_t shownLength(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void consoleWriteAt(Console& console, int row, int column, std::string_view text) {
  if (console.out == nullptr) return;
  // The precision bounds the read, since a string_view need not end in a null byte.
  std::fprintf(console.out, "\x1b[%d;%dH%.*s", row, column, static_cast<int>(text.size()), text.data());
  std::fflush(console.out);
}

void consoleWriteCp437(Console& console, int row, int column, std::string_view bytes) {
  consoleWriteAt(console, row, column, numidor::cp437ToUtf8(bytes));
}

void consoleMoveTo(Console& console, int row, int column) { consoleWriteAt(console, row, column, {}); }

void consoleSetColour(Console& console, ConsoleColour colour) {
  if (console.out == nullptr) return;
  std::fputs(colour == ConsoleColour::blueOnBlack ? "\x1b[94;40m" : "\x1b[92;40m", console.out);
  std::fflush(console.out);
  // Lets consoleRestore send the reset only when a colour is in force.
  console.colourSet = true;
}

void consoleRestore(Console& console) {
  if (console.out == nullptr || !console.colourSet) return;
  std::fputs("\x1b[0m", console.out);
  std::fflush(console.out);
  console.colourSet = false;
}

void showConnecting(Console& console) { consoleWriteAt(console, 8, 26, "Connexion Internet"); }

void showConnected(Console& console) {
  consoleWriteAt(console, 8, 1, std::string(79, ' '));
  consoleMoveTo(console, 8, 35);
}

void showFrame(Console& console, std::string_view url, std::string_view localPath) {
  consoleWriteAt(console, 8, urlColumn(url.size()), shownUrl(url));
  consoleWriteAt(console, 14, std::max(1, centredColumn(shownLength(localPath))), localPath);
  consoleSetColour(console, ConsoleColour::blueOnBlack);
  consoleWriteCp437(console, 10, barLeftEnd, leftHalfBlock);
  consoleWriteCp437(console, 10, barRightEnd, rightHalfBlock);
  // Stays in force after the return, so the blocks showProgress adds are green between the blue
  // ends.
  consoleSetColour(console, ConsoleColour::greenOnBlack);
}

void showProgress(Console& console, std::int32_t total, std::int32_t length) {
  if (length > 0) {
    consoleWriteCp437(console, 10, blockColumn(total, length), fullBlock);
    const std::string text = progressText(total, length);
    consoleWriteAt(console, 12, centredColumn(text.size()), text);
  } else {
    consoleMoveTo(console, 1, 1);
  }
}

}  // namespace drawfetch
