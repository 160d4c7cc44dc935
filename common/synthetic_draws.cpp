/*
 * Walks the calendar day by day from a game's start date, and on each draw day fills a record from
 * a generator seeded once. The numbers depend on the exact sequence of generator calls, so adding,
 * dropping or reordering one changes what later draws of a seed hold. writeSyntheticDrawFiles
 * builds three such histories and saves them as four files, one history being split in two.
 */
#include "common/synthetic_draws.h"

#include <algorithm>
#include <random>

#include "common/atomic_file.h"
#include "common/calendar.h"

namespace numidor {
namespace {

// Distinct values in 1..max, in drawn order.
void drawDistinct(std::mt19937& rng, int count, int max, std::array<float, 8>& balls, int from) {
  // j moves on only for a value new to this group, so count must not exceed max or the loop never
  // ends.
  for (int j = 0; j < count;) {
    const int v = static_cast<int>(rng() % static_cast<unsigned>(max)) + 1;
    bool seen = false;
    for (int k = 0; k < j; ++k) seen = seen || balls[static_cast<std::size_t>(from + k)] == v;
    if (seen) continue;
    balls[static_cast<std::size_t>(from + j)] = static_cast<float>(v);
    ++j;
  }
}

bool isLotoDay(int weekday) { return weekday == 1 || weekday == 3 || weekday == 6; }

}  // namespace

DrawHistory syntheticHistory(DrawFileKind kind, int count, uint32_t seed) {
  DrawHistory h;
  std::mt19937 rng(seed);
  count = std::clamp(count, 0, drawCapacity);
  const bool euro = kind == DrawFileKind::euro;
  long day = euro ? daysFromCivil(2004, 2, 13) : daysFromCivil(2008, 10, 6);
  int i = 0;
  int euroDraws = 0;
  while (i < count) {
    const int wd = weekdayOf(day);
    bool drawDay;
    if (euro) {
      // Fridays for the first 378 draws, then Tuesdays and Fridays.
      drawDay = wd == 5 || (euroDraws >= euroMergeOffset && wd == 2);
    } else {
      drawDay = isLotoDay(wd);
    }
    // A pair needs slots i + 1 and i + 2; stopping here keeps both within drawCapacity.
    if (drawDay && kind == DrawFileKind::superloto && i + 1 >= secondDrawStart &&
        i + 2 > drawCapacity) {
      break;  // no room left for the second draw this draw calls for
    }
    if (drawDay) {
      int y, m, d;
      civilFromDays(day, y, m, d);
      DrawRecord rec;
      rec.day = frenchWeekday(wd);
      rec.date = drawDateText(y, m, d, !euro);
      drawDistinct(rng, 5, euro ? 50 : 49, rec.balls, 1);
      if (euro) {
        drawDistinct(rng, 2, 12, rec.balls, 6);
      } else {
        rec.balls[6] = static_cast<float>(rng() % 10 + 1);
      }
      h.draw(++i) = rec;
      ++euroDraws;
      // i already counts the first draw here, so the first pair is 1766 and 1767; a request for
      // 1800 gives 1801 records, room permitting.
      if (kind == DrawFileKind::superloto && i >= secondDrawStart) {
        DrawRecord second;
        second.day = rec.day;
        second.date = rec.date;
        drawDistinct(rng, 5, 49, second.balls, 1);
        h.draw(++i) = second;
      }
    }
    ++day;
  }
  h.drawCount = i;
  return h;
}

Status writeSyntheticDrawFiles(const std::filesystem::path& folder, uint32_t seed, int lotoCount,
                               int superlotoCount, int euroCount) {
  const DrawHistory loto = syntheticHistory(DrawFileKind::loto, lotoCount, seed);
  const DrawHistory superloto = syntheticHistory(DrawFileKind::superloto, superlotoCount, seed + 1);
  // One history feeds both Euromillion files: records 1 to 378, then 379 onwards, so euroCount
  // comes on top of the first 378.
  const DrawHistory euro =
      syntheticHistory(DrawFileKind::euro, euroMergeOffset + euroCount, seed + 2);
  struct Item {
    const char* name;
    std::string bytes;
  } items[] = {
      {lotoFileName, formatDrawFile(loto, DrawFileKind::loto, 1, loto.drawCount)},
      {superlotoFileName,
       formatDrawFile(superloto, DrawFileKind::superloto, 1, superloto.drawCount)},
      {euro2004FileName, formatDrawFile(euro, DrawFileKind::euro, 1, euroMergeOffset)},
      {euroFileName, formatDrawFile(euro, DrawFileKind::euro, euroMergeOffset + 1, euro.drawCount)},
  };
  // A failed write ends the loop, and files written before it stay.
  for (const Item& item : items) {
    if (Status s = writeFileAtomic(folder / item.name, item.bytes); !s) return s;
  }
  return okStatus();
}

}  // namespace numidor
