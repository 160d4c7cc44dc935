// The draw questions of the tests of combinations: an input box asked again
// until a whole draw number in range is typed, "Vous n'avez rien saisi" after
// an empty answer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "numidor/core/state.h"

namespace numidor::combotests {

// Pauses, asks, and asks again until low <= value <= high (0 refused). The
// answer is taken as a whole draw number (rounded half to even) before the
// range test, so the interval never has a fractional end. When no value can
// pass (low > high) an empty answer leads back to the menu (nothing returned).
std::optional<int> askTestDraw(Numidor& n, const std::string& title, const std::string& prompt,
                               int low, int high, float pauseSeconds);

// "Il n'y a pas assez de tirages ..." for a section that needs `needed`
// draws; true when the history holds them.
bool enoughDraws(Numidor& n, const std::string& title, int needed);

// numText of each value joined by ".": " 3. 7. 12".
std::string joinedNumbers(const std::vector<int>& values);

}  // namespace numidor::combotests
