// The statistics table.
#include "numidor/stats/stats_table.h"

#include <algorithm>
#include <limits>

#include "numidor/core/report.h"
#include "numidor/stats/pair_tables.h"
#include "numidor/stats/stats_common.h"

namespace numidor::stats {

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// The i whose matrix count m[i][n] (or m[n][i]) is the largest above 0 or
// the smallest, scanning upward with a strict comparison; 0 when none.
int extremeOf(const PairMatrix& m, int n, bool most, bool skipSelf) {
  const int numberMax = static_cast<int>(m.size()) - 1;
  int chosen = 0;
  // Starting at 0 means a largest count has to be above 0 to be chosen. Starting at the largest
  // int lets any smaller count, 0 included, be the least.
  int extreme = most ? 0 : std::numeric_limits<int>::max();
  for (int i = 1; i <= numberMax; ++i) {
    // The sympathy diagonal holds no pair, and its 0 would distort the search for the least.
    if (skipSelf && i == n) continue;
    // Column n is read, so in the announce matrix i is the number drawn before n. The sympathy
    // matrix gives the same count either way round.
    const int v = m[at(i)][at(n)];
    // The strict comparison keeps the lowest i among equals: counts 2, 5, 5 for i = 1, 2, 3 give 2
    // as the most.
    if (most ? v > extreme : v < extreme) {
      extreme = v;
      chosen = i;
    }
  }
  return chosen;
}

}  // namespace

std::optional<StatsInterval> statsInterval(float first, float last, int drawCount) {
  const float count = static_cast<float>(drawCount);
  // A 0 stands for the default end, so 0 and 0 with 60 draws give 1..60. The interval must span at
  // least two draws: 5..5 is refused, and so is a first draw of 60.
  if (first == 0) first = 1;
  if (last == 0) last = count;
  if (first < 1 || first > count - 1 || last <= first || last > count) return std::nullopt;
  return StatsInterval{first, last};
}

// Expects the draws in ascending order; fewer than two outings have no spacing and give 0. Outings
// at 1, 4, 6, 13 have spacings 3, 2, 7, sorted to 7, 3, 2, and index 4 / 2 - 1 = 1 picks 3. With
// an even number of spacings the larger of the two middle ones is taken.
int medianSpacing(const std::vector<int>& outingDraws) {
  const std::size_t k = outingDraws.size();
  if (k < 2) return 0;
  std::vector<int> spacings;
  for (std::size_t i = 1; i < k; ++i) spacings.push_back(outingDraws[i] - outingDraws[i - 1]);
  std::sort(spacings.begin(), spacings.end(), [](int a, int b) { return a > b; });
  spacings.push_back(0);
  return spacings[k / 2 - 1];
}

std::vector<StatsRow> statsRows(const DrawHistory& h, const GameParams& g, int first, int last) {
  const int numberMax = numberMaxOf(g);
  // Slot 0 is a spare so that numbers index the vectors directly; it is removed before returning.
  std::vector<StatsRow> rows(at(numberMax) + 1, StatsRow{});
  std::vector<int> latest(at(numberMax) + 1, 0);
  std::vector<long long> gapSum(at(numberMax) + 1, 0);
  // Outings, form and gaps in one pass over draws 1..last: the gaps as of
  // each draw come from the newest outing so far, not a backward rescan.
  for (int t = 1; t <= last; ++t) {
    for (int j = 1; j <= 5; ++j) {
      const int k = mainBall(h, g, t, j);
      if (k == 0) continue;
      StatsRow& r = rows[at(k)];
      if (t >= first) ++r[colOutings];
      // The form windows are counted back from last and ignore first. With last = 110 the draws 11
      // to 110 count, exactly 100.
      if (t > last - 100) ++r[colForm100];
      if (t > last - 25) ++r[colForm25];
      latest[at(k)] = t;
    }
    // Earlier draws add nothing to the gap columns, but they have already updated latest, so the
    // first counted gap is correct.
    if (t < firstGapDraw) continue;
    for (int k = 1; k <= numberMax; ++k) {
      // A number not drawn yet has a gap of 0, not the distance from the start.
      const int gap = latest[at(k)] == 0 ? 0 : t - latest[at(k)];
      rows[at(k)][colLongestGap] = std::max(rows[at(k)][colLongestGap], gap);
      gapSum[at(k)] += gap;
    }
  }
  std::vector<std::vector<int>> outingDraws(at(numberMax) + 1);
  // This pass covers the whole history, not just the draws up to last, and appends in ascending
  // order as medianSpacing requires.
  for (int t = 1; t <= h.drawCount; ++t) {
    for (int j = 1; j <= 5; ++j) {
      const int k = mainBall(h, g, t, j);
      if (k != 0) outingDraws[at(k)].push_back(t);
    }
  }
  const PairMatrix announce = announceMatrix(h, g, last);
  const PairMatrix sympathy = sympathyMatrix(h, g, last);
  const int gapDraws = last - firstGapDraw + 1;
  for (int k = 1; k <= numberMax; ++k) {
    StatsRow& r = rows[at(k)];
    r[colNumber] = k;
    // Whole division: 110 draws and 13 outings give 8. No outing gives 0 and avoids a division by
    // zero.
    r[colMeanSpacing] = r[colOutings] == 0 ? 0 : (last - first + 1) / r[colOutings];
    r[colGap] = latest[at(k)] == 0 ? 0 : last - latest[at(k)];
    // The divisor is the number of draws that added to gapSum. It is not positive when last comes
    // before firstGapDraw, and the mean is then 0.
    r[colMeanGap] = gapDraws > 0 ? static_cast<int>(gapSum[at(k)] / gapDraws) : 0;
    r[colMedianGap] = medianSpacing(outingDraws[at(k)]);
    // A number may announce itself by repeating in the next draw, so the announce columns keep i
    // == k; the sympathy columns skip it.
    r[colMostAnnouncer] = extremeOf(announce, k, true, false);
    r[colLeastAnnouncer] = extremeOf(announce, k, false, false);
    r[colMostSympathy] = extremeOf(sympathy, k, true, true);
    r[colLeastSympathy] = extremeOf(sympathy, k, false, true);
  }
  rows.erase(rows.begin());
  return rows;
}

std::vector<StatsRow> sortStatsRows(std::vector<StatsRow> rows, const std::string& key, const std::string& order) {
  const bool descending = order == "Décroissant";
  // Any other key sorts by outings, and any order other than "Décroissant" sorts ascending.
  const int column = key == "Numéro" ? colNumber : key == "Ecarts" ? colGap : colOutings;
  // Stable sorting keeps equal rows in their incoming order, so rows straight from statsRows stay
  // ascending by number within a tie, even in a descending sort.
  std::stable_sort(rows.begin(), rows.end(), [&](const StatsRow& a, const StatsRow& b) {
    return descending ? a[at(column)] > b[at(column)] : a[at(column)] < b[at(column)];
  });
  return rows;
}

std::string statsTablePage(const std::vector<StatsRow>& sorted) {
  // The headers follow the column order of StatsRow, since the cells are written by index. A new
  // column needs its header here too, or the last entry would be a null pointer.
  static const char* const headers[statsColumns] = {
      "<td>Numero</td>",      "<td>Sorties </td>",    "<td>Moy S </td>",     "<td>Forme100 </td>",
      "<td>Forme25 </td>",    "<td>Ecart </td>",      "<td>+grand Ec </td>", "<td>Ec Moy </td>",
      "<td>Ec Median </td>",  "<td>+ Ann </td>",      "<td>- Ann</td>",      "<td>+ Symp </td>",
      "<td>- Symp </td>"};
  std::string p = reportHead(PageHead::report);
  p += "Ce tableau présente les statistiques les plus importantes pour chaque numéro<br> "
       "Afin de permettre au joueur d'élaborer ses pronostics .<br> "
       "Les différentes statistiques présentes dans le tableau sont décrites ci dessous<br> <br> <br> ";
  p += "<TABLE BORDER=><CAPTION> TABLEAU DES STATISTIQUES </CAPTION><TR>";
  for (const char* h : headers) p += h;
  p += "<TR>";
  for (const StatsRow& r : sorted) {
    // Each row writes its cells in index order, and the tag after them opens the next row.
    for (int v : r) p += "<Td>" + nt(v) + "</Td>";
    p += "<TR>";
  }
  p += "Moy S , c'est le nombre de tirages total divisé  par le nombre de sorties.<br> "
       "Forme100 et Forme25  représentent respectivement les nombres de sorties sur les 100 et 25 derniers "
       "tirages<br> "
       "le '+grand Ec' est l'écart le plus important rencontré par le numéro depuis le début du jeu.<br> "
       "'Ec Moy' est l'écart moyen<br> "
       "'Ec Médian' est l'écart médian . C'est à dire que ce numéro a renconté autant d'écarts supérieurs à "
       "cette valeur <br> "
       "que d'écarts inférieurs <br> "
       "'+Ann' signifie que ce numéro est le plus souvent annoncé par la sortie au tirage précédent du numéro "
       "mentionné dans <br> "
       "cette case  et inversement pour la colonne '- Ann'<br> "
       "'+Symp' représente les affinités de numéros  ou les numéros qui sortent souvent ensemble et "
       "inversement pour '- symp'<br> <br> ";
  p += "</TABLE><br> <br> ";
  return p;
}

}  // namespace numidor::stats
