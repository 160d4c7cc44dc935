// Announcement and sympathy tables.
#include "numidor/stats/pair_tables.h"

#include <limits>

#include "numidor/core/report.h"
#include "numidor/stats/stats_common.h"

namespace numidor::stats {

namespace {

PairMatrix emptyMatrix(const GameParams& g) {
  // The extra row and column let numbers be used as indices without subtracting 1.
  const std::size_t size = static_cast<std::size_t>(numberMaxOf(g)) + 1;
  return PairMatrix(size, std::vector<int>(size, 0));
}

int cell(const PairMatrix& m, int a, int b) {
  return m[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
}

// Header row, one row per b with the cells [a][b], and the table's end.
std::string matrixTable(const PairMatrix& m, const char* caption) {
  const int numberMax = static_cast<int>(m.size()) - 1;
  std::string p = "<TABLE BORDER=><CAPTION> ";
  p += caption;
  p += "</CAPTION><TR><td>Numéro </td>";
  for (int a = 1; a <= numberMax; ++a) p += "<td>" + nt(a) + "</td>";
  p += "<TR>";
  // The table is printed turned round from the matrix: a runs across the top and b down the side,
  // so a printed row collects column b of m.
  for (int b = 1; b <= numberMax; ++b) {
    p += "<Td>" + nt(b) + " </Td>";
    for (int a = 1; a <= numberMax; ++a) p += "<Td>" + nt(cell(m, a, b)) + " </Td>";
    p += "<TR>";
  }
  p += "<TR><br><br></TABLE><br><br>";
  return p;
}

std::string joined(const std::vector<int>& numbers) {
  std::string out;
  // Nothing is added between the numbers; the space that nt puts before each one separates them.
  for (int n : numbers) out += nt(n);
  return out;
}

}  // namespace

PairMatrix announceMatrix(const DrawHistory& h, const GameParams& g, int refDraw) {
  PairMatrix m = emptyMatrix(g);
  // Starts at 2 because each step also reads draw t - 1. Two full draws add 25 to the matrix, one
  // for each pairing of balls, and a number that comes out twice in a row counts on the diagonal.
  for (int t = 2; t <= refDraw; ++t) {
    for (int i = 1; i <= 5; ++i) {
      const int b = mainBall(h, g, t, i);
      for (int j = 1; j <= 5; ++j) {
        const int a = mainBall(h, g, t - 1, j);
        // A missing ball on either side is skipped, which keeps row and column 0 at zero.
        if (a != 0 && b != 0) ++m[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
      }
    }
  }
  return m;
}

PairMatrix sympathyMatrix(const DrawHistory& h, const GameParams& g, int refDraw) {
  PairMatrix m = emptyMatrix(g);
  for (int t = 1; t <= refDraw; ++t) {
    for (int i = 1; i <= 5; ++i) {
      // Each pair of balls is met in both orders, so the matrix comes out symmetric. Numbers 3 and
      // 8 in one draw add 1 to [3][8] and 1 to [8][3].
      for (int j = 1; j <= 5; ++j) {
        const int a = mainBall(h, g, t, j), b = mainBall(h, g, t, i);
        if (a != 0 && b != 0) ++m[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
      }
    }
  }
  // The loops also pair each ball with itself, which leaves a number's own outings on the
  // diagonal. They are cleared because they say nothing about a pair.
  for (std::size_t a = 0; a < m.size(); ++a) m[a][a] = 0;
  return m;
}

std::vector<int> announcedNumbers(const PairMatrix& m, const DrawHistory& h, const GameParams& g, int refDraw,
                                  bool most) {
  const int numberMax = static_cast<int>(m.size()) - 1;
  std::vector<int> list;
  for (int j = 1; j <= 5; ++j) {
    const int a = mainBall(h, g, refDraw, j);
    int chosen = 0;
    if (a != 0) {
      // The most announced starts from 0, so a row of zeros names nothing.
      int extreme = most ? 0 : std::numeric_limits<int>::max();
      for (int b = 1; b <= numberMax; ++b) {
        const int v = cell(m, a, b);
        // Strict comparisons in both directions keep the lowest b among equals. For the least
        // announced, the start at the largest int lets b = 1 in first, so a count of 0 can be
        // chosen. The number a itself is also a candidate.
        if (most ? v > extreme : v < extreme) {
          extreme = v;
          chosen = b;
        }
      }
    }
    list.push_back(chosen);
  }
  // A repeat keeps only its last place.
  std::vector<int> out;
  // Choices 8, 0, 3, 8, 5 become 3, 8, 5: the first 8 has a later twin, and the 0 stands for a
  // ball that named nothing.
  for (std::size_t p = 0; p < list.size(); ++p) {
    bool later = false;
    for (std::size_t q = p + 1; q < list.size(); ++q) later = later || list[q] == list[p];
    if (!later && list[p] != 0) out.push_back(list[p]);
  }
  return out;
}

// Each round scans the pairs a < b again and takes the best one still free, so the result is
// already in rank order. The order of the scan and the strict comparison settle equal counts.
std::vector<Pair> extremePairs(const PairMatrix& m, bool best) {
  const int numberMax = static_cast<int>(m.size()) - 1;
  std::vector<std::vector<bool>> taken(m.size(), std::vector<bool>(m.size(), false));
  std::vector<Pair> out;
  for (int round = 0; round < 10; ++round) {
    Pair found;
    bool any = false;
    for (int a = 1; a <= numberMax - 1; ++a) {
      for (int b = a + 1; b <= numberMax; ++b) {
        if (taken[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)]) continue;
        // Reads below the diagonal, which matches [a][b] because a sympathy matrix is symmetric.
        // Another kind of matrix would give a different count here.
        const int v = cell(m, b, a);
        // The first free pair is accepted whatever its count, so pairs at 0 can be listed even
        // among the best. With every count at 0, the rounds give 1-2, 1-3 and so on to 1-11.
        if (!any || (best ? v > found.count : v < found.count)) {
          found = {a, b, v};
          any = true;
        }
      }
    }
    // Small matrices can run out of pairs before ten rounds; the list is then shorter.
    if (!any) break;
    taken[static_cast<std::size_t>(found.first)][static_cast<std::size_t>(found.second)] = true;
    out.push_back(found);
  }
  return out;
}

std::string announcePage(const DrawHistory& h, const GameParams& g, int refDraw) {
  // One matrix serves both lists, the reading examples and the full table, so they agree with one
  // another.
  const PairMatrix m = announceMatrix(h, g, refDraw);
  std::string p = reportHead(PageHead::report) + "<br>";
  // The counts stop at refDraw, whose numbers then do the announcing for the draw after it.
  p += "Les numéros les plus annoncés pour le tirage " + nt(refDraw + 1) + " sont :<br> ";
  p += joined(announcedNumbers(m, h, g, refDraw, true)) + "<br> ";
  p += "<br> Les numéros dont les annonces sont en retard sont :<br>";
  p += joined(announcedNumbers(m, h, g, refDraw, false)) + "<br> ";
  p += "<br> <br> " + pageTitle("TABLEAU DES ANNONCES") + "<br> ";
  p += "Ce tableau présente le nombre de fois ou un numéro est annoncé par un autre sorti au tirage "
       "précédent<br> ";
  p += "<br> Le tableau doit se lire de la facon suivante :<br> ";
  for (int b = 1; b <= 2; ++b) {
    // The announcing number is the first index, so these figures match row b of the table below.
    // The matrix must reach at least number 3.
    p += "Le numéro " + std::to_string(b) + " est annoncé " + nt(cell(m, 1, b)) + " fois par le 1 , " +
         nt(cell(m, 2, b)) + " fois par le 2 ,  " + nt(cell(m, 3, b)) + " fois par le 3 .....  <br> ";
  }
  p += "<br> <br> " + matrixTable(m, "TABLEAU DES ANNONCES");
  return p;
}

std::string sympathyPage(const DrawHistory& h, const GameParams& g, int refDraw) {
  const PairMatrix m = sympathyMatrix(h, g, refDraw);
  std::string p = reportHead(PageHead::report) + "<br> <br> " + pageTitle("TABLEAU DES SYMPATHIES") + "<br>";
  // Writes directly into p, so each call must come right after its heading.
  auto pairs = [&](bool best) {
    for (const Pair& e : extremePairs(m, best)) {
      p += nt(e.first) + "-" + nt(e.second) + " avec " + nt(e.count) + "  sorties communes <br>";
    }
  };
  p += "Les numéros présentant les meilleurs sympathies sont :<br> ";
  pairs(true);
  p += "<br> Les numéros présentant le moins de  sympathie entre eux  sont :<br> ";
  pairs(false);
  p += "<br> Ce tableau présente le nombre de fois ou un numéro est sorti avec un autre <br> ";
  p += "<br> Le tableau doit se lire de la facon suivante :<br> ";
  // Reads column 1 for partners 2 to 4, the same cells as the first row of the table, so the
  // matrix must reach at least number 4.
  p += "Le numéro 1 est sorti " + nt(cell(m, 2, 1)) + " fois avec le 2 , " + nt(cell(m, 3, 1)) +
       " fois avec le 3 ,  " + nt(cell(m, 4, 1)) + " fois avec le 4 .....  <br> ";
  p += "Le numéro 2 est sorti " + nt(cell(m, 1, 2)) + " fois avec le 1 , " + nt(cell(m, 3, 2)) +
       " fois avec le 3 ,  " + nt(cell(m, 4, 2)) + " fois avec le 4 .....  <br> ";
  p += "<br> <br> " + matrixTable(m, "TABLEAU DES SYMPATHIES");
  return p;
}

}  // namespace numidor::stats
