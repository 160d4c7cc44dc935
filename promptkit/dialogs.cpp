// The dialogs as FLTK windows, each run in its own loop on the caller's thread.
#include "promptkit/dialogs.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Color_Chooser.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Help_View.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Editor.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "promptkit/dialog_rules.h"

namespace numidor::dialogs {

namespace {

BoxSize screenSize() {
  int x = 0, y = 0, w = 0, h = 0;
  Fl::screen_xywh(x, y, w, h, 0);
  return {w, h};
}

// A window of ours: reports Escape, Enter and close requests to the dialog
// instead of FLTK's default of hiding the window.
class DialogWindow : public Fl_Double_Window {
 public:
  DialogWindow(int width, int height, const std::string& title)
      : Fl_Double_Window(std::max(width, 1), std::max(height, 1)) {
    copy_label(title.c_str());
    callback(onCallback, this);
  }

  std::function<void()> onClose;   // close box, Alt+F4, the window manager's Close
  std::function<void()> onEscape;
  std::function<bool()> onEnter;   // true when the dialog took the key

  int handle(int event) override {
    if ((event == FL_KEYBOARD || event == FL_SHORTCUT) &&
        (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter) && onEnter && onEnter()) {
      return 1;
    }
    return Fl_Double_Window::handle(event);
  }

  void centre() {
    const BoxSize screen = screenSize();
    position(std::max(0, (screen.width - w()) / 2), std::max(0, (screen.height - h()) / 2));
  }

  // Shows the window, activated and kept above the caller's windows (a
  // window manager following the usual hints keeps it there).
  void open() {
    set_modal();
    show();
    wait_for_expose();
    const Window xid = fl_xid(this);
    XRaiseWindow(fl_display, xid);
    XSetInputFocus(fl_display, xid, RevertToParent, CurrentTime);
    XEvent above{};
    above.xclient.type = ClientMessage;
    above.xclient.window = xid;
    above.xclient.message_type = XInternAtom(fl_display, "_NET_WM_STATE", False);
    above.xclient.format = 32;
    above.xclient.data.l[0] = 1;  // add
    above.xclient.data.l[1] = static_cast<long>(XInternAtom(fl_display, "_NET_WM_STATE_ABOVE", False));
    above.xclient.data.l[3] = 1;  // asked by an application
    XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &above);
    XFlush(fl_display);
  }

  // Dispatches events until `done` is set, then takes the window down.
  void runUntil(const bool& done) {
    if (!shown()) open();
    while (!done && shown()) Fl::wait();
    hide();
    Fl::flush();
  }

 private:
  static void onCallback(Fl_Widget*, void* data) {
    auto* window = static_cast<DialogWindow*>(data);
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
      if (window->onEscape) window->onEscape();
    } else if (window->onClose) {
      window->onClose();
    }
  }
};

template <typename Fn>
void onClick(Fl_Widget& widget, Fn* fn) {
  widget.callback([](Fl_Widget*, void* data) { (*static_cast<Fn*>(data))(); }, fn);
}

void drawIcon(Fl_Box& box, int icon) {
  box.box(FL_OVAL_BOX);
  box.labelfont(FL_HELVETICA_BOLD);
  box.labelsize(26);
  switch (icon) {
    case 16: box.color(FL_RED); box.labelcolor(FL_WHITE); box.label("X"); break;
    case 32: box.color(fl_rgb_color(40, 90, 200)); box.labelcolor(FL_WHITE); box.label("?"); break;
    case 48: box.color(FL_YELLOW); box.labelcolor(FL_BLACK); box.label("!"); break;
    default: box.color(fl_rgb_color(40, 90, 200)); box.labelcolor(FL_WHITE); box.label("i"); break;
  }
}

const char* noNavigation(Fl_Widget*, const char*) { return nullptr; }

}  // namespace

bool displayReady() {
  const char* headless = std::getenv("NUMIDOR_HEADLESS");
  if (headless != nullptr && std::strcmp(headless, "1") == 0) return false;
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return false;
  if (fl_display != nullptr) return true;
  // FLTK ends the process when it cannot open the display itself; open it here.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  fl_open_display(display);
  Fl::scheme("gtk+");
  return true;
}

int messageBox(const std::string& title, const std::string& message, int style) {
  const MessageLayout layout = messageLayout(style);
  const std::string text = plainLabel(editorText(message));
  const BoxSize screen = screenSize();
  const int margin = 16;
  const int iconSide = layout.icon != 0 ? 40 : 0;
  const int textX = margin + (iconSide > 0 ? iconSide + 14 : 0);
  fl_font(FL_HELVETICA, 14);
  int textW = std::max(200, screen.width * 2 / 3 - textX - margin);
  int textH = 0;
  fl_measure(text.c_str(), textW, textH, 0);
  textW += 8;  // the label's own inset would otherwise wrap the widest line
  const int buttonW = 88, buttonH = 26, gap = 8;
  const int count = static_cast<int>(layout.buttons.size());
  const int buttonsW = count * buttonW + (count - 1) * gap;
  const int width = std::max({textX + textW + margin, buttonsW + 2 * margin, 180});
  const int bodyH = std::max(textH, iconSide);
  const int height = margin + bodyH + 20 + buttonH + 12;

  int answer = 0;
  bool done = false;
  DialogWindow window(width, height, title);
  if (iconSide > 0) {
    auto* icon = new Fl_Box(margin, margin, iconSide, iconSide);
    drawIcon(*icon, layout.icon);
  }
  auto* label = new Fl_Box(textX, margin + (bodyH - textH) / 2, textW, textH);
  label->copy_label(text.c_str());
  label->labelfont(FL_HELVETICA);
  label->labelsize(14);
  label->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_TOP | FL_ALIGN_WRAP);
  std::vector<Fl_Button*> buttons;
  std::vector<std::function<void()>> actions(layout.buttons.size());
  int x = (width - buttonsW) / 2;
  for (size_t i = 0; i < layout.buttons.size(); ++i) {
    auto* button = new Fl_Button(x, margin + bodyH + 20, buttonW, buttonH);
    button->copy_label(layout.buttons[i].label);
    const int buttonAnswer = layout.buttons[i].answer;
    actions[i] = [&answer, &done, buttonAnswer] {
      answer = buttonAnswer;
      done = true;
    };
    onClick(*button, &actions[i]);
    buttons.push_back(button);
    x += buttonW + gap;
  }
  window.end();
  const auto escape = [&] {
    if (layout.escapeAnswer != 0) {
      answer = layout.escapeAnswer;
      done = true;
    }
  };
  window.onEscape = escape;
  window.onClose = escape;
  window.onEnter = [&] {
    Fl_Button* pressed = buttons[static_cast<size_t>(layout.defaultButton)];
    for (Fl_Button* button : buttons) {
      if (Fl::focus() == button) pressed = button;
    }
    pressed->do_callback();
    return true;
  };
  window.centre();
  window.open();
  buttons[static_cast<size_t>(layout.defaultButton)]->take_focus();
  window.runUntil(done);
  return answer;
}

std::string inputBox(const std::string& title, const std::string& prompt,
                     const std::string& answer) {
  const BoxSize screen = screenSize();
  bool done = false;
  std::string result;
  // Outer size 300 x 130 with its caption, as a question box has.
  DialogWindow window(300, 100, title);
  window.position(screen.width / 2 - 150, screen.height / 2 - 65);
  Fl_Box label(10, 10, 280, 22);
  std::string oneLine = prompt;
  std::replace_if(oneLine.begin(), oneLine.end(), [](char c) { return c == '\r' || c == '\n'; },
                  ' ');
  label.copy_label(plainLabel(oneLine).c_str());
  label.labelsize(14);
  label.align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  Fl_Input field(10, 32, 275, 21);
  field.maximum_size(1 << 30);
  field.value(answer.c_str());
  Fl_Button ok(110, 67, 80, 25, "OK");
  window.end();
  std::function<void()> accept = [&] {
    result = field.value();
    done = true;
  };
  onClick(ok, &accept);
  window.onEnter = [&] {
    accept();
    return true;
  };
  window.onEscape = [&] { done = true; };
  window.onClose = [&] { done = true; };
  window.open();
  field.take_focus();
  field.position(field.size(), field.size());
  window.runUntil(done);
  return result;
}

std::string textBox(int width, int height, const std::string& title, const std::string& text) {
  const BoxSize size = fitToScreen({width, height}, screenSize());
  bool done = false;
  Fl_Text_Buffer buffer;
  buffer.text(editorText(text).c_str());
  DialogWindow window(size.width, size.height, title);
  Fl_Text_Editor editor(10, 10, std::max(size.width - 20, 1), std::max(size.height - 20, 1));
  editor.buffer(&buffer);
  editor.textfont(FL_COURIER);
  editor.textsize(14);
  window.end();
  window.onClose = [&] { done = true; };
  window.centre();
  window.open();
  editor.take_focus();
  window.runUntil(done);
  editor.buffer(nullptr);
  char* edited = buffer.text();
  std::string result = crlfText(edited != nullptr ? edited : "");
  std::free(edited);
  return result;
}

int htmlBox(int width, int height, const std::string& title, const std::string& viewerHtml) {
  const BoxSize size = fitToScreen({width, height}, screenSize());
  bool done = false;
  DialogWindow window(size.width, size.height, title);
  Fl_Help_View view(0, 0, size.width, std::max(size.height - 50, 1));
  view.textfont(FL_TIMES);
  view.textsize(14);
  view.link(noNavigation);
  view.value(viewerHtml.c_str());
  Fl_Button close(size.width / 2 - 50, size.height - 40, 100, 26, "Close");
  window.end();
  std::function<void()> finish = [&] { done = true; };
  onClick(close, &finish);
  window.onClose = finish;
  window.centre();
  window.runUntil(done);
  return 1;
}

namespace {

// Back and forward history of a browser box; the view loads what it is given.
struct BrowserHistory {
  std::vector<std::string> pages;
  size_t current = 0;
  bool replaying = false;
};

BrowserHistory* activeHistory = nullptr;

const char* recordLink(Fl_Widget*, const char* uri) {
  if (activeHistory != nullptr && !activeHistory->replaying && uri != nullptr) {
    BrowserHistory& history = *activeHistory;
    if (!history.pages.empty()) history.pages.resize(history.current + 1);
    history.pages.push_back(uri);
    history.current = history.pages.size() - 1;
  }
  return uri;
}

}  // namespace

int browserBox(int width, int height, const std::string& title, const std::string& url) {
  const BoxSize size = fitToScreen({width, height}, screenSize());
  bool done = false;
  BrowserHistory history;
  activeHistory = &history;
  DialogWindow window(size.width, size.height, title);
  Fl_Help_View view(0, 0, size.width, std::max(size.height - 50, 1));
  view.textsize(14);
  view.link(recordLink);
  Fl_Button back(0, size.height - 40, 50, 25, "Back");
  Fl_Button forward(60, size.height - 40, 75, 25, "Forward");
  Fl_Button stop(145, size.height - 40, 75, 25, "Stop Load");
  Fl_Button close(235, size.height - 40, 50, 25, "Close");
  window.end();
  if (!url.empty()) view.load(url.c_str());
  auto go = [&](size_t index) {
    history.current = index;
    history.replaying = true;
    view.load(history.pages[index].c_str());
    history.replaying = false;
  };
  std::function<void()> goBack = [&] {
    if (history.current > 0) go(history.current - 1);
  };
  std::function<void()> goForward = [&] {
    if (history.current + 1 < history.pages.size()) go(history.current + 1);
  };
  std::function<void()> nothing = [] {};  // pages load at once: nothing to stop
  std::function<void()> finish = [&] { done = true; };
  onClick(back, &goBack);
  onClick(forward, &goForward);
  onClick(stop, &nothing);
  onClick(close, &finish);
  window.onClose = finish;
  window.centre();
  window.runUntil(done);
  activeHistory = nullptr;
  return 1;
}

int colorBox(int colour) {
  const unsigned initial = colour == -1 ? 0u : static_cast<unsigned>(colour);
  uchar r = initial & 0xFF;
  uchar g = (initial >> 8) & 0xFF;
  uchar b = (initial >> 16) & 0xFF;
  if (fl_color_chooser("Color", r, g, b, 0) == 0) return -1;
  return r | (g << 8) | (b << 16);
}

std::string fileBox(bool save, const std::string& title, const std::string& defaultFile,
                    const std::string& pattern) {
  const ChooserStart start = chooserStart(defaultFile);
  Fl_Native_File_Chooser chooser(save ? Fl_Native_File_Chooser::BROWSE_SAVE_FILE
                                      : Fl_Native_File_Chooser::BROWSE_FILE);
  chooser.title(title.c_str());
  const std::string filter = chooserFilter(pattern);
  if (!filter.empty()) chooser.filter(filter.c_str());
  if (!start.folder.empty()) chooser.directory(start.folder.c_str());
  if (!start.name.empty()) chooser.preset_file(start.name.c_str());
  chooser.options(Fl_Native_File_Chooser::NO_OPTIONS);
  if (chooser.show() != 0 || chooser.filename() == nullptr) return {};
  return chooser.filename();
}

std::string folderBox(const std::string& title, const std::string& initialPath) {
  const std::string start = folderStart(initialPath);
  Fl_Native_File_Chooser chooser(Fl_Native_File_Chooser::BROWSE_DIRECTORY);
  chooser.title(title.c_str());
  if (!start.empty()) chooser.directory(start.c_str());
  chooser.options(Fl_Native_File_Chooser::NEW_FOLDER);
  if (chooser.show() != 0 || chooser.filename() == nullptr) return {};
  std::string folder = chooser.filename();
  if (folder.empty()) return {};
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace numidor::dialogs
