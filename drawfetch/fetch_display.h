// drawfetch's progress display: text written at fixed rows and columns of an
// 80-column terminal. The column formulas are pure functions so they can be
// checked without a terminal; the Console writes them as ANSI sequences, and
// only when it was given a stream (drawfetch gives it one when standard
// output is a terminal, since numidor discards that output).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace drawfetch {

// Column where a text of textLength characters starts when centred on
// column 40: 40 - textLength / 2, to the nearest integer, halves to even.
int centredColumn(std::size_t textLength);

// The URL line: centred, but never left of column 1, and cut after its 80th
// character.
int urlColumn(std::size_t urlLength);
std::string shownUrl(std::string_view url);

// Column of the block drawn once `total` of `length` announced bytes have
// arrived: 5 for the first byte up to 75 for the last (length > 0).
int blockColumn(std::int32_t total, std::int32_t length);

// "2048 bytes of 30512".
std::string progressText(std::int32_t total, std::int32_t length);

// Number of characters (UTF-8 code points) a text takes on the terminal.
std::size_t shownLength(std::string_view text);

enum class ConsoleColour { blueOnBlack, greenOnBlack };

// A terminal addressed by row and column, both counted from 1. With a null
// stream every call does nothing.
struct Console {
  std::FILE* out = nullptr;
  bool colourSet = false;
};

// Texts are UTF-8; consoleWriteCp437 takes code page 437 bytes.
void consoleWriteAt(Console& console, int row, int column, std::string_view text);
void consoleWriteCp437(Console& console, int row, int column, std::string_view bytes);
void consoleMoveTo(Console& console, int row, int column);
void consoleSetColour(Console& console, ConsoleColour colour);
// Gives the terminal its own colours back when drawfetch set one.
void consoleRestore(Console& console);

// The bar's ends and blocks, code page 437 bytes 221, 222 and 219.
inline constexpr std::string_view leftHalfBlock = "\xDD";
inline constexpr std::string_view rightHalfBlock = "\xDE";
inline constexpr std::string_view fullBlock = "\xDB";

// The steps of one download as they appear on the console.
void showConnecting(Console& console);
void showConnected(Console& console);
void showFrame(Console& console, std::string_view url, std::string_view localPath);
void showProgress(Console& console, std::int32_t total, std::int32_t length);

}  // namespace drawfetch
