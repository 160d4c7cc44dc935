// The settings-dialog kit on the raster layer.
#include "platform/kit/kit.h"

#include <algorithm>
#include <vector>

#include "platform/gfx/gfx.h"

namespace kit {

namespace {

// The client area starts this far below the dialog's top edge: screenY() adds it to each object's
// y, and closeRect() and the title bar are sized from it.
constexpr int titleHeight = 22;
constexpr int lineHeight = 22;  // text and number boxes, drop-down lists
constexpr int buttonHeight = 24;
constexpr int listRowHeight = 18;
constexpr int charWidth = 8;
constexpr int caretWidth = 1;

const gfx::Color faceColor = gfx::rgb(212, 208, 200);
const gfx::Color shadowColor = gfx::rgb(128, 128, 128);
const gfx::Color darkColor = gfx::rgb(64, 64, 64);
const gfx::Color lightColor = gfx::rgb(255, 255, 255);
const gfx::Color titleColor = gfx::rgb(10, 36, 106);
const gfx::Color textColor = gfx::rgb(0, 0, 0);
const gfx::Color hintColor = gfx::rgb(150, 150, 150);
const gfx::Color fieldColor = gfx::rgb(255, 255, 255);
const gfx::Color focusColor = gfx::rgb(0, 84, 227);

// One control of a dialog. The fields are shared by all kinds, so some stay at their defaults:
// group matters for radio buttons, items for drop-down lists, edit for text and number boxes.
struct Object {
  Kind kind = kLabel;
  // Counted from 1 within the object's kind, so a button 1 and a label 1 can stand side by side;
  // an object is looked up by kind and number together.
  int number = 0;
  int x = 0;  // inside the client area
  int y = 0;
  int width = 0;
  int height = 0;
  std::string text;     // label, caption, box value, shown drop-down text
  std::string edit;     // a focused box: the text being typed
  std::string hint;     // text box hint; drop-down prompt
  std::vector<std::string> items;
  int group = 0;
  bool ticked = false;
  // Set by press() and kept until aKClick() reads it, so a click waits for the caller however late
  // it asks.
  bool clicked = false;
  bool enabled = true;
};

// One dialog with its objects. After closing it stays in the list, so values can still be read,
// until aKNewDialog() or aKReset() drops it.
struct Dialog {
  int number = 0;
  std::string title;
  int width = 0;
  int height = 0;
  // left and top are in pixels of the target image, not of the desktop.
  int left = 0;
  int top = 0;
  bool shown = false;
  bool closed = false;
  // Copy of the whole target image from before the first drawing, 0 when there is none. The dialog
  // owns it: close() or forgetAll() frees it.
  gfx::ImageId under = 0;
  // The image that was the destination when the dialog was made. Drawing goes there even if the
  // caller has switched destination since.
  gfx::ImageId target = 0;
  std::vector<Object> objects;
  int focus = -1;     // index of the focused box
  // Set when a box takes the focus: the first typed character replaces its
  // text, as a selected text would be replaced.
  bool replaceOnType = false;
  int openList = -1;  // index of the open drop-down list
  bool needsDraw = true;  // changed since it was last shown
};

struct Kit {
  int lastDialog = 0;
  std::vector<Dialog> dialogs;  // at most the one being used
  // Buttons of the last mouse event handled, so aKDoEvents() can tell a new press from a button
  // still held.
  unsigned lastButtons = 0;
};

Kit& kitState() {
  static Kit k;
  return k;
}

// Finds closed dialogs too, which the value and state queries need. The pointer holds only until
// the dialog list is next changed.
Dialog* findDialog(int number) {
  for (Dialog& d : kitState().dialogs) {
    if (d.number == number) return &d;
  }
  return nullptr;
}

// For calls that make sense only while the dialog is open; a closed dialog counts as not found.
Dialog* openDialog(int number) {
  Dialog* d = findDialog(number);
  return d != nullptr && !d->closed ? d : nullptr;
}

// Takes no dialog number, which is unambiguous only because the list holds one dialog at most. The
// pointer goes into the objects vector, so adding another object may invalidate it.
Object* findObject(int kind, int number, Dialog** owner = nullptr) {
  for (Dialog& d : kitState().dialogs) {
    for (Object& o : d.objects) {
      if (o.kind == kind && o.number == number) {
        if (owner != nullptr) *owner = &d;
        return &o;
      }
    }
  }
  return nullptr;
}

int textWidthOf(const std::string& text) { return gfx::textWidth(gfx::kDefaultFont, text); }

// Splits at each comma without trimming blanks. "a,,b" gives three items with an empty one in the
// middle, "a," gives "a" and an empty one, and an empty string gives no items.
std::vector<std::string> splitItems(const std::string& items) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : items) {
    if (c == ',') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty() || !items.empty()) out.push_back(cur);
  return out;
}

// Numbers the object by counting those of its kind: after two buttons and a label, the next button
// is 3. Returns 0 when the dialog is unknown or closed, and the object is then dropped.
int addObject(int dialog, Object o) {
  Dialog* d = openDialog(dialog);
  if (d == nullptr) return 0;
  int count = 0;
  for (const Object& e : d->objects) {
    if (e.kind == o.kind) ++count;
  }
  o.number = count + 1;
  d->objects.push_back(std::move(o));
  return count + 1;
}

// Screen position of an object's top-left corner.
int screenX(const Dialog& d, const Object& o) { return d.left + 1 + o.x; }
int screenY(const Dialog& d, const Object& o) { return d.top + titleHeight + o.y; }

// Both corners belong to the rectangle, hence the - 1: a button 60 wide at x 10 covers 10 to 69.
// inside() tests with the same rule.
Rect objectRect(const Dialog& d, const Object& o) {
  return {screenX(d, o), screenY(d, o), screenX(d, o) + o.width - 1, screenY(d, o) + o.height - 1};
}

// The open list hangs directly below its box, with one pixel of border above and below the rows.
// Three items take 3 * 18 + 2 = 56 pixels in height.
Rect listRect(const Dialog& d, const Object& o) {
  const Rect r = objectRect(d, o);
  return {r.x1, r.y2 + 1, r.x2, r.y2 + static_cast<int>(o.items.size()) * listRowHeight + 2};
}

bool inside(const Rect& r, int x, int y) { return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2; }

// Used both for drawing the close control and for testing presses on it, so the two agree. For a
// dialog 200 wide at left 0 it spans x 180 to 195.
Rect closeRect(const Dialog& d) {
  const int x2 = d.left + d.width - 5;
  return {x2 - 15, d.top + 4, x2, d.top + titleHeight - 5};
}

// The bottom and right lines come last, so the corners they share with the top and left lines take
// their colour.
void raised(const Rect& r, bool pressed = false) {
  gfx::fillBox(r.x1, r.y1, r.x2, r.y2, faceColor);
  gfx::line(r.x1, r.y1, r.x2, r.y1, pressed ? darkColor : lightColor);
  gfx::line(r.x1, r.y1, r.x1, r.y2, pressed ? darkColor : lightColor);
  gfx::line(r.x1, r.y2, r.x2, r.y2, pressed ? lightColor : darkColor);
  gfx::line(r.x2, r.y1, r.x2, r.y2, pressed ? lightColor : darkColor);
}

void sunken(const Rect& r, gfx::Color fill) {
  gfx::fillBox(r.x1, r.y1, r.x2, r.y2, fill);
  gfx::line(r.x1, r.y1, r.x2, r.y1, shadowColor);
  gfx::line(r.x1, r.y1, r.x1, r.y2, shadowColor);
  gfx::line(r.x1, r.y2, r.x2, r.y2, lightColor);
  gfx::line(r.x2, r.y1, r.x2, r.y2, lightColor);
}

void text(int x, int y, const std::string& s, gfx::Color c) {
  gfx::setColor(c);
  gfx::drawText(x, y, s);
}

// The start of a text that fits `pixels` (a hint is read from its start).
std::string headFitting(const std::string& s, int pixels) {
  std::string t = s;
  while (!t.empty() && textWidthOf(t) > pixels) {
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so a whole character
    // is removed and never half of one.
    std::size_t at = t.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(t[at]) & 0xC0) == 0x80) --at;
    t.erase(at);
  }
  return t;
}

// The end of a text that fits `pixels`, so a long entry scrolls.
std::string tailFitting(const std::string& s, int pixels) {
  std::string t = s;
  while (!t.empty() && textWidthOf(t) > pixels) {
    // The same care from the front: the cut moves past the continuation bytes, so what remains
    // starts on a whole character.
    std::size_t cut = 1;
    while (cut < t.size() && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) ++cut;
    t.erase(0, cut);
  }
  return t;
}

// Draws on the current destination with the current font and text mode, so callers set the
// destination and hold a KeepSettings around it.
void drawObject(const Dialog& d, const Object& o, bool focused) {
  const Rect r = objectRect(d, o);
  switch (o.kind) {
    case kLabel:
      text(r.x1, r.y1, o.text, textColor);
      break;
    case kButton:
      raised(r);
      // Centres the caption, taking a text line as 16 pixels high: in a button 60 by 24, a caption
      // 30 wide starts 15 to the right and 4 down.
      text(r.x1 + (o.width - textWidthOf(o.text)) / 2, r.y1 + (o.height - 16) / 2, o.text,
           o.enabled ? textColor : shadowColor);
      break;
    case kCheckBox: {
      const Rect b{r.x1, r.y1 + 1, r.x1 + 13, r.y1 + 14};
      sunken(b, fieldColor);
      if (o.ticked) {
        // The tick is drawn twice, one pixel apart vertically, to make its strokes thicker.
        gfx::line(b.x1 + 3, b.y1 + 7, b.x1 + 5, b.y1 + 10, textColor);
        gfx::line(b.x1 + 5, b.y1 + 10, b.x1 + 10, b.y1 + 3, textColor);
        gfx::line(b.x1 + 3, b.y1 + 6, b.x1 + 5, b.y1 + 9, textColor);
        gfx::line(b.x1 + 5, b.y1 + 9, b.x1 + 10, b.y1 + 2, textColor);
      }
      text(r.x1 + 19, r.y1, o.text, textColor);
      break;
    }
    case kRadioButton:
      gfx::fillCircle(r.x1 + 7, r.y1 + 8, 6.5, fieldColor);
      gfx::circle(r.x1 + 7, r.y1 + 8, 6.5, shadowColor);
      if (o.ticked) gfx::fillCircle(r.x1 + 7, r.y1 + 8, 3, textColor);
      text(r.x1 + 19, r.y1, o.text, textColor);
      break;
    case kDropDown: {
      sunken(r, fieldColor);
      const Rect arrow{r.x2 - lineHeight + 2, r.y1 + 2, r.x2 - 2, r.y2 - 2};
      raised(arrow);
      const int cx = (arrow.x1 + arrow.x2) / 2, cy = (arrow.y1 + arrow.y2) / 2;
      // Four lines of 7, 5, 3 and 1 pixels, each one lower than the last, form the downward
      // triangle.
      for (int i = 0; i < 4; ++i) gfx::line(cx - 3 + i, cy - 2 + i, cx + 3 - i, cy - 2 + i, textColor);
      // lineHeight leaves room for the arrow button and the 6 covers the margins, so a long text
      // is cut before it reaches the arrow.
      text(r.x1 + 4, r.y1 + 3, headFitting(o.text, o.width - lineHeight - 6), textColor);
      break;
    }
    case kTextBox:
    case kNumberBox: {
      sunken(r, fieldColor);
      // Four pixels are kept free on each side of the text.
      const int room = o.width - 8;
      if (!focused) {
        if (o.text.empty()) {
          text(r.x1 + 4, r.y1 + 3, headFitting(o.hint, room), hintColor);
        } else {
          text(r.x1 + 4, r.y1 + 3, tailFitting(o.text, room), textColor);
        }
        break;
      }
      gfx::box(r.x1 + 1, r.y1 + 1, r.x2 - 1, r.y2 - 1, focusColor);
      // The caret is a thin line after the text, so it takes no character's
      // room: a two-digit value shows whole in the narrowest box.
      const std::string shown = tailFitting(o.edit, room - caretWidth);
      text(r.x1 + 4, r.y1 + 3, shown, textColor);
      const int caretX = r.x1 + 4 + textWidthOf(shown);
      gfx::line(caretX, r.y1 + 3, caretX, r.y1 + 18, textColor);
      break;
    }
  }
}

void drawList(const Dialog& d, const Object& o) {
  const Rect r = listRect(d, o);
  gfx::fillBox(r.x1, r.y1, r.x2, r.y2, fieldColor);
  gfx::box(r.x1, r.y1, r.x2, r.y2, darkColor);
  for (std::size_t i = 0; i < o.items.size(); ++i) {
    // The row positions must match the row arithmetic in press(), or a press would choose another
    // item than the one under the pointer.
    const int y = r.y1 + 1 + static_cast<int>(i) * listRowHeight;
    text(r.x1 + 4, y + 1, o.items[i], textColor);
  }
}

// Drawing keeps the caller's destination settings.
struct KeepSettings {
  // These initialisers run before the constructor body, so they read the caller's settings before
  // the body changes mode and font.
  gfx::Color fg = gfx::foreground();
  gfx::Color bg = gfx::background();
  gfx::TextMode mode = gfx::textMode();
  gfx::FontId font = gfx::font();
  KeepSettings() {
    gfx::setTextMode(gfx::TextMode::Transparent);
    gfx::setFont(gfx::kDefaultFont);
  }
  ~KeepSettings() {
    gfx::setColors(fg, bg);
    gfx::setTextMode(mode);
    gfx::setFont(font);
  }
};

// Blending is off during the copy so that the saved pixels replace what is there instead of mixing
// with it. The destination's own blending setting is put back afterwards.
void putExact(gfx::ImageId image) {
  const gfx::ImageId dest = gfx::destination();
  const bool blend = gfx::blending(dest);
  gfx::setBlending(dest, false);
  gfx::putImage(image, 0, 0);
  gfx::setBlending(dest, blend);
}

// Redraws the whole dialog on the current destination, back to front: saved background, frame,
// title bar, objects, then the open list over them all.
void drawDialog(Dialog& d) {
  KeepSettings keep;
  // Starting from the saved background also wipes what was drawn outside the frame, such as a
  // drop-down list that reached below the dialog and is now closed.
  if (d.under != 0) putExact(d.under);
  const Rect frame{d.left, d.top, d.left + d.width - 1, d.top + d.height - 1};
  raised(frame);
  gfx::fillBox(frame.x1 + 2, frame.y1 + 2, frame.x2 - 2, frame.y1 + titleHeight - 2, titleColor);
  gfx::setColor(lightColor);
  gfx::drawText(frame.x1 + 6, frame.y1 + 3, headFitting(d.title, d.width - 36));
  const Rect c = closeRect(d);
  raised(c);
  gfx::line(c.x1 + 4, c.y1 + 3, c.x2 - 4, c.y2 - 3, textColor);
  gfx::line(c.x1 + 4, c.y2 - 3, c.x2 - 4, c.y1 + 3, textColor);
  for (std::size_t i = 0; i < d.objects.size(); ++i) drawObject(d, d.objects[i], static_cast<int>(i) == d.focus);
  if (d.openList >= 0) drawList(d, d.objects[std::size_t(d.openList)]);
}

// Puts the covered image back, frees the copy and turns automatic refresh on again. A second call
// does nothing. Text still being typed is not committed here; aKDropFocus() can still do that
// afterwards, as it also finds closed dialogs.
void close(Dialog& d) {
  if (d.closed) return;
  d.closed = true;
  if (d.under != 0) {
    const gfx::ImageId keepDest = gfx::destination();
    // The caller may have freed the target in the meantime; then there is nothing to restore, but
    // the saved copy must still be freed.
    if (gfx::imageExists(d.target)) {
      gfx::setDestination(d.target);
      putExact(d.under);
      gfx::setDestination(keepDest);
    }
    gfx::freeImage(d.under);
    d.under = 0;
  }
  gfx::setAutoRefresh(true);
}

void forgetAll() {
  Kit& k = kitState();
  for (Dialog& d : k.dialogs) {
    // close() sets under to 0 after freeing it, so a dialog closed earlier is not freed twice.
    if (d.under != 0) gfx::freeImage(d.under);
  }
  k.dialogs.clear();
}

// Codes outside 32 to 255, such as function keys, are no text. For a number box the test is per
// character: digits, signs and the point pass wherever they stand, and the form of the whole
// number is not checked.
bool acceptsChar(const Object& o, int code) {
  if (code < 32 || code > 255) return false;
  if (o.kind == kTextBox) return true;
  return (code >= '0' && code <= '9') || code == '-' || code == '+' || code == '.';
}

// Key codes are Latin-1 but the strings are UTF-8, so codes from 128 up become two bytes: 233
// (0xE9) is stored as 0xC3 0xA9.
void appendLatin1(std::string& s, int code) {
  if (code < 128) {
    s += static_cast<char>(code);
  } else {
    s += static_cast<char>(0xC0 | (code >> 6));
    s += static_cast<char>(0x80 | (code & 0x3F));
  }
}

void eraseLastChar(std::string& s) {
  if (s.empty()) return;
  std::size_t at = s.size() - 1;
  while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
  s.erase(at);
}

bool editable(const Object& o) { return o.kind == kTextBox || o.kind == kNumberBox; }

// Ends the typing in the focused box: what was typed becomes its value.
// True when a box was being typed in.
bool commit(Dialog& d) {
  // A focus of -1 means no box is being typed in.
  if (d.focus < 0) return false;
  Object& o = d.objects[std::size_t(d.focus)];
  o.text = o.edit;
  d.focus = -1;
  d.replaceOnType = false;
  d.needsDraw = true;
  return true;
}

// Gives box i the focus, its text selected; true when this ended the typing
// in another box.
bool focusBox(Dialog& d, int i) {
  // A press on the box already being typed in must not reload edit from text, which would throw
  // away the typing so far.
  if (d.focus == i) return false;
  // Must come before the new focus is set: commit() stores into the box that focus still names,
  // then clears focus and replaceOnType.
  const bool ended = commit(d);
  Object& o = d.objects[std::size_t(i)];
  o.edit = o.text;
  d.focus = i;
  d.replaceOnType = true;
  return ended;
}

// A press of the left button; true when it ended the typing in a box (any
// press but one on the box being typed in does).
bool press(Dialog& d, int x, int y) {
  d.needsDraw = true;
  // Tested before the open list and the objects, so the close control works whatever lies over it.
  if (inside(closeRect(d), x, y)) {
    close(d);
    return false;
  }
  // An open list covers the objects below it, so it gets the press first. A press outside it
  // closes the list and then goes on to whatever object it hit.
  if (d.openList >= 0) {
    Object& list = d.objects[std::size_t(d.openList)];
    const Rect r = listRect(d, list);
    d.openList = -1;
    if (inside(r, x, y)) {
      // The 1 skips the top border: 21 pixels below r.y1 gives 20 / 18 = row 1. A press on the
      // bottom border gives a row equal to the item count, which the range check rejects.
      const int row = (y - r.y1 - 1) / listRowHeight;
      if (row >= 0 && row < static_cast<int>(list.items.size())) list.text = list.items[std::size_t(row)];
      list.clicked = true;
      return false;
    }
  }
  for (std::size_t i = 0; i < d.objects.size(); ++i) {
    Object& o = d.objects[i];
    // Where objects overlap, the one added first takes the press.
    if (!inside(objectRect(d, o), x, y)) continue;
    o.clicked = true;
    switch (o.kind) {
      case kCheckBox:
        o.ticked = !o.ticked;
        break;
      case kRadioButton:
        // Clears the whole group, this button included, before ticking it, so one button of the
        // group ends up ticked and pressing a ticked one leaves it on.
        for (Object& other : d.objects) {
          if (other.kind == kRadioButton && other.group == o.group) other.ticked = false;
        }
        o.ticked = true;
        break;
      case kDropDown:
        d.openList = static_cast<int>(i);
        break;
      case kTextBox:
      case kNumberBox:
        return focusBox(d, static_cast<int>(i));
      default:
        break;
    }
    return commit(d);
  }
  return commit(d);
}

// A key going down; true when it ended the typing in a box (Tab).
bool key(Dialog& d, int code) {
  d.needsDraw = true;
  if (code == gfx::kKeyTab) {
    const int n = static_cast<int>(d.objects.size());
    // Walks once round the objects from the one after the focus. With focus -1 and 5 objects the
    // first index is (-1 + 1 + 5) % 5 = 0; with focus 3 it goes 4, 0, 1 and so on. If the focused
    // box is the only one, the walk comes back to it and nothing changes. Without objects the loop
    // never runs, so there is no division by zero.
    for (int step = 1; step <= n; ++step) {
      const int i = (d.focus + step + n) % n;
      if (editable(d.objects[std::size_t(i)])) return focusBox(d, i);
    }
    return false;
  }
  if (code == gfx::kKeyEscape && d.openList >= 0) {
    d.openList = -1;
    return false;
  }
  if (d.focus < 0) return false;
  Object& o = d.objects[std::size_t(d.focus)];
  // Backspace edits the existing text instead of replacing it: right after taking the focus, "120"
  // becomes "12", and the next character is appended.
  if (code == gfx::kKeyBackspace) {
    eraseLastChar(o.edit);
    d.replaceOnType = false;
  } else if (acceptsChar(o, code)) {
    if (d.replaceOnType) o.edit.clear();
    d.replaceOnType = false;
    appendLatin1(o.edit, code);
  }
  return false;
}

}  // namespace

// Makes the new dialog the only one: the earlier one is forgotten with its objects and values.
// Numbers keep rising, so an old number does not match the new dialog. Nothing is drawn until
// aKShowDialog().
int aKNewDialog(const std::string& title, int width, int height) {
  forgetAll();
  Kit& k = kitState();
  Dialog d;
  d.number = ++k.lastDialog;
  d.title = title;
  d.width = std::max(width, 40);
  d.height = std::max(height, titleHeight + 8);
  d.target = gfx::destination();
  // Centres the dialog: 300 wide on an image 640 wide gives left 170. One larger than the image
  // would get a negative position, which is raised to 0 so that its top-left corner stays in view.
  d.left = (gfx::imageWidth(d.target) - d.width) / 2;
  d.top = (gfx::imageHeight(d.target) - d.height) / 2;
  if (d.left < 0) d.left = 0;
  if (d.top < 0) d.top = 0;
  k.dialogs.push_back(std::move(d));
  return k.lastDialog;
}

int aKAddLabel(int dialog, const std::string& label, int x, int y) {
  Object o;
  o.kind = kLabel;
  o.text = label;
  o.x = x;
  o.y = y;
  // At least one pixel, so an empty label still has a proper rectangle.
  o.width = std::max(1, textWidthOf(label));
  o.height = 16;
  return addObject(dialog, std::move(o));
}

int aKAddButton(int dialog, const std::string& caption, int x, int y) {
  Object o;
  o.kind = kButton;
  o.text = caption;
  o.x = x;
  o.y = y;
  o.width = std::max(textWidthOf(caption) + 16, 60);
  o.height = buttonHeight;
  return addObject(dialog, std::move(o));
}

int aKAddCheckBox(int dialog, const std::string& caption, int x, int y, bool ticked) {
  Object o;
  o.kind = kCheckBox;
  o.text = caption;
  o.x = x;
  o.y = y;
  o.width = 19 + textWidthOf(caption);
  o.height = 16;
  o.ticked = ticked;
  return addObject(dialog, std::move(o));
}

int aKAddRadioButton(int dialog, const std::string& caption, int x, int y, int group, bool ticked) {
  Object o;
  o.kind = kRadioButton;
  o.text = caption;
  o.x = x;
  o.y = y;
  o.width = 19 + textWidthOf(caption);
  o.height = 16;
  o.group = group;
  Dialog* d = openDialog(dialog);
  // A button added as ticked takes the tick from the earlier ones of its group, so the last one
  // added that way wins.
  if (ticked && d != nullptr) {
    for (Object& other : d->objects) {
      if (other.kind == kRadioButton && other.group == group) other.ticked = false;
    }
  }
  o.ticked = ticked;
  return addObject(dialog, std::move(o));
}

int aKAddDropDown(int dialog, const std::string& prompt, const std::string& items, int x, int y, int width) {
  Object o;
  o.kind = kDropDown;
  // The prompt stands as the box's text, so aKGetValue() returns it until a row is chosen or a
  // value is set.
  o.text = prompt;
  o.hint = prompt;
  o.items = splitItems(items);
  o.x = x;
  o.y = y;
  int widest = textWidthOf(prompt);
  for (const std::string& item : o.items) widest = std::max(widest, textWidthOf(item));
  // Without a given width the box fits its widest text: 32 pixels are added and drawObject() takes
  // 28 off again, so no item is cut.
  o.width = width > 0 ? width : widest + lineHeight + 10;
  o.height = lineHeight;
  return addObject(dialog, std::move(o));
}

int aKAddTextBox(int dialog, const std::string& value, const std::string& hint, int x, int y, int width, int) {
  Object o;
  o.kind = kTextBox;
  o.text = value;
  o.hint = hint;
  o.x = x;
  o.y = y;
  o.width = std::max(width, 2 * charWidth);
  o.height = lineHeight;
  return addObject(dialog, std::move(o));
}

int aKAddNumberBox(int dialog, const std::string& value, int x, int y, int width) {
  Object o;
  o.kind = kNumberBox;
  o.text = value;
  o.x = x;
  o.y = y;
  o.width = std::max(width, 2 * charWidth);
  o.height = lineHeight;
  return addObject(dialog, std::move(o));
}

// Meant to be called on each pass of the caller's loop: the first call saves the background, later
// ones draw only after a change.
void aKShowDialog(int dialog) {
  Dialog* d = openDialog(dialog);
  if (d == nullptr || !gfx::imageExists(d->target)) return;
  const gfx::ImageId keepDest = gfx::destination();
  gfx::setDestination(d->target);
  if (!d->shown) {
    d->shown = true;
    // The copy must be taken before the first drawDialog(), or the dialog itself would be in the
    // background that close() restores.
    d->under = gfx::copyImage(d->target);
    gfx::setAutoRefresh(false);
  }
  // Drawn again only when something changed: a dialog at rest leaves the
  // screen as it is, so there is nothing new to present.
  if (d->needsDraw) {
    d->needsDraw = false;
    drawDialog(*d);
  }
  gfx::setDestination(keepDest);
}

// Handles queued input for one pass of the caller's loop, sleeping first when there is none. The
// results are left in the objects, to be fetched with aKClick(), aKGetValue() and
// aKDialogClosed().
void aKDoEvents(int dialog) {
  Dialog* d = openDialog(dialog);
  if (d == nullptr) return;
  Kit& k = kitState();
  if (gfx::nextInputKind() == 0) {
    // Nothing queued: sleep until the user acts (or the window closes).
    if (!gfx::isStarted()) return;  // nothing can come
    gfx::waitForInput(-1);
  }
  // The events in the order they came; the pass ends with the typing in a
  // box, so the caller's clamps see the value typed before the next box is
  // typed in, and no box is clamped halfway through its typing.
  for (unsigned kind = gfx::nextInputKind(); kind != 0 && !d->closed; kind = gfx::nextInputKind()) {
    bool typingEnded = false;
    if (kind == gfx::kInputMouse) {
      // Takes the event off the queue and makes it the current one, which the next line reads;
      // without this step the loop would not move on.
      gfx::nextMouseEvent();
      const gfx::MouseEvent e = gfx::currentMouseEvent();
      const bool down = (e.buttons & 1u) != 0;
      const bool wasDown = (k.lastButtons & 1u) != 0;
      k.lastButtons = e.buttons;
      // Only the change from up to down counts, so moving the mouse with the button held does not
      // press again.
      if (down && !wasDown) typingEnded = press(*d, e.x, e.y);
    } else {
      const int code = gfx::nextKey();
      // Releases arrive as negative codes and are ignored, so a key acts once, when it goes down.
      if (code > 0) typingEnded = key(*d, code);
    }
    // Events not yet handled stay in the queue for the next call.
    if (typingEnded) return;
  }
}

// Reports a click once, as -1, and clears it, so asking again gives 0 until the next press. A
// closed dialog reports no clicks.
int aKClick(int dialog, int kind, int object) {
  Dialog* owner = nullptr;
  Object* o = findObject(kind, object, &owner);
  if (o == nullptr || owner->number != dialog || owner->closed || !o->clicked) return 0;
  o->clicked = false;
  // A click on a disabled object is forgotten, not kept for later.
  return o->enabled ? -1 : 0;
}

void aKSetEnabled(int kind, int object, bool enabled) {
  if (Object* o = findObject(kind, object)) o->enabled = enabled;
}

bool aKIsEnabled(int kind, int object) {
  const Object* o = findObject(kind, object);
  return o != nullptr && o->enabled;
}

// A check box or radio button gives its caption when ticked and an empty string otherwise. A box
// being typed in gives its last committed value, not the unfinished typing.
std::string aKGetValue(int kind, int object) {
  const Object* o = findObject(kind, object);
  if (o == nullptr) return {};
  if (kind == kCheckBox || kind == kRadioButton) return o->ticked ? o->text : std::string();
  return o->text;
}

void aKSetValue(int kind, int object, const std::string& value) {
  Dialog* owner = nullptr;
  Object* o = findObject(kind, object, &owner);
  if (o == nullptr) return;
  owner->needsDraw = true;
  if (kind == kCheckBox || kind == kRadioButton) {
    // Any non-empty value ticks, even "0"; only an empty one unticks.
    o->ticked = !value.empty();
    return;
  }
  o->text = value;
  // A correction of the box being typed in shows at once and is what
  // further typing edits.
  if (owner->focus >= 0 && &owner->objects[std::size_t(owner->focus)] == o) o->edit = value;
}

// Draws one object at once, over what is already there and without restoring the background.
// needsDraw is left as it is, so a pending full redraw still happens.
void aKDrawObject(int dialog, int kind, int object) {
  Dialog* owner = nullptr;
  Object* o = findObject(kind, object, &owner);
  if (o == nullptr || owner->number != dialog || owner->closed || !owner->shown) return;
  const gfx::ImageId keepDest = gfx::destination();
  gfx::setDestination(owner->target);
  {
    // The inner block ends before the destination is switched back, so the saved colours, mode and
    // font return to the image they were read from.
    KeepSettings keep;
    // findObject() returns a pointer into this same vector, so the difference is the object's
    // index, which can be compared with focus.
    const int index = static_cast<int>(o - owner->objects.data());
    drawObject(*owner, *o, index == owner->focus);
  }
  gfx::setDestination(keepDest);
}

void aKCloseDialog(int dialog) {
  if (Dialog* d = findDialog(dialog)) close(*d);
}

bool aKHasFocus(int kind, int object) {
  Dialog* owner = nullptr;
  const Object* o = findObject(kind, object, &owner);
  return o != nullptr && owner->focus >= 0 && &owner->objects[std::size_t(owner->focus)] == o;
}

// Commits the typing without a press or Tab, for a caller that needs the value now.
void aKDropFocus(int dialog) {
  if (Dialog* d = findDialog(dialog)) commit(*d);
}

// An unknown number gives false, the same as an open dialog, so this cannot tell whether a dialog
// still exists.
bool aKDialogClosed(int dialog) {
  const Dialog* d = findDialog(dialog);
  return d != nullptr && d->closed;
}

// An empty string means that the dialog is unknown or that no button of the group is ticked.
std::string aKRadioGroupValue(int dialog, int group) {
  const Dialog* d = findDialog(dialog);
  if (d == nullptr) return {};
  for (const Object& o : d->objects) {
    if (o.kind == kRadioButton && o.group == group && o.ticked) return o.text;
  }
  return {};
}

Rect aKDialogRect(int dialog) {
  const Dialog* d = findDialog(dialog);
  if (d == nullptr) return {};
  return {d->left, d->top, d->left + d->width - 1, d->top + d->height - 1};
}

Rect aKCloseControlRect(int dialog) {
  const Dialog* d = findDialog(dialog);
  return d == nullptr ? Rect{} : closeRect(*d);
}

Rect aKObjectRect(int kind, int object) {
  Dialog* owner = nullptr;
  const Object* o = findObject(kind, object, &owner);
  return o == nullptr ? Rect{} : objectRect(*owner, *o);
}

void aKReset() {
  forgetAll();
  // With no buttons remembered, the next mouse event with the left button down counts as a new
  // press. lastDialog is left alone, so dialog numbers are not used again after a reset.
  kitState().lastButtons = 0;
}

}  // namespace kit
