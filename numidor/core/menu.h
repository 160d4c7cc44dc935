// The menu bar's definition and the dispatch of its 64 choice codes.
//
// A choice code is 100 x menu + item, both from 1. Every code leads to one
// section, which returns to the menu loop when it is done.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "numidor/core/state.h"

namespace numidor {

using Section = void (*)(Numidor&);

struct MenuEntry {
  std::int16_t code;
  const char* item;  // as drawn in the menu (UTF-8)
  Section section;
};

inline constexpr std::int16_t quitCode = 112;  // "Sortie de Numidor"

// The seven menu titles, in bar order.
const std::vector<std::string>& menuTitles();
// Every item with its code and section, in increasing code order.
const std::vector<MenuEntry>& menuEntries();
// The texts menuBuild reads: per menu its title, its items, "*"; then "!".
std::vector<std::string> menuDefinition();
// The section of a code; null for a code without one (and for quitCode).
Section sectionFor(std::int16_t code);

}  // namespace numidor
