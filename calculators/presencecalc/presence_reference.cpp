/*
 * Measures each combination of the pool in full and keeps the first with the highest presence. It
 * shares no shortcut with the fast search, so agreement between the two means something.
 */
#include "calculators/presencecalc/presence_reference.h"

#include <vector>

namespace numidor::calc {

PresenceFound referencePresenceSearch(std::span<const MainNumbers> draws, std::span<const int32_t> pool,
                                      int comboSize, int presenceRank) {
  PresenceFound kept;
  const int k = comboSize;
  const int p = static_cast<int>(pool.size());
  if (k < 1 || p < k) return kept;
  const int last = static_cast<int>(draws.size());
  std::vector<int> pos(static_cast<std::size_t>(k));
  for (int j = 0; j < k; ++j) pos[j] = j;
  std::vector<int32_t> combo(static_cast<std::size_t>(k));
  for (;;) {
    for (int j = 0; j < k; ++j) combo[j] = pool[static_cast<std::size_t>(pos[j])];
    // A walk that passes every draw counts them all.
    int32_t presence = last;
    for (int t = last; t >= 1; --t) {
      int hits = 0;
      // Counts slot by slot, so a number repeated in a draw scores once per slot.
      for (int32_t ball : draws[t - 1]) {
        for (int32_t n : combo) hits += ball == n;
      }
      if (hits < presenceRank) {
        presence = last - t;
        break;
      }
    }
    // Strictly greater: a tie keeps the earlier combination, and presence 0 is never kept.
    if (presence > kept.presence) {
      kept.presence = presence;
      kept.combo = combo;
    }
    int j = k - 1;
    while (j >= 0 && pos[j] == p - k + j) --j;
    if (j < 0) break;
    // With p = 5 and k = 3, positions 0 3 4 are followed by 1 2 3.
    ++pos[j];
    for (int i = j + 1; i < k; ++i) pos[i] = pos[i - 1] + 1;
  }
  return kept;
}

}  // namespace numidor::calc
