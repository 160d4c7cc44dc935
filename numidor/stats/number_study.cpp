// Number study pages and the gap curve.
#include "numidor/stats/number_study.h"

#include <algorithm>

#include "numidor/core/report.h"
#include "numidor/stats/gap_stats.h"
#include "numidor/stats/stats_common.h"
#include "platform/gfx/gfx.h"

namespace numidor::stats {

// Works in two passes: the first gathers the draws holding the value, the second measures the
// distances between them. The outer loop runs over draws in rising order, so outings come out
// increasing, which the second pass relies on. A value that never came out leaves the list empty
// and the stretch fields at 0.
Study studyValue(const DrawHistory& h, const GameParams& g, StudyKind kind, int value) {
  const bool main = kind == StudyKind::number;
  // Main numbers sit in balls 1 to 5 and extras start at 6, so two extras give balls 6 and 7. The
  // limit follows the same choice, since the two groups have their own largest value.
  const int firstBall = main ? 1 : 6;
  const int lastBall = main ? 5 : 5 + extraCountOf(g);
  const int limit = main ? numberMaxOf(g) : extraMaxOf(g);
  Study s;
  for (int t = 1; t <= h.drawCount; ++t) {
    for (int j = firstBall; j <= lastBall; ++j) {
      // A ball can read as 0 when the draw holds no such number, so 0 is never counted as an
      // outing.
      if (ballAt(h, t, j, limit) == value && value != 0) s.outings.push_back(t);
    }
  }
  // Starting from 0 makes the wait for the first outing a stretch too: a first outing at draw 40
  // gives 40, from 0 to 40. Draws after the last outing are not measured.
  int previous = 0;
  for (int t : s.outings) {
    // The strict comparison keeps the oldest of equal stretches: outings at 10, 20 and 30 keep 0
    // to 10.
    if (t - previous > s.longestStretch) {
      s.longestStretch = t - previous;
      s.stretchFrom = previous;
      s.stretchTo = t;
    }
    previous = t;
  }
  return s;
}

std::string studyPage(const Study& s, StudyKind kind, int value) {
  // The tests show nt putting a space before the number, so a literal that ends right against v
  // still reads as two words.
  const std::string v = nt(value);
  std::string p = reportHead(PageHead::report);
  switch (kind) {
    case StudyKind::number:
      p += "<p>ETUDE DU NUMERO " + v + " <br><br> ";
      p += "Nombre de sorties du numéro " + v + " = " + nt(static_cast<long long>(s.outings.size())) +
           "<br> <br> ";
      p += "le numéro " + v + "est sorti aux tirages : <br> <br> ";
      break;
    case StudyKind::star:
      p += "<p>ETUDE D'UNE ETOILE" + v + " <br><br> ";
      p += "Nombre de sorties de l'étoile " + v + " = " + nt(static_cast<long long>(s.outings.size())) +
           "<br> <br> ";
      p += "l'étoile " + v + " est sortie aux tirages : <br> <br> ";
      break;
    case StudyKind::chance:
      p += "<p>ETUDE D'UN NUMERO CHANCE" + v + " <br><br> ";
      p += "Nombre de sorties du numéro " + v + " = " + nt(static_cast<long long>(s.outings.size())) +
           "<br> <br> ";
      p += "le numéro chance " + v + "est sortie aux tirages : <br> <br> ";
      break;
  }
  for (int t : s.outings) p += nt(t) + " . ";
  p += "<br> <br> ";
  const char* recordStart = kind == StudyKind::number ? "Le record du plus grand écart du numéro "
                            : kind == StudyKind::star ? "Le record du plus grand écart de l'étoile "
                                                      : "Le record du plus grand écart Numéro chance ";
  p += recordStart + v + " est de " + nt(s.longestStretch) + " entre les tirages " + nt(s.stretchFrom) +
       " et " + nt(s.stretchTo) + " <br><br> ";
  return p;
}

// Carries the newest outing forward from draw to draw, so each gap is one subtraction and no draw
// is searched twice.
std::vector<int> gapSeries(const DrawHistory& h, int number, int first, int last) {
  std::vector<int> out;
  int newest = 0;
  // Outings before the interval must be known first: with first = 100 and the last outing at 92,
  // the first gap is 8, not 0.
  for (int t = 1; t < first; ++t) {
    for (int j = 1; j <= 5; ++j) {
      if (toInt(h.ball(j, t)) == number) newest = t;
    }
  }
  for (int t = std::max(first, 0); t <= last; ++t) {
    // Draw 0 gets an entry but has no balls to read, hence the t >= 1 condition.
    for (int j = 1; j <= 5 && t >= 1; ++j) {
      if (toInt(h.ball(j, t)) == number) newest = t;
    }
    // A number that has not come out yet gives 0, the same as one that came out in this very draw.
    out.push_back(newest == 0 ? 0 : t - newest);
  }
  return out;
}

GapCurve makeGapCurve(const DrawHistory& h, int number, int end, int length) {
  GapCurve c;
  c.number = number;
  c.end = end;
  c.length = length;
  // Both ends are included, so end 300 and length 200 give start 100 and 201 gaps.
  c.start = end - length;
  c.gaps = gapSeries(h, number, c.start, end);
  return c;
}

void drawGapCurve(const GapCurve& c) {
  const gfx::Color green = gfx::rgb(13, 242, 104);
  const gfx::Color red = gfx::rgb(255, 0, 0);
  gfx::clear(gfx::rgb(0, 0, 255));

  gfx::setFont(gfx::kDefaultFont);
  gfx::setColors(green, gfx::rgb(0, 0, 255));
  gfx::setTextMode(gfx::TextMode::Transparent);
  gfx::locate(1, 2);
  gfx::print("Comportement du numéro " + nt(c.number) + " " + " sur les " + nt(c.length) + " " +
             "  tirages de l'intervalle ");
  gfx::locate(3, 2);
  gfx::print("Debut");
  gfx::locate(3, 115);
  gfx::print("fin");
  gfx::locate(6, 1);
  gfx::print(nt(c.start) + " ");
  gfx::locate(6, 114);
  gfx::print(nt(c.end) + " ");

  // max_element returns the end iterator for an empty series, which must not be dereferenced.
  const int top = c.gaps.empty() ? 0 : *std::max_element(c.gaps.begin(), c.gaps.end());
  // One level above the highest gap, then a tenth more on each axis: length 200 and top 7 give a
  // window of 220 by 8.8.
  const double xMin = 0, xMax = c.length, yMin = 0, yMax = top + 1;
  gfx::setWindow(1.1 * xMin, 1.1 * yMin, 1.1 * xMax, 1.1 * yMax);

  gfx::plotLine(xMin, 0.02, xMax, 0.02, red);
  gfx::plotLine(0.02, yMin, 0.02, yMax, red);
  for (int x = 0; x <= c.length; ++x) gfx::plotPoint(x, xMax / 320, red);
  for (int y = 0; y <= top + 1; ++y) gfx::plotPoint(yMin / 320, y, red);

  if (c.gaps.empty()) return;
  // With start 100, x = 49.5 and x = 50.5 both round to draw 150, so index 50 holds at both
  // borders. The clamp keeps the index inside the series.
  auto gapAt = [&](double x) {
    // The draw index start + x is rounded half to even, as a whole.
    const int i = std::clamp(toInt(c.start + x) - c.start, 0, static_cast<int>(c.gaps.size()) - 1);
    return static_cast<double>(c.gaps[static_cast<std::size_t>(i)]);
  };
  gfx::plotPoint(0, gapAt(0), green);
  gfx::plotMoveTo(0, gapAt(0));
  // x in hundredths of a draw: the level changes half-way between draws.
  const long steps = 100L * c.length;
  for (long i = 0; i <= steps; ++i) {
    const double x = static_cast<double>(i) / 100.0;
    gfx::plotLineTo(x, gapAt(x), green);
  }
  gfx::resetWindow();
}

}  // namespace numidor::stats
