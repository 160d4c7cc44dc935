// Gap page. The record passes walk forward once, keeping the newest draw of
// every value, instead of rescanning the history for every window end.
#include "numidor/stats/gap_stats.h"

#include <algorithm>

#include "numidor/core/report.h"
#include "numidor/stats/outing_stats.h"
#include "numidor/stats/stats_common.h"

namespace numidor::stats {

namespace {

// Marks draw t in `newest` for each value it holds on the given balls.
void noteDraw(const DrawHistory& h, int t, int firstBall, int lastBall, int limit, std::vector<int>& newest) {
  // Later calls overwrite earlier marks, so draws must be passed in ascending order for `newest`
  // to hold the latest one. The vector needs limit + 1 slots, and a ball read as 0 leaves no mark.
  for (int j = firstBall; j <= lastBall; ++j) {
    const int v = ballAt(h, t, j, limit);
    if (v != 0) newest[static_cast<std::size_t>(v)] = t;
  }
}

}  // namespace

// Gives each value the number of draws since it last came out, as seen at draw w: last out at draw
// 7 with w = 10 gives 3. A value in draw w itself gives 0, and so does one that has not come out
// by then, so the result does not tell these two apart.
std::vector<int> gapsAsOf(const DrawHistory& h, int w, int firstBall, int lastBall, int limit) {
  std::vector<int> newest(static_cast<std::size_t>(limit) + 1, 0);
  for (int t = 1; t <= w; ++t) noteDraw(h, t, firstBall, lastBall, limit, newest);
  std::vector<int> gaps(newest.size(), 0);
  for (std::size_t v = 1; v < newest.size(); ++v) gaps[v] = newest[v] == 0 ? 0 : w - newest[v];
  return gaps;
}

// Finds the largest gap seen at any window end from firstEnd to refDraw. The strict comparisons
// settle ties for the smallest value within a window and for the earliest window overall. When
// refDraw is below firstEnd, no window is examined and the record comes back in its default state.
GapRecord gapRecordOf(const DrawHistory& h, int firstEnd, int refDraw, int firstBall, int lastBall,
                      int limit) {
  GapRecord r;
  std::vector<int> newest(static_cast<std::size_t>(limit) + 1, 0);
  for (int w = 1; w <= refDraw; ++w) {
    // Marking comes before the firstEnd test, because draws ahead of the first window still decide
    // the gaps seen in it. Skipped, their values would look as if they had not come out.
    noteDraw(h, w, firstBall, lastBall, limit, newest);
    if (w < firstEnd) continue;
    int largest = 0, number = 0;
    for (std::size_t v = 1; v < newest.size(); ++v) {
      const int gap = newest[v] == 0 ? 0 : w - newest[v];
      if (gap > largest) {
        largest = gap;
        number = static_cast<int>(v);
      }
    }
    // The draw kept is the one after the window. A number out at draw 10 and next at draw 61 has a
    // gap of 50 at w = 60; each longer window replaced the record before it, so it ends as gap 50,
    // draw 61. For a gap still open at refDraw, the draw is refDraw + 1.
    if (largest > r.gap) r = {largest, w + 1, number};
  }
  return r;
}

// Gaps have the same layout as outing counts, one int per number with slot 0 unused, so the
// ranking of counts serves for them unchanged.
std::vector<int> rankByGap(const std::vector<int>& gaps) { return rankByCount(gaps); }

std::string gapStatsPage(const DrawHistory& h, const GameParams& g, int refDraw) {
  const int numberMax = numberMaxOf(g);
  const int extraMax = extraMaxOf(g);
  const int lastExtraBall = 5 + extraCountOf(g);
  const std::vector<int> gaps = gapsAsOf(h, refDraw, 1, 5, numberMax);
  const std::vector<int> ranked = rankByGap(gaps);
  // Main numbers are judged from window end 50 and extras from 30. With a smaller refDraw the
  // matching record stays at its default, while the current gaps are still filled.
  const GapRecord record = gapRecordOf(h, 50, refDraw, 1, 5, numberMax);
  const std::vector<int> extraGaps = gapsAsOf(h, refDraw, 6, lastExtraBall, extraMax);
  const GapRecord extraRecord = gapRecordOf(h, 30, refDraw, 6, lastExtraBall, extraMax);

  std::string p = reportHead(PageHead::report);
  p += "Le record du plus grand écart d'un numéro est de " + nt(record.gap) + " cassé au tirage" +
       nt(record.draw) + " par le numéro " + nt(record.number) + "<BR> ";
  const char* caption = "<TABLE BORDER=><CAPTION> TABLEAU DES ECARTS DES NUMEROS </CAPTION><TR>";
  auto row = [](const char* label, int v, int gap) {
    return std::string("<td>") + label + nt(v) + "</td><TD>écart  " + nt(gap) + "</TD> </TR>";
  };
  p += "<br><br>" + pageTitle("ECART DES NUMEROS") + "<br>" + pageTitle("Par ordre des Numéros") + "<br>" +
       caption;
  for (int n = 1; n <= numberMax; ++n) p += row("Numéro ", n, gaps[static_cast<std::size_t>(n)]);
  p += "</TABLE><br><br>";
  p += pageTitle("ECART DES NUMEROS") + "<br>" + pageTitle("Classés par écart") + "<br>" + caption;
  for (int n : ranked) p += row("Numéro ", n, gaps[static_cast<std::size_t>(n)]);
  p += "</TABLE><br><br>";

  // Grouped from the largest current gap, so that every number is listed
  // even when the record pass saw no window end.
  p += "<TABLE BORDER=><CAPTION> TABLEAU DES ECARTS REGROUPES </CAPTION><TR>";
  // The record alone is not enough as a start: at refDraw 40 no window end was examined, yet a
  // number may have a gap of 12. From refDraw 50 on, the last window is refDraw itself, so the
  // record is at least as large as the current gaps. Slot 0 guarantees that max_element has an
  // element to return.
  const int top = std::max(record.gap, *std::max_element(gaps.begin(), gaps.end()));
  // Going down to 0 includes the numbers of the latest draw and those not yet out. Each number has
  // exactly one gap, so it lands in one group, and gaps that no number has leave no row.
  for (int v = top; v >= 0; --v) {
    std::string members;
    for (int n = 1; n <= numberMax; ++n) {
      if (gaps[static_cast<std::size_t>(n)] == v) members += "<TD>" + nt(n) + "</TD>";
    }
    if (!members.empty()) p += "<td>Ecart " + nt(v) + "</td>" + members + " </TR>";
  }
  p += "</TABLE><br><br>";

  const bool euro = g.isEuro == 1;
  if (euro) {
    p += "Le record du plus grand écart d'une étoile est de " + nt(extraRecord.gap) + " cassé au tirage" +
         nt(extraRecord.draw) + " par l'étoile " + nt(extraRecord.number) + "<BR> ";
    p += "<br><br>" + pageTitle("ECART DES ETOILES") + "<br><br>";
    p += "<TABLE BORDER=><CAPTION> TABLEAU DES ECARTS DES ETOILES </CAPTION><TR>";
  } else {
    p += "Le record du plus grand écart du Numéro Chance est de " + nt(extraRecord.gap) + " cassé au tirage" +
         nt(extraRecord.draw) + " par le numéro " + nt(extraRecord.number) + "<BR> ";
    p += "<br><br>" + pageTitle("ECART DES NUMEROS CHANCE") + "<br><br>";
    p += "<TABLE BORDER=><CAPTION> TABLEAU DES ECARTS NUMERO CHANCE </CAPTION><TR>";
  }
  // The loop serves both games: extraMax sets the number of rows and euro only changes the label.
  // Its rows complete the table opened in the branch above.
  for (int k = 1; k <= extraMax; ++k)
    p += row(euro ? "Etoile " : "Numéro ", k, extraGaps[static_cast<std::size_t>(k)]);
  p += "</TABLE><br><br>";
  return p;
}

}  // namespace numidor::stats
