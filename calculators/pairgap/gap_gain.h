// pairgap's search: the gap-gain of every pair or triplet of main numbers.
//
// A draw is a win of a tuple when its five main numbers hold at least
// gainLevel of the tuple's numbers (the chance number and the stars never
// count). The gap-gain as of the reference draw R is R minus the latest win up
// to R: 0 when R itself is a win, R when no draw from 1 to R is one. The
// tuples, enumerated in increasing order ((1, 2), (1, 3), ..., (1, 2, 3),
// (1, 2, 4), ...), are ordered from the largest gap-gain down, equal gap-gains
// in enumeration order; the no-repeat choices then keep only the entries that
// share no number with an entry kept before them.
//
// How: one pass over the draws records the latest draw of every pair (and of
// every triplet for level 3); a triplet's latest win at level 2 is the latest
// of its three pairs'. Then a stable sort.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calculators/common/draw_sets.h"
#include "calculators/common/search.h"

namespace numidor::calc {

// One of numidor's six choices: "1 : Duo sans doublon  " to
// "6 : Triplet Gain3 avec doublons ".
struct PairgapChoice {
  int tupleSize = 2;
  int gainLevel = 2;
  bool noRepeat = false;
  const char* kind = "";  // in the list name: "Duos" or "triplets"
};

// The choice numbered 1..6; nothing for any other number.
std::optional<PairgapChoice> pairgapChoice(int choice);

// "Listes/Ecart_gain_" + kind + gameWord + "_" + gainLevel + "_" + tupleSize + ".txt",
// e.g. "Listes/Ecart_gain_tripletsEuro_2_3.txt".
std::string pairgapListName(const PairgapChoice& choice, std::string_view gameWord);

struct TupleGap {
  std::array<int32_t, 3> numbers{};  // ascending; the third is 0 for a pair
  int32_t gapGain = 0;

  bool operator==(const TupleGap&) const = default;
};

// Gap-gains of every tuple of 1..numberMax as of the last of `draws` (draws
// 1..R, oldest first), in enumeration order. monitor->visited counts the
// tuples done and the last one is published; monitor->stop ends the
// enumeration early with the tuples done so far.
std::vector<TupleGap> gapGains(std::span<const MainNumbers> draws, int numberMax, const PairgapChoice& choice,
                               SearchMonitor* monitor = nullptr);

// Largest gap-gain first, equal gap-gains in their present order.
void orderByGapGain(std::vector<TupleGap>& entries);

// Keeps an entry when none of its numbers belongs to an entry kept before it.
void keepDisjoint(std::vector<TupleGap>& entries, int tupleSize);

// The numbers of an entry (tupleSize of them).
std::vector<int32_t> tupleNumbers(const TupleGap& entry, int tupleSize);

}  // namespace numidor::calc
