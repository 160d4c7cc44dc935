// Pages of the menu "Listes" and the sections that show them.
#include "numidor/lists/draw_lists.h"

#include <algorithm>

#include "common/num_text.h"
#include "numidor/core/conventions.h"
#include "numidor/core/report.h"
#include "numidor/widgets/pie.h"

namespace numidor::lists {

namespace {

int extraCountOf(const GameParams& g) { return toInt(g.extraCount); }
bool isEuroGame(const GameParams& g) { return g.isEuro == 1; }

// Both ends are included. With first above last the result is empty, and so is its cell.
std::vector<float> balls(const DrawHistory& h, int draw, int first, int last) {
  std::vector<float> out;
  for (int j = first; j <= last; ++j) out.push_back(h.ball(j, draw));
  return out;
}

std::vector<float> ballValues(const BallTable& table, int draw, int first, int last) {
  std::vector<float> out;
  for (int j = first; j <= last; ++j) out.push_back(static_cast<float>(table[std::size_t(draw)][std::size_t(j)]));
  return out;
}

// The tag keeps its case at both ends: head cells use "td" and data cells "Td", which lets the
// tests count data cells alone.
std::string cell(const char* tag, const std::string& content) {
  return std::string("<") + tag + ">" + content + "</" + tag + ">";
}

// The head of the gap and rank lists: centred head, title, table, caption,
// head row.
std::string listHead(const char* title, const char* caption, const char* numbersHead, const char* extrasHead) {
  // The text ends on an opened row. Each data row then fills the open row and ends with the <TR>
  // of the next, so rows must be appended in that rhythm. `extrasHead` arrives with its own td
  // tags, while `numbersHead` is wrapped here.
  std::string p = reportHead(PageHead::centred);
  p += pageTitle(title);
  p += "<br> <br> <TABLE BORDER=>";
  p += caption;
  p += "<TR><td>Tirage </td>";
  p += cell("td", numbersHead);
  p += extrasHead;
  p += "<TR>";
  return p;
}

std::string ballTablePage(const DrawHistory& h, const GameParams& g, const BallTable& table, const char* title,
                          const char* caption, const char* numbersHead, const char* extrasLoto,
                          const char* extrasEuro) {
  std::string p = listHead(title, caption, numbersHead, isEuroGame(g) ? extrasEuro : extrasLoto);
  const int extras = extraCountOf(g);
  for (int d = 1; d <= h.drawCount; ++d) {
    p += cell("Td", numText(static_cast<float>(d)));
    p += cell("Td", joined(ballValues(table, d, 1, 5)));
    p += cell("Td", joined(ballValues(table, d, 6, 5 + extras)));
    p += "<TR>";
  }
  p += "<TR><br> <br> ";
  return p;
}

}  // namespace

// The point goes before every value but the first, so there is none at the end, and an empty list
// gives an empty string.
std::string joined(const std::vector<float>& values) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ".";
    out += numText(values[i]);
  }
  return out;
}

// Earlier draws are scanned from the newest back, so the first hit gives the smallest gap and
// stops both inner loops. Row 0 and the columns past the last extra stay 0. A row has 8 places, so
// extraCount must not exceed 2.
BallTable positionGaps(const DrawHistory& h, const GameParams& g) {
  BallTable gaps(std::size_t(h.drawCount) + 1);
  const int lastExtra = 5 + extraCountOf(g);
  for (int d = 1; d <= h.drawCount; ++d) {
    for (int j = 1; j <= lastExtra; ++j) {
      // Main balls are looked for among the main balls, extras among the extras.
      const int from = j <= 5 ? 1 : 6;
      const int to = j <= 5 ? 5 : lastExtra;
      const float value = h.ball(j, d);
      // The value kept when nothing is found is one more than the largest gap a hit can give: for
      // d = 4 a hit in draw 1 gives 4 - 1 - 1 = 2, no hit gives 3.
      int gap = d - 1;
      bool found = false;
      for (int u = d - 1; u >= 1 && !found; --u) {
        for (int k = from; k <= to && !found; ++k) {
          if (h.ball(k, u) == value) {
            gap = d - u - 1;
            found = true;
          }
        }
      }
      gaps[std::size_t(d)][std::size_t(j)] = gap;
    }
  }
  return gaps;
}

namespace {

// Place of every value 1..max in the ranking of `counts` by repeated
// maximum (strictly greater wins, scanning upwards); 0 when never out.
std::vector<int> placesOf(const std::vector<int>& counts, int max) {
  // Works on a copy, because chosen counts are wiped while the caller carries its own on to the
  // next draw. With counts 2, 0, 2, 1 for the values 1 to 4, value 1 gets place 1, value 3 place
  // 2, value 4 place 3, and value 2 keeps 0.
  std::vector<int> work = counts;
  std::vector<int> place(std::size_t(max) + 1, 0);
  for (int y = 1; y <= max; ++y) {
    int best = 0;
    int chosen = 0;
    for (int v = 1; v <= max; ++v) {
      if (work[std::size_t(v)] > best) {
        best = work[std::size_t(v)];
        chosen = v;
      }
    }
    if (chosen == 0) break;  // only numbers with no outing are left
    place[std::size_t(chosen)] = y;
    // A count of 0 can't beat `best`, so this value is out of the later passes.
    work[std::size_t(chosen)] = 0;
  }
  return place;
}

// The whole value of a ball within 1..max, else 0.
int valueIn(float ball, int max) {
  // The result is used as an index into the counts and places, so anything out of range or not
  // whole becomes 0, which callers skip. With max 49, both 50 and 7.5 give 0.
  const int v = toInt(ball);
  return v >= 1 && v <= max && static_cast<float>(v) == ball ? v : 0;
}

}  // namespace

// For each draw the places are taken from the counts as they stand, and only then is the draw
// added to them. Counting first would let a draw raise its own ranks. The first draw meets empty
// counts, so its ranks are all 0.
BallTable drawRanks(const DrawHistory& h, const GameParams& g) {
  BallTable ranks(std::size_t(h.drawCount) + 1);
  const int numberMax = toInt(g.numberMax);
  const int extraMax = toInt(g.extraMax);
  const int lastExtra = 5 + extraCountOf(g);
  // Counts of draws 1..d - 1, carried forward from draw to draw.
  std::vector<int> numberCounts(std::size_t(numberMax) + 1, 0);
  std::vector<int> extraCounts(std::size_t(extraMax) + 1, 0);
  for (int d = 1; d <= h.drawCount; ++d) {
    const std::vector<int> numberPlace = placesOf(numberCounts, numberMax);
    const std::vector<int> extraPlace = placesOf(extraCounts, extraMax);
    for (int j = 1; j <= lastExtra; ++j) {
      const bool main = j <= 5;
      const int v = valueIn(h.ball(j, d), main ? numberMax : extraMax);
      // Main balls and extras have separate rankings, so star 5 is not affected by outings of the
      // main number 5.
      ranks[std::size_t(d)][std::size_t(j)] = v == 0 ? 0 : (main ? numberPlace : extraPlace)[std::size_t(v)];
    }
    for (int j = 1; j <= lastExtra; ++j) {
      const bool main = j <= 5;
      const int v = valueIn(h.ball(j, d), main ? numberMax : extraMax);
      if (v != 0) ++(main ? numberCounts : extraCounts)[std::size_t(v)];
    }
  }
  return ranks;
}

// `draw` must lie in 1..drawCount; drawShow checks this before calling.
std::string drawShowPage(const DrawHistory& h, const GameParams& g, int draw) {
  std::string p = reportHead(PageHead::centred);
  p += "<p> Tirage" + numText(static_cast<float>(draw)) + "<br>";
  p += "<br> <br> ";
  std::string line;
  for (int j = 1; j <= 5; ++j) line += numText(h.ball(j, draw)) + ".";
  line += isEuroGame(g) ? " Et " : " N C ";
  for (int j = 6; j <= 5 + extraCountOf(g); ++j) line += numText(h.ball(j, draw)) + ".";
  // Five main balls are always written, so the line is never empty and back() is valid.
  if (line.back() == '.') line.pop_back();  // no point after the last ball
  p += line + "<br> ";
  p += "<br> <br> <br><br>";
  return p;
}

// The euro flag wins over isLotoOnly, and what is neither is treated as Loto with Superloto, the
// one case where second draws are paired.
std::string drawListPage(const DrawHistory& h, const GameParams& g) {
  const bool euro = isEuroGame(g);
  const bool lotoOnly = g.isLotoOnly == 1;
  const bool superloto = !euro && !lotoOnly;
  std::string p = reportHead(PageHead::centred);
  p += pageTitle("Affichage de la liste de tirages souhaitée");
  p += "<br> <br> <TABLE BORDER=>";
  p += euro       ? "<CAPTION> LISTE DES TIRAGES EUROMILLION</CAPTION>"
       : lotoOnly ? "<CAPTION> LISTE DES TIRAGES LOTO</CAPTION>"
                  : "<CAPTION> LISTE DES TIRAGES LOTO et SUPERLOTO</CAPTION>";
  p += "<TR><td>Jour </td><td>date </td><td>Tirage </td><td>Numéros</td>";
  p += euro ? "<td>Etoiles</td>" : "<td>NC </td>";
  p += "<TR>";
  const int extras = extraCountOf(g);
  // Without extras the cell is left out altogether, so a second draw's row has four cells instead
  // of five.
  auto row = [&](int t, bool withExtras) {
    p += cell("Td", h.draw(t).day);
    p += cell("Td", h.draw(t).date);
    p += cell("Td", numText(static_cast<float>(t)));
    p += cell("Td", joined(balls(h, t, 1, 5)));
    if (withExtras) p += cell("Td", joined(balls(h, t, 6, 5 + extras)));
    p += "<TR>";
  };
  for (int t = 1; t <= h.drawCount; ++t) {
    row(t, true);
    // The last condition makes sure that draw t + 1 exists. Raising t inside the loop keeps the
    // second draw from being taken for a first draw in its turn: a first draw 1800 prints 1801 as
    // a short row, and the loop goes on at 1802.
    if (superloto && t >= secondDrawStart && isSecondDrawDay(h.draw(t).day) && t < h.drawCount) {
      ++t;  // its second draw: no chance number
      row(t, false);
    }
  }
  p += "<TR><br> <br> ";
  return p;
}

std::string gapListPage(const DrawHistory& h, const GameParams& g) {
  return ballTablePage(h, g, positionGaps(h, g), "Affichage de la liste des écarts souhaitée",
                       "<CAPTION> LISTE DES ECARTS SORTIS </CAPTION>", "Ecarts Numéros",
                       "<td>Ecarts Numéros chance </td>", "<td>Ecarts Etoiles </td>");
}

std::string rankListPage(const DrawHistory& h, const GameParams& g) {
  return ballTablePage(h, g, drawRanks(h, g), "Affichage de la liste des classements sortis",
                       "<CAPTION> LISTE DES classements SORTIS </CAPTION>", "Classement Numéros",
                       "<td>Classement Numéros chance </td>", "<td>Classement Etoiles </td>");
}

// One less than the table size is subtracted because both ends are shown: 260 draws start at 61,
// and 61..260 is 200 rows. With 120 draws the result would be negative, so the table starts at 1.
int outputTableStart(int drawCount) { return std::max(1, drawCount - (outputTableDraws - 1)); }

std::string outputTablePage(const DrawHistory& h, const GameParams& g, const std::function<void(float)>& progress) {
  const bool euro = isEuroGame(g);
  const int numberMax = toInt(g.numberMax);
  const int extras = extraCountOf(g);
  std::string p = reportHead(PageHead::report);
  p += "<br><br> <br> <TABLE BORDER=>";
  p += "<CAPTION> TABLEAU DES SORTIES 200 DERNIERS TIRAGES</CAPTION>";
  p += "<TR><td>Jour </td><td>date </td><td>Tirage </td>";
  for (int v = 1; v <= numberMax; ++v) {
    // Below 10 a zero is put in front; from 10 on numText supplies a leading blank, so the heads
    // run "09", " 10".
    p += cell("td", v < 10 ? "0" + std::to_string(v) : numText(static_cast<float>(v)));
  }
  // These heads are fixed text, while the row cells below follow extraCount. The two must agree:
  // two extras for the euro games, one for the others.
  p += euro ? "<td>Et1</td><td>Et2</td>" : "<td>NC</td>";
  p += "<TR>";
  int step = 0;
  float fraction = 0;
  for (int d = outputTableStart(h.drawCount); d <= h.drawCount; ++d) {
    // The percentage rises by one on every second row: row 1 reports 1, rows 2 and 3 report 2, row
    // 4 reports 3.
    if (++step == 2) {
      step = 0;
      fraction += 0.01f;
    }
    if (progress) progress(fraction * 100 + 1);
    p += cell("Td", h.draw(d).day);
    p += cell("Td", h.draw(d).date);
    p += cell("Td", numText(static_cast<float>(d)));
    // Every number has its cell in every row, blank when it did not come out, so that each column
    // stays under its head.
    for (int v = 1; v <= numberMax; ++v) {
      bool out = false;
      for (int j = 1; j <= 5; ++j) out = out || h.ball(j, d) == static_cast<float>(v);
      p += cell("Td", out ? numText(static_cast<float>(v)) : " ");
    }
    for (int j = 6; j <= 5 + extras; ++j) {
      const float ball = h.ball(j, d);
      // A ball of 0 means no extra was drawn. The cell is kept but blank, unlike in the draw list,
      // which drops it.
      p += cell("Td", ball == 0 ? " " : numText(ball) + " ");
    }
    p += "<TR>";
  }
  p += "<TR><br> <br> </TABLE>";
  return p;
}

namespace {

// The page is moved into n.htmlText and the box reads it from there, so `page` must not be used
// after the move.
void showPage(Numidor& n, int width, int height, const char* title, std::string page) {
  n.htmlText = std::move(page);
  pause(n, 1);
  htmlBox(n, width, height, title, n.htmlText);
}

}  // namespace

// Asks until the answer is a draw number in range. With draws held, an empty answer just asks
// again. With none held no number can pass the range test, so the empty answer is the only way
// out.
void drawShow(Numidor& n) {
  const int count = n.history.drawCount;
  int draw = 0;
  while (true) {
    pause(n, 1);
    const std::string& answer = inputBox(n, "tirage à afficher ......",
                                         "Quel tirage souhaitez vous afficher de 1 à " +
                                             numText(static_cast<float>(count)) + " ...");
    // With no draw held nothing can be shown: an empty answer leads back.
    if (count < 1 && answer.empty()) return;
    const float value = numberValueSingle(answer);
    if (value >= 1 && value <= static_cast<float>(count)) {
      draw = toInt(value);
      break;
    }
  }
  showPage(n, reportWidth, reportHeight, "Affichage d'un tirage", lists::drawShowPage(n.history, n.game, draw));
}

void drawList(Numidor& n) {
  showPage(n, reportWidth, reportHeight, "Liste des tirages", lists::drawListPage(n.history, n.game));
}

void gapList(Numidor& n) {
  showPage(n, reportWidth, reportHeight, "Affichage des ecarts sortis ", lists::gapListPage(n.history, n.game));
}

void rankList(Numidor& n) {
  showPage(n, reportWidth, reportHeight, "Affichage des classements sortis",
           lists::rankListPage(n.history, n.game));
}

void outputTable(Numidor& n) {
  // The whole page is built before the box opens, so the pie advances during the building. The box
  // is wider than the others to hold one column per number.
  std::string page = lists::outputTablePage(n.history, n.game, progressPie());
  showPage(n, 1400, 800, "Tableau des Sorties", std::move(page));
}

}  // namespace numidor::lists
