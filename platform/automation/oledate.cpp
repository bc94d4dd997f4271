/*
 * Converts between civil dates and OLE date numbers through one linear count of seconds since 30
 * Dec 1899 00:00. MakeOleDate builds that count from civil fields and SecondsToOle folds it into
 * the split encoding, where the integer part names the day and the fraction adds time forward.
 * OleToSeconds undoes the encoding and raises 6 out of range; SplitOleDate, OleDatePart and
 * OleTimePart all go through it.
 */
#include "platform/automation/oledate.h"

#include <cmath>

#include "platform/automation/error.h"

namespace pelmar {

std::int64_t DaysFromCivil(int y, int m, int d) {
  // Howard Hinnant's days_from_civil, shifted so that 1899-12-30 is day 0.
  std::int64_t yy = static_cast<std::int64_t>(y) - (m <= 2);
  // Floor division, so a negative year still lands in the right 400-year era.
  std::int64_t era = (yy >= 0 ? yy : yy - 399) / 400;
  std::int64_t yoe = yy - era * 400;
  // Months count from March, leaving 29 February last in the year: March gives 0, January (153 *
  // 10 + 2) / 5 = 306.
  std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  std::int64_t unixDays = era * 146097 + doe - 719468;
  return unixDays + 25569;  // 1970-01-01 is OLE day 25569
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
  // Shifts back to days since 1 Mar 0000, the inverse of the final steps of DaysFromCivil.
  std::int64_t z = days - 25569 + 719468;
  std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  std::int64_t doe = z - era * 146097;
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t y = yoe + era * 400;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the March-based year before, hence the added one.
  year = static_cast<int>(y + (month <= 2));
}

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  // Gregorian leap years: 2000 has 29 February, 1900 does not.
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return days[month - 1];
}

bool IsValidDate(int year, int month, int day) {
  return year >= kMinOleYear && year <= kMaxOleYear && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

bool IsValidTime(int hour, int minute, int second) {
  return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

double SecondsToOle(std::int64_t seconds) {
  // Floors toward minus infinity so rest stays 0 to 86399: -64800 gives days -1, rest 21600, frac
  // 0.25, result -1.25.
  std::int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  std::int64_t rest = seconds - days * 86400;  // 0..86399
  double frac = static_cast<double>(rest) / 86400.0;
  return days >= 0 ? static_cast<double>(days) + frac : static_cast<double>(days) - frac;
}

std::int64_t OleToSeconds(double date) {
  if (!IsOleDateInRange(date)) RaiseError(6);
  // The reverse of SecondsToOle: -1.25 gives whole -1 and frac 0.25, so -86400 + 21600 = -64800; a
  // fraction rounding up to 86400 carries into the next day.
  double whole = std::trunc(date);
  double frac = std::fabs(date - whole);
  auto secs = static_cast<std::int64_t>(std::llround(frac * 86400.0));
  return static_cast<std::int64_t>(whole) * 86400 + secs;
}

double MakeOleDate(int year, int month, int day, int hour, int minute, int second) {
  // No validation here; out-of-range fields roll over through the linear count.
  std::int64_t s = DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  return SecondsToOle(s);
}

DateParts SplitOleDate(double date) {
  std::int64_t s = OleToSeconds(date);
  std::int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
  std::int64_t rest = s - days * 86400;
  DateParts p;
  CivilFromDays(days, p.year, p.month, p.day);
  p.hour = static_cast<int>(rest / 3600);
  p.minute = static_cast<int>((rest / 60) % 60);
  p.second = static_cast<int>(rest % 60);
  // 30 Dec 1899 was a Saturday.
  std::int64_t w = ((days % 7) + 7 + 6) % 7;  // 0 = Sunday
  p.dayOfWeek = static_cast<int>(w) + 1;
  return p;
}

double OleDatePart(double date) {
  DateParts p = SplitOleDate(date);
  // Midnight of the rounded day, which for a negative date keeps only the integer part.
  return MakeOleDate(p.year, p.month, p.day);
}

double OleTimePart(double date) {
  DateParts p = SplitOleDate(date);
  // Built from the rounded parts, so the result is 0 to under 1 even before day 0: -1.25 gives
  // 0.25.
  return (p.hour * 3600 + p.minute * 60 + p.second) / 86400.0;
}

}  // namespace pelmar
