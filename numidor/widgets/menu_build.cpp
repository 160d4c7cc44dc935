// menuBuild: the defaults of every setting not given, the two readings of the
// definition texts, hot letters and hot keys, the layout of titles and items,
// and the images every look is painted into.
#include <algorithm>
#include <array>
#include <string_view>

#include "numidor/widgets/menu_bar.h"
#include "numidor/widgets/menu_internal.h"

namespace numidor {

using namespace menu_detail;

namespace {

struct KeyName {
  std::array<std::string_view, 3> names;
  std::int32_t code;
};

// Tried in this order; a row matches when the rest of the text equals one name.
constexpr std::array<KeyName, 25> kKeyNames = {{
    {{"F1"}, gfx::kKeyF1},
    {{"F2"}, gfx::kKeyF2},
    {{"F3"}, gfx::kKeyF3},
    {{"F4"}, gfx::kKeyF4},
    {{"F5"}, gfx::kKeyF5},
    {{"F6"}, gfx::kKeyF6},
    {{"F7"}, gfx::kKeyF7},
    {{"F8"}, gfx::kKeyF8},
    {{"F9"}, gfx::kKeyF9},
    {{"F10"}, gfx::kKeyF10},
    {{"F11"}, gfx::kKeyF11},
    {{"F12"}, gfx::kKeyF12},
    {{"DEL", "DELETE"}, gfx::kKeyDelete},
    {{"INS", "INSERT"}, gfx::kKeyInsert},
    {{"HOME"}, gfx::kKeyHome},
    {{"END"}, gfx::kKeyEnd},
    {{"PGUP", "PAGEUP"}, gfx::kKeyPageUp},
    {{"PGDN", "PAGEDOWN"}, gfx::kKeyPageDown},
    {{"RIGHT", "RIGHTARROW"}, gfx::kKeyRight},
    {{"LEFT", "LEFTARROW"}, gfx::kKeyLeft},
    {{"UP", "UPARROW"}, gfx::kKeyUp},
    {{"DOWN", "DOWNARROW"}, gfx::kKeyDown},
    {{"CLOCK", "CAPS", "CAPSLOCK"}, gfx::kKeyCapsLock},
    {{"NLOCK", "NUM", "NUMLOCK"}, gfx::kKeyNumLock},
    {{"SLOCK", "SCROLL", "SCROLLLOCK"}, gfx::kKeyScrollLock},
}};

bool cutFirst(std::string& text, std::string_view word) {
  const std::size_t at = text.find(word);
  if (at == std::string::npos) return false;
  text.erase(at, word.size());
  return true;
}

// The next definition text; false past the end of the list, which a list
// without its closing marks reaches: the reading then ends there.
bool readText(MenuBar& bar, std::string& text) {
  if (bar.definitionPos >= bar.menuDefinitions.size()) {
    runtimeError(bar, 4, "Out of DATA");
    text.clear();
    return false;
  }
  text = bar.menuDefinitions[bar.definitionPos++];
  return true;
}

int widthOf(const MenuBar& bar, std::string_view text) {
  return gfx::textWidth(bar.menuState.font, std::string(text));
}

// A new image for the bar: at least 1 x 1, with the bar font and the text mode
// that keeps the background behind the glyphs.
gfx::ImageId newImage(const MenuBar& bar, int width, int height, bool makeDestination = true) {
  const gfx::ImageId image = gfx::createImage(std::max(1, width), std::max(1, height));
  if (makeDestination) {
    gfx::setDestination(image);
    gfx::setFont(bar.menuState.font);
    gfx::setTextMode(gfx::TextMode::Transparent);
  }
  return image;
}

void dropSeparatorMark(std::string& text) {
  if (text.find('-') != std::string::npos) text.erase(0, charLength(text, 0));
}

// The first "&" marks the hot letter: it is taken out of the text and the
// underline is measured under the letter that follows it. A trailing "&"
// names no letter: it is taken out and the text has no hot letter.
void applyHotLetter(const MenuBar& bar, std::string& text, MenuItem& record) {
  const std::size_t p = text.find('&');
  if (p == std::string::npos) return;
  if (p + 1 >= text.size()) {
    text.erase(p, 1);
    return;
  }
  const std::int32_t code = charCode(text, p + 1);
  record.hotLetterCode = code;
  record.hotLetter = static_cast<std::int16_t>(code);
  text.erase(p, 1);
  record.underlineX = static_cast<std::int16_t>(widthOf(bar, std::string_view(text).substr(0, p)));
  record.underlineWidth =
      static_cast<std::int16_t>(widthOf(bar, std::string_view(text).substr(p, charLength(text, p))) - 2);
}

void applyDefaults(MenuBar& bar) {
  MenuState& s = bar.menuState;
  const gfx::Color black = gfx::rgb(0, 0, 0);
  const gfx::Color grey = gfx::rgb(212, 208, 200);
  const gfx::Color white = gfx::rgb(255, 255, 255);
  const gfx::Color mid = gfx::rgb(128, 128, 128);
  const gfx::Color navy = gfx::rgb(10, 36, 106);
  if (!(s.setMask & kMenuSetFont)) {
    s.font = gfx::font();
    s.setMask = static_cast<std::int16_t>(s.setMask | kMenuSetFont);
  }
  if (!(s.setMask & kMenuSetBarColors)) menuSetBarColors(bar, black, black, black, grey, grey, grey);
  if (!(s.setMask & kMenuSetDropColors)) {
    // Flat items show the highlight as a navy band; button items by their edge.
    if (s.itemBevel == 0) {
      menuSetDropColors(bar, black, white, mid, mid, grey, navy, grey, navy);
    } else {
      menuSetDropColors(bar, black, black, mid, mid, grey, grey, grey, grey);
    }
  }
  if (!(s.setMask & kMenuSetStyle)) menuSetStyle(bar, 0, -1, -1, 0);
  if (!(s.setMask & kMenuSetBarHeight)) {
    menuSetBarHeight(bar, static_cast<std::int16_t>(gfx::fontHeight(s.font) + 8));
  }
  if (!(s.setMask & kMenuSetTextPadding)) menuSetTextPadding(bar, 10);
  if (!(s.setMask & kMenuSetBarIndent)) menuSetBarIndent(bar, 0);
  if (!(s.setMask & kMenuSetTextOffsetY)) menuSetTextOffsetY(bar, 1);
  if (!(s.setMask & kMenuSetUnderlineOffset)) menuSetUnderlineOffset(bar, -1);
  if (!(s.setMask & kMenuSetDropGap)) menuSetDropGap(bar, 0);
  if (!(s.setMask & kMenuSetDropMargin)) menuSetDropMargin(bar, 5);
}

struct MenuSizes {
  int menus = 0;
  int largest = 0;
  std::vector<std::int16_t> dropWidths{0};
  std::vector<std::int16_t> itemCounts{0};
};

// First reading: counts the menus and items and measures every drop-down.
// Menus and items past the limits of the choice code are read over and left
// out, with a run-time error.
MenuSizes countAndMeasure(MenuBar& bar) {
  MenuSizes sizes;
  const int pad = bar.menuState.textPadding;
  bool overLimit = false;
  std::string text;
  bool ok = readText(bar, text);
  while (ok && text != "!") {
    const bool kept = sizes.menus < kMenuMaxMenus;
    if (kept) ++sizes.menus;
    ok = readText(bar, text);
    int items = 0;
    int widestText = 0;
    int widestKey = 0;
    while (ok && text != "*") {
      if (items < kMenuMaxItems) {
        ++items;
        dropSeparatorMark(text);
        const std::size_t amp = text.find('&');
        if (amp != std::string::npos) text.erase(amp, 1);
        const std::size_t hash = text.find('#');
        const int textWidth = widthOf(bar, std::string_view(text).substr(0, hash)) + 2 * pad;
        const int keyWidth = hash == std::string::npos ? 0 : widthOf(bar, std::string_view(text).substr(hash + 1)) + pad;
        widestText = std::max(widestText, textWidth);
        widestKey = std::max(widestKey, keyWidth);
      } else {
        overLimit = true;
      }
      ok = readText(bar, text);
    }
    if (kept) {
      sizes.largest = std::max(sizes.largest, items);
      sizes.dropWidths.push_back(static_cast<std::int16_t>(widestText + widestKey));
      sizes.itemCounts.push_back(static_cast<std::int16_t>(items));
    } else {
      overLimit = true;
    }
    if (ok) ok = readText(bar, text);
  }
  if (overLimit) runtimeError(bar, 9, "Subscript out of range");
  return sizes;
}

// Second reading: fills every title and item record and makes its images.
void fillRecords(MenuBar& bar, const MenuSizes& sizes) {
  MenuState& s = bar.menuState;
  const int bh = s.barHeight;
  const int pad = s.textPadding;
  bar.definitionPos = 0;
  int m = 0;
  int runningX = s.barIndent;
  std::string text;
  bool ok = readText(bar, text);
  while (ok && text != "!") {
    const bool kept = m < sizes.menus;
    MenuItem scratch;
    if (kept) ++m;
    MenuItem& t = kept ? bar.menuItems.at(m, 0) : scratch;
    const int dropW = kept ? sizes.dropWidths[std::size_t(m)] : 0;
    const int count = kept ? sizes.itemCounts[std::size_t(m)] : 0;
    if (kept) {
      applyHotLetter(bar, text, t);
      t.caption = fixedText(text);
      t.number = static_cast<std::int16_t>(100 * m);
      t.width = static_cast<std::int16_t>(widthOf(bar, text) + 2 * pad);
      s.titlesWidth = static_cast<std::int16_t>(s.titlesWidth + t.width);
      t.x = static_cast<std::int16_t>(runningX);
      t.normalImage = newImage(bar, t.width, bh);
      t.hoverImage = newImage(bar, t.width, bh);
      t.openImage = newImage(bar, t.width, bh);
      t.dropImage = newImage(bar, dropW + 4, count * bh + 4);
      t.underDropImage = newImage(bar, dropW + 4 + s.dropMargin, count * bh + 4 + s.dropMargin);
    }
    int k = 0;
    ok = readText(bar, text);
    while (ok && text != "*") {
      if (kept && k < count) {
        ++k;
        MenuItem& it = bar.menuItems.at(m, k);
        it.caption = fixedText(text);
        it.number = static_cast<std::int16_t>(k);
        it.width = static_cast<std::int16_t>(dropW);
        it.x = 2;
        it.y = static_cast<std::int16_t>((k - 1) * bh + 2);
        it.normalImage = newImage(bar, dropW, bh);
        it.hoverImage = newImage(bar, dropW, bh);
        it.disabledImage = newImage(bar, dropW, bh);
        it.disabledHoverImage = newImage(bar, dropW, bh);
        it.enabled = -1;
        if (text.find('-') != std::string::npos && k > 1) it.separator = -1;
        dropSeparatorMark(text);
        applyHotLetter(bar, text, it);
        const std::size_t hash = text.find('#');
        if (hash != std::string::npos) {
          it.label = fixedText(std::string_view(text).substr(0, hash));
          it.hotKeyText = fixedText(std::string_view(text).substr(hash + 1));
          it.hotKeyCode = menuHotKeyCode(it.hotKeyText);
        } else {
          it.label = fixedText(text);
        }
      }
      ok = readText(bar, text);
    }
    if (kept) {
      t.number = static_cast<std::int16_t>(t.number + k);
      runningX += t.width;
    }
    if (ok) ok = readText(bar, text);
  }
}

}  // namespace

std::int32_t menuHotKeyCode(const std::string& hotKeyText) {
  std::string work = trimTrailingBlanks(hotKeyText);
  for (char& c : work) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  std::erase_if(work, [](char c) { return c == '+' || c == ' '; });
  std::int32_t code = 0;
  if (cutFirst(work, "CTRL")) code += kMenuKeyCtrl;
  if (cutFirst(work, "SHIFT")) code += kMenuKeyShift;
  // Modifiers alone name no key: such an item would fire on a bare Ctrl.
  if (work.empty()) return 0;
  for (const KeyName& row : kKeyNames) {
    for (std::string_view name : row.names) {
      if (!name.empty() && work == name) return code + row.code;
    }
  }
  return code + charCode(work, 0);
}

void menuBuild(MenuBar& bar) {
  MenuState& s = bar.menuState;
  applyDefaults(bar);

  const gfx::ImageId keptDestination = gfx::destination();
  const gfx::FontId keptFont = gfx::font();
  const int screenWidth = gfx::imageWidth(keptDestination);
  gfx::setFont(s.font);

  const MenuSizes sizes = countAndMeasure(bar);
  bar.menuItems.resize(sizes.menus, sizes.largest);
  s.textTop = static_cast<std::int16_t>((s.barHeight - gfx::fontHeight(s.font)) / 2 - 1);
  fillRecords(bar, sizes);

  s.barImage = newImage(bar, screenWidth, s.barHeight);
  s.barHoverImage = newImage(bar, screenWidth, s.barHeight);
  s.barOpenImage = newImage(bar, screenWidth, s.barHeight);
  s.stripImage = newImage(bar, screenWidth, s.barHeight, false);

  menuDrawBarStrips(bar);
  for (int m = 1; m <= bar.menuItems.menuCount && sizes.menus > 0; ++m) {
    const auto menu = static_cast<std::int16_t>(m);
    menuDrawTitle(bar, menu);
    menuDrawDropPanel(bar, menu);
    const int n = itemCount(bar.menuItems.at(m, 0));
    for (int k = 1; k <= n; ++k) menuDrawItem(bar, menu, static_cast<std::int16_t>(k));
  }

  gfx::freeImage(s.barHoverImage);
  gfx::freeImage(s.barOpenImage);
  gfx::setDestination(keptDestination);
  gfx::setFont(keptFont);
}

}  // namespace numidor
