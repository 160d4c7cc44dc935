// Draws entered or corrected by hand: the next draw appended from the number
// grids, the numbers of a draw ticked again, and the weekday and date of a
// draw set in a dialog. They change the draw history in memory only; the
// save writes them.
//
// The grids are reached through GridHooks so that the sections can be run
// with scripted picks; the menu uses the real picker.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/draw_file.h"
#include "common/game.h"
#include "numidor/core/state.h"

namespace numidor::database {

void manualEntry(Numidor& n);        // 108 "Mise à jour manuelle"
void drawModification(Numidor& n);   // 109 "Modification d'un tirage existant"
void dateModification(Numidor& n);   // 110 "Modification DATE d'un tirage existant"

// What the date dialog gives on "Valider".
struct DateAnswer {
  std::string weekday;  // the text the list shows
  std::string day, month, year;  // the texts of the boxes
};

struct GridHooks {
  std::function<void(PickerRecords&)> screen;            // the grid screen
  std::function<std::uint64_t(PickerRecords&)> pick;     // one modal pick
  // The weekday and date of a new draw asked in the date dialog (nothing
  // when it is left), for an entry whose last weekday is off the schedule.
  std::function<std::optional<DateAnswer>()> askDate;
};
GridHooks realGridHooks();

void runManualEntry(Numidor& n, const GridHooks& hooks);
void runDrawModification(Numidor& n, const GridHooks& hooks);

enum class EntryVariant { euro, loto, superloto };

// Euromillion for both Euromillion games and for any unexpected set of flags.
EntryVariant entryVariant(const GameParams& g);

struct NextDraw {
  bool dayKnown = false;  // the last weekday matched a row of the schedule
  std::string day;        // empty when not known
  std::string date;
};

// Weekday and date of the draw after one held on `day`, `date`: the next day
// of the game's schedule and the date that many days later. The step never
// crosses more than one month; an unknown weekday gives the day "00" in the
// month and year of the last draw.
NextDraw nextDraw(const std::string& day, const std::string& date, EntryVariant variant);

// The line of draw t shown before it is modified.
std::string drawLine(const DrawHistory& h, EntryVariant variant, int t);

// The date written by the date dialog from the texts of its three boxes: day
// and month on two digits, the year on 2 (Euromillion) or 4 digits.
std::string dialogDate(const std::string& dayText, const std::string& monthText, const std::string& yearText,
                       bool euro);

// Lowest draw a correction may change: the draws kept in
// "tirageseuro2004.csv" are never saved, so the merged game protects them.
int firstModifiableDraw(const GameParams& g);

// The second-draw grid after a Loto+Superloto first draw entered as draw k
// on `day`, as the draw file can hold it: from draw 1766 on a LUNDI,
// MERCREDI or SAMEDI draw must have one (the grid comes back until it is
// ticked); at draw 1765 such a draw cannot have one (draw 1766 would be read
// as a first draw); elsewhere it may have one (kept as a plain record with
// chance number 0).
enum class SecondDrawGrid { none, optional, required };
SecondDrawGrid secondDrawGrid(int k, const std::string& day);

// The date dialog's objects. "Valider" is disabled until a weekday is chosen.
struct DateDialog {
  int dialog = 0;
  int weekday = 0;  // drop-down list
  int day = 0, month = 0, year = 0;  // number boxes
  int validate = 0, clear = 0, leave = 0;
};
inline constexpr const char* dateDialogTitle = "Modification Date tirage";
inline constexpr const char* newDrawDateTitle = "Date du nouveau tirage";
DateDialog makeDateDialog(const std::string& title = dateDialogTitle);

// Accepted years of the dialog: from the first Loto year to the current year.
inline constexpr int dialogFirstYear = 1976;
int dialogLastYear();

// Runs the dialog until "Valider" (the answer) or "Sortir" / its close
// control (nothing; the dialog is closed).
std::optional<DateAnswer> runDateDialog(const DateDialog& d, int firstYear, int lastYear);

}  // namespace numidor::database
