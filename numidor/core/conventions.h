// The ways every section talks to the user: promptkit's boxes with their
// results kept in the shared values, the prescribed pauses, the run-time
// error box, and making a new screen image.
#pragma once

#include <string>
#include <string_view>

#include "common/status.h"
#include "numidor/core/state.h"

namespace numidor {

// Message-box answers.
inline constexpr int answerOk = 1;
inline constexpr int answerCancel = 2;
inline constexpr int answerYes = 6;
inline constexpr int answerNo = 7;

// HtmlBox sizes.
inline constexpr int reportWidth = 800;
inline constexpr int reportHeight = 600;
inline constexpr int openingPageSize = 400;

// MsgBox; the answer is kept in dlgResult.
int msgBox(Numidor& n, std::string_view title, std::string_view text, int style);
// InputBox with the empty default; the answer is kept in inputText.
const std::string& inputBox(Numidor& n, std::string_view title, std::string_view prompt);
// HtmlBox; the result is kept in dlgResult and never tested.
int htmlBox(Numidor& n, int width, int height, std::string_view title, std::string_view html);

// A prescribed pause. It ends early when a key is pressed (the key stays
// queued) and is instant when n.instantWaits is set.
void pause(const Numidor& n, float seconds);

// The run-time error box: "Unhandled Error #<number>", with the place of the
// failure, the error text and "Continue?". Yes goes on; No ends the program
// (throws EndProgram).
void runtimeErrorBox(Numidor& n, int number, std::string_view errorText, std::string_view place);
// The same box for a failed Status (nothing when it is ok); its message is
// the place.
void reportFailure(Numidor& n, const Status& status);

// Makes a new screen image of this size the window's screen and frees the
// one it replaces, so screens do not pile up as sections come and go.
gfx::ImageId newScreen(int width, int height);

}  // namespace numidor
