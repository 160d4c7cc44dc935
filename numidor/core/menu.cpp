// Menu definition and dispatch table.
#include "numidor/core/menu.h"

#include "numidor/combinations/launchers.h"
#include "numidor/combotests/combotests_sections.h"
#include "numidor/combotests/reduction_systems.h"
#include "numidor/combotests/similarity_search.h"
#include "numidor/core/draw_database.h"
#include "numidor/core/game_choice.h"
#include "numidor/database/draw_entry.h"
#include "numidor/help/help_pages.h"
#include "numidor/lists/draw_lists.h"
#include "numidor/forecasts/forecast_family.h"
#include "numidor/forecasts/forecast_sections.h"
#include "numidor/stats/stats_sections.h"
#include "numidor/stats/stats_sections2.h"

namespace numidor {

const std::vector<std::string>& menuTitles() {
  static const std::vector<std::string> titles = {
      "B. de données", "Stats.", "Pronos.", "Combinaisons", "Sys. Réducteurs", "Tests de Cb", "Listes"};
  return titles;
}

const std::vector<MenuEntry>& menuEntries() {
  static const std::vector<MenuEntry> entries = {
      {101, "Aide...", databaseHelp},
      {102, "Euromillion", [](Numidor& n) { chooseGame(n, Game::euro); }},
      {103, "Euromillion2004", [](Numidor& n) { chooseGame(n, Game::euro2004); }},
      {104, "Loto", [](Numidor& n) { chooseGame(n, Game::loto); }},
      {105, "Loto+Superloto", [](Numidor& n) { chooseGame(n, Game::superloto); }},
      {106, "Téléchargement bases de données ", downloadDraws},
      {107, "Sauvegarde bases de données", saveDraws},
      {108, "Mise à jour manuelle", manualEntry},
      {109, "Modification d'un tirage existant", drawModification},
      {110, "Modification DATE d'un tirage existant", dateModification},
      {111, "Suppression dernier tirage", deleteLastDraw},
      {quitCode, "Sortie de Numidor", nullptr},

      {201, "Aide", statsHelp},
      {202, "Septaines", septaineStats},
      {203, "Dizaines", dizaineStats},
      {204, "Finales", finaleStats},
      {205, "Formes", formStats},
      {206, "Nombre de Sorties", outingStats},
      {207, "Ecarts", gapStats},
      {208, "Etude de Numéro ", numberStudy},
      {209, "Numéros Consécutifs", consecutiveTriples},
      {210, "Nombres Premiers", primeStudy},
      {211, "Nombres Pairs", evenStudy},
      {212, "Nombres Impairs", oddStudy},
      {213, "Chauds Tièdes Froids", hotWarmCold},
      {214, "Poids", weightStats},
      {215, "Nombres Bas", lowStudy},
      {216, "Nombres Hauts", highStudy},
      {217, "Cycles de sorties", outingCycles},
      {218, "Tableau des Annoncés", announceTable},
      {219, "Tableau des Sympathies", sympathyTable},
      {220, "Tableau des Statistiques", statsTable},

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
      {311, "Ecarts gains des duos et triplets", pairGapLauncher},
      {312, "Synthese", forecasts::synthesis},
      {313, " Loi binomiale-Bernoulli", forecasts::forecastBernoulli},
      {314, "Calcul meilleure période", forecasts::bestPeriodSearch},
      {315, "Aide", forecastHelp},

      {401, " Ecarts-Gains", gapGainLauncher},
      {402, "Présence gains", presenceLauncher},
      {403, "Meilleures Combinaisons", bestComboLauncher},
      {404, "Combinaisons en retard", lateComboLauncher},

      {501, "Aide", reducerHelp},
      {502, "Accès Systèmes", reductionSystems},

      {601, "Combinaison à tester", combinationTest},
      {602, "Test de Cb à partir des écarts", gapTest},
      {603, "Test groupe de combinaison", groupTest},
      {604, "Recherche de similitudes entre tirages", similaritySearch},
      {605, "Aide", comboTestHelp},

      {701, "Aide", listHelp},
      {702, "Affichage d'un tirage", drawShow},
      {703, "liste  des tirages", drawList},
      {704, "Liste des écarts sortis", gapList},
      {705, "Liste des classements sortis", rankList},
      {706, "Tableau des sorties", outputTable},
  };
  return entries;
}

std::vector<std::string> menuDefinition() {
  std::vector<std::string> list;
  int menu = 0;
  for (const MenuEntry& e : menuEntries()) {
    const int m = e.code / 100;
    if (m != menu) {
      if (menu != 0) list.emplace_back("*");
      menu = m;
      list.push_back(menuTitles().at(std::size_t(m - 1)));
    }
    list.emplace_back(e.item);
  }
  list.emplace_back("*");
  list.emplace_back("!");
  return list;
}

Section sectionFor(std::int16_t code) {
  for (const MenuEntry& e : menuEntries()) {
    if (e.code == code) return e.section;
  }
  return nullptr;
}

}  // namespace numidor
