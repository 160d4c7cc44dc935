#include "calculators/common/progress_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Progress.H>
#include <FL/x.H>
#include <X11/Xlib.h>

#include "common/display_mode.h"
#include "platform/fltk_title.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace numidor::calc {

bool headlessRun() { return displayMode() != DisplayMode::window; }

std::string percentText(long long percent) { return std::to_string(percent) + "%"; }

namespace {

// Any left-button press inside the window, on a control or not, is a stop.
class StopWindow : public Fl_Double_Window {
 public:
  StopWindow(int x, int y, int w, int h, const char* title) : Fl_Double_Window(x, y, w, h, title) {}
  bool stop = false;
  bool painted = false;

  void draw() override {
    Fl_Double_Window::draw();
    painted = true;
  }

  int handle(int event) override {
    if (event == FL_PUSH && Fl::event_button() == FL_LEFT_MOUSE) {
      stop = true;
      return 1;
    }
    return Fl_Double_Window::handle(event);
  }
};

// FLTK ends the program when it cannot open the display; a calculator would
// rather run without its window.
bool displayReachable() {
  static const bool reachable = [] {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XCloseDisplay(display);
    return true;
  }();
  return reachable;
}

Fl_Box* makeReadOnlyBox(int x, int y, int w, int h) {
  Fl_Box* box = new Fl_Box(FL_DOWN_BOX, x, y, w, h, nullptr);
  box->color(FL_WHITE);
  box->align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  return box;
}

}  // namespace

struct ProgressWindow::Widgets {
  std::string title;
  StopWindow* window = nullptr;
  Fl_Box* percentBox = nullptr;
  Fl_Box* entryBox = nullptr;
  Fl_Progress* bar = nullptr;
};

ProgressWindow::ProgressWindow(const std::string& title) {
  if (headlessRun()) return;
  if (!displayReachable()) return;
  widgets_ = std::make_unique<Widgets>();
  Widgets& w = *widgets_;
  w.title = title;
  w.window = new StopWindow(100, 100, 500, 250, w.title.c_str());
  new Fl_Button(250, 80, 75, 25, "stop");
  w.percentBox = makeReadOnlyBox(120, 80, 60, 20);
  w.entryBox = makeReadOnlyBox(10, 20, 400, 25);
  w.bar = new Fl_Progress(10, 150, 450, 20);
  w.bar->minimum(1);
  w.bar->maximum(100);
  w.bar->value(1);
  w.bar->selection_color(FL_DARK_BLUE);
  w.window->end();
  // The close box asks for a stop; Escape (which would close) does nothing.
  w.window->callback([](Fl_Widget* widget, void*) {
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    static_cast<StopWindow*>(widget)->stop = true;
  });
  showWithTitle(*w.window);
  // Painted before the search starts: the search takes the processors at
  // once, and a window mapped but not drawn shows black until then. A
  // server that never exposes it does not hold the run up for long.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!w.window->painted && std::chrono::steady_clock::now() < limit) Fl::wait(0.05);
  Fl::flush();
  XSync(fl_display, False);
}

ProgressWindow::~ProgressWindow() {
  if (widgets_) {
    widgets_->window->hide();
    delete widgets_->window;
    Fl::check();
  }
}

bool ProgressWindow::shown() const { return widgets_ != nullptr; }

void ProgressWindow::show(const std::string& percent, const std::string& entry, int barPosition) {
  if (percent == percentText_ && entry == entryText_ && barPosition == barPosition_) return;
  percentText_ = percent;
  entryText_ = entry;
  barPosition_ = barPosition;
  if (!widgets_) return;
  widgets_->percentBox->copy_label(percent.c_str());
  widgets_->entryBox->copy_label(entry.c_str());
  widgets_->bar->value(static_cast<float>(std::clamp(barPosition, 1, 100)));
  widgets_->window->redraw();
}

void ProgressWindow::serve(double seconds) {
  if (widgets_) Fl::wait(seconds);
}

bool ProgressWindow::stopRequested() const { return widgets_ && widgets_->window->stop; }

}  // namespace numidor::calc
