// Number questions and the reference-draw question.
#include "numidor/core/questions.h"

#include "common/num_text.h"
#include "numidor/core/conventions.h"

namespace numidor {

// Asks for a number until it fits the question's range, and builds the choice of a reference draw
// on that. askReferenceDraw offers the newest draw first and turns to askNumber only when the
// answer is neither Cancel nor Yes, with the draw count as the upper limit. refDraw changes only
// when a value is returned.
bool hasValidAnswer(const NumberQuestion& q) {
  if (q.low > q.high) return false;
  // The only value in range is 0 and it is refused.
  return !(q.zeroRejected && q.low == 0 && q.high == 0);
}

bool acceptsValue(const NumberQuestion& q, float value) {
  if (q.zeroRejected && value == 0) return false;
  return value >= q.low && value <= q.high;
}

std::optional<float> askNumber(Numidor& n, const NumberQuestion& q) {
  const bool answerable = hasValidAnswer(q);
  while (true) {
    const std::string& answer = inputBox(n, q.title, q.prompt);
    // With a range such as 30 to 20 no value can pass, so an empty answer is the only way out of
    // the loop.
    if (!answerable && answer.empty()) return std::nullopt;
    const float value = numberValueSingle(answer);
    if (acceptsValue(q, value)) return value;
  }
}

std::optional<float> askReferenceDraw(Numidor& n, const ReferenceDrawQuestion& q) {
  const float count = static_cast<float>(n.history.drawCount);
  pause(n, 1);
  const int answer = msgBox(n, q.title, q.text, 3);
  if (answer == answerCancel) return std::nullopt;
  if (answer == answerYes) {
    // The second test matters for a lower bound of 0 or less, where an empty history would pass
    // the first.
    if (count < q.lowerBound || count < 1) return std::nullopt;
    n.refDraw = count;
    return n.refDraw;
  }
  pause(n, 1);
  NumberQuestion number;
  number.title = q.inputTitle;
  std::string bound = numText(q.lowerBound);
  // Drops the leading blank of the number, so the prompt reads "> 30"; the count keeps its own, as
  // in "<  1947".
  if (!bound.empty() && bound[0] == ' ') bound.erase(0, 1);
  number.prompt = q.inputPrompt.empty() ? "numero de tirage > " + bound + "  et   < " + numText(count)
                                        : q.inputPrompt;
  number.low = q.lowerBound;
  number.high = count;
  const std::optional<float> value = askNumber(n, number);
  if (value) n.refDraw = *value;
  return value;
}

}  // namespace numidor
