// Boxes, pauses, the run-time error box and new screens.
#include "numidor/core/conventions.h"

#include <chrono>
#include <thread>

#include "common/num_text.h"

namespace numidor {

// Puts each promptkit answer both in the return value and in the shared Numidor state: box results
// become floats in dlgResult, typed text goes to inputText. The run-time error box is built on
// msgBox, so it overwrites dlgResult too, and reportFailure feeds it from a Status. Pauses and new
// screens rely on gfx instead.
int msgBox(Numidor& n, std::string_view title, std::string_view text, int style) {
  const int answer = callMsgBox(n.promptKit, title, text, style);
  n.dlgResult = static_cast<float>(answer);
  return answer;
}

const std::string& inputBox(Numidor& n, std::string_view title, std::string_view prompt) {
  n.inputText = callInputBox(n.promptKit, title, prompt);
  return n.inputText;
}

int htmlBox(Numidor& n, int width, int height, std::string_view title, std::string_view html) {
  const int result = callHtmlBox(n.promptKit, width, height, title, html);
  n.dlgResult = static_cast<float>(result);
  return result;
}

void pause(const Numidor& n, float seconds) {
  if (n.instantWaits || seconds <= 0) return;
  using Clock = std::chrono::steady_clock;
  // The deadline is fixed once, so waits that end early do not lengthen the pause. The product is
  // cut to whole milliseconds: 1.5 seconds gives 1500.
  const auto end = Clock::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
  while (true) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) return;
    // Without gfx there is no key to wait for, so the whole remainder is slept.
    if (!gfx::isStarted()) {
      std::this_thread::sleep_for(left);
      return;
    }
    // A key pressed meanwhile ends the pause; it stays queued for what follows.
    if (gfx::waitForInput(static_cast<int>(left.count()), gfx::kInputKey)) return;
    if (gfx::windowClosed()) return;
  }
}

void runtimeErrorBox(Numidor& n, int number, std::string_view errorText, std::string_view place) {
  constexpr int yesNo = 4, stopIcon = 16, systemModal = 4096;
  std::string text = "Line:";
  text += place;
  text += "\r\n";
  text += errorText;
  text += "\r\nContinue?";
  const int answer = msgBox(n, "Unhandled Error #" + std::to_string(number), text,
                            yesNo + stopIcon + systemModal);
  // Only No throws; every other answer, 0 included, returns to the caller, which must cope with
  // the failed step.
  if (answer == answerNo) throw EndProgram{1};
}

void reportFailure(Numidor& n, const Status& status) {
  if (status.ok()) return;
  runtimeErrorBox(n, runtimeErrorNumber(status.kind), runtimeErrorText(status.kind),
                  " " + status.message);
}

gfx::ImageId newScreen(int width, int height) {
  const gfx::ImageId old = gfx::screen();
  const gfx::ImageId made = gfx::openScreen(width, height);
  // The old screen is freed only once another has replaced it. If both ids are equal, freeing
  // would destroy the screen being returned.
  if (made != 0 && old != 0 && old != made) gfx::freeImage(old);
  return made;
}

}  // namespace numidor
