// The class studies, hot, warm and cold numbers, the weight of the draws and
// the statistics table around their pages.
#include "numidor/stats/study_sections.h"

#include <optional>
#include <string>

#include "common/num_text.h"
#include "numidor/core/conventions.h"
#include "numidor/core/settings_dialog.h"
#include "numidor/stats/class_study.h"
#include "numidor/stats/draw_weight.h"
#include "numidor/stats/hot_warm_cold.h"
#include "numidor/stats/stats_sections.h"
#include "numidor/stats/stats_table.h"
#include "platform/kit/kit.h"

namespace numidor::stats {

namespace {

// A history shorter than a page's window is refused with a message rather
// than read before draw 1.
bool longEnough(Numidor& n, const char* title, int needed) {
  // A history of exactly the needed length passes; one draw fewer gives the message, and the
  // caller must then return without building its page.
  if (n.history.drawCount >= needed) return true;
  msgBox(n, title, tooShortText + std::to_string(needed) + ".", 0);
  return false;
}

// The page is kept in the state while the box is open and dropped afterwards. Passing it by value
// lets the text move in without a copy.
void showPage(Numidor& n, int width, int height, const char* title, std::string page) {
  n.htmlText = std::move(page);
  pause(n, 1);
  htmlBox(n, width, height, title, n.htmlText);
  n.htmlText.clear();
}

void classStudy(Numidor& n, NumberClass c) {
  const char* title = classStudyBoxTitle(c);
  // Checked before the page is built, since the arguments of showPage would otherwise already have
  // read the missing draws.
  if (!longEnough(n, title, classStudyDraws)) return;
  showPage(n, reportWidth, reportHeight, title, classStudyPage(c, n.history, n.game));
}

}  // namespace

// Returns the ids of the objects, by which the caller reads the values once the dialog loop has
// ended. The tests make the same dialog to find out where its objects lie, so a changed position
// reaches them without an edit.
StatsDialog makeStatsDialog(int drawCount) {
  StatsDialog d;
  d.dialog = kit::aKNewDialog("Tableau Statistiques", 350, 350);
  kit::aKAddLabel(d.dialog, "Début", 10, 12);
  d.start = kit::aKAddTextBox(d.dialog, "",
                              std::string("Tirage Debut >1") + "< " + numText(static_cast<float>(drawCount - 1)),
                              90, 10, 200, 0);
  kit::aKAddLabel(d.dialog, "Fin", 10, 47);
  d.end = kit::aKAddTextBox(d.dialog, "", "Tirage Fin <= " + numText(static_cast<float>(drawCount)), 90, 45, 200,
                            0);
  kit::aKAddLabel(d.dialog, "Ordre", 10, 80);
  // Both radio buttons belong to group 1, the group statsTable reads. The chosen caption itself
  // goes to sortStatsRows, so "Décroissant" must stay spelled as it is compared there.
  d.ascending = kit::aKAddRadioButton(d.dialog, "Croissant", 120, 80, 1, true);
  d.descending = kit::aKAddRadioButton(d.dialog, "Décroissant", 220, 80, 1, false);
  // "Numéro" and "Ecarts" are also the sort keys by their text. "Nbre Sorties" and the untouched
  // caption match neither and sort by outings.
  d.sortKey = kit::aKAddDropDown(d.dialog, "Trier par ", "Numéro,Nbre Sorties,Ecarts", 25, 130);
  d.validate = kit::aKAddButton(d.dialog, "Valider", 160, 300);
  d.exit = kit::aKAddButton(d.dialog, "Sortir", 10, 300);
  return d;
}

void primeStudy(Numidor& n) { classStudy(n, NumberClass::prime); }
void evenStudy(Numidor& n) { classStudy(n, NumberClass::even); }
void oddStudy(Numidor& n) { classStudy(n, NumberClass::odd); }
void lowStudy(Numidor& n) { classStudy(n, NumberClass::low); }
void highStudy(Numidor& n) { classStudy(n, NumberClass::high); }

void hotWarmCold(Numidor& n) {
  // Set before the page is built. There is no length check here, unlike the other studies: a
  // single draw already gives a page.
  n.refDraw = static_cast<float>(n.history.drawCount);
  showPage(n, reportWidth, reportHeight, "Statistiques nombres C.T.F", hotWarmColdPage(n.history, n.game));
}

void weightStats(Numidor& n) {
  const char* title = "Statistiques Poids Combinaison";
  if (!longEnough(n, title, weightTableDraws)) return;
  showPage(n, reportWidth, reportHeight, title, weightPage(n.history, n.game));
}

void statsTable(Numidor& n) {
  const int count = n.history.drawCount;
  while (true) {
    const StatsDialog d = makeStatsDialog(count);
    // Leaving the dialog returns before anything in the state has changed.
    if (runDialogLoop(d.dialog, d.validate, d.exit) == DialogEnd::cancelled) return;
    const std::optional<StatsInterval> interval =
        statsInterval(boxValue(kit::kTextBox, d.start), boxValue(kit::kTextBox, d.end), count);
    const std::string key = kit::aKGetValue(kit::kDropDown, d.sortKey);
    const std::string order = kit::aKRadioGroupValue(d.dialog, 1);
    // Draws out of range: the dialog again, empty.
    if (!interval) continue;
    // The interval is stored only once it is valid, with empty boxes already replaced: for 150
    // draws and both boxes empty it becomes 1 and 150.
    n.intervalStart = interval->first;
    n.intervalEnd = interval->last;
    pause(n, 1);
    // Removes what the dialog left on the screen before the page is shown.
    gfx::clear(gfx::rgb(0, 0, 0));
    gfx::setAutoRefresh(true);
    // The rows are computed in number order; key and order only matter for the sorting afterwards.
    const std::vector<StatsRow> rows = statsRows(n.history, n.game, toInt(interval->first), toInt(interval->last));
    showPage(n, 1000, 800, "Tableau des Statistiques", statsTablePage(sortStatsRows(rows, key, order)));
    return;
  }
}

}  // namespace numidor::stats
