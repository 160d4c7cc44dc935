// resultview: shows the list a calculator left (named in "listepass") and, for the combination
// the user picks, how it fared over every loaded draw. It reads its files once, writes none, and
// ends when both of its windows are closed.
#include <iostream>

#include "common/display_mode.h"
#include "common/program_dir.h"
#include "resultview/viewer_load.h"
#include "resultview/viewer_windows.h"

int main() {
  const numidor::DisplayMode mode = numidor::displayMode();
  if (mode == numidor::DisplayMode::missing) {
    std::cerr << numidor::noDisplayLine("resultview") << "\n";
    return 1;
  }
  // The files are read before any window exists and only read afterwards;
  // a headless run reads them and ends.
  static const ViewerLoad load = loadViewer(numidor::programDir());
  // As the calculators do: the first problem of the files, naming the record.
  if (!load.status.ok()) std::cerr << "resultview: " << load.status.message << "\n";
  if (mode == numidor::DisplayMode::window) runWindows(load.data);
  return 0;
}
