/*
 * Turns the hits of a played combination into counts per prize rank and prints them as an HTML
 * table. A draw is first read into whole-number balls, then matched with the played lists, and the
 * two hit counts choose the rank to raise. rankTally repeats this over a range of draws, and the
 * totals and the table read only the finished counts. The rank indexes tie these steps together,
 * so a change in how hits are filed must be followed in the sums and the table rows.
 */
#include "numidor/combotests/prize_rank.h"

#include <algorithm>

#include "common/num_text.h"

namespace numidor::combotests {

bool isEuroGame(const GameParams& game) { return game.isEuro == 1.0f; }

DrawBalls drawBalls(const DrawHistory& history, const GameParams& game, int t) {
  // The upper limit of 2 matches the size of the extras array and keeps the loop below within
  // columns 6 and 7.
  const int extraCount = std::clamp(toInt(game.extraCount), 0, 2);
  DrawBalls b;
  for (int j = 1; j <= 5; ++j) {
    const int ball = toInt(history.ball(j, t));
    if (ball >= 1) b.numbers[static_cast<std::size_t>(b.numberCount++)] = ball;  // an empty cell is no number
  }
  for (int j = 6; j <= 5 + extraCount; ++j) {
    const int ball = toInt(history.ball(j, t));
    if (ball >= 1) b.extras[static_cast<std::size_t>(b.extraCount++)] = ball;
  }
  std::uint64_t bits = 0;
  for (int i = 0; i < b.numberCount; ++i) {
    const int ball = b.numbers[static_cast<std::size_t>(i)];
    // Leaving here keeps numberBits at 0, which sends drawHits to the one-by-one count. A set of
    // bits would count a repeated ball once instead of each time, and a ball past 63 has no bit.
    // That limit is tested first because shifting a 64-bit value by 64 or more is undefined.
    if (ball > 63 || (bits >> ball & 1) != 0) return b;
    bits |= std::uint64_t{1} << ball;
  }
  b.numberBits = bits;
  return b;
}

namespace {

// Counts equal pairs, repeats on either side included: balls 7 7 7 12 13 against played 7 and 13
// give 4.
int countMatches(std::span<const int> balls, std::span<const int> played) {
  int hits = 0;
  for (int ball : balls) hits += static_cast<int>(std::count(played.begin(), played.end(), ball));
  return hits;
}

}  // namespace

DrawHits drawHits(const DrawBalls& balls, std::span<const int> numbers, std::span<const int> extras) {
  DrawHits hits{0, countMatches(std::span(balls.extras).first(static_cast<std::size_t>(balls.extraCount)), extras)};
  // Zero means the balls are not available as a set: either there are none, or one is repeated or
  // past 63. Bit 0 is never set, since balls below 1 were left out.
  if (balls.numberBits == 0) {
    hits.numbers = countMatches(std::span(balls.numbers).first(static_cast<std::size_t>(balls.numberCount)), numbers);
    return hits;
  }
  // Each played value adds its own bit, so a value played twice still hits twice, as in
  // countMatches. The range test comes before the shift to keep it defined for values such as -1
  // or 200.
  for (int v : numbers) hits.numbers += v >= 1 && v <= 63 ? static_cast<int>(balls.numberBits >> v & 1) : 0;
  return hits;
}

DrawHits drawHits(const DrawHistory& history, const GameParams& game, int t, const PlayedCombo& combo) {
  return drawHits(drawBalls(history, game, t), combo.numbers, combo.extras);
}

void fileHits(RankTally& tally, const GameParams& game, DrawHits hits) {
  // Lists may repeat a value in damaged input; a draw has only 5 main balls.
  const int n = std::clamp(hits.numbers, 0, 5);
  auto& c = tally.counts;
  c[static_cast<std::size_t>(n)] += 1;
  // The draw has already been counted at its main hits, so a move takes it off there and puts it
  // on another rank, leaving the number of counted draws unchanged.
  auto move = [&c, n](int to) {
    c[static_cast<std::size_t>(n)] -= 1;
    c[static_cast<std::size_t>(to)] += 1;
  };
  // At most one of the three conditions holds for a draw. 4 numbers and 1 star go to 8, 1 number
  // and 2 stars to 10, 5 numbers and 2 stars to 15. Without a main hit, two stars leave the draw
  // at 0, as does 1 number with 1 star at 1.
  if (isEuroGame(game)) {
    if (hits.extras == 1 && n >= 2) move(4 + n);
    if (hits.extras >= 2 && n == 1) move(10);
    if (hits.extras >= 2 && n >= 2) move(10 + n);
  } else if (hits.extras == 1) {
    if (n == 5) {
      move(6);
    } else {
      // An addition rather than a move: 3 numbers with the chance number count at both 3 and 7, so
      // Loto's counts can add up to more than the draws scored.
      c[7] += 1;
    }
  }
}

void scoreDraw(RankTally& tally, const GameParams& game, const DrawHistory& history, int t,
               const PlayedCombo& combo) {
  const DrawHits hits = drawHits(history, game, t, combo);
  fileHits(tally, game, hits);
  // The sums take the hits as counted, before the limit of 5 that fileHits applies for choosing a
  // rank.
  tally.sumHitsNumbers += static_cast<float>(hits.numbers);
  tally.sumPlayedNumbers += static_cast<float>(combo.numbers.size());
  tally.sumHitsExtra += static_cast<float>(hits.extras);
  tally.sumPlayedExtra += static_cast<float>(combo.extras.size());
  tally.last = hits;
}

RankTally rankTally(const DrawHistory& history, const GameParams& game, const PlayedCombo& combo,
                    int first, int last) {
  RankTally tally;
  // A range that is empty after clipping, such as first above last, gives a tally of zeros.
  for (int t = std::max(first, 1); t <= std::min(last, history.drawCount); ++t) {
    scoreDraw(tally, game, history, t, combo);
  }
  return tally;
}

float tallySum(const RankTally& tally, int fromIndex, int toIndex) {
  float sum = 0;
  for (int i = std::max(fromIndex, 0); i <= std::min(toIndex, prizeRankCount - 1); ++i) {
    sum += tally.counts[static_cast<std::size_t>(i)];
  }
  return sum;
}

float totalHits(const RankTally& tally, const GameParams& game) {
  // Index 10 belongs in the total although it has only one main number, because two stars make it
  // a table row.
  if (isEuroGame(game)) return tallySum(tally, 2, 10) + tallySum(tally, 12, 15);
  return tallySum(tally, 2, 6);
}

float chanceHits(const RankTally& tally) { return tallySum(tally, 2, 7); }

// The same bounds suit both games: fileHits never raises 11 for Euromillion, nor 8 to 15 for Loto,
// so the extra indexes add 0.
float winTotal(const RankTally& tally) { return tallySum(tally, 2, 15); }

// Euromillion's rows rise by main numbers and then by stars, so the indexes are out of order and
// each row has to carry its own. The captions point at string literals and stay valid after the
// return.
std::vector<ResultRow> resultRows(const GameParams& game, TableCaptions captions) {
  if (isEuroGame(game)) {
    return {{"<Td>1 numéro + 2 étoiles </Td>", 10},  {"<Td>2 numéros</Td>", 2},
            {"<Td>2 numéros + 1 étoile </Td>", 6},   {"<Td>2 numéros + 2 étoiles </Td>", 12},
            {"<Td>3 numéros</Td>", 3},               {"<Td>3 numéros + 1 étoile </Td>", 7},
            {"<Td>3 numéros + 2 étoiles </Td>", 13}, {"<Td>4 numéros</Td>", 4},
            {"<Td>4 numéros + 1 étoile </Td>", 8},   {"<Td>4 numéros + 2 étoiles </Td>", 14},
            {"<Td>5 numéros</Td>", 5},               {"<Td>5 numéros + 1 étoile </Td>", 9},
            {"<Td>5 numéros + 2 étoiles </Td>", 15}};
  }
  const std::string_view top = captions == TableCaptions::test ? "<Td>5 numéros + N Chance </Td>"
                                                               : "<Td>5 numéros + N Chance</Td>";
  return {{"<Td>Numéro Chance</Td>", 7}, {"<Td>2 numéros</Td>", 2}, {"<Td>3 numéros</Td>", 3},
          {"<Td>4 numéros</Td>", 4},     {"<Td>5 numéros</Td>", 5}, {top, 6}};
}

std::string_view totalCaption(const GameParams& game, TableCaptions captions) {
  if (!isEuroGame(game) && captions == TableCaptions::test) {
    return "<Td>Au total Sans le Numéro chance</Td>";
  }
  return "<Td>Au total</Td>";
}

std::string resultCell(float count) { return "<TD>sorti  " + numText(count) + " fois </TD>"; }

float appendResultTable(std::string& html, const RankTally& tally, const GameParams& game,
                        TableCaptions captions) {
  html += "<TABLE BORDER=><CAPTION> TABLEAU DES RESULTATS </CAPTION><TR><td>Combinaison </td><td>Résultats</td>";
  for (const ResultRow& row : resultRows(game, captions)) {
    html += "<TR>";
    html += row.caption;
    html += resultCell(tally.counts[static_cast<std::size_t>(row.index)]);
  }
  // Taken from the tally, not by adding up the printed rows: Loto's chance row is shown but left
  // out. Counts of 12, 3 and 1 at indexes 2, 3 and 6 total 16, whatever index 7 holds.
  const float total = totalHits(tally, game);
  html += "<TR>";
  html += totalCaption(game, captions);
  html += resultCell(total);
  html += "<TR><br><br></TABLE>";
  return total;
}

float successPercent(float hits, int first, int last) {
  return hits / static_cast<float>(last - first) * 100.0f;
}

}  // namespace numidor::combotests
