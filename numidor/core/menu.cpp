// Menu definition and dispatch table.
#include "numidor/core/menu.h"

#include "numidor/core/draw_database.h"
#include "numidor/core/game_choice.h"
#include "numidor/stats/stats_sections.h"

namespace numidor {

void sectionNotBuilt(Numidor&) {}

const std::vector<std::string>& menuTitles() {
  static const std::vector<std::string> titles = {
      "B. de données", "Stats.", "Pronos.", "Combinaisons", "Sys. Réducteurs", "Tests de Cb", "Listes"};
  return titles;
}

const std::vector<MenuEntry>& menuEntries() {
  static const std::vector<MenuEntry> entries = {
      {101, "Aide...", sectionNotBuilt},
      {102, "Euromillion", [](Numidor& n) { chooseGame(n, Game::euro); }},
      {103, "Euromillion2004", [](Numidor& n) { chooseGame(n, Game::euro2004); }},
      {104, "Loto", [](Numidor& n) { chooseGame(n, Game::loto); }},
      {105, "Loto+Superloto", [](Numidor& n) { chooseGame(n, Game::superloto); }},
      {106, "Téléchargement bases de données ", downloadDraws},
      {107, "Sauvegarde bases de données", saveDraws},
      {108, "Mise à jour manuelle", sectionNotBuilt},
      {109, "Modification d'un tirage existant", sectionNotBuilt},
      {110, "Modification DATE d'un tirage existant", sectionNotBuilt},
      {111, "Suppression dernier tirage", deleteLastDraw},
      {quitCode, "Sortie de Numidor", nullptr},

      {201, "Aide", sectionNotBuilt},
      {202, "Septaines", septaineStats},
      {203, "Dizaines", dizaineStats},
      {204, "Finales", finaleStats},
      {205, "Formes", formStats},
      {206, "Nombre de Sorties", outingStats},
      {207, "Ecarts", gapStats},
      {208, "Etude de Numéro ", numberStudy},
      {209, "Numéros Consécutifs", consecutiveTriples},
      {210, "Nombres Premiers", sectionNotBuilt},
      {211, "Nombres Pairs", sectionNotBuilt},
      {212, "Nombres Impairs", sectionNotBuilt},
      {213, "Chauds Tièdes Froids", sectionNotBuilt},
      {214, "Poids", sectionNotBuilt},
      {215, "Nombres Bas", sectionNotBuilt},
      {216, "Nombres Hauts", sectionNotBuilt},
      {217, "Cycles de sorties", outingCycles},
      {218, "Tableau des Annoncés", announceTable},
      {219, "Tableau des Sympathies", sympathyTable},
      {220, "Tableau des Statistiques", sectionNotBuilt},

      {301, "Réglages", sectionNotBuilt},
      {302, "Pronostics..1", sectionNotBuilt},
      {303, "Pronostics..2", sectionNotBuilt},
      {304, "Pronostics..3", sectionNotBuilt},
      {305, "Pronostics..4", sectionNotBuilt},
      {306, "Pronostics..5", sectionNotBuilt},
      {307, "Pronostics..6", sectionNotBuilt},
      {308, "Pronostics..7", sectionNotBuilt},
      {309, "Comparaison des pronostics", sectionNotBuilt},
      {310, "Pronostics Sélection", sectionNotBuilt},
      {311, "Ecarts gains des duos et triplets", sectionNotBuilt},
      {312, "Synthese", sectionNotBuilt},
      {313, " Loi binomiale-Bernoulli", sectionNotBuilt},
      {314, "Calcul meilleure période", sectionNotBuilt},
      {315, "Aide", sectionNotBuilt},

      {401, " Ecarts-Gains", sectionNotBuilt},
      {402, "Présence gains", sectionNotBuilt},
      {403, "Meilleures Combinaisons", sectionNotBuilt},
      {404, "Combinaisons en retard", sectionNotBuilt},

      {501, "Aide", sectionNotBuilt},
      {502, "Accès Systèmes", sectionNotBuilt},

      {601, "Combinaison à tester", sectionNotBuilt},
      {602, "Test de Cb à partir des écarts", sectionNotBuilt},
      {603, "Test groupe de combinaison", sectionNotBuilt},
      {604, "Recherche de similitudes entre tirages", sectionNotBuilt},
      {605, "Aide", sectionNotBuilt},

      {701, "Aide", sectionNotBuilt},
      {702, "Affichage d'un tirage", sectionNotBuilt},
      {703, "liste  des tirages", sectionNotBuilt},
      {704, "Liste des écarts sortis", sectionNotBuilt},
      {705, "Liste des classements sortis", sectionNotBuilt},
      {706, "Tableau des sorties", sectionNotBuilt},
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
