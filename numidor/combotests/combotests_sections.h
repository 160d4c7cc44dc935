// The tests of combinations of the menu "Tests" built here: each asks its
// questions, scores combinations against the draw history, shows its pages
// and returns to the menu loop.
#pragma once

#include "numidor/core/state.h"

namespace numidor::combotests {

void combinationTest(Numidor& n);  // 601 "Combinaison à tester"
void gapTest(Numidor& n);          // 602 "Test de Cb à partir des écarts"
void groupTest(Numidor& n);        // 603 "Test groupe de combinaison"

}  // namespace numidor::combotests
