// Settings-dialog loop, clamps and the gradient background.
#include "numidor/core/settings_dialog.h"

#include <cmath>

#include "common/num_text.h"
#include "numidor/core/conventions.h"
#include "platform/kit/kit.h"

namespace numidor {

namespace {

std::string boundText(float value) {
  std::string t = numText(value);
  if (!t.empty() && t[0] == ' ') t.erase(0, 1);
  return t;
}

}  // namespace

DialogEnd runDialogLoop(int dialog, int validateButton, int cancelButton, const std::function<void()>& clamps) {
  while (true) {
    kit::aKShowDialog(dialog);
    kit::aKDoEvents(dialog);
    if (kit::aKClick(dialog, kit::kButton, cancelButton) == -1 || kit::aKDialogClosed(dialog)) {
      kit::aKCloseDialog(dialog);
      return DialogEnd::cancelled;
    }
    if (clamps) clamps();
    if (kit::aKClick(dialog, kit::kButton, validateButton) == -1) {
      // The box being typed in was spared by the clamps: clamp it now, so the
      // values read after validation are inside their bounds.
      kit::aKDropFocus(dialog);
      if (clamps) clamps();
      return DialogEnd::validated;
    }
    gfx::refresh();
  }
}

void clampNumberBox(int dialog, int box, float low, float high, const std::string& lowText,
                    const std::string& highText) {
  // Clamping every pass the box being typed in would make most values
  // impossible to type (a first digit below the lower bound is replaced at
  // once): it is clamped when it loses the focus or on validation.
  if (kit::aKHasFocus(kit::kNumberBox, box)) return;
  if (boxValue(kit::kNumberBox, box) < low) {
    kit::aKSetValue(kit::kNumberBox, box, lowText.empty() ? boundText(low) : lowText);
    kit::aKDrawObject(dialog, kit::kNumberBox, box);
  }
  if (boxValue(kit::kNumberBox, box) > high) {
    kit::aKSetValue(kit::kNumberBox, box, highText.empty() ? boundText(high) : highText);
    kit::aKDrawObject(dialog, kit::kNumberBox, box);
  }
}

float boxValue(int kind, int box) { return numberValueSingle(kit::aKGetValue(kind, box)); }

gfx::Color gradientColor(int x, int y) {
  auto level = [](double v) {
    const double r = std::nearbyint(v);
    return static_cast<int>(r < 0 ? 0 : (r > 255 ? 255 : r));
  };
  return gfx::rgb(level(x * 255.0 / 700), level(255 - y * 255.0 / 700), level(255 - (x + y) * 255.0 / 1200));
}

void gradientScreen() {
  newScreen(700, 700);
  gfx::Color* pixels = gfx::lockPixels(gfx::screen());
  if (pixels == nullptr) return;
  for (int y = 0; y < 700; ++y) {
    for (int x = 0; x < 700; ++x) pixels[y * 700 + x] = gradientColor(x, y);
  }
  gfx::unlockPixels(gfx::screen());
}

}  // namespace numidor
