#pragma once
// The legacy runtime helpers the page and service code is written against, in one place.
// One pinned locale: English month and day names, "," grouping, "." decimal point,
// short date "dd/mm/yyyy", long time "h:mm:ss AM/PM", two-digit years 00-29 in 2000-2029.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/automation/variant.h"

namespace pelmar::vb {

// ---- locale ----
extern const char16_t* const kMonthNames[12];       // "January" ...
extern const char16_t* const kMonthAbbrev[12];      // "Jan" ...
extern const char16_t* const kDayNames[7];          // "Sunday" ...
extern const char16_t* const kDayAbbrev[7];         // "Sun" ...
constexpr int kCenturyWindowPivot = 30;             // two-digit years below it are 20xx, else 19xx
int ExpandTwoDigitYear(int year);                   // applies the century window to years 0-99

// ---- numbers ----
// Round half to even (banker's rounding), as CLng, CInt and Round do.
double RoundHalfEven(double value);
// Round(value, digits) of the legacy runtime (half to even on the decimal value).
double Round(double value, int digits = 0);
// Parses a numeric text as the runtime does (blanks around, sign, "," grouping, ".", exponent,
// &H and &O prefixes). False when the text is not a number.
bool TryParseNumber(std::u16string_view text, double& out);
bool IsNumeric(const Variant& value);
// Val: the leading number of a text, 0 when none. Blanks, tabs and line feeds anywhere in the text are
// dropped first; a carriage return is not, so it ends the number as any other character does.
double Val(std::u16string_view text);
// CStr of a Double / Single: up to 15 (7) significant digits, exponent form for large and tiny values.
std::u16string NumberText(double value, int significantDigits = 15);
std::u16string CurrencyText(Currency value);

// ---- conversions ----
std::u16string CStr(const Variant& v);
std::int32_t CLng(const Variant& v);
std::int16_t CInt(const Variant& v);
double CDbl(const Variant& v);
bool CBool(const Variant& v);
Currency CCur(const Variant& v);
double CDate(const Variant& v);

// ---- dates ----
// Reads a date and/or time text the way the runtime does in the pinned locale (day before month;
// when that is no valid date, month before day; a four-digit first number is the year).
// Dotted numbers: "h.m" and "h.m.s" alone are times of day ("0.0" is none: a number); beside the
// two or three plain numbers of a date they are its time ("1.2 3 4", "1 2 3 4.5"); beside a sign,
// another date or one other number the text is refused. When day and month fit neither way round, the first number is the
// year. AM/PM: 12 AM is midnight, 0 PM noon, hours from 13 stay as they are; an hour with AM/PM
// between the numbers of the date ("1 2 am 3") is refused. A dotted date with a time of day
// ("02.01.1970 00:00:00") and two separators in a row ("1..1") are refused. This is what CDate and
// IsDate read from a text: a number alone ("0", "45000", "0.60") is no date text.
bool TryParseDate(std::u16string_view text, double& out);
// What Format with a date pattern reads from a text: a date text, else a plain number (no
// parentheses, no sign after it) inside the date range; never a text the date reader refuses
// outright.
bool TryParseDateValue(std::u16string_view text, double& out);
bool IsDate(const Variant& value);
// CStr of a date: short date, then the long time when there is one; time alone on day 0.
std::u16string DateText(double date);
double Now();
double Today();
double DateSerial(int year, int month, int day);
double TimeSerial(int hour, int minute, int second);
int Year(double date);
int Month(double date);
int Day(double date);
int Hour(double date);
int Minute(double date);
int Second(double date);
int Weekday(double date);  // 1 = Sunday
// Intervals: "yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s" (case-insensitive).
double DateAdd(std::u16string_view interval, double number, double date);
std::int64_t DateDiff(std::u16string_view interval, double date1, double date2);
std::u16string MonthName(int month, bool abbreviate = false);

// ---- formatting ----
// Format(value, pattern): date patterns (d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss,
// AM/PM am/pm A/P a/p AMPM, "/" ":" literals, quoted and escaped literals), number patterns
// (0 # , . % E+ with up to three ";" sections) and the named formats.
std::u16string Format(const Variant& value, std::u16string_view pattern = u"");
// FormatNumber(value, digits after the point (-1: 2), leading zero, parentheses, grouping);
// tri-state arguments: -1 true, 0 false, -2 locale default.
std::u16string FormatNumber(const Variant& value, int digits = -1, int leadingDigit = -2, int parens = -2,
                            int group = -2);

// ---- text ----
std::u16string Trim(std::u16string_view s);
std::u16string LTrim(std::u16string_view s);
std::u16string RTrim(std::u16string_view s);
std::u16string Left(std::u16string_view s, long length);
std::u16string Right(std::u16string_view s, long length);
// Mid with a 1-based start; length < 0 means to the end.
std::u16string Mid(std::u16string_view s, long start, long length = -1);
// InStr with a 1-based start; 0 when not found. compare 1 = text (case-insensitive).
long InStr(long start, std::u16string_view s, std::u16string_view find, int compare = 0);
long InStr(std::u16string_view s, std::u16string_view find);
long InStrRev(std::u16string_view s, std::u16string_view find, long start = -1, int compare = 0);
std::u16string UCase(std::u16string_view s);
std::u16string LCase(std::u16string_view s);
std::u16string Replace(std::u16string_view s, std::u16string_view find, std::u16string_view with);
std::u16string Space(long n);
std::u16string StringOf(long n, char16_t c);

}  // namespace pelmar::vb
