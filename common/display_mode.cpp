/*
 * Decides from the environment whether windows are shown, and words the error for a run without a
 * display.
 */
#include "common/display_mode.h"

#include <cstdlib>

namespace numidor {

DisplayMode displayMode() {
  const char* headless = std::getenv("NUMIDOR_HEADLESS");
  // This comes first, so exactly "1" wins even with DISPLAY set; an empty DISPLAY counts as
  // missing.
  if (headless != nullptr && std::string_view(headless) == "1") return DisplayMode::headless;
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0' ? DisplayMode::window : DisplayMode::missing;
}

std::string noDisplayLine(std::string_view program) {
  return std::string(program) +
         ": no display: DISPLAY is not set (set DISPLAY to show the windows, or NUMIDOR_HEADLESS=1 to run "
         "without them)";
}

}  // namespace numidor
