// Manual entry, draw modification and date modification.
#include "numidor/database/draw_entry.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <span>
#include <vector>

#include "common/calendar.h"
#include "common/encoding.h"
#include "common/num_text.h"
#include "numidor/combotests/pick_grids.h"
#include "numidor/core/conventions.h"
#include "numidor/core/questions.h"
#include "numidor/core/settings_dialog.h"
#include "platform/gfx/gfx.h"
#include "platform/kit/kit.h"

namespace numidor::database {

namespace {

using combotests::setExtraLayout;
using combotests::setMainLayout;
using combotests::setNumberCaptions;

std::string nt(float v) { return numText(v); }

// The last `count` bytes of a text (the whole text when shorter).
std::string lastChars(const std::string& s, std::size_t count) {
  return s.size() <= count ? s : s.substr(s.size() - count);
}

// The number value of characters first..first + count - 1 (1-based).
float valueAt(const std::string& s, std::size_t first, std::size_t count) {
  // A text that ends before `first` counts as 0. The test also keeps substr from throwing when the
  // start lies beyond the end, as with the empty date of an empty history.
  if (s.size() < first) return 0;
  return numberValueSingle(s.substr(first - 1, count));
}

// numText of a day or month, "0" + its digit below 10.
std::string twoDigits(float v) {
  // Below 10 only the last character is kept, so " 4" becomes "04". From 10 on the text comes back
  // as numText made it, possibly with its leading blank, which is why nextDraw trims the result to
  // two characters again.
  const std::string t = nt(v);
  return v < 10 ? "0" + lastChars(t, 1) : t;
}

// The ticked numbers, ascending.
std::vector<float> ticked(std::span<const float> flags, int cells) {
  std::vector<float> out;
  for (int i : combotests::tickedCells(flags, cells)) out.push_back(static_cast<float>(i));
  return out;
}

// Pads a text with blanks up to `length` characters (UTF-8 counted by character).
std::string padded(const std::string& s, std::size_t length) {
  std::size_t chars = 0;
  // UTF-8 continuation bytes have the top bits 10 and are skipped, so "é" counts once although it
  // takes two bytes.
  for (unsigned char c : s) chars += (c & 0xC0) != 0x80 ? 1 : 0;
  return chars >= length ? s : s + std::string(length - chars, ' ');
}

struct Pick {
  std::uint64_t mask = 0;
  int count = 0;
};

// A pick of a main-layout grid of numbers 1..cells, decoded into pickedNumbers.
Pick pickNumbers(PickerRecords& p, const GridHooks& hooks, int cells, const std::string& prompt, int promptSize,
                 std::uint64_t& mask) {
  setNumberCaptions(p, cells);
  setMainLayout(p, cells, prompt, promptSize);
  // `mask` refers to a field of the same PickerRecords, pickMask for a first draw and
  // pickMaskSecond for a second, so the raw pick stays in the picker. pickedNumbers is shared by
  // both, so callers must copy it into a draw before the next pick.
  mask = hooks.pick(p);
  const int count = decodePick(mask, cells, p.pickedNumbers);
  p.pickCount = static_cast<float>(count);
  return {mask, count};
}

// A pick of the extra layout, decoded into pickedExtras.
int pickExtras(PickerRecords& p, const GridHooks& hooks, int cells, const std::string& prompt) {
  setNumberCaptions(p, cells);
  setExtraLayout(p, cells, prompt);
  p.pickMaskExtra = hooks.pick(p);
  const int count = decodePick(p.pickMaskExtra, cells, p.pickedExtras);
  p.pickCount = static_cast<float>(count);
  return count;
}

// Balls 1 to 5 hold the numbers, and the extras start at 6: the chance number in 6, or the two
// stars in 6 and 7. Entries outside the given values keep what they had.
void setBalls(DrawRecord& r, int first, const std::vector<float>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) r.balls[std::size_t(first) + i] = values[i];
}

struct Family {
  int numberCells;
  int extraCells;
  int extrasWanted;
};

Family familyOf(EntryVariant v) {
  return v == EntryVariant::euro ? Family{50, 12, 2} : Family{49, 10, 1};
}

const char* extraPrompt(EntryVariant v) { return v == EntryVariant::euro ? "Les Etoiles" : "Numéro Chance"; }

}  // namespace

GridHooks realGridHooks() {
  return {[](PickerRecords& p) { gridScreen(p); }, [](PickerRecords& p) { return pickFromGrid(p); },
          [] { return runDateDialog(makeDateDialog(newDrawDateTitle), dialogFirstYear, dialogLastYear()); }};
}

// A variant needs its own flag at 1 and the other two at 0. Any other mix, including no flag at
// all, is handled as euro.
EntryVariant entryVariant(const GameParams& g) {
  if (g.isEuro == 1 && g.isLotoOnly == 0 && g.isSuperloto == 0) return EntryVariant::euro;
  if (g.isEuro == 0 && g.isLotoOnly == 1 && g.isSuperloto == 0) return EntryVariant::loto;
  if (g.isEuro == 0 && g.isLotoOnly == 0 && g.isSuperloto == 1) return EntryVariant::superloto;
  return EntryVariant::euro;
}

// Works out the following draw from the weekday and date of the last one. When the weekday is not
// in the schedule, dayKnown is not set here and the date is built from day 0, so callers must test
// dayKnown before using either text.
NextDraw nextDraw(const std::string& day, const std::string& date, EntryVariant variant) {
  struct Step {
    const char* last;
    const char* next;
    int days;
  };
  static const Step euroSteps[] = {{"MARDI", "VENDREDI", 3}, {"VENDREDI", "MARDI", 4}};
  static const Step lotoSteps[] = {
      {"LUNDI", "MERCREDI", 2}, {"MERCREDI", "SAMEDI", 3}, {"SAMEDI", "LUNDI", 2}, {"VENDREDI", "SAMEDI", 1}};
  const bool euro = variant == EntryVariant::euro;
  NextDraw out;
  float newDay = 0;
  for (const Step& s : euro ? std::span<const Step>(euroSteps) : std::span<const Step>(lotoSteps)) {
    if (day == s.last) {
      out.dayKnown = true;
      out.day = s.next;
      newDay = valueAt(date, 1, 2) + static_cast<float>(s.days);
      break;
    }
  }
  const float month = valueAt(date, 4, 2);
  // Dates are read by position, day at 1, month at 4 and year at 7. Euro dates carry a two-digit
  // year, the others four digits.
  const std::size_t yearDigits = euro ? 2 : 4;
  float year = valueAt(date, 7, yearDigits);
  float length = 30;
  if (month == 1 || month == 3 || month == 5 || month == 7 || month == 8 || month == 10 || month == 12) length = 31;
  // A year that divides by 4 gets 29 days: 24 * 0.25 is 6, a whole number, while 25 * 0.25 is 6.25
  // and gives 28. The two-digit euro years work the same way, because 100 itself divides by 4.
  if (month == 2) length = year * 0.25f == std::floor(year * 0.25f) ? 29 : 28;
  float newMonth = month;
  // A step is at most 4 days, so one carry is enough: day 30 plus 3 in a month of 31 gives 33,
  // which becomes day 2 of the next month. Month 13 then becomes month 1 of the next year.
  if (newDay > length) {
    newMonth = month + 1;
    newDay -= length;
  }
  if (newMonth > 12) {
    newMonth = 1;
    year += 1;
  }
  // A year below 10 of a two-digit date keeps its 0 ("04", not " 4").
  const std::string yearText = euro ? lastChars(twoDigits(year), 2) : lastChars(nt(year), yearDigits);
  out.date = lastChars(twoDigits(newDay), 2) + "/" + lastChars(twoDigits(newMonth), 2) + "/" + yearText;
  return out;
}

std::string drawLine(const DrawHistory& h, EntryVariant variant, int t) {
  const DrawRecord& r = h.draw(t);
  // In the Loto+Superloto game a draw without a chance number (ball 6 at 0) is a second draw. Its
  // line leaves out both "Tirage" and the chance number.
  const bool secondDraw = variant == EntryVariant::superloto && r.balls[6] == 0;
  std::string line = secondDraw ? nt(static_cast<float>(t)) : "Tirage " + nt(static_cast<float>(t));
  for (int j = 1; j <= 5; ++j) line += "." + nt(r.balls[std::size_t(j)]);
  if (variant == EntryVariant::euro) {
    line += ".Etoiles " + nt(r.balls[6]) + "." + nt(r.balls[7]);
  } else if (!secondDraw) {
    line += ".N°Chance " + nt(r.balls[6]);
  }
  return line;
}

std::string dialogDate(const std::string& dayText, const std::string& monthText, const std::string& yearText,
                       bool euro) {
  // The box text may or may not have a leading 0: "7" and "07" both give "07", and "12" stays
  // "12".
  auto twoOf = [](const std::string& text) {
    const std::string t = numberValueSingle(text) < 10 ? "0" + lastChars(text, 1) : text;
    return lastChars(t, 2);
  };
  return twoOf(dayText) + "/" + twoOf(monthText) + "/" + lastChars(yearText, euro ? 2 : 4);
}

// In the merged Euromillion game the first euroMergeOffset draws cannot be chosen. Both
// modification sections use this as the lowest draw number they accept.
int firstModifiableDraw(const GameParams& g) { return g.isEuro2004 == 1 ? euroMergeOffset + 1 : 1; }

// Decides whether draw k is followed by a grid for its second draw. On a second-draw day, from
// secondDrawStart on, the grid must be filled. For the draw just before that start there is none,
// as its second draw would take the number secondDrawStart itself. Elsewhere the user may leave
// the grid empty.
SecondDrawGrid secondDrawGrid(int k, const std::string& day) {
  if (!isSecondDrawDay(day)) return SecondDrawGrid::optional;
  if (k >= secondDrawStart) return SecondDrawGrid::required;
  return k + 1 == secondDrawStart ? SecondDrawGrid::none : SecondDrawGrid::optional;
}

namespace {

// The second draw a Loto+Superloto file keeps after its count, held just
// above the last draw that calls for it.
bool holdsSecondAfterCount(const DrawHistory& h) {
  const int last = h.drawCount;
  // The record looked at lies one past the count, so it must still fit in the table. An empty
  // history has no draw to match it with.
  if (last < 1 || last + 1 > drawCapacity) return false;
  const DrawRecord& first = h.draw(last);
  const DrawRecord& second = h.draw(last + 1);
  // A leftover record is accepted only if it has no chance number, repeats the weekday and date of
  // the last draw and holds five numbers from 1 to 49. The range test also turns down a record
  // whose numbers are still 0.
  if (second.balls[6] != 0 || second.day != first.day || second.date != first.date) return false;
  for (int j = 1; j <= 5; ++j) {
    const float b = second.balls[std::size_t(j)];
    if (b < 1 || b > 49) return false;
  }
  return true;
}

}  // namespace

// Each pass adds one draw, with its second draw where there is one, to the history in memory;
// saving is left to the user. The variant and the count are read again at each pass, so a new pass
// continues from the draw just entered.
void runManualEntry(Numidor& n, const GridHooks& hooks) {
  PickerRecords& p = n.picker;
  DrawHistory& h = n.history;
  while (true) {
    const EntryVariant variant = entryVariant(n.game);
    const Family fam = familyOf(variant);
    if (n.game.isEuro2004 == 1 && n.saveBaseline.mergeRefused) {
      msgBox(n, "Mise à jour manuelle",
             std::string("Saisie impossible : les tirages de ") + euroFileName + " n'ont pas été chargés, car " +
                 euro2004FileName + " ne contient pas " + std::to_string(euroMergeOffset) +
                 " tirages. Un tirage saisi ne pourrait pas être sauvegardé.",
             16);
      return;
    }
    const int last = h.drawCount;
    // A last draw that calls for a second draw: the one kept after the count
    // joins the history before the new draw, which otherwise would be read
    // back as that second draw.
    const bool owedSecond = variant == EntryVariant::superloto && last >= 1 && secondDrawFollows(h, last);
    if (owedSecond && !holdsSecondAfterCount(h)) {
      const DrawRecord& d = h.draw(last);
      msgBox(n, "Mise à jour manuelle",
             "Saisie impossible : le tirage N°" + nt(static_cast<float>(last)) + " (" + d.day + " " + d.date +
                 ") attend son second tirage. Corrigez son jour avec \"Modification DATE d'un tirage existant\".",
             16);
      return;
    }
    // With 100 draws counted, the new one is normally number 101. If draw 100 still owes its
    // second draw, the kept record becomes 101 and the new draw is 102.
    const int base = last + (owedSecond ? 1 : 0);  // the draw the new one follows
    const int k = base + 1;                          // the new draw
    // Room for the draw, and for its second draw in the Loto+Superloto game.
    const int needed = variant == EntryVariant::superloto ? 2 : 1;
    // Both places are required before anything is asked, even if the second draw is then left out,
    // so an entry cannot run out of room halfway.
    if (base + needed > drawCapacity) {
      msgBox(n, "Mise à jour manuelle",
             "La base est pleine : elle ne peut pas contenir plus de 5000 tirages.", 0);
      return;
    }
    // With no draw yet, the empty weekday matches no step, and the user is asked for the date as
    // for a draw off the schedule.
    const NextDraw next = nextDraw(base >= 1 ? h.draw(base).day : "", base >= 1 ? h.draw(base).date : "", variant);
    DrawRecord record;
    bool screenShown = false;
    if (next.dayKnown) {
      record.day = next.day;
      record.date = next.date;
    } else {
      // Off the schedule (a special draw, a day set by hand, no draw yet):
      // the user gives the new draw's weekday and date.
      hooks.screen(p);
      // The screen is already up for the date question, so the first turn of the loop below must
      // not open it again. The flag is cleared there, and a later retry does open a new one.
      screenShown = true;
      const std::optional<DateAnswer> answer = hooks.askDate();
      if (!answer) return;
      record.day = answer->weekday;
      record.date = dialogDate(answer->day, answer->month, answer->year, variant == EntryVariant::euro);
    }
    const std::string dayDate = record.day + " " + record.date + "  N°";
    const std::string tail = " cochez les 5 numéros et validez";
    const char* lead = variant == EntryVariant::superloto ? " Saisie du 1er tirage du " : " Saisie du  tirage du ";
    const std::string prompt = lead + dayDate + nt(static_cast<float>(k)) + tail;

    // The five numbers; another count starts the whole entry again.
    Pick numbers;
    while (true) {
      if (!screenShown) hooks.screen(p);
      screenShown = false;
      numbers = pickNumbers(p, hooks, fam.numberCells, prompt, 20, p.pickMask);
      // Leaving here changes nothing in the history, since the draw is still only in the local
      // record.
      if (numbers.count == 0) return;
      if (numbers.count == 5) break;
    }
    // Counted now; the extras are filled in when accepted.
    setBalls(record, 1, ticked(p.pickedNumbers, fam.numberCells));
    // The record is stored before the count is raised to cover it. When a kept second draw sits at
    // k - 1, this same step brings it into the count. `entered` refers to the stored draw, so the
    // extras set later go straight into the history.
    h.draw(k) = record;
    h.drawCount = k;
    DrawRecord& entered = h.draw(k);

    // Asked until accepted, stars as the chance number: a draw counted
    // without them could not be saved.
    while (pickExtras(p, hooks, fam.extraCells, extraPrompt(variant)) != fam.extrasWanted) {
    }
    setBalls(entered, 6, ticked(p.pickedExtras, fam.extraCells));

    // Only the Loto+Superloto game can ask for a second grid. The weekday is the one just entered,
    // whether it came from the schedule or from the user.
    const SecondDrawGrid grid =
        variant == EntryVariant::superloto ? secondDrawGrid(k, entered.day) : SecondDrawGrid::none;
    if (grid != SecondDrawGrid::none) {
      const std::string secondPrompt = " Saisie du 2eme tirage du " + dayDate + nt(static_cast<float>(k + 1)) + tail;
      bool none = false;
      while (true) {
        const Pick second = pickNumbers(p, hooks, 49, secondPrompt, 20, p.pickMaskSecond);
        // Any other count shows the grid again. When the grid is required, that includes an empty
        // one, so five numbers are the only way out.
        if (second.count == 5) break;
        // Nothing ticked: a draw without a second draw, where the file allows it.
        if (second.count == 0 && grid == SecondDrawGrid::optional) {
          none = true;
          break;
        }
      }
      // Draw k is already complete and counted, so the section ends here without the pause or the
      // question about another draw.
      if (none) return;
      DrawRecord secondRecord;
      secondRecord.day = entered.day;
      secondRecord.date = entered.date;
      // Only balls 1 to 5 are filled, with the weekday and date of the first draw: the same marks
      // holdsSecondAfterCount looks for.
      setBalls(secondRecord, 1, ticked(p.pickedNumbers, 49));
      h.draw(k + 1) = secondRecord;
      h.drawCount = k + 1;
    }

    pause(n, variant == EntryVariant::loto ? 1.0f : variant == EntryVariant::superloto ? 2.0f : 0.0f);
    const char* title = variant == EntryVariant::euro ? "N'oubliez pas de sauvegarder après Saisie "
                                                      : "N'oubliez pas de sauvegarder après Saisie";
    if (msgBox(n, title, "Souhaitez vous saisir un nouveau tirage ? ", 4) != answerYes) return;
  }
}

// Corrects the numbers of an existing draw in place; its weekday and date are left alone. A first
// draw goes through numbers and extras, then through its second draw if it has one. A second draw
// chosen directly goes straight to its own grid.
void runDrawModification(Numidor& n, const GridHooks& hooks) {
  PickerRecords& p = n.picker;
  DrawHistory& h = n.history;
  while (true) {
    const EntryVariant variant = entryVariant(n.game);
    const Family fam = familyOf(variant);
    int t = 0;
    bool numbersDone = false;
    // Draw number, screen, question, numbers; 5 numbers end the loop.
    while (!numbersDone) {
      NumberQuestion q;
      q.title = "Tirage à modifier ";
      q.prompt = "Numéro de tirage à modifier  < ou égal à " + nt(static_cast<float>(h.drawCount));
      q.low = static_cast<float>(firstModifiableDraw(n.game));
      q.high = static_cast<float>(h.drawCount);
      const std::optional<float> value = askNumber(n, q);
      if (!value) return;
      t = toInt(*value);

      hooks.screen(p);
      // The draw's line is written only when a screen exists, as the screen hook need not open
      // one. The current font is put back afterwards, because the grid pick comes next.
      if (gfx::screen() != 0) {
        const gfx::FontId gridFont = gfx::font();
        gfx::setFont(gfx::kDefaultFont);
        gfx::locate(1, 1);
        gfx::printLine("");
        gfx::printLine(drawLine(h, variant, t));
        gfx::setFont(gridFont);
      }
      const int answer = msgBox(n, "Modification tirage", "Souhaitez vous modifier ce tirage ? ", 3);
      if (answer != answerYes) return;

      // Leaves the loop with numbersDone still false, which is how the code below knows that t is
      // itself the second draw.
      if (variant == EntryVariant::superloto && h.draw(t).balls[6] == 0) break;  // a second draw
      const Pick numbers = pickNumbers(p, hooks, fam.numberCells,
                                       " Saisie pour modification du tirage N°" + nt(static_cast<float>(t)) +
                                           " cochez les 5 numéros et validez",
                                       18, p.pickMask);
      if (numbers.count == 0) return;
      // A wrong count goes back to the question for the draw number, whereas the manual entry only
      // shows its grid again.
      if (numbers.count != 5) continue;
      // The five numbers are replaced in the history at once, while the old extras stay until the
      // next grid is accepted.
      setBalls(h.draw(t), 1, ticked(p.pickedNumbers, fam.numberCells));
      numbersDone = true;
    }

    int second = 0;
    if (numbersDone) {
      while (pickExtras(p, hooks, fam.extraCells, extraPrompt(variant)) != fam.extrasWanted) {
      }
      setBalls(h.draw(t), 6, ticked(p.pickedExtras, fam.extraCells));
      // The second draw follows only when draw t + 1 really is one.
      if (variant == EntryVariant::superloto && t + 1 <= h.drawCount && h.draw(t + 1).balls[6] == 0) second = t + 1;
    } else {
      second = t;
    }

    if (second != 0) {
      const std::string prompt = " Saisie pour modification du 2eme tirage N°" + nt(static_cast<float>(second)) +
                                 " cochez les 5 numéros et validez";
      while (true) {
        const Pick pick = pickNumbers(p, hooks, 49, prompt, 18, p.pickMaskSecond);
        // Leaving with nothing ticked keeps the second draw as it was, but the changes already
        // made to draw t remain.
        if (pick.count == 0) return;
        if (pick.count == 5) break;
      }
      setBalls(h.draw(second), 1, ticked(p.pickedNumbers, 49));
    }

    const bool euro = variant == EntryVariant::euro;
    pause(n, euro ? 0.0f : 1.0f);
    if (msgBox(n, "N'oubliez pas de sauvegarder après Saisie",
               euro ? "Souhaitez vous Modifier un nouveau tirage ?  " : "Souhaitez vous Modifier un nouveau tirage ?",
               4) != answerYes) {
      return;
    }
  }
}

int dialogLastYear() {
  const auto now = std::chrono::system_clock::now();
  // The year is taken from the system clock in UTC. It is held at 2020 or more, so a clock set too
  // early does not shut out those years.
  const std::chrono::year_month_day today{std::chrono::floor<std::chrono::days>(now)};
  return std::max(2020, static_cast<int>(today.year()));
}

DateDialog makeDateDialog(const std::string& title) {
  DateDialog d;
  d.dialog = kit::aKNewDialog(title, 250, 350);
  d.weekday = kit::aKAddDropDown(d.dialog, "Choisir le jour", "DIMANCHE,LUNDI,MARDI,MERCREDI,JEUDI,VENDREDI,SAMEDI",
                                 10, 10);
  kit::aKAddLabel(d.dialog, "Jour", 10, 80);
  d.day = kit::aKAddNumberBox(d.dialog, "1", 70, 72, 28);
  kit::aKAddLabel(d.dialog, "Mois", 10, 130);
  d.month = kit::aKAddNumberBox(d.dialog, "1", 70, 122, 28);
  kit::aKAddLabel(d.dialog, "Année", 10, 180);
  d.year = kit::aKAddNumberBox(d.dialog, "2017", 70, 172, 28);
  d.validate = kit::aKAddButton(d.dialog, "Valider", 10, 275);
  d.clear = kit::aKAddButton(d.dialog, "Effacer", 85, 275);
  d.leave = kit::aKAddButton(d.dialog, "Sortir", 160, 275);
  // The list opens on its prompt, which is no weekday, so validation starts disabled until
  // runDateDialog sees a chosen day.
  kit::aKSetEnabled(kit::kButton, d.validate, false);
  return d;
}

std::optional<DateAnswer> runDateDialog(const DateDialog& d, int firstYear, int lastYear) {
  const DialogEnd end = runDialogLoop(d.dialog, d.validate, d.leave, [&] {
    // The clear button is handled in the clamp callback because that runs at every pass without
    // ending the loop. The reset values then go through the same clamps and the same weekday test,
    // which disables "Valider" again.
    if (kit::aKClick(d.dialog, kit::kButton, d.clear) == -1) {
      kit::aKSetValue(kit::kDropDown, d.weekday, "Choisir le jour");
      kit::aKSetValue(kit::kNumberBox, d.day, "1");
      kit::aKSetValue(kit::kNumberBox, d.month, "1");
      kit::aKSetValue(kit::kNumberBox, d.year, "2017");
      kit::aKDrawObject(d.dialog, kit::kDropDown, d.weekday);
      kit::aKDrawObject(d.dialog, kit::kNumberBox, d.day);
      kit::aKDrawObject(d.dialog, kit::kNumberBox, d.month);
      kit::aKDrawObject(d.dialog, kit::kNumberBox, d.year);
    }
    // A value out of range goes back to the default, not to the nearest bound: day 45 becomes 1,
    // not 31, and a year on either side becomes 2017.
    clampNumberBox(d.dialog, d.day, 1, 31, "1", "1");
    clampNumberBox(d.dialog, d.month, 1, 12, "1", "1");
    clampNumberBox(d.dialog, d.year, static_cast<float>(firstYear), static_cast<float>(lastYear), "2017", "2017");
    // The list's prompt is no weekday: "Valider" waits for a chosen one.
    const bool chosen = isFrenchWeekday(kit::aKGetValue(kit::kDropDown, d.weekday));
    // The button is changed and redrawn only when its state really differs, not at every pass.
    if (chosen != kit::aKIsEnabled(kit::kButton, d.validate)) {
      kit::aKSetEnabled(kit::kButton, d.validate, chosen);
      kit::aKDrawObject(d.dialog, kit::kButton, d.validate);
    }
  });
  // The boxes can still be read because a validated dialog is left open. Their texts are returned
  // as typed, and dialogDate later gives them their two-digit form.
  if (end != DialogEnd::validated) return std::nullopt;
  return DateAnswer{kit::aKGetValue(kit::kDropDown, d.weekday), kit::aKGetValue(kit::kNumberBox, d.day),
                    kit::aKGetValue(kit::kNumberBox, d.month), kit::aKGetValue(kit::kNumberBox, d.year)};
}

void manualEntry(Numidor& n) { database::runManualEntry(n, database::realGridHooks()); }

void drawModification(Numidor& n) { database::runDrawModification(n, database::realGridHooks()); }

// Changes only the weekday and date of a chosen draw and leaves its numbers alone. Cancelling the
// question or the dialog ends the section before that draw is touched.
void dateModification(Numidor& n) {
  while (true) {
    NumberQuestion q;
    q.title = padded("Tirage à modifier", 79);
    q.prompt = padded("Numéros de tirage à modifier", 54);
    q.low = static_cast<float>(firstModifiableDraw(n.game));
    q.high = static_cast<float>(n.history.drawCount);
    const std::optional<float> value = askNumber(n, q);
    if (!value) return;
    const int t = toInt(*value);
    const std::optional<DateAnswer> answer = runDateDialog(makeDateDialog(), dialogFirstYear, dialogLastYear());
    if (!answer) return;
    DrawRecord& r = n.history.draw(t);
    r.day = answer->weekday;
    // The year is cut to two digits for Euromillion and four otherwise, the form nextDraw reads
    // back when it works out the following date.
    r.date = dialogDate(answer->day, answer->month, answer->year, n.game.isEuro == 1);
    if (msgBox(n, "N'oubliez pas de sauvegarder après Saisie" + std::string(20, ' '),
               "Souhaitez vous Modifier un nouveau tirage ?" + std::string(28, ' '), 4) != answerYes) {
      return;
    }
  }
}

}  // namespace numidor::database
