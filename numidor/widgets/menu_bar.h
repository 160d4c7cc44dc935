// numidor's drop-down menu bar.
//
// The bar is described by a list of definition texts (a title, its items,
// "*", ... and "!" at the end). menuBuild lays every title and item out and
// paints every look of them once into images; afterwards showing the bar,
// highlighting and opening menus only put those images on the screen.
// menuCheck is called once per turn of the menu loop: it runs one mouse or
// keyboard pass and returns the choice code 100 x menu + item, or 0.
//
// All state lives in one MenuBar context: the settings and navigation record
// `menuState`, the item table `menuItems`, the definition list with its
// reading position, and the few values the input passes keep between calls.
// Everything draws through the raster layer (platform/gfx) on the current
// destination image; texts are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/gfx.h"

namespace numidor {

// Key codes of the key-hit queue that the bar treats apart.
constexpr std::int32_t kMenuKeyAltRight = gfx::kKeyRightAlt;  // 100307
constexpr std::int32_t kMenuKeyAltLeft = gfx::kKeyLeftAlt;    // 100308
constexpr std::int32_t kMenuKeyCtrl = gfx::kKeyRightCtrl;     // 100305
constexpr std::int32_t kMenuKeyShift = gfx::kKeyRightShift;   // 100303

// A choice code keeps the item in its last two digits, so a menu holds at
// most 99 items, and 100 x menu + 99 must fit 16 bits.
constexpr int kMenuMaxItems = 99;
constexpr int kMenuMaxMenus = 326;

// Bits of MenuState::setMask, one per setting given.
enum MenuSetBit : std::int16_t {
  kMenuSetFont = 1,
  kMenuSetBarColors = 2,
  kMenuSetDropColors = 4,
  kMenuSetStyle = 8,
  kMenuSetBarHeight = 16,
  kMenuSetTextPadding = 32,
  kMenuSetBarIndent = 64,
  kMenuSetTextOffsetY = 128,
  kMenuSetUnderlineOffset = 256,
  kMenuSetDropGap = 512,
  kMenuSetDropMargin = 1024,
};

// One title (item 0 of its menu) or one item of a drop-down. Texts hold at
// most 64 characters; readers drop their trailing blanks.
struct MenuItem {
  std::int16_t number = 0;     // title: 100 x menu + item count; item: its position
  std::string caption;         // title: shown text; item: the definition text as read
  std::string label;           // item: shown text
  std::string hotKeyText;      // item: the text after "#"
  std::int16_t x = 0;          // title: column on the bar; item: 2 (inside the panel)
  std::int16_t y = 0;          // item: row inside the panel
  std::int16_t width = 0;      // title: cell width; item: inner drop-down width
  std::int16_t enabled = 0;    // item: -1 enabled, 0 disabled
  std::int32_t hotKeyCode = 0;     // item: sum of the key codes of its hot key, 0 none
  std::int32_t hotLetterCode = 0;  // upper-cased code of the "&" letter, 0 none
  std::int16_t hotLetter = 0;      // the same value, for the keyboard pass
  std::int16_t underlineX = 0;     // underline start from the start of the text
  std::int16_t underlineWidth = 0; // underline length in pixels minus 1
  std::int16_t separator = 0;      // item: -1 when a separator stands above it
  gfx::ImageId normalImage = 0;
  gfx::ImageId hoverImage = 0;
  gfx::ImageId openImage = 0;           // title only
  gfx::ImageId disabledImage = 0;       // item only
  gfx::ImageId disabledHoverImage = 0;  // item only
  gfx::ImageId dropImage = 0;           // title: the drop-down panel
  gfx::ImageId underDropImage = 0;      // title: screen saved under the open panel
};

// The item table, indexed (menu 0..menuCount, item 0..itemSlots). Menu 0 and
// the slots past a menu's item count stay zero.
struct MenuItemTable {
  int menuCount = 1;  // upper bound of the menu index
  int itemSlots = 1;  // upper bound of the item index
  std::vector<MenuItem> cells = std::vector<MenuItem>(4);

  void resize(int menus, int items);
  bool contains(int menu, int item) const {
    return menu >= 0 && menu <= menuCount && item >= 0 && item <= itemSlots;
  }
  MenuItem& at(int menu, int item) { return cells[std::size_t(menu) * std::size_t(itemSlots + 1) + std::size_t(item)]; }
  const MenuItem& at(int menu, int item) const {
    return cells[std::size_t(menu) * std::size_t(itemSlots + 1) + std::size_t(item)];
  }
};

struct MenuState {
  // Navigation, shared by the mouse and keyboard passes.
  std::int16_t currentMenu = 0;
  std::int16_t previousMenu = 0;
  std::int16_t active = 0;
  std::int16_t dropOpen = 0;
  std::int16_t currentItem = 0;
  std::int16_t previousItem = 0;
  // Layout.
  std::int16_t titlesWidth = 0;
  std::int16_t barHeight = 0;
  gfx::FontId font = 0;
  std::int16_t textPadding = 0;
  std::int16_t textTop = 0;
  std::int16_t barIndent = 0;
  std::int16_t underlineOffset = 0;
  std::int16_t textOffsetY = 0;
  std::int16_t dropGap = 0;
  // Style switches: zero flat, non-zero relief; the absolute value moves texts.
  std::int16_t barBevel = 0;
  std::int16_t dropBevel = 0;
  std::int16_t titleBevel = 0;
  std::int16_t itemBevel = 0;
  std::int16_t dropMargin = 0;
  // Colours.
  gfx::Color titleTextColor = 0;
  gfx::Color titleHoverTextColor = 0;
  gfx::Color titleOpenTextColor = 0;
  gfx::Color itemTextColor = 0;
  gfx::Color itemHoverTextColor = 0;
  gfx::Color disabledTextColor = 0;
  gfx::Color disabledHoverTextColor = 0;
  gfx::Color barColor = 0;
  gfx::Color titleHoverColor = 0;
  gfx::Color titleOpenColor = 0;
  gfx::Color dropColor = 0;
  gfx::Color itemHoverColor = 0;
  gfx::Color disabledColor = 0;
  gfx::Color disabledHoverColor = 0;
  std::int16_t setMask = 0;
  std::int16_t visible = 0;
  gfx::ImageId stripImage = 0;
  gfx::ImageId barImage = 0;
  gfx::ImageId barHoverImage = 0;  // freed at the end of menuBuild
  gfx::ImageId barOpenImage = 0;   // freed at the end of menuBuild
};

// Values menuCheck keeps from one call to the next.
struct MenuCheckState {
  std::int16_t menuMouseX = 0;
  std::int16_t menuMouseY = 0;
  std::int16_t menuMouseButton = 0;
  std::int16_t menuLastX = 0;
  std::int16_t menuLastY = 0;
};

// Values the keyboard pass keeps from one call to the next.
struct MenuKeyState {
  std::int32_t menuKey = 0;
  std::int16_t menuAltDown = 0;
  std::int16_t menuAltWasDown = 0;
  std::int16_t menuOtherKey = 0;
  std::int32_t menuKeySum = 0;
  std::int32_t menuLastKey = 0;
  std::int16_t menuSearchStart = 0;
};

struct MenuBar {
  MenuState menuState;
  MenuItemTable menuItems;
  // The definition texts and the one reading position through them.
  std::vector<std::string> menuDefinitions;
  std::size_t definitionPos = 0;
  MenuCheckState check;
  MenuKeyState keys;
  // Run-time errors (error number, message), reported as the program reports
  // its own; empty = ignored.
  std::function<void(int, const std::string&)> runtimeError;
};

// ---- Settings (store a value and mark its bit; clamped values are written back)
void menuSetFont(MenuBar& bar, const std::string& fontFile, std::int16_t& size);
void menuSetBarColors(MenuBar& bar, gfx::Color titleText, gfx::Color titleHoverText,
                      gfx::Color titleOpenText, gfx::Color barColor, gfx::Color titleHover,
                      gfx::Color titleOpen);
void menuSetDropColors(MenuBar& bar, gfx::Color itemText, gfx::Color itemHoverText,
                       gfx::Color disabledText, gfx::Color disabledHoverText, gfx::Color dropColor,
                       gfx::Color itemHover, gfx::Color disabled, gfx::Color disabledHover);
void menuSetStyle(MenuBar& bar, std::int16_t barBevel, std::int16_t dropBevel,
                  std::int16_t titleBevel, std::int16_t itemBevel);
void menuSetBarHeight(MenuBar& bar, std::int16_t& pixels);
void menuSetTextPadding(MenuBar& bar, std::int16_t& pixels);
void menuSetBarIndent(MenuBar& bar, std::int16_t& pixels);
void menuSetTextOffsetY(MenuBar& bar, std::int16_t pixels);
void menuSetUnderlineOffset(MenuBar& bar, std::int16_t pixels);
void menuSetDropGap(MenuBar& bar, std::int16_t pixels);
void menuSetDropMargin(MenuBar& bar, std::int16_t& pixels);
// Literal arguments: the clamped value has nowhere to go back to.
inline void menuSetFont(MenuBar& bar, const std::string& fontFile, std::int16_t&& size) {
  menuSetFont(bar, fontFile, size);
}
inline void menuSetBarHeight(MenuBar& bar, std::int16_t&& pixels) { menuSetBarHeight(bar, pixels); }
inline void menuSetTextPadding(MenuBar& bar, std::int16_t&& pixels) { menuSetTextPadding(bar, pixels); }
inline void menuSetBarIndent(MenuBar& bar, std::int16_t&& pixels) { menuSetBarIndent(bar, pixels); }
inline void menuSetDropMargin(MenuBar& bar, std::int16_t&& pixels) { menuSetDropMargin(bar, pixels); }

// Enables (non-zero) or disables (0) the item of a choice code.
void menuSetItemEnabled(MenuBar& bar, std::int16_t code, std::int16_t flag);

// ---- Queries
std::int16_t menuGetActive(const MenuBar& bar);
std::int16_t menuGetVisible(const MenuBar& bar);
std::int16_t menuGetBarHeight(const MenuBar& bar);
std::int16_t menuGetCurrentCode(const MenuBar& bar);

// ---- Build: defaults, both readings of the definitions, layout, images.
// Runs on the current destination image, whose width the bar takes.
void menuBuild(MenuBar& bar);

// Key code of a hot-key text ("Ctrl+F1", "shift del", "x"); 0 for no key.
std::int32_t menuHotKeyCode(const std::string& hotKeyText);

// ---- Painters, called by menuBuild.
void menuDrawBarStrips(MenuBar& bar);
void menuDrawTitle(MenuBar& bar, std::int16_t menu);
void menuDrawDropPanel(MenuBar& bar, std::int16_t menu);
void menuDrawItem(MenuBar& bar, std::int16_t menu, std::int16_t item);

// ---- Show and hide on the current destination image.
void menuShow(MenuBar& bar);
void menuHide(MenuBar& bar);

// ---- Input: one pass per call; choice code or 0.
std::int16_t menuCheck(MenuBar& bar, std::int16_t keyboardAllowed);
std::int16_t menuHandleMouse(MenuBar& bar, std::int16_t mouseX, std::int16_t mouseY,
                             std::int16_t mouseButton);
std::int16_t menuHandleKeyboard(MenuBar& bar);

}  // namespace numidor
