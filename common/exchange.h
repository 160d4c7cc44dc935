// The small files through which numidor and the calculators talk.
//
//   "Varpass"     CalcParams, written by numidor before it starts a calculator
//   "listepass"   ViewerParams: the list resultview shows
//   "intervalle"  IntervalStatus: 1 when bestcombo/latecombo refused the
//                 interval of the stored list it was to extend, else 0
//   "cb_pre"      PresenceResult, written by presencecalc
//   "Listes/..."  ComboListFile, the calculators' lists
//
// Two number styles exist: numidor writes numText(value) + " " on a line,
// the calculators " 12" ("% d"); lines end with CR LF. Readers use the item
// policy of the program that reads. Every name goes through resolveName (so
// "Intervalle" finds "intervalle") and every write is atomic.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/game.h"
#include "common/status.h"

namespace numidor {

inline constexpr const char* varpassName = "Varpass";
inline constexpr const char* listepassName = "listepass";
inline constexpr const char* intervalleName = "intervalle";
inline constexpr const char* presenceFileName = "cb_pre";
inline constexpr const char* listFolderName = "Listes";
// How the names of the lists our calculators write under "Listes" begin:
// bestcombo's, latecombo's, pairgap's.
inline constexpr const char* bestListPrefix = "Me_cb";
inline constexpr const char* lateListPrefix = "Ma_cb";
inline constexpr const char* gapListPrefix = "Ecart_gain_";

// Capacity of a list as resultview holds it.
inline constexpr int listEntryCapacity = 32000;

enum class NumberStyle {
  numidor,     // numText(value) + " " + CR LF
  calculator,  // " 5" + CR LF
};

// ---- Varpass ----------------------------------------------------------------

enum class CalcParamsLayout {
  combo,    // bestcombo, latecombo, presencecalc: 11 values
  gapgain,  // 10 values
  pairgap,  // 6 values
};

// Values by layout, one a line, then the four flags:
//   combo    rangeStart presenceRank rangeEnd poolSize comboSize searchDepth reuseFlag
//   gapgain  rangeStart presenceRank lookBack poolSize comboSize searchDepth
//   pairgap  rangeStart pairgapChoice
struct CalcParams {
  int32_t rangeStart = 0;
  int32_t presenceRank = 0;
  int32_t rangeEnd = 0;
  int32_t lookBack = 0;
  int32_t poolSize = 0;
  int32_t comboSize = 0;
  int32_t searchDepth = 0;
  int32_t reuseFlag = 0;
  int32_t pairgapChoice = 0;
  GameFlags flags;

  bool operator==(const CalcParams&) const = default;
};

// numidor's bytes for a layout.
std::string formatCalcParams(const CalcParams& params, CalcParamsLayout layout);
Status writeCalcParams(const std::filesystem::path& folder, const CalcParams& params,
                       CalcParamsLayout layout);
// The calculators' read: fields not in the layout stay 0; a missing file or
// missing values read as 0 (the Status says so).
Status readCalcParams(const std::filesystem::path& folder, CalcParamsLayout layout,
                      CalcParams& params);
// The same read of the bytes of a "Varpass".
Status parseCalcParams(std::string bytes, CalcParamsLayout layout, CalcParams& params);

// ---- listepass --------------------------------------------------------------

struct ViewerParams {
  std::string listName;  // relative to the working folder, e.g. "Listes/Me_cbEuro6_3"
  int32_t entrySize = 0; // k, numbers per list entry
  GameFlags flags;

  bool operator==(const ViewerParams&) const = default;
};

std::string formatViewerParams(const ViewerParams& params, NumberStyle style);
Status writeViewerParams(const std::filesystem::path& folder, const ViewerParams& params,
                         NumberStyle style);
// resultview's read (calculator item policy), of the file or of its bytes.
Status readViewerParams(const std::filesystem::path& folder, ViewerParams& params);
Status parseViewerParams(std::string bytes, ViewerParams& params);

// ---- intervalle -------------------------------------------------------------

Status writeIntervalStatus(const std::filesystem::path& folder, int32_t status,
                           NumberStyle style);
// numidor's read of "Intervalle" (numidor item policy), of the file or of its bytes.
Status readIntervalStatus(const std::filesystem::path& folder, float& status);
Status parseIntervalStatus(std::string bytes, float& status);

// ---- cb_pre -----------------------------------------------------------------

struct PresenceResult {
  std::vector<int32_t> combo;  // the numbers found, ascending
  int32_t presence = 0;        // recent draws over which the combination is present

  bool operator==(const PresenceResult&) const = default;
};

// presencecalc's write: each number, then the presence, " %d" CR LF.
Status writePresenceResult(const std::filesystem::path& folder, const PresenceResult& result);
// numidor's read of comboSize numbers and the presence (numidor item policy),
// of the file or of its bytes.
Status readPresenceResult(const std::filesystem::path& folder, int comboSize,
                          PresenceResult& result);
Status parsePresenceResult(std::string bytes, int comboSize, PresenceResult& result);

// ---- list files -------------------------------------------------------------

struct ComboListEntry {
  std::vector<int32_t> numbers;  // k numbers (ascending in bestcombo/latecombo lists)
  int32_t score = 0;

  bool operator==(const ComboListEntry&) const = default;
};

struct ComboListFile {
  int32_t rangeStart = 0;  // first draw of the interval
  int32_t rangeEnd = 0;    // last draw of the interval (pairgap writes 1)
  std::vector<ComboListEntry> entries;
  double runSeconds = 0;   // closing value; readers skip it

  bool operator==(const ComboListFile&) const = default;
};

// The calculators' bytes: rangeStart, rangeEnd, the entry count on lines of
// their own, one line per entry (" n1 n2 ... score"), then the run time.
std::string formatComboList(const ComboListFile& list);
// name is relative to folder ("Listes/Me_cbEuro6_3"); the "Listes" folder
// must exist (writeFailed otherwise, nothing created).
Status writeComboList(const std::filesystem::path& folder, std::string_view name,
                      const ComboListFile& list);
// Reads a list of entries of entrySize numbers (calculator item policy).
// A count of 0 or less reads no entry; reading stops at `capacity` entries
// with a capacity Status; a short file keeps the entries read.
Status readComboList(const std::filesystem::path& folder, std::string_view name,
                     int entrySize, ComboListFile& list,
                     int capacity = listEntryCapacity);
// The same read of a list's bytes; name is only for the messages.
Status parseComboList(std::string bytes, std::string_view name, int entrySize,
                      ComboListFile& list, int capacity = listEntryCapacity);

}  // namespace numidor
