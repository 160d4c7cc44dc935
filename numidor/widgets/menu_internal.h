// Small helpers shared by the menu bar's source files; not for other callers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "numidor/widgets/menu_bar.h"

namespace numidor::menu_detail {

// Shades of a base colour: light doubles each component (capped at 255),
// dark halves it, darkest quarters it; every shade is opaque.
gfx::Color lightShade(gfx::Color base);
gfx::Color darkShade(gfx::Color base);
gfx::Color darkestShade(gfx::Color base);

// Texts: a character is one UTF-8 sequence (a byte that is not valid UTF-8
// counts as one character, as the raster layer draws it).
std::size_t charLength(std::string_view text, std::size_t pos);
std::string cutToChars(std::string_view text, std::size_t maxChars);
std::string trimTrailingBlanks(std::string_view text);
// Code 0..255 of the character at `pos` in code page 437, a..z upper-cased.
std::int32_t charCode(std::string_view text, std::size_t pos);

// The stored form of a text field: at most 64 characters.
inline std::string fixedText(std::string_view text) { return cutToChars(text, 64); }

// Puts a whole image at (x, y) of the destination, pixel for pixel (the
// saved screen must come back exactly, whatever the destination blends).
void putExact(gfx::ImageId image, int x, int y);

// Reports a run-time error through the bar's hook.
void runtimeError(MenuBar& bar, int number, const std::string& message);

// Title record of a menu, or null when the menu is not in the table.
MenuItem* title(MenuBar& bar, int menu);
int itemCount(const MenuItem& title);

}  // namespace numidor::menu_detail
