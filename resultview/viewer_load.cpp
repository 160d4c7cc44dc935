#include "resultview/viewer_load.h"

#include <algorithm>
#include <climits>

#include "common/draw_file.h"

bool isListNameInside(const std::string& listName) {
  const std::filesystem::path name(listName);
  if (name.empty() || name.has_root_path()) return false;
  for (const auto& part : name) {
    if (part == "..") return false;
  }
  return true;
}

ViewerLoad loadViewer(const std::filesystem::path& folder) {
  ViewerLoad load;
  auto keepFirst = [&load](const numidor::Status& status) {
    if (load.status.ok() && !status.ok()) load.status = status;
  };

  keepFirst(numidor::readViewerParams(folder, load.params));
  load.data.entrySize = load.params.entrySize;

  const numidor::CalcDrawHistory history =
      numidor::loadCalcDraws(load.params.flags, numidor::CalcLoaderVariant::resultview, folder);
  keepFirst(history.status);
  // Only the five main numbers of each draw are compared; the chance number and stars never are.
  load.data.draws.reserve(static_cast<std::size_t>(std::max(history.drawCount, 0)));
  for (int i = 1; i <= history.drawCount; ++i) {
    const auto& row = history.drawNumbers[static_cast<std::size_t>(i)];
    load.data.draws.push_back({row[1], row[2], row[3], row[4], row[5]});
  }

  if (load.params.listName.empty()) return load;  // an empty name opens no list
  if (!isListNameInside(load.params.listName)) {
    keepFirst(numidor::errorStatus(numidor::ErrorKind::badData,
                                   "La liste " + load.params.listName +
                                       " est hors du dossier du programme : elle n'est pas lue."));
    return load;
  }
  // The list is as long as its file: no table of fixed size to overflow.
  numidor::ComboListFile list;
  keepFirst(numidor::readComboList(folder, load.params.listName, load.params.entrySize, list,
                                   INT_MAX));
  load.data.entries = std::move(list.entries);
  return load;
}
