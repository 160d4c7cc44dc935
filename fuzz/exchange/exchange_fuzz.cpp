// The readers of the exchange files on any bytes: "Varpass" in its three
// layouts, "listepass", "intervalle", "cb_pre" and the list files. The first
// byte picks the reader and its size (list entries of 0 to 15 numbers); the
// rest is the file. What a reader accepts and its writer can write again
// must read back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/exchange.h"
#include "fuzz/fuzz_check.h"

namespace {

using namespace numidor;
using fuzz::check;

// numidor writes 7 significant digits: whole values up to 9999999 survive.
bool numidorKeeps(int32_t v) { return v >= -9999999 && v <= 9999999; }

void varpass(const std::string& bytes, CalcParamsLayout layout) {
  CalcParams p;
  const Status s = parseCalcParams(bytes, layout, p);
  if (!s) return;
  const int32_t values[] = {p.rangeStart,  p.presenceRank,     p.rangeEnd,   p.lookBack,
                            p.poolSize,    p.comboSize,        p.searchDepth, p.reuseFlag,
                            p.pairgapChoice, p.flags.isEuro2004, p.flags.isEuro,
                            p.flags.isSuperloto, p.flags.isLotoOnly};
  for (int32_t v : values) {
    if (!numidorKeeps(v)) return;
  }
  CalcParams again;
  check(parseCalcParams(formatCalcParams(p, layout), layout, again).ok(), "Varpass written does not read");
  check(again == p, "Varpass does not read back");
}

void listepass(const std::string& bytes) {
  ViewerParams p;
  if (!parseViewerParams(bytes, p)) return;
  // A name the reader could not give back as one item is not written again.
  if (p.listName.empty() || p.listName.find_first_of("\" \t") == 0) return;
  if (p.listName.find_first_of(",\r\n") != std::string::npos) return;
  ViewerParams again;
  check(parseViewerParams(formatViewerParams(p, NumberStyle::calculator), again).ok(),
        "listepass written does not read");
  check(again == p, "listepass does not read back");
}

void presence(const std::string& bytes, int comboSize) {
  PresenceResult r;
  if (!parsePresenceResult(bytes, comboSize, r)) return;
  check(static_cast<int>(r.combo.size()) == comboSize, "cb_pre count");
}

void list(const std::string& bytes, int entrySize) {
  ComboListFile l;
  const Status s = parseComboList(bytes, "Listes/fuzz", entrySize, l, 64);
  check(l.entries.size() <= 64, "list past its capacity");
  for (const ComboListEntry& e : l.entries) {
    check(static_cast<int>(e.numbers.size()) == entrySize, "list entry size");
  }
  if (!s) return;
  // An entry's values are written each after its own blank, a negative one
  // after nothing (" 3 4-2"): the calculators never write one.
  for (const ComboListEntry& e : l.entries) {
    if (e.score < 0) return;
    for (int32_t n : e.numbers) {
      if (n < 0) return;
    }
  }
  // The run time is written with 16 digits and need not come back exactly.
  ComboListFile again;
  check(parseComboList(formatComboList(l), "Listes/fuzz", entrySize, again, 64).ok(),
        "list written does not read");
  again.runSeconds = l.runSeconds;
  check(again == l, "list does not read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const int which = data[0] % 8;
  const int entrySize = (data[0] / 8) % 16;
  switch (which) {
    case 0:
      varpass(bytes, CalcParamsLayout::combo);
      break;
    case 1:
      varpass(bytes, CalcParamsLayout::gapgain);
      break;
    case 2:
      varpass(bytes, CalcParamsLayout::pairgap);
      break;
    case 3:
      listepass(bytes);
      break;
    case 4: {
      float status = 0;
      parseIntervalStatus(bytes, status);
      break;
    }
    case 5:
      presence(bytes, entrySize);
      break;
    default:
      list(bytes, entrySize);
      break;
  }
  return 0;
}
