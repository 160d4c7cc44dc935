// numidor's menu: the definition the bar expects and a section for every code.
#include "numidor/menu_table.h"

#include <gtest/gtest.h>

#include <set>

#include "numidor/widgets/menu_test_support.h"

namespace numidor {
namespace {

TEST(Menu, DefinitionIsTheListTheMenuBarExpects) {
  EXPECT_EQ(menuDefinition(numidorMenu()), menu_test::numidorMenus());
}

TEST(Menu, EveryItemOfTheBarHasItsCodeAndEveryCodeOneSection) {
  // Walk the definition as the bar numbers it: menus and items from 1.
  const std::vector<std::string> def = menuDefinition(numidorMenu());
  std::set<int> codes;
  int menu = 0;
  int item = 0;
  bool atTitle = true;
  for (const std::string& text : def) {
    if (text == "!") break;
    if (text == "*") {
      atTitle = true;
      continue;
    }
    if (atTitle) {
      ++menu;
      item = 0;
      atTitle = false;
      continue;
    }
    ++item;
    const int code = 100 * menu + item;
    codes.insert(code);
    if (code == quitCode) {
      EXPECT_EQ(text, "Sortie de Numidor");
      EXPECT_EQ(sectionFor(numidorMenu(), static_cast<std::int16_t>(code)), nullptr);
    } else {
      EXPECT_NE(sectionFor(numidorMenu(), static_cast<std::int16_t>(code)), nullptr) << code;
    }
  }
  EXPECT_EQ(menu, 7);
  EXPECT_EQ(codes.size(), 64u);
  EXPECT_EQ(numidorMenu().entries.size(), 64u);
  for (std::int16_t none : {0, 100, 113, 221, 316, 405, 503, 606, 707, 801, -101}) {
    EXPECT_EQ(sectionFor(numidorMenu(), none), nullptr) << none;
  }
}

}  // namespace
}  // namespace numidor
