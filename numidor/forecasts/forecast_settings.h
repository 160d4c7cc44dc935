// The forecast settings: the dialog "Réglages Pronostics" that sets the
// back-test interval, the period, the selection sizes and whether the
// response curve follows the report, and the file "RegProno.txt" that keeps
// the last validated values for the next time.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/status.h"
#include "numidor/core/state.h"
#include "numidor/core/forecast_state.h"

namespace numidor::forecasts {

// Reads the five values; a value the file does not hold keeps what it held.
Status readForecastSettings(const std::filesystem::path& folder, ForecastSettings& settings);
// The file's bytes: numText(value) + " " + CR LF per value, in file order.
std::string forecastSettingsBytes(const ForecastSettings& settings);
Status writeForecastSettings(const std::filesystem::path& folder, const ForecastSettings& settings);

// What the dialog holds when "Valider" is clicked.
struct SettingsAnswers {
  std::string start;  // text boxes, empty when left empty
  std::string end;
  float period = 0;   // number boxes, already clamped
  float selection = 0;
  float extras = 0;
  bool graph = true;  // "Oui" ticked
};

// The interval the answers give (an empty or non-numeric start is 71, an
// empty end drawCount), or nothing when it is refused: the start must be
// lowestStart to drawCount - 1, the end above the start and at most
// drawCount. The best-period search takes 71 as its lowest start.
struct SettingsInterval {
  float start = 0;
  float end = 0;
};
std::optional<SettingsInterval> settingsInterval(const SettingsAnswers& answers, int drawCount,
                                                 float lowestStart = 70);

// Commits validated answers into the working values and the stored settings.
void commitSettings(ForecastState& state, const SettingsAnswers& answers, const SettingsInterval& interval);

// The extras label: "Nbre Numéros comp(" + last digit of the extra count + " à 5)".
std::string extrasLabel(float extraCount);

// The dialog "Réglages Pronostics" with its objects' numbers, proposing the
// stored settings.
struct SettingsDialog {
  int dialog = 0;
  int start = 0;
  int end = 0;
  int period = 0;
  int selection = 0;
  int extras = 0;
  int graphYes = 0;
  int graphNo = 0;
  int validate = 0;
  int cancel = 0;
};
SettingsDialog makeSettingsDialog(const ForecastSettings& settings, int drawCount, float extraCount);
// One pass's clamps: period 5..70, selection 5..20, extra numbers
// extraCount..5.
void clampSettingsDialog(const SettingsDialog& d, float extraCount);

// Menu section: the settings dialog.
void forecastSettings(Numidor& n);

}  // namespace numidor::forecasts
