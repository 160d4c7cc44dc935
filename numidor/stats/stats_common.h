// Small helpers the statistics pages share: reading a ball as a whole
// number, the text of a count, and the extent of the game's numbers.
//
// The draw table holds single values; a ball is used as a number rounded
// half to even, as everywhere in numidor. A ball outside 1..limit (a second
// draw's missing chance number, a damaged record) counts for nothing.
#pragma once

#include <string>

#include "common/draw_file.h"
#include "common/game.h"
#include "common/num_text.h"

namespace numidor::stats {

// Ball j (1..7) of draw t as a whole number; 0 for a cell outside 1..limit.
inline int ballAt(const DrawHistory& h, int t, int j, int limit) {
  const int v = toInt(h.ball(j, t));
  return v >= 1 && v <= limit ? v : 0;
}

// The five main numbers of draw t (0 for a ball outside 1..numberMax).
inline int mainBall(const DrawHistory& h, const GameParams& g, int t, int j) {
  return ballAt(h, t, j, toInt(g.numberMax));
}

inline int numberMaxOf(const GameParams& g) { return toInt(g.numberMax); }
inline int extraMaxOf(const GameParams& g) { return toInt(g.extraMax); }
inline int extraCountOf(const GameParams& g) { return toInt(g.extraCount); }

// numText of a whole count.
inline std::string nt(long long v) { return numText(static_cast<float>(v)); }

}  // namespace numidor::stats
