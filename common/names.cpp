/*
 * Finds the real spelling of a relative path by looking each component up in the folder resolved
 * so far. resolveName extends its result one component at a time, so a corrected folder name is
 * the one searched for the next component. It reads the file system but creates nothing.
 */
#include "common/names.h"

#include <string>

namespace numidor {
namespace {

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

std::filesystem::path resolveName(const std::filesystem::path& folder, std::string_view name) {
  std::filesystem::path result = folder;
  std::filesystem::path rest(std::string{name});
  for (const auto& part : rest) {
    const std::string wanted = part.string();
    if (wanted.empty() || wanted == "." || wanted == "..") {
      result /= part;
      continue;
    }
    std::error_code ec;
    // An empty folder is listed as ".", while the result itself stays without that prefix.
    const std::filesystem::path base = result.empty() ? std::filesystem::path(".") : result;
    std::string chosen = wanted;
    if (!std::filesystem::exists(base / part, ec)) {
      // If the folder cannot be opened, ec keeps the loop from running and the name stays as
      // given.
      std::filesystem::directory_iterator it(base, ec), end;
      std::string best;
      for (; !ec && it != end; it.increment(ec)) {
        const std::string found = it->path().filename().string();
        // Several matches: take the first in byte order, so the choice does
        // not depend on the order the folder lists them.
        if (sameNameIgnoringCase(found, wanted) && (best.empty() || found < best)) best = found;
      }
      if (!best.empty()) chosen = best;
    }
    result /= chosen;
  }
  return result;
}

}  // namespace numidor
