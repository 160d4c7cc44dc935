// Consecutive numbers and outing cycles.
#include "numidor/stats/draw_patterns.h"

#include <algorithm>

#include "numidor/core/report.h"
#include "numidor/stats/stats_common.h"

namespace numidor::stats {

// Putting the number loop outside the draw loop gives the output its order without a sort, at the
// price of rescanning the draws for each n. A draw counts for n when three of its balls fall in
// n..n+2, in whatever order they were drawn. This relies on the balls of a draw being distinct.
// The draw 5, 6, 7, 8, 40 reaches three hits for n = 5 and again for n = 6.
std::vector<Triple> consecutiveTriples(const DrawHistory& h, const GameParams& g) {
  std::vector<Triple> out;
  // The last n is numberMax - 2, so that n + 2 is still a main number: 47 when the highest is 49.
  for (int n = 1; n <= numberMaxOf(g) - 2; ++n) {
    for (int t = 1; t <= h.drawCount; ++t) {
      int hits = 0;
      for (int j = 1; j <= 5; ++j) {
        const int b = mainBall(h, g, t, j);
        if (b == n || b == n + 1 || b == n + 2) ++hits;
      }
      if (hits == 3) out.push_back({n, t});
    }
  }
  return out;
}

std::string consecutivePage(const std::vector<Triple>& triples) {
  std::string p =
      reportHead(PageHead::report) + pageTitle("TABLEAU SERIES CONSECUTIVES A 3 NUMEROS") + "<br> <br> ";
  for (const Triple& e : triples) {
    p += nt(e.first) + " . " + nt(e.first + 1) + " . " + nt(e.first + 2) + " Au tirage : " + nt(e.draw) +
         "<br> ";
  }
  p += "<br> <br> ";
  return p;
}

std::vector<Cycle> outingCycles(const DrawHistory& h, const GameParams& g) {
  const int numberMax = numberMaxOf(g);
  std::vector<Cycle> cycles;
  // The counts get numberMax + 1 slots so that a number is its own index; slot 0 stays unused.
  auto open = [&](int start) {
    Cycle c;
    c.start = start;
    c.counts.assign(static_cast<std::size_t>(numberMax) + 1, 0);
    cycles.push_back(std::move(c));
  };
  open(1);
  int present = 0;
  for (int t = 1; t <= h.drawCount; ++t) {
    Cycle& c = cycles.back();
    for (int j = 1; j <= 5; ++j) {
      const int n = mainBall(h, g, t, j);
      // A 0 is not an outing. Counted, it would raise present through slot 0 and could close the
      // cycle one number early.
      if (n == 0) continue;
      int& count = c.counts[static_cast<std::size_t>(n)];
      // Only a number's first outing in the cycle raises present, so present is the count of
      // distinct numbers out so far.
      if (count == 0) ++present;
      ++count;
      c.maxOutings = std::max(c.maxOutings, count);
    }
    // The closing draw belongs to the cycle it ends. Without the numberMax > 0 test, a range of
    // zero would match present = 0 and close a cycle at each draw.
    if (present == numberMax && numberMax > 0) {
      // The end is stored before open() runs: its push_back may move the vector's elements, after
      // which c no longer refers to a live cycle.
      c.end = t;
      present = 0;
      open(t + 1);
    }
  }
  return cycles;
}

std::string cyclesPage(const std::vector<Cycle>& cycles) {
  std::string p =
      reportHead(PageHead::report) + pageTitle("STATISTIQUES SUR LES CYCLES DE SORTIES") + "<br> <br> ";
  p += "Un cycle de sorties de numéros commence au premier tirage et se termine lorsque tous les numéros "
       "sont <br> ";
  p += "sortis  au moins une fois . <br> <br> ";
  p += "Ce module de statistiques sur les cycles présente les cycles déjà réalisés et éventuellement le "
       "cycle en "
       "cours.<br> ";
  p += "Les tableaux qui suivent présentent ces cycles et les nombres de sorties des numéros au cours de "
       "ces<br> ";
  p += "cycles.<br> <br> <br> <br> ";
  for (std::size_t k = 0; k < cycles.size(); ++k) {
    const Cycle& c = cycles[k];
    auto list = [&](int m) {
      std::string cell;
      for (std::size_t n = 1; n < c.counts.size(); ++n) {
        if (c.counts[n] == m) cell += nt(static_cast<long long>(n)) + ".";
      }
      return cell;
    };
    p += "<br> cycle :" + nt(static_cast<long long>(k + 1)) + "    début = tirage " + nt(c.start) +
         "    fin de cycle = tirage " + nt(c.end) + " <br> <br> ";
    if (c.end == 0) p += "Cycle toujours en cours ......<br> ";
    p += "<br> <TABLE BORDER=><CAPTION> TABLEAU DES SORTIES DANS LE CYCLE </CAPTION><TR>"
         "<td>Présence dans le cycle</td><td>Numéros</td><TR>";
    // Only a running cycle can have numbers at 0 outings, since a cycle closes when each has come
    // out at least once.
    if (c.end == 0) p += "<Td> 0 fois</Td><Td>" + list(0) + "</Td><TR>";
    for (int m = 1; m <= c.maxOutings; ++m) p += "<Td>" + nt(m) + " fois</Td><Td>" + list(m) + "</Td><TR>";
    p += "<br></TABLE><br><br>";
  }
  p += "<br><br>";
  return p;
}

}  // namespace numidor::stats
