// Shared by the menu bar's tests: numidor's own menu list, a fixture that
// builds a bar on an off-screen raster context, and pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "numidor/widgets/menu_bar.h"

namespace numidor::menu_test {

// numidor's menu definition texts, as the program hands them to menuBuild.
inline const std::vector<std::string>& numidorMenus() {
  static const std::vector<std::string> list = {
      "B. de données", "Aide...", "Euromillion", "Euromillion2004", "Loto", "Loto+Superloto",
      "Téléchargement bases de données ", "Sauvegarde bases de données", "Mise à jour manuelle",
      "Modification d'un tirage existant", "Modification DATE d'un tirage existant",
      "Suppression dernier tirage", "Sortie de Numidor", "*",
      "Stats.", "Aide", "Septaines", "Dizaines", "Finales", "Formes", "Nombre de Sorties", "Ecarts",
      "Etude de Numéro ", "Numéros Consécutifs", "Nombres Premiers", "Nombres Pairs", "Nombres Impairs",
      "Chauds Tièdes Froids", "Poids", "Nombres Bas", "Nombres Hauts", "Cycles de sorties",
      "Tableau des Annoncés", "Tableau des Sympathies", "Tableau des Statistiques", "*",
      "Pronos.", "Réglages", "Pronostics..1", "Pronostics..2", "Pronostics..3", "Pronostics..4",
      "Pronostics..5", "Pronostics..6", "Pronostics..7", "Comparaison des pronostics",
      "Pronostics Sélection", "Ecarts gains des duos et triplets", "Synthese", " Loi binomiale-Bernoulli",
      "Calcul meilleure période", "Aide", "*",
      "Combinaisons", " Ecarts-Gains", "Présence gains", "Meilleures Combinaisons",
      "Combinaisons en retard", "*",
      "Sys. Réducteurs", "Aide", "Accès Systèmes", "*",
      "Tests de Cb", "Combinaison à tester", "Test de Cb à partir des écarts",
      "Test groupe de combinaison", "Recherche de similitudes entre tirages", "Aide", "*",
      "Listes", "Aide", "Affichage d'un tirage", "liste  des tirages", "Liste des écarts sortis",
      "Liste des classements sortis", "Tableau des sorties", "*",
      "!"};
  return list;
}

inline const gfx::Color kScreenBlue = gfx::rgb(50, 100, 200);

inline std::vector<gfx::Color> pixelsOf(gfx::ImageId image) {
  const int w = gfx::imageWidth(image);
  const int h = gfx::imageHeight(image);
  std::vector<gfx::Color> out(std::size_t(w) * std::size_t(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) out[std::size_t(y) * std::size_t(w) + std::size_t(x)] = gfx::getPixel(image, x, y);
  }
  return out;
}

// True when `image` is shown pixel for pixel at (x, y) of `screen`, where
// the screen has those pixels and `skip(i, j)` does not leave them out.
inline bool shows(gfx::ImageId screen, int x, int y, gfx::ImageId image,
                  const std::function<bool(int, int)>& skip = {}) {
  const int w = gfx::imageWidth(image);
  const int h = gfx::imageHeight(image);
  if (w <= 0 || h <= 0) return false;
  const int sw = gfx::imageWidth(screen);
  const int sh = gfx::imageHeight(screen);
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      if (x + i < 0 || y + j < 0 || x + i >= sw || y + j >= sh) continue;
      if (skip && skip(i, j)) continue;
      if (gfx::getPixel(screen, x + i, y + j) != gfx::getPixel(image, i, j)) return false;
    }
  }
  return true;
}

// What the passes must keep true after every step.
inline void expectInvariants(const MenuBar& bar) {
  const MenuState& s = bar.menuState;
  if (s.dropOpen != 0) {
    EXPECT_NE(s.currentMenu, 0);
    EXPECT_EQ(s.currentMenu, s.previousMenu);
  }
  if (s.active != 0) {
    EXPECT_GE(s.currentMenu, 1);
    EXPECT_LE(s.currentMenu, bar.menuItems.menuCount);
  }
  EXPECT_EQ(s.currentItem, s.previousItem);
  if (s.currentItem != 0) {
    EXPECT_NE(s.dropOpen, 0);
    EXPECT_LE(s.currentItem, bar.menuItems.at(s.currentMenu, 0).number % 100);
  }
}

class MenuFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    context = gfx::createContext();
    bar.runtimeError = [this](int number, const std::string& message) { errors.emplace_back(number, message); };
  }
  void TearDown() override { gfx::destroyContext(context); }

  // A start-up screen of the given size, cleared to numidor's blue, as the
  // destination and source.
  gfx::ImageId newScreen(int width, int height) {
    const gfx::ImageId image = gfx::createImage(width, height);
    gfx::setDestination(image);
    gfx::setSource(image);
    gfx::clear(kScreenBlue);
    return image;
  }

  // Builds `list` on a 1040 x 580 start-up screen after `configure` has given
  // its settings.
  void build(const std::vector<std::string>& list, const std::function<void(MenuBar&)>& configure) {
    startupScreen = newScreen(1040, 580);
    bar.menuDefinitions = list;
    configure(bar);
    menuBuild(bar);
  }

  // numidor's own settings calls, in the program's order.
  static void numidorSettings(MenuBar& b) {
    menuSetFont(b, "segoeui.ttf", 16);
    menuSetTextOffsetY(b, -1);
    menuSetUnderlineOffset(b, 1);
    menuSetStyle(b, 0, -1, -1, -1);
    menuSetDropMargin(b, 10);
    menuSetTextPadding(b, 30);
  }

  // numidor's bar shown on a new 1200 x 620 main screen.
  void showNumidorBar() {
    build(numidorMenus(), numidorSettings);
    screen = newScreen(1200, 620);
    menuShow(bar);
  }

  // One call of menuCheck after queueing mouse events.
  std::int16_t mouse(std::initializer_list<gfx::MouseEvent> events, std::int16_t keyboard = -1) {
    for (const gfx::MouseEvent& e : events) gfx::postMouseEvent(e);
    const std::int16_t code = menuCheck(bar, keyboard);
    expectInvariants(bar);
    return code;
  }
  std::int16_t moveTo(int x, int y) { return mouse({{x, y, 0}}); }
  std::int16_t clickAt(int x, int y) { return mouse({{x, y, 1}, {x, y, 0}}); }

  // One call of menuCheck after queueing key codes.
  std::int16_t keys(std::initializer_list<int> codes) {
    for (int code : codes) gfx::postKey(code);
    const std::int16_t result = menuCheck(bar, -1);
    expectInvariants(bar);
    return result;
  }

  const MenuItem& titleOf(int menu) const { return bar.menuItems.at(menu, 0); }
  const MenuItem& itemOf(int menu, int item) const { return bar.menuItems.at(menu, item); }
  int dropTop() const { return bar.menuState.barHeight + bar.menuState.dropGap; }
  // Centre of a title on the bar, and of an item in its open drop-down.
  int titleX(int menu) const { return titleOf(menu).x + titleOf(menu).width / 2; }
  int titleY() const { return bar.menuState.barHeight / 2; }
  int itemY(int menu, int item) const { return dropTop() + itemOf(menu, item).y + bar.menuState.barHeight / 2; }

  gfx::Context* context = nullptr;
  MenuBar bar;
  gfx::ImageId startupScreen = 0;
  gfx::ImageId screen = 0;
  std::vector<std::pair<int, std::string>> errors;
};

}  // namespace numidor::menu_test
