// Calendar helpers for draw dates: French weekday names and the two date
// layouts of the draw files (dd/mm/yyyy for Loto, dd/mm/yy for Euromillion).
#pragma once

#include <string>

namespace numidor {

// Days since 1970-01-01 of a proleptic Gregorian date.
long daysFromCivil(int year, int month, int day);
// The inverse of daysFromCivil.
void civilFromDays(long days, int& year, int& month, int& day);
// 0 = Sunday ... 6 = Saturday.
int weekdayOf(long days);
// "DIMANCHE", "LUNDI", ... "SAMEDI" for weekdayOf's 0..6.
const char* frenchWeekday(int weekday);
// One of those seven names, exactly.
bool isFrenchWeekday(const std::string& text);
// "04/11/2019" (fourDigitYear) or "04/11/19".
std::string drawDateText(int year, int month, int day, bool fourDigitYear);

}  // namespace numidor
