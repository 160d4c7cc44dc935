// numidor's start: the program folder, promptkit, the window, the welcome
// page, the settings files, the chosen game's draws, the menu bar; then the
// menu loop until "Sortie de Numidor".
#pragma once

#include "numidor/core/state.h"

namespace numidor {

inline constexpr const char* windowTitle = "Numidor_R052  By  Tolbarn";

// Configures and builds the menu bar on the current screen.
void buildMenuBar(Numidor& n);

// The whole program with its menu; its exit code. A missing promptkit or entry prints
// "Critical Error" and its text on standard error and gives 1.
int runNumidor(const MenuTable& menu);

}  // namespace numidor
