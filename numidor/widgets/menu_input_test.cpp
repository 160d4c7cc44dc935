// Mouse and keyboard scripts through menuCheck, with the state's invariants
// checked after every step (the fixture's mouse() and keys() do it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numidor/widgets/menu_bar.h"
#include "numidor/widgets/menu_test_support.h"

namespace numidor {
namespace {

using menu_test::MenuFixture;
using menu_test::numidorMenus;
using menu_test::pixelsOf;
using menu_test::expectInvariants;
using menu_test::shows;

constexpr int kAlt = gfx::kKeyLeftAlt;

class MenuInputTest : public MenuFixture {
 protected:
  void expectClosed() {
    const MenuState& s = bar.menuState;
    EXPECT_EQ(s.currentMenu, 0);
    EXPECT_EQ(s.previousMenu, 0);
    EXPECT_EQ(s.currentItem, 0);
    EXPECT_EQ(s.previousItem, 0);
    EXPECT_EQ(s.active, 0);
    EXPECT_EQ(s.dropOpen, 0);
  }
  void expectOpen(int menu) {
    const MenuItem& t = titleOf(menu);
    EXPECT_EQ(bar.menuState.dropOpen, -1);
    EXPECT_EQ(bar.menuState.currentMenu, menu);
    EXPECT_TRUE(shows(screen, t.x, 0, t.openImage));
    // The panel, but for the rows of its disabled items, which are drawn over it.
    const auto disabledRow = [&](int, int j) {
      for (int k = 1; k <= t.number % 100; ++k) {
        const MenuItem& it = itemOf(menu, k);
        if (it.enabled == 0 && j >= it.y && j < it.y + bar.menuState.barHeight) return true;
      }
      return false;
    };
    EXPECT_TRUE(shows(screen, t.x, dropTop(), t.dropImage, disabledRow));
  }
  void expectItemShown(int menu, int item, gfx::ImageId MenuItem::*look) {
    const MenuItem& it = itemOf(menu, item);
    EXPECT_TRUE(shows(screen, titleOf(menu).x + it.x, dropTop() + it.y, it.*look)) << menu << "/" << item;
  }
  // Builds a small bar with hot letters and hot keys on a fresh screen.
  void showHotBar() {
    build({"&Fichier", "&Ouvrir", "E&xit#Ctrl+Q", "*", "&Edition", "&Copier#CTRL+C", "Coller#F5", "*", "!"},
          [](MenuBar&) {});
    screen = newScreen(600, 400);
    menuShow(bar);
  }
};

TEST_F(MenuInputTest, ClickOnMenu3Item2Returns302AndPutsTheScreenBack) {
  showNumidorBar();
  const std::vector<gfx::Color> shown = pixelsOf(screen);
  EXPECT_EQ(moveTo(titleX(3), titleY()), 0);
  EXPECT_TRUE(shows(screen, titleOf(3).x, 0, titleOf(3).hoverImage));
  EXPECT_EQ(bar.menuState.active, -1);
  // Press and release reach the queue together: still a press.
  EXPECT_EQ(clickAt(titleX(3), titleY()), 0);
  expectOpen(3);
  // The shadow band darkens the screen right of and below the panel, and no further.
  const MenuItem& t = titleOf(3);
  const int panelW = gfx::imageWidth(t.dropImage);
  const int panelH = gfx::imageHeight(t.dropImage);
  const gfx::Color shade = gfx::getPixel(screen, t.x + panelW + 5, dropTop() + 40);
  EXPECT_LT(gfx::blue(shade), 200);
  EXPECT_GT(gfx::blue(shade), 100);
  EXPECT_EQ(gfx::getPixel(screen, t.x + panelW + 10, dropTop() + 40), menu_test::kScreenBlue);
  EXPECT_EQ(gfx::getPixel(screen, t.x + 5, dropTop() + panelH + 5), menu_test::kScreenBlue);
  EXPECT_EQ(gfx::getPixel(screen, t.x + 15, dropTop() + panelH + 5), shade);

  EXPECT_EQ(moveTo(titleX(3), itemY(3, 2)), 0);
  expectItemShown(3, 2, &MenuItem::hoverImage);
  EXPECT_EQ(clickAt(titleX(3), itemY(3, 2)), 302);
  expectClosed();
  EXPECT_EQ(pixelsOf(screen), shown);
}

// The menu loop as numidor runs it, on the headless presenter with a script
// of a person's moves and clicks.
TEST_F(MenuInputTest, MenuLoopWithScriptedInput) {
  build(numidorMenus(), numidorSettings);
  const auto at = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
  gfx::StartOptions options;
  options.forceHeadless = true;
  options.exitOnClose = false;
  options.scriptLines = {"move " + at(titleX(3), titleY()), "click " + at(titleX(3), titleY()),
                         "move " + at(titleX(3), itemY(3, 2)), "click " + at(titleX(3), itemY(3, 2))};
  ASSERT_TRUE(gfx::start(options));
  screen = gfx::openScreen(1200, 620);
  gfx::clear(menu_test::kScreenBlue);
  menuShow(bar);
  const std::vector<gfx::Color> shown = pixelsOf(screen);
  std::int16_t code = 0;
  for (int turn = 0; turn < 200 && code == 0 && !gfx::windowClosed(); ++turn) {
    code = menuCheck(bar, -1);
    expectInvariants(bar);
  }
  EXPECT_EQ(code, 302);
  EXPECT_EQ(pixelsOf(screen), shown);
  gfx::stop();
}

TEST_F(MenuInputTest, HideClosesAnOpenDropDownFirst) {
  build(numidorMenus(), numidorSettings);
  screen = newScreen(1200, 620);
  const std::vector<gfx::Color> before = pixelsOf(screen);
  menuShow(bar);
  clickAt(titleX(2), titleY());
  clickAt(titleX(2), titleY());
  moveTo(titleX(2), itemY(2, 4));
  ASSERT_EQ(bar.menuState.dropOpen, -1);
  ASSERT_EQ(bar.menuState.currentItem, 4);
  menuHide(bar);
  EXPECT_EQ(pixelsOf(screen), before);
  EXPECT_EQ(bar.menuState.currentMenu, 2);
  EXPECT_EQ(bar.menuState.previousMenu, 2);
  EXPECT_EQ(bar.menuState.currentItem, 0);
  EXPECT_EQ(bar.menuState.dropOpen, 0);
  EXPECT_EQ(bar.menuState.active, 0);
  // Hidden: menuCheck reads nothing.
  gfx::postKey(gfx::kKeyLeftAlt);
  EXPECT_EQ(moveTo(titleX(1), titleY()), 0);
  EXPECT_EQ(bar.menuState.currentMenu, 2);
  EXPECT_EQ(gfx::nextMouseEvent(), true);
  EXPECT_EQ(gfx::nextKey(), gfx::kKeyLeftAlt);
}

TEST_F(MenuInputTest, StripEdges) {
  showNumidorBar();
  const int last = bar.menuState.titlesWidth - 1;
  const struct {
    int x, y;
    int menu;  // 0: off the strip
  } table[] = {
      {0, 10, 0}, {1, 10, 1}, {last, 10, 7}, {last + 1, 10, 0},
      {20, 2, 0}, {20, 3, 1}, {20, 21, 1},  {20, 22, 0},
  };
  for (const auto& row : table) {
    bar.menuState.currentMenu = bar.menuState.previousMenu = bar.menuState.active = 0;
    EXPECT_EQ(menuHandleMouse(bar, static_cast<std::int16_t>(row.x), static_cast<std::int16_t>(row.y), 0), 0);
    EXPECT_EQ(bar.menuState.currentMenu, row.menu) << row.x << "," << row.y;
    EXPECT_EQ(bar.menuState.active, row.menu != 0 ? -1 : 0) << row.x << "," << row.y;
  }
}

TEST_F(MenuInputTest, MouseOnTheTitles) {
  showNumidorBar();
  const std::vector<gfx::Color> shown = pixelsOf(screen);
  moveTo(titleX(1), titleY());
  moveTo(titleX(2), titleY());
  // Without a drop-down only the hover moves.
  EXPECT_TRUE(shows(screen, titleOf(1).x, 0, titleOf(1).normalImage));
  EXPECT_TRUE(shows(screen, titleOf(2).x, 0, titleOf(2).hoverImage));
  EXPECT_EQ(bar.menuState.dropOpen, 0);
  // Press on the hovered title opens; moving to another title switches drop-downs.
  clickAt(titleX(2), titleY());
  expectOpen(2);
  moveTo(titleX(2), itemY(2, 3));
  EXPECT_EQ(bar.menuState.currentItem, 3);
  moveTo(titleX(1), titleY());
  expectOpen(1);
  EXPECT_EQ(bar.menuState.currentItem, 0);
  EXPECT_TRUE(shows(screen, titleOf(2).x, 0, titleOf(2).normalImage));
  // Back onto the title from an item: the item goes back to normal.
  moveTo(titleX(1), itemY(1, 4));
  expectItemShown(1, 4, &MenuItem::hoverImage);
  moveTo(titleX(1) + 1, titleY());
  expectItemShown(1, 4, &MenuItem::normalImage);
  EXPECT_EQ(bar.menuState.currentItem, 0);
  // A second press on the open title closes it and leaves its hover look.
  clickAt(titleX(1) + 1, titleY());
  EXPECT_EQ(bar.menuState.dropOpen, 0);
  EXPECT_TRUE(shows(screen, titleOf(1).x, 0, titleOf(1).hoverImage));
  // Below the bar: the hover goes and the screen is as shown.
  moveTo(600, 400);
  expectClosed();
  EXPECT_EQ(pixelsOf(screen), shown);
}

TEST_F(MenuInputTest, MouseInTheDropDown) {
  showNumidorBar();
  const std::vector<gfx::Color> shown = pixelsOf(screen);
  menuSetItemEnabled(bar, 403, 0);
  clickAt(titleX(4), titleY());  // hover first, since the press came with the move
  clickAt(titleX(4), titleY());
  expectOpen(4);
  // The disabled item is shown disabled when the panel opens.
  expectItemShown(4, 3, &MenuItem::disabledImage);
  // A press that moves the highlight is used up by the move.
  EXPECT_EQ(clickAt(titleX(4), itemY(4, 3)), 0);
  expectItemShown(4, 3, &MenuItem::disabledHoverImage);
  // A disabled item cannot be chosen: the menu stays open.
  EXPECT_EQ(clickAt(titleX(4), itemY(4, 3)), 0);
  EXPECT_EQ(bar.menuState.currentItem, 3);
  expectOpen(4);
  // The bottom frame row keeps the last item highlighted; a press there chooses it.
  const MenuItem& t = titleOf(4);
  const int bottomRow = dropTop() + gfx::imageHeight(t.dropImage) - 1;
  moveTo(titleX(4), itemY(4, 4));
  moveTo(t.x, bottomRow);
  EXPECT_EQ(bar.menuState.currentItem, 4);
  expectItemShown(4, 3, &MenuItem::disabledImage);
  EXPECT_EQ(clickAt(t.x, bottomRow), 404);
  expectClosed();
  EXPECT_EQ(pixelsOf(screen), shown);

  // On the shadow the highlight goes; a press there closes without a choice.
  clickAt(titleX(4), titleY());
  clickAt(titleX(4), titleY());
  moveTo(titleX(4), itemY(4, 1));
  const int shadowX = t.x + gfx::imageWidth(t.dropImage) + 2;
  moveTo(shadowX, itemY(4, 1));
  EXPECT_EQ(bar.menuState.currentItem, 0);
  expectItemShown(4, 1, &MenuItem::normalImage);
  EXPECT_EQ(bar.menuState.dropOpen, -1);
  EXPECT_EQ(clickAt(shadowX, itemY(4, 1)), 0);
  expectClosed();
  EXPECT_EQ(pixelsOf(screen), shown);
}

TEST_F(MenuInputTest, DropDownPastTheScreenEdgeIsClipped) {
  build(numidorMenus(), numidorSettings);
  screen = newScreen(400, 200);  // smaller than the bar and its drop-downs
  menuShow(bar);
  const std::vector<gfx::Color> shown = pixelsOf(screen);
  clickAt(titleX(2), titleY());
  clickAt(titleX(2), titleY());
  expectOpen(2);
  EXPECT_EQ(gfx::lastError(), 0);
  clickAt(5, 150);
  expectClosed();
  EXPECT_EQ(pixelsOf(screen), shown);
}

TEST_F(MenuInputTest, MenuCheckTurns) {
  showNumidorBar();
  // Hidden: nothing is read.
  bar.menuState.visible = 0;
  gfx::postKey(kAlt);
  gfx::postMouseEvent({titleX(1), titleY(), 0});
  EXPECT_EQ(menuCheck(bar, -1), 0);
  EXPECT_EQ(bar.menuState.active, 0);
  bar.menuState.visible = -1;
  // The mouse moved: a mouse pass, the key waits.
  EXPECT_EQ(menuCheck(bar, -1), 0);
  EXPECT_EQ(bar.menuState.currentMenu, 1);
  EXPECT_EQ(bar.check.menuLastX, titleX(1));
  // Still pointer, keyboard not allowed: the key still waits.
  EXPECT_EQ(menuCheck(bar, 0), 0);
  EXPECT_EQ(bar.keys.menuAltDown, 0);
  EXPECT_EQ(menuCheck(bar, -1), 0);
  EXPECT_EQ(bar.keys.menuAltDown, -1);
  // A drag: only the newest position counts, after the release.
  gfx::postMouseEvent({titleX(1), titleY(), 1});
  gfx::postMouseEvent({titleX(2), titleY(), 1});
  EXPECT_EQ(menuCheck(bar, -1), 0);
  EXPECT_EQ(bar.menuState.currentMenu, 2);
}

TEST_F(MenuInputTest, AltModeAndArrows) {
  showNumidorBar();
  const std::vector<gfx::Color> shown = pixelsOf(screen);
  // Off: arrows, Enter and Escape do nothing.
  EXPECT_EQ(keys({gfx::kKeyRight, gfx::kKeyDown, gfx::kKeyEnter, gfx::kKeyEscape}), 0);
  EXPECT_EQ(pixelsOf(screen), shown);
  // Alt tap: title 1 highlighted; again: off, title normal.
  keys({kAlt, -kAlt});
  EXPECT_EQ(bar.menuState.active, -1);
  EXPECT_TRUE(shows(screen, titleOf(1).x, 0, titleOf(1).hoverImage));
  keys({kAlt, -kAlt});
  EXPECT_EQ(bar.menuState.active, 0);
  EXPECT_EQ(pixelsOf(screen), shown);
  // Alt with another key between press and release does not flip the mode.
  keys({kAlt, 'z', -'z', -kAlt});
  EXPECT_EQ(bar.menuState.active, 0);
  // Left from menu 1 wraps to 7, Right from 7 back to 1.
  keys({kAlt, -kAlt, gfx::kKeyLeft});
  EXPECT_EQ(bar.menuState.currentMenu, 7);
  EXPECT_TRUE(shows(screen, titleOf(7).x, 0, titleOf(7).hoverImage));
  EXPECT_TRUE(shows(screen, titleOf(1).x, 0, titleOf(1).normalImage));
  keys({gfx::kKeyRight});
  EXPECT_EQ(bar.menuState.currentMenu, 1);
  // Down opens with no item; Up then highlights the last item, Down wraps to the first.
  keys({gfx::kKeyDown});
  expectOpen(1);
  EXPECT_EQ(bar.menuState.currentItem, 0);
  keys({gfx::kKeyUp});
  EXPECT_EQ(bar.menuState.currentItem, 12);
  expectItemShown(1, 12, &MenuItem::hoverImage);
  keys({gfx::kKeyDown});
  EXPECT_EQ(bar.menuState.currentItem, 1);
  expectItemShown(1, 12, &MenuItem::normalImage);
  // Right with a drop-down open moves it to the next menu.
  keys({gfx::kKeyRight});
  expectOpen(2);
  EXPECT_EQ(bar.menuState.currentItem, 0);
  EXPECT_TRUE(shows(screen, titleOf(1).x, 0, titleOf(1).normalImage));
  // Enter chooses; the keys after it stay queued.
  gfx::postKey(gfx::kKeyDown);
  gfx::postKey(gfx::kKeyDown);
  EXPECT_EQ(keys({gfx::kKeyEnter, 'q'}), 202);
  expectClosed();
  EXPECT_EQ(pixelsOf(screen), shown);
  EXPECT_EQ(gfx::nextKey(), 'q');
  // Escape with only a title highlighted puts it back and leaves the mode.
  keys({kAlt, -kAlt});
  EXPECT_EQ(keys({gfx::kKeyEscape}), 0);
  expectClosed();
  EXPECT_EQ(pixelsOf(screen), shown);
  // Enter with no item highlighted closes and returns 0.
  EXPECT_EQ(keys({kAlt, -kAlt, gfx::kKeyEnter, gfx::kKeyEnter}), 0);
  expectClosed();
  EXPECT_EQ(pixelsOf(screen), shown);
}

TEST_F(MenuInputTest, KeyboardSkipsDisabledItemsAndNeverChoosesThem) {
  showNumidorBar();
  for (int code : {501, 502}) menuSetItemEnabled(bar, static_cast<std::int16_t>(code), 0);
  menuSetItemEnabled(bar, 602, 0);
  menuSetItemEnabled(bar, 605, 0);
  // Menu 5: every item disabled; Down and Up find nothing, Enter closes with 0.
  keys({kAlt, -kAlt, gfx::kKeyLeft, gfx::kKeyLeft, gfx::kKeyLeft, gfx::kKeyDown});
  expectOpen(5);
  expectItemShown(5, 1, &MenuItem::disabledImage);
  keys({gfx::kKeyDown, gfx::kKeyUp});
  EXPECT_EQ(bar.menuState.currentItem, 0);
  EXPECT_EQ(keys({gfx::kKeyEnter}), 0);
  expectClosed();
  // Menu 6: Down from item 1 skips 2; Up from 1 skips the disabled last item.
  keys({kAlt, -kAlt, gfx::kKeyLeft, gfx::kKeyLeft, gfx::kKeyDown, gfx::kKeyDown});
  EXPECT_EQ(bar.menuState.currentItem, 1);
  keys({gfx::kKeyDown});
  EXPECT_EQ(bar.menuState.currentItem, 3);
  keys({gfx::kKeyUp, gfx::kKeyUp});
  EXPECT_EQ(bar.menuState.currentItem, 4);
  // The pointer leaves a disabled item current; Enter does not choose it.
  moveTo(titleX(6), itemY(6, 2));
  EXPECT_EQ(bar.menuState.currentItem, 2);
  EXPECT_EQ(keys({gfx::kKeyEnter}), 0);
  expectOpen(6);
  EXPECT_EQ(keys({gfx::kKeyUp, gfx::kKeyEnter}), 601);
}

TEST_F(MenuInputTest, HotLettersAndHotKeys) {
  showHotBar();
  const std::vector<gfx::Color> shown = pixelsOf(screen);
  // Alt held with e opens "Edition" without keyboard mode; c chooses "Copier".
  keys({kAlt, 'e', -'e'});
  expectOpen(2);
  EXPECT_EQ(bar.menuState.active, -1);
  EXPECT_EQ(keys({'c'}), 201);
  expectClosed();
  keys({-kAlt});
  EXPECT_EQ(bar.menuState.active, 0);  // Alt was used with other keys
  EXPECT_EQ(pixelsOf(screen), shown);
  // Release codes never match a hot letter; an unknown letter does nothing.
  keys({kAlt, -'f', 'z', -kAlt});
  EXPECT_EQ(bar.menuState.dropOpen, 0);
  // Hot keys: left Ctrl counts as the right one; nothing is drawn.
  EXPECT_EQ(keys({gfx::kKeyLeftCtrl, 'q'}), 102);
  EXPECT_EQ(pixelsOf(screen), shown);
  expectClosed();
  keys({-'q', -gfx::kKeyLeftCtrl});
  EXPECT_EQ(bar.keys.menuKeySum, 0);
  EXPECT_EQ(keys({gfx::kKeyF5}), 202);
  keys({-gfx::kKeyF5});
  // A repeated press counts once.
  EXPECT_EQ(keys({gfx::kKeyRightCtrl, gfx::kKeyRightCtrl, 'c'}), 201);
  keys({-'c', -gfx::kKeyRightCtrl});
  EXPECT_EQ(bar.keys.menuKeySum, 0);
  // A release whose press was not counted cannot take the sum below 0.
  keys({-'x'});
  EXPECT_EQ(bar.keys.menuKeySum, 0);
  // Disabled items: not by hot key, not by hot letter.
  menuSetItemEnabled(bar, 102, 0);
  EXPECT_EQ(keys({gfx::kKeyLeftCtrl, 'q'}), 0);
  keys({-'q', -gfx::kKeyLeftCtrl});
  keys({kAlt, 'f', -'f', -kAlt});
  expectOpen(1);
  expectItemShown(1, 2, &MenuItem::disabledImage);
  EXPECT_EQ(keys({'x'}), 0);
  expectOpen(1);
  EXPECT_EQ(keys({'o'}), 101);
  EXPECT_EQ(pixelsOf(screen), shown);
}

TEST_F(MenuInputTest, KeyboardAndMouseShareOneMenu) {
  showNumidorBar();
  const std::vector<gfx::Color> shown = pixelsOf(screen);
  // Opened by the mouse, finished by the keyboard.
  clickAt(titleX(2), titleY());
  clickAt(titleX(2), titleY());
  expectOpen(2);
  EXPECT_EQ(keys({gfx::kKeyDown, gfx::kKeyDown, gfx::kKeyEnter}), 202);
  // Opened by the keyboard, finished by the mouse.
  keys({kAlt, -kAlt, gfx::kKeyRight, gfx::kKeyRight, gfx::kKeyDown});
  expectOpen(3);
  moveTo(titleX(3), itemY(3, 5));
  EXPECT_EQ(clickAt(titleX(3), itemY(3, 5)), 305);
  expectClosed();
  // The keyboard's title highlight ends when the pointer moves below the bar.
  keys({kAlt, -kAlt});
  moveTo(500, 500);
  expectClosed();
  EXPECT_EQ(pixelsOf(screen), shown);
}

}  // namespace
}  // namespace numidor
