// The control routines' own rules: empty texts refused, indexes past the end,
// ranges, line reading, the text dialog's layout and its only way out.
#include "calculators/common/controls.h"

#include <FL/Fl.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Multiline_Input.H>
#include <FL/Fl_Progress.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>

#include "calculators/common/progress_window.h"
#include "calculators/common/screen_lock.h"

namespace numidor::calc {
namespace {

// The fixture's window is made with style 0, without styleVisible, so it is never shown and these
// tests need no display. Deleting it in the destructor also deletes the controls a test made, so
// no test deletes its own.
class Controls : public ::testing::Test {
 protected:
  Controls() : window(MakeDialogWindow(x, 100, 500, 300, "controls", 0)) {}
  ~Controls() override { delete window; }
  // Must stay declared before window: members are initialised in declaration order, and the
  // window's initialiser reads x.
  const int x = 100;
  Fl_Window* window;
};

TEST_F(Controls, ListBoxRefusesEmptyTextsAndAnswersPastTheEnd) {
  Fl_Hold_Browser* list = MakeListBox(10, 10, 200, 100, 0, window);
  EXPECT_EQ(AddListItem(list, ""), 0);
  // The refused add answered 0, which is also the index of a first item, so only the count tells
  // the two apart.
  EXPECT_EQ(CountListItems(list), 0);
  EXPECT_EQ(AddListItem(list, " "), 0);  // a blank is a text
  EXPECT_EQ(AddListItem(list, "b@c/d"), 1);
  // Inserting at 0 pushes the others down: the list is now "first", " ", "b@c/d", and index 3 is
  // the first one past the end.
  EXPECT_EQ(InsertListItem(list, 0, "first"), 0);
  EXPECT_EQ(ReadListItem(list, 0), "first");
  EXPECT_EQ(ReadListItem(list, 2), "b@c/d");
  EXPECT_EQ(ReadListItem(list, 3), "");
  EXPECT_EQ(ReplaceListItem(list, 1, "", 7), 0);
  EXPECT_EQ(ReadListItem(list, 1), " ");
  EXPECT_EQ(ReplaceListItem(list, 1, "second", 7), 1);
  EXPECT_EQ(ReadListItem(list, 1), "second");
  EXPECT_EQ(GetListItemData(list, 1), 7);
  // Adding, inserting and replacing have selected nothing so far.
  EXPECT_EQ(GetListSelection(list), -1);
  EXPECT_EQ(SelectListItem(list, 2), 2);
  EXPECT_EQ(GetListSelection(list), 2);
  // A delete answers the number of items left, here 3 - 1 = 2, and -1 when the index is past the
  // end.
  EXPECT_EQ(DeleteListItem(list, 0), 2);
  EXPECT_EQ(DeleteListItem(list, 5), -1);
  ClearListItems(list);
  EXPECT_EQ(CountListItems(list), 0);
}

TEST_F(Controls, ComboBoxKeepsItsTextsAsGiven) {
  Fl_Choice* box = MakeComboBox(10, 120, 200, 25, 0, window);
  EXPECT_EQ(AddComboItem(box, ""), 0);
  EXPECT_EQ(CountComboItems(box), 0);
  EXPECT_EQ(GetComboSelection(box), -1);
  // FLTK menus read a slash as the start of a submenu and an ampersand as a shortcut mark. The
  // text must still make one single item and read back unchanged.
  EXPECT_EQ(AddComboItem(box, "1 : Duo/Trio & _x"), 0);
  EXPECT_EQ(AddComboItem(box, "two"), 1);
  // "two" moves from index 1 to 2, where the lines below read and replace it.
  EXPECT_EQ(InsertComboItem(box, 1, "between"), 1);
  EXPECT_EQ(ReadComboItem(box, 0), "1 : Duo/Trio & _x");
  EXPECT_EQ(ReadComboItem(box, 2), "two");
  EXPECT_EQ(ReadComboItem(box, 3), "");
  EXPECT_EQ(ReplaceComboItem(box, 2, "", 5), 0);
  // The index is 2 and the answer 1, so a replace reports success and not the position, unlike
  // add, insert and select.
  EXPECT_EQ(ReplaceComboItem(box, 2, "deux", 5), 1);
  EXPECT_EQ(GetComboItemData(box, 2), 5);
  EXPECT_EQ(SelectComboItem(box, 2), 2);
  EXPECT_EQ(GetComboSelection(box), 2);
  // Two items are left, and "deux" slides from index 2 to 1.
  EXPECT_EQ(DeleteComboItem(box, 0), 2);
  EXPECT_EQ(ReadComboItem(box, 1), "deux");
}

TEST_F(Controls, ChecksRangesAndEditLines) {
  Fl_Check_Button* check = MakeCheckBox(10, 160, 100, 20, "check", 0, window);
  // The 5 is not kept: a box that was set this way reads back as 1.
  SetCheckBoxState(check, 5);
  EXPECT_EQ(GetCheckBoxState(check), 1);
  SetCheckBoxState(check, 0);
  EXPECT_EQ(GetCheckBoxState(check), 0);

  Fl_Progress* bar = MakeProgressBar(10, 190, 200, 20, window);
  SetProgressRange(bar, 1, 100);
  EXPECT_EQ(bar->minimum(), 1);
  EXPECT_EQ(bar->maximum(), 100);
  SetProgressPosition(bar, 250);
  EXPECT_EQ(bar->value(), 100);  // shown as the nearer end

  Fl_Slider* track = MakeTrackBar(10, 220, 200, 20, 0, window);
  SetTrackBarRange(track, 5, 40);
  SetTrackBarPosition(track, 17);
  EXPECT_EQ(GetTrackBarPosition(track), 17);
  // 90 lies above the range 5 to 40, so the position stops at 40.
  SetTrackBarPosition(track, 90);
  EXPECT_EQ(GetTrackBarPosition(track), 40);

  Fl_Multiline_Input* area = MakeTextArea(220, 10, 200, 100, "a\nbcd\nefghij", 0, window);
  // Two newlines make three lines, so index 2 is the last line and index 3 is already past the
  // end.
  EXPECT_EQ(CountEditLines(area), 3);
  EXPECT_EQ(ReadEditLine(area, 2), "efghij");
  EXPECT_EQ(ReadEditLine(area, 3), "");
  SetEditText(area, "a\n\nc");
  // A blank line reads as "" just like a line past the end; a caller that must tell them apart
  // needs CountEditLines.
  EXPECT_EQ(ReadEditLine(area, 1), "");
  EXPECT_EQ(ReadControlText(area), "a\n\nc");
  EXPECT_EQ(ReadControlText(window), "controls");

  // Controls in a group box are placed in the group's client area.
  Fl_Group* group = MakeGroupBox(250, 150, 200, 100, "group", window);
  // The position counts from the group's corner: 250 + 10 = 260 across and 150 + 20 = 170 down.
  Fl_Input* edit = MakeEditBox(10, 20, 100, 20, "x", 0, group);
  EXPECT_EQ(edit->x(), 260);
  EXPECT_EQ(edit->y(), 170);
}

TEST(ControlMenus, SubmenusGoBeforeTheItemOfCommandZero) {
  ControlMenu menu, sub;
  AddMenuItem(menu, 5, "five");
  InsertSubMenu(menu, &sub, "no zero item: at the end");
  AddMenuItem(menu, 0, "zero");
  AddMenuItem(menu, 7, "seven");
  // "zero" stands at index 2 at this point; the submenu takes that place and moves "zero" to 3 and
  // "seven" to 4.
  InsertSubMenu(menu, &sub, "before zero");
  // Stops the test on a wrong size, since the lines below index the items unchecked.
  ASSERT_EQ(menu.items.size(), 5u);
  EXPECT_EQ(menu.items[1].text, "no zero item: at the end");
  EXPECT_EQ(menu.items[2].text, "before zero");
  EXPECT_EQ(menu.items[3].text, "zero");
}

TEST(AskText, ButtonPlacedAtHalfTheWidthHalvesToEven) {
  const AskTextLayout a = askTextLayout(200);
  EXPECT_EQ(a.ok[0], 70);
  EXPECT_EQ(a.edit[2], 160);
  EXPECT_EQ(a.label[2], 180);
  // Both ties are needed: rounding halves up would give 1 for the width 61, and cutting the
  // fraction off would give 1 for 63.
  EXPECT_EQ(askTextLayout(61).ok[0], 0);  // 0.5 rounds to 0
  EXPECT_EQ(askTextLayout(63).ok[0], 2);  // 1.5 rounds to 2
}

// On a display: keys and other clicks do not end the dialog, a press on Ok does.
TEST(AskTextOnScreen, OnlyAPressOnOkEndsIt) {
  if (headlessRun() || std::system("command -v xdotool >/dev/null") != 0) {
    GTEST_SKIP() << "needs a display and xdotool";
  }
  // Declared before the future, so it is released last: the future's destructor waits for the
  // xdotool thread first.
  const ScreenLock lock;
  const AskTextLayout l = askTextLayout(300);
  // AskText blocks this thread until Ok is pressed, so the input has to come from another one. The
  // search waits for the window, so it may start before the dialog exists.
  auto user = std::async(std::launch::async, [&] {
    const std::string find = "w=$(xdotool search --sync --onlyvisible --name 'ask text test' | head -1); ";
    // The escaped \$w is left for the inner shell, while the outer one runs the search and pastes
    // in the window id. End puts the cursor behind the default text before the z. The last click
    // is at x = 120 + 30 = 150, half of the width 300.
    return std::system(("timeout 20 sh -c \"" + find +
                        "xdotool windowfocus --sync \\$w; xdotool key Return Escape; "
                        "xdotool mousemove --window \\$w 5 130 click 1; "
                        "xdotool mousemove --window \\$w 20 50 click 1 key End type z; sleep 0.3; "
                        "xdotool mousemove --window \\$w " + std::to_string(l.ok[0] + 30) + " 80 click 1\"")
                           .c_str());
  });
  const std::string answer = AskText(100, 100, 300, "ask text test", "Votre texte", "défaut", 0);
  EXPECT_EQ(user.get(), 0);
  // The text typed after Enter, Escape and a click beside the button still
  // reached the dialog: none of them had ended it.
  EXPECT_EQ(answer, "défautz");
}

// On a display: the event pump hands over presses and close-box clicks.
TEST(PumpDialogMessageOnScreen, PressesAndTheCloseBox) {
  if (headlessRun() || std::system("command -v xdotool >/dev/null") != 0) {
    GTEST_SKIP() << "needs a display and xdotool";
  }
  const ScreenLock lock;
  // Has to be visible, because the search below only finds windows that are shown.
  Fl_Window* window = MakeDialogWindow(100, 100, 300, 200, "pump test", styleVisible);
  auto user = std::async(std::launch::async, [] {
    return std::system(
        "timeout 20 sh -c \"w=$(xdotool search --sync --onlyvisible --name 'pump test' | head -1); "
        "xdotool mousemove --window \\$w 50 60 click 1\"");
  });
  ControlMessage m;
  bool pressed = false;
  // Other events, such as the pointer entering, can come before the press. The loop stops at the
  // press, so m still holds it afterwards, and the bound ends the test if only other events
  // arrive.
  for (int i = 0; i < 200 && !pressed; ++i) {
    ASSERT_EQ(PumpDialogMessage(window, m), 1);
    pressed = m.event == FL_PUSH;
  }
  EXPECT_EQ(user.get(), 0);
  ASSERT_TRUE(pressed);
  EXPECT_EQ(m.window, window);
  EXPECT_EQ(m.button, FL_LEFT_MOUSE);
  EXPECT_EQ(IsCloseBoxPress(window, m), 0);
  // Built by hand, as the script clicks no close box; the fields left out keep their zeros.
  const ControlMessage close{window, closeBoxEvent};
  EXPECT_EQ(IsCloseBoxPress(window, close), 1);
  EXPECT_EQ(IsCloseBoxPress(nullptr, close), 0);  // another window's close box
  delete window;
  Fl::check();
  // Events still queued come out first; then, with no window left, nothing more can.
  int pumped = 1;
  // Passing no window is allowed here, as the pump serves any window of the program. The first 0
  // ends the loop.
  for (int i = 0; i < 100 && pumped != 0; ++i) pumped = PumpDialogMessage(nullptr, m);
  EXPECT_EQ(pumped, 0);
}

}  // namespace
}  // namespace numidor::calc
