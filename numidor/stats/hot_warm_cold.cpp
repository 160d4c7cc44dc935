// Hot, warm and cold numbers.
#include "numidor/stats/hot_warm_cold.h"

#include "numidor/core/report.h"
#include "numidor/stats/stats_common.h"

namespace numidor::stats {

Heat heatOf(int gap) {
  if (gap < 4) return Heat::hot;
  if (gap < 11) return Heat::warm;
  return Heat::cold;
}

// With h hot numbers, warm can run from 0 to 5 - h, which makes 6 - h compositions to step over
// for each lower hot count. For 2 hot and 1 warm: 1 + 6 + 5 + 1 = 13, the cell labelled "2C 1T
// 2F".
int compositionIndex(int hot, int warm) {
  int index = 1;
  for (int h = 0; h < hot; ++h) index += 6 - h;
  return index + warm;
}

const char* compositionLabel(int index) {
  // The order must follow compositionIndex exactly, since the page pairs counts and labels by
  // index alone. Cell 0 is a filler.
  static const char* const labels[22] = {
      "",         "0 Chaud 0 Tiède 5 Froids", "0C 1T 4F", "0C 2T 3F", "0C 3T 2F", "0C 4T 1F", "0C 5T 0F",
      "1C 0T 4F", "1C 1T 3F", "1C 2T 2F", "1C 3T 1F", "1C 4T 0F", "2C 0T 3F", "2C 1T 2F",
      "2C 2T 1F", "2C 3T 0F", "3C 0T 2F", "3C 1T 1F", "3C 2T 0F", "4C 0T 1F", "4C 1T 0F",
      "5C 0T 0F"};
  return index >= 1 && index <= 21 ? labels[index] : "";
}

std::vector<std::array<int, 6>> gapsBeforeEachDraw(const DrawHistory& h, const GameParams& g) {
  const int count = h.drawCount;
  std::vector<std::array<int, 6>> gaps(static_cast<std::size_t>(count) + 1, std::array<int, 6>{});
  // Newest draw so far holding each number (0: none); one pass instead of a
  // backward scan per ball. Cell 0 gathers balls outside the game's range.
  std::vector<int> latest(static_cast<std::size_t>(numberMaxOf(g)) + 1, 0);
  for (int t = 1; t <= count; ++t) {
    for (int p = 1; p <= 5; ++p) {
      const int u = latest[static_cast<std::size_t>(mainBall(h, g, t, p))];
      gaps[static_cast<std::size_t>(t)][static_cast<std::size_t>(p)] = u == 0 ? t - 1 : t - u - 1;
    }
    // The draw is entered only after all five gaps are read. In a single loop, a value held twice
    // by draw t, such as two balls given as 0, would find t itself and get gap -1.
    for (int p = 1; p <= 5; ++p) latest[static_cast<std::size_t>(mainBall(h, g, t, p))] = t;
  }
  return gaps;
}

HeatStudy studyHeat(const DrawHistory& h, const GameParams& g) {
  HeatStudy s;
  const std::vector<std::array<int, 6>> gaps = gapsBeforeEachDraw(h, g);
  for (int t = 1; t <= h.drawCount; ++t) {
    int hot = 0, warm = 0;
    for (int p = 1; p <= 5; ++p) {
      const Heat heat = heatOf(gaps[static_cast<std::size_t>(t)][static_cast<std::size_t>(p)]);
      hot += heat == Heat::hot ? 1 : 0;
      warm += heat == Heat::warm ? 1 : 0;
    }
    // The cold count is not passed, as it is what remains of five.
    ++s.compositionCount[static_cast<std::size_t>(compositionIndex(hot, warm))];
  }
  const int numberMax = numberMaxOf(g);
  // A number never drawn keeps 0 here and so ranks as hot on the page, whereas gapsBeforeEachDraw
  // gives a first outing at draw t the gap t - 1.
  s.currentGap.assign(static_cast<std::size_t>(numberMax) + 1, 0);
  std::vector<bool> found(s.currentGap.size(), false);
  for (int t = h.drawCount; t >= 1; --t) {
    for (int p = 1; p <= 5; ++p) {
      const std::size_t k = static_cast<std::size_t>(mainBall(h, g, t, p));
      // Going back from the newest draw, the first sighting settles a number. The found flags are
      // needed because a gap of 0 is also a real result, for the numbers of the newest draw, and
      // cannot mark a number as still unseen.
      if (k == 0 || found[k]) continue;
      found[k] = true;
      s.currentGap[k] = h.drawCount - t;
    }
  }
  return s;
}

std::string hotWarmColdPage(const DrawHistory& h, const GameParams& g) {
  const HeatStudy s = studyHeat(h, g);
  std::string p = reportHead(PageHead::report) + pageTitle("ETUDE SUR LES NUMEROS CHAUDS TIEDES ET FROIDS");
  p += "<br> <br> les groupements de numéros Chauds, Tièdes et Froids sont calculés de la façon suivante :<br> "
       "<br> les numéros Chauds ont un écart de 0 à 3<br> <br> les numéros Tièdes ont un écart de 4 à 10<br> "
       "<br> les numéros Froids on un écart supérieur à 10<br> <br> "
       "La statistique suivante va présenter les différentes possibilités de groupage et le nombre de "
       "tirages ou ces types de tirages ont étés présents<br> <br> ";
  p += "<TABLE BORDER=><CAPTION> TABLEAU DES STATISTIQUES DE GROUPAGE</CAPTION><TR>"
       "<td>NOMBRE DE TIRAGES </td><td>N° Chauds Tièdes Froids </td><TR>";
  for (int i = 1; i <= 21; ++i) {
    p += "<TD> " + nt(s.compositionCount[static_cast<std::size_t>(i)]) + " </TD><TD> ";
    p += compositionLabel(i);
    p += " </TD><TR>";
  }
  p += "</TABLE><br><br>Au tirage " + nt(h.drawCount) + " la composition des groupes est la suivante<TR><br>";
  auto list = [&](const char* heading, Heat heat) {
    p += heading;
    p += "<TR><br>";
    // Cell 0 stands for no number. It holds 0 and would otherwise be listed among the hot ones.
    for (std::size_t k = 1; k < s.currentGap.size(); ++k) {
      if (heatOf(s.currentGap[k]) == heat) p += nt(static_cast<long long>(k)) + " . ";
    }
    p += "<br><br>";
  };
  list("Numéros Chauds :", Heat::hot);
  list("Numéros Tièdes :", Heat::warm);
  list("Numéros Froids :", Heat::cold);
  p += "<br>";
  return p;
}

}  // namespace numidor::stats
