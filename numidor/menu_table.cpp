// numidor's menu: the seven titles and every item with its code and
// section. It sits above the sections so the menu loop below needs none.
#include "numidor/menu_table.h"

#include "numidor/combinations/launchers.h"
#include "numidor/combotests/combotests_sections.h"
#include "numidor/combotests/similarity_search.h"
#include "numidor/core/draw_database.h"
#include "numidor/core/game_choice.h"
#include "numidor/database/draw_entry.h"
#include "numidor/forecasts/forecast_family.h"
#include "numidor/forecasts/forecast_sections.h"
#include "numidor/help/help_pages.h"
#include "numidor/lists/draw_lists.h"
#include "numidor/reducers/reduction_systems.h"
#include "numidor/stats/stats_sections.h"
#include "numidor/stats/study_sections.h"

namespace numidor {

// Builds the one table that ties the menu bar to the sections: seven titles, then entries of a
// code, a label and a function taking the Numidor state. The main program hands the table to
// runNumidor, menuDefinition turns it into the flat list of titles and labels the bar expects, and
// sectionFor finds the function for a chosen code. Codes and positions must agree, since the bar
// numbers menus and items from 1 and a code is 100 times the menu plus the item. "Finales" is the
// fourth item of the second menu, hence 204. The table is const and holds no state of a running
// session.
const MenuTable& numidorMenu() {
  // A new item goes at the place its code gives it, and inserting one in the middle shifts the
  // codes of those after it in the same menu. The hundred only places an entry: 311 sits under
  // "Pronos." but runs a launcher of combinations. The four game items use lambdas because
  // chooseGame needs a second argument, while a section is called with the Numidor state alone.
  // The quit entry is the twelfth of its menu and has a null section, so a caller must handle that
  // code before calling anything. Labels keep their leading and trailing blanks, as the list is
  // compared text for text.
  static const MenuTable table = {
      {"B. de données", "Stats.", "Pronos.", "Combinaisons", "Sys. Réducteurs", "Tests de Cb", "Listes"},
      {
          {101, "Aide...", help::databaseHelp},
          {102, "Euromillion", [](Numidor& n) { chooseGame(n, Game::euro); }},
          {103, "Euromillion2004", [](Numidor& n) { chooseGame(n, Game::euro2004); }},
          {104, "Loto", [](Numidor& n) { chooseGame(n, Game::loto); }},
          {105, "Loto+Superloto", [](Numidor& n) { chooseGame(n, Game::superloto); }},
          {106, "Téléchargement bases de données ", downloadDraws},
          {107, "Sauvegarde bases de données", saveDraws},
          {108, "Mise à jour manuelle", database::manualEntry},
          {109, "Modification d'un tirage existant", database::drawModification},
          {110, "Modification DATE d'un tirage existant", database::dateModification},
          {111, "Suppression dernier tirage", deleteLastDraw},
          {quitCode, "Sortie de Numidor", nullptr},

          {201, "Aide", help::statsHelp},
          {202, "Septaines", stats::septaineStats},
          {203, "Dizaines", stats::dizaineStats},
          {204, "Finales", stats::finaleStats},
          {205, "Formes", stats::formStats},
          {206, "Nombre de Sorties", stats::outingStats},
          {207, "Ecarts", stats::gapStats},
          {208, "Etude de Numéro ", stats::numberStudy},
          {209, "Numéros Consécutifs", stats::consecutiveTriples},
          {210, "Nombres Premiers", stats::primeStudy},
          {211, "Nombres Pairs", stats::evenStudy},
          {212, "Nombres Impairs", stats::oddStudy},
          {213, "Chauds Tièdes Froids", stats::hotWarmCold},
          {214, "Poids", stats::weightStats},
          {215, "Nombres Bas", stats::lowStudy},
          {216, "Nombres Hauts", stats::highStudy},
          {217, "Cycles de sorties", stats::outingCycles},
          {218, "Tableau des Annoncés", stats::announceTable},
          {219, "Tableau des Sympathies", stats::sympathyTable},
          {220, "Tableau des Statistiques", stats::statsTable},

          {301, "Réglages", forecasts::forecastSettings},
          {302, "Pronostics..1", forecasts::forecastLateGaps},
          {303, "Pronostics..2", forecasts::forecastLateNumbers},
          {304, "Pronostics..3", forecasts::forecastFormNumbers},
          {305, "Pronostics..4", forecasts::forecastMixed},
          {306, "Pronostics..5", forecasts::forecastFormGaps},
          {307, "Pronostics..6", forecasts::forecastGapOrder},
          {308, "Pronostics..7", forecasts::forecastFrequencies},
          {309, "Comparaison des pronostics", forecasts::forecastComparison},
          {310, "Pronostics Sélection", forecasts::selectionForecast},
          {311, "Ecarts gains des duos et triplets", combinations::pairGapLauncher},
          {312, "Synthese", forecasts::synthesis},
          {313, " Loi binomiale-Bernoulli", forecasts::forecastBernoulli},
          {314, "Calcul meilleure période", forecasts::bestPeriodSearch},
          {315, "Aide", help::forecastHelp},

          {401, " Ecarts-Gains", combinations::gapGainLauncher},
          {402, "Présence gains", combinations::presenceLauncher},
          {403, "Meilleures Combinaisons", combinations::bestComboLauncher},
          {404, "Combinaisons en retard", combinations::lateComboLauncher},

          {501, "Aide", help::reducerHelp},
          {502, "Accès Systèmes", reducers::reductionSystems},

          {601, "Combinaison à tester", combotests::combinationTest},
          {602, "Test de Cb à partir des écarts", combotests::gapTest},
          {603, "Test groupe de combinaison", combotests::groupTest},
          {604, "Recherche de similitudes entre tirages", combotests::similaritySearch},
          {605, "Aide", help::comboTestHelp},

          {701, "Aide", help::listHelp},
          {702, "Affichage d'un tirage", lists::drawShow},
          {703, "liste  des tirages", lists::drawList},
          {704, "Liste des écarts sortis", lists::gapList},
          {705, "Liste des classements sortis", lists::rankList},
          {706, "Tableau des sorties", lists::outputTable},
      }};
  // The table is built on the first call and lives until the program ends, so callers may keep the
  // reference; later calls return the same object without building it again.
  return table;
}

}  // namespace numidor
