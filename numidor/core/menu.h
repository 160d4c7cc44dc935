// The menu bar's definition and the dispatch of its choice codes, read from
// a table that the program hands to the menu loop (the sections sit above
// this layer).
//
// A choice code is 100 x menu + item, both from 1. Every code leads to one
// section, which returns to the menu loop when it is done.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace numidor {

struct Numidor;
using Section = void (*)(Numidor&);

struct MenuEntry {
  std::int16_t code;
  const char* item;  // as drawn in the menu (UTF-8)
  Section section;
};

struct MenuTable {
  std::vector<std::string> titles;  // the menu titles, in bar order
  std::vector<MenuEntry> entries;   // every item, in increasing code order
};

inline constexpr std::int16_t quitCode = 112;  // "Sortie de Numidor"

// The texts menuBuild reads: per menu its title, its items, "*"; then "!".
std::vector<std::string> menuDefinition(const MenuTable& table);
// The section of a code; null for a code without one (and for quitCode).
Section sectionFor(const MenuTable& table, std::int16_t code);

}  // namespace numidor
