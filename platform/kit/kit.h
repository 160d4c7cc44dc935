// The settings-dialog kit: small dialogs drawn on the raster layer over the
// current screen, with labels, push buttons, check boxes, radio buttons,
// drop-down lists, text boxes and number boxes.
//
// A section makes a dialog and its objects, then runs its own loop: show the
// dialog, one interaction pass, click tests, reads and writes of values,
// redraws of single objects, refresh. The first show keeps the screen under
// the dialog; closing puts it back. Objects are numbered per kind from 1 in
// the dialog being built (making a new dialog forgets the earlier ones, as
// only one dialog is used at a time), so values are read by (kind, number).
//
// Typing in a box is over when the focus leaves it (a press anywhere else,
// Tab, aKDropFocus): only then does what was typed become the box's value,
// the one aKGetValue gives, and the pass that takes it ends there. So a
// dialog's clamps, run between passes, never see nor correct a value
// halfway through its typing, and a value they correct is shown in its box
// before the next pass.
//
// The dialog's own close control does not end anything: the dialog is
// closed and aKDialogClosed says so; callers treat it as their cancel
// button. Texts are UTF-8, drawn in the 8x16 screen font (code page 437).
// Calls on a dialog that does not exist, or is closed, do nothing and give
// neutral results.
#pragma once

#include <string>

namespace kit {

// Object kinds, as the callers number them.
enum Kind : int {
  kLabel = 0,
  kButton = 1,
  kCheckBox = 2,
  kRadioButton = 4,
  kDropDown = 6,
  kTextBox = 7,
  kNumberBox = 8,
};

// A new dialog of this outer size (title bar included), centred on the
// current destination image; its number (from 1). Object positions are
// inside its client area, below the title bar.
int aKNewDialog(const std::string& title, int width, int height);
int aKAddLabel(int dialog, const std::string& text, int x, int y);
int aKAddButton(int dialog, const std::string& caption, int x, int y);
int aKAddCheckBox(int dialog, const std::string& caption, int x, int y, bool ticked = false);
// Ticking a radio button unticks the others of its group in the dialog.
int aKAddRadioButton(int dialog, const std::string& caption, int x, int y, int group,
                     bool ticked = false);
// items: comma-separated; the list shows the prompt until an item is chosen.
int aKAddDropDown(int dialog, const std::string& prompt, const std::string& items, int x, int y,
                  int width = 0);
// The hint is shown in grey while the box is empty. mode is kept for callers
// (0: plain text).
int aKAddTextBox(int dialog, const std::string& text, const std::string& hint, int x, int y,
                 int width, int mode = 0);
// A number box holds the text of a number; typing accepts digits, sign and
// point. A focused box shows its text and a thin caret after it.
int aKAddNumberBox(int dialog, const std::string& value, int x, int y, int width);

// Draws the dialog (the first call keeps the screen under it and switches
// the window to refresh on request); a dialog unchanged since it was last
// drawn is left as it is.
void aKShowDialog(int dialog);
// One interaction pass: the queued mouse and key events in the order they
// came, up to the end of a typing; when none is queued it sleeps until some
// come, so a loop of passes costs nothing while the user does nothing.
void aKDoEvents(int dialog);
// -1 once after the object was clicked in a pass, else 0.
int aKClick(int dialog, int kind, int object);
// Label and button: the text; check box and radio button: the caption when
// ticked, else ""; drop-down list: the text shown; text and number box: the
// text as it stood when its typing last ended.
std::string aKGetValue(int kind, int object);
// Sets the same values (check box and radio button: a non-empty text ticks);
// a box being typed in shows the new text, and typing goes on from it.
void aKSetValue(int kind, int object, const std::string& text);
// Draws one object again.
void aKDrawObject(int dialog, int kind, int object);
// A disabled button is drawn with a grey caption and its clicks are not
// reported (aKClick gives 0 and forgets them); objects start enabled.
// Redraw the object after a change.
void aKSetEnabled(int kind, int object, bool enabled);
bool aKIsEnabled(int kind, int object);
// Puts the screen under the dialog back and switches the window back to
// automatic refresh.
void aKCloseDialog(int dialog);
// True while the box has the keyboard focus (a box that takes the focus by a
// click or Tab has its text selected: the first typed character replaces it).
bool aKHasFocus(int kind, int object);
// No box keeps the focus: the typing in progress ends.
void aKDropFocus(int dialog);
// True once the dialog was closed (by aKCloseDialog or its close control).
bool aKDialogClosed(int dialog);
// The caption of the ticked radio button of the group, "" when none.
std::string aKRadioGroupValue(int dialog, int group);

// ---- Geometry on the screen (right and bottom inclusive), for tests and
// for scripts that drive a dialog. All zero for an unknown object.
struct Rect {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};
Rect aKDialogRect(int dialog);
Rect aKCloseControlRect(int dialog);
Rect aKObjectRect(int kind, int object);

// Forgets every dialog and object (frees the kept screens).
void aKReset();

}  // namespace kit
