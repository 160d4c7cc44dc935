// resultview: shows the list a calculator left (named in "listepass") and, for the combination
// the user picks, how it fared over every loaded draw. It reads its files once, writes none, and
// ends when both of its windows are closed.
#include <cstdlib>
#include <string_view>

#include "common/program_dir.h"
#include "resultview/viewer_load.h"
#include "resultview/viewer_windows.h"

namespace {

// Without a display there is nothing to show: the files are read and the program ends.
bool isHeadless() {
  const char* headless = std::getenv("NUMIDOR_HEADLESS");
  if (headless != nullptr && std::string_view(headless) == "1") return true;
  const char* display = std::getenv("DISPLAY");
  return display == nullptr || *display == '\0';
}

}  // namespace

int main() {
  // The files are read before any window exists and only read afterwards.
  static const ViewerLoad load = loadViewer(numidor::programDir());
  if (!isHeadless()) runWindows(load.data);
  return 0;
}
