// Group statistics: one forward pass keeps the newest draw of every group, so
// the gaps as of every draw come without rescanning the history.
#include "numidor/stats/group_stats.h"

#include <algorithm>

#include "numidor/core/report.h"
#include "numidor/stats/stats_common.h"

namespace numidor::stats {

namespace {

struct FamilyTexts {
  const char* heading;
  const char* word;
  const char* plural;
};

FamilyTexts textsOf(GroupFamily family) {
  switch (family) {
    case GroupFamily::septaine:
      return {"STATISTIQUES SUR LES SEPTAINES", "septaine", "septaines"};
    case GroupFamily::dizaine:
      return {"STATISTIQUES SUR LES DIZAINES", "dizaine", "dizaines"};
    case GroupFamily::finale:
      return {"STATISTIQUES SUR LES FINALES", "finale", "finales"};
  }
  // Reached only for a value outside the enumerators. Empty strings rather than null pointers
  // matter, since groupStatsPage builds std::string objects from these fields.
  return {"", "", ""};
}

// Per group, the balls of draws from..to (from >= 1).
std::vector<int> countWindow(const DrawHistory& h, const GameParams& g, GroupFamily family, int groups,
                             int from, int to) {
  std::vector<int> counts(static_cast<std::size_t>(groups), 0);
  // The clamp lets a caller pass refDraw - 29 or refDraw - 9 even when that falls below draw 1;
  // the window is then simply shorter.
  for (int t = std::max(from, 1); t <= to; ++t) {
    for (int j = 1; j <= 5; ++j) {
      const int n = mainBall(h, g, t, j);
      // A ball given as 0 has to be skipped here, because groupOf maps it to group 0 and it would
      // inflate that group.
      if (n != 0) ++counts[static_cast<std::size_t>(groupOf(family, n))];
    }
  }
  return counts;
}

// Largest and smallest per-group count over every window of `size` draws
// ending at size..refDraw, from the starts the records are given.
void windowRecords(const DrawHistory& h, const GameParams& g, GroupFamily family, int groups, int size,
                   int refDraw, int& high, int& low) {
  // The counts start one draw short of a full window, so that the first pass of the loop completes
  // it: for size 10, draws 1 to 9 are counted here and draw 10 is added at w = 10.
  std::vector<int> counts = countWindow(h, g, family, groups, 1, size - 1);
  for (int w = size; w <= refDraw; ++w) {
    for (int j = 1; j <= 5; ++j) {
      const int in = mainBall(h, g, w, j);
      if (in != 0) ++counts[static_cast<std::size_t>(groupOf(family, in))];
      // The first window has nothing to drop. For size 10, draw 1 leaves at w = 11, which leaves
      // draws 2 to 11 in the counts.
      if (w - size >= 1) {
        const int out = mainBall(h, g, w - size, j);
        if (out != 0) --counts[static_cast<std::size_t>(groupOf(family, out))];
      }
    }
    // The extremes are read after all five balls have entered and left, since a half-updated
    // window could give a false record. The caller's start of 100 for the low is beaten by the
    // first window: 30 draws hold at most 150 balls, so the smallest of five or more groups has at
    // most 30.
    high = std::max(high, *std::max_element(counts.begin(), counts.end()));
    low = std::min(low, *std::min_element(counts.begin(), counts.end()));
  }
}

}  // namespace

int groupOf(GroupFamily family, int n) {
  if (n < 1) return 0;
  switch (family) {
    case GroupFamily::septaine:
      return (n - 1) / 7;
    case GroupFamily::dizaine:
      return (n - 1) / 10;
    case GroupFamily::finale:
      return n % 10;
  }
  return 0;
}

// The result sizes the per-group vectors, so groupOf must stay below it for every number of the
// game. Number 50 falls in septaine 49 / 7 = 7, which needs an eighth slot.
int groupCount(GroupFamily family, const GameParams& game) {
  switch (family) {
    case GroupFamily::septaine:
      return game.isEuro == 1 ? 8 : 7;
    case GroupFamily::dizaine:
      return 5;
    case GroupFamily::finale:
      return 10;
  }
  return 0;
}

GroupStats computeGroupStats(const DrawHistory& h, const GameParams& g, GroupFamily family, int refDraw) {
  const int groups = groupCount(family, g);
  GroupStats s;
  s.total = countWindow(h, g, family, groups, 1, refDraw);
  s.last30 = countWindow(h, g, family, groups, refDraw - 29, refDraw);
  s.last10 = countWindow(h, g, family, groups, refDraw - 9, refDraw);
  windowRecords(h, g, family, groups, 30, refDraw, s.max30, s.min30);
  windowRecords(h, g, family, groups, 10, refDraw, s.max10, s.min10);

  // Newest draw of each group up to w; the gaps as of w follow from it.
  std::vector<int> newest(static_cast<std::size_t>(groups), 0);
  std::vector<int> gapsAt(static_cast<std::size_t>(groups), 0);
  // The pass starts at draw 1 although gaps are recorded from draw 10 on, because newest must
  // already know the outings of draws 1 to 9. Draws come in increasing order, so a plain
  // assignment keeps the newest.
  for (int w = 1; w <= refDraw; ++w) {
    for (int j = 1; j <= 5; ++j) {
      const int n = mainBall(h, g, w, j);
      if (n != 0) newest[static_cast<std::size_t>(groupOf(family, n))] = w;
    }
    for (std::size_t k = 0; k < newest.size(); ++k) gapsAt[k] = newest[k] == 0 ? 0 : w - newest[k];
    if (w < 10) continue;
    // The record starts at 0, so without the test for a positive gap, draws where every group is
    // out would set gapRecordDraw while there is no record to name.
    const int largest = *std::max_element(gapsAt.begin(), gapsAt.end());
    // Scanned upward here, so ">=" keeps the newest draw among equal records.
    if (largest >= s.gapRecord && largest > 0) {
      s.gapRecord = largest;
      s.gapRecordDraw = w;
    }
    // The histogram only grows, and its size follows the largest gap met, so from draw 10 on it
    // holds exactly gapRecord + 1 cells.
    if (static_cast<std::size_t>(largest) >= s.gapHistogram.size()) {
      s.gapHistogram.resize(static_cast<std::size_t>(largest) + 1, 0);
    }
    // Every group adds one entry per draw from 10 on, those never out under gap 0. Five dizaines
    // at reference draw 40 give 5 * 31 = 155 entries.
    for (int gap : gapsAt) ++s.gapHistogram[static_cast<std::size_t>(gap)];
  }
  s.gap = gapsAt;

  if (family == GroupFamily::finale) {
    for (int t = 1; t <= refDraw; ++t) {
      bool seen[10] = {};
      int distinct = 0;
      for (int j = 1; j <= 5; ++j) {
        const int n = mainBall(h, g, t, j);
        if (n == 0) continue;
        if (!seen[n % 10]) ++distinct;
        seen[n % 10] = true;
      }
      // Balls 10, 20, 30, 40 and 49 end in 0 and 9, so their draw is counted in cell 2. A draw
      // whose five balls are all 0 goes to cell 0, which the page does not print.
      ++s.finalesPerDraw[static_cast<std::size_t>(distinct)];
    }
  }
  return s;
}

std::string groupStatsPage(const DrawHistory& h, const GameParams& g, GroupFamily family, int refDraw) {
  const GroupStats s = computeGroupStats(h, g, family, refDraw);
  const FamilyTexts t = textsOf(family);
  const std::string word = t.word;
  const std::string plural = t.plural;
  const int groups = groupCount(family, g);
  auto at = [](const std::vector<int>& v, int k) { return v[static_cast<std::size_t>(k)]; };

  std::string p = reportHead(PageHead::report) + pageTitle(t.heading);
  if (family == GroupFamily::finale) p += "Nombre total de sorties des FINALES<br> <br> ";
  for (int k = 0; k < groups; ++k) {
    p += "la " + word + " " + nt(k) + " est sortie " + nt(at(s.total, k)) + " fois<br>";
  }
  if (family == GroupFamily::finale) {
    p += "<br> Nombre de finales par tirages<br><br> ";
    p += "Il y a eu " + nt(s.finalesPerDraw[1]) + " tirages avec 1 finale<br>";
    for (int k = 2; k <= 5; ++k) {
      p += "Il y a eu " + nt(s.finalesPerDraw[static_cast<std::size_t>(k)]) + " tirages avec " + nt(k) +
           " finales<br>";
    }
    p += "<br> ";
  }
  // The lambda appends to p directly, so the order of its calls is the order of the sections on
  // the page.
  auto window = [&](const char* opening, const std::vector<int>& counts, const char* span, int high,
                    int low) {
    p += opening;
    for (int k = 0; k < groups; ++k) {
      p += " La " + word + " " + nt(k) + " est sortie " + nt(at(counts, k)) + " fois<br>";
    }
    p += "<br>";
    p += "Le record du plus grand nombre de sorties d'une " + word + " sur " + span + " est " + nt(high) +
         "<br><br>";
    p += "Le record du plus petit nombre de sorties d'une " + word + " sur " + span + " est " + nt(low) +
         "<br><br>";
  };
  window("Sur les 30 derniers tirages ........ <br>", s.last30, "30 tirages", s.max30, s.min30);
  window("Sur les 10 derniers tirages ........<br>", s.last10, "10 tirages", s.max10, s.min10);

  p += "Statistique sur les écarts des " + plural + "<br>";
  for (int k = 0; k < groups; ++k)
    p += "la " + word + " " + nt(k) + " est à l'écart " + nt(at(s.gap, k)) + "<br>";
  p += "<br>";
  p += "l'écart maximal d'une " + word + " à ce jour est de " + nt(s.gapRecord) + "au tirage " +
       nt(s.gapRecordDraw) + "<br>";
  for (int v = 0; v <= s.gapRecord; ++v) {
    // The bound matters when refDraw is below 10: the histogram is then empty while the loop still
    // visits gap 0.
    const int count = static_cast<std::size_t>(v) < s.gapHistogram.size() ? at(s.gapHistogram, v) : 0;
    p += "Sur " + nt(refDraw) + " tirages, il y a eu " + nt(count) + " " + plural + " sorties à l'écart " +
         nt(v) + "<br>";
  }
  return p;
}

}  // namespace numidor::stats
