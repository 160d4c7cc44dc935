// Form and outing-count pages.
#include "numidor/stats/outing_stats.h"

#include "numidor/core/report.h"
#include "numidor/stats/stats_common.h"

namespace numidor::stats {

// One slot more than the largest number lets a ball value index its count directly.
std::vector<int> countOutings(const DrawHistory& h, const GameParams& g, int from, int to) {
  std::vector<int> counts(static_cast<std::size_t>(numberMaxOf(g)) + 1, 0);
  for (int t = from < 1 ? 1 : from; t <= to; ++t) {
    // Balls that hold no number fall into slot 0, which is cleared after the loop, so no test is
    // needed here.
    for (int j = 1; j <= 5; ++j) ++counts[static_cast<std::size_t>(mainBall(h, g, t, j))];
  }
  counts[0] = 0;
  return counts;
}

// Picks the largest remaining count once per place. The strict comparison on rising k puts the
// lowest number first among equals: counts 2, 5, 5 for numbers 1 to 3 give 2, 3, 1.
std::vector<int> rankByCount(const std::vector<int>& counts) {
  std::vector<int> order;
  std::vector<bool> taken(counts.size(), false);
  for (std::size_t p = 1; p < counts.size(); ++p) {
    std::size_t best = 0;
    for (std::size_t k = 1; k < counts.size(); ++k) {
      // best == 0 means nothing is picked yet, so the first free number is accepted whatever its
      // count. Without it, slot 0 would enter the comparison and numbers with count 0 could not be
      // ranked.
      if (!taken[k] && (best == 0 || counts[k] > counts[best])) best = k;
    }
    taken[best] = true;
    order.push_back(static_cast<int>(best));
  }
  return order;
}

std::string formStatsPage(const DrawHistory& h, const GameParams& g, int refDraw) {
  const std::vector<int> form30 = countOutings(h, g, refDraw - 30, refDraw);
  const std::vector<int> form10 = countOutings(h, g, refDraw - 10, refDraw);
  std::string p =
      reportHead(PageHead::report) + pageTitle("STATISTIQUES SUR LA FORME DES NUMEROS") + "<br><br>";
  // Appends straight to p, so the order of the calls is the order on the page. The span is only
  // text: the caller must pass counts made over the matching draws.
  auto table = [&](const char* span, const std::vector<int>& form) {
    p += "<TABLE BORDER=><CAPTION> TABLEAU FORME DES NUMEROS SUR LES ";
    p += span;
    p += " DERNIERS TIRAGES </CAPTION><TR>";
    for (std::size_t n = 1; n < form.size(); ++n) {
      p += "<td>Forme sur ";
      p += span;
      p += " du " + nt(static_cast<long long>(n)) + "</td><TD>sorti  " + nt(form[n]) + " fois </TD> </TR>";
    }
    p += "</TABLE>";
  };
  table("30", form30);
  p += "<br><br>";
  table("10", form10);
  return p;
}

std::string outingStatsPage(const DrawHistory& h, const GameParams& g, int first, int last) {
  const std::vector<int> counts = countOutings(h, g, first, last);
  // The ranking holds numbers only, so the second table looks each count up again in counts. Both
  // tables thus show the same figures.
  const std::vector<int> ranked = rankByCount(counts);
  const char* caption = "<TABLE BORDER=><CAPTION> TABLEAU NOMBRE DE SORTIES DES NUMEROS </CAPTION><TR>";
  auto row = [](int n, int count) {
    return "<td>Numéro " + nt(n) + "</td><TD>sorti  " + nt(count) + " fois </TD> </TR>";
  };
  std::string p = reportHead(PageHead::report) + pageTitle("NOMBRE DE SORTIES DES NUMEROS") + "<br>" +
                  pageTitle("Dans l'ordre des Numéros ") + "<br>" + caption;
  for (std::size_t n = 1; n < counts.size(); ++n) p += row(static_cast<int>(n), counts[n]);
  p += "</TABLE><br><br>";
  p += "<center><font size='+2' color='#aabbcc'><b>Numidor</B></FONT><br>";
  p += pageTitle("NOMBRE DE SORTIES DES NUMEROS") + "<br>" + pageTitle("Classés par nombre de sorties ") +
       "<br>";
  p += caption;
  for (int n : ranked) p += row(n, counts[static_cast<std::size_t>(n)]);
  p += "</TABLE><br><br>";
  return p;
}

}  // namespace numidor::stats
