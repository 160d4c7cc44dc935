/*
 * Converts between calendar dates and a day count from 1970-01-01, and words weekdays and dates as
 * the draw files write them. weekdayOf takes the count from daysFromCivil, and frenchWeekday takes
 * its result.
 */
#include "common/calendar.h"

#include <cstdio>

namespace numidor {

// Howard Hinnant's days-from-civil algorithm.
long daysFromCivil(int year, int month, int day) {
  // Years start in March here, which puts the leap day last. For 1970-01-01: y 1969, era 4, yoe
  // 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
  const long y = year - (month <= 2 ? 1 : 0);
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long mp = (month + 9) % 12;
  const long doy = (153 * mp + 2) / 5 + day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(long days, int& year, int& month, int& day) {
  days += 719468;
  const long era = (days >= 0 ? days : days - 146096) / 146097;
  const long doe = days - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

int weekdayOf(long days) {
  // The remainder is negative before 1969-12-28: day -5 gives -1, then 6, a Saturday.
  const long w = (days + 4) % 7;  // 1970-01-01 was a Thursday
  return static_cast<int>(w < 0 ? w + 7 : w);
}

const char* frenchWeekday(int weekday) {
  static const char* const names[7] = {"DIMANCHE", "LUNDI",    "MARDI", "MERCREDI",
                                       "JEUDI",    "VENDREDI", "SAMEDI"};
  return (weekday >= 0 && weekday < 7) ? names[weekday] : "";
}

bool isFrenchWeekday(const std::string& text) {
  for (int d = 0; d < 7; ++d) {
    if (text == frenchWeekday(d)) return true;
  }
  return false;
}

std::string drawDateText(int year, int month, int day, bool fourDigitYear) {
  char buf[16];
  if (fourDigitYear) {
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", day, month, year);
  } else {
    // The double remainder keeps two digits for negative years too: -1 gives 99.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", day, month, ((year % 100) + 100) % 100);
  }
  return buf;
}

}  // namespace numidor
