// Exchanged file names, matched without regard to letter case.
//
// The programs spell some exchanged names differently ("Intervalle" and
// "intervalle"; pairgap's lists "Ecart_gain_tripletsEuro..." and
// "Ecart_gain_TripletsEuro..."). Every read and every write of such a file
// goes through resolveName, so a file is found whatever its case and a write
// replaces the existing file instead of adding a second one.
#pragma once

#include <filesystem>
#include <string_view>

namespace numidor {

// Resolves a relative name ("Intervalle", "Listes/Ecart_gain_Duoseuro_2_2.txt")
// under folder, component by component. Each component that names an
// existing entry ignoring ASCII letter case is replaced by that entry's real
// name (an exact match wins when several differ only by case); components
// that match nothing are kept as given. The result is folder / the resolved
// name, usable for reading and for writing.
std::filesystem::path resolveName(const std::filesystem::path& folder,
                                  std::string_view name);

// ASCII letter case ignored.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace numidor
