// The settings-dialog loop on the kit: cancel, the close control, clamps
// before validation, and the gradient behind the launchers' dialogs.
#include "numidor/core/settings_dialog.h"

#include <gtest/gtest.h>

#include "platform/kit/kit.h"

namespace numidor {
namespace {

class SettingsDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx::createContext();
    gfx::openScreen(700, 700);
    gfx::clear(gfx::rgb(50, 100, 200));
    kit::aKReset();
    dialog = kit::aKNewDialog("Meilleures Combinaisons", 350, 250);
    depth = kit::aKAddNumberBox(dialog, "10", 220, 137, 25);
    validate = kit::aKAddButton(dialog, "Valider", 175, 190);
    cancel = kit::aKAddButton(dialog, "Annuler", 5, 190);
  }
  void TearDown() override {
    kit::aKReset();
    gfx::destroyContext(nullptr);
  }
  static void click(const kit::Rect& r) {
    const int x = (r.x1 + r.x2) / 2, y = (r.y1 + r.y2) / 2;
    gfx::postMouseEvent({x, y, 1});
    gfx::postMouseEvent({x, y, 0});
  }
  static void type(const std::string& text) {
    for (char c : text) gfx::postKey(static_cast<unsigned char>(c));
  }
  DialogEnd run() {
    return runDialogLoop(dialog, validate, cancel, [this] { clampNumberBox(dialog, depth, 1, 10); });
  }

  int dialog = 0, depth = 0, validate = 0, cancel = 0;
};

TEST_F(SettingsDialog, ValidatedValuesAreAlreadyClamped) {
  struct Case {
    const char* typed;
    const char* expected;
  };
  const Case cases[] = {{"99", "10"}, {"", "1"}, {"0", "1"}, {"7", "7"}, {"-3", "1"}};
  for (const Case& c : cases) {
    kit::aKSetValue(kit::kNumberBox, depth, "");
    click(kit::aKObjectRect(kit::kNumberBox, depth));
    type(c.typed);
    click(kit::aKObjectRect(kit::kButton, validate));
    EXPECT_EQ(run(), DialogEnd::validated) << c.typed;
    EXPECT_EQ(kit::aKGetValue(kit::kNumberBox, depth), c.expected) << c.typed;
    EXPECT_FALSE(kit::aKDialogClosed(dialog));
  }
}

TEST_F(SettingsDialog, AValueIsTypedWholeBeforeItsBoxIsClamped) {
  // Range 10 to 99: the first digit of "23" alone is below the range, yet the
  // box is clamped only once the typing is over (focus lost or validation).
  // The box starts at "45": taking the focus selects it, so typing replaces it.
  struct Case {
    const char* typed;
    const char* expected;
  };
  const Case cases[] = {{"23", "23"}, {"5", "10"}, {"150", "99"}};
  for (const Case& c : cases) {
    kit::aKSetValue(kit::kNumberBox, depth, "45");
    kit::aKDropFocus(dialog);
    click(kit::aKObjectRect(kit::kNumberBox, depth));
    type(c.typed);
    click(kit::aKObjectRect(kit::kButton, validate));
    EXPECT_EQ(runDialogLoop(dialog, validate, cancel, [this] { clampNumberBox(dialog, depth, 10, 99); }),
              DialogEnd::validated)
        << c.typed;
    EXPECT_EQ(kit::aKGetValue(kit::kNumberBox, depth), c.expected) << c.typed;
  }
}

TEST_F(SettingsDialog, CancelAndTheCloseControlBothLeaveWithTheScreenBack) {
  const gfx::Color under = gfx::getPixel(gfx::screen(), 350, 350);
  click(kit::aKObjectRect(kit::kButton, cancel));
  EXPECT_EQ(run(), DialogEnd::cancelled);
  EXPECT_TRUE(kit::aKDialogClosed(dialog));
  EXPECT_EQ(gfx::getPixel(gfx::screen(), 350, 350), under);

  TearDown();
  SetUp();
  click(kit::aKCloseControlRect(dialog));
  EXPECT_EQ(run(), DialogEnd::cancelled);
  EXPECT_EQ(gfx::getPixel(gfx::screen(), 350, 350), under);
}

TEST(Gradient, ColoursRoundHalfToEvenAndStayInRange) {
  EXPECT_EQ(gradientColor(0, 0), gfx::rgb(0, 255, 255));
  // 127.5 rounds to 128, 106.25 to 106.
  EXPECT_EQ(gradientColor(350, 350), gfx::rgb(128, 128, 106));
  EXPECT_EQ(gradientColor(699, 699), gfx::rgb(255, 0, 0));  // blue below 0 is held at 0
}

}  // namespace
}  // namespace numidor
