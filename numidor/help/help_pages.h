// The help pages of the menus: one static page per "Aide" item, shown in an
// 800 x 600 HtmlBox. Nothing on them depends on the game or the draws.
#pragma once

#include <string>

#include "numidor/core/state.h"

namespace numidor::help {

enum class HelpTopic { database, stats, forecasts, reducers, comboTests, lists };

// The page of a topic and the title of its box.
std::string helpPage(HelpTopic topic);
const char* helpBoxTitle(HelpTopic topic);

// Waits one second, shows the page and returns to the menu loop.
void showHelp(Numidor& n, HelpTopic topic);

void databaseHelp(Numidor& n);    // 101 "Aide..."
void statsHelp(Numidor& n);       // 201 "Aide"
void forecastHelp(Numidor& n);    // 315 "Aide"
void reducerHelp(Numidor& n);     // 501 "Aide"
void comboTestHelp(Numidor& n);   // 605 "Aide"
void listHelp(Numidor& n);        // 701 "Aide"

}  // namespace numidor::help
