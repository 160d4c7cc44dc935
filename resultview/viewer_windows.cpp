#include "resultview/viewer_windows.h"

#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Window.H>

#include "platform/fltk_title.h"

namespace {

// Sixteen 60-pixel columns, then the rest of the line. FLTK keeps the pointer, so the table
// lives as long as the program.
const int columnWidths[] = {60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 60, 0};

void onListSelection(Fl_Widget*, void* windows) {
  showComboDetail(*static_cast<ViewerWindows*>(windows));
}

}  // namespace

void buildResultWindow(ViewerWindows& windows) {
  windows.resultWindow = std::make_unique<Fl_Window>(1100, 400, "Résultats");
  windows.listBrowser = new Fl_Hold_Browser(10, 10, 1080, 360, "Choisissez une combinaison");
  windows.listBrowser->column_widths(columnWidths);
  for (const std::string& row : listRows(*windows.data)) windows.listBrowser->add(row.c_str());
  windows.resultWindow->end();
}

void buildDetailWindow(ViewerWindows& windows) {
  windows.detailWindow = std::make_unique<Fl_Window>(
      1100, 150, "Détail des sorties de la  sélection sur l'ensemble des tirages");
  windows.detailBrowser = new Fl_Browser(10, 10, 1080, 130);
  windows.detailBrowser->column_widths(columnWidths);
  windows.detailWindow->end();
}

void showComboDetail(ViewerWindows& windows) {
  const auto lines = detailForLine(*windows.data, windows.listBrowser->value());
  if (!lines) return;
  numidor::showWithTitle(*windows.detailWindow);
  windows.detailBrowser->clear();
  windows.detailBrowser->add(lines->header.c_str());
  windows.detailBrowser->add(lines->values.c_str());
}

void openWindows(ViewerWindows& windows) {
  buildResultWindow(windows);
  windows.listBrowser->callback(onListSelection, &windows);
  numidor::showWithTitle(*windows.resultWindow);
  buildDetailWindow(windows);
}

void runWindows(const ViewerData& data) {
  // The loop ends when no window is shown: no callback reaches the windows after it.
  ViewerWindows windows;
  windows.data = &data;
  openWindows(windows);
  Fl::run();
}
