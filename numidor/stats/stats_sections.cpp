// Questions and boxes around the statistics pages.
#include "numidor/stats/stats_sections.h"

#include <optional>
#include <string>

#include "common/num_text.h"
#include "numidor/core/conventions.h"
#include "numidor/core/questions.h"
#include "numidor/stats/draw_patterns.h"
#include "numidor/stats/gap_stats.h"
#include "numidor/stats/group_stats.h"
#include "numidor/stats/number_study.h"
#include "numidor/stats/outing_stats.h"
#include "numidor/stats/pair_tables.h"
#include "numidor/stats/stats_common.h"

namespace numidor::stats {

namespace {

// A history shorter than a statistic's window is refused with a message,
// rather than read before draw 1.
bool longEnough(Numidor& n, const std::string& title, int needed) {
  if (n.history.drawCount >= needed) return true;
  msgBox(n, title, tooShortText + std::to_string(needed) + ".", 0);
  return false;
}

// The page sits in n.htmlText only for the duration of the box call and is cleared afterwards, so
// no page text is left in the shared state.
void showPage(Numidor& n, const std::string& title, std::string page) {
  n.htmlText = std::move(page);
  htmlBox(n, reportWidth, reportHeight, title, n.htmlText);
  n.htmlText.clear();
}

// The reference draw of a windowed statistic, as a whole draw number.
std::optional<int> referenceDraw(Numidor& n, const ReferenceDrawQuestion& q) {
  // The length is checked before anything is asked, so a history that is too short produces one
  // message and no question.
  if (!longEnough(n, q.title, windowDraws)) return std::nullopt;
  const std::optional<float> value = askReferenceDraw(n, q);
  if (!value) return std::nullopt;
  const int draw = toInt(*value);
  // The rounded draw is both stored and returned, so the shared state and the page built by the
  // caller refer to the same draw.
  n.refDraw = static_cast<float>(draw);
  return draw;
}

ReferenceDrawQuestion question(const char* title, const char* text,
                               const char* inputTitle = "Numéro Tirage ? ") {
  ReferenceDrawQuestion q;
  q.title = title;
  q.text = text;
  q.inputTitle = inputTitle;
  // The lower bound equals the window, so the earliest draw that can be chosen still has a full
  // window of draws up to and including it.
  q.lowerBound = windowDraws;
  return q;
}

void groupSection(Numidor& n, GroupFamily family, const ReferenceDrawQuestion& q, const char* boxTitle) {
  // Shared by the septaine, dizaine and finale sections, which differ only in family and texts.
  // Without a reference draw the section ends and shows no page.
  const std::optional<int> ref = referenceDraw(n, q);
  if (!ref) return;
  showPage(n, boxTitle, groupStatsPage(n.history, n.game, family, *ref));
}

// An input box asked until its value is in low..high (0 refused), with the
// curve's "Vous n'avez rien saisi" after an empty answer.
float askCurveValue(Numidor& n, const char* title, const std::string& prompt, float low, float high) {
  // There is no way to cancel: the loop ends only on an accepted value, so the caller must pass a
  // range that holds at least one nonzero value. The comparison is made before rounding, so 99.6
  // is refused when low is 100.
  while (true) {
    const std::string answer = inputBox(n, title, prompt);
    if (answer.empty()) msgBox(n, "Info:", "Vous n'avez rien saisi", 0);
    const float value = numberValueSingle(answer);
    if (value != 0 && value >= low && value <= high) return value;
  }
}

// Gives a whole number from 1 to high, or nothing when askNumber returns no value. Callers treat
// nothing as the end of the section.
std::optional<int> askStudied(Numidor& n, const char* title, const char* prompt, int high) {
  NumberQuestion q;
  q.title = title;
  q.prompt = prompt;
  q.low = 1;
  q.high = static_cast<float>(high);
  const std::optional<float> v = askNumber(n, q);
  if (!v) return std::nullopt;
  return toInt(*v);
}

void gapCurveSection(Numidor& n, std::optional<int> number) {
  // This must precede the question for the end draw: with fewer than 100 draws the range
  // 100..count would be empty and askCurveValue could never return.
  if (!longEnough(n, "Analyse graphique ", curveDraws)) return;
  // No number studied in this visit: the curve asks which one to show.
  if (!number) number = askStudied(n, "Numéro étudié", "quel est le numéro à étudier", numberMaxOf(n.game));
  if (!number) return;
  const int count = n.history.drawCount;
  const int end =
      toInt(askCurveValue(n, "fin ", "Tirage de Fin de l'intervalle souhaité  < ou égal a " + nt(count),
                          curveDraws, static_cast<float>(count)));
  n.intervalEnd = static_cast<float>(end);
  while (true) {
    int length = 0;
    while (true) {
      length =
          toInt(askCurveValue(n, "Analyse graphique ", "Sur combien de tirages (100 à 999) ", 100, 1000));
      // A curve that would start before the first draws is refused.
      if (length <= end) break;
      // Reached when length exceeds end, for example 151 draws ending at draw 150. Since end is at
      // least 100, a length of 100 fits in every case and the inner loop can be left.
      msgBox(n, "Info:",
             "Le tirage de fin " + nt(end) + " ne permet pas une courbe sur" + nt(length) + " tirages", 0);
    }
    const GapCurve curve = makeGapCurve(n.history, *number, end, length);
    // The start comes from the curve itself and is written again for each new curve. The reference
    // draw follows it, while intervalEnd keeps the end chosen once above.
    n.intervalStart = static_cast<float>(curve.start);
    n.refDraw = static_cast<float>(curve.start);
    newScreen(curveWidth, curveHeight);
    drawGapCurve(curve);
    // An explicit refresh is made only when graphics are running and automatic refresh is off.
    if (gfx::isStarted() && !gfx::autoRefresh()) gfx::refresh();
    // Yes asks for a new length only; the number and the end draw stay as they are. No and Cancel
    // both leave.
    if (msgBox(n, "Nouvelle Courbe ", "La courbe sur un autre Intervalle", 3) != answerYes) return;
  }
}

}  // namespace

void septaineStats(Numidor& n) {
  groupSection(n, GroupFamily::septaine, question("Statistiques Septaines:", "A partir du dernier tirage "),
               "Statistiques Septaines");
}

void dizaineStats(Numidor& n) {
  groupSection(n, GroupFamily::dizaine,
               question("Statistiques Dizaines:", "A partir du dernier tirage", "Numéro Tirage ?"),
               "Statistiques Dizaines");
}

void finaleStats(Numidor& n) {
  groupSection(n, GroupFamily::finale, question("Statistiques Finales:", "A partir du dernier tirage   "),
               "Statistiques finales");
}

void formStats(Numidor& n) {
  const std::optional<int> ref =
      referenceDraw(n, question("Statistiques sur la forme des numéros:", "A partir du dernier tirage  "));
  if (!ref) return;
  showPage(n, "Statistiques Forme des Numéros", formStatsPage(n.history, n.game, *ref));
}

void outingStats(Numidor& n) {
  const float count = static_cast<float>(n.history.drawCount);
  pause(n, 1);
  // The answer has three outcomes: Yes takes the whole history, Cancel leaves, and anything else
  // asks for both ends of the interval.
  const int answer = msgBox(n, "Statistiques sur la forme des numéros:", "A partir du dernier tirage ", 3);
  if (answer == answerCancel) return;
  if (answer == answerYes) {
    // The whole history up to the newest draw.
    n.intervalStart = 1;
    n.intervalEnd = count;
  } else {
    NumberQuestion first;
    first.title = "intervalle de calcul souhaite ? ";
    first.prompt = "tirage de début entre =>1  et  " + numText(count - 1);
    first.low = 1;
    // The first draw stops one short of the newest so that a later last draw still exists. With 60
    // draws the first may be 1 to 59.
    first.high = count - 1;
    const std::optional<float> start = askNumber(n, first);
    if (!start) return;
    // Rounding comes before the second question, because the lower bound of the last draw is built
    // from this value: a start of 12 allows 13 to 60.
    n.intervalStart = static_cast<float>(toInt(*start));
    // The copy carries the title over; the prompt and both bounds are then replaced.
    NumberQuestion last = first;
    last.prompt = "tirage de fin entre " + numText(n.intervalStart + 1) + " et " + numText(count);
    last.low = n.intervalStart + 1;
    last.high = count;
    const std::optional<float> end = askNumber(n, last);
    if (!end) return;
    n.intervalEnd = static_cast<float>(toInt(*end));
  }
  // Both branches have set intervalEnd by now, so the reference draw is the end of the interval
  // whichever way it was chosen.
  n.refDraw = n.intervalEnd;
  showPage(n, "Statistiques Numéros",
           outingStatsPage(n.history, n.game, toInt(n.intervalStart), toInt(n.intervalEnd)));
}

void gapStats(Numidor& n) {
  const std::optional<int> ref = referenceDraw(
      n,
      question("Statistiques sur les écarts des numéros: ", "A partir du dernier tirage", "Numéro Tirage ?"));
  if (!ref) return;
  showPage(n, "Statistiques écarts", gapStatsPage(n.history, n.game, *ref));
}

void numberStudy(Numidor& n) {
  const bool euro = n.game.isEuro == 1;
  std::optional<int> studied;
  // The loop repeats only after an out-of-range number, which goes back to the first question. No
  // breaks out to the star or chance question with nothing studied yet, and Cancel ends the
  // section.
  while (true) {
    const int first = msgBox(n, "Stat sur numéro", "Vous souhaitez étudier un numéro ", 3);
    if (first == answerCancel) return;
    if (first != answerYes) break;
    const int value = toInt(numberValueSingle(inputBox(n, "Numéro étudié", "quel est le numéro à étudier")));
    if (value < 1 || value > numberMaxOf(n.game)) continue;
    studied = value;
    showPage(n, "Statistiques Numéros",
             studyPage(studyValue(n.history, n.game, StudyKind::number, value), StudyKind::number, value));
    break;
  }
  const int second = euro ? msgBox(n, "Etude Etoile ", "souhaitez  vous étudier une étoile", 3)
                          : msgBox(n, "Etude N Chance ", "souhaitez  vous étudier un Numéro Chance", 3);
  // The games part here. In Euro anything but Yes ends the section without a curve, while in Loto
  // No goes on to the curve.
  if (second == answerCancel || (euro && second != answerYes)) return;
  if (second == answerYes) {
    const StudyKind kind = euro ? StudyKind::star : StudyKind::chance;
    const std::optional<int> value =
        euro ? askStudied(n, "étoile étudiée", "quelle est l'étoile à étudier ? ", extraMaxOf(n.game))
             : askStudied(n, "Numéro Chance étudié", "quelle est le numéro à étudier ? ", extraMaxOf(n.game));
    if (!value) return;
    // The star or chance number replaces a main number studied just before, and the curve is then
    // given this value.
    studied = *value;
    showPage(n, "Autour de Velmora.....",
             studyPage(studyValue(n.history, n.game, kind, *value), kind, *value));
  }
  // The value is empty only in Loto, after No to both questions; the curve section then asks for a
  // number itself.
  gapCurveSection(n, studied);
}

void consecutiveTriples(Numidor& n) {
  // The call with history and game selects the overload that computes the triples, so this
  // function does not call itself. The section asks nothing and goes straight to its page.
  showPage(n, "Statistiques 3 Numéros consécutifs",
           consecutivePage(stats::consecutiveTriples(n.history, n.game)));
}

void outingCycles(Numidor& n) {
  // As with the triples, the inner call is the computing overload, chosen by its arguments.
  showPage(n, "Etude des cycles de sortie des numéros", cyclesPage(stats::outingCycles(n.history, n.game)));
}

void announceTable(Numidor& n) {
  // The history check, the question and the storing of the draw all happen in referenceDraw; an
  // empty result means there is nothing to show.
  const std::optional<int> ref =
      referenceDraw(n, question("Tableau des Annoncés:", "A partir du dernier tirage "));
  if (!ref) return;
  showPage(n, "Tableau des Annoncés ", announcePage(n.history, n.game, *ref));
}

void sympathyTable(Numidor& n) {
  const std::optional<int> ref =
      referenceDraw(n, question("Tableau des Sympathies:", "A partir du dernier tirage "));
  if (!ref) return;
  showPage(n, "Tableau des Sympathies", sympathyPage(n.history, n.game, *ref));
}

}  // namespace numidor::stats
