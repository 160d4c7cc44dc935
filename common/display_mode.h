// Whether a program with windows shows them. Windows need an X display; a run
// without them happens only when NUMIDOR_HEADLESS=1 asks for it (tests,
// scripts), never silently because DISPLAY is missing.
#pragma once

#include <string>
#include <string_view>

namespace numidor {

enum class DisplayMode {
  window,    // DISPLAY is set
  headless,  // NUMIDOR_HEADLESS=1
  missing,   // neither: the program says so and ends
};

DisplayMode displayMode();

// The one line a program prints on standard error when it has no display.
std::string noDisplayLine(std::string_view program);

}  // namespace numidor
