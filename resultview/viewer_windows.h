// resultview's two FLTK windows: "Résultats" with the list to choose from, and the detail window
// that shows how the chosen combination fared. They only copy the model's texts into browsers.
#pragma once

#include <FL/Fl_Window.H>

#include <memory>

#include "resultview/viewer_model.h"

class Fl_Browser;
class Fl_Hold_Browser;

// The widgets and the tables they show. The two windows belong to this struct (each deletes
// the browser in it); the data is only read once the windows exist.
struct ViewerWindows {
  const ViewerData* data = nullptr;
  std::unique_ptr<Fl_Window> resultWindow;
  Fl_Hold_Browser* listBrowser = nullptr;
  std::unique_ptr<Fl_Window> detailWindow;
  Fl_Browser* detailBrowser = nullptr;
};

// "Résultats" with the header row and one row per entry; not shown yet.
void buildResultWindow(ViewerWindows& windows);

// The detail window with its empty browser; it stays hidden until a line is chosen.
void buildDetailWindow(ViewerWindows& windows);

// The list browser's callback: shows the detail window and puts in it the two lines of the
// selected combination. With no line selected the detail keeps what it showed.
void showComboDetail(ViewerWindows& windows);

// Builds both windows, makes showComboDetail the list's callback and shows "Résultats".
void openWindows(ViewerWindows& windows);

// Opens the windows on the data and runs the event loop until no window is shown.
void runWindows(const ViewerData& data);
