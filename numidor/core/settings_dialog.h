// The loop every settings dialog runs on the kit: one interaction pass, the
// cancel test, the clamps of the number boxes, show and refresh, the
// validate test. The kit's own close control counts as the cancel button.
#pragma once

#include <functional>
#include <string>

#include "platform/gfx/gfx.h"

namespace numidor {

enum class DialogEnd { validated, cancelled };

// Runs passes until the validate or the cancel button is clicked (or the
// dialog is closed by its close control, or the window is). On cancel the dialog is closed,
// which puts the screen under it back. `clamps` runs once per pass, after
// the cancel test and before the validate test, so a validated dialog holds
// clamped values, shown in their boxes. The kit ends a pass with the typing
// in a box, so clamps see only values whose typing is over (the click on
// the validate button ends it too).
DialogEnd runDialogLoop(int dialog, int validateButton, int cancelButton,
                        const std::function<void()>& clamps = {});

// Clamps a number box by the number value of its text: below `low` it
// becomes lowText, then (read again) above `high` highText; each change is
// redrawn. The texts default to the bounds' digits.
void clampNumberBox(int dialog, int box, float low, float high, const std::string& lowText = {},
                    const std::string& highText = {});

// The number value of a box's text (kit kinds 7 and 8).
float boxValue(int kind, int box);

// The gradient behind the launchers' dialogs: a new 700 x 700 screen.
gfx::Color gradientColor(int x, int y);
void gradientScreen();

}  // namespace numidor
