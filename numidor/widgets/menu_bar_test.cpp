// The menu bar's settings, defaults, definition texts, hot-key texts, layout,
// and show and hide.
#include "numidor/widgets/menu_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numidor/widgets/menu_test_support.h"

namespace numidor {
namespace {

using menu_test::MenuFixture;
using menu_test::numidorMenus;
using menu_test::pixelsOf;

// Builds menu bars from short definition lists and from the application's own list, then compares
// settings, item table, images and screen pixels with values worked out by hand or from
// gfx::textWidth. The fixture supplies the shared bar, the screens and the list of reported
// errors. A bar made inside a test adds to that list only after it copies the fixture bar's
// runtimeError handler. Errors pile up across builds, so a test that counts them after an earlier
// failing build clears the list first.
class MenuBarTest : public MenuFixture {};

TEST_F(MenuBarTest, ClampingSettersWriteTheClampedValueBack) {
  struct Case {
    const char* name;
    // The clamping setters are overloaded for a variable and for a literal. This pointer type
    // selects the variable form, the only one that can hand the clamped value back.
    void (*set)(MenuBar&, std::int16_t&);
    std::int16_t given;
    std::int16_t stored;
    std::int16_t MenuState::*field;
    std::int16_t bit;
  };
  // The height rows stand on both sides of the limit: 5 is raised to 10, while 10 itself passes
  // unchanged.
  const Case cases[] = {
      {"bar height 5", &menuSetBarHeight, 5, 10, &MenuState::barHeight, kMenuSetBarHeight},
      {"bar height 10", &menuSetBarHeight, 10, 10, &MenuState::barHeight, kMenuSetBarHeight},
      {"padding -4", &menuSetTextPadding, -4, 0, &MenuState::textPadding, kMenuSetTextPadding},
      {"indent -4", &menuSetBarIndent, -4, 0, &MenuState::barIndent, kMenuSetBarIndent},
      {"margin -4", &menuSetDropMargin, -4, 0, &MenuState::dropMargin, kMenuSetDropMargin},
      {"margin 7", &menuSetDropMargin, 7, 7, &MenuState::dropMargin, kMenuSetDropMargin},
  };
  for (const Case& c : cases) {
    // A new bar for each row starts with setMask 0, so the comparison below also proves that no
    // other setting's bit was touched.
    MenuBar b;
    std::int16_t value = c.given;
    c.set(b, value);
    EXPECT_EQ(value, c.stored) << c.name;
    EXPECT_EQ(b.menuState.*(c.field), c.stored) << c.name;
    EXPECT_EQ(b.menuState.setMask, c.bit) << c.name;
  }
  // Unclamped settings keep either sign; a second call replaces the value, the bit stays.
  MenuBar b;
  menuSetDropGap(b, -3);
  menuSetTextOffsetY(b, -2);
  menuSetTextOffsetY(b, 4);
  EXPECT_EQ(b.menuState.dropGap, -3);
  EXPECT_EQ(b.menuState.textOffsetY, 4);
  // 512 | 128 = 640: the second offset call marks a bit that is already set and adds nothing.
  EXPECT_EQ(b.menuState.setMask, kMenuSetDropGap | kMenuSetTextOffsetY);
}

TEST_F(MenuBarTest, FontSizeBelowOneLoadsAtOne) {
  newScreen(100, 100);
  std::int16_t size = 0;
  menuSetFont(bar, "segoeui.ttf", size);
  EXPECT_EQ(size, 1);
  // A non-zero font would also fit the fallback to the screen's font. The height of 1 checked next
  // is what shows that the file was loaded at the clamped size.
  EXPECT_NE(bar.menuState.font, 0);
  EXPECT_EQ(gfx::fontHeight(bar.menuState.font), 1);
  EXPECT_EQ(bar.menuState.setMask, kMenuSetFont);
}

TEST_F(MenuBarTest, DefaultsWhenNothingIsGiven) {
  // The empty callback gives no settings, so the values below are the ones menuBuild fills in by
  // itself.
  build({"File", "Open", "*", "!"}, [](MenuBar&) {});
  const MenuState& s = bar.menuState;
  EXPECT_EQ(s.font, gfx::kDefaultFont);  // the screen's font
  EXPECT_EQ(s.barHeight, 16 + 8);
  EXPECT_EQ(s.textPadding, 10);
  EXPECT_EQ(s.barIndent, 0);
  EXPECT_EQ(s.textOffsetY, 1);
  EXPECT_EQ(s.underlineOffset, -1);
  EXPECT_EQ(s.dropGap, 0);
  EXPECT_EQ(s.dropMargin, 5);
  EXPECT_EQ(s.barBevel, 0);
  EXPECT_EQ(s.dropBevel, -1);
  EXPECT_EQ(s.titleBevel, -1);
  EXPECT_EQ(s.itemBevel, 0);
  EXPECT_EQ(s.titleTextColor, gfx::rgb(0, 0, 0));
  EXPECT_EQ(s.barColor, gfx::rgb(212, 208, 200));
  // Flat items: white text on a navy highlight band.
  EXPECT_EQ(s.itemHoverTextColor, gfx::rgb(255, 255, 255));
  EXPECT_EQ(s.itemHoverColor, gfx::rgb(10, 36, 106));
  EXPECT_EQ(s.disabledHoverColor, gfx::rgb(10, 36, 106));
  EXPECT_EQ(s.disabledTextColor, gfx::rgb(128, 128, 128));
  // The sum of all eleven bits from 1 to 1024: after the build the defaults are marked too, so the
  // mask no longer tells given values from filled ones.
  EXPECT_EQ(s.setMask, 2047);
}

TEST_F(MenuBarTest, NumidorSettingsTakeTheButtonColoursAndKeepWhatWasGiven) {
  build(numidorMenus(), numidorSettings);
  const MenuState& s = bar.menuState;
  EXPECT_NE(s.font, gfx::kDefaultFont);
  EXPECT_EQ(gfx::fontHeight(s.font), 16);
  EXPECT_EQ(s.barHeight, 24);
  EXPECT_EQ(s.textTop, 3);
  EXPECT_EQ(s.textPadding, 30);
  EXPECT_EQ(s.textOffsetY, -1);
  EXPECT_EQ(s.underlineOffset, 1);
  EXPECT_EQ(s.dropMargin, 10);
  // This non-zero value is what switches the hover defaults checked below. With itemBevel 0, as in
  // the test before, they are white text on rgb(10, 36, 106).
  EXPECT_EQ(s.itemBevel, -1);
  // Button items: the highlight shows only by the sunken edge.
  EXPECT_EQ(s.itemHoverTextColor, gfx::rgb(0, 0, 0));
  EXPECT_EQ(s.itemHoverColor, gfx::rgb(212, 208, 200));
  EXPECT_EQ(s.disabledHoverColor, gfx::rgb(212, 208, 200));
  EXPECT_TRUE(errors.empty());

  // Colours given before the build stay, whatever the style.
  MenuBar other;
  // menuBuild takes the bar's width from the current destination, so one has to be chosen before
  // this second bar is built.
  gfx::setDestination(startupScreen);
  menuSetStyle(other, 0, 0, 0, 5);
  // Eight different values make a mixed-up argument visible: the second is the item hover text,
  // the eighth the disabled hover colour. The style of 5 set above is non-zero and must not
  // replace them.
  menuSetDropColors(other, 1, 2, 3, 4, 5, 6, 7, 8);
  other.menuDefinitions = {"!"};
  menuBuild(other);
  EXPECT_EQ(other.menuState.itemHoverTextColor, 2u);
  EXPECT_EQ(other.menuState.disabledHoverColor, 8u);
}

TEST_F(MenuBarTest, NumidorListGivesTheItemTableAndCodes) {
  build(numidorMenus(), numidorSettings);
  // 7 titles, 64 items, 7 "*" marks and the closing "!" make 79 texts.
  ASSERT_EQ(numidorMenus().size(), 79u);
  ASSERT_EQ(bar.menuItems.menuCount, 7);
  // The table is sized for the longest menu, here the second with 20 items. Shorter menus leave
  // unused slots, which the loop below checks too.
  ASSERT_EQ(bar.menuItems.itemSlots, 20);
  const std::vector<int> counts = {12, 20, 15, 4, 2, 5, 6};
  const std::vector<std::string> titles = {"B. de données", "Stats.",      "Pronos.", "Combinaisons",
                                           "Sys. Réducteurs", "Tests de Cb", "Listes"};
  // Walks the definition list in step with the table: one title, its items, then the "*" of each
  // menu. Unused slots must not move it, which is why their branch continues before reading a
  // text.
  std::size_t pos = 0;
  std::vector<int> codes;
  for (int m = 1; m <= 7; ++m) {
    const MenuItem& t = bar.menuItems.at(m, 0);
    EXPECT_EQ(numidorMenus()[pos++], titles[std::size_t(m - 1)]);
    EXPECT_EQ(t.caption, titles[std::size_t(m - 1)]);
    // The first title holds 100 x 1 + 12 = 112.
    EXPECT_EQ(t.number, 100 * m + counts[std::size_t(m - 1)]);
    EXPECT_EQ(t.hotLetter, 0);
    for (int k = 1; k <= 20; ++k) {
      const MenuItem& it = bar.menuItems.at(m, k);
      if (k > counts[std::size_t(m - 1)]) {
        EXPECT_EQ(it.number, 0);
        EXPECT_EQ(it.normalImage, 0);
        continue;
      }
      const std::string& text = numidorMenus()[pos++];
      // Dividing the title's number by 100 drops its item count and leaves the menu: 112 / 100 =
      // 1, so item 5 gives 105.
      codes.push_back(100 * (t.number / 100) + it.number);
      EXPECT_EQ(it.caption, text);
      EXPECT_EQ(it.enabled, -1);
      EXPECT_EQ(it.hotKeyCode, 0);
      EXPECT_EQ(it.hotLetterCode, 0);
      EXPECT_EQ(it.hotKeyText, "");
      // A leading blank is a mark, not text: it is taken off the label and asks for a separator
      // above the item, while the caption keeps the text as read. The first item of a menu gets no
      // separator, as the next case shows.
      if (text == " Loi binomiale-Bernoulli") {
        EXPECT_EQ(it.label, "Loi binomiale-Bernoulli");
        EXPECT_EQ(it.separator, -1);
      } else if (text == " Ecarts-Gains") {
        EXPECT_EQ(it.label, "Ecarts-Gains");
        EXPECT_EQ(it.separator, 0);  // first item of its menu
      } else {
        EXPECT_EQ(it.label, text);
        EXPECT_EQ(it.separator, 0);
      }
    }
    EXPECT_EQ(numidorMenus()[pos++], "*");
  }
  EXPECT_EQ(numidorMenus()[pos], "!");
  std::vector<int> expected;
  for (int m = 1; m <= 7; ++m) {
    for (int k = 1; k <= counts[std::size_t(m - 1)]; ++k) expected.push_back(100 * m + k);
  }
  EXPECT_EQ(codes, expected);
  EXPECT_EQ(codes.front(), 101);
  EXPECT_EQ(codes.back(), 706);
  // The reading position ends just past "!", so the whole list was read.
  EXPECT_EQ(bar.definitionPos, numidorMenus().size());
}

TEST_F(MenuBarTest, MarksInDefinitionTexts) {
  const std::string seventy(70, 'w');
  // Four menus with 12, 4, 0 and 0 items. "! " with its blank is an ordinary item; only the exact
  // "!" in the place of a title ends the list.
  build({"&File", "E&xit", "A&&B", "A&b&c", "Save-As", "-Quit", "-", "Open#CTRL-O", "Save#Ctrl+S#2", "Tail&",
         "Key#", "! ", seventy, "*",
         "Help#F1", "-Quit", "&Open#Ctrl+O", "1&1", "&éclair", "*",
         "*", "*",
         "Empty", "*", "!"},
        [](MenuBar&) {});
  ASSERT_EQ(bar.menuItems.menuCount, 4);
  ASSERT_EQ(bar.menuItems.itemSlots, 12);
  struct Expect {
    int menu, item;
    const char* label;
    const char* key;
    int letter;
    int separator;
  };
  // A "-" anywhere in a text, even in its hot-key part, marks a separator and costs the first
  // character, hence "ave-As" and "pen". Only the first "&" names a hot letter: "A&b&c" keeps the
  // second one. The first "#" splits off the key text, so "Ctrl+S#2" stays together.
  const Expect table[] = {
      {1, 1, "Exit", "", 'X', 0},          {1, 2, "A&B", "", '&', 0},
      {1, 3, "Ab&c", "", 'B', 0},          {1, 4, "ave-As", "", 0, -1},
      {1, 5, "Quit", "", 0, -1},           {1, 6, "", "", 0, -1},
      {1, 7, "pen", "CTRL-O", 0, -1},      {1, 8, "Save", "Ctrl+S#2", 0, 0},
      {1, 9, "Tail", "", 0, 0},            {1, 10, "Key", "", 0, 0},
      {1, 11, "! ", "", 0, 0},             {2, 1, "Quit", "", 0, 0},
      {2, 2, "Open", "Ctrl+O", 'O', 0},    {2, 3, "11", "", '1', 0},
      {2, 4, "éclair", "", 130, 0},  // code page 437 code of the letter
  };
  for (const Expect& e : table) {
    const MenuItem& it = bar.menuItems.at(e.menu, e.item);
    SCOPED_TRACE(e.label);
    EXPECT_EQ(it.label, e.label);
    EXPECT_EQ(it.hotKeyText, e.key);
    EXPECT_EQ(it.hotLetter, e.letter);
    EXPECT_EQ(it.hotLetterCode, e.letter);
    EXPECT_EQ(it.separator, e.separator);
  }
  // A hot letter keeps its case in the text; the underline sits under it.
  const MenuItem& exitItem = bar.menuItems.at(1, 1);
  EXPECT_EQ(exitItem.underlineX, gfx::textWidth(bar.menuState.font, "E"));
  // The underline is one pixel shorter than the letter, and the field holds that length minus 1,
  // which makes - 2.
  EXPECT_EQ(exitItem.underlineWidth, gfx::textWidth(bar.menuState.font, "x") - 2);
  const MenuItem& title1 = bar.menuItems.at(1, 0);
  EXPECT_EQ(title1.caption, "File");
  EXPECT_EQ(title1.hotLetter, 'F');
  EXPECT_EQ(title1.underlineX, 0);
  // Titles are not split at "#", so the key text stays part of the shown title.
  EXPECT_EQ(bar.menuItems.at(2, 0).caption, "Help#F1");
  // A trailing "&" or "#" names nothing and is no error.
  EXPECT_EQ(bar.menuItems.at(1, 9).hotLetterCode, 0);
  EXPECT_EQ(bar.menuItems.at(1, 9).underlineWidth, 0);
  EXPECT_EQ(bar.menuItems.at(1, 10).hotKeyCode, 0);
  // Once "CTRL" is recognised, the next character left is "-", and that becomes the key instead of
  // the O.
  EXPECT_EQ(bar.menuItems.at(1, 7).hotKeyCode, kMenuKeyCtrl + '-');
  EXPECT_TRUE(errors.empty());
  // 70 characters: 64 kept, the drop-down measured on all 70.
  EXPECT_EQ(bar.menuItems.at(1, 12).label, std::string(64, 'w'));
  // 2 * 10 is the default text padding on both sides. The width also has room for the menu's
  // widest key text, so this is only a lower bound.
  EXPECT_GE(bar.menuItems.at(1, 1).width, gfx::textWidth(bar.menuState.font, seventy) + 2 * 10);
  // "*" where a title is expected is a title; a menu without items.
  EXPECT_EQ(bar.menuItems.at(3, 0).caption, "*");
  EXPECT_EQ(bar.menuItems.at(3, 0).number, 300);
  EXPECT_EQ(bar.menuItems.at(4, 0).number, 400);
  // With no items only the panel's edge of 2 pixels on each side remains.
  EXPECT_EQ(gfx::imageWidth(bar.menuItems.at(4, 0).dropImage), 4);
  EXPECT_EQ(gfx::imageHeight(bar.menuItems.at(4, 0).underDropImage), 4 + 5);
}

TEST_F(MenuBarTest, ListEdgeCases) {
  build({"!"}, [](MenuBar&) {});
  EXPECT_EQ(bar.menuItems.menuCount, 0);
  EXPECT_EQ(bar.menuItems.itemSlots, 0);
  // Menu 0 and item 0 still take a place: (0 + 1) x (0 + 1) = 1 cell.
  EXPECT_EQ(bar.menuItems.cells.size(), 1u);
  EXPECT_TRUE(errors.empty());

  // A list that lacks its end marks stops at its end with "Out of DATA".
  MenuBar broken;
  broken.runtimeError = bar.runtimeError;
  broken.menuDefinitions = {"File", "Open", "Close"};
  menuBuild(broken);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front().first, 4);
  EXPECT_EQ(broken.menuItems.menuCount, 1);
  // Both items are counted although no "*" closed the menu: 100 x 1 + 2.
  EXPECT_EQ(broken.menuItems.at(1, 0).number, 102);
  EXPECT_EQ(broken.menuItems.at(1, 2).label, "Close");

  // The choice code holds at most 99 items a menu: the rest are left out.
  MenuBar big;
  big.runtimeError = bar.runtimeError;
  big.menuDefinitions = {"Big"};
  for (int i = 1; i <= 101; ++i) big.menuDefinitions.push_back("Item " + std::to_string(i));
  big.menuDefinitions.insert(big.menuDefinitions.end(), {"*", "Next", "Last", "*", "!"});
  // The errors of the broken list must go first, or the count of one below would fail.
  errors.clear();
  menuBuild(big);
  // Items 100 and 101 are both left out, yet the menu reports only once.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].first, 9);
  EXPECT_EQ(big.menuItems.itemSlots, 99);
  EXPECT_EQ(big.menuItems.at(1, 0).number, 199);
  EXPECT_EQ(big.menuItems.at(1, 99).label, "Item 99");
  // The surplus items are passed over up to their "*", so "Next" is still read as a title.
  EXPECT_EQ(big.menuItems.at(2, 0).number, 201);
  EXPECT_EQ(big.menuItems.at(2, 1).label, "Last");
}

TEST_F(MenuBarTest, HotKeyTexts) {
  const int ctrl = kMenuKeyCtrl;
  const int shift = kMenuKeyShift;
  // A code is the sum of the control keys and one key: "ctrl+f1" is 100305 + 15104 = 115409, too
  // large for 16 bits. Case, order and the joining sign do not matter. A name that is not known
  // falls back to its first character, so "ESC" gives 'E', "F13" gives 'F' and the second half of
  // "CTRL+CTRL" gives 'C'.
  const struct {
    const char* text;
    int code;
  } table[] = {
      {"ctrl+f1", ctrl + 15104}, {"CTRL+F1", ctrl + 15104}, {"F1+CTRL", ctrl + 15104},
      {"F1 CTRL", ctrl + 15104}, {"CTRLF1", ctrl + 15104},  {"CTRL+CTRL", ctrl + 'C'},
      {"ESC", 'E'},              {"TAB", 'T'},              {"ENTER", 'E'},
      {"SPACE", 'S'},            {"ALT+X", 'A'},            {"F13", 'F'},
      {"q", 'Q'},                {"Q", 'Q'},                {"1", '1'},
      {"PAGEUP", 18688},         {"PGUP", 18688},           {"CLOCK", 100301},
      {"CAPS", 100301},          {"CAPSLOCK", 100301},      {"NUM", 100300},
      {"SHIFT+CTRL+DOWN", ctrl + shift + 20480},            {"Ctrl+S#2", ctrl + 'S'},
      {"CTRL-X", ctrl + '-'},    {"CTRL + SHIFT + F5", ctrl + shift + 16128},
      {"shift del", shift + 21248}, {"F10", 17408},         {"F11", 34048},
      {"F12", 34304},            {"x", 'X'},                {"UPARROW", 18432},
      {"SCROLL", 100302},        {"Ctrl+Q   ", ctrl + 'Q'},
      // Nothing left for the key: no hot key at all.
      {"", 0},                   {"   ", 0},                 {"CTRL+", 0},
      {"ctrl shift", 0},
  };
  for (const auto& row : table) EXPECT_EQ(menuHotKeyCode(row.text), row.code) << row.text;
}

TEST_F(MenuBarTest, LayoutOfTitlesItemsAndImages) {
  build({"Fichier", "Un", "Deux#Ctrl+D", "Trois plus long", "*", "Aide", "A", "*", "!"},
        [](MenuBar& b) { menuSetTextPadding(b, 30); });
  const MenuState& s = bar.menuState;
  const auto w = [&](const char* text) { return gfx::textWidth(s.font, text); };
  const MenuItem& t1 = bar.menuItems.at(1, 0);
  const MenuItem& t2 = bar.menuItems.at(2, 0);
  EXPECT_EQ(t1.x, 0);
  // The padding of 30 counts once on each side of the title; the next title starts where this cell
  // ends.
  EXPECT_EQ(t1.width, w("Fichier") + 60);
  EXPECT_EQ(t2.x, t1.width);
  EXPECT_EQ(t2.width, w("Aide") + 60);
  EXPECT_EQ(s.titlesWidth, t1.width + t2.width);
  // The widest text of one item plus the widest key text of another.
  const int dropW = w("Trois plus long") + 60 + w("Ctrl+D") + 30;
  // Every item of a menu shares the full inner width, and rows are one bar height apart: y is 2,
  // 26 and 50. The hot-key column adds its text and one more padding.
  for (int k = 1; k <= 3; ++k) {
    const MenuItem& it = bar.menuItems.at(1, k);
    EXPECT_EQ(it.width, dropW);
    EXPECT_EQ(it.x, 2);
    EXPECT_EQ(it.y, 24 * (k - 1) + 2);
    EXPECT_EQ(gfx::imageWidth(it.hoverImage), dropW);
    EXPECT_EQ(gfx::imageHeight(it.disabledHoverImage), 24);
  }
  EXPECT_EQ(gfx::imageWidth(t1.dropImage), dropW + 4);
  // Three rows of 24 plus 2 pixels above and below make 76.
  EXPECT_EQ(gfx::imageHeight(t1.dropImage), 3 * 24 + 4);
  EXPECT_EQ(gfx::imageWidth(t1.underDropImage), dropW + 4 + 5);
  EXPECT_EQ(gfx::imageHeight(t1.underDropImage), 3 * 24 + 4 + 5);
  EXPECT_EQ(gfx::imageWidth(t1.openImage), t1.width);
  EXPECT_EQ(bar.menuItems.at(1, 2).hotKeyCode, kMenuKeyCtrl + 'D');
  // The bar is as wide as the screen the build ran on; the scratch bar images are gone.
  EXPECT_EQ(gfx::imageWidth(s.barImage), 1040);
  EXPECT_EQ(gfx::imageWidth(s.stripImage), 1040);
  EXPECT_EQ(gfx::imageHeight(s.barImage), 24);
  // The state may still hold the old handles, so the test asks whether the images exist rather
  // than comparing with 0.
  EXPECT_FALSE(gfx::imageExists(s.barHoverImage));
  EXPECT_FALSE(gfx::imageExists(s.barOpenImage));
  // The destination and its font are given back, and nothing was drawn on it.
  EXPECT_EQ(gfx::destination(), startupScreen);
  EXPECT_EQ(gfx::font(), gfx::kDefaultFont);
  // This point lies inside the area the bar would cover, so its unchanged colour shows that the
  // build painted elsewhere.
  EXPECT_EQ(gfx::getPixel(startupScreen, 10, 10), menu_test::kScreenBlue);
}

// The value is (bar height - 16) / 2 - 1 in whole numbers. Height 25 gives 9 / 2 = 4, then 3.
// Height 11 gives -5 / 2 = -2, then -3; rounding down instead of toward zero would give -4.
TEST_F(MenuBarTest, TextTopTruncatesBeforeTakingOne) {
  const struct {
    std::int16_t barHeight;
    int textTop;
  } table[] = {{24, 3}, {25, 3}, {11, -3}};
  for (const auto& row : table) {
    MenuBar b;
    newScreen(200, 50);
    std::int16_t size = 16;
    menuSetFont(b, "segoeui.ttf", size);
    std::int16_t height = row.barHeight;
    menuSetBarHeight(b, height);
    b.menuDefinitions = {"!"};
    menuBuild(b);
    EXPECT_EQ(b.menuState.textTop, row.textTop) << row.barHeight;
  }
}

TEST_F(MenuBarTest, EmptyTextsStillGetImages) {
  // Without padding an empty title is 0 pixels wide, the case where creating its image could fail.
  // The last check makes sure that gfx reported no error on the way.
  build({"", "", "*", "!"}, [](MenuBar& b) { menuSetTextPadding(b, 0); });
  const MenuItem& t = bar.menuItems.at(1, 0);
  EXPECT_EQ(t.width, 0);
  EXPECT_TRUE(gfx::imageExists(t.normalImage));
  EXPECT_TRUE(gfx::imageExists(bar.menuItems.at(1, 1).normalImage));
  EXPECT_EQ(gfx::lastError(), 0);
}

TEST_F(MenuBarTest, EnablingItemsAndQueries) {
  build(numidorMenus(), numidorSettings);
  menuSetItemEnabled(bar, 305, 0);
  EXPECT_EQ(bar.menuItems.at(3, 5).enabled, 0);
  menuSetItemEnabled(bar, 305, -1);
  EXPECT_EQ(bar.menuItems.at(3, 5).enabled, -1);
  // 821 asks for menu 8 of 7, and 121 for item 21 where the table has 20 slots. Each reports error
  // 9.
  menuSetItemEnabled(bar, 821, 0);
  menuSetItemEnabled(bar, 121, 0);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].first, 9);

  // Navigation is set by hand here, without an input pass. With no current item the code is the
  // bare 300.
  bar.menuState.currentMenu = 3;
  EXPECT_EQ(menuGetCurrentCode(bar), 300);
  bar.menuState.currentItem = 2;
  EXPECT_EQ(menuGetCurrentCode(bar), 302);
  EXPECT_EQ(menuGetBarHeight(bar), 24);
  EXPECT_EQ(menuGetVisible(bar), 0);
  EXPECT_EQ(menuGetActive(bar), 0);
}

TEST_F(MenuBarTest, ShowAndHidePutTheScreenBack) {
  build(numidorMenus(), numidorSettings);
  // The bar was built 1040 wide on the startup screen and is now shown on a wider one, which
  // leaves columns that neither show nor hide may touch.
  screen = newScreen(1200, 620);
  gfx::fillBox(0, 0, 1199, 30, gfx::rgb(1, 2, 3));  // something under the bar
  // A copy of the whole screen, so the comparison after menuHide also catches pixels changed
  // outside the bar.
  const std::vector<gfx::Color> before = pixelsOf(screen);
  menuShow(bar);
  EXPECT_EQ(menuGetVisible(bar), -1);
  EXPECT_TRUE(menu_test::shows(screen, 0, 0, bar.menuState.barImage));
  // Columns past the bar's 1040 are neither saved nor drawn on.
  EXPECT_EQ(gfx::getPixel(screen, 1100, 5), gfx::rgb(1, 2, 3));
  menuHide(bar);
  EXPECT_EQ(menuGetVisible(bar), 0);
  EXPECT_EQ(pixelsOf(screen), before);

  // Shown twice: the second show saved the bar, so hiding leaves it there.
  menuShow(bar);
  menuShow(bar);
  menuHide(bar);
  EXPECT_TRUE(menu_test::shows(screen, 0, 0, bar.menuState.barImage));
}

}  // namespace
}  // namespace numidor
