/*
 * Wraps FLTK widgets in plain functions that take zero-based indexes and mostly answer with
 * integer results. Input events pass through recordEvent, which copies them into one queue shared
 * by all windows before FLTK handles them; PumpDialogMessage then hands them out one at a time.
 * The Make functions for controls go through child(), which places each widget in its parent.
 * Drop-down lists keep their own texts and data in ControlChoice, and each change of these must
 * end in rebuild() so that the FLTK menu matches.
 */
#include "calculators/common/controls.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Hor_Slider.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Multiline_Input.H>
#include <FL/Fl_Progress.H>
#include <FL/Fl_Round_Button.H>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

namespace numidor::calc {

namespace {

// Creates a control outside any current group, then puts it into its parent;
// positions are given in the parent's client area.
template <class W, class... Args>
W* child(Fl_Group* parent, int x, int y, int w, int h, Args... args) {
  // FLTK adds a new widget to the current group by itself, so that group is cleared first and
  // add() below decides the parent. Restoring it afterwards also undoes the change a new Fl_Group
  // makes when it opens itself as current.
  Fl_Group* saved = Fl_Group::current();
  Fl_Group::current(nullptr);
  int ox = 0, oy = 0;
  // FLTK positions count from the enclosing window, not from a plain group, so the group's corner
  // is added. A control at (5, 5) in a group at (20, 30) is created at (25, 35); in a window it
  // stays at (5, 5).
  if (parent && !parent->as_window()) {
    ox = parent->x();
    oy = parent->y();
  }
  W* widget = new W(x + ox, y + oy, w, h, args...);
  Fl_Group::current(saved);
  if (parent) parent->add(widget);
  return widget;
}

// Replaces FLTK's default window callback, which would hide the window. The close press still
// reaches the queue, so the reader of the messages decides what happens.
void noClose(Fl_Widget*, void*) {}

// Every input event of the program, in order, for PumpDialogMessage. A checked
// bound: past it the oldest events are dropped.
constexpr std::size_t eventQueueLimit = 4096;
// One queue serves all windows; each message carries its window. The static is created on first
// use, so it does not depend on initialization order.
std::deque<ControlMessage>& eventQueue() {
  static std::deque<ControlMessage> queue;
  return queue;
}

// Copies the event's details while FLTK still holds them as the current event, then lets normal
// handling go on. Events outside the listed kinds are passed on without being queued.
int recordEvent(int event, Fl_Window* window) {
  switch (event) {
    case FL_PUSH: case FL_RELEASE: case FL_DRAG: case FL_MOVE: case FL_MOUSEWHEEL:
    case FL_KEYDOWN: case FL_KEYUP: case FL_CLOSE: {
      std::deque<ControlMessage>& q = eventQueue();
      // Makes room before the push, so the queue never holds more than 4096 messages.
      if (q.size() >= eventQueueLimit) q.pop_front();
      q.push_back({window, event == FL_CLOSE ? closeBoxEvent : event, Fl::event_button(),
                   Fl::event_key(), Fl::event_x(), Fl::event_y()});
      break;
    }
    default:
      break;
  }
  // This must be handle_, not handle: the latter would call this dispatch function again and
  // recurse.
  return Fl::handle_(event, window);
}

// May be called repeatedly; the dispatch function is installed once. Both window creation and the
// message pump call it, so either may come first.
void listenToEvents() {
  static bool installed = false;
  if (!installed) {
    Fl::event_dispatch(recordEvent);
    installed = true;
  }
}

// A drop-down list that owns its item texts and data.
class ControlChoice : public Fl_Choice {
 public:
  ControlChoice(int x, int y, int w, int h) : Fl_Choice(x, y, w, h) {}
  // texts and data run in parallel: entry i of one belongs to entry i of the other, so both must
  // grow and shrink together.
  std::vector<std::string> texts;
  std::vector<intptr_t> data;

  // Remakes all menu items, because each points into a string of `texts` and those addresses can
  // move when the vector changes. The extra empty item ends the menu for FLTK: three texts give
  // four items.
  void rebuild() {
    // Read before menu() is called, since that resets the selection. The index is what survives,
    // not the text, and only if it still lies within the list.
    const int selected = value();
    items_.assign(texts.size() + 1, Fl_Menu_Item{});
    for (std::size_t i = 0; i < texts.size(); ++i) items_[i].text = texts[i].c_str();
    menu(texts.empty() ? nullptr : items_.data());
    if (selected >= 0 && selected < static_cast<int>(texts.size())) value(selected);
  }

 private:
  std::vector<Fl_Menu_Item> items_;
};

// Gives null for a null box or a choice not made by MakeComboBox; the callers turn that into their
// failure value.
ControlChoice* asChoice(Fl_Choice* box) { return dynamic_cast<ControlChoice*>(box); }

bool validIndex(int index, int count) { return index >= 0 && index < count; }

// Remembers a left mouse press for the loop in AskText. The flag is set as the button goes down,
// without waiting for the release, and is never cleared.
class OkButton : public Fl_Button {
 public:
  OkButton(int x, int y, int w, int h, const char* label) : Fl_Button(x, y, w, h, label) {}
  bool pressed = false;
  int handle(int event) override {
    if (event == FL_PUSH && Fl::event_button() == FL_LEFT_MOUSE) pressed = true;
    return Fl_Button::handle(event);
  }
};

}  // namespace

// ---- windows ----------------------------------------------------------------

Fl_Window* MakeDialogWindow(const int& x, int y, int width, int height, const std::string& title,
                            uint32_t style) {
  // Installed before the window can be shown, so its first input events are already recorded.
  listenToEvents();
  Fl_Group* saved = Fl_Group::current();
  Fl_Group::current(nullptr);
  Fl_Double_Window* window = new Fl_Double_Window(x, y, width, height);
  // A new FLTK window opens itself as the current group; it is closed here so that widgets created
  // later do not land in it unasked.
  window->end();
  Fl_Group::current(saved);
  // copy_label keeps its own copy; label() would store a pointer into the caller's string.
  window->copy_label(title.c_str());
  window->callback(noClose);
  if (style & styleVisible) window->show();
  return window;
}

// The client area starts at its own corner, so a 300 by 200 window gives 0, 0, 300, 200. A null
// window gives four zeros.
void ReadClientArea(Fl_Window* window, int& left, int& top, int& right, int& bottom) {
  left = top = right = bottom = 0;
  if (!window) return;
  right = window->w();
  bottom = window->h();
}

// Waits for the next queued message and returns 1, or returns 0 with `message` unchanged once the
// queue is empty and no window is shown. The window argument does not filter: messages of other
// windows come out too, so callers compare message.window.
int PumpDialogMessage(Fl_Window* /*window*/, ControlMessage& message) {
  listenToEvents();
  std::deque<ControlMessage>& q = eventQueue();
  while (q.empty()) {
    // Checked before each wait, because without a shown window no further input would arrive to
    // end the loop.
    if (!Fl::first_window()) return 0;
    Fl::wait();
  }
  message = q.front();
  q.pop_front();
  return 1;
}

// Both the window and the event must match, so closing one window is not taken for closing
// another.
int IsCloseBoxPress(Fl_Window* window, const ControlMessage& message) {
  return message.window == window && message.event == closeBoxEvent ? 1 : 0;
}

int PlaceWindow(Fl_Window* window, int x, int y, int width, int height) {
  if (!window) return 0;
  window->resize(x, y, width, height);
  return 1;
}

// Rectangles are x, y, width, height. For a width of 300 the label is 280 wide, the edit box 260,
// and the button starts at 150 - 30 = 120, which centres its 60 pixels. In the default rounding
// mode halves go to the even number: 301 gives 120.5 and so 120.
AskTextLayout askTextLayout(int width) {
  const int okX = static_cast<int>(std::nearbyint(width * 0.5 - 30));
  return {{10, 10, width - 20, 20}, {10, 40, width - 40, 20}, {okX, 70, 60, 20}};
}

// Shows a modal-style question and returns the edit box's text once the loop ends. It runs FLTK's
// own event loop, so input during that time also enters the shared queue if the listener is
// installed.
std::string AskText(int x, int y, int width, const std::string& title, const std::string& prompt,
                    const std::string& defaultAnswer, uint32_t /*editStyle*/) {
  const AskTextLayout l = askTextLayout(width);
  Fl_Group* saved = Fl_Group::current();
  Fl_Group::current(nullptr);
  // The window is the current group from here to end(), so the label, edit box and button become
  // its children.
  Fl_Double_Window* window = new Fl_Double_Window(x, y, width, 140);
  window->copy_label(title.c_str());
  Fl_Box* label = new Fl_Box(l.label[0], l.label[1], l.label[2], l.label[3]);
  label->copy_label(prompt.c_str());
  label->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  Fl_Input* edit = new Fl_Input(l.edit[0], l.edit[1], l.edit[2], l.edit[3]);
  edit->value(defaultAnswer.c_str());
  OkButton* ok = new OkButton(l.ok[0], l.ok[1], l.ok[2], l.ok[3], "Ok");
  window->end();
  Fl_Group::current(saved);
  // Neither the close box nor Escape ends it: only a press on Ok does.
  window->callback(noClose);
  // The loop below also ends when no window is shown at all; the text present at that moment is
  // then the answer.
  window->show();
  while (!ok->pressed && Fl::first_window()) Fl::wait();
  // Copied before the window is deleted, since deleting it also deletes the edit box that owns the
  // text.
  std::string answer = edit->value();
  window->hide();
  delete window;
  return answer;
}

// ---- fonts ------------------------------------------------------------------

ControlFont* MakeFont(const std::string& face, int height, int /*width*/, int weight, int italic,
                      int underline, int strikeOut) {
  // Each call takes a new face number, starting at the first one FLTK leaves free for programs.
  // Numbers are not reused, even after FreeGdiObject.
  static int nextFace = FL_FREE_FONT;
  ControlFont* font = new ControlFont;
  const bool bold = weight >= 600;
  const char style = bold && italic ? 'P' : bold ? 'B' : italic ? 'I' : ' ';
  font->face = nextFace++;
  // FLTK stores the pointer without copying the name, so it needs a string that outlives this
  // temporary.
  Fl::set_font(static_cast<Fl_Font>(font->face), strdup((std::string(1, style) + face).c_str()));
  // The sign of the height is dropped: -12 and 12 both give size 12, and 0 gives the default of
  // 14.
  font->size = height == 0 ? 14 : std::abs(height);
  font->underline = underline != 0;
  font->strikeOut = strikeOut != 0;
  return font;
}

// Stores the face number and size in the control, not the ControlFont pointer, so the font object
// need not outlive this call. Returns 0 if either argument is null.
int ApplyFont(Fl_Widget* control, const ControlFont* font) {
  if (!control || !font) return 0;
  control->labelfont(static_cast<Fl_Font>(font->face));
  control->labelsize(font->size);
  // FLTK keeps the font of contents apart from the label's, so inputs, list boxes and drop-down
  // lists need both set.
  if (auto* input = dynamic_cast<Fl_Input_*>(control)) {
    input->textfont(static_cast<Fl_Font>(font->face));
    input->textsize(font->size);
  } else if (auto* browser = dynamic_cast<Fl_Browser*>(control)) {
    browser->textfont(static_cast<Fl_Font>(font->face));
    browser->textsize(font->size);
  } else if (auto* menu = dynamic_cast<Fl_Menu_*>(control)) {
    menu->textfont(static_cast<Fl_Font>(font->face));
    menu->textsize(font->size);
  }
  control->redraw();
  return 1;
}

// Frees the description only; the face stays registered with FLTK, and controls already using it
// keep their look.
int FreeGdiObject(ControlFont* font) {
  if (!font) return 0;
  delete font;
  return 1;
}

// ---- buttons and labels -----------------------------------------------------

Fl_Button* MakeButton(int x, int y, int width, int height, const std::string& caption, uint32_t,
                      Fl_Group* parent) {
  Fl_Button* b = child<Fl_Button>(parent, x, y, width, height);
  b->copy_label(caption.c_str());
  return b;
}

Fl_Check_Button* MakeCheckBox(int x, int y, int width, int height, const std::string& caption,
                              uint32_t, Fl_Group* parent) {
  Fl_Check_Button* b = child<Fl_Check_Button>(parent, x, y, width, height);
  b->copy_label(caption.c_str());
  return b;
}

// Any nonzero state checks the box. Setting the value from code does not run the control's
// callback.
int SetCheckBoxState(Fl_Check_Button* control, int state) {
  control->value(state != 0 ? 1 : 0);
  return 0;
}

int GetCheckBoxState(Fl_Check_Button* control) { return control->value() == 1 ? 1 : 0; }

Fl_Round_Button* MakeRadioButton(int x, int y, int width, int height, const std::string& caption,
                                 uint32_t, Fl_Group* parent) {
  Fl_Round_Button* b = child<Fl_Round_Button>(parent, x, y, width, height);
  // With this type FLTK switches off the other radio buttons of the same parent on a click, so the
  // parent decides which buttons form a set.
  b->type(FL_RADIO_BUTTON);
  b->copy_label(caption.c_str());
  return b;
}

// Changes this button alone: unlike a click, value() leaves the others in the group as they are.
int SetRadioButtonState(Fl_Round_Button* control, int state) {
  control->value(state != 0 ? 1 : 0);
  return 0;
}

int GetRadioButtonState(Fl_Round_Button* control) { return control->value() == 1 ? 1 : 0; }

// Controls later made with this group as parent are given positions from its corner; child() adds
// the offset.
Fl_Group* MakeGroupBox(int x, int y, int width, int height, const std::string& caption, Fl_Group* parent) {
  Fl_Group* g = child<Fl_Group>(parent, x, y, width, height);
  g->end();
  g->box(FL_ENGRAVED_FRAME);
  g->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
  g->copy_label(caption.c_str());
  return g;
}

Fl_Box* MakeLabel(int x, int y, int width, int height, const std::string& text, uint32_t,
                  Fl_Group* parent) {
  Fl_Box* b = child<Fl_Box>(parent, x, y, width, height);
  // Without the inside flag FLTK would draw the text beside the box rather than in it.
  b->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  b->copy_label(text.c_str());
  return b;
}

int SetLabelText(Fl_Box* control, const std::string& text) {
  control->copy_label(text.c_str());
  control->redraw();
  return 1;
}

// ---- edit boxes -------------------------------------------------------------

Fl_Input* MakeEditBox(int x, int y, int width, int height, const std::string& text, uint32_t,
                      Fl_Group* parent) {
  Fl_Input* e = child<Fl_Input>(parent, x, y, width, height);
  e->value(text.c_str());
  return e;
}

Fl_Multiline_Input* MakeTextArea(int x, int y, int width, int height, const std::string& text,
                                 uint32_t, Fl_Group* parent) {
  Fl_Multiline_Input* e = child<Fl_Multiline_Input>(parent, x, y, width, height);
  e->value(text.c_str());
  return e;
}

int SetEditText(Fl_Input* control, const std::string& text) {
  control->value(text.c_str());
  return 1;
}

// Text inputs, single or multi-line, give their content; other controls give their label. A null
// control or a missing label reads as an empty string.
std::string ReadControlText(Fl_Widget* control) {
  if (!control) return {};
  if (auto* input = dynamic_cast<Fl_Input_*>(control)) return input->value() ? input->value() : "";
  return control->label() ? control->label() : "";
}

// Position and mark are the two ends of the selection; equal means nothing is selected. cut()
// deletes without touching the clipboard, which sets this apart from CutEditSelection.
int ClearEditSelection(Fl_Input* control) {
  if (control->position() != control->mark()) control->cut();
  return 0;
}

int CutEditSelection(Fl_Input* control) {
  if (control->position() == control->mark()) return 0;
  // Has to come before cut(), which does not save what it deletes. The argument 1 selects the
  // clipboard rather than the selection buffer.
  control->copy(1);
  control->cut();
  return 0;
}

int CopyEditSelection(Fl_Input* control) {
  control->copy(1);
  return 0;
}

// FLTK may deliver the text later as a paste event, so the control need not hold it yet on return.
int PasteIntoEdit(Fl_Input* control) {
  Fl::paste(*control, 1);
  return 0;
}

int UndoEdit(Fl_Input* control) { return control->undo(); }

// Counts line breaks plus one: an empty text has 1 line, and a text ending in a break counts the
// empty line after it.
int CountEditLines(Fl_Input* control) {
  const std::string text = ReadControlText(control);
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

std::string ReadEditLine(Fl_Input* control, int line) {
  const std::string text = ReadControlText(control);
  std::size_t start = 0;
  for (int i = 0; i < line; ++i) {
    start = text.find('\n', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  const std::size_t end = text.find('\n', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// ---- list boxes ---------------------------------------------------------------

Fl_Hold_Browser* MakeListBox(int x, int y, int width, int height, uint32_t, Fl_Group* parent) {
  Fl_Hold_Browser* b = child<Fl_Hold_Browser>(parent, x, y, width, height);
  b->format_char(0);  // item texts are shown as they are
  return b;
}

// Returns the new item's zero-based index; empty text adds nothing and returns 0.
int AddListItem(Fl_Hold_Browser* list, const std::string& text) {
  if (text.empty()) return 0;
  list->add(text.c_str());
  return list->size() - 1;
}

// FLTK numbers browser lines from 1, hence the + 1 here and in the functions below. Returns the
// number of items left, or -1 for a bad index.
int DeleteListItem(Fl_Hold_Browser* list, int index) {
  if (!validIndex(index, list->size())) return -1;
  list->remove(index + 1);
  return list->size();
}

int InsertListItem(Fl_Hold_Browser* list, int index, const std::string& text) {
  if (text.empty()) return 0;
  if (index < 0 || index > list->size()) index = list->size();
  list->insert(index + 1, text.c_str());
  return index;
}

// The text is checked before the index, so empty text returns 0 even with a bad index. The item
// data is an integer carried in FLTK's pointer field and is not dereferenced here.
int ReplaceListItem(Fl_Hold_Browser* list, int index, const std::string& text, intptr_t itemData) {
  if (text.empty()) return 0;
  if (!validIndex(index, list->size())) return -1;
  list->remove(index + 1);
  list->insert(index + 1, text.c_str(), reinterpret_cast<void*>(itemData));
  return 1;
}

// Items added without data give 0; -1 stands for a bad index, but stored data of -1 looks the
// same.
intptr_t GetListItemData(Fl_Hold_Browser* list, int index) {
  if (!validIndex(index, list->size())) return -1;
  return reinterpret_cast<intptr_t>(list->data(index + 1));
}

int CountListItems(Fl_Hold_Browser* list) { return list->size(); }

int ClearListItems(Fl_Hold_Browser* list) {
  list->clear();
  return 0;
}

int SelectListItem(Fl_Hold_Browser* list, int index) {
  if (!validIndex(index, list->size())) {
    list->value(0);
    return -1;
  }
  list->value(index + 1);
  return index;
}

// FLTK reports 0 for no selection, which becomes -1 here.
int GetListSelection(Fl_Hold_Browser* list) { return list->value() - 1; }

std::string ReadListItem(Fl_Hold_Browser* list, int index) {
  if (!validIndex(index, list->size())) return {};
  const char* t = list->text(index + 1);
  return t ? t : "";
}

// ---- drop-down lists ----------------------------------------------------------

Fl_Choice* MakeComboBox(int x, int y, int width, int height, uint32_t, Fl_Group* parent) {
  // Creates a ControlChoice behind the Fl_Choice pointer; the other combo functions depend on that
  // and refuse a plain Fl_Choice.
  return child<ControlChoice>(parent, x, y, width, height);
}

int AddComboItem(Fl_Choice* box, const std::string& text) {
  ControlChoice* c = asChoice(box);
  if (!c || text.empty()) return 0;
  c->texts.push_back(text);
  // A zero entry keeps data as long as texts; ReplaceComboItem can set another value later.
  c->data.push_back(0);
  c->rebuild();
  return static_cast<int>(c->texts.size()) - 1;
}

// Removes the text and its data together, then returns how many items remain.
int DeleteComboItem(Fl_Choice* box, int index) {
  ControlChoice* c = asChoice(box);
  if (!c || !validIndex(index, static_cast<int>(c->texts.size()))) return -1;
  c->texts.erase(c->texts.begin() + index);
  c->data.erase(c->data.begin() + index);
  c->rebuild();
  return static_cast<int>(c->texts.size());
}

int InsertComboItem(Fl_Choice* box, int index, const std::string& text) {
  ControlChoice* c = asChoice(box);
  if (!c || text.empty()) return 0;
  const int count = static_cast<int>(c->texts.size());
  // An index out of range appends, as in InsertListItem.
  if (index < 0 || index > count) index = count;
  c->texts.insert(c->texts.begin() + index, text);
  c->data.insert(c->data.begin() + index, 0);
  c->rebuild();
  return index;
}

// Overwrites the entry in place, so the indexes of the others stay the same; rebuild() is still
// needed because the string's address may have changed.
int ReplaceComboItem(Fl_Choice* box, int index, const std::string& text, intptr_t itemData) {
  ControlChoice* c = asChoice(box);
  if (!c || text.empty()) return 0;
  if (!validIndex(index, static_cast<int>(c->texts.size()))) return -1;
  c->texts[static_cast<std::size_t>(index)] = text;
  c->data[static_cast<std::size_t>(index)] = itemData;
  c->rebuild();
  return 1;
}

intptr_t GetComboItemData(Fl_Choice* box, int index) {
  ControlChoice* c = asChoice(box);
  if (!c || !validIndex(index, static_cast<int>(c->texts.size()))) return -1;
  return c->data[static_cast<std::size_t>(index)];
}

int CountComboItems(Fl_Choice* box) {
  ControlChoice* c = asChoice(box);
  return c ? static_cast<int>(c->texts.size()) : 0;
}

int ClearComboItems(Fl_Choice* box) {
  ControlChoice* c = asChoice(box);
  if (!c) return 0;
  c->texts.clear();
  c->data.clear();
  c->rebuild();
  return 0;
}

int SelectComboItem(Fl_Choice* box, int index) {
  ControlChoice* c = asChoice(box);
  if (!c || !validIndex(index, static_cast<int>(c->texts.size()))) return -1;
  c->value(index);
  return index;
}

// An empty list answers -1 without asking FLTK.
int GetComboSelection(Fl_Choice* box) {
  ControlChoice* c = asChoice(box);
  if (!c || c->texts.empty()) return -1;
  return c->value();
}

std::string ReadComboItem(Fl_Choice* box, int index) {
  ControlChoice* c = asChoice(box);
  if (!c || !validIndex(index, static_cast<int>(c->texts.size()))) return {};
  return c->texts[static_cast<std::size_t>(index)];
}

// ---- trackbars and progress bars -------------------------------------------------

Fl_Slider* MakeTrackBar(int x, int y, int width, int height, uint32_t, Fl_Group* parent) {
  Fl_Hor_Slider* s = child<Fl_Hor_Slider>(parent, x, y, width, height);
  // Steps of 1 keep dragged positions whole. The range is 0 to 100 until SetTrackBarRange changes
  // it.
  s->step(1);
  s->bounds(0, 100);
  return s;
}

// Moves the limits only; the current value is not adjusted until it is next set.
int SetTrackBarRange(Fl_Slider* bar, int minimum, int maximum) {
  bar->minimum(minimum);
  bar->maximum(maximum);
  return 0;
}

int GetTrackBarPosition(Fl_Slider* bar) { return static_cast<int>(std::lround(bar->value())); }

int SetTrackBarPosition(Fl_Slider* bar, int position) {
  // A position outside the range goes to the nearer end: 130 on a 0 to 100 bar becomes 100.
  bar->value(bar->clamp(position));
  bar->redraw();
  return 0;
}

Fl_Progress* MakeProgressBar(int x, int y, int width, int height, Fl_Group* parent) {
  Fl_Progress* p = child<Fl_Progress>(parent, x, y, width, height);
  p->selection_color(FL_DARK_BLUE);
  return p;
}

int SetProgressRange(Fl_Progress* bar, int minimum, int maximum) {
  bar->minimum(static_cast<float>(minimum));
  bar->maximum(static_cast<float>(maximum));
  return 0;
}

// Returns the position before the change, rounded to a whole number. The new one is held within
// the range, whose minimum must not exceed its maximum because std::clamp requires that.
int SetProgressPosition(Fl_Progress* bar, int position) {
  const int previous = static_cast<int>(std::lround(bar->value()));
  bar->value(static_cast<float>(std::clamp<double>(position, bar->minimum(), bar->maximum())));
  return previous;
}

// ---- menus --------------------------------------------------------------------

int InsertSubMenu(ControlMenu& menu, ControlMenu* submenu, const std::string& text) {
  // Finds the first item with neither a submenu nor a command, and the new submenu goes in front
  // of it. With items of commands 5, 0 and 7 it lands at index 1; without such an item it goes to
  // the end. The menu stores the submenu's pointer, so the submenu must outlive its use there.
  auto at = std::find_if(menu.items.begin(), menu.items.end(),
                         [](const ControlMenu::Item& i) { return !i.submenu && i.command == 0; });
  menu.items.insert(at, ControlMenu::Item{text, 0, submenu});
  return 1;
}

// Appends at the end. An item added with command 0 becomes a place before which InsertSubMenu
// inserts.
int AddMenuItem(ControlMenu& menu, int command, const std::string& text) {
  menu.items.push_back(ControlMenu::Item{text, command, nullptr});
  return 1;
}

}  // namespace numidor::calc
