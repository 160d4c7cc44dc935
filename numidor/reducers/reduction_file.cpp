// Reduction systems: the file reader and the pages.
#include "numidor/reducers/reduction_file.h"

#include <cmath>

#include "common/atomic_file.h"
#include "common/encoding.h"
#include "common/items.h"
#include "common/names.h"
#include "common/num_text.h"
#include "numidor/core/report.h"

namespace numidor::reducers {

namespace {

// Turns the bytes of a reduction file into 25 checked systems and a system into an HTML page.
// loadReductionFile picks the name from the guarantee, reads the whole file and passes the bytes
// to readReductionFile, which takes the sections in order of size and stops at the first value
// that does not fit. reductionPage relies on those checks: it uses each position as an index into
// the selection without testing it again.
bool isWhole(float v) { return std::floor(v) == v; }

std::string sizeText(int n) { return std::to_string(n) + " numéros"; }

Status fileError(ErrorKind kind, const std::string& fileName, int size, const std::string& what) {
  return errorStatus(kind, "Le fichier " + fileName + ", système pour " + sizeText(size) + " : " + what);
}

// The head, title and summary lines shared by both pages.
std::string pageStart(const ReductionSystem& s) {
  std::string page = reportHead(PageHead::report) + pageTitle("SYSTEMES REDUCTEURS");
  // numText puts a blank before a positive number, so the text before it needs none: "pour" and 8
  // give "pour 8".
  page += "Résultats d'une réduction de mises pour" + numText(s.played) + " numéros joués" + "<br>";
  page += "Nombre de combinaisons totales" + numText(s.total) + "<br>";
  page += "Nombre de combinaisons réduites" + numText(s.reduced) + "<br>";
  page += "Garantie de " + s.guarantee + " en combinaisons de " + numText(s.comboSize) + " numéros" + "<br> ";
  page += "<br> ";
  page += "<br> ";
  page += " LISTES DES COMBINAISONS <br> ";
  return page;
}

}  // namespace

std::string reductionFileName(float hits, float drawn) {
  // The range test also makes the casts below exact. The pair (4, 3) fails because 3 of the drawn
  // numbers cannot hold 4 hits.
  const bool known = isWhole(hits) && isWhole(drawn) && hits >= 2 && hits <= 4 && drawn >= hits && drawn <= 5;
  if (!known) return "ga_5_2_2";
  return "ga_5_" + std::to_string(static_cast<int>(hits)) + "_" + std::to_string(static_cast<int>(drawn));
}

Status readReductionFile(const std::string& bytes, ReductionFile& file, const std::string& fileName) {
  ItemReader in(bytes, ItemPolicy::numidor);
  for (int size = smallestSelection; size <= largestSelection; ++size) {
    ReductionSystem& s = file.systems[static_cast<std::size_t>(size)];
    // Combinations are appended below, so a system left from an earlier read must be emptied
    // first.
    s = ReductionSystem{};
    s.comboSize = in.readSingle();
    s.played = in.readSingle();
    s.total = in.readSingle();
    s.reduced = in.readSingle();
    s.guarantee = cp1252ToUtf8(in.readText());
    // Comes before the range checks so that a cut file is reported as ended, not as holding a bad
    // count.
    if (in.pastEnd()) return fileError(ErrorKind::pastEnd, fileName, size, "le fichier s'arrête avant.");
    if (!isWhole(s.played) || s.played < 1 || s.played > playedCapacity) {
      return fileError(ErrorKind::badData, fileName, size, "le nombre de numéros joués" + numText(s.played) +
                                                               " n'est pas entre 1 et 50.");
    }
    // The tables hold at most comboCapacity combinations a system.
    if (!isWhole(s.reduced) || s.reduced < 0 || s.reduced > comboCapacity) {
      return fileError(ErrorKind::capacity, fileName, size,
                       "le nombre de combinaisons" + numText(s.reduced) + " n'est pas entre 0 et 10000.");
    }
    const int count = static_cast<int>(s.reduced);
    s.combos.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
      std::array<int, 5> combo{};
      for (int& position : combo) {
        const float v = in.readSingle();
        // Tested at each position, so the message names the combination where the bytes ran out.
        if (in.pastEnd()) {
          return fileError(ErrorKind::pastEnd, fileName, size,
                           "le fichier s'arrête dans la combinaison" + numText(static_cast<float>(i)) + ".");
        }
        // A position outside the selection would stand for a number the
        // player never ticked.
        if (!isWhole(v) || v < 1 || v > s.played) {
          return fileError(ErrorKind::badData, fileName, size,
                           "la combinaison" + numText(static_cast<float>(i)) + " contient la position" +
                               numText(v) + " hors de la sélection.");
        }
        position = static_cast<int>(v);
      }
      // Reached only when all five positions passed, so a failed read leaves no partial
      // combination behind.
      s.combos.push_back(combo);
    }
  }
  // Reading ends with the section for 30; bytes after it are not looked at.
  return okStatus();
}

Status loadReductionFile(const std::filesystem::path& folder, float hits, float drawn, ReductionFile& file) {
  const std::string name = reductionFileName(hits, drawn);
  const std::optional<std::string> bytes = readWholeFile(resolveName(folder, name));
  if (!bytes) return errorStatus(ErrorKind::fileNotFound, "Le fichier " + name + " est introuvable.");
  return readReductionFile(*bytes, file, name);
}

std::string reductionPage(const ReductionSystem& system, const std::vector<int>* selection) {
  std::string page = pageStart(system);
  for (const std::array<int, 5>& combo : system.combos) {
    std::string line;
    for (int position : combo) {
      // Position 1 is the first number of the selection. With 3 7 12 18 25 33 41 49, the
      // combination 1 2 3 4 8 becomes 3 7 12 18 49. A selection shorter than `played` can make
      // at() throw.
      const int value =
          selection == nullptr ? position : selection->at(static_cast<std::size_t>(position - 1));
      line += numText(static_cast<float>(value)) + " . ";
    }
    // Drops the blank after the last dot; five positions were added, so the line is not empty.
    line.pop_back();
    page += line + "<br>";
  }
  page += "<br>";
  page += "<br>";
  return page;
}

}  // namespace numidor::reducers
