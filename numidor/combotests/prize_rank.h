// The prize-rank tally: a played combination (main numbers and stars or
// chance numbers) scored against draws, counted per prize rank, and the
// result table that shows the counts.
//
// Rank indexes 0..15 (PrizeRank): 0..5 = main numbers hit. Euromillion: 6..9
// = 2..5 numbers + 1 star, 10 = 1 number + 2 stars, 12..15 = 2..5 numbers + 2
// stars (11 is never counted). Loto: 6 = 5 numbers + chance number (counted
// there instead of at 5); 7 = chance number hit with fewer than 5 main
// numbers, counted in addition to the index of the main hits.
//
// A game counts as Euromillion when isEuro is 1, as Loto otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/draw_file.h"
#include "common/game.h"

namespace numidor::combotests {

inline constexpr int prizeRankCount = 16;

// A played combination. Lists may hold more numbers than a draw has balls; a
// value below 1 stands for "no number" and matches no ball (a second draw's
// empty chance cell included).
struct PlayedCombo {
  std::vector<int> numbers;  // main numbers (numberList, selCount entries)
  std::vector<int> extras;   // stars or chance numbers (extraList, selExtraCount)
};

struct DrawHits {
  int numbers = 0;  // played main numbers among balls 1..5
  int extras = 0;   // played extras among balls 6..5 + extraCount
};

struct RankTally {
  std::array<float, prizeRankCount> counts{};  // rankTallyCounts
  float sumHitsNumbers = 0;
  float sumPlayedNumbers = 0;
  float sumHitsExtra = 0;
  float sumPlayedExtra = 0;
  DrawHits last;  // hits of the last draw scored
};

bool isEuroGame(const GameParams& game);

// Hits of draw t (1..drawCount) for the combination.
DrawHits drawHits(const DrawHistory& history, const GameParams& game, int t, const PlayedCombo& combo);

// The balls of draw t as whole numbers, read once to score many
// combinations against the draw; empty cells (below 1) are left out.
struct DrawBalls {
  std::array<int, 5> numbers{};
  std::array<int, 2> extras{};
  int numberCount = 0;
  int extraCount = 0;
  // The main balls as bits 1..63 when they are different values in that
  // range (a played value then hits once or not at all), else 0.
  std::uint64_t numberBits = 0;
};
DrawBalls drawBalls(const DrawHistory& history, const GameParams& game, int t);

// drawHits on balls read once.
DrawHits drawHits(const DrawBalls& balls, std::span<const int> numbers, std::span<const int> extras);

// Files one draw's hits by the rank rules of the game (counts only).
void fileHits(RankTally& tally, const GameParams& game, DrawHits hits);

// Scores draw t: files its hits, adds to the four sums, keeps it as `last`.
void scoreDraw(RankTally& tally, const GameParams& game, const DrawHistory& history, int t,
               const PlayedCombo& combo);

// rankTally: a fresh tally of draws first..last, both included. Draws outside
// 1..drawCount are skipped (the callers keep within it).
RankTally rankTally(const DrawHistory& history, const GameParams& game, const PlayedCombo& combo,
                    int first, int last);

// Sums over the tally rows.
float tallySum(const RankTally& tally, int fromIndex, int toIndex);
// "Au total": Euromillion the 13 table rows (2..10, 12..15), Loto 2..6.
float totalHits(const RankTally& tally, const GameParams& game);
// Loto's total with the chance-number row: rows 2..7.
float chanceHits(const RankTally& tally);
// What counts as a win: rows 2..15.
float winTotal(const RankTally& tally);

// Caption variants of the table. test: the combination test's captions (Loto
// "<Td>5 numéros + N Chance </Td>" and "<Td>Au total Sans le Numéro
// chance</Td>"); forecast: the forecast back-tests' and gap test's (Loto
// "<Td>5 numéros + N Chance</Td>" and "<Td>Au total</Td>"). Euromillion's
// captions are the same in both.
enum class TableCaptions { test, forecast };

struct ResultRow {
  std::string_view caption;  // the whole cell, "<Td>...</Td>"
  int index;                 // PrizeRank
};

// The rows of the game in table order (13 Euromillion, 6 Loto).
std::vector<ResultRow> resultRows(const GameParams& game, TableCaptions captions);
// The total row's cell, "<Td>...</Td>".
std::string_view totalCaption(const GameParams& game, TableCaptions captions);

// "<TD>sorti  " + numText(count) + " fois </TD>".
std::string resultCell(float count);

// resultTable: appends the table to html and returns totalHits.
float appendResultTable(std::string& html, const RankTally& tally, const GameParams& game,
                        TableCaptions captions);

// hits / (last - first) * 100 in single precision.
float successPercent(float hits, int first, int last);

}  // namespace numidor::combotests
