/*
 * Turns parameter sets, a status, a result and combination lists into small text files and back.
 * Format and parse functions work on bytes alone, while write and read functions add the folder,
 * resolve the name and do the file access. Values have no labels, so each writer and its parser
 * must keep the same order. A parser first resets its output, then draws items one after another
 * from an ItemReader and asks pastEnd afterwards, so a short file yields an error together with
 * the values read so far.
 */
#include "common/exchange.h"

#include <algorithm>
#include <optional>

#include "common/atomic_file.h"
#include "common/items.h"
#include "common/names.h"
#include "common/num_text.h"

namespace numidor {
namespace {

const char* crlf = "\r\n";

// Gives one value and its line end: 5 becomes " 5 \r\n" in the numidor style and " 5\r\n" in the
// calculator style. The numidor style goes through a float, which holds whole numbers exactly only
// up to 16777216.
std::string numberLine(long long value, NumberStyle style) {
  if (style == NumberStyle::numidor) return numField(static_cast<float>(value)) + crlf;
  return calcIntText(value) + crlf;
}

// The order here must match readFlags, as the four values are told apart by position alone.
void appendFlags(std::string& out, const GameFlags& f, NumberStyle style) {
  out += numberLine(f.isEuro2004, style);
  out += numberLine(f.isEuro, style);
  out += numberLine(f.isSuperloto, style);
  out += numberLine(f.isLotoOnly, style);
}

// Each readInt takes the next item, so the order of these statements is the order in the file.
GameFlags readFlags(ItemReader& r) {
  GameFlags f;
  f.isEuro2004 = r.readInt();
  f.isEuro = r.readInt();
  f.isSuperloto = r.readInt();
  f.isLotoOnly = r.readInt();
  return f;
}

Status missing(const std::string& name) {
  return errorStatus(ErrorKind::fileNotFound, "Fichier introuvable : " + name);
}

Status shortFile(const std::string& name) {
  return errorStatus(ErrorKind::pastEnd, "Le fichier " + name + " est incomplet.");
}

Status write(const std::filesystem::path& folder, std::string_view name, const std::string& bytes) {
  return writeFileAtomic(resolveName(folder, name), bytes);
}

// An empty optional is what the callers report through missing.
std::optional<std::string> read(const std::filesystem::path& folder, std::string_view name) {
  return readWholeFile(resolveName(folder, name));
}

}  // namespace

// ---- Varpass ----------------------------------------------------------------

std::string formatCalcParams(const CalcParams& p, CalcParamsLayout layout) {
  // The bytes do not record their layout, so writer and reader must agree on it. For pairgap with
  // rangeStart 1, choice 4 and flags 1 1 0 0 the lines hold 1, 4, 1, 1, 0, 0.
  const NumberStyle s = NumberStyle::numidor;
  std::string out = numberLine(p.rangeStart, s);
  switch (layout) {
    case CalcParamsLayout::combo:
      // This list and the one for gapgain must keep the order of the reads in parseCalcParams;
      // swapping two values would still parse without an error.
      for (int32_t v : {p.presenceRank, p.rangeEnd, p.poolSize, p.comboSize, p.searchDepth,
                        p.reuseFlag}) {
        out += numberLine(v, s);
      }
      break;
    case CalcParamsLayout::gapgain:
      for (int32_t v : {p.presenceRank, p.lookBack, p.poolSize, p.comboSize, p.searchDepth}) {
        out += numberLine(v, s);
      }
      break;
    case CalcParamsLayout::pairgap:
      out += numberLine(p.pairgapChoice, s);
      break;
  }
  appendFlags(out, p.flags, s);
  return out;
}

Status writeCalcParams(const std::filesystem::path& folder, const CalcParams& params,
                       CalcParamsLayout layout) {
  return write(folder, varpassName, formatCalcParams(params, layout));
}

Status readCalcParams(const std::filesystem::path& folder, CalcParamsLayout layout,
                      CalcParams& p) {
  // Clears the caller's old values before the file is tried, so a missing file leaves zeros and
  // not stale parameters.
  p = CalcParams{};
  auto bytes = read(folder, varpassName);
  if (!bytes) return missing(varpassName);
  return parseCalcParams(std::move(*bytes), layout, p);
}

Status parseCalcParams(std::string bytes, CalcParamsLayout layout, CalcParams& p) {
  // Repeated here because this function is also called directly on bytes.
  p = CalcParams{};
  ItemReader r(std::move(bytes), ItemPolicy::calculator);
  p.rangeStart = r.readInt();
  switch (layout) {
    case CalcParamsLayout::combo:
      p.presenceRank = r.readInt();
      p.rangeEnd = r.readInt();
      p.poolSize = r.readInt();
      p.comboSize = r.readInt();
      p.searchDepth = r.readInt();
      p.reuseFlag = r.readInt();
      break;
    case CalcParamsLayout::gapgain:
      p.presenceRank = r.readInt();
      p.lookBack = r.readInt();
      p.poolSize = r.readInt();
      p.comboSize = r.readInt();
      p.searchDepth = r.readInt();
      break;
    case CalcParamsLayout::pairgap:
      p.pairgapChoice = r.readInt();
      break;
  }
  p.flags = readFlags(r);
  // One check after all the reads is enough. With the items 12.5, 2 and 0 in the pairgap layout,
  // rangeStart is 12, pairgapChoice is 2, and the flags that are missing give the pastEnd status.
  return r.pastEnd() ? shortFile(varpassName) : okStatus();
}

// ---- listepass --------------------------------------------------------------

std::string formatViewerParams(const ViewerParams& p, NumberStyle style) {
  // The name is written without quotes, so it must not hold a comma: readText would end there and
  // the later values would shift by one item.
  std::string out = p.listName + crlf;
  out += numberLine(p.entrySize, style);
  appendFlags(out, p.flags, style);
  return out;
}

Status writeViewerParams(const std::filesystem::path& folder, const ViewerParams& params,
                         NumberStyle style) {
  return write(folder, listepassName, formatViewerParams(params, style));
}

Status readViewerParams(const std::filesystem::path& folder, ViewerParams& p) {
  p = ViewerParams{};
  auto bytes = read(folder, listepassName);
  if (!bytes) return missing(listepassName);
  return parseViewerParams(std::move(*bytes), p);
}

Status parseViewerParams(std::string bytes, ViewerParams& p) {
  p = ViewerParams{};
  ItemReader r(std::move(bytes), ItemPolicy::calculator);
  p.listName = r.readText();
  p.entrySize = r.readInt();
  p.flags = readFlags(r);
  return r.pastEnd() ? shortFile(listepassName) : okStatus();
}

// ---- intervalle -------------------------------------------------------------

Status writeIntervalStatus(const std::filesystem::path& folder, int32_t status,
                           NumberStyle style) {
  return write(folder, intervalleName, numberLine(status, style));
}

Status readIntervalStatus(const std::filesystem::path& folder, float& status) {
  status = 0;
  auto bytes = read(folder, intervalleName);
  if (!bytes) return missing("Intervalle");
  return parseIntervalStatus(std::move(*bytes), status);
}

Status parseIntervalStatus(std::string bytes, float& status) {
  status = 0;
  // The numidor policy, unlike the parameter files above, because numidor is the program that
  // reads this value; it also keeps it as a float.
  ItemReader r(std::move(bytes), ItemPolicy::numidor);
  status = r.readSingle();
  return r.pastEnd() ? shortFile("Intervalle") : okStatus();
}

// ---- cb_pre -----------------------------------------------------------------

Status writePresenceResult(const std::filesystem::path& folder, const PresenceResult& result) {
  std::string out;
  // The count of numbers is not stored, so the reader has to know it from elsewhere.
  for (int32_t n : result.combo) out += numberLine(n, NumberStyle::calculator);
  out += numberLine(result.presence, NumberStyle::calculator);
  return write(folder, presenceFileName, out);
}

Status readPresenceResult(const std::filesystem::path& folder, int comboSize,
                          PresenceResult& result) {
  result = PresenceResult{};
  auto bytes = read(folder, presenceFileName);
  if (!bytes) return missing(presenceFileName);
  return parsePresenceResult(std::move(*bytes), comboSize, result);
}

Status parsePresenceResult(std::string bytes, int comboSize, PresenceResult& result) {
  result = PresenceResult{};
  ItemReader r(std::move(bytes), ItemPolicy::numidor);
  // comboSize must equal the count written. After five numbers and a presence, asking for six
  // takes the presence as a number and ends with pastEnd; asking for four takes the fifth number
  // as the presence and reports nothing. Zero or less reads the presence alone.
  for (int i = 0; i < comboSize; ++i) result.combo.push_back(toInt(r.readSingle()));
  result.presence = toInt(r.readSingle());
  return r.pastEnd() ? shortFile(presenceFileName) : okStatus();
}

// ---- list files -------------------------------------------------------------

std::string formatComboList(const ComboListFile& list) {
  const NumberStyle s = NumberStyle::calculator;
  std::string out = numberLine(list.rangeStart, s);
  out += numberLine(list.rangeEnd, s);
  out += numberLine(static_cast<long long>(list.entries.size()), s);
  for (const ComboListEntry& e : list.entries) {
    // calcIntText brings its own leading space, which is the only separator: numbers 3 and 17 with
    // score 12 give " 3 17 12". The count of numbers is not written, so the entries of one list
    // should all have the same length.
    for (int32_t n : e.numbers) out += calcIntText(n);
    out += calcIntText(e.score);
    out += crlf;
  }
  out += calcDoubleText(list.runSeconds) + crlf;
  return out;
}

Status writeComboList(const std::filesystem::path& folder, std::string_view name,
                      const ComboListFile& list) {
  return write(folder, name, formatComboList(list));
}

Status readComboList(const std::filesystem::path& folder, std::string_view name, int entrySize,
                     ComboListFile& list, int capacity) {
  list = ComboListFile{};
  auto bytes = read(folder, name);
  if (!bytes) return missing(std::string(name));
  return parseComboList(std::move(*bytes), name, entrySize, list, capacity);
}

Status parseComboList(std::string bytes, std::string_view name, int entrySize, ComboListFile& list,
                      int capacity) {
  list = ComboListFile{};
  const std::string shown(name);
  ItemReader r(std::move(bytes), ItemPolicy::calculator);
  list.rangeStart = r.readInt();
  list.rangeEnd = r.readInt();
  const int32_t count = r.readInt();
  // An incomplete header ends the read here, with no entries.
  if (r.pastEnd()) return shortFile(shown);
  // k comes from another file ("listepass"): the numbers are read one by one, so a
  // corrupt k costs no more memory than the file holds.
  const int k = std::max(0, entrySize);
  for (int32_t i = 1; i <= count; ++i) {
    // Checked before an entry is read, so exactly capacity entries are kept and a count equal to
    // capacity is no error. With count 3 and capacity 2 the third pass returns, and runSeconds
    // stays 0.
    if (i > capacity) {
      return errorStatus(ErrorKind::capacity, "La liste " + shown + " dépasse " +
                                                  std::to_string(capacity) +
                                                  " lignes : seules les premières sont lues.");
    }
    ComboListEntry e;
    // The pastEnd test stops the loop at the first missing item, whatever k is. A k of 0 reads a
    // score and no numbers.
    for (int q = 0; q < k && !r.pastEnd(); ++q) e.numbers.push_back(r.readInt());
    e.score = r.readInt();
    // Drops the entry that was cut off; the complete ones before it stay in the list.
    if (r.pastEnd()) return shortFile(shown);
    list.entries.push_back(std::move(e));
  }
  // A file that lacks only this closing value still gets the pastEnd status, though its entries
  // are all there.
  list.runSeconds = r.readNumber();
  return r.pastEnd() ? shortFile(shown) : okStatus();
}

}  // namespace numidor
