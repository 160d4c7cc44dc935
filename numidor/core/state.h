// numidor's state: one context that every section receives by reference.
//
// It holds what lives for the whole run: the program folder, the bound
// promptkit table, the game and its draw history, the settings read at
// start-up, the values the conventions of the sections share (the page being
// built, the last answers, the reference draw and interval), the menu bar,
// the grid picker's records and the main screen's images. Sections keep
// their own scratch tables; nothing else survives from one section to the
// next.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "common/draw_file.h"
#include "common/game.h"
#include "numidor/core/launcher_state.h"
#include "numidor/core/menu.h"
#include "numidor/core/prompt_kit.h"
#include "numidor/core/selection_preferences.h"
#include "numidor/core/forecast_state.h"
#include "numidor/widgets/grid_picker.h"
#include "numidor/widgets/menu_bar.h"
#include "platform/gfx/gfx.h"

namespace numidor {

// Thrown when the user ends the program from a run-time error box; caught
// once, at the top of the program.
struct EndProgram {
  int exitCode = 1;
};

// Look-back table of "regloptim.ini", indexed (combination size 0..16,
// presence rank 0..5).
using OptimTable = std::array<std::array<float, 6>, 17>;

struct Numidor {
  std::filesystem::path folder;  // program folder, also the working folder
  PromptKit promptKit;
  // True makes every prescribed pause instant (tests: NUMIDOR_INSTANT_WAITS=1).
  bool instantWaits = false;

  GameParams game;
  DrawHistory history;
  // What the file the save writes held at the load, and the draws deleted
  // by hand since: a save never writes fewer.
  SaveBaseline saveBaseline;
  float forecastSet = 0;  // the forecast settings were validated since the last game change
  OptimTable optimTableA{};  // Euromillion look-backs
  OptimTable optimTableB{};  // Loto look-backs
  ForecastState forecast;  // forecast settings and result slots
  SelectionPreferences selectionPreferences;  // the selection forecast's last preferences
  LauncherState launchers;   // the calculator launchers' memory

  std::string htmlText;   // the page being built
  std::string inputText;  // the last InputBox answer
  float dlgResult = 0;    // the last MsgBox or HtmlBox result
  float refDraw = 0;
  float intervalStart = 0;
  float intervalEnd = 0;
  std::int16_t menuChoice = 0;

  MenuTable menu;  // the items of the bar and their sections
  MenuBar menuBar;
  PickerRecords picker;
  gfx::ImageId mainScreenCopy = 0;
  gfx::ImageId pictureHandle = 0;
  std::mt19937 random;
};

}  // namespace numidor
