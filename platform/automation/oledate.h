#pragma once
// OLE automation dates: days since 30 December 1899, the time of day as the fraction.
// Before that day the integer part counts backwards and the fraction still adds time forwards
// (-1.25 is 29 Dec 1899 06:00), as automation callers expect.
#include <cstdint>

namespace pelmar {

struct DateParts {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0;
  int dayOfWeek = 0;  // 1 = Sunday ... 7 = Saturday (legacy Weekday numbering)
};

constexpr int kMinOleYear = 100;
constexpr int kMaxOleYear = 9999;

// True when date lies in the runtime's range, 1 Jan 100 00:00:00 to 31 Dec 9999 23:59:59 (dates
// before 1 Jan 100 and NaN are outside). Everything that takes a date apart raises the runtime's
// overflow error (6) for a date outside it.
constexpr bool IsOleDateInRange(double date) { return date > -657435.0 && date < 2958466.0; }

// Days from 30 Dec 1899 to the given civil date (proleptic Gregorian); no range check.
std::int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(std::int64_t days, int& year, int& month, int& day);

bool IsValidDate(int year, int month, int day);
bool IsValidTime(int hour, int minute, int second);
int DaysInMonth(int year, int month);

double MakeOleDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// Splits an OLE date, rounded to the nearest second.
DateParts SplitOleDate(double date);
// The date part (midnight) and the time part (fraction of a day, 0 <= t < 1) of an OLE date.
double OleDatePart(double date);
double OleTimePart(double date);
// Days and seconds as one signed count of seconds since 30 Dec 1899 00:00 (linear scale); raises
// 6 for a date outside the range.
std::int64_t OleToSeconds(double date);
double SecondsToOle(std::int64_t seconds);

}  // namespace pelmar
