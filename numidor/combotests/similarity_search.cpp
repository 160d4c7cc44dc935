// Similarity search: the pairwise comparison, its page and the section.
#include "numidor/combotests/similarity_search.h"

#include <cmath>
#include <optional>
#include <string>

#include "common/num_text.h"
#include "numidor/core/conventions.h"
#include "numidor/core/questions.h"
#include "numidor/core/report.h"
#include "numidor/widgets/pie.h"
#include "platform/gfx/gfx.h"

namespace numidor::combotests {

std::vector<SimilarPair> findSimilarPairs(const DrawHistory& h, int start, int end, int wanted,
                                          const Progress& progress) {
  std::vector<SimilarPair> pairs;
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
    for (int t2 = t1 + 1; t2 <= end; ++t2) {
      const DrawRecord& b = h.draw(t2);
      SimilarPair pair{t1, t2, {}};
      for (int j = 1; j <= 5; ++j) {
        const float v = a.balls[static_cast<std::size_t>(j)];
        // A ball counts once even if a damaged record repeats a number, so
        // at most five numbers are shared.
        for (int m = 1; m <= 5; ++m) {
          if (b.balls[static_cast<std::size_t>(m)] == v) {
            pair.common.push_back(v);
            break;
          }
        }
      }
      if (static_cast<int>(pair.common.size()) >= wanted) {
        pairs.push_back(std::move(pair));
        if (static_cast<int>(pairs.size()) >= pairCap) return pairs;
      }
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
      findSimilarPairs(n.history, from, to, static_cast<int>(std::ceil(*wanted)), [](float percent) {
        if (!gfx::isStarted()) return;
        drawProgressPie(550, 300, 100, percent, "ppie");
        if (!gfx::autoRefresh()) gfx::refresh();
      });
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
