// Report pages: the heads every page starts with and the few markup habits
// the sections share. A page is built in Numidor::htmlText and shown with
// htmlBox. The fragments are the program's own texts, byte for byte (the
// report head leaves the body tag open and writes the colour "##040400").
#pragma once

#include <string>
#include <string_view>

#include "common/game.h"

namespace numidor {

enum class PageHead {
  report,   // most reports
  centred,  // a report whose body is centred
  help,     // help pages: the product line in another colour
  welcome,  // the welcome and opening pages
};

std::string reportHead(PageHead variant);

// "<p>" + title + "<br>".
std::string pageTitle(std::string_view title);

// The welcome page shown at start-up (800 x 600, "Autour de Numidor...").
std::string welcomePage();

// The opening page of a game (400 x 400, "Ouverture..."); empty for Game::none.
std::string openingPage(Game game);

}  // namespace numidor
