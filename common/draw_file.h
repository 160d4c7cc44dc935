// The draw history and its four files.
//
// A draw file holds the count of its records, then per record the weekday,
// the date and the numbers: 5 main numbers and the chance number in the Loto
// files, 5 main numbers and 2 stars in the Euromillion files. Two rules make
// the files more than a plain list:
//
//  - Second draws: in "tirageslotosuperloto2.csv" every record from index
//    secondDrawStart (1766) on whose weekday is exactly "LUNDI", "MERCREDI"
//    or "SAMEDI" is followed by its second draw (same weekday and date, five
//    numbers, no chance number), a record of its own counted in the total.
//  - The merged Euromillion history (game "euro2004"): the 378 draws of
//    "tirageseuro2004.csv" are draws 1 to 378 and draw k of
//    "tirageseuro.csv" is draw 378 + k. The merge is refused when the first
//    file does not hold exactly 378 draws, since the history would have a
//    hole or an overlap.
//
// numidor reads with its item policy into DrawHistory (single values) and
// writes in its own three layouts; the calculators and resultview read with
// theirs into CalcDrawHistory (integers) through one loader with options.
// Every reader refuses, from the record on, what the writer could not give
// back (a number outside the game's ranges, a weekday or date holding a quote
// or a comma). Every load keeps the draws actually read and reports the first
// problem as a Status (also well-formed records left after the count); every
// save is atomic, never writes fewer draws than its file held at the load
// (less those deleted by hand), never replaces a file changed on disk since
// the load, and reads the written file back before it takes the old one's
// place.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/atomic_file.h"
#include "common/game.h"
#include "common/status.h"

namespace numidor {

inline constexpr int drawCapacity = 5000;
inline constexpr int pairgapDrawCapacity = 20000;
inline constexpr int secondDrawStart = 1766;
inline constexpr int euroMergeOffset = 378;

enum class DrawFileKind {
  loto,       // "tiragesloto.csv": 6 numbers a record
  superloto,  // "tirageslotosuperloto2.csv": 6 numbers, 5 for a second draw
  euro,       // "tirageseuro.csv", "tirageseuro2004.csv": 7 numbers
};

// Numbers of a first draw of that kind of file (6 or 7).
int numbersPerRecord(DrawFileKind kind);

// "LUNDI", "MERCREDI" or "SAMEDI", compared byte for byte.
bool isSecondDrawDay(const std::string& day);

// Why a record read from a file of that kind cannot be kept, or "" when it
// can. numbers holds balls 1..count as read (count 5 for a second draw).
// Main numbers are whole and within 1..numberMax of the game, extras within
// 1..extraMax; a Loto+Superloto record of 6 numbers may have the chance
// number 0 (a second draw kept as a plain record). The weekday and the date
// are not empty and hold no quote, comma or line end, which the writer would
// not give back.
std::string drawRecordFault(const std::string& day, const std::string& date, const double* numbers,
                            int count, DrawFileKind kind);

// One draw as numidor holds it. balls[1..5] are the main numbers in file
// order, balls[6] the chance number or the first star, balls[7] the second
// star; balls[0] is unused. A second draw has balls[6] == 0.
struct DrawRecord {
  std::string day;
  std::string date;
  std::array<float, 8> balls{};

  bool operator==(const DrawRecord&) const = default;
};

// numidor's draw history: draws 1 to drawCount, draw 1 the oldest. The table
// always has room for drawCapacity draws (index 0 unused), so reading a cell
// just above drawCount is safe; storing draw drawCapacity + 1 is refused.
struct DrawHistory {
  std::vector<DrawRecord> draws = std::vector<DrawRecord>(drawCapacity + 1);
  int drawCount = 0;

  DrawRecord& draw(int i) { return draws.at(static_cast<std::size_t>(i)); }
  const DrawRecord& draw(int i) const { return draws.at(static_cast<std::size_t>(i)); }
  float ball(int j, int i) const { return draw(i).balls.at(static_cast<std::size_t>(j)); }
};

// Adds a draw after the last one; a capacity Status when the table is full.
Status appendDraw(DrawHistory& history, const DrawRecord& draw);

// Whether the writer (and every reader) takes draw i + 1 of a Loto+Superloto
// history as the second draw of draw i: i is 1766 or more, its weekday is
// LUNDI, MERCREDI or SAMEDI, and i is not itself such a second draw.
bool secondDrawFollows(const DrawHistory& history, int i);

// ---- numidor's reader -------------------------------------------------------

struct DrawFileRead {
  Status status;
  int announced = 0;      // the count at the head of the file
  bool countRead = false;  // the file starts with a count
  int held = 0;           // records within the count read whole
  // The last counted record called for its second draw, which was read after
  // the count (into the index after the last counted one).
  bool secondAfterCount = false;
  // numidor's reader, once the counted records read whole: the well-formed
  // records that follow them anyway (a count lowered by hand), not stored.
  int beyond = 0;
};

// The draws a file holds as far as its reading tells: those it announces, or
// more when its records go on past its count (the second draw kept after the
// count included).
int drawsInFile(const DrawFileRead& read);

// Reads the bytes of one draw file with numidor's item policy into draws
// firstIndex, firstIndex + 1, ... of history (second draws by the rule above
// when kind is superloto). The history's drawCount is not touched.
DrawFileRead readDrawFile(std::string bytes, DrawFileKind kind, DrawHistory& history, int firstIndex,
                          const std::string& fileName);
// The same; `count` receives the records read whole within the count.
Status readDrawRecords(std::string bytes, DrawFileKind kind, DrawHistory& history,
                       int firstIndex, int& count, const std::string& fileName);

// What follows the counted records of a draw file (and the second draw the
// last of them may call for), for a reader that must know the bytes end
// there: a downloaded body cut inside its last number or followed by an
// error page still reads as a draw file.
struct DrawFileEnd {
  std::string lastNumber;            // the text of the last number read
  bool lastNumberClosed = false;     // a blank, a comma or a line end followed it
  bool onlyBlankLinesAfter = false;  // then nothing but blanks and line ends
};

// The shape every draw file numidor's save writes and drawfetch takes has, so
// that what one writes the other accepts: a count of at least one record, the
// counted records read whole by numidor's reader (with the second draw the
// last one may call for), and after them nothing but blanks and line ends,
// the last number holding only its digits. The draws go to history from
// index 1; `read`, and `end` when given, say what was read.
Status checkWholeDrawFile(std::string bytes, DrawFileKind kind, const std::string& fileName, DrawHistory& history,
                          DrawFileRead& read, DrawFileEnd* end = nullptr);

// What a save must keep of the file it writes: what that file held on disk
// when the game was loaded, less the draws deleted by hand since.
struct SaveBaseline {
  int held = 0;               // draws the file announced (0: no such file)
  bool known = true;          // false: it exists but no count could be read from it
  bool mergeRefused = false;  // euro2004: "tirageseuro.csv" was not merged, nor read
  int deleted = 0;            // draws deleted by hand since the load
  // Well-formed records the load left after the count: no save may replace
  // the file, whatever it would write in their place.
  int afterCount = 0;
  // What was on disk then: a save replaces the file only while it still
  // holds this, so a draw saved meanwhile by another program is never lost.
  ReadContent content;
};

// Loads the files of a game from folder into history (drawCount set to the
// draws actually held; draws above it are cleared, except the second draw a
// Loto+Superloto file keeps after its count, which stays at drawCount + 1).
// Game::none loads nothing. For euro2004: a first file not holding exactly
// 378 draws keeps only its own draws and reports badData; the recent draws
// are then not merged. `baseline`, when given, receives what the file the
// game saves to held.
Status loadGameDraws(const std::filesystem::path& folder, Game game, DrawHistory& history,
                     SaveBaseline* baseline = nullptr);

// ---- numidor's writer -------------------------------------------------------

// The bytes numidor writes for draws first..last (the count line holds
// last - first + 1). loto and euro: weekday and date on lines of their own,
// the numbers on one run of "numText + blank" with no line end, so the next
// weekday follows the last blank; no line end at the end of the file.
// superloto: every number on a line of its own, CR LF at the end; a record
// from file index 1766 on with a second-draw weekday is followed at once by
// the next draw as its second draw (5 numbers), the last one too: its second
// draw is then draw last + 1, written after the counted records.
std::string formatDrawFile(const DrawHistory& history, DrawFileKind kind, int first, int last);

// Whether draws first..last, written by formatDrawFile as `bytes`, read back
// as the same draws (weekday, date, numbers; the second draw written after
// the count too). The message names the first draw that would change.
Status checkReadsBack(const std::string& bytes, const DrawHistory& history, DrawFileKind kind, int first,
                      int last, const std::string& fileName);

// Whether draws 1..drawCount have the shape of a real Loto+Superloto
// history: below index 1766 only first draws; from 1766 on each
// LUNDI/MERCREDI/SAMEDI first draw followed by its second draw (balls[6] ==
// 0, same weekday), the last one possibly after the count (at drawCount + 1),
// and no second draw anywhere else. The message names the first offending
// draw. (The save takes more: whatever reads back the same.)
Status checkSecondDrawRule(const DrawHistory& history);

// numidor's save. The file is chosen by the flags of params as
// (isEuro2004, isEuro, isLotoOnly, isSuperloto): (1,1,0,0) writes draws 379
// to drawCount to "tirageseuro.csv" ("tirageseuro2004.csv" is never
// touched), (0,1,0,0) "tirageseuro.csv", (0,0,1,0) "tiragesloto.csv",
// (0,0,0,1) "tirageslotosuperloto2.csv". Any other set writes nothing
// (noGame). Nothing is written (badData) for a count below 1, for fewer
// draws than the baseline keeps or a baseline that keeps the file, or when
// the written file, read back from disk before it replaces the old one, is
// not whole (checkWholeDrawFile) or does not give the same draws; nor
// (changed) when the file on disk no longer holds what the baseline read,
// nor (readOnly) when its owner made it read-only. A link is saved through
// to its target. After a save the baseline holds what was written.
Status saveGameDraws(const std::filesystem::path& folder, const GameParams& params,
                     const DrawHistory& history, SaveBaseline* baseline = nullptr);

// ---- the calculators' and resultview's loader --------------------------------

enum class CalcLoaderVariant {
  standard,                // bestcombo, latecombo, presencecalc
  resultview = standard,   // same loader; its flags come from "listepass"
  pairgap,                 // see loadCalcDraws
};

// A calculator's draw history. drawNumbers[i][s]: slot 1..5 main numbers,
// 6 chance number or first star, 7 second star; slot 0 and draw 0 unused. The
// tables always have at least drawCount + 1 rows; a second draw read past the
// count (see below) sits in row drawCount + 1.
struct CalcDrawHistory {
  std::vector<std::array<int32_t, 8>> drawNumbers;
  std::vector<std::string> drawDay;
  std::vector<std::string> drawDate;
  int drawCount = 0;
  int numberMax = 0;
  std::string gameWord;   // "Euro", "loto", pairgap's "loto_Superloto", or ""
  Status status;          // first problem met; the draws actually read stay
};

// Loads the history the flags name, from files in folder (the current folder
// when empty), with the calculators' item policy. The first test that holds
// decides (a flag counts only when it is 1):
//   isEuro2004               merged history           "Euro"  50
//   isEuro                   "tirageseuro.csv"        "Euro"  50
//   isSuperloto              Loto+Superloto file      "loto"  49
//     (pairgap: only when isLotoOnly is not 1 as well; word "loto_Superloto")
//   isLotoOnly               "tiragesloto.csv"        "loto"  49
//   none                     merged history           ""      50
// Capacity 5000 draws (pairgap 20000): reading stops there with one capacity
// Status. pairgap reads records 1 to 1765 of the Loto+Superloto file before
// it looks at the count (records past the count are kept above drawCount).
// A missing or short file gives a Status and keeps what was read. A record at
// the last counted index that calls for a second draw still reads it, into
// row drawCount + 1.
CalcDrawHistory loadCalcDraws(const GameFlags& flags,
                              CalcLoaderVariant variant = CalcLoaderVariant::standard,
                              const std::filesystem::path& folder = {});

}  // namespace numidor
