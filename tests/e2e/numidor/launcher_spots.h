// Where the launchers' dialogs put their objects, for the whole-program tests
// that click on them: the same dialogs made on a screen of numidor's size.
// Needs numidor_sections.
#pragma once

#include "numidor/combinations/launchers.h"
#include "platform/kit/kit.h"
#include "tests/e2e/numidor/numidor_program.h"

namespace numidor::e2e {

// "Ecarts gains des duos et triplets": the start box, the third choice and "Valider".
struct PairRects {
  kit::Rect start, choice3, validate;
};

inline PairRects pairRects() {
  return onMainScreen([] {
    const combinations::PairDialog d = combinations::makePairDialog(0);
    return PairRects{kit::aKObjectRect(kit::kTextBox, d.start), kit::aKObjectRect(kit::kRadioButton, d.choices[2]),
                     kit::aKObjectRect(kit::kButton, d.validate)};
  });
}

}  // namespace numidor::e2e
