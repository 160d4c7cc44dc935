// The calculators' progress window: a title naming the task, a "stop" button,
// a box with the percentage, a box with the entry kept last and a progress bar
// (range 1 to 100), at (100, 100), 500 x 250.
//
// The search runs on worker threads and the window on the program's thread,
// which serves it a few times a second, so the window stays responsive and
// never holds the search up. A left-button press anywhere in the window (the
// "stop" button, a box, the bar, the empty client area) or a click on its close
// box asks the search to stop; keys never do. Without a display (no DISPLAY, or
// NUMIDOR_HEADLESS=1) nothing is shown and nothing can stop the search.
#pragma once

#include <memory>
#include <string>

namespace numidor::calc {

// True when the calculators run without a window.
bool headlessRun();

class ProgressWindow {
 public:
  // Opens the window (title in UTF-8) unless the run is headless.
  explicit ProgressWindow(const std::string& title);
  ~ProgressWindow();  // closes it
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  bool shown() const;

  // Refreshes the two boxes and the bar (positions outside 1..100 show as the nearer end).
  void show(const std::string& percentText, const std::string& entryText, int barPosition);
  // Handles the window's events for up to `seconds`.
  void serve(double seconds);
  // Whether the user asked the run to stop.
  bool stopRequested() const;

  // What the boxes and the bar show now.
  const std::string& percentText() const { return percentText_; }
  const std::string& entryText() const { return entryText_; }
  int barPosition() const { return barPosition_; }

 private:
  struct Widgets;
  std::unique_ptr<Widgets> widgets_;
  std::string percentText_;
  std::string entryText_;
  int barPosition_ = 0;
};

// "37%": a percentage as the percent box shows it.
std::string percentText(long long percent);

}  // namespace numidor::calc
