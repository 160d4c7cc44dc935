// Similarity search: the pairwise comparison, its page and the section.
#include "numidor/combotests/similarity_search.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "common/num_text.h"
#include "numidor/core/conventions.h"
#include "numidor/core/questions.h"
#include "numidor/core/report.h"
#include "numidor/widgets/pie.h"

namespace numidor::combotests {

namespace {

// The main balls of a draw as a set of whole values 0..63 (`bits`). When
// the five are such values and all different, the balls a later draw shares
// with it are the common bits; other records are compared ball by ball.
// Any other record holds every bit: a distinct draw shares at most its five
// balls with it (a repeated number there matches one of them each time), so
// the bit count of five never rules the pair out.
struct BallSet {
  std::uint64_t bits = 0;
  bool distinct = false;
};

BallSet ballSet(const DrawRecord& d) {
  BallSet s;
  int members = 0;
  for (int j = 1; j <= 5; ++j) {
    const float v = d.balls[static_cast<std::size_t>(j)];
    if (!(v >= 0 && v <= 63) || v != std::floor(v)) continue;
    const std::uint64_t bit = std::uint64_t{1} << static_cast<int>(v);
    members += (s.bits & bit) == 0;
    s.bits |= bit;
  }
  s.distinct = members == 5;
  if (!s.distinct) s.bits = ~std::uint64_t{0};
  return s;
}

// Each ball of `a` once for every ball of `b` equal to it, in the ball order
// of `a`: a number a record repeats is shared as often as it matches.
std::vector<float> sharedBalls(const DrawRecord& a, const DrawRecord& b) {
  std::vector<float> common;
  for (int j = 1; j <= 5; ++j) {
    const float v = a.balls[static_cast<std::size_t>(j)];
    for (int m = 1; m <= 5; ++m) {
      if (b.balls[static_cast<std::size_t>(m)] == v) common.push_back(v);
    }
  }
  return common;
}

}  // namespace

std::vector<SimilarPair> findSimilarPairs(const DrawHistory& h, int start, int end, int wanted,
                                          const Progress& progress) {
  std::vector<SimilarPair> pairs;
  if (end <= start) return pairs;
  std::vector<BallSet> sets;
  sets.reserve(static_cast<std::size_t>(end - start) + 1);
  for (int t = start; t <= end; ++t) sets.push_back(ballSet(h.draw(t)));
  const auto setOf = [&](int t) -> const BallSet& { return sets[static_cast<std::size_t>(t - start)]; };
  // The pie moves one percent every hundredth of the interval; below 100
  // draws the step is never reached and the pie stays at 1 %.
  const int stepLength = static_cast<int>(std::floor((end - start) / 100.0));
  int step = 0;
  float fraction = 0;
  for (int t1 = start; t1 < end; ++t1) {
    if (++step == stepLength) {
      step = 0;
      fraction += 0.01f;
    }
    if (progress) progress(fraction * 100 + 1);
    const DrawRecord& a = h.draw(t1);
    const BallSet& as = setOf(t1);
    for (int t2 = t1 + 1; t2 <= end; ++t2) {
      // Most pairs share too few numbers: the bit count settles them.
      if (as.distinct && std::popcount(as.bits & setOf(t2).bits) < wanted) continue;
      std::vector<float> common = sharedBalls(a, h.draw(t2));
      if (static_cast<int>(common.size()) < wanted) continue;
      pairs.push_back({t1, t2, std::move(common)});
      if (static_cast<int>(pairs.size()) >= pairCap) return pairs;
    }
  }
  return pairs;
}

std::string similarityPage(const std::vector<SimilarPair>& pairs, int start, int end) {
  const auto nt = [](long long v) { return numText(static_cast<float>(v)); };
  std::string page = reportHead(PageHead::centred);
  page += "Résultat de la recherche de similitudes entre combinaisons <br>";
  page += "A partir du tirage" + nt(start) + " au tirage " + nt(end) + "<br>";
  page += "<br> ";
  page += "<br> ";
  page += "<TABLE BORDER=>";
  page += "<CAPTION> LISTE DES SIMILITUDES </CAPTION>";
  page += "<TR>";
  page += "<td>Index</td><td>T1</td><td>T2</td><td>Nb_Communs</td><td>Numeros Communs</td>";
  page += "<TR>";
  long long index = 0;
  for (const SimilarPair& p : pairs) {
    page += "<Td>" + nt(++index) + "</Td>";
    page += "<Td>" + nt(p.first) + "</Td>";
    page += "<Td>" + nt(p.second) + "</Td>";
    page += "<Td>" + nt(static_cast<long long>(p.common.size())) + "</Td>";
    std::string shared;
    for (float v : p.common) shared += (shared.empty() ? "" : ".") + numText(v);
    page += "<Td>" + shared + "</Td>";
    page += "<TR>";
  }
  page += "<TR>";
  page += "<br> ";
  page += "<br> ";
  return page;
}

void similaritySearch(Numidor& n) {
  const float count = static_cast<float>(n.history.drawCount);
  NumberQuestion first;
  first.title = "intervalle de calcul souhaite ? ";
  first.prompt = "tirage de début entre =>1  et  " + numText(count - 1);
  first.low = 1;
  first.high = count - 1;
  pause(n, 1);
  // With fewer than two draws no answer fits: an empty one leads back.
  const std::optional<float> start = askNumber(n, first);
  if (!start) return;
  // Draws are whole numbers: a fractional answer is taken as its draw.
  n.intervalStart = static_cast<float>(toInt(*start));

  NumberQuestion last = first;
  last.prompt = "tirage de fin entre " + numText(n.intervalStart + 1) + " et " + numText(count);
  last.low = n.intervalStart + 1;
  last.high = count;
  pause(n, 1);
  const std::optional<float> end = askNumber(n, last);
  if (!end) return;
  n.intervalEnd = static_cast<float>(toInt(*end));

  NumberQuestion common;
  common.title = "Nombre de numeros communs ";
  common.prompt = "combien de numéros communs à rechercher  > 1 ";
  common.low = 2;
  common.high = 5;
  pause(n, 1);
  const std::optional<float> wanted = askNumber(n, common);
  if (!wanted) return;

  const int from = static_cast<int>(n.intervalStart);
  const int to = static_cast<int>(n.intervalEnd);
  const std::vector<SimilarPair> pairs =
      findSimilarPairs(n.history, from, to, static_cast<int>(std::ceil(*wanted)), progressPie());
  pause(n, 1);
  if (static_cast<int>(pairs.size()) >= tooLong) {
    msgBox(n, "Liste trop longue",
           "l'intervalle de calcul est trop important ou  le nombre de numeros communs trop faible", 4);
    return;
  }
  n.htmlText = similarityPage(pairs, from, to);
  htmlBox(n, reportWidth, reportHeight, "Liste des tirages  avec numeros communs            ", n.htmlText);
  n.htmlText.clear();
}

}  // namespace numidor::combotests
