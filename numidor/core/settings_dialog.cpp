// Settings-dialog loop, clamps and the gradient background.
#include "numidor/core/settings_dialog.h"

#include <cmath>

#include "common/num_text.h"
#include "numidor/core/conventions.h"
#include "platform/kit/kit.h"

namespace numidor {

namespace {

// Drops the single leading blank that numText can put before a number, so a box shows "10" and not
// " 10".
std::string boundText(float value) {
  std::string t = numText(value);
  if (!t.empty() && t[0] == ' ') t.erase(0, 1);
  return t;
}

}  // namespace

DialogEnd runDialogLoop(int dialog, int validateButton, int cancelButton, const std::function<void()>& clamps) {
  kit::aKShowDialog(dialog);
  gfx::refresh();
  while (true) {
    kit::aKDoEvents(dialog);
    // Cancel is tested before the clamps, so a cancelled pass never rewrites a box.
    if (kit::aKClick(dialog, kit::kButton, cancelButton) == -1 || kit::aKDialogClosed(dialog) ||
        gfx::windowClosed()) {
      kit::aKCloseDialog(dialog);
      return DialogEnd::cancelled;
    }
    if (clamps) clamps();
    // What the pass and the clamps changed is on the window before the next
    // wait, and before a validated value is used.
    kit::aKShowDialog(dialog);
    gfx::refresh();
    // The dialog stays open on validation, so the caller can still read its boxes. Only the cancel
    // path closes it.
    if (kit::aKClick(dialog, kit::kButton, validateButton) == -1) return DialogEnd::validated;
  }
}

void clampNumberBox(int dialog, int box, float low, float high, const std::string& lowText,
                    const std::string& highText) {
  // The replacement text need not be the bound itself: a caller may send every value out of range
  // to one default.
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
    // nearbyint rounds halves to even in the default rounding mode: x = 350 gives 127.5, stored as
    // 128. The hold at 0 matters for blue, which goes negative once x + y passes 1200.
    const double r = std::nearbyint(v);
    return static_cast<int>(r < 0 ? 0 : (r > 255 ? 255 : r));
  };
  return gfx::rgb(level(x * 255.0 / 700), level(255 - y * 255.0 / 700), level(255 - (x + y) * 255.0 / 1200));
}

void gradientScreen() {
  newScreen(700, 700);
  gfx::Color* pixels = gfx::lockPixels(gfx::screen());
  // Without pixel access the new screen is left as newScreen made it. The index below counts on
  // rows of exactly 700 pixels.
  if (pixels == nullptr) return;
  for (int y = 0; y < 700; ++y) {
    for (int x = 0; x < 700; ++x) pixels[y * 700 + x] = gradientColor(x, y);
  }
  gfx::unlockPixels(gfx::screen());
}

}  // namespace numidor
