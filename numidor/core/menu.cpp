// Menu definition and dispatch from the program's table.
#include "numidor/core/menu.h"

namespace numidor {

// Flattens the menu table into the text list the bar is built from, and finds the section of a
// chosen code by a linear search.
std::vector<std::string> menuDefinition(const MenuTable& table) {
  std::vector<std::string> list;
  int menu = 0;
  for (const MenuEntry& e : table.entries) {
    // Integer division drops the item, so 112 belongs to menu 1. Entries must be grouped by menu,
    // or a title would be repeated.
    const int m = e.code / 100;
    if (m != menu) {
      if (menu != 0) list.emplace_back("*");
      menu = m;
      list.push_back(table.titles.at(std::size_t(m - 1)));
    }
    list.emplace_back(e.item);
  }
  list.emplace_back("*");
  list.emplace_back("!");
  return list;
}

Section sectionFor(const MenuTable& table, std::int16_t code) {
  for (const MenuEntry& e : table.entries) {
    if (e.code == code) return e.section;
  }
  return nullptr;
}

}  // namespace numidor
