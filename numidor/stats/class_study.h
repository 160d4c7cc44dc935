// Class studies: a fixed class of numbers (primes, even, odd, low, high)
// studied over the history: class numbers drawn in the last 30, 10 and 5
// draws against the expected count, the longest run of draws without a
// class number, and the whole class played as one combination on every draw,
// scored prize rank by prize rank beside fixed expected counts.
#pragma once

#include <string>
#include <vector>

#include "common/draw_file.h"
#include "common/game.h"
#include "numidor/combotests/prize_rank.h"

namespace numidor::stats {

enum class NumberClass { prime, even, odd, low, high };

// Fewest draws the study needs: its windows reach 29 draws before the newest.
inline constexpr int classStudyDraws = 30;
// First draw whose gap counts for the record.
inline constexpr int classRecordFrom = 50;

// The class for the game (Euromillion when isEuro is 1): main numbers and
// stars or chance numbers, ascending.
combotests::PlayedCombo classMembers(NumberClass c, const GameParams& game);

// Class numbers among balls 1..5 of draws last - window + 1 .. last (a draw
// holding three adds 3).
int classCountInWindow(const DrawHistory& history, const GameParams& game, const std::vector<int>& numbers,
                       int window);

struct ClassGapRecord {
  int gap = 0;
  int draw = 0;  // the draw that ended the run, drawCount + 1 when it still runs
};

// The largest gap of the class as of any draw from classRecordFrom on; the
// newest of equal runs wins. Both 0 when the history ends before that draw.
ClassGapRecord classGapRecord(const DrawHistory& history, const GameParams& game,
                              const std::vector<int>& numbers);

// The expected counts of the result table's rows for n draws, as texts
// (numText, or the double text for the rows computed in double precision),
// in table order, then the total's text last.
std::vector<std::string> classExpectedTexts(NumberClass c, const GameParams& game, int n);

// The page of the study; needs classStudyDraws draws.
std::string classStudyPage(NumberClass c, const DrawHistory& history, const GameParams& game);

// Title of the study's box.
const char* classStudyBoxTitle(NumberClass c);

}  // namespace numidor::stats
