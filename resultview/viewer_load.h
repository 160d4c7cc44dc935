// resultview's start-up reading: "listepass", the draws of the game its flags name and the list
// it names, all from the program folder and all before any window exists. A missing or short
// file reads as empty: the viewer still opens, with what could be read.
#pragma once

#include <filesystem>

#include "common/exchange.h"
#include "common/status.h"
#include "resultview/viewer_model.h"

struct ViewerLoad {
  numidor::ViewerParams params;  // as "listepass" gave them
  ViewerData data;
  numidor::Status status;        // the first problem met; what was read stays
};

// The list name must stay inside the program folder: no absolute name, no "..".
bool isListNameInside(const std::string& listName);

ViewerLoad loadViewer(const std::filesystem::path& folder);
