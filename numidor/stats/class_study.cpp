// Class studies.
#include "numidor/stats/class_study.h"

#include <array>

#include "common/num_text.h"
#include "numidor/core/report.h"
#include "numidor/stats/stats_common.h"

namespace numidor::stats {

namespace {

using combotests::PlayedCombo;

// How the expected count of a row follows from the draw count n.
enum class Rate {
  percent,     // integer part of n x value / 100
  divisor,     // n / value in double precision, shown with the double text
  factor,      // n x value as a single value
  topDivisor,  // n / value as a single value, 0 below 0.1
};

struct RowRate {
  Rate rate;
  double value;
};

// What differs between the pages of two classes: wording, with its HTML, and expected rates. The
// rates are positional: entry i belongs to row i of the result table, so both arrays must keep the
// order in which combotests::resultRows lists the game's rows.
struct Member {
  const char* title;
  const char* word;
  const char* boxTitle;
  const char* starsLine;
  const char* chanceLine;
  const char* chanceFound;
  const char* chanceEnding;
  const char* lotoRow6Caption;
  const char* lotoTotalCaption;
  std::array<RowRate, 13> euroRates;
  std::array<RowRate, 6> lotoRates;
};

constexpr RowRate pc(double v) { return {Rate::percent, v}; }
constexpr RowRate dv(double v) { return {Rate::divisor, v}; }
constexpr RowRate fa(double v) { return {Rate::factor, v}; }
constexpr RowRate top(double v) { return {Rate::topDivisor, v}; }

// Multipliers for the last two Loto rows: even and high use evenFactor, odd and low use oddFactor.
// At 1000 draws evenFactor gives about 11.14 per row.
constexpr double evenFactor = 0.011144544745347151;
constexpr double oddFactor = 0.013931457230426303;

// Finds the class by position, so the entries must stand in the order of NumberClass. A new
// enumerator needs its entry at the same place, or the index reads another class's texts or runs
// past the end. The table is static, so the returned reference stays valid.
const Member& memberOf(NumberClass c) {
  static const Member members[] = {
      {"<p>ETUDE SUR LES NOMBRES PREMIERS<br>", "premiers", "Statistiques Nombres Premiers",
       "Les Etoiles : 2, 3, 5, 7, 11 <br> ", "Numéros Chance : 2, 3, 5, 7 <br> ", " Numéros chance trouvé(s) sur ",
       " joués<br> ", "<Td>5 numéros + N Chance </Td>", "<Td>Au total sans le numéro Chance</Td>",
       {pc(6.74), pc(8.85), pc(17.69), pc(5.9), pc(3.48), pc(6.97), pc(2.32), pc(0.61), pc(1.23), pc(0.41),
        dv(2587), dv(1293), top(3880)},
       {pc(40), pc(32.95), pc(13.38), pc(2.43), dv(1058), dv(1587)}},
      {"<p>ETUDE SUR LES NOMBRES PAIRS<br>", "Pairs", "Statistiques Nombres Pairs",
       "Les Etoiles : 2, 4, 6, 8, 10,12 <br> ", "Les N Chance: 2, 4, 6, 8, 10 <br> ", " N Chance trouvé(s) sur ",
       " jouées<br> ", "<Td>5 numéros + N Chance</Td>", "<Td>Au total sans le N Chance</Td>",
       {pc(2.71), pc(8.88), pc(17.76), pc(5.92), pc(8.88), pc(17.76), pc(5.92), pc(4.07), pc(8.14), pc(2.71),
        dv(146), dv(73), top(219)},
       {pc(50), pc(33.28), pc(31.84), pc(13.84), fa(evenFactor), fa(evenFactor)}},
      {"<p>ETUDE SUR LES NOMBRES IMPAIRS<br>", "Impairs", "Statistiques Nombres Impairs",
       "Les Etoiles : 1, 3, 5, 7, 9, 11 <br> ", "Les N Chance: 1, 3, 5, 7, 9 <br> ", " N Chance trouvé(s) sur ",
       " joués<br> ", "<Td>5 numéros + N Chance</Td>", "<Td>Au total sans le N Chance</Td>",
       {pc(4.07), pc(5.92), pc(17.76), pc(8.88), pc(5.92), pc(17.76), pc(8.88), pc(2.71), pc(8.14), pc(4.07),
        dv(219), dv(73), top(146)},
       {pc(50), pc(31.84), pc(33.28), pc(15.92), fa(oddFactor), fa(oddFactor)}},
      {"<p>ETUDE SUR LES NOMBRES BAS<br>", "Bas", "Statistiques Nombres Bas",
       "Les Etoiles : 1, 2, 3, 4, 5 ,6 <br> ", "Les Numéros Chance : 1, 2, 3, 4, 5 <br> ",
       " Numéro Chance trouvé(s) sur ", " joués<br> ", "<Td>5 numéros + N Chance</Td>",
       "<Td>Au total sans le N Chance</Td>",
       {pc(2.71), pc(8.88), pc(17.76), pc(5.92), pc(8.88), pc(17.76), pc(5.92), pc(4.07), pc(8.14), pc(2.71),
        dv(146), dv(73), top(219)},
       {pc(50), pc(31.84), pc(33.28), pc(15.92), fa(oddFactor), fa(oddFactor)}},
      {"<p>ETUDE SUR LES NOMBRES HAUTS<br>", "Hauts", "Statistiques Nombres Hauts",
       "Les Etoiles : 7, 8, 9, 10, 11, 12 <br> ", "Les N Chance : 6, 7, 8, 9, 10<br> ", " N Chance trouvé(s) sur ",
       " joués<br> ", "<Td>5 numéros + N Chance</Td>", "<Td>Au total sans le N Chance</Td>",
       {pc(4.07), pc(5.92), pc(17.76), pc(8.88), pc(5.92), pc(17.76), pc(8.88), pc(2.71), pc(8.14), pc(4.07),
        dv(219), dv(73), top(146)},
       {pc(50), pc(33.28), pc(31.84), pc(13.94), fa(evenFactor), fa(evenFactor)}},
  };
  return members[static_cast<int>(c)];
}

// The definition lines of the page and the line of the played numbers.
struct ClassLines {
  std::string definition;
  std::string numbers;
};

// Picks fixed text for the class. The number lists are literals, not built from classMembers, so a
// change of membership has to be made here too. selCount is read for the Euromillion even page
// alone.
ClassLines linesOf(NumberClass c, bool euro, int selCount) {
  switch (c) {
    case NumberClass::prime:
      return {"Il y a 15 Nombres premiers  . Ce sont les numéros :<br> "
              "2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47<br> <br> ",
              "Les Numéros : 2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47<br> "};
    case NumberClass::even:
      // Euromillion's 50 adds a 25th even number. numText puts a blank before the count, so two
      // blanks show after "a".
      if (euro) {
        return {"Il y a " + numText(static_cast<float>(selCount)) +
                    " Nombres Pairs .Ce sont :<br> "
                    "2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42, 44, 46, 48, "
                    "50 <br> <br> ",
                "Les Numéros : 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42, "
                "44, 46, 48, 50<br> "};
      }
      return {"Il y a 24 Nombres Pairs parmi les 49 boules du loto . Ce sont les numéros :<br> "
              "2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42, 44, 46, 48 <br> "
              "<br> ",
              "Les Numéros : 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42, 44, "
              "46, 48<br> "};
    case NumberClass::odd:
      return {std::string(euro ? "Il y a 25 Nombres Impairs parmi les 50 boules de l'Euromillion . Ce sont les "
                                 "numéros :<br> "
                               : "Il y a 25 Nombres Impairs parmi les 49 boules du Loto . Ce sont les numéros "
                                 ":<br> ") +
                  "1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39, 41,  43, 45, 47, "
                  "49<br> <br> ",
              "Les Numéros : 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35, 37, 39, 41,  43, "
              "45, 47, 49<br> "};
    case NumberClass::low:
      return {"Les Numéros bas sont les numéros inférieurs ou égal à 25<br> <br> <br> ",
              "Les Numéros : 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22,  23, "
              "24, 25<br> "};
    case NumberClass::high:
      return {"Les Numéros HAUTS sont les numéros supérieurs à 25<br> <br> <br> ",
              euro ? "Les Numéros : 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, "
                     "46, 47, 48, 49, 50<br> "
                   : "Les Numéros : 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, "
                     "46, 47, 48, 49<br> "};
  }
  return {};
}

// Expects v from 1 up: a negative odd v would fail the odd test, since -3 % 2 is -1. The split at
// 25 suits main numbers, not stars or chance numbers.
bool inClass(NumberClass c, int v) {
  switch (c) {
    case NumberClass::prime: {
      // Needed for 1, which the loop below would let through because 2 * 2 is already above it.
      if (v < 2) return false;
      // A composite number has a divisor no larger than its square root, so the search stops
      // there: 49 falls at d = 7, while 47 passes after d = 6.
      for (int d = 2; d * d <= v; ++d) {
        if (v % d == 0) return false;
      }
      return true;
    }
    case NumberClass::even: return v % 2 == 0;
    case NumberClass::odd: return v % 2 == 1;
    case NumberClass::low: return v <= 25;
    case NumberClass::high: return v >= 26;
  }
  return false;
}

}  // namespace

// Walks both ranges upward, which leaves the lists sorted and without duplicates.
// classCountInWindow depends on the latter, since it adds one per matching entry.
PlayedCombo classMembers(NumberClass c, const GameParams& g) {
  const bool euro = g.isEuro == 1;
  PlayedCombo combo;
  for (int v = 1; v <= (euro ? 50 : 49); ++v) {
    if (inClass(c, v)) combo.numbers.push_back(v);
  }
  const int extraMax = euro ? 12 : 10;
  for (int v = 1; v <= extraMax; ++v) {
    // The extras split at half their range: low 1..5 or 1..6, high above.
    bool member = false;
    // Low and high need their own limit: the split at 25 in inClass would make every star or
    // chance number low.
    switch (c) {
      case NumberClass::low: member = v <= extraMax / 2; break;
      case NumberClass::high: member = v > extraMax / 2; break;
      // Prime chance numbers stop at 7 and prime stars at 11 alike.
      default: member = inClass(c, v); break;
    }
    if (member) combo.extras.push_back(v);
  }
  return combo;
}

// Compares the five main balls with each entry of numbers; a value listed twice would count twice.
// Extras play no part.
int classCountInWindow(const DrawHistory& h, const GameParams& g, const std::vector<int>& numbers, int window) {
  int count = 0;
  for (int t = h.drawCount - window + 1; t <= h.drawCount; ++t) {
    // A window longer than the history starts before draw 1; the count then covers the draws that
    // exist.
    if (t < 1) continue;
    for (int j = 1; j <= 5; ++j) {
      for (int v : numbers) count += mainBall(h, g, t, j) == v ? 1 : 0;
    }
  }
  return count;
}

// One pass from the oldest draw carries the newest draw with a class number along, so the gap at r
// needs no scan back.
ClassGapRecord classGapRecord(const DrawHistory& h, const GameParams& g, const std::vector<int>& numbers) {
  ClassGapRecord record;
  int latest = 0;  // newest draw so far holding a class number
  for (int r = 1; r <= h.drawCount; ++r) {
    for (int j = 1; j <= 5; ++j) {
      const int ball = mainBall(h, g, r, j);
      for (int v : numbers) {
        if (ball == v) latest = r;
      }
    }
    // This skip must follow the update of latest, so that a run begun before classRecordFrom is
    // measured in full: with no class number in draws 45 to 55, the gap at draw 55 is 55 - 44 =
    // 11.
    if (r < classRecordFrom) continue;
    // Until a class number has been drawn there is no draw to measure from, and the gap counts as
    // 0.
    const int gap = latest == 0 ? 0 : r - latest;
    // Greater or equal lets a later run of the same length take over. It also accepts 0, so a
    // history with a class number in every draw ends with gap 0 and draw drawCount + 1. While a
    // record run grows, its stored draw moves along with it.
    if (gap >= record.gap) record = {gap, r + 1};
  }
  return record;
}

// Turns each rate into a value and its text. The total adds the values after truncation or
// narrowing, so it follows the rows as shown, not the exact rates.
std::vector<std::string> classExpectedTexts(NumberClass c, const GameParams& g, int n) {
  const Member& m = memberOf(c);
  const bool euro = g.isEuro == 1;
  const float count = static_cast<float>(n);
  std::vector<std::string> texts;
  double total = 0;
  auto add = [&](const RowRate& r, bool counted) {
    double value = 0;
    switch (r.rate) {
      case Rate::percent: {
        // The product is taken in single precision, then truncated, not rounded: 1000 draws at
        // 32.95 give 329.5 and show 329.
        const float whole = static_cast<float>(static_cast<long long>(count * static_cast<float>(r.value) / 100.0f));
        texts.push_back(numText(whole));
        value = whole;
        break;
      }
      case Rate::divisor:
        value = static_cast<double>(n) / r.value;
        texts.push_back(numTextDouble(value));
        break;
      case Rate::factor: {
        const float single = static_cast<float>(static_cast<double>(n) * r.value);
        texts.push_back(numText(single));
        value = single;
        break;
      }
      case Rate::topDivisor: {
        float single = static_cast<float>(static_cast<double>(n) / r.value);
        // Compared after narrowing, against a float limit: 388 / 3880 is 0.1 and stays, 387 / 3880
        // is about 0.0997 and becomes 0, in the total as well.
        if (single < 0.1f) single = 0;
        texts.push_back(numText(single));
        value = single;
        break;
      }
    }
    if (counted) total += value;
  };
  if (euro) {
    for (const RowRate& r : m.euroRates) add(r, true);
  } else {
    for (std::size_t i = 0; i < m.lotoRates.size(); ++i) {
      // The chance row never counts; the prime study also leaves row 6 out.
      const bool counted = i != 0 && !(i == 5 && c == NumberClass::prime);
      add(m.lotoRates[i], counted);
    }
  }
  // Summed in double and narrowed once here. It must stay last, because the page reads the total
  // with back() and the rows by index.
  texts.push_back(numText(static_cast<float>(total)));
  return texts;
}

const char* classStudyBoxTitle(NumberClass c) { return memberOf(c).boxTitle; }

// Builds the HTML from top to bottom. The class members come first, since the window counts, the
// record gap and the tally all work on them.
std::string classStudyPage(NumberClass c, const DrawHistory& h, const GameParams& g) {
  const Member& m = memberOf(c);
  const bool euro = g.isEuro == 1;
  const PlayedCombo combo = classMembers(c, g);
  const int selCount = static_cast<int>(combo.numbers.size());
  const ClassLines lines = linesOf(c, euro, selCount);
  const std::string word = m.word;

  std::string p = reportHead(PageHead::report) + m.title + "<br> <br> " + lines.definition;
  for (int window : {30, 10, 5}) {
    // Balls drawn times the share of numbers in the class: 30 draws of 5 balls with 15 primes out
    // of 49 give 2250 / 49, about 45.92. Without the casts the integer division would drop the
    // fraction.
    const float expected = static_cast<float>(window * 5 * selCount) / static_cast<float>(numberMaxOf(g));
    p += "Lors des " + std::to_string(window) + " derniers tirages  " +
         nt(classCountInWindow(h, g, combo.numbers, window)) + " nombres " + word +
         " ont été tirés pour une espérance mathématique de " + numText(expected) + "<br> <br> ";
  }
  const ClassGapRecord record = classGapRecord(h, g, combo.numbers);
  p += "L'écart record de la combinaison des nombres " + word + " est de " + nt(record.gap) + "au tirage " +
       nt(record.draw) + "<br> <br> <br> ";
  p += "La combinaison issue des nombres " + word + " :<br> " + lines.numbers + (euro ? m.starsLine : m.chanceLine);
  p += "<br> <br> ";

  // Plays the class on draws 1 to drawCount; the hit sums, the table rows and the total below all
  // read this one tally.
  const combotests::RankTally tally = combotests::rankTally(h, g, combo, 1, h.drawCount);
  p += numText(tally.sumHitsNumbers) + " numéros trouvé(s) sur " + numText(tally.sumPlayedNumbers) +
       " joués<br> <br> ";
  if (euro) {
    p += numText(tally.sumHitsExtra) + " étoiles trouvée(s) sur " + numText(tally.sumPlayedExtra) + " jouées<br> ";
  } else {
    p += numText(tally.sumHitsExtra) + m.chanceFound + numText(tally.sumPlayedExtra) + m.chanceEnding;
  }
  p += "<br> ";

  const std::vector<std::string> expected = classExpectedTexts(c, g, h.drawCount);
  p += "<TABLE BORDER=><CAPTION> TABLEAU DES RESULTATS </CAPTION><TR><td>Combinaison </td><td>Résultats</td>"
       "<td>Pour une espérance Mathématique de </td><TR>";
  // Loto's last row takes the member's own caption.
  const std::vector<combotests::ResultRow> rows = combotests::resultRows(g, combotests::TableCaptions::test);
  // Two orders meet here: expected is read by table position, tally.counts by the row's own index.
  // expected holds 13 or 6 row texts before the total, so a longer list from resultRows would show
  // the total as a row and then read past the end.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    p += euro || i + 1 < rows.size() ? std::string(rows[i].caption) : std::string(m.lotoRow6Caption);
    p += combotests::resultCell(tally.counts[static_cast<std::size_t>(rows[i].index)]);
    p += "<TD>EM=  " + expected[i] + "  </Td><TR>";
  }
  p += euro ? "<Td>Au total</Td>" : m.lotoTotalCaption;
  p += combotests::resultCell(combotests::totalHits(tally, g));
  p += "<TD>EM=  " + expected.back() + "  </Td><TR>";
  p += "</TABLE><br><br>";
  return p;
}

}  // namespace numidor::stats
