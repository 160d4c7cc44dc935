// The main screen and the menu loop.
//
// The loop draws the main screen (blue background, menu bar, one of the
// game's five pictures turning once), waits for a menu choice and runs its
// section; the section returns here and the main screen is drawn anew.
#pragma once

#include <cstdint>
#include <string>

#include "numidor/core/state.h"

namespace numidor {

inline constexpr int mainScreenWidth = 1200;
inline constexpr int mainScreenHeight = 620;
inline const gfx::Color screenBlue = gfx::rgb(50, 100, 200);

// "euro1.png" .. "euro5.png" for the Euromillion games, else "loto1.png" ..
std::string pictureName(const GameParams& game, int pictureNumber);

// One entry of the main screen: pause, new screen, bar, picture animation.
void mainScreen(Numidor& n);

// Waits for a choice with a section (or the end of the program); codes
// without a section are ignored.
std::int16_t waitForMenuChoice(Numidor& n);

// Main screen, choice, section, until "Sortie de Numidor".
void menuLoop(Numidor& n);

}  // namespace numidor
