// Thin routines over the toolkit's windows and controls, one routine per
// action: create a window or control, set or read one property, or take one
// step of the event loop. Handles are the toolkit's own widgets; the caller
// owns them (deleting a window deletes its controls).
//
// Each creating routine takes a style that it adds to its own fixed style
// bits, as the calculators' windowing code always did; here only the
// "visible" bit (styleVisible) has an effect: a top-level window shows itself
// when it is set. Controls are created inside the group that is current, so a
// window's controls are made between MakeDialogWindow and its end() (the
// routines take the parent and add the control to it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Fl_Widget;
class Fl_Window;
class Fl_Group;
class Fl_Button;
class Fl_Check_Button;
class Fl_Round_Button;
class Fl_Box;
class Fl_Input;
class Fl_Multiline_Input;
class Fl_Hold_Browser;
class Fl_Choice;
class Fl_Slider;
class Fl_Progress;

namespace numidor::calc {

inline constexpr uint32_t styleVisible = 0x10000000;

// One event taken by PumpDialogMessage: the top-level window it went to, the
// toolkit's event number (closeBoxEvent for a click on the close box), the
// mouse button or key, and the pointer position in the window.
inline constexpr int closeBoxEvent = -1;
struct ControlMessage {
  Fl_Window* window = nullptr;
  int event = 0;
  int button = 0;
  int key = 0;
  int x = 0;
  int y = 0;
};

// A menu as the calculators build them: items with a command identifier, or
// submenus. No toolkit object: a program turns it into its own menu bar.
struct ControlMenu {
  struct Item {
    std::string text;
    int command = 0;
    ControlMenu* submenu = nullptr;
  };
  std::vector<Item> items;
};

struct ControlFont {
  int face = 0;    // toolkit font number
  int size = 14;
  bool underline = false;
  bool strikeOut = false;
};

// Windows.
Fl_Window* MakeDialogWindow(const int& x, int y, int width, int height, const std::string& title,
                            uint32_t style);
void ReadClientArea(Fl_Window* window, int& left, int& top, int& right, int& bottom);
// Waits for the next event of the program (any window) and fills `message`; 0
// when the program has no window left (nothing more can come), else 1.
int PumpDialogMessage(Fl_Window* window, ControlMessage& message);
int IsCloseBoxPress(Fl_Window* window, const ControlMessage& message);
int PlaceWindow(Fl_Window* window, int x, int y, int width, int height);
// A modal dialog asking for one line of text; it ends only when the left
// button goes down on its Ok button (no key, no close box), and returns the text.
std::string AskText(int x, int y, int width, const std::string& title, const std::string& prompt,
                    const std::string& defaultAnswer, uint32_t editStyle);
// Where AskText puts its parts for a width: label, edit box and Ok button
// (x, y, width, height each); the button's x is width / 2 - 30, halves to even.
struct AskTextLayout {
  int label[4];
  int edit[4];
  int ok[4];
};
AskTextLayout askTextLayout(int width);

// Fonts.
ControlFont* MakeFont(const std::string& face, int height, int width, int weight, int italic,
                      int underline, int strikeOut);
int ApplyFont(Fl_Widget* control, const ControlFont* font);
int FreeGdiObject(ControlFont* font);

// Buttons, check boxes, radio buttons, group boxes, labels.
Fl_Button* MakeButton(int x, int y, int width, int height, const std::string& caption, uint32_t style,
                      Fl_Group* parent);
Fl_Check_Button* MakeCheckBox(int x, int y, int width, int height, const std::string& caption,
                              uint32_t style, Fl_Group* parent);
int SetCheckBoxState(Fl_Check_Button* control, int state);
int GetCheckBoxState(Fl_Check_Button* control);
Fl_Round_Button* MakeRadioButton(int x, int y, int width, int height, const std::string& caption,
                                 uint32_t style, Fl_Group* parent);
int SetRadioButtonState(Fl_Round_Button* control, int state);
int GetRadioButtonState(Fl_Round_Button* control);
Fl_Group* MakeGroupBox(int x, int y, int width, int height, const std::string& caption, Fl_Group* parent);
Fl_Box* MakeLabel(int x, int y, int width, int height, const std::string& text, uint32_t style,
                  Fl_Group* parent);
int SetLabelText(Fl_Box* control, const std::string& text);

// Edit boxes.
Fl_Input* MakeEditBox(int x, int y, int width, int height, const std::string& text, uint32_t style,
                      Fl_Group* parent);
Fl_Multiline_Input* MakeTextArea(int x, int y, int width, int height, const std::string& text,
                                 uint32_t style, Fl_Group* parent);
int SetEditText(Fl_Input* control, const std::string& text);
// The text of any window or control: an edit box's contents, else its caption.
std::string ReadControlText(Fl_Widget* control);
int ClearEditSelection(Fl_Input* control);
int CutEditSelection(Fl_Input* control);
int CopyEditSelection(Fl_Input* control);
int PasteIntoEdit(Fl_Input* control);
int UndoEdit(Fl_Input* control);
int CountEditLines(Fl_Input* control);
std::string ReadEditLine(Fl_Input* control, int line);  // line counted from 0

// List boxes (indexes from 0; an empty text is refused with 0).
Fl_Hold_Browser* MakeListBox(int x, int y, int width, int height, uint32_t style, Fl_Group* parent);
int AddListItem(Fl_Hold_Browser* list, const std::string& text);
int DeleteListItem(Fl_Hold_Browser* list, int index);
int InsertListItem(Fl_Hold_Browser* list, int index, const std::string& text);
int ReplaceListItem(Fl_Hold_Browser* list, int index, const std::string& text, intptr_t itemData);
intptr_t GetListItemData(Fl_Hold_Browser* list, int index);
int CountListItems(Fl_Hold_Browser* list);
int ClearListItems(Fl_Hold_Browser* list);
int SelectListItem(Fl_Hold_Browser* list, int index);
int GetListSelection(Fl_Hold_Browser* list);  // -1 when none
std::string ReadListItem(Fl_Hold_Browser* list, int index);  // "" past the last item

// Drop-down lists (same rules).
Fl_Choice* MakeComboBox(int x, int y, int width, int height, uint32_t style, Fl_Group* parent);
int AddComboItem(Fl_Choice* box, const std::string& text);
int DeleteComboItem(Fl_Choice* box, int index);
int InsertComboItem(Fl_Choice* box, int index, const std::string& text);
int ReplaceComboItem(Fl_Choice* box, int index, const std::string& text, intptr_t itemData);
intptr_t GetComboItemData(Fl_Choice* box, int index);
int CountComboItems(Fl_Choice* box);
int ClearComboItems(Fl_Choice* box);
int SelectComboItem(Fl_Choice* box, int index);
int GetComboSelection(Fl_Choice* box);
std::string ReadComboItem(Fl_Choice* box, int index);

// Trackbars and progress bars.
Fl_Slider* MakeTrackBar(int x, int y, int width, int height, uint32_t style, Fl_Group* parent);
int SetTrackBarRange(Fl_Slider* bar, int minimum, int maximum);
int GetTrackBarPosition(Fl_Slider* bar);
int SetTrackBarPosition(Fl_Slider* bar, int position);
Fl_Progress* MakeProgressBar(int x, int y, int width, int height, Fl_Group* parent);
int SetProgressRange(Fl_Progress* bar, int minimum, int maximum);
int SetProgressPosition(Fl_Progress* bar, int position);

// Menus. A submenu goes before the item whose command is 0 (the end when
// there is none); an item goes at the end.
int InsertSubMenu(ControlMenu& menu, ControlMenu* submenu, const std::string& text);
int AddMenuItem(ControlMenu& menu, int command, const std::string& text);

}  // namespace numidor::calc
