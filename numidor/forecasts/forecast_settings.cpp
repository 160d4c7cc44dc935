/*
 * Asks for the forecast settings in a dialog and keeps them both in memory and in a small text
 * file. Each turn of forecastSettings reads the file, builds the dialog from it, collects the
 * answers and checks the interval; only an accepted interval is committed and written back. The
 * file holds five values in the order given by fields, which reading and writing share. The graph
 * choice stays in memory only.
 */
#include "numidor/forecasts/forecast_settings.h"

#include <array>

#include "common/atomic_file.h"
#include "common/items.h"
#include "common/names.h"
#include "common/num_text.h"
#include "numidor/core/conventions.h"
#include "numidor/core/settings_dialog.h"
#include "platform/kit/kit.h"

namespace numidor::forecasts {

namespace {

// This order is the file format: a change here would make existing files load into the wrong
// fields. The pointers reach into s and are valid only as long as it is.
std::array<float*, 5> fields(ForecastSettings& s) {
  return {&s.forecastStart, &s.forecastEnd, &s.forecastPeriod, &s.forecastSelection, &s.forecastExtraCount};
}

// Drops the leading space of numText, so that 45 shows as "45" in the number box.
std::string boxText(float value) {
  std::string t = numText(value);
  if (!t.empty() && t[0] == ' ') t.erase(0, 1);
  return t;
}

}  // namespace

// A stored 0 counts as not set: the number boxes then open on 45, 5 and 2, and the two text boxes
// hint at the allowed range instead of a saved draw.
SettingsDialog makeSettingsDialog(const ForecastSettings& s, int drawCount, float extraCount) {
  const std::string count = numText(static_cast<float>(drawCount));
  SettingsDialog d;
  d.dialog = kit::aKNewDialog("Réglages Pronostics", 350, 280);
  kit::aKAddLabel(d.dialog, "Début > 70", 10, 12);
  const std::string startHint = s.forecastStart != 0
                                    ? numText(s.forecastStart)
                                    : std::string("Tirage Debut >70") + "< " + numText(static_cast<float>(drawCount - 1));
  d.start = kit::aKAddTextBox(d.dialog, "", startHint, 120, 10, 150, 0);
  kit::aKAddLabel(d.dialog, "Fin <= " + count, 10, 47);
  const std::string endHint = s.forecastEnd != 0 ? numText(s.forecastEnd) : "Tirage Fin <= " + count;
  d.end = kit::aKAddTextBox(d.dialog, "", endHint, 120, 45, 150, 0);
  kit::aKAddLabel(d.dialog, "Période (5 à 70)", 10, 85);
  d.period = kit::aKAddNumberBox(d.dialog, boxText(s.forecastPeriod != 0 ? s.forecastPeriod : 45), 220, 77, 25);
  kit::aKAddLabel(d.dialog, "Sélection (5 à 20)", 10, 115);
  d.selection =
      kit::aKAddNumberBox(d.dialog, boxText(s.forecastSelection != 0 ? s.forecastSelection : 5), 220, 107, 25);
  kit::aKAddLabel(d.dialog, extrasLabel(extraCount), 10, 145);
  d.extras =
      kit::aKAddNumberBox(d.dialog, boxText(s.forecastExtraCount != 0 ? s.forecastExtraCount : 2), 220, 138, 25);
  kit::aKAddLabel(d.dialog, "Analyse graphique", 10, 175);
  d.graphYes = kit::aKAddRadioButton(d.dialog, "Oui", 160, 175, 1, true);
  d.graphNo = kit::aKAddRadioButton(d.dialog, "Non", 220, 175, 1, false);
  d.validate = kit::aKAddButton(d.dialog, "Valider", 175, 205);
  d.cancel = kit::aKAddButton(d.dialog, "Annuler", 5, 205);
  return d;
}
// The extras start at the count the game itself draws, the same lower limit that extrasLabel
// shows.
void clampSettingsDialog(const SettingsDialog& d, float extraCount) {
  clampNumberBox(d.dialog, d.period, 5, 70);
  clampNumberBox(d.dialog, d.selection, 5, 20);
  clampNumberBox(d.dialog, d.extras, extraCount, 5, numText(extraCount));
}

Status readForecastSettings(const std::filesystem::path& folder, ForecastSettings& settings) {
  const std::optional<std::string> bytes = readWholeFile(resolveName(folder, forecastSettingsFileName));
  if (!bytes) {
    return errorStatus(ErrorKind::fileNotFound, std::string("Fichier introuvable : ") + forecastSettingsFileName);
  }
  ItemReader reader(*bytes, ItemPolicy::numidor);
  for (float* field : fields(settings)) {
    const float v = reader.readSingle();
    // Checked before the value is stored, so a short file changes only the fields it really holds;
    // the later ones keep their former values.
    if (reader.pastEnd()) {
      return errorStatus(ErrorKind::pastEnd, std::string("Le fichier ") + forecastSettingsFileName + " est incomplet.");
    }
    *field = v;
  }
  return okStatus();
}

std::string forecastSettingsBytes(const ForecastSettings& settings) {
  // fields needs a settings object it may write to, hence the copy of the const one.
  ForecastSettings copy = settings;
  std::string out;
  for (float* field : fields(copy)) out += numField(*field) + "\r\n";
  return out;
}

Status writeForecastSettings(const std::filesystem::path& folder, const ForecastSettings& settings) {
  return writeFileAtomic(resolveName(folder, forecastSettingsFileName), forecastSettingsBytes(settings));
}

// A 0 is replaced before the checks. With 300 draws, two zeros give 71 to 300, while a start of
// 300 is refused because at least one draw must follow it. With only 71 draws the default start of
// 71 is itself refused.
std::optional<SettingsInterval> settingsInterval(const SettingsAnswers& a, int drawCount, float lowestStart) {
  SettingsInterval i{numberValueSingle(a.start), numberValueSingle(a.end)};
  if (i.start == 0) i.start = 71;
  if (i.end == 0) i.end = static_cast<float>(drawCount);
  const float count = static_cast<float>(drawCount);
  if (i.start < lowestStart || i.start > count - 1 || i.end <= i.start || i.end > count) return std::nullopt;
  return i;
}

// Updates the values the forecasts run on and the copy meant for the file together, so both agree
// after a commit.
void commitSettings(ForecastState& s, const SettingsAnswers& a, const SettingsInterval& i) {
  s.rangeStart = i.start;
  s.rangeEnd = i.end;
  s.calcPeriod = a.period;
  s.calcSelection = a.selection;
  s.calcExtraCount = a.extras;
  s.forecastGraph = a.graph ? 1.0f : 0.0f;
  s.settings = {s.rangeStart, s.rangeEnd, a.period, s.calcSelection, s.calcExtraCount};
}

// Keeps the last character of the number, which drops the leading space: 2 gives "(2 à 5)". This
// suits a count of one digit.
std::string extrasLabel(float extraCount) {
  const std::string t = numText(extraCount);
  return "Nbre Numéros comp(" + t.substr(t.size() - 1) + " à 5)";
}

void forecastSettings(Numidor& n) {
  ForecastState& s = n.forecast;
  while (true) {
    // Read again on every turn, so after a refused interval the dialog shows the saved values, not
    // the answers just typed. A failed read is reported and the dialog still opens.
    reportFailure(n, readForecastSettings(n.folder, s.settings));
    // Set before the dialog runs, so cancelling leaves it at 1 too.
    n.forecastSet = 1;
    const SettingsDialog d = makeSettingsDialog(s.settings, n.history.drawCount, n.game.extraCount);
    const float extraCount = n.game.extraCount;
    const auto clamps = [&d, extraCount] { clampSettingsDialog(d, extraCount); };
    if (runDialogLoop(d.dialog, d.validate, d.cancel, clamps) == DialogEnd::cancelled) return;
    SettingsAnswers a;
    // The controls are read while the dialog is still open; it is closed only once the answers are
    // in a.
    a.start = kit::aKGetValue(kit::kTextBox, d.start);
    a.end = kit::aKGetValue(kit::kTextBox, d.end);
    a.period = boxValue(kit::kNumberBox, d.period);
    a.selection = boxValue(kit::kNumberBox, d.selection);
    a.extras = boxValue(kit::kNumberBox, d.extras);
    // Any value other than "Non" counts as yes.
    a.graph = kit::aKRadioGroupValue(d.dialog, 1) != "Non";
    kit::aKCloseDialog(d.dialog);
    const std::optional<SettingsInterval> interval = settingsInterval(a, n.history.drawCount);
    if (!interval) continue;  // the dialog is built again, without a message
    commitSettings(s, a, *interval);
    // The commit comes first, so a failed write is reported but the new settings still hold in
    // memory.
    reportFailure(n, writeForecastSettings(n.folder, s.settings));
    return;
  }
}

}  // namespace numidor::forecasts
