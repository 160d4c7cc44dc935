/*
 * Scores combinations typed as free text against past draws and reports the result as two HTML
 * pages. groupTest drives it all: the text becomes one list of numbers per line, the next
 * questions settle which draws to test, and the filled GroupRun goes to both page builders. Each
 * builder counts the hits again from the history, so neither depends on the other having run. The
 * finished pages pass one after the other through n.htmlText, which is emptied at the end.
 */
#include "numidor/combotests/group_check.h"

#include <algorithm>
#include <optional>

#include "common/num_text.h"
#include "numidor/combotests/test_questions.h"
#include "numidor/core/conventions.h"

namespace numidor::combotests {

namespace {

const char* const pageHead =
    "<html><body bgcolor = '#dde2b0' text = '#040400'  link = '#3399ff' vlink = '#3399ff' alink = '#3399ff'"
    "<center><font size='+2' color='#aabbcc'><b>Numidor</B></FONT><br>";

// numText puts a blank before a positive number (the tests expect "C 1"), so numbers can be
// appended one after another without running together.
std::string nt(int v) { return numText(static_cast<float>(v)); }

// A character of the UTF-8 text: every byte but a continuation byte starts one.
bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// Returns two cells and no row tag: the callers write "<TR>" after a row, which opens the next
// one.
std::string comboCells(int i, const std::vector<int>& combo) {
  std::string out = "<Td>C" + nt(i) + "</TD><Td>";
  for (const int v : combo) out += nt(v);
  return out + "</TD>";
}

}  // namespace

std::vector<std::string> groupLines(const std::string& text) {
  // The added carriage return closes a last line typed without one. Text that already ends in
  // "\r\n" leaves the run "\n\r", two characters, which is too short to become a line.
  const std::string all = text + "\r";
  std::vector<std::string> lines;
  std::string run;
  int characters = 0;
  for (std::size_t i = 0; i < all.size(); ++i) {
    run += all[i];
    if (startsCharacter(all[i])) ++characters;
    // Characters are counted rather than bytes, so an accented letter weighs one. "12 \r" holds
    // four and makes a line; "2\r" holds two, so run and count are kept and "2\r1 3 5\r" comes out
    // as a single line. The "\n" of a "\r\n" pair counts towards the line after it.
    if ((all[i] == '\r' || i + 1 == all.size()) && characters >= 4) {
      lines.push_back(run);
      run.clear();
      characters = 0;
    }
  }
  return lines;
}

std::vector<int> groupLineNumbers(const std::string& line) {
  std::vector<int> numbers;
  std::string digits;
  // The test for empty digits lets separators follow each other: "1, 2" flushes at the comma and
  // again at the blank, yet adds 1 only once.
  auto flush = [&] {
    if (!digits.empty()) numbers.push_back(toInt(numberValue(digits)));
    digits.clear();
  };
  for (const char c : line) {
    if (c >= '0' && c <= '9') {
      digits += c;
    } else if (c == '\r' || c == ' ' || c == '_' || c == '-' || c == '.' || c == ',') {
      flush();
    }
  }
  // Lines from groupLines end in a carriage return and have nothing left here; this keeps the last
  // number of a line passed in without one.
  flush();
  return numbers;
}

std::vector<std::vector<int>> parseGroup(const std::string& text) {
  std::vector<std::vector<int>> combos;
  for (const std::string& line : groupLines(text)) combos.push_back(groupLineNumbers(line));
  return combos;
}

// Counts equal pairs, so a number repeated in the combination scores each time: 1 1 2 2 3 3
// against the draw 1 2 3 4 5 gives 6. Cells below 1 are skipped, so a typed 0 cannot match an
// empty cell.
int groupHits(const DrawHistory& history, int t, const std::vector<int>& combo) {
  int hits = 0;
  for (int j = 1; j <= 5; ++j) {
    const int ball = toInt(history.ball(j, t));
    if (ball >= 1) hits += static_cast<int>(std::count(combo.begin(), combo.end(), ball));
  }
  return hits;
}

std::string groupTestPage(const DrawHistory& history, const GroupRun& run) {
  std::string p = pageHead;
  p += "<p>Test de combinaisons<br><br> <br> ";
  p += nt(static_cast<int>(run.combos.size())) + " Combinaisons de numéros testée<br> <br> ";
  // singleDraw changes only this wording. The loop below runs from first to last in both modes, so
  // a single draw must have both set to the same number.
  p += run.singleDraw ? "Pour le tirage " + nt(run.first) + "<br> "
                      : "Pour les tirages allant de " + nt(run.first) + " a " + nt(run.last) + "<br> ";
  p += "<br> ";
  p += "<TABLE BORDER=><CAPTION> LISTES DES COMBINAISONS  </CAPTION><TR><td>Numéro </td><td>Combinaison </td><TR>";
  for (std::size_t i = 0; i < run.combos.size(); ++i) {
    p += comboCells(static_cast<int>(i + 1), run.combos[i]) + "<TR>";
  }
  p += "</TABLE><br> <br> <br> ";
  for (int t = run.first; t <= run.last; ++t) {
    p += "<br> Au tirage " + nt(t) + "<br> ";
    p += "<TABLE BORDER=><CAPTION> TABLEAU DES GAINS </CAPTION><TR><td>N Cb</td><td>Combinaison </td><td>gains</td><TR>";
    for (std::size_t i = 0; i < run.combos.size(); ++i) {
      const std::vector<int>& combo = run.combos[i];
      const int hits = groupHits(history, t, combo);
      // A combination below two hits gets no row, but the draw keeps its table even when no row is
      // left. Rows carry the number i + 1 from the list above, so gaps in the numbering are
      // normal.
      if (hits < 2) continue;
      p += comboCells(static_cast<int>(i + 1), combo);
      p += "<Td>    Gain à " + nt(hits) + "/" + nt(static_cast<int>(combo.size())) + "</TD><TR>";
    }
    p += "</TABLE>";
  }
  p += "<br><br><br><br>";
  return p;
}

std::string groupSummaryPage(const DrawHistory& history, const GroupRun& run) {
  // Counts by hits; a combination that repeats a number can pass 5 hits, so
  // the table grows with the data.
  std::vector<float> byHits(6, 0.0f);
  for (int t = run.first; t <= run.last; ++t) {
    for (const std::vector<int>& combo : run.combos) {
      const auto hits = static_cast<std::size_t>(groupHits(history, t, combo));
      if (hits >= byHits.size()) byHits.resize(hits + 1, 0.0f);
      // One count per pair of draw and combination: 3 draws with 3 combinations add 9 in all,
      // spread over the hit counts.
      byHits[hits] += 1;
    }
  }
  std::string p = pageHead;
  p += "Statistiques du groupe de combinaisons<br> ";
  p += "Pour un intervalle de calcul du tirage" + nt(run.first) + " à " + nt(run.last) + "<br> <br> <br> ";
  p += "<TABLE BORDER=><CAPTION> TABLEAU DES RESULTATS </CAPTION><TR><td>Combinaison </td><td>Résultats</td><TR>";
  // These indexes exist even with no combination at all, since byHits starts with 6 entries and
  // only grows.
  for (int k = 2; k <= 5; ++k) {
    p += "<Td>" + std::to_string(k) + " numéros</Td><TD>sorti  " + numText(byHits[static_cast<std::size_t>(k)]) +
         " fois </TD><TR>";
  }
  p += "<br><br></TABLE><br><br>";
  return p;
}

// Any answer but yes to the first question leaves the text empty, and the run goes on with no
// combinations. The interval fields are written only once a draw has been accepted.
void groupTest(Numidor& n) {
  using namespace combotests;
  const int count = n.history.drawCount;
  if (!enoughDraws(n, "Test groupe de combinaisons  ", 1)) return;
  const bool euro = n.game.isEuro == 1.0f;

  GroupRun run;
  // Asks again from the first question when the text gives more than groupLimit combinations: 100
  // pass, 101 do not. Each pass replaces run.combos, so nothing of a refused text stays.
  while (true) {
    pause(n, 1);
    const int answer = msgBox(n, "Question:",
                              euro ? "Souhaitez-vous tester un groupe de combinaisons sans les étoiles"
                                   : "Souhaitez-vous tester un groupe de combinaisons sans le Numéro chance",
                              4);
    std::string text;
    if (answer == answerYes) {
      text = callTextBox(n.promptKit, 500, 400, "TextBox", groupPlaceholder);
      // The placeholder must be caught before parsing: it holds no digit, yet it is long enough to
      // be a line and would count as one empty combination.
      if (text == groupPlaceholder) {
        pause(n, 1);
        msgBox(n, "Info:", "Vous n'avez rien changé ", 0);
        return;
      }
      msgBox(n, "Info:", "vos combinaisons sont sauvegardées", 0);
    }
    run.combos = parseGroup(text);
    if (static_cast<int>(run.combos.size()) <= groupLimit) break;
  }

  pause(n, 1);
  const int mode = msgBox(n, "Test sur plusieurs tirages", "cliquez OUI pour plusieurs ou NON pour un seul tirage ? ", 3);
  if (mode == answerNo) {
    // The lowest draw offered is the one after the stored interval start, a negative start
    // counting as 0. With a start of 2 and 3 draws, only draw 3 is accepted.
    const int low = std::max(toInt(n.intervalStart), 0) + 1;
    const std::optional<int> draw = askTestDraw(
        n, "Tirage à tester", "tirage de test " + nt(low) + " à " + nt(count),
        low, count, 1);
    if (!draw) return;
    run.first = run.last = *draw;
    run.singleDraw = true;
  } else if (mode == answerYes) {
    // The start stops at count - 1 because the end has to lie above it, so an interval holds at
    // least two draws. With 3 draws, a start of 2 leaves 3 as the only end.
    const std::optional<int> first = askTestDraw(n, "début du Test des combinaisons ",
                                                 "tirage du 'DEBUT' de  test de 1 à " + nt(count - 1),
                                                 1, count - 1, 1);
    if (!first) return;
    n.intervalStart = static_cast<float>(*first);
    const std::optional<int> last = askTestDraw(n, "fin du Test des combinaisons ",
                                                "tirage de 'FIN' de  test de" + nt(*first + 1) +
                                                    " à " + nt(count),
                                                *first + 1, count, 1);
    if (!last) return;
    run.first = *first;
    run.last = *last;
  } else {
    return;
  }
  n.intervalStart = static_cast<float>(run.first);
  n.intervalEnd = static_cast<float>(run.last);

  n.htmlText = groupTestPage(n.history, run);
  pause(n, 1);
  htmlBox(n, reportWidth, reportHeight, "Test groupe de combinaisons  ", n.htmlText);
  n.htmlText = groupSummaryPage(n.history, run);
  pause(n, 1);
  htmlBox(n, reportWidth, reportHeight, "Recapitulatif test groupe de combinaisons ", n.htmlText);
  n.htmlText.clear();
}

}  // namespace numidor::combotests
