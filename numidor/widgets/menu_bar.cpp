// Menu bar settings, queries, enabling of items, show and hide, and the small
// helpers the other menu files share.
#include "numidor/widgets/menu_bar.h"

#include <algorithm>
#include <cstdlib>

#include "common/encoding.h"
#include "numidor/widgets/menu_internal.h"

namespace numidor {

namespace menu_detail {

// Stores the bar's settings, answers queries about it, and shows or hides it from ready-made
// images. Setters put values into MenuState and mark a bit in setMask, so the mask tells which
// settings were given. menuShow saves the screen under the bar in stripImage before painting
// barImage, and menuHide puts that strip back, so both need the images made by menuBuild. The
// helpers measure UTF-8 text, shade colours and look up titles.
gfx::Color lightShade(gfx::Color base) {
  return gfx::rgb(std::min(255, gfx::red(base) * 2), std::min(255, gfx::green(base) * 2),
                  std::min(255, gfx::blue(base) * 2));
}
gfx::Color darkShade(gfx::Color base) {
  return gfx::rgb(gfx::red(base) / 2, gfx::green(base) / 2, gfx::blue(base) / 2);
}
gfx::Color darkestShade(gfx::Color base) {
  return gfx::rgb(gfx::red(base) / 4, gfx::green(base) / 4, gfx::blue(base) / 4);
}

// Gives the bytes taken by the character at pos: 0 only at the end of the text, otherwise 1 to 4.
// Broken UTF-8 counts as single bytes, so a loop that adds the result keeps moving and lands
// exactly on the end.
std::size_t charLength(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t len = 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
  }
  // Must come before the loop below, which reads up to pos + len - 1.
  if (pos + len > text.size()) return 1;
  for (std::size_t i = 1; i < len; ++i) {
    if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80) return 1;
  }
  return len;
}

// Counts characters, not bytes, so a multi-byte letter stays whole: "éclair" cut to 1 gives the
// two bytes of "é".
std::string cutToChars(std::string_view text, std::size_t maxChars) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < maxChars && pos < text.size(); ++n) pos += charLength(text, pos);
  return std::string(text.substr(0, pos));
}

std::string trimTrailingBlanks(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return std::string(text.substr(0, end));
}

// Gives one upper-cased number for a character, 0 at the end of the text: "x" gives 88, while "é"
// gives 130 and is not folded.
std::int32_t charCode(std::string_view text, std::size_t pos) {
  const std::size_t len = charLength(text, pos);
  if (len == 0) return 0;
  const auto first = static_cast<unsigned char>(text[pos]);
  std::int32_t code = first;
  if (len > 1) {
    // A UTF-8 character: its place in code page 437 ('?' when it has none).
    code = static_cast<unsigned char>(utf8ToCp437(text.substr(pos, len)).front());
  }
  if (code >= 'a' && code <= 'z') code -= 32;
  return code;
}

void putExact(gfx::ImageId image, int x, int y) {
  const gfx::ImageId dest = gfx::destination();
  const bool blend = gfx::blending(dest);
  gfx::setBlending(dest, false);
  gfx::putImage(image, x, y);
  gfx::setBlending(dest, blend);
}

// Returns after reporting, so the caller must stop its own work. The test is needed because
// calling an empty std::function throws.
void runtimeError(MenuBar& bar, int number, const std::string& message) {
  if (bar.runtimeError) bar.runtimeError(number, message);
}

// Menu 0 exists in the table but has no title, so it gives null like a number out of range.
// Resizing the table invalidates the pointer.
MenuItem* title(MenuBar& bar, int menu) {
  if (menu < 1 || menu > bar.menuItems.menuCount) return nullptr;
  return &bar.menuItems.at(menu, 0);
}

int itemCount(const MenuItem& title) { return title.number % 100; }

}  // namespace menu_detail

using namespace menu_detail;

// Drops all earlier items. The extra row and column hold menu 0 and the titles at item 0: 7 menus
// of 20 items take 8 x 21 = 168 cells.
void MenuItemTable::resize(int menus, int items) {
  menuCount = menus;
  itemSlots = items;
  cells.assign(std::size_t(menus + 1) * std::size_t(items + 1), MenuItem{});
}

namespace {

void markSet(MenuState& s, std::int16_t bit) { s.setMask = static_cast<std::int16_t>(s.setMask | bit); }

}  // namespace

void menuSetFont(MenuBar& bar, const std::string& fontFile, std::int16_t& size) {
  if (size < 1) size = 1;
  gfx::FontId loaded = 0;
  if (gfx::fontExists(fontFile)) loaded = gfx::loadFont(fontFile, size);
  // A font that cannot be had leaves the bar with the screen's font.
  bar.menuState.font = loaded != 0 ? loaded : gfx::font();
  // Marked even when the file could not be loaded, so the fallback counts as a given font.
  markSet(bar.menuState, kMenuSetFont);
}

void menuSetBarColors(MenuBar& bar, gfx::Color titleText, gfx::Color titleHoverText,
                      gfx::Color titleOpenText, gfx::Color barColor, gfx::Color titleHover,
                      gfx::Color titleOpen) {
  MenuState& s = bar.menuState;
  s.titleTextColor = titleText;
  s.titleHoverTextColor = titleHoverText;
  s.titleOpenTextColor = titleOpenText;
  s.barColor = barColor;
  s.titleHoverColor = titleHover;
  s.titleOpenColor = titleOpen;
  markSet(s, kMenuSetBarColors);
}

void menuSetDropColors(MenuBar& bar, gfx::Color itemText, gfx::Color itemHoverText,
                       gfx::Color disabledText, gfx::Color disabledHoverText, gfx::Color dropColor,
                       gfx::Color itemHover, gfx::Color disabled, gfx::Color disabledHover) {
  MenuState& s = bar.menuState;
  s.itemTextColor = itemText;
  s.itemHoverTextColor = itemHoverText;
  s.disabledTextColor = disabledText;
  s.disabledHoverTextColor = disabledHoverText;
  s.dropColor = dropColor;
  s.itemHoverColor = itemHover;
  s.disabledColor = disabled;
  s.disabledHoverColor = disabledHover;
  markSet(s, kMenuSetDropColors);
}

void menuSetStyle(MenuBar& bar, std::int16_t barBevel, std::int16_t dropBevel,
                  std::int16_t titleBevel, std::int16_t itemBevel) {
  MenuState& s = bar.menuState;
  s.barBevel = barBevel;
  s.dropBevel = dropBevel;
  s.titleBevel = titleBevel;
  s.itemBevel = itemBevel;
  markSet(s, kMenuSetStyle);
}

void menuSetBarHeight(MenuBar& bar, std::int16_t& pixels) {
  if (pixels < 10) pixels = 10;
  bar.menuState.barHeight = pixels;
  markSet(bar.menuState, kMenuSetBarHeight);
}

void menuSetTextPadding(MenuBar& bar, std::int16_t& pixels) {
  if (pixels < 0) pixels = 0;
  bar.menuState.textPadding = pixels;
  markSet(bar.menuState, kMenuSetTextPadding);
}

void menuSetBarIndent(MenuBar& bar, std::int16_t& pixels) {
  if (pixels < 0) pixels = 0;
  bar.menuState.barIndent = pixels;
  markSet(bar.menuState, kMenuSetBarIndent);
}

void menuSetTextOffsetY(MenuBar& bar, std::int16_t pixels) {
  bar.menuState.textOffsetY = pixels;
  markSet(bar.menuState, kMenuSetTextOffsetY);
}

void menuSetUnderlineOffset(MenuBar& bar, std::int16_t pixels) {
  bar.menuState.underlineOffset = pixels;
  markSet(bar.menuState, kMenuSetUnderlineOffset);
}

void menuSetDropGap(MenuBar& bar, std::int16_t pixels) {
  bar.menuState.dropGap = pixels;
  markSet(bar.menuState, kMenuSetDropGap);
}

void menuSetDropMargin(MenuBar& bar, std::int16_t& pixels) {
  if (pixels < 0) pixels = 0;
  bar.menuState.dropMargin = pixels;
  markSet(bar.menuState, kMenuSetDropMargin);
}

// Splits the code at its last two digits: 305 is item 5 of menu 3. A code outside the table
// reports error 9 and changes nothing.
void menuSetItemEnabled(MenuBar& bar, std::int16_t code, std::int16_t flag) {
  const int menu = code / 100;
  const int item = code % 100;
  if (!bar.menuItems.contains(menu, item)) {
    runtimeError(bar, 9, "Subscript out of range");
    return;
  }
  bar.menuItems.at(menu, item).enabled = flag;
}

std::int16_t menuGetActive(const MenuBar& bar) { return bar.menuState.active; }
std::int16_t menuGetVisible(const MenuBar& bar) { return bar.menuState.visible; }
std::int16_t menuGetBarHeight(const MenuBar& bar) { return bar.menuState.barHeight; }
std::int16_t menuGetCurrentCode(const MenuBar& bar) {
  return static_cast<std::int16_t>(100 * bar.menuState.currentMenu + bar.menuState.currentItem);
}

void menuShow(MenuBar& bar) {
  MenuState& s = bar.menuState;
  const int w = gfx::imageWidth(s.barImage);
  const int h = gfx::imageHeight(s.barImage);
  // The corners are inclusive, hence the - 1. The save must come before barImage is painted, or
  // menuHide would put back the bar instead of the screen.
  gfx::getImage(s.stripImage, 0, 0, w - 1, h - 1);
  putExact(s.barImage, 0, 0);
  s.visible = -1;
}

void menuHide(MenuBar& bar) {
  MenuState& s = bar.menuState;
  // The panel goes first, while dropOpen still tells that one is open. With a negative dropGap it
  // overlaps the bar, so the strip, put back last, covers the bar pixels saved with the panel.
  if (s.dropOpen != 0) {
    if (const MenuItem* t = title(bar, s.currentMenu)) putExact(t->underDropImage, t->x, s.barHeight + s.dropGap);
  }
  s.currentItem = 0;
  s.previousItem = 0;
  s.active = 0;
  s.dropOpen = 0;
  putExact(s.stripImage, 0, 0);
  s.visible = 0;
}

}  // namespace numidor
