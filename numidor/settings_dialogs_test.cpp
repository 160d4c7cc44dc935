// Every settings dialog of numidor that has number boxes, built as its
// section builds it and run on its own clamps, typed in as a person does:
// a click on a box (its text selected), BackSpace, the new digits; the next
// box the same; a click elsewhere; "Valider". Each box then holds what was
// typed, whatever its bounds say of the digits on the way (an emptied box or
// a first digit below the range), and shows it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "numidor/combinations/launchers.h"
#include "numidor/core/settings_dialog.h"
#include "numidor/database/draw_entry.h"
#include "numidor/forecasts/best_period.h"
#include "numidor/forecasts/forecast_settings.h"
#include "numidor/forecasts/synthesis.h"
#include "numidor/reducers/reduction_systems.h"
#include "platform/gfx/gfx.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_test_support.h"

namespace numidor {
namespace {

constexpr int drawCount = 1900;

// A dialog as its section makes it, and how its section runs it.
struct Made {
  int dialog = 0;
  std::vector<int> boxes;  // number boxes, in the order they are typed in
  int validate = 0;
  std::function<void()> run;
  std::vector<std::string> first = {};  // script lines before the typing
};

Made comboDialog(combinations::DialogKind kind) {
  const combinations::ComboDialog d = combinations::makeComboDialog(kind, drawCount, LauncherState{});
  return {d.dialog, {d.rank, d.size}, d.validate,
          [=] { runDialogLoop(d.dialog, d.validate, d.cancel, [=] { combinations::clampComboDialog(kind, d); }); }};
}

struct Case {
  const char* name;
  std::function<Made()> make;
  std::vector<std::string> typed;     // after BackSpace, box by box
  std::vector<std::string> expected;  // the boxes after "Valider"
};

std::string clickOn(const kit::Rect& r) {
  return "click " + std::to_string((r.x1 + r.x2) / 2) + " " + std::to_string((r.y1 + r.y2) / 2);
}

TEST(SettingsDialogs, EveryNumberBoxHoldsWhatWasTypedInIt) {
  using combinations::DialogKind;
  const Case cases[] = {
      {"reduction systems",
       [] {
         const reducers::ReductionDialog d = reducers::makeReductionDialog();
         return Made{d.dialog, {d.hitsBox, d.drawnBox, d.sizeBox}, d.validate, [=] {
                       runDialogLoop(d.dialog, d.validate, d.cancel, [=] { reducers::clampReductionDialog(d); });
                     }};
       },
       // g = 3 and m = 4 as typed (m, raised to g's 3 when it takes the focus,
       // is emptied and typed again); N = 12 through its first digit 1.
       {"3", "4", "12"},
       {"3", "4", "12"}},
      {"best combinations", [] { return comboDialog(DialogKind::best); }, {"4", "9"}, {"4", "9"}},
      {"late combinations", [] { return comboDialog(DialogKind::late); }, {"3", "11"}, {"3", "11"}},
      {"presence", [] { return comboDialog(DialogKind::presence); }, {"5", "7"}, {"5", "7"}},
      {"gap-gain", [] { return comboDialog(DialogKind::gapGain); }, {"4", "9"}, {"4", "9"}},
      {"forecast settings",
       [] {
         const forecasts::SettingsDialog d = forecasts::makeSettingsDialog(ForecastSettings{}, drawCount, 1);
         return Made{d.dialog, {d.period, d.selection, d.extras}, d.validate, [=] {
                       runDialogLoop(d.dialog, d.validate, d.cancel, [=] { forecasts::clampSettingsDialog(d, 1); });
                     }};
       },
       // "45" becomes "4", below 5, on the way to 42.
       {"2", "12", "3"},
       {"42", "12", "3"}},
      {"synthesis",
       [] {
         const forecasts::SynthesisDialog d = forecasts::makeSynthesisDialog(drawCount);
         return Made{d.dialog, {d.period, d.numbers}, d.validate, [=] {
                       runDialogLoop(d.dialog, d.validate, d.cancel, [=] { forecasts::clampSynthesisDialog(d); });
                     }};
       },
       {"0", "18"},
       {"40", "18"}},
      {"best period",
       [] {
         const forecasts::SearchDialog d = forecasts::makeSearchDialog(drawCount);
         return Made{d.dialog, {d.selection}, d.validate, [=] {
                       runDialogLoop(d.dialog, d.validate, d.exit, [=] { forecasts::clampSearchDialog(d); });
                     }};
       },
       {"15"},
       {"15"}},
      {"draw date",
       [] {
         const database::DateDialog d = database::makeDateDialog();
         // "Valider" waits for a weekday: the list's second item, "LUNDI".
         const kit::Rect list = kit::aKObjectRect(kit::kDropDown, d.weekday);
         const int rowHeight = 18;
         return Made{d.dialog,
                     {d.day, d.month, d.year},
                     d.validate,
                     [=] { database::runDateDialog(d, database::dialogFirstYear, 2030); },
                     {clickOn(list), "click " + std::to_string(list.x1 + 5) + " " +
                                         std::to_string(list.y2 + 2 + rowHeight + rowHeight / 2)}};
       },
       // The year "2017" loses its last digit, far below 1976, on the way to 2019.
       {"28", "11", "9"},
       {"28", "11", "2019"}},
  };
  for (const Case& c : cases) {
    gfx::createContext();
    gfx::openScreen(700, 700);
    kit::aKReset();
    const Made made = c.make();
    std::vector<std::string> script = made.first;
    for (std::size_t i = 0; i < made.boxes.size(); ++i) {
      script.push_back(clickOn(kit::aKObjectRect(kit::kNumberBox, made.boxes[i])));
      script.push_back("tap " + std::to_string(gfx::kKeyBackspace));
      script.push_back("type " + c.typed[i]);
    }
    // Elsewhere: the title bar, left of the close control.
    const kit::Rect dialog = kit::aKDialogRect(made.dialog);
    script.push_back("click " + std::to_string(dialog.x1 + 40) + " " + std::to_string(dialog.y1 + 8));
    script.push_back(clickOn(kit::aKObjectRect(kit::kButton, made.validate)));
    gfx::StartOptions options;
    options.forceHeadless = true;
    options.exitOnClose = false;
    options.scriptLines = script;
    ASSERT_TRUE(gfx::start(options));
    made.run();
    for (std::size_t i = 0; i < made.boxes.size(); ++i) {
      EXPECT_EQ(kit::aKGetValue(kit::kNumberBox, made.boxes[i]), c.expected[i]) << c.name << " box " << i + 1;
      // (The date dialog's year box, 28 pixels wide, has room for two digits.)
      const kit::Rect r = kit::aKObjectRect(kit::kNumberBox, made.boxes[i]);
      if (gfx::textWidth(gfx::kDefaultFont, c.expected[i]) <= r.x2 - r.x1 - 7) {
        EXPECT_TRUE(kit::boxShows(r, c.expected[i], false)) << c.name << " box " << i + 1;
      }
    }
    EXPECT_FALSE(gfx::windowClosed()) << c.name << ": the script ran out before \"Valider\"";
    kit::aKReset();
    gfx::destroyContext(nullptr);
  }
}

// A correction is in its box before the dialog goes on: g = 7 typed is held
// at 4, and m, below it, takes its text; both show so once the typing is over.
TEST(SettingsDialogs, ACorrectedValueShowsInItsBox) {
  gfx::createContext();
  gfx::openScreen(700, 700);
  kit::aKReset();
  const reducers::ReductionDialog d = reducers::makeReductionDialog();
  const kit::Rect g = kit::aKObjectRect(kit::kNumberBox, d.hitsBox);
  const kit::Rect m = kit::aKObjectRect(kit::kNumberBox, d.drawnBox);
  const kit::Rect dialog = kit::aKDialogRect(d.dialog);
  gfx::StartOptions options;
  options.forceHeadless = true;
  options.exitOnClose = false;
  options.scriptLines = {clickOn(g), "type 7",
                         "click " + std::to_string(dialog.x1 + 40) + " " + std::to_string(dialog.y1 + 8),
                         clickOn(kit::aKObjectRect(kit::kButton, d.cancel))};
  ASSERT_TRUE(gfx::start(options));
  // The section's loop, stopped before "Annuler" puts the screen back.
  kit::aKShowDialog(d.dialog);
  for (int pass = 0; pass < 30 && kit::aKClick(d.dialog, kit::kButton, d.cancel) == 0; ++pass) {
    kit::aKDoEvents(d.dialog);
    reducers::clampReductionDialog(d);
    kit::aKShowDialog(d.dialog);
    if (kit::aKGetValue(kit::kNumberBox, d.hitsBox) == "4") break;
  }
  EXPECT_EQ(kit::aKGetValue(kit::kNumberBox, d.hitsBox), "4");
  EXPECT_EQ(kit::aKGetValue(kit::kNumberBox, d.drawnBox), "4");
  EXPECT_TRUE(kit::boxShows(g, "4", false));
  EXPECT_TRUE(kit::boxShows(m, "4", false));
  kit::aKReset();
  gfx::destroyContext(nullptr);
}

}  // namespace
}  // namespace numidor
