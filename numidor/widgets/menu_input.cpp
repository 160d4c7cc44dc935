// menuCheck and the two passes it hands a turn to: the mouse pass (on the
// title strip, and in or around an open drop-down) and the keyboard pass
// (Alt mode, arrows, Enter, Escape, hot letters, hot keys). The passes share
// the navigation fields of menuState; while a drop-down is open,
// currentMenu and previousMenu both name it.
#include <cstdlib>

#include "numidor/widgets/menu_bar.h"
#include "numidor/widgets/menu_internal.h"

namespace numidor {

using namespace menu_detail;

namespace {

// The bar's top edge is at y 0, so this is the screen row where both the panel and its saved
// background start.
int dropTop(const MenuState& s) { return s.barHeight + s.dropGap; }

// Forgets the navigation without drawing. Callers put the screen back and work out any choice code
// first, because both depend on the fields zeroed here.
void clearNavigation(MenuState& s) {
  s.currentMenu = 0;
  s.previousMenu = 0;
  s.currentItem = 0;
  s.previousItem = 0;
  s.active = 0;
  s.dropOpen = 0;
}

// The look is a pointer to an image member of MenuItem, so one function serves the normal, hover
// and open titles. A menu number without a title draws nothing.
void putTitle(MenuBar& bar, int menu, gfx::ImageId MenuItem::*look) {
  if (const MenuItem* t = title(bar, menu)) putExact(t->*look, t->x, 0);
}

// Puts back what openDrop saved for this menu. The saved image is larger than the panel by
// dropMargin, so the shadow disappears with it. The title needs its own redraw.
void putSavedScreen(MenuBar& bar, int menu) {
  if (const MenuItem* t = title(bar, menu)) putExact(t->underDropImage, t->x, dropTop(bar.menuState));
}

// Item 0 stands for no highlighted item and fails here, which keeps it and numbers past the end
// away from the item lookup.
bool itemExists(MenuBar& bar, int menu, int item) {
  const MenuItem* t = title(bar, menu);
  return t != nullptr && item >= 1 && item <= itemCount(*t);
}

bool itemEnabled(MenuBar& bar, int menu, int item) {
  return itemExists(bar, menu, item) && bar.menuItems.at(menu, item).enabled != 0;
}

// Puts one look of an item at its place in the open drop-down of `menu`.
void putItem(MenuBar& bar, int menu, int item, gfx::ImageId MenuItem::*enabledLook,
             gfx::ImageId MenuItem::*disabledLook) {
  if (!itemExists(bar, menu, item)) return;
  const MenuItem& t = bar.menuItems.at(menu, 0);
  const MenuItem& it = bar.menuItems.at(menu, item);
  // Item positions are relative to the panel. With barHeight 24 and dropGap 0, item 3 has y 2 * 24
  // + 2 = 50 and lands on screen row 74.
  putExact(it.enabled != 0 ? it.*enabledLook : it.*disabledLook, t.x + it.x, dropTop(bar.menuState) + it.y);
}

void putItemNormal(MenuBar& bar, int menu, int item) {
  putItem(bar, menu, item, &MenuItem::normalImage, &MenuItem::disabledImage);
}

// A title's number is 100 times its menu plus its item count, so the integer division strips the
// count. Menu 2 with 5 items holds 205; 205 / 100 * 100 gives 200, and item 3 returns 203. A count
// of 100 or more would spill into the next menu's codes.
std::int16_t choiceCode(MenuBar& bar, int menu, int item) {
  const MenuItem& t = bar.menuItems.at(menu, 0);
  return static_cast<std::int16_t>(bar.menuItems.at(menu, item).number + 100 * (t.number / 100));
}

// Opens the drop-down of `menu`: the screen under it (with its shadow band)
// is saved first, the shadow drawn, then the panel and the disabled items.
// The keyboard puts the open title before saving, the mouse after.
void openDrop(MenuBar& bar, int menu, bool titleFirst) {
  MenuItem* t = title(bar, menu);
  if (t == nullptr) return;
  const MenuState& s = bar.menuState;
  const int x = t->x;
  const int top = dropTop(s);
  const int w = gfx::imageWidth(t->underDropImage);
  const int h = gfx::imageHeight(t->underDropImage);
  if (titleFirst) putExact(t->openImage, x, 0);
  // This must come before the shadow and the panel are drawn, or closing the menu would put them
  // back instead of the screen beneath.
  gfx::getImage(t->underDropImage, x, top, x + w - 1, top + h - 1);
  if (s.dropMargin != 0) {
    const gfx::ImageId dest = gfx::destination();
    const bool blend = gfx::blending(dest);
    gfx::setBlending(dest, true);
    // The box starts dropMargin in from the left and top and ends with the saved area. For a 100
    // pixel panel and a margin of 5 it spans columns 5 to 104; the panel then covers 0 to 99,
    // leaving a 5 pixel band of shadow at the right, and likewise at the bottom.
    gfx::fillBox(x + s.dropMargin, top + s.dropMargin, x + w - 1, top + h - 1, gfx::rgba(0, 0, 0, 63));
    gfx::setBlending(dest, blend);
  }
  if (!titleFirst) putExact(t->openImage, x, 0);
  putExact(t->dropImage, x, top);
  for (int k = 1; k <= itemCount(*t); ++k) {
    const MenuItem& it = bar.menuItems.at(menu, k);
    // The enabled flag is read at each opening, so disabled items get their look on top of the
    // panel image.
    if (it.enabled == 0) putExact(it.disabledImage, x + it.x, top + it.y);
  }
}

// ---- Mouse pass, pointer on the title strip.
void mouseOnStrip(MenuBar& bar, int mouseX, int mouseButton) {
  MenuState& s = bar.menuState;
  s.active = -1;
  // The title under the pointer is searched afresh each turn. Each title covers x to x + width - 1
  // and the next starts at x + width, so at most one matches.
  s.currentMenu = 0;
  for (int m = 1; m <= bar.menuItems.menuCount; ++m) {
    const MenuItem& t = bar.menuItems.at(m, 0);
    if (t.x <= mouseX && mouseX <= t.x + t.width - 1) s.currentMenu = static_cast<std::int16_t>(m);
  }
  // A turn that changes the title just redraws and ends. The button is looked at below, once the
  // pointer is on the title recorded in previousMenu.
  if (s.currentMenu != s.previousMenu) {
    if (s.dropOpen != 0) {
      if (s.previousMenu != 0) {
        // The old drop-down has to go before openDrop saves the screen for the new one, otherwise
        // parts of the old panel could be saved as background.
        putSavedScreen(bar, s.previousMenu);
        putTitle(bar, s.previousMenu, &MenuItem::normalImage);
      }
      if (s.currentMenu != 0) openDrop(bar, s.currentMenu, false);
      s.currentItem = 0;
      s.previousItem = 0;
    } else {
      if (s.previousMenu != 0) putTitle(bar, s.previousMenu, &MenuItem::normalImage);
      if (s.currentMenu != 0) putTitle(bar, s.currentMenu, &MenuItem::hoverImage);
    }
    s.previousMenu = s.currentMenu;
    return;
  }
  if (mouseButton != 0) {
    // The flag holds 0 or -1, and the complement swaps exactly these two. Another nonzero value
    // would not turn into 0 here.
    s.dropOpen = static_cast<std::int16_t>(~s.dropOpen);
    if (s.dropOpen != 0) {
      openDrop(bar, s.currentMenu, false);
    } else {
      putSavedScreen(bar, s.currentMenu);
      // The pointer is still on the title after closing, so it gets the hover look, not the normal
      // one.
      putTitle(bar, s.currentMenu, &MenuItem::hoverImage);
    }
  } else if (s.dropOpen != 0) {
    // Back on the title of the open menu, the pointer is on no item, so the highlight goes while
    // the drop-down stays.
    if (s.previousItem != 0) putItemNormal(bar, s.previousMenu, s.previousItem);
    s.currentItem = 0;
    s.previousItem = 0;
  }
}

// ---- Mouse pass, pointer anywhere off the strip.
std::int16_t mouseOffStrip(MenuBar& bar, int mouseX, int mouseY, int mouseButton) {
  MenuState& s = bar.menuState;
  const MenuItem* t = s.dropOpen != 0 ? title(bar, s.currentMenu) : nullptr;
  if (t != nullptr) {
    const int ox = t->x;
    const int oy = dropTop(s);
    const int w = gfx::imageWidth(t->dropImage);
    const int h = gfx::imageHeight(t->dropImage);
    if (ox <= mouseX && mouseX <= ox + w - 1 && oy <= mouseY && mouseY <= oy + h - 1) {
      const int menu = s.currentMenu;
      const int n = itemCount(*t);
      // Rows are barHeight tall and start 2 pixels below the panel's top. On the border no row
      // matches and currentItem keeps its value, so the highlight does not flicker off there.
      for (int k = 1; k <= n; ++k) {
        const int iy = oy + bar.menuItems.at(menu, k).y;
        if (iy <= mouseY && mouseY <= iy + s.barHeight - 1) {
          s.currentItem = static_cast<std::int16_t>(k);
          break;
        }
      }
      // Reaching a different item highlights it and ends the turn; a choice needs the pointer on
      // the item already highlighted.
      if (s.currentItem != s.previousItem) {
        if (s.previousItem != 0) putItemNormal(bar, menu, s.previousItem);
        if (s.currentItem != 0) putItem(bar, menu, s.currentItem, &MenuItem::hoverImage, &MenuItem::disabledHoverImage);
        s.previousItem = s.currentItem;
        return 0;
      }
      // A press on a disabled item, or with no item current, falls through to the return of 0 and
      // leaves the menu open.
      if (mouseButton != 0 && itemEnabled(bar, s.previousMenu, s.currentItem)) {
        putSavedScreen(bar, s.previousMenu);
        putTitle(bar, s.previousMenu, &MenuItem::normalImage);
        const std::int16_t code = choiceCode(bar, s.currentMenu, s.currentItem);
        clearNavigation(s);
        return code;
      }
      return 0;
    }
  }
  // Leaving an open panel drops the item highlight but keeps the menu open. With no drop-down open
  // the title highlight goes too, along with a keyboard Alt mode, since both passes share these
  // fields.
  if (s.dropOpen != 0) {
    if (s.previousItem != 0) putItemNormal(bar, s.previousMenu, s.previousItem);
    s.currentItem = 0;
    s.previousItem = 0;
  } else if (s.previousMenu != 0) {
    putTitle(bar, s.previousMenu, &MenuItem::normalImage);
    s.currentMenu = 0;
    s.previousMenu = 0;
    s.active = 0;
  }
  // A press outside closes whatever is still open. The drawing uses dropOpen and previousMenu, so
  // clearing comes last.
  if (mouseButton != 0) {
    if (s.dropOpen != 0) putSavedScreen(bar, s.previousMenu);
    if (s.previousMenu != 0) putTitle(bar, s.previousMenu, &MenuItem::normalImage);
    clearNavigation(s);
  }
  return 0;
}

// ---- Keyboard helpers.
void keyCloseDrop(MenuBar& bar) {
  // Restores the screen from currentMenu and dropOpen but leaves the fields alone, so callers must
  // call this before they reset them.
  MenuState& s = bar.menuState;
  if (s.dropOpen != 0 && s.currentMenu != 0) putSavedScreen(bar, s.currentMenu);
  if (s.currentMenu != 0) putTitle(bar, s.currentMenu, &MenuItem::normalImage);
}

// The keyboard shows a disabled item in its disabled look, highlighted or not.
void keyPutItem(MenuBar& bar, int menu, int item, bool highlighted) {
  putItem(bar, menu, item, highlighted ? &MenuItem::hoverImage : &MenuItem::normalImage, &MenuItem::disabledImage);
}

// Key codes can carry either sign, and the absolute value makes both signs of either Alt key count
// as an Alt event.
bool isAlt(std::int32_t code) {
  const std::int32_t a = std::abs(code);
  return a == kMenuKeyAltRight || a == kMenuKeyAltLeft;
}

// Moves the item highlight down or up to the next enabled item, wrapping;
// each item is tried at most once.
void keyMoveItem(MenuBar& bar, bool down) {
  MenuState& s = bar.menuState;
  MenuKeyState& k = bar.keys;
  const MenuItem* t = title(bar, s.currentMenu);
  if (t == nullptr) return;
  const int n = itemCount(*t);
  k.menuSearchStart = s.currentItem;
  int item = s.currentItem;
  int found = 0;
  // With 4 items, item 3 disabled and item 2 current, Down tries 3, skips it and stops at 4. From
  // item 0, Down begins at 1 and Up at the last item.
  for (int tries = 0; tries < n; ++tries) {
    if (down) {
      item = item >= n ? 1 : item + 1;
    } else {
      item = item <= 1 ? n : item - 1;
    }
    // The starting item is accepted even when disabled, so if all others are disabled the
    // highlight returns to where it was.
    if (item == k.menuSearchStart || bar.menuItems.at(s.currentMenu, item).enabled != 0) {
      found = item;
      break;
    }
  }
  // Reached without a find when the menu is empty or when nothing was highlighted and all items
  // are disabled.
  if (found == 0) return;
  s.currentItem = static_cast<std::int16_t>(found);
  // The old item is redrawn first, so when the search ends on the same item it still finishes
  // highlighted.
  if (s.previousItem != 0) keyPutItem(bar, s.currentMenu, s.previousItem, false);
  keyPutItem(bar, s.currentMenu, s.currentItem, true);
  s.previousItem = s.currentItem;
}

}  // namespace

std::int16_t menuHandleMouse(MenuBar& bar, std::int16_t mouseX, std::int16_t mouseY, std::int16_t mouseButton) {
  const MenuState& s = bar.menuState;
  // The limits are strict: with barHeight 24 the rows 3 to 21 count as strip. The edge rows go to
  // the other handler, as does the column at barIndent itself.
  const bool onStrip = s.barIndent < mouseX && mouseX < s.barIndent + s.titlesWidth && 2 < mouseY &&
                       mouseY < s.barHeight - 2;
  if (onStrip) {
    mouseOnStrip(bar, mouseX, mouseButton);
    return 0;
  }
  return mouseOffStrip(bar, mouseX, mouseY, mouseButton);
}

// Reads queued keys until none is left or one makes a choice or closes the menu. Keys behind that
// one stay queued for a later call.
std::int16_t menuHandleKeyboard(MenuBar& bar) {
  MenuState& s = bar.menuState;
  MenuKeyState& k = bar.keys;
  const int menus = bar.menuItems.menuCount;
  for (k.menuKey = gfx::nextKey(); k.menuKey != 0; k.menuKey = gfx::nextKey()) {
    std::int32_t code = k.menuKey;
    if (isAlt(code)) {
      // Each Alt event flips this between 0 and -1. The mode below changes when it returns to 0
      // with no other key noted since, so Alt held for a hot letter does not also toggle the mode.
      k.menuAltDown = static_cast<std::int16_t>(~k.menuAltDown);
      // A bar without menus has nothing to highlight: the mode stays off.
      if (k.menuAltDown == 0 && k.menuAltWasDown == -1 && k.menuOtherKey == 0 && title(bar, 1) != nullptr) {
        s.active = static_cast<std::int16_t>(~s.active);
        if (s.active != 0) {
          s.currentMenu = 1;
          s.previousMenu = 1;
          putTitle(bar, 1, &MenuItem::hoverImage);
        } else {
          // The drop-down is restored while dropOpen still says it is open; the fields are reset
          // after that.
          keyCloseDrop(bar);
          s.currentItem = 0;
          s.previousItem = 0;
          s.dropOpen = 0;
        }
      }
      k.menuAltWasDown = k.menuAltDown;
      // Both Alt events clear the mark, so the test on release covers the keys since Alt went
      // down.
      k.menuOtherKey = 0;
      continue;
    }

    if (code == gfx::kKeyRight || code == gfx::kKeyLeft) {
      if (s.active == 0) continue;
      k.menuOtherKey = -1;
      if (menus < 1) continue;
      if (code == gfx::kKeyRight) {
        // Both directions wrap: with 4 menus, Right from 4 goes to 1 and Left from 1 goes to 4.
        s.currentMenu = static_cast<std::int16_t>(s.currentMenu >= menus ? 1 : s.currentMenu + 1);
      } else {
        s.currentMenu = static_cast<std::int16_t>(s.currentMenu <= 1 ? menus : s.currentMenu - 1);
      }
      if (s.dropOpen == 0) {
        if (s.previousMenu != 0) putTitle(bar, s.previousMenu, &MenuItem::normalImage);
        if (s.currentMenu != 0) putTitle(bar, s.currentMenu, &MenuItem::hoverImage);
      } else {
        if (s.previousMenu != 0) {
          // As in the mouse pass, the old panel is removed before the new one saves its
          // background.
          putSavedScreen(bar, s.previousMenu);
          putTitle(bar, s.previousMenu, &MenuItem::normalImage);
        }
        if (s.currentMenu != 0) openDrop(bar, s.currentMenu, true);
        s.currentItem = 0;
        s.previousItem = 0;
      }
      s.previousMenu = s.currentMenu;
      continue;
    }

    if (code == gfx::kKeyDown || code == gfx::kKeyUp || code == gfx::kKeyEnter || code == gfx::kKeyEscape) {
      if (s.active == 0) continue;
      k.menuOtherKey = -1;
      // With the drop-down closed, Down, Up and Enter all open it with no item highlighted; a
      // further key is needed to reach an item. Escape goes on to the closing code.
      if (s.dropOpen == 0 && code != gfx::kKeyEscape) {
        if (s.currentMenu != 0) openDrop(bar, s.currentMenu, true);
        s.currentItem = 0;
        s.previousItem = 0;
        s.dropOpen = -1;
        continue;
      }
      if (s.dropOpen != 0 && (code == gfx::kKeyDown || code == gfx::kKeyUp)) {
        keyMoveItem(bar, code == gfx::kKeyDown);
        continue;
      }
      // What remains is Escape, or Enter on an open drop-down. Enter with no item highlighted
      // closes the menu and returns 0, just as Escape does.
      std::int16_t result = 0;
      if (code == gfx::kKeyEnter && s.currentItem > 0) {
        // A disabled item cannot be chosen: Enter leaves the menu open.
        if (!itemEnabled(bar, s.currentMenu, s.currentItem)) continue;
        result = choiceCode(bar, s.currentMenu, s.currentItem);
      }
      keyCloseDrop(bar);
      clearNavigation(s);
      return result;
    }

    k.menuOtherKey = -1;
    // Letters are folded to upper case under either sign: 115 becomes 83 and -115 becomes -83, so
    // the two still cancel in the hot key sum.
    if (std::abs(code) >= 'a' && std::abs(code) <= 'z') code += code > 0 ? -32 : 32;
    // With Alt held and nothing open, a letter opens the first title carrying it. Once a drop-down
    // is open, the letter alone picks an item.
    if (s.dropOpen == 0 && k.menuAltDown != 0) {
      for (int m = 1; m <= menus; ++m) {
        if (bar.menuItems.at(m, 0).hotLetter != code) continue;
        s.currentMenu = static_cast<std::int16_t>(m);
        s.active = -1;
        if (s.previousMenu != 0) putTitle(bar, s.previousMenu, &MenuItem::normalImage);
        openDrop(bar, s.currentMenu, true);
        s.previousMenu = s.currentMenu;
        s.currentItem = 0;
        s.previousItem = 0;
        s.dropOpen = -1;
        break;
      }
    } else if (s.dropOpen != 0) {
      const MenuItem* t = title(bar, s.currentMenu);
      const int n = t != nullptr ? itemCount(*t) : 0;
      for (int item = 1; item <= n; ++item) {
        const MenuItem& it = bar.menuItems.at(s.currentMenu, item);
        // A disabled item is passed over, so a later enabled item with the same letter can still
        // be chosen.
        if (it.hotLetter != code || it.enabled == 0) continue;
        const std::int16_t result = choiceCode(bar, s.currentMenu, item);
        keyCloseDrop(bar);
        clearNavigation(s);
        return result;
      }
    } else {
      // menuKeySum adds up the keys held: positive codes raise it and the matching negative ones
      // lower it again, and it is compared with the sum menuHotKeyCode builds from modifiers and
      // key. A code equal to the last one is a repeat and is not added twice.
      if (code != k.menuLastKey) {
        const std::int32_t magnitude = std::abs(code);
        // Left Ctrl and left Shift move one toward zero under both signs, so each still cancels
        // itself.
        if (magnitude == gfx::kKeyLeftCtrl || magnitude == gfx::kKeyLeftShift) code += code > 0 ? -1 : 1;
        k.menuKeySum += code;
      }
      k.menuLastKey = code;
      // A negative code whose positive one was not added, for instance because a menu was open
      // then, could push the sum below zero and spoil later matches.
      if (k.menuKeySum < 0) k.menuKeySum = 0;
      // menuHotKeyCode gives 0 for a text of modifiers alone; without this test such an item would
      // match when no keys are held.
      if (k.menuKeySum > 0) {
        for (int m = 1; m <= menus; ++m) {
          const int n = itemCount(bar.menuItems.at(m, 0));
          for (int item = 1; item <= n; ++item) {
            const MenuItem& it = bar.menuItems.at(m, item);
            // No drop-down is open on this path, so there is nothing to restore. If two enabled
            // items share a hot key, the first in menu order wins.
            if (it.hotKeyCode == k.menuKeySum && it.enabled != 0) return choiceCode(bar, m, item);
          }
        }
      }
    }
  }
  return 0;
}

std::int16_t menuCheck(MenuBar& bar, std::int16_t keyboardAllowed) {
  MenuCheckState& c = bar.check;
  // A hidden bar leaves the mouse and keyboard queues unread.
  if (bar.menuState.visible == 0) return 0;

  // The newest event gives the position; a press whose release is already
  // queued behind it is still a press, made where the button went down.
  bool pressSeen = false;
  gfx::MouseEvent press;
  while (gfx::nextMouseEvent()) {
    const gfx::MouseEvent e = gfx::currentMouseEvent();
    if (!pressSeen && (e.buttons & 1u) != 0) {
      pressSeen = true;
      press = e;
    }
  }
  const gfx::MouseEvent newest = gfx::currentMouseEvent();
  // For a press at 40, 10 followed by a release at 42, 10, the newest event has no button down, so
  // the press at 40, 10 is used. If the button is still down, the newest position counts.
  const gfx::MouseEvent& used = (newest.buttons & 1u) != 0 || !pressSeen ? newest : press;
  c.menuMouseX = static_cast<std::int16_t>(used.x);
  c.menuMouseY = static_cast<std::int16_t>(used.y);
  c.menuMouseButton = static_cast<std::int16_t>((used.buttons & 1u) != 0 ? -1 : 0);

  // A resting pointer without a press leaves the turn to the keyboard, so it cannot undo a
  // highlight moved by the arrows. When the mouse pass does run, keys wait for a later call.
  if (c.menuMouseX != c.menuLastX || c.menuMouseY != c.menuLastY || c.menuMouseButton != 0) {
    const std::int16_t result = menuHandleMouse(bar, c.menuMouseX, c.menuMouseY, c.menuMouseButton);
    c.menuLastX = c.menuMouseX;
    c.menuLastY = c.menuMouseY;
    // The press has been handled by now. Returning with the button still down would let the next
    // call take it as another press and toggle the drop-down again.
    if (c.menuMouseButton != 0) {
      // Wait for the release without spinning; stop when nothing can send it.
      while ((gfx::currentMouseEvent().buttons & 1u) != 0) {
        while (gfx::nextMouseEvent()) {
        }
        if ((gfx::currentMouseEvent().buttons & 1u) == 0) break;
        if (!gfx::isStarted() || gfx::windowClosed()) break;
        gfx::waitForInput(50, gfx::kInputMouse);
      }
    }
    return result;
  }
  // When the keyboard is not allowed, its keys are left in the queue.
  if (keyboardAllowed != 0) return menuHandleKeyboard(bar);
  return 0;
}

}  // namespace numidor
