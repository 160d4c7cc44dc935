/*
 * Keeps asking for a draw number until one fits the range, checks that the history is long enough,
 * and joins numbers into dotted text.
 */
#include "numidor/combotests/test_questions.h"

#include "common/num_text.h"
#include "numidor/core/conventions.h"
#include "numidor/stats/stats_sections.h"

namespace numidor::combotests {

std::optional<int> askTestDraw(Numidor& n, const std::string& title, const std::string& prompt,
                               int low, int high, float pauseSeconds) {
  while (true) {
    pause(n, pauseSeconds);
    const std::string answer = inputBox(n, title, prompt);
    if (answer.empty()) {
      msgBox(n, "Info:", "Vous n'avez rien saisi", 0);
      // With low 5 and high 4 no value passes the test below, so this is the loop's only way out.
      if (low > high) return std::nullopt;
    }
    const int value = toInt(numberValueSingle(answer));
    // Zero is refused even when the range includes it.
    if (value != 0 && value >= low && value <= high) return value;
  }
}

bool enoughDraws(Numidor& n, const std::string& title, int needed) {
  // Exactly `needed` draws are enough.
  if (n.history.drawCount >= needed) return true;
  msgBox(n, title, stats::tooShortText + std::to_string(needed) + ".", 0);
  return false;
}

std::string joinedNumbers(const std::vector<int>& values) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // No dot before the first value; an empty list gives an empty string.
    if (i > 0) out += ".";
    out += numText(static_cast<float>(values[i]));
  }
  return out;
}

}  // namespace numidor::combotests
