// The questions sections ask with promptkit's boxes: a number in a range,
// asked again until it fits, and the reference-draw question.
//
// A question whose range holds no valid answer (a history too short, no game
// loaded) would otherwise be asked for ever: there an empty answer, which is
// also what Cancel gives, leads back to the menu.
#pragma once

#include <optional>
#include <string>

#include "numidor/core/state.h"

namespace numidor {

struct NumberQuestion {
  std::string title;
  std::string prompt;
  float low = 0;
  float high = 0;
  bool zeroRejected = true;  // 0 (also an empty answer) is asked again
};

// Whether any value can pass the question's tests.
bool hasValidAnswer(const NumberQuestion& q);
// Whether a value passes them.
bool acceptsValue(const NumberQuestion& q, float value);

// Asks until a value passes; nothing when the question has no valid answer
// and the answer is empty.
std::optional<float> askNumber(Numidor& n, const NumberQuestion& q);

struct ReferenceDrawQuestion {
  std::string title;                                // the section's title
  std::string text = "A partir du dernier tirage "; // trailing blanks per section
  std::string inputTitle = "Numéro Tirage ? ";
  std::string inputPrompt;                          // empty: the usual prompt
  float lowerBound = 30;
};

// "A partir du dernier tirage": Yes takes the newest draw, No asks a draw
// number from the lower bound to drawCount, Cancel goes back to the menu
// (nothing returned). Sets refDraw. With fewer draws than the lower bound no
// draw can be taken: Yes leads back to the menu as well.
std::optional<float> askReferenceDraw(Numidor& n, const ReferenceDrawQuestion& q);

}  // namespace numidor
