/*
 * Takes settings from a dialog, runs six forecasts on the same draw and builds an HTML page from
 * their picks. The forecasts share one ForecastState for settings and results, so synthesis()
 * writes the settings there before each run and copies the picks out afterwards into a
 * SynthesisInput, which is what citationCounts and synthesisReport work from. From the first run
 * until the page has been shown synthesisMode is 1, and each way out after that point sets it back
 * to 0.
 */
#include "numidor/forecasts/synthesis.h"

#include <algorithm>

#include "common/num_text.h"
#include "numidor/core/conventions.h"
#include "numidor/core/report.h"
#include "numidor/core/settings_dialog.h"
#include "numidor/forecasts/forecast_compare.h"
#include "numidor/forecasts/forecast_freq.h"
#include "platform/kit/kit.h"

namespace numidor::forecasts {

std::vector<int> citationCounts(const SynthesisInput& in, int numberMax) {
  // Slot 0 exists even for a numberMax of 0 or less, so the result is never empty and
  // synthesisReport may take its maximum. Picks {3, 7, 7} and {7, 12} from two ticked forecasts
  // give 2 at index 7 and 1 at indexes 3 and 12.
  std::vector<int> counts(static_cast<std::size_t>(std::max(numberMax, 0)) + 1, 0);
  for (int k = 1; k <= 6; ++k) {
    if (!in.ticked[static_cast<std::size_t>(k)]) continue;
    std::vector<bool> cited(counts.size(), false);
    for (int v : in.picks[static_cast<std::size_t>(k)]) {
      // A number a forecast plays twice is still one citation; places
      // without a number are no citation.
      if (v < 1 || v > numberMax || cited[static_cast<std::size_t>(v)]) continue;
      cited[static_cast<std::size_t>(v)] = true;
      ++counts[static_cast<std::size_t>(v)];
    }
  }
  return counts;
}

std::string synthesisReport(const SynthesisInput& in, int numberMax) {
  std::string h = reportHead(PageHead::centred);
  h += "<p>SYNTHESE <br><br> ";
  h += "Calculs réalisés pour le tirage " + numText(static_cast<float>(in.refDraw + 1)) + "<br> ";
  h += "Pour une période de " + numText(static_cast<float>(in.period)) + " tirages arriere <br> ";
  h += "sur une sélection de base de " + numText(static_cast<float>(in.selection)) + " numéros<br> ";
  h += "<br> Sélection des numéros des pronostics retenus<br> <br> ";
  for (int k = 1; k <= 6; ++k) {
    if (!in.ticked[static_cast<std::size_t>(k)]) continue;
    h += "Pronostic " + numText(static_cast<float>(k)) + " :  " +
         joinNumbers(in.picks[static_cast<std::size_t>(k)]) + "<br> ";
  }
  h += "<TABLE BORDER=><CAPTION> TABLEAU DES CITATIONS </CAPTION><TR><td>Nombre de "
       "citations</td><td>Numéros</td><TR>";
  const std::vector<int> counts = citationCounts(in, numberMax);
  const int highest = *std::max_element(counts.begin(), counts.end());
  // When nothing was cited, highest is 0 and no row follows the heading. A count that no number
  // has, say 2 when the counts are 1 and 3, still gets its row, with an empty cell.
  for (int c = 1; c <= highest; ++c) {
    h += "<Td>" + numText(static_cast<float>(c)) + " fois</Td><Td>";
    for (int v = 1; v <= numberMax; ++v) {
      if (counts[static_cast<std::size_t>(v)] == c) h += numText(static_cast<float>(v)) + ".";
    }
    h += "</Td><TR>";
  }
  h += "<br></TABLE><br><br><br><br>";
  return h;
}

SynthesisDialog makeSynthesisDialog(int drawCount) {
  SynthesisDialog d;
  d.dialog = kit::aKNewDialog("Réglages Synthese Pronostics", 500, 400);
  kit::aKAddLabel(d.dialog, "Calculs pour ", 10, 12);
  d.draw = kit::aKAddTextBox(d.dialog, "", "Tirage n+1 Debut >70< " + numText(static_cast<float>(drawCount)),
                             110, 10, 250, 0);
  kit::aKAddLabel(d.dialog, "Période (5 à 70)", 10, 50);
  d.period = kit::aKAddNumberBox(d.dialog, "45", 220, 45, 25);
  kit::aKAddLabel(d.dialog, "Nbre Numéros (5 à 20)", 10, 85);
  d.numbers = kit::aKAddNumberBox(d.dialog, "5", 220, 77, 25);
  const char* labels[] = {"Pronostic Ecarts en retard ", "Pronostic Numéros en retard",
                          "Pronostic Numéros en forme",  "Pronostic Mixte Forme/Ecarts",
                          "Pronostic Ecarts en Forme",   "Pronostic Numéros très chauds"};
  for (int k = 1; k <= 6; ++k) {
    const int y = 85 + 30 * k;
    kit::aKAddLabel(d.dialog, labels[k - 1], 10, y);
    d.ticks[static_cast<std::size_t>(k)] = kit::aKAddCheckBox(d.dialog, "P" + std::to_string(k), 280, y);
  }
  d.validate = kit::aKAddButton(d.dialog, "Valider", 175, 315);
  d.cancel = kit::aKAddButton(d.dialog, "Annuler", 5, 315);
  return d;
}

void clampSynthesisDialog(const SynthesisDialog& d) {
  clampNumberBox(d.dialog, d.period, 5, 70);
  clampNumberBox(d.dialog, d.numbers, 5, 20);
}

void synthesis(Numidor& n) {
  ForecastState& s = n.forecast;
  const int count = n.history.drawCount;
  SynthesisInput in;
  while (true) {
    SynthesisDialog d = makeSynthesisDialog(count);
    // Cancelling leaves before the forecast state is touched, so the earlier working values
    // survive.
    if (runDialogLoop(d.dialog, d.validate, d.cancel, [&d] { clampSynthesisDialog(d); }) == DialogEnd::cancelled) {
      return;
    }
    float draw = boxValue(kit::kTextBox, d.draw);
    // An empty box reads as 0 and stands for the last draw.
    if (draw == 0) draw = static_cast<float>(count);
    in.period = toInt(boxValue(kit::kNumberBox, d.period));
    in.selection = toInt(boxValue(kit::kNumberBox, d.numbers));
    for (int k = 1; k <= 6; ++k) {
      // A ticked box has its own caption as its value, so this text must match the one given in
      // makeSynthesisDialog.
      in.ticked[static_cast<std::size_t>(k)] =
          kit::aKGetValue(kit::kCheckBox, d.ticks[static_cast<std::size_t>(k)]) == "P" + std::to_string(k);
    }
    kit::aKCloseDialog(d.dialog);
    // The period is at most 70, so from draw 70 on a full period of draws exists up to the
    // reference draw.
    if (draw < 70 || draw > static_cast<float>(count)) continue;  // a new dialog, without a message
    in.refDraw = toInt(draw);
    break;
  }
  pause(n, 1);
  gfx::clear(gfx::rgb(0, 0, 0));
  gfx::setAutoRefresh(true);

  // The forecasts run on the dialog's values, which stay the working values.
  s.synthesisMode = 1;
  // Unticked forecasts run too; their picks are simply not read later. The settings are written
  // anew for each run, so none depends on what the run before left in them.
  for (int k = 1; k <= 6; ++k) {
    s.rangeStart = s.rangeEnd = static_cast<float>(in.refDraw);
    s.calcPeriod = static_cast<float>(in.period);
    s.calcSelection = static_cast<float>(in.selection);
    s.calcExtraCount = 0;
    // The spec is built from the values just written, so those assignments must come first. A
    // false result ends the synthesis without a page.
    if (!runForecastForCaller(n, *forecastSpec(k, workingInput(s)))) {
      s.synthesisMode = 0;
      return;
    }
    in.picks[static_cast<std::size_t>(k)] = s.fcPicks.at(static_cast<std::size_t>(k));
  }
  gfx::clear(gfx::rgb(0, 0, 0));
  // Index 0 is never ticked, so testing the whole array gives the same answer as testing 1 to 6.
  if (std::none_of(in.ticked.begin(), in.ticked.end(), [](bool t) { return t; })) {
    s.synthesisMode = 0;
    return;
  }
  n.htmlText = synthesisReport(in, toInt(n.game.numberMax));
  pause(n, 1);
  htmlBox(n, 600, 600, "Synthèse Ondrel", n.htmlText);
  n.htmlText.clear();
  s.synthesisMode = 0;
}

}  // namespace numidor::forecasts
