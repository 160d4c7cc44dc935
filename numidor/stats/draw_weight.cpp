// Weight of the draws.
#include "numidor/stats/draw_weight.h"

#include "common/num_text.h"
#include "numidor/core/report.h"
#include "numidor/stats/stats_common.h"

namespace numidor::stats {

long long drawWeightOf(const DrawHistory& h, int t) {
  // Wide enough for five balls of any value a table cell can hold.
  long long weight = 0;
  for (int j = 1; j <= 5; ++j) weight += toInt(h.ball(j, t));
  return weight;
}

// The two early returns keep the result within 1..8, the slots that bucketCount offers. Without
// the upper one, a weight of 251 would already give 9.
int weightBucket(long long weight) {
  if (weight <= 75) return 1;
  if (weight > 225) return 8;
  // Subtracting 76 puts the first weight of each range on a multiple of 25: 76 and 100 give 0 / 25
  // and 24 / 25, so range 2, and 101 gives 25 / 25, so range 3. The top, 225, gives 149 / 25 = 5,
  // so range 7.
  return static_cast<int>((weight - 76) / 25 + 2);
}

// One pass gathers the extremes, the sum and the range counts. The strict comparisons leave an
// equal later draw aside, which is how the oldest one keeps its place. With no draws, the fields
// stay at zero.
WeightStudy studyWeights(const DrawHistory& h) {
  WeightStudy s;
  long long sum = 0;
  for (int t = 1; t <= h.drawCount; ++t) {
    const long long w = drawWeightOf(h, t);
    // The first draw starts both searches, so the lightest and heaviest are
    // real draws whatever the weights.
    if (t == 1 || w < s.minWeight) {
      s.minWeight = w;
      s.lightest = t;
    }
    if (t == 1 || w > s.maxWeight) {
      s.maxWeight = w;
      s.heaviest = t;
    }
    sum += w;
    ++s.bucketCount[static_cast<std::size_t>(weightBucket(w))];
  }
  // The sum is kept in long long and turned into float only here, so rounding does not build up
  // draw by draw. The test avoids dividing by zero on an empty history.
  if (h.drawCount > 0) s.mean = static_cast<float>(sum) / static_cast<float>(h.drawCount);
  return s;
}

std::string ballsText(const DrawHistory& h, int t, int first, int last) {
  std::string out;
  for (int j = first; j <= last; ++j) {
    const float ball = h.ball(j, t);
    // The number text brings its own leading space, so 7 comes out as "0 7." and a missing ball,
    // held as 0, as "0 0.".
    if (ball < 10) out += "0";
    out += numText(ball) + ".";
  }
  return out;
}

std::string weightPage(const DrawHistory& h, const GameParams& g) {
  // Slot 0 is a filler, so that a range number from weightBucket indexes its text directly. The
  // order here must follow the ranges of that function.
  static const char* const bucketText[9] = {
      "",
      " tirages sont sortis avec un poids < 75 <br> ",
      " tirages sont sortis avec un poids compris entre 76 et 100 <br> ",
      " tirages sont sortis avec un poids compris entre 101 et 125 <br> ",
      " tirages sont sortis avec un poids compris entre 126 et 150 <br> ",
      " tirages sont sortis avec un poids compris entre 151 et 175 <br> ",
      " tirages sont sortis avec un poids compris entre 176 et 200 <br> ",
      " tirages sont sortis avec un poids compris entre 201 et 225 <br> ",
      " tirages sont sortis avec un poids compris entre 226 et 240 <br> "};
  const bool euro = g.isEuro == 1;
  const WeightStudy s = studyWeights(h);
  std::string p = reportHead(PageHead::report) + pageTitle("STATISTIQUES SUR LE POIDS DES COMBINAISONS");
  p += "<br> <br> Le poids d'une combinaison, c'est la somme des numéros qui la compose.<br> <br> ";
  p += euro ? "A l'Euromillion, les poids peuvent varier entre les valeurs de 15  (mini) et 240 (maxi)<br> "
            : "Au Loto, les poids peuvent varier entre les valeurs de 15  (mini) et 235 (maxi)<br> ";
  p += "<br> ";
  p += euro ? "Depuis le début de Euromillion :<br> " : "Depuis le début du Loto :<br> ";
  p += "le poids le plus faible obtenu est " + nt(s.minWeight) + " au tirage " + nt(s.lightest) + "<br> ";
  p += "le poids le plus élevé obtenu est" + nt(s.maxWeight) + " au tirage  " + nt(s.heaviest) + "<br> ";
  p += "le poids moyen obtenu est :" + numText(s.mean) + " pour un poids théorique de 125<br> ";
  p += "<br> <br> ";
  for (int b = 1; b <= 8; ++b) p += nt(s.bucketCount[static_cast<std::size_t>(b)]) + bucketText[b];
  p += "<br> <br> <br> ";
  p += "<TABLE BORDER=><CAPTION> listes des derniers tirages avec leurs poids </CAPTION><TR>"
       "<td>Tirage </td><td>Numéros</td>";
  p += euro ? "<td>Etoiles</td>" : "<td>N Chance</td>";
  p += "<td>Poids </td><TR>";
  // Extras sit after the five main balls, from ball 6 on, so one extra gives 6..6 and two give
  // 6..7.
  const int lastExtra = 5 + extraCountOf(g);
  // The table covers the newest 31 draws, oldest first: with 33 draws it runs from 3 to 33.
  for (int t = h.drawCount - (weightTableDraws - 1); t <= h.drawCount; ++t) {
    // A shorter history makes the start zero or negative; those draw numbers do not exist and are
    // passed over.
    if (t < 1) continue;
    p += "<Td>" + nt(t) + "</Td><Td>" + ballsText(h, t, 1, 5) + "</Td><Td>" + ballsText(h, t, 6, lastExtra) +
         "</Td><Td>" + nt(drawWeightOf(h, t)) + "</Td><TR>";
  }
  p += "</TABLE>";
  return p;
}

}  // namespace numidor::stats
