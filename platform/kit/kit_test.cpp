// The kit on an off-screen raster: objects, values, clicks, typing, the
// drop-down list, the close control and the screen kept under a dialog.
#include "platform/kit/kit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/gfx/gfx.h"
#include "platform/kit/kit_test_support.h"

namespace {

using namespace kit;

std::vector<gfx::Color> pixels() {
  std::vector<gfx::Color> out;
  const gfx::ImageId s = gfx::screen();
  for (int y = 0; y < gfx::imageHeight(s); ++y) {
    for (int x = 0; x < gfx::imageWidth(s); ++x) out.push_back(gfx::getPixel(s, x, y));
  }
  return out;
}

class Kit : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx::createContext();
    gfx::openScreen(640, 480);
    gfx::clear(gfx::rgb(50, 100, 200));
    gfx::fillBox(0, 0, 20, 20, gfx::rgb(255, 0, 0));
    aKReset();
  }
  void TearDown() override {
    aKReset();
    gfx::destroyContext(nullptr);
  }

  static void click(const Rect& r) {
    const int x = (r.x1 + r.x2) / 2, y = (r.y1 + r.y2) / 2;
    gfx::postMouseEvent({x, y, 0});
    gfx::postMouseEvent({x, y, 1});
    gfx::postMouseEvent({x, y, 0});
  }
  static void type(int dialog, const std::vector<int>& codes) {
    for (int c : codes) {
      gfx::postKey(c);
      gfx::postKey(-c);
    }
    aKDoEvents(dialog);
  }
};

TEST_F(Kit, ObjectsAreNumberedPerKindFromOneInEachNewDialog) {
  const int d = aKNewDialog("Réglages", 300, 200);
  EXPECT_EQ(aKAddLabel(d, "Début", 10, 10), 1);
  EXPECT_EQ(aKAddLabel(d, "Fin", 10, 40), 2);
  EXPECT_EQ(aKAddTextBox(d, "", "Tirage Debut", 90, 10, 150), 1);
  EXPECT_EQ(aKAddNumberBox(d, "45", 220, 70, 25), 1);
  EXPECT_EQ(aKAddButton(d, "Valider", 175, 140), 1);
  EXPECT_EQ(aKAddButton(d, "Annuler", 5, 140), 2);
  EXPECT_EQ(aKGetValue(kLabel, 2), "Fin");
  EXPECT_EQ(aKGetValue(kNumberBox, 1), "45");
  EXPECT_EQ(aKGetValue(kButton, 2), "Annuler");

  const int next = aKNewDialog("Autre", 200, 100);
  EXPECT_NE(next, d);
  EXPECT_EQ(aKAddButton(next, "OK", 5, 5), 1);
  EXPECT_EQ(aKGetValue(kButton, 1), "OK");
  EXPECT_EQ(aKGetValue(kButton, 2), "");  // the earlier dialog is forgotten
  EXPECT_EQ(aKAddLabel(d, "trop tard", 0, 0), 0);
}

TEST_F(Kit, ShowKeepsTheScreenUnderItAndCloseGivesItBack) {
  const std::vector<gfx::Color> before = pixels();
  const int d = aKNewDialog("Titre", 300, 200);
  aKAddButton(d, "Valider", 10, 10);
  aKShowDialog(d);
  EXPECT_FALSE(gfx::autoRefresh());
  const Rect r = aKDialogRect(d);
  EXPECT_EQ(r.x2 - r.x1 + 1, 300);
  EXPECT_EQ(r.y2 - r.y1 + 1, 200);
  EXPECT_EQ(r.x1, (640 - 300) / 2);
  const std::vector<gfx::Color> shown = pixels();
  for (int y = 0; y < 480; y += 7) {
    for (int x = 0; x < 640; x += 7) {
      const bool in = x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
      if (!in) {
        EXPECT_EQ(shown[std::size_t(y * 640 + x)], before[std::size_t(y * 640 + x)]) << x << "," << y;
      }
    }
  }
  EXPECT_NE(shown, before);
  aKCloseDialog(d);
  EXPECT_TRUE(aKDialogClosed(d));
  EXPECT_TRUE(gfx::autoRefresh());
  EXPECT_EQ(pixels(), before);
}

TEST_F(Kit, ClicksTicksAndChoices) {
  const int d = aKNewDialog("Choix", 400, 300);
  const int ok = aKAddButton(d, "Valider", 300, 240);
  const int check = aKAddCheckBox(d, "Courbe", 10, 10);
  const int oui = aKAddRadioButton(d, "Oui", 10, 40, 1, true);
  const int non = aKAddRadioButton(d, "Non", 80, 40, 1);
  const int other = aKAddRadioButton(d, "Autre", 160, 40, 2, true);
  const int days = aKAddDropDown(d, "Choisir le jour", "LUNDI,MARDI,MERCREDI", 10, 80);
  aKShowDialog(d);

  click(aKObjectRect(kButton, ok));
  aKDoEvents(d);
  EXPECT_EQ(aKClick(d, kButton, ok), -1);
  EXPECT_EQ(aKClick(d, kButton, ok), 0);  // one click, one answer

  click(aKObjectRect(kCheckBox, check));
  aKDoEvents(d);
  EXPECT_EQ(aKGetValue(kCheckBox, check), "Courbe");
  click(aKObjectRect(kCheckBox, check));
  aKDoEvents(d);
  EXPECT_EQ(aKGetValue(kCheckBox, check), "");

  EXPECT_EQ(aKRadioGroupValue(d, 1), "Oui");
  click(aKObjectRect(kRadioButton, non));
  aKDoEvents(d);
  EXPECT_EQ(aKGetValue(kRadioButton, oui), "");
  EXPECT_EQ(aKRadioGroupValue(d, 1), "Non");
  EXPECT_EQ(aKRadioGroupValue(d, 2), "Autre");  // another group is left alone
  EXPECT_EQ(aKGetValue(kRadioButton, other), "Autre");

  EXPECT_EQ(aKGetValue(kDropDown, days), "Choisir le jour");
  const Rect box = aKObjectRect(kDropDown, days);
  click(box);
  aKDoEvents(d);
  aKShowDialog(d);
  // The list opens under the box, one row a choice: take the third.
  const int rowHeight = 18;
  click({box.x1 + 5, box.y2 + 2 + 2 * rowHeight + 4, box.x1 + 5, box.y2 + 2 + 2 * rowHeight + 4});
  aKDoEvents(d);
  EXPECT_EQ(aKGetValue(kDropDown, days), "MERCREDI");
  aKSetValue(kDropDown, days, "Choisir le jour");
  EXPECT_EQ(aKGetValue(kDropDown, days), "Choisir le jour");
}

TEST_F(Kit, ADisabledButtonIsGreyAndItsClicksAreForgotten) {
  const int d = aKNewDialog("Choix", 400, 300);
  const int ok = aKAddButton(d, "Valider", 10, 10);
  aKShowDialog(d);
  const Rect r = aKObjectRect(kButton, ok);
  auto captionPixels = [&r] {
    int dark = 0, grey = 0;
    for (int y = r.y1 + 3; y < r.y2 - 2; ++y) {
      for (int x = r.x1 + 3; x < r.x2 - 2; ++x) {
        const gfx::Color c = gfx::getPixel(gfx::screen(), x, y);
        dark += c == gfx::rgb(0, 0, 0) ? 1 : 0;
        grey += c == gfx::rgb(128, 128, 128) ? 1 : 0;
      }
    }
    return std::pair{dark, grey};
  };
  EXPECT_TRUE(aKIsEnabled(kButton, ok));
  EXPECT_GT(captionPixels().first, 0);

  aKSetEnabled(kButton, ok, false);
  aKDrawObject(d, kButton, ok);
  EXPECT_FALSE(aKIsEnabled(kButton, ok));
  EXPECT_EQ(captionPixels().first, 0);
  EXPECT_GT(captionPixels().second, 0);
  click(r);
  aKDoEvents(d);
  EXPECT_EQ(aKClick(d, kButton, ok), 0);
  // Enabled again, the click made while disabled does not come back.
  aKSetEnabled(kButton, ok, true);
  EXPECT_EQ(aKClick(d, kButton, ok), 0);
  click(r);
  aKDoEvents(d);
  EXPECT_EQ(aKClick(d, kButton, ok), -1);
}

TEST_F(Kit, TypingGoesToTheFocusedBox) {
  const int d = aKNewDialog("Saisie", 400, 200);
  const int text = aKAddTextBox(d, "", "indice", 10, 10, 200);
  const int number = aKAddNumberBox(d, "5", 10, 50, 40);
  aKShowDialog(d);
  type(d, {'x'});  // no box has the focus yet
  EXPECT_EQ(aKGetValue(kTextBox, text), "");

  click(aKObjectRect(kTextBox, text));
  aKDoEvents(d);
  type(d, {'A', 'b', 0xE9, ' ', '1', gfx::kKeyBackspace});
  EXPECT_EQ(aKGetValue(kTextBox, text), "");  // still being typed: not its value yet

  // Tab ends the typing and the pass: the rest is for the next pass.
  type(d, {gfx::kKeyTab, gfx::kKeyBackspace, '1', '2', 'z', '.', '5', '-'});
  EXPECT_EQ(aKGetValue(kTextBox, text), "Abé ");
  EXPECT_EQ(aKGetValue(kNumberBox, number), "5");
  aKDoEvents(d);
  aKDropFocus(d);
  EXPECT_EQ(aKGetValue(kNumberBox, number), "12.5-");  // letters never reach a number box
  EXPECT_EQ(aKGetValue(kTextBox, text), "Abé ");
}

// Whatever takes the focus from a box ends its typing: the text becomes its
// value and the pass ends there, so the keys after it wait for the next pass.
TEST_F(Kit, TypingEndsWhenTheFocusLeavesTheBox) {
  struct Case {
    const char* what;
    int x, y;  // a press there ends the typing; (0, 0): Tab
  };
  const int d0 = aKNewDialog("Saisie", 400, 300);
  const Rect dialog = aKDialogRect(d0);
  const Rect first = {dialog.x1 + 11, dialog.y1 + 32, dialog.x1 + 11, dialog.y1 + 32};  // in box 1
  const Case cases[] = {
      {"the other box", dialog.x1 + 15, dialog.y1 + 22 + 60},
      {"a label", dialog.x1 + 15, dialog.y1 + 22 + 105},
      {"a button", dialog.x1 + 30, dialog.y1 + 22 + 150},
      {"the empty dialog", dialog.x1 + 300, dialog.y1 + 250},
      {"the title bar", dialog.x1 + 60, dialog.y1 + 10},
      {"outside the dialog", 5, 400},
      {"Tab", 0, 0},
  };
  for (const Case& c : cases) {
    aKReset();
    const int d = aKNewDialog("Saisie", 400, 300);
    const int box = aKAddNumberBox(d, "2", 10, 0, 25);
    aKAddNumberBox(d, "9", 10, 50, 25);
    aKAddLabel(d, "Jour", 10, 100);
    const int ok = aKAddButton(d, "Valider", 10, 140);
    aKShowDialog(d);
    click(first);
    gfx::postKey(gfx::kKeyBackspace);
    gfx::postKey('3');
    if (c.x == 0) {
      gfx::postKey(gfx::kKeyTab);
    } else {
      click({c.x, c.y, c.x, c.y});
    }
    gfx::postKey(gfx::kKeyBackspace);  // typed after the typing ended
    aKDoEvents(d);
    EXPECT_EQ(aKGetValue(kNumberBox, box), "3") << c.what;
    EXPECT_FALSE(aKHasFocus(kNumberBox, box)) << c.what;
    EXPECT_EQ(aKClick(d, kButton, ok), std::string(c.what) == "a button" ? -1 : 0) << c.what;
    aKDoEvents(d);  // the BackSpace, in the next pass, never reaches box 1
    EXPECT_EQ(aKGetValue(kNumberBox, box), "3") << c.what;
    gfx::flushMouseEvents();
    gfx::flushKeys();
  }
}

// Clicks and keys count in the order they came, whichever queue holds them.
TEST_F(Kit, ClicksAndKeysInTheOrderTheyCame) {
  const int d = aKNewDialog("Saisie", 400, 200);
  const int a = aKAddNumberBox(d, "", 10, 10, 40);
  const int b = aKAddNumberBox(d, "", 10, 50, 40);
  aKShowDialog(d);
  click(aKObjectRect(kNumberBox, a));
  gfx::postKey('7');
  click(aKObjectRect(kNumberBox, b));
  gfx::postKey('8');
  for (int pass = 0; pass < 3; ++pass) aKDoEvents(d);
  aKDropFocus(d);
  EXPECT_EQ(aKGetValue(kNumberBox, a), "7");
  EXPECT_EQ(aKGetValue(kNumberBox, b), "8");
}

// A value set while its box is typed in shows at once and typing goes on
// from it.
TEST_F(Kit, ASetValueReachesTheBoxBeingTypedIn) {
  const int d = aKNewDialog("Saisie", 400, 200);
  const int box = aKAddNumberBox(d, "2", 10, 10, 40);
  aKShowDialog(d);
  click(aKObjectRect(kNumberBox, box));
  aKDoEvents(d);
  aKSetValue(kNumberBox, box, "45");
  aKDrawObject(d, kNumberBox, box);
  EXPECT_TRUE(boxShows(aKObjectRect(kNumberBox, box), "45", true));
  type(d, {gfx::kKeyBackspace});
  aKDropFocus(d);
  EXPECT_EQ(aKGetValue(kNumberBox, box), "4");
}

// The narrowest box numidor uses (25 pixels) shows a two-digit value whole,
// focused (with its caret) or not; a longer value shows its end.
TEST_F(Kit, AFocusedNarrowBoxShowsItsWholeValue) {
  const int d = aKNewDialog("Saisie", 300, 200);
  const int box = aKAddNumberBox(d, "45", 10, 10, 25);
  aKShowDialog(d);
  const Rect r = aKObjectRect(kNumberBox, box);
  EXPECT_TRUE(boxShows(r, "45", false));
  click(r);
  aKDoEvents(d);
  aKShowDialog(d);
  EXPECT_TRUE(boxShows(r, "45", true));
  type(d, {'1', '0', '0'});
  aKShowDialog(d);
  EXPECT_TRUE(boxShows(r, "00", true));
  std::filesystem::create_directories(NUMIDOR_TEST_OUTPUT);
  type(d, {gfx::kKeyBackspace});
  aKShowDialog(d);
  gfx::savePng(gfx::screen(), std::string(NUMIDOR_TEST_OUTPUT) + "/kit_narrow_box.png");
  EXPECT_TRUE(boxShows(r, "10", true));
}

TEST_F(Kit, CloseControlClosesWithoutEndingAnything) {
  const std::vector<gfx::Color> before = pixels();
  const int d = aKNewDialog("Fermer", 300, 200);
  const int cancel = aKAddButton(d, "Annuler", 5, 100);
  aKShowDialog(d);
  click(aKCloseControlRect(d));
  aKDoEvents(d);
  EXPECT_TRUE(aKDialogClosed(d));
  EXPECT_EQ(pixels(), before);
  EXPECT_EQ(aKClick(d, kButton, cancel), 0);
  aKShowDialog(d);  // a closed dialog draws nothing
  EXPECT_EQ(pixels(), before);
}

TEST_F(Kit, DrawObjectRedrawsOnlyThatObject) {
  const int d = aKNewDialog("Boites", 300, 200);
  const int box = aKAddNumberBox(d, "1", 10, 10, 40);
  aKAddLabel(d, "Jour", 100, 10);
  aKShowDialog(d);
  const std::vector<gfx::Color> before = pixels();
  aKSetValue(kNumberBox, box, "31");
  aKDrawObject(d, kNumberBox, box);
  const std::vector<gfx::Color> after = pixels();
  const Rect r = aKObjectRect(kNumberBox, box);
  bool changedInside = false;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const std::size_t i = std::size_t(y * 640 + x);
      const bool in = x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
      if (!in) {
        ASSERT_EQ(after[i], before[i]) << x << "," << y;
      } else if (after[i] != before[i]) {
        changedInside = true;
      }
    }
  }
  EXPECT_TRUE(changedInside);
}

}  // namespace

namespace {

// A dialog with every kind of object, saved for a person to look at; the
// title bar, the fields and the focused box are where they belong.
TEST_F(Kit, EveryKindDrawn) {
  gfx::openScreen(700, 700);
  gfx::clear(gfx::rgb(50, 100, 200));
  const int d = aKNewDialog("Réglages Pronostics", 350, 280);
  aKAddLabel(d, "Début > 70", 10, 12);
  const int start = aKAddTextBox(d, "", "Tirage Debut >70< 1946", 120, 10, 150);
  aKAddLabel(d, "Période (5 à 70)", 10, 85);
  aKAddNumberBox(d, "45", 220, 77, 25);
  aKAddCheckBox(d, "Courbe", 10, 115, true);
  const int days = aKAddDropDown(d, "Choisir le jour", "LUNDI,MARDI", 120, 112);
  aKAddLabel(d, "Analyse graphique", 10, 175);
  aKAddRadioButton(d, "Oui", 160, 175, 1, true);
  aKAddRadioButton(d, "Non", 220, 175, 1);
  aKAddButton(d, "Valider", 175, 205);
  aKAddButton(d, "Annuler", 5, 205);
  aKShowDialog(d);
  click(aKObjectRect(kDropDown, days));
  aKDoEvents(d);
  aKShowDialog(d);
  std::filesystem::create_directories(NUMIDOR_TEST_OUTPUT);
  gfx::savePng(gfx::screen(), std::string(NUMIDOR_TEST_OUTPUT) + "/kit_dialog.png");

  const Rect r = aKDialogRect(d);
  EXPECT_EQ(gfx::getPixel(gfx::screen(), r.x1 + 250, r.y1 + 10), gfx::rgb(10, 36, 106));  // title bar, past its text
  const Rect box = aKObjectRect(kTextBox, start);
  EXPECT_EQ(box.x1, r.x1 + 1 + 120);
  EXPECT_EQ(box.x2 - box.x1 + 1, 150);
  EXPECT_EQ(gfx::getPixel(gfx::screen(), box.x2 - 3, box.y2 - 3), gfx::rgb(255, 255, 255));  // the field
  // The open list lies below its box, over whatever is there.
  const Rect list = aKObjectRect(kDropDown, days);
  EXPECT_EQ(gfx::getPixel(gfx::screen(), list.x2 - 3, list.y2 + 30), gfx::rgb(255, 255, 255));
}

}  // namespace
