/*
 * Implements the runtime's library functions over Variants and UTF-16 text: reading and writing
 * numbers, reading, splitting and adding dates, Format, FormatNumber and the string functions.
 * Numbers are written through Decimal, a digit string with a point position: ToDecimal fills it
 * from printf output and RoundDecimal and SplitDecimal reshape it, so rounding works on decimal
 * digits and not on binary doubles. Dates are OLE date numbers. ParseDateText reads them from text
 * behind a small per-thread cache in TryParseDate, and DateText and FormatDatePattern write them
 * from SplitOleDate parts. Bad arguments raise runtime error numbers through RaiseError.
 */
#include "platform/automation/vb.h"

#include <algorithm>
#include <array>
#include <optional>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/automation/clock.h"
#include "platform/automation/oledate.h"
#include "platform/automation/whole_number.h"

namespace pelmar::vb {

// Indexed by month - 1 here and by MonthOfWord, MonthName and FormatDatePattern.
const char16_t* const kMonthNames[12] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                         u"July",    u"August",   u"September", u"October", u"November", u"December"};
const char16_t* const kMonthAbbrev[12] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                          u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
// Indexed by dayOfWeek - 1, so the dayOfWeek of SplitOleDate must run from 1 on Sunday to 7.
const char16_t* const kDayNames[7] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};
const char16_t* const kDayAbbrev[7] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};

// Only 0 to 99 are expanded: years below kCenturyWindowPivot go to the 2000s and the rest to the
// 1900s. Negative years and those of three or more digits pass through unchanged.
int ExpandTwoDigitYear(int year) {
  if (year < 0 || year > 99) return year;
  return year < kCenturyWindowPivot ? 2000 + year : 1900 + year;
}

// ---------------------------------------------------------------------------------------------
// Decimal digits of a double: value = 0.d1d2...dn x 10^point (sign apart), 15 significant digits
// as the runtime's conversions see them.
namespace {

// A value is 0.d1d2...dn x 10^point: 123.45 is digits "12345" with point 3, and 0.00123 is "123"
// with point -2. Zero, and anything rounded away, has empty digits and point 0.
struct Decimal {
  bool negative = false;
  std::string digits;  // no leading zeros; empty for zero
  int point = 0;       // digits before the decimal point
};

// printf with significant - 1 digits after the point does the rounding to significant digits, and
// exponent + 1 gives the point. 0.1 prints as 1.00000000000000e-01, giving digits "1" and point 0.
// Zero, NaN and infinity all come back as the empty Decimal.
Decimal ToDecimal(double value, int significant = 15) {
  Decimal d;
  if (value == 0 || !std::isfinite(value)) return d;
  d.negative = value < 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(value));
  // buf: d.ddddde+XX
  const char* e = std::strchr(buf, 'e');
  int exp = std::atoi(e + 1);
  for (const char* p = buf; p < e; ++p)
    if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
  d.point = exp + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
  return d;
}

// Rounds to fracDigits digits after the point; halfEven or half away from zero.
void RoundDecimal(Decimal& d, int fracDigits, bool halfEven) {
  // keep counts the digits that survive. For digits "12345" with point 3 and one fraction digit,
  // keep is 4 and the tie on the last "5" decides: half-even keeps 123.4 (4 is even), half away
  // from zero gives 123.5.
  int keep = d.point + fracDigits;
  int n = static_cast<int>(d.digits.size());
  if (keep >= n) return;
  // The value lies below half a unit of the last kept place, so it becomes zero.
  if (keep < 0) {
    d.digits.clear();
    d.point = 0;
    return;
  }
  char next = d.digits[keep];
  bool restNonZero = false;
  for (int i = keep + 1; i < n; ++i)
    if (d.digits[i] != '0') restNonZero = true;
  bool up;
  if (next > '5' || (next == '5' && restNonZero)) up = true;
  else if (next < '5') up = false;
  else up = halfEven ? (keep > 0 && ((d.digits[keep - 1] - '0') & 1)) : true;
  d.digits.resize(keep);
  if (up) {
    // The carry runs left through nines: 9.96 to one fraction digit has "99" plus a carry, which
    // gives "00", then a new leading "1" and point 2, that is 10.0.
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) ++d.digits[i];
    else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.point = 0;
}

// Integer-part digits ("0" when none) and exactly fracDigits fraction digits.
void SplitDecimal(const Decimal& d, std::string& intPart, std::string& fracPart, int fracDigits) {
  intPart.clear();
  fracPart.clear();
  int n = static_cast<int>(d.digits.size());
  for (int i = 0; i < d.point; ++i) intPart.push_back(i < n ? d.digits[i] : '0');
  for (int i = 0; i < fracDigits; ++i) {
    int idx = d.point + i;
    fracPart.push_back(idx >= 0 && idx < n ? d.digits[idx] : '0');
  }
}

std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Puts a comma before every digit whose distance from the end is a multiple of three: "1234567"
// gives "1,234,567". Empty input stays empty.
std::string GroupThousands(const std::string& digits) {
  std::string out;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

// Space, tab, the ideographic space U+3000 and the no-break space U+00A0.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == 0x3000 || c == 0xA0; }

}  // namespace

// std::nearbyint follows the current floating-point rounding mode, so ties go to even only while
// round-to-nearest is in effect. NaN and infinity pass through for the callers' range checks.
double RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  double r = std::nearbyint(value);  // the default rounding mode rounds ties to even
  return r;
}

// Rounds the 15-digit decimal form and reads the text back, so 2.675 is seen as exactly "2.675"
// and not as the binary value just below it. Ties go to even: the 7 before the tie is odd, so the
// result is 2.68. Negative digits raise 5.
double Round(double value, int digits) {
  if (digits < 0) RaiseError(5);
  Decimal d = ToDecimal(value);
  RoundDecimal(d, digits, true);
  std::string ip, fp;
  SplitDecimal(d, ip, fp, digits);
  std::string text(d.negative ? "-" : "");
  text += ip.empty() ? std::string("0") : ip;
  if (digits) text.append(".").append(fp);
  return std::strtod(text.c_str(), nullptr);
}

namespace {

// Blanks around a number: every white-space character.
bool IsNumberBlank(char16_t c) {
  return IsBlank(c) || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// A decimal number with its sign: a sign before it (blanks may follow the sign) or after it, or
// the number in parentheses (negative).
bool ParseDecimalNumber(std::u16string_view text, double& out) {
  size_t i = 0, n = text.size();
  bool negative = false;
  if (text[i] == u'(') {
    if (text[n - 1] != u')') return false;
    ++i;
    --n;
    while (i < n && IsNumberBlank(text[i])) ++i;
    while (n > i && IsNumberBlank(text[n - 1])) --n;
    // Only blanks may stand between the parentheses and the number, and a sign may not, so "(-5)"
    // and "(5-)" fail.
    if (i >= n || text[i] == u'+' || text[i] == u'-' || text[n - 1] == u'+' || text[n - 1] == u'-') return false;
    negative = true;
  }
  bool leadingSign = false;
  if (text[i] == u'+' || text[i] == u'-') {
    negative = text[i] == u'-';
    leadingSign = true;
    ++i;
    while (i < n && IsNumberBlank(text[i])) ++i;
  }
  std::string s;
  bool digits = false, point = false;
  for (; i < n; ++i) {
    char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      s.push_back(static_cast<char>(c));
      digits = true;
    } else if (c == u',' && !point) {
      if (!digits) return false;
    } else if (c == u'.' && !point) {
      point = true;
      s.push_back('.');
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (i < n && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
    s.push_back('e');
    ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) s.push_back(static_cast<char>(text[i++]));
    bool expDigits = false;
    while (i < n && text[i] >= u'0' && text[i] <= u'9') {
      s.push_back(static_cast<char>(text[i++]));
      expDigits = true;
    }
    // "1e" and "1e+" fail rather than reading as 1, unlike Val.
    if (!expDigits) return false;
  }
  // A sign after the number, when there was none before it.
  if (i + 1 == n && (text[i] == u'+' || text[i] == u'-') && !leadingSign && !negative) {
    negative = text[i] == u'-';
    ++i;
  }
  if (i != n) return false;
  out = std::strtod(s.c_str(), nullptr);
  if (negative) out = -out;
  return std::isfinite(out);
}

}  // namespace

// Surrounding white space of every kind is trimmed first. "&H" and "&O" read hex and octal of up
// to 32 bits, and values above 0x7FFFFFFF wrap to negative: "&HFFFFFFFF" gives -1 and "&H80000000"
// gives -2147483648. "&", "&X", a bad digit or more than 32 bits all fail.
bool TryParseNumber(std::u16string_view text, double& out) {
  size_t i = 0, n = text.size();
  while (i < n && IsNumberBlank(text[i])) ++i;
  while (n > i && IsNumberBlank(text[n - 1])) --n;
  if (i >= n) return false;
  if (text[i] == u'&' && i + 1 < n) {
    char16_t k = text[i + 1];
    int base = (k == u'H' || k == u'h') ? 16 : (k == u'O' || k == u'o') ? 8 : 0;
    if (!base) return false;
    i += 2;
    if (i >= n) return false;
    unsigned long long v = 0;
    for (; i < n; ++i) {
      char16_t c = text[i];
      int dv = (c >= u'0' && c <= u'9') ? c - u'0'
               : (c >= u'a' && c <= u'f') ? c - u'a' + 10
               : (c >= u'A' && c <= u'F') ? c - u'A' + 10
                                            : 99;
      if (dv >= base) return false;
      v = v * base + dv;
      if (v > 0xFFFFFFFFull) return false;
    }
    // &H values are 32-bit signed, as the runtime reads them (&HFFFF is -1 only for 16 bits; we keep 32).
    out = static_cast<double>(v <= 0x7FFFFFFFull ? static_cast<long long>(v) : static_cast<long long>(v) - 0x100000000ll);
    return true;
  }
  return ParseDecimalNumber(text.substr(i, n - i), out);
}

// Empty and Bool count as numeric here, unlike Variant::IsNumber. A Date does not count, and a
// string counts only when TryParseNumber reads it.
bool IsNumeric(const Variant& value) {
  switch (value.Type()) {
    case VarType::Empty: case VarType::Bool: case VarType::I2: case VarType::I4: case VarType::R4: case VarType::R8:
    case VarType::Currency: case VarType::UI1:
      return true;
    case VarType::String: {
      double d;
      return TryParseNumber(value.Str(), d);
    }
    default:
      return false;
  }
}

std::optional<std::int32_t> WholeNumber(double value) {
  // The whole part of every value strictly between these fits; NaN fails both tests.
  if (!(value > -2147483649.0 && value < 2147483648.0)) return std::nullopt;
  // The cast truncates toward zero: -2147483648.9 gives -2147483648 and 2147483647.9 gives
  // 2147483647.
  return static_cast<std::int32_t>(value);
}

// Spaces, tabs and line feeds are removed everywhere first, so "1 2 3" reads 123. Any non-ASCII
// character turns into one that no branch accepts and so ends the number there. Only the leading
// number counts, the rest is ignored, and text with no digits gives 0.
double Val(std::u16string_view text) {
  std::string s;
  for (char16_t c : text)
    if (c != u' ' && c != u'\t' && c != u'\n') s.push_back(c < 128 ? static_cast<char>(c) : '\x01');
  // strtoll stops at the first character that is no digit of the base, so "&H1G" reads 1, and "&H"
  // with nothing after it fails the length test and reads 0.
  if (s.size() > 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) return static_cast<double>(std::strtoll(s.c_str() + 2, nullptr, 16));
  if (s.size() > 2 && s[0] == '&' && (s[1] == 'O' || s[1] == 'o')) return static_cast<double>(std::strtoll(s.c_str() + 2, nullptr, 8));
  size_t i = 0;
  std::string num;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) num.push_back(s[i++]);
  bool digits = false, point = false;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') { num.push_back(s[i]); digits = true; }
    else if (s[i] == '.' && !point) { num.push_back('.'); point = true; }
    else break;
  }
  if (!digits) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    std::string e = "e";
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) e.push_back(s[j++]);
    bool ed = false;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') { e.push_back(s[j++]); ed = true; }
    // An exponent with no digits is dropped rather than failing, so "1e" reads 1 and "2e+" reads
    // 2.
    if (ed) num += e;
  }
  return std::strtod(num.c_str(), nullptr);
}

// The digits of a single-precision value as the runtime writes it: its exact decimal value rounded
// to the significant digits, a tie away from zero.
static Decimal SingleDecimal(double value, int significant) {
  Decimal d;
  d.negative = value < 0;
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.90e", std::fabs(value));
  const char* e = std::strchr(buf, 'e');
  for (const char* p = buf; p < e; ++p)
    if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
  d.point = std::atoi(e + 1) + 1;
  RoundDecimal(d, significant - d.point, false);
  return d;
}

// Switches to E notation when the decimal exponent reaches significant or drops below -5: with 15
// digits, 1e15 is "1E+15" while 123456789012345 stays plain, and 0.00001 is "0.00001" while
// 0.000001 is "1E-06". Zero returns early because the branches below read the first digit.
std::u16string NumberText(double value, int significant) {
  if (value == 0) return u"0";
  // Single-precision values (7 digits) are rounded from their exact value, ties away from zero.
  Decimal d = significant < 15 && std::isfinite(value) ? SingleDecimal(value, significant) : ToDecimal(value, significant);
  int exp = d.point - 1;
  std::string out = d.negative ? "-" : "";
  if (exp >= significant || exp < -5) {
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) out += "." + d.digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    out += e;
  } else if (d.point <= 0) {
    // The zeros between the point and the first digit: digits "1" with point -4 give "0.00001".
    out += "0." + std::string(-d.point, '0') + d.digits;
  } else {
    std::string ip, fp;
    int frac = static_cast<int>(d.digits.size()) - d.point;
    SplitDecimal(d, ip, fp, frac > 0 ? frac : 0);
    out += ip;
    if (!fp.empty()) out += "." + fp;
  }
  return Widen(out);
}

// The magnitude is taken in unsigned arithmetic so that the smallest int64 negates without
// overflow. The four fraction digits lose their trailing zeros: scaled 12500 gives "1.25", and
// 30000 gives "3".
std::u16string CurrencyText(Currency value) {
  std::int64_t v = value.scaled;
  bool neg = v < 0;
  unsigned long long a = neg ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  std::string s = std::to_string(a / 10000);
  unsigned long long frac = a % 10000;
  if (frac) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04llu", frac);
    std::string f = buf;
    while (!f.empty() && f.back() == '0') f.pop_back();
    s += "." + f;
  }
  return Widen((neg ? "-" : "") + s);
}

// The C* functions only forward to the Variant conversions, so the rules of both are the same.
std::u16string CStr(const Variant& v) { return v.ToBStr(); }
std::int32_t CLng(const Variant& v) { return v.ToLong(); }
std::int16_t CInt(const Variant& v) { return v.ToInt(); }
double CDbl(const Variant& v) { return v.ToDouble(); }
bool CBool(const Variant& v) { return v.ToBool(); }
Currency CCur(const Variant& v) { return v.ToCurrency(); }
double CDate(const Variant& v) { return v.ToDate(); }

// ---------------------------------------------------------------------------------------------
// Dates

namespace {

// text points into the text being read, so tokens live only as long as that text. value keeps at
// most the first nine digits so that it cannot overflow, while digits counts all of them: "0005"
// has value 5 and digits 4, and so is read as a year.
struct DateToken {
  enum Kind { Number, Word, Sep } kind;
  std::u16string_view text;  // in the text being read
  int value = 0;
  int digits = 0;
};

// A month is any prefix of three letters or more of its English name, in any case: "Mar", "Marc"
// and "march" give 3, while "Ma" gives 0.
int MonthOfWord(std::u16string_view w) {
  if (w.size() < 3) return 0;
  for (int m = 0; m < 12; ++m) {
    std::u16string_view full = kMonthNames[m];
    if (w.size() <= full.size() && EqualsNoCase(w, full.substr(0, w.size()))) return m + 1;
  }
  if (EqualsNoCase(w, u"Sept")) return 9;
  return 0;
}

// Day names are recognised only so they can be skipped; they are never checked against the date.
bool IsDayWord(std::u16string_view w) {
  for (int d = 0; d < 7; ++d) {
    std::u16string_view full = kDayNames[d];
    if (w.size() >= 3 && w.size() <= full.size() && EqualsNoCase(w, full.substr(0, w.size()))) return true;
  }
  return false;
}

// AM and PM on an hour: 12 AM is midnight, 0 PM is noon, hours from 13 keep their value.
int HourOfDay(int hour, int ampm) {
  if (ampm == 1 && hour == 12) return 0;
  if (ampm == 2 && hour < 12) return hour + 12;
  return hour;
}

// Matches "A", "AM", "P" and "PM" in any case; longer words are rejected before the upper-casing.
bool IsAmPmWord(std::u16string_view w) {
  if (w.size() > 2) return false;
  const std::u16string u = ToUpper(w);
  return u == u"AM" || u == u"A" || u == u"PM" || u == u"P";
}

// Reads a date text; usedClock tells whether the result depends on the clock (a text without a
// year); refused tells that the text is refused outright, also as a number read as a date.
bool ParseDateText(std::u16string_view text, double& out, bool& usedClock, bool& refused) {
  std::vector<DateToken> toks;
  toks.reserve(16);
  for (size_t i = 0; i < text.size();) {
    char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      DateToken t{DateToken::Number, {}, 0, 0};
      const size_t start = i;
      while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        if (t.digits < 9) t.value = t.value * 10 + (text[i] - u'0');
        ++t.digits;
        ++i;
      }
      t.text = text.substr(start, i - start);
      toks.push_back(t);
    } else if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) {
      DateToken t{DateToken::Word, {}, 0, 0};
      const size_t start = i;
      while (i < text.size() && ((text[i] >= u'A' && text[i] <= u'Z') || (text[i] >= u'a' && text[i] <= u'z'))) ++i;
      t.text = text.substr(start, i - start);
      toks.push_back(t);
    } else if (c == u'/' || c == u'-' || c == u'.' || c == u',' || c == u':' || IsBlank(c)) {
      if (!IsBlank(c)) {
        // Two separators with nothing between them ("1..1") are no date.
        if (!toks.empty() && toks.back().kind == DateToken::Sep && toks.back().text.data() + 1 == text.data() + i) {
          refused = true;
          return false;
        }
        toks.push_back(DateToken{DateToken::Sep, text.substr(i, 1), 0, 0});
      }
      ++i;
    } else {
      // Any other character, such as "+", "#" or a non-ASCII letter, means the text is no date.
      return false;
    }
  }
  if (toks.empty()) return false;

  // Numbers joined by "." with nothing between them. Two, or three of at most two digits, are a
  // time of day ("h.m", "h.m.s") standing alone (AM or PM may go with it; all of them zero, "0.0",
  // is no time), or beside two or three plain numbers that are the date ("1.2 3 4", "3 4 1.2",
  // "1 2 3 4.5"): a sign before or after them or anything else beside them refuses the text. Such
  // numbers that are no time of day are read as a date below, as are longer dotted dates
  // ("5.3.2004").
  auto at = [&](const DateToken& t) { return static_cast<size_t>(t.text.data() - text.data()); };
  bool dottedDate = false;  // dotted numbers left to be read as a date
  std::optional<std::array<int, 3>> dottedTime;  // the time of day beside the numbers of a date
  // g is the first number of a dotted run, last its final number and count how many numbers it
  // has. "5.3.2004" has count 3 with a four-digit part, so it goes straight to the date reading.
  for (size_t g = 0; g + 2 < toks.size(); ++g) {
    auto joined = [&](size_t k) {
      return toks[k].kind == DateToken::Number && k + 2 < toks.size() && toks[k + 1].kind == DateToken::Sep &&
             toks[k + 1].text == u"." && toks[k + 2].kind == DateToken::Number &&
             at(toks[k + 1]) == at(toks[k]) + toks[k].text.size() && at(toks[k + 2]) == at(toks[k + 1]) + 1;
    };
    if (!joined(g)) continue;
    size_t last = g + 2;
    while (joined(last)) last += 2;
    const size_t count = (last - g) / 2 + 1;
    bool short2 = true;
    for (size_t k = g; k <= last; k += 2) short2 = short2 && toks[k].digits <= 2;
    if (count > 3 || (count == 3 && !short2)) {
      dottedDate = true;
      break;
    }
    int ampmHere = 0;
    std::size_t numbersBeside = 0;
    bool otherBeside = false;
    for (size_t k = 0; k < toks.size(); ++k) {
      if (k >= g && k <= last) continue;
      const DateToken& t = toks[k];
      if (t.kind == DateToken::Word && IsAmPmWord(t.text) && !ampmHere) {
        ampmHere = LowerChar(t.text[0]) == u'a' ? 1 : 2;
        continue;
      }
      if (t.kind == DateToken::Number) {
        ++numbersBeside;
        continue;
      }
      otherBeside = true;
    }
    // A part of more than two digits becomes 99, so it can pass neither as hour nor as minute
    // below.
    const int h = toks[g].digits <= 2 ? toks[g].value : 99;
    const int m = toks[g + 2].digits <= 2 ? toks[g + 2].value : 99;
    const int sec = count == 3 ? toks[g + 4].value : 0;
    if (numbersBeside > 0 || otherBeside) {
      // Only the numbers of a date may stand beside the dotted time, and only as a time of day.
      if (otherBeside || ampmHere || numbersBeside < 2 || numbersBeside > 3 || h > 23 || !IsValidTime(h, m, sec)) {
        refused = true;  // a sign, a date or another number beside the dotted time
        return false;
      }
      dottedTime = std::array<int, 3>{h, m, sec};
      // The dotted time is taken out so that the date reading sees only the plain numbers: "1.2 3
      // 4 5" gives 1:02:00 on the date read from 3 4 5.
      toks.erase(toks.begin() + static_cast<std::ptrdiff_t>(g), toks.begin() + static_cast<std::ptrdiff_t>(last) + 1);
      break;
    }
    if (h == 0 && m == 0 && sec == 0) return false;  // a number ("0.0"), as Windows reads it
    // A lone dotted time: "9.30" gives 34200 seconds, 0.395833 of a day, and "2.30 PM" gives
    // 14:30.
    if (h <= 23 && IsValidTime(HourOfDay(h, ampmHere), m, sec)) {
      out = (HourOfDay(h, ampmHere) * 3600 + m * 60 + sec) / 86400.0;
      return true;
    }
    if (ampmHere) return false;
    // No valid time without AM/PM, such as "25.12": the run is read below as a dotted date, here
    // the 25th of December in the current year.
    dottedDate = true;
    break;
  }

  // Time: a number followed by ":" starts it.
  bool hasTime = false;
  int hh = 0, mi = 0, ss = 0;
  int ampm = 0;  // 1 AM, 2 PM
  std::vector<DateToken> dateToks;
  dateToks.reserve(toks.size());
  // Times and AM/PM words are taken out; every other token, separators and month words included,
  // goes on to the date reading in dateToks.
  for (size_t i = 0; i < toks.size(); ++i) {
    const auto& t = toks[i];
    if (t.kind == DateToken::Number && i + 1 < toks.size() && toks[i + 1].kind == DateToken::Sep &&
        toks[i + 1].text == u":") {
      // A second h:m group makes the text no date.
      if (hasTime) return false;
      hasTime = true;
      if (t.digits > 2) return false;
      hh = t.value;
      if (i + 2 >= toks.size() || toks[i + 2].kind != DateToken::Number || toks[i + 2].digits > 2) return false;
      mi = toks[i + 2].value;
      i += 2;
      if (i + 2 < toks.size() && toks[i + 1].kind == DateToken::Sep && toks[i + 1].text == u":" &&
          toks[i + 2].kind == DateToken::Number) {
        if (toks[i + 2].digits > 2) return false;
        ss = toks[i + 2].value;
        i += 2;
      }
      continue;
    }
    if (t.kind == DateToken::Word) {
      // Only a word of one or two letters can be AM or PM.
      if (IsAmPmWord(t.text)) {
        if (ampm) return false;
        ampm = LowerChar(t.text[0]) == u'a' ? 1 : 2;
        // A bare number before AM/PM is an hour ("3 PM"), never one between the numbers of the
        // date ("1 2 am 3").
        if (!hasTime && !dateToks.empty() && dateToks.back().kind == DateToken::Number) {
          hasTime = true;
          hh = dateToks.back().value;
          dateToks.pop_back();
          const bool numberBefore = std::any_of(dateToks.begin(), dateToks.end(),
                                                [](const DateToken& d) { return d.kind == DateToken::Number; });
          const bool numberAfter = std::any_of(toks.begin() + static_cast<std::ptrdiff_t>(i) + 1, toks.end(),
                                               [](const DateToken& d) { return d.kind == DateToken::Number; });
          if (numberBefore && numberAfter) {
            refused = true;
            return false;
          }
        }
        continue;
      }
    }
    dateToks.push_back(t);
  }
  if (dottedTime) {
    hasTime = true;
    hh = (*dottedTime)[0];
    mi = (*dottedTime)[1];
    ss = (*dottedTime)[2];
  }
  if (ampm && !hasTime) return false;
  // A dotted date takes no time of day ("02.01.1970 00:00:00").
  if (hasTime && dottedDate) {
    refused = true;
    return false;
  }
  if (hasTime) {
    if (ampm) {
      // The hour is checked before AM/PM is applied, so "13 PM" passes as 13:00 while "24 PM"
      // fails.
      if (hh > 23) return false;
      hh = HourOfDay(hh, ampm);
    }
    if (!IsValidTime(hh, mi, ss)) return false;
  }

  // The numbers of the date, in order. One month word is allowed, day words are skipped, and any
  // other word fails.
  std::vector<DateToken> nums;
  nums.reserve(dateToks.size());
  int month = 0;
  int monthIndex = -1;
  for (const auto& t : dateToks) {
    if (t.kind == DateToken::Sep) continue;
    if (t.kind == DateToken::Word) {
      int m = MonthOfWord(t.text);
      if (m) {
        if (month) return false;
        month = m;
        monthIndex = static_cast<int>(nums.size());
        continue;
      }
      if (IsDayWord(t.text)) continue;
      return false;
    }
    nums.push_back(t);
  }

  int y = 0, m = 0, d = 0;
  bool hasDate = true;
  // The clock is read only for a text without a year.
  auto currentYear = [&usedClock] {
    usedClock = true;
    return Year(Now());
  };
  // Numbers of one or two digits are expanded through ExpandTwoDigitYear; three or more digits are
  // taken as written, so "004" is year 4.
  auto yearOf = [](const DateToken& t) { return t.digits <= 2 ? ExpandTwoDigitYear(t.value) : t.value; };
  // With a month word, two numbers are day and year unless the first has three or more digits, in
  // which case it is the year ("2004 Mar 5"). A single number is a year when it has three or more
  // digits or is above 31 ("Mar 2004" is 1 March 2004), else the day in the current year.
  if (month) {
    m = month;
    if (nums.size() == 2) {
      const DateToken& a = nums[0];
      const DateToken& b = nums[1];
      if (a.digits >= 3 || (monthIndex == 0 && false)) {
        y = a.value;
        d = b.value;
      } else if (monthIndex == 1 || b.digits >= 3 || monthIndex == 2) {
        // "05-Mar-2004", "Mar 5 2004", "5 2004 Mar"
        d = a.value;
        y = yearOf(b);
      } else {
        // month first with two short numbers: "Mar 5 04"
        d = a.value;
        y = yearOf(b);
      }
    } else if (nums.size() == 1) {
      const DateToken& a = nums[0];
      if (a.digits >= 3 || a.value > 31) {
        y = yearOf(a);
        d = 1;
      } else {
        d = a.value;
        y = currentYear();
      }
    } else if (nums.empty()) {
      return false;
    } else {
      return false;
    }
    if (!IsValidDate(y, m, d)) return false;
  } else if (nums.size() == 3) {
    const DateToken& a = nums[0];
    const DateToken& b = nums[1];
    const DateToken& c = nums[2];
    if (a.digits >= 3) {
      y = a.value;
      m = b.value;
      d = c.value;
      if (!IsValidDate(y, m, d)) return false;
    } else {
      y = yearOf(c);
      d = a.value;
      m = b.value;
      if (!IsValidDate(y, m, d)) {
        std::swap(d, m);
        // Neither day and month way round: the year comes first.
        if (!IsValidDate(y, m, d)) {
          y = yearOf(a);
          m = b.value;
          d = c.value;
          if (!IsValidDate(y, m, d)) return false;
        }
      }
    }
  } else if (nums.size() == 2) {
    const DateToken& a = nums[0];
    const DateToken& b = nums[1];
    // Two numbers where the second has three or more digits or is above 31 are month and year on
    // day 1: "3 2004" is 1 March 2004. Otherwise they are day and month in the current year,
    // swapped when needed.
    if (b.digits >= 3 || b.value > 31) {
      m = a.value;
      y = yearOf(b);
      d = 1;
      if (!IsValidDate(y, m, d)) return false;
    } else {
      y = currentYear();
      d = a.value;
      m = b.value;
      if (!IsValidDate(y, m, d)) {
        std::swap(d, m);
        // Neither day and month way round: year and month ("30 2" is February 1930).
        if (!IsValidDate(y, m, d)) {
          y = yearOf(a);
          m = b.value;
          d = 1;
          if (!IsValidDate(y, m, d)) return false;
        }
      }
    }
  } else if (nums.empty()) {
    // A time alone falls on day 0, so the result is just the fraction of the day.
    if (!hasTime) return false;
    hasDate = false;
  } else {
    return false;
  }
  double date = hasDate ? MakeOleDate(y, m, d) : 0.0;
  if (hasTime) {
    double t = (hh * 3600 + mi * 60 + ss) / 86400.0;
    // A negative OLE date carries its time of day away from zero, so the time is subtracted from a
    // date before day 0.
    date = date >= 0 ? date + t : date - t;
  }
  if (!IsOleDateInRange(date)) return false;
  out = date;
  return true;
}

}  // namespace

// The cache holds eight texts per thread, replaced in turn, so no lock is needed. It keeps
// failures as well as successes but never texts over 64 units. On a remembered failure out is left
// untouched, just as on a fresh one.
bool TryParseDate(std::u16string_view text, double& out) {
  // The last texts read on this thread and what they gave: rows of one download carry the same
  // few dates again and again. A text read against the clock is read anew every time.
  struct Remembered {
    std::u16string text;
    bool ok = false;
    double value = 0;
  };
  constexpr std::size_t kRemembered = 8;
  constexpr std::size_t kLongestRemembered = 64;
  thread_local std::array<Remembered, kRemembered> recent;
  thread_local std::size_t filled = 0;
  thread_local std::size_t next = 0;
  for (std::size_t i = 0; i < filled; ++i) {
    if (recent[i].text == text) {
      if (recent[i].ok) out = recent[i].value;
      return recent[i].ok;
    }
  }
  double value = 0;
  bool usedClock = false;
  bool refused = false;
  const bool ok = ParseDateText(text, value, usedClock, refused);
  if (ok) out = value;
  // A text read against the clock is left out so that its result follows the current year.
  if (!usedClock && text.size() <= kLongestRemembered) {
    Remembered& slot = recent[next];
    slot.text.assign(text);
    slot.ok = ok;
    slot.value = value;
    next = (next + 1) % kRemembered;
    if (filled < kRemembered) ++filled;
  }
  return ok;
}

// Accepts a date text, or else a plain number in the OLE date range as a date number, such as
// "45000". The second ParseDateText call exists only to learn refused, which the cache does not
// keep; refused texts stay out.
bool TryParseDateValue(std::u16string_view text, double& out) {
  if (TryParseDate(text, out)) return true;
  double unused = 0;
  bool usedClock = false;
  bool refused = false;
  if (ParseDateText(text, unused, usedClock, refused) || refused) return false;
  // A plain number: not in parentheses, no sign after it.
  std::u16string_view t = text;
  while (!t.empty() && IsNumberBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsNumberBlank(t.back())) t.remove_suffix(1);
  // "(5)" and "5-" are numbers to TryParseNumber but are not accepted here.
  if (t.empty() || t.front() == u'(' || t.back() == u'-' || t.back() == u'+') return false;
  double d = 0;
  if (!TryParseNumber(t, d) || !IsOleDateInRange(d)) return false;
  out = d;
  return true;
}

// A Date variant must lie in the OLE range, and a string must be a date text; a number, or a
// number in a string, is no date.
bool IsDate(const Variant& value) {
  switch (value.Type()) {
    case VarType::Date: return IsOleDateInRange(value.ToDouble());
    case VarType::String: {
      double d;
      return TryParseDate(value.Str(), d);
    }
    default: return false;
  }
}

std::u16string DateText(double date) {
  DateParts p = SplitOleDate(date);
  // Midnight on a real day writes the date alone, as in "05/03/2004".
  bool hasTime = p.hour || p.minute || p.second;
  // Day 0 (30 Dec 1899) is no date: a time of day alone, midnight included, is written as a time.
  bool hasDate = !(p.year == 1899 && p.month == 12 && p.day == 30);
  std::u16string out;
  // The number lambda below writes only non-negative values, so any negative part goes through
  // snprintf instead.
  if (p.year < 0 || p.month < 0 || p.day < 0 || p.hour < 0 || p.minute < 0 || p.second < 0) {
    char buf[64];
    if (hasDate) {
      std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", p.day, p.month, p.year);
      out = Widen(buf);
    }
    if (hasTime || !hasDate) {
      int h12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
      std::snprintf(buf, sizeof buf, "%d:%02d:%02d %s", h12, p.minute, p.second, p.hour < 12 ? "AM" : "PM");
      if (!out.empty()) out.push_back(u' ');
      out += Widen(buf);
    }
    return out;
  }
  // Written digit by digit (a page converts thousands of dates): "dd/mm/yyyy", "h:mm:ss AM".
  out.reserve(22);
  // Collects digits from the lowest up, pads them with zeros to width and appends them reversed:
  // number(5, 2) writes "05", and wider values are written in full, never cut.
  auto number = [&out](int value, int width) {
    char16_t digits[12];
    int n = 0;
    do {
      digits[n++] = static_cast<char16_t>(u'0' + value % 10);
      value /= 10;
    } while (value > 0);
    while (n < width) digits[n++] = u'0';
    while (n > 0) out += digits[--n];
  };
  if (hasDate) {
    number(p.day, 2);
    out += u'/';
    number(p.month, 2);
    out += u'/';
    number(p.year, 4);
  }
  if (hasTime || !hasDate) {
    // Hour 0 is written 12 AM and hour 12 is written 12 PM; day 0 at midnight is "12:00:00 AM".
    int h12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
    if (!out.empty()) out.push_back(u' ');
    number(h12, 1);
    out += u':';
    number(p.minute, 2);
    out += u':';
    number(p.second, 2);
    out += p.hour < 12 ? u" AM" : u" PM";
  }
  return out;
}

double Now() { return CurrentClock().Now(); }
double Today() { return std::floor(OleDatePart(Now())); }

// The day count from DaysFromCivil is returned as the date itself. Months roll over into years:
// month 13 is January of the next year, and month 0 is December of the year before (m0 -1 gives y
// - 1 and m 12). Days roll over through the day count, so day 0 is the last day of the previous
// month. The year is checked only after all the rolling.
double DateSerial(int year, int month, int day) {
  year = ExpandTwoDigitYear(year);
  // Months and days outside their range roll over, as the runtime does.
  int m0 = month - 1;
  int y = year + (m0 >= 0 ? m0 / 12 : -((11 - m0) / 12));
  int m = ((m0 % 12) + 12) % 12 + 1;
  std::int64_t days = DaysFromCivil(y, m, 1) + (day - 1);
  int yy, mm, dd;
  CivilFromDays(days, yy, mm, dd);
  if (yy < kMinOleYear || yy > kMaxOleYear) RaiseError(5);
  return static_cast<double>(days);
}

// The hours are widened to 64 bits before the multiply; out-of-range parts roll over, so 0:90:0 is
// 1:30.
double TimeSerial(int hour, int minute, int second) {
  return SecondsToOle(static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second);
}

int Year(double d) { return SplitOleDate(d).year; }
int Month(double d) { return SplitOleDate(d).month; }
int Day(double d) { return SplitOleDate(d).day; }
int Hour(double d) { return SplitOleDate(d).hour; }
int Minute(double d) { return SplitOleDate(d).minute; }
int Second(double d) { return SplitOleDate(d).second; }
int Weekday(double d) { return SplitOleDate(d).dayOfWeek; }

std::u16string MonthName(int month, bool abbreviate) {
  if (month < 1 || month > 12) RaiseError(5);
  return abbreviate ? kMonthAbbrev[month - 1] : kMonthNames[month - 1];
}

// Counts months from year 0 with floor division for negative totals, and clamps the day to the new
// month: 31 January 2004 plus one month is 29 February 2004. The time of day is kept.
static double AddMonths(double date, long months) {
  DateParts p = SplitOleDate(date);
  long total = static_cast<long>(p.year) * 12 + (p.month - 1) + months;
  int y = static_cast<int>(total >= 0 ? total / 12 : -((11 - total) / 12));
  int m = static_cast<int>(total - static_cast<long>(y) * 12) + 1;
  if (y < kMinOleYear || y > kMaxOleYear) RaiseError(5);
  int d = std::min(p.day, DaysInMonth(y, m));
  return MakeOleDate(y, m, d, p.hour, p.minute, p.second);
}

double DateAdd(std::u16string_view interval, double number, double date) {
  std::u16string iv = ToLower(interval);
  // The number is truncated toward zero, so 1.9 adds 1 and -1.9 subtracts 1.
  long n = static_cast<long>(std::trunc(number));
  std::int64_t s = OleToSeconds(date);
  double result;
  if (iv == u"yyyy") result = AddMonths(date, n * 12);
  else if (iv == u"q") result = AddMonths(date, n * 3);
  else if (iv == u"m") result = AddMonths(date, n);
  else if (iv == u"y" || iv == u"d" || iv == u"w") result = SecondsToOle(s + static_cast<std::int64_t>(n) * 86400);
  else if (iv == u"ww") result = SecondsToOle(s + static_cast<std::int64_t>(n) * 7 * 86400);
  else if (iv == u"h") result = SecondsToOle(s + static_cast<std::int64_t>(n) * 3600);
  else if (iv == u"n") result = SecondsToOle(s + static_cast<std::int64_t>(n) * 60);
  else if (iv == u"s") result = SecondsToOle(s + n);
  else RaiseError(5);
  int y = Year(result);
  // The year of the result is checked whatever the interval, so adding days past the last OLE year
  // raises 5.
  if (y < kMinOleYear || y > kMaxOleYear) RaiseError(5);
  return result;
}

// Floors for a positive b: FloorDiv(-1, 86400) is -1, so a time before day 0 counts in day -1 and
// not in day 0.
static std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

std::int64_t DateDiff(std::u16string_view interval, double date1, double date2) {
  std::u16string iv = ToLower(interval);
  DateParts a = SplitOleDate(date1), b = SplitOleDate(date2);
  std::int64_t s1 = OleToSeconds(date1), s2 = OleToSeconds(date2);
  // "yyyy", "q" and "m" count calendar boundaries and ignore the days: 31 December 2003 to 1
  // January 2004 counts as one year.
  if (iv == u"yyyy") return b.year - a.year;
  if (iv == u"q") return (b.year - a.year) * 4 + ((b.month - 1) / 3 - (a.month - 1) / 3);
  if (iv == u"m") return (b.year - a.year) * 12 + (b.month - a.month);
  std::int64_t d1 = FloorDiv(s1, 86400), d2 = FloorDiv(s2, 86400);
  if (iv == u"y" || iv == u"d") return d2 - d1;
  // "w" counts whole seven-day spans with truncation toward zero, so 13 days give 1 and -13 give
  // -1.
  if (iv == u"w") return (d2 - d1) / 7;
  if (iv == u"ww") {
    // Sundays crossed: weeks between the Sundays on or before each date.
    std::int64_t w1 = d1 - (a.dayOfWeek - 1), w2 = d2 - (b.dayOfWeek - 1);
    return (w2 - w1) / 7;
  }
  // Hours and minutes count the boundaries crossed, with FloorDiv keeping dates before day 0 in
  // step.
  if (iv == u"h") return FloorDiv(s2, 3600) - FloorDiv(s1, 3600);
  if (iv == u"n") return FloorDiv(s2, 60) - FloorDiv(s1, 60);
  if (iv == u"s") return s2 - s1;
  RaiseError(5);
}

// ---------------------------------------------------------------------------------------------
// Format

namespace {

struct PatternToken {
  enum Kind { Literal, Field } kind;
  std::u16string text;  // literal text or the field letters (lower case)
};

// Splits a pattern into sections at ";" outside quotes.
std::vector<std::u16string> Sections(std::u16string_view pattern) {
  std::vector<std::u16string> out(1);
  bool quoted = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char16_t c = pattern[i];
    if (c == u'"') quoted = !quoted;
    if (c == u'\\' && i + 1 < pattern.size()) {
      out.back().push_back(c);
      out.back().push_back(pattern[++i]);
      continue;
    }
    if (c == u';' && !quoted) out.emplace_back();
    else out.back().push_back(c);
  }
  return out;
}

// True for any "0" or "#" outside quotes and escapes.
bool IsNumberPattern(std::u16string_view p) {
  bool quoted = false;
  for (size_t i = 0; i < p.size(); ++i) {
    char16_t c = p[i];
    if (c == u'"') { quoted = !quoted; continue; }
    if (quoted) continue;
    if (c == u'\\') { ++i; continue; }
    if (c == u'0' || c == u'#') return true;
  }
  return false;
}

// Format asks this only when the pattern has no number placeholder; "t" and "c" alone do not make
// a date pattern here.
bool IsDatePattern(std::u16string_view p) {
  bool quoted = false;
  for (size_t i = 0; i < p.size(); ++i) {
    char16_t c = LowerChar(p[i]);
    if (p[i] == u'"') { quoted = !quoted; continue; }
    if (quoted) continue;
    if (c == u'\\') { ++i; continue; }
    if (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u'n' || c == u's' || c == u'w' || c == u'q') return true;
  }
  return false;
}

std::u16string Pad2(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return Widen(buf);
}

// First cuts the pattern into literals and fields: runs of one code letter, case folded, or an
// AM/PM marker. Each field is then written from the SplitOleDate parts. An AM/PM marker anywhere
// in the pattern puts every hour field on the 12-hour clock.
std::u16string FormatDatePattern(double date, std::u16string_view pattern) {
  // Tokenize.
  std::vector<PatternToken> toks;
  for (size_t i = 0; i < pattern.size();) {
    char16_t c = pattern[i];
    char16_t lc = LowerChar(c);
    if (c == u'"') {
      // An unclosed quote runs to the end of the pattern.
      size_t j = pattern.find(u'"', i + 1);
      if (j == std::u16string_view::npos) j = pattern.size();
      toks.push_back({PatternToken::Literal, std::u16string(pattern.substr(i + 1, j - i - 1))});
      i = j + 1;
      continue;
    }
    if (c == u'\\') {
      if (i + 1 < pattern.size()) toks.push_back({PatternToken::Literal, std::u16string(1, pattern[i + 1])});
      i += 2;
      continue;
    }
    auto startsNoCase = [&](std::u16string_view what) {
      return pattern.size() - i >= what.size() && EqualsNoCase(pattern.substr(i, what.size()), what);
    };
    if (startsNoCase(u"am/pm")) {
      toks.push_back({PatternToken::Field, std::u16string(pattern.substr(i, 5))});
      i += 5;
      continue;
    }
    if (startsNoCase(u"a/p")) {
      toks.push_back({PatternToken::Field, std::u16string(pattern.substr(i, 3))});
      i += 3;
      continue;
    }
    if (startsNoCase(u"ampm")) {
      toks.push_back({PatternToken::Field, u"ampm"});
      i += 4;
      continue;
    }
    if (lc == u'd' || lc == u'm' || lc == u'y' || lc == u'h' || lc == u'n' || lc == u's' || lc == u'w' ||
        lc == u'q' || lc == u't' || lc == u'c') {
      size_t j = i;
      while (j < pattern.size() && LowerChar(pattern[j]) == lc) ++j;
      // "MMM" becomes the field "mmm", and "dm" becomes two fields.
      toks.push_back({PatternToken::Field, std::u16string(j - i, lc)});
      i = j;
      continue;
    }
    // Characters that are no codes, separators and other letters alike, are copied as they are.
    toks.push_back({PatternToken::Literal, std::u16string(1, c)});
    ++i;
  }
  bool twelveHour = false;
  for (const auto& t : toks)
    if (t.kind == PatternToken::Field && (t.text.size() >= 3 && (LowerChar(t.text[0]) == u'a') )) twelveHour = true;

  DateParts p = SplitOleDate(date);
  std::u16string out;
  auto prevField = [&](size_t k) -> const PatternToken* {
    for (size_t j = k; j-- > 0;)
      if (toks[j].kind == PatternToken::Field) return &toks[j];
    return nullptr;
  };
  auto nextField = [&](size_t k) -> const PatternToken* {
    for (size_t j = k + 1; j < toks.size(); ++j)
      if (toks[j].kind == PatternToken::Field) return &toks[j];
    return nullptr;
  };
  for (size_t k = 0; k < toks.size(); ++k) {
    const auto& t = toks[k];
    if (t.kind == PatternToken::Literal) {
      out += t.text;
      continue;
    }
    const std::u16string& f = t.text;
    char16_t c = LowerChar(f[0]);
    size_t n = f.size();
    if (c == u'a') {
      bool pm = p.hour >= 12;
      std::u16string lf = ToLower(f);
      if (lf == u"am/pm") {
        bool upper = f[0] == u'A';
        out += pm ? (upper ? u"PM" : u"pm") : (upper ? u"AM" : u"am");
      } else if (lf == u"a/p") {
        bool upper = f[0] == u'A';
        out += pm ? (upper ? u"P" : u"p") : (upper ? u"A" : u"a");
      } else {
        out += pm ? u"PM" : u"AM";
      }
    } else if (c == u'd') {
      // d and dd are the day, ddd and dddd the day name, ddddd the short date and dddddd the long
      // date.
      if (n == 1) out += ToText(p.day);
      else if (n == 2) out += Pad2(p.day);
      else if (n == 3) out += kDayAbbrev[p.dayOfWeek - 1];
      else if (n == 4) out += kDayNames[p.dayOfWeek - 1];
      else if (n == 5) out += FormatDatePattern(date, u"dd/mm/yyyy");
      else out += FormatDatePattern(date, u"dd mmmm yyyy");
    } else if (c == u'm') {
      // Any earlier hour field makes this a minute, not only one right before it, so "h dd mm"
      // still writes a month because the nearest earlier field is "dd". "mmm" and longer are
      // always the month.
      const PatternToken* pf = prevField(k);
      const PatternToken* nf = nextField(k);
      // Minutes after an hour, or right before the seconds ("mm:ss", "mmss"); a month otherwise.
      bool beforeSeconds = false;
      if (nf && LowerChar(nf->text[0]) == u's') {
        std::u16string between;
        for (size_t j = k + 1; j < toks.size() && &toks[j] != nf; ++j) between += toks[j].text;
        beforeSeconds = between.empty() || between == u":";
      }
      bool minute = n <= 2 && ((pf && LowerChar(pf->text[0]) == u'h') || beforeSeconds);
      if (minute) out += n == 1 ? ToText(p.minute) : Pad2(p.minute);
      else if (n == 1) out += ToText(p.month);
      else if (n == 2) out += Pad2(p.month);
      else if (n == 3) out += kMonthAbbrev[p.month - 1];
      else out += kMonthNames[p.month - 1];
    } else if (c == u'y') {
      // Read as "yyyy", "yy" and "y" from the left: "yyy" is the two-digit year and the day of the year.
      for (size_t left = n; left > 0;) {
        if (left >= 4) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "%04d", p.year);
          out += Widen(buf);
          left -= 4;
        } else if (left >= 2) {
          out += Pad2(p.year % 100);
          left -= 2;
        } else {
          // The day of the year, counting 1 January as 1.
          out += ToText(static_cast<int>(DaysFromCivil(p.year, p.month, p.day) - DaysFromCivil(p.year, 1, 1) + 1));
          left -= 1;
        }
      }
    } else if (c == u'h') {
      int h = p.hour;
      if (twelveHour) h = h % 12 == 0 ? 12 : h % 12;
      out += n == 1 ? ToText(h) : Pad2(h);
    } else if (c == u'n') {
      out += n == 1 ? ToText(p.minute) : Pad2(p.minute);
    } else if (c == u's') {
      out += n == 1 ? ToText(p.second) : Pad2(p.second);
    } else if (c == u'w') {
      // "w" is the weekday, 1 for Sunday. Longer runs are the week of the year: week 1 holds 1
      // January and each Sunday starts a new week. With 1 January a Thursday (dayOfWeek 5), 4
      // January is a Sunday and gives (3 + 4) / 7 + 1 = 2.
      if (n == 1) out += ToText(p.dayOfWeek);
      else {
        std::int64_t jan1 = DaysFromCivil(p.year, 1, 1);
        int jan1Dow = SplitOleDate(static_cast<double>(jan1)).dayOfWeek;
        std::int64_t doy = DaysFromCivil(p.year, p.month, p.day) - jan1;
        out += ToText((doy + jan1Dow - 1) / 7 + 1);
      }
    } else if (c == u'q') {
      out += ToText((p.month - 1) / 3 + 1);
    } else if (c == u't') {
      // "t" writes the long time and "c" the same text as CStr of a date.
      out += FormatDatePattern(date, u"h:mm:ss AM/PM");
    } else if (c == u'c') {
      out += DateText(date);
    }
  }
  return out;
}

// A first pass turns the section into items and notes grouping, percent and thousands scaling; a
// second counts the placeholders. The value is then rounded as a Decimal, half away from zero,
// split into integer and fraction digits, and written item by item. forceSign is true only for the
// first section: the others get the magnitude, and their sign comes from their own literals.
std::u16string FormatNumberSection(double value, std::u16string_view section, bool forceSign) {
  // Collect the layout.
  struct Item {
    enum Kind { Lit, Digit0, DigitHash, Point, Percent, Exponent } kind;
    std::u16string text;
  };
  auto isDigitPlaceholder = [](char16_t c) { return c == u'0' || c == u'#'; };
  std::vector<Item> items;
  bool grouping = false;
  int percent = 0;
  int scaleThousands = 0;
  bool seenPoint = false;
  bool seenDigit = false;
  bool seenExponent = false;
  int expZeros = 0;
  for (size_t i = 0; i < section.size(); ++i) {
    char16_t c = section[i];
    if (c == u'"') {
      size_t j = section.find(u'"', i + 1);
      if (j == std::u16string_view::npos) j = section.size();
      items.push_back({Item::Lit, std::u16string(section.substr(i + 1, j - i - 1))});
      i = j;
    } else if (c == u'\\') {
      if (i + 1 < section.size()) items.push_back({Item::Lit, std::u16string(1, section[++i])});
    } else if (seenExponent && isDigitPlaceholder(c)) {
      if (c == u'0') ++expZeros;
    } else if (c == u'0') {
      items.push_back({Item::Digit0, {}});
      seenDigit = true;
    } else if (c == u'#') {
      items.push_back({Item::DigitHash, {}});
      seenDigit = true;
    } else if (c == u'.' && !seenPoint && !seenExponent) {
      items.push_back({Item::Point, {}});
      seenPoint = true;
    } else if (c == u',') {
      // Commas before the first placeholder, in the fraction or in the exponent are dropped
      // without effect.
      if (!seenDigit || seenPoint || seenExponent) continue;
      // A comma between digit placeholders groups the thousands; commas after the last digit
      // placeholder of the integer part (before the point or where it would be) divide by 1000
      // each; a comma followed by anything else (a blank) before more placeholders does neither.
      size_t j = i;
      while (j < section.size() && section[j] == u',') ++j;
      bool placeholderFollows = false;
      for (size_t q = j; q < section.size() && section[q] != u'.' && section[q] != u';'; ++q)
        if (isDigitPlaceholder(section[q])) placeholderFollows = true;
      // "#,##0" groups the thousands, and "0,," divides by a million.
      if (j < section.size() && isDigitPlaceholder(section[j])) grouping = true;
      else if (!placeholderFollows) scaleThousands += static_cast<int>(j - i);
      i = j - 1;
    } else if (c == u'%') {
      items.push_back({Item::Percent, {}});
      ++percent;
    } else if ((c == u'E' || c == u'e') && seenDigit && !seenExponent && i + 1 < section.size() &&
               (section[i + 1] == u'+' || section[i + 1] == u'-')) {
      items.push_back({Item::Exponent, std::u16string(section.substr(i, 2))});
      seenExponent = true;
      ++i;
    } else {
      items.push_back({Item::Lit, std::u16string(1, c)});
    }
  }
  // Each "%" multiplies by 100 and is written where it stands.
  for (int k = 0; k < percent; ++k) value *= 100;
  for (int k = 0; k < scaleThousands; ++k) value /= 1000;
  // Digits shown: in the integer part every placeholder from the first "0" on; in the fraction
  // every placeholder up to the last "0".
  int fracZeros = 0, fracAll = 0, intZeros = 0, intAll = 0;
  {
    bool afterPoint = false;
    int sinceFirstZero = -1;
    for (const auto& it : items) {
      if (it.kind == Item::Point || it.kind == Item::Exponent) {
        afterPoint = afterPoint || it.kind == Item::Point;
        if (it.kind == Item::Exponent) break;
        continue;
      }
      if (it.kind != Item::Digit0 && it.kind != Item::DigitHash) continue;
      if (afterPoint) {
        ++fracAll;
        // fracZeros is the position of the last "0" in the fraction: "0.0#0#" has fracAll 4 and
        // fracZeros 3.
        if (it.kind == Item::Digit0) fracZeros = fracAll;
      } else {
        ++intAll;
        if (it.kind == Item::Digit0 && sinceFirstZero < 0) sinceFirstZero = 0;
        if (sinceFirstZero >= 0) ++sinceFirstZero;
      }
    }
    // "#0#" gives 2, so 5 is written "05", and "##0" gives 1.
    intZeros = sinceFirstZero < 0 ? 0 : sinceFirstZero;
  }
  Decimal d = ToDecimal(value);
  int exponent = 0;
  if (seenExponent) {
    // The mantissa fills the integer placeholders; the exponent makes up the rest.
    if (!d.digits.empty()) {
      const int intDigits = intAll;
      // The exponent is chosen so that the mantissa has intAll integer digits: 12345 with
      // "0.00E+00" has point 5 and so exponent 4, and rounds to 1.23E+04.
      exponent = d.point - intDigits;
      d.point = intDigits;
      RoundDecimal(d, fracAll, false);
      // Rounding can add a digit: 9.999 rounds to "10", so the exponent goes up by one and the
      // mantissa becomes 1.00E+01.
      if (d.point > intDigits) {
        ++exponent;
        d.point = intDigits;
      }
    }
  } else {
    RoundDecimal(d, fracAll, false);
  }
  std::string ip, fp;
  SplitDecimal(d, ip, fp, fracAll);
  // Drop optional trailing fraction digits.
  while (static_cast<int>(fp.size()) > fracZeros && !fp.empty() && fp.back() == '0') fp.pop_back();
  if (seenExponent) while (!ip.empty() && ip.front() == '0') ip.erase(ip.begin());
  while (static_cast<int>(ip.size()) < intZeros) ip.insert(ip.begin(), '0');
  // Zero is tested after rounding, so -0.001 with "0.00" prints "0.00" with no minus sign.
  bool isZero = d.digits.empty();
  // Fill integer placeholders from the right; extra digits go at the leftmost placeholder.
  std::vector<std::u16string> intOut(items.size());
  {
    std::vector<size_t> placeholders;
    for (size_t k = 0; k < items.size() && items[k].kind != Item::Point && items[k].kind != Item::Exponent; ++k)
      if (items[k].kind == Item::Digit0 || items[k].kind == Item::DigitHash) placeholders.push_back(k);
    if (grouping) {
      // With grouping the whole grouped integer goes at the first placeholder and the others write
      // nothing.
      if (!placeholders.empty()) intOut[placeholders.front()] = Widen(GroupThousands(ip));
    } else {
      int pos = static_cast<int>(ip.size());
      // Digits are dealt from the right, and the leftmost placeholder takes whatever is left:
      // 12345 with "00-00" writes "123-45".
      for (size_t q = placeholders.size(); q-- > 0;) {
        size_t k = placeholders[q];
        if (q == 0) {
          intOut[k] = Widen(ip.substr(0, pos));
        } else if (pos > 0) {
          intOut[k] = std::u16string(1, static_cast<char16_t>(ip[--pos]));
        }
      }
    }
  }
  std::u16string out;
  if (forceSign && d.negative && !isZero) out.push_back(u'-');
  bool afterPoint = false;
  size_t fracIndex = 0;
  for (size_t k = 0; k < items.size(); ++k) {
    const auto& it = items[k];
    switch (it.kind) {
      case Item::Lit: out += it.text; break;
      case Item::Percent: out.push_back(u'%'); break;
      case Item::Point:
        afterPoint = true;
        out.push_back(u'.');
        break;
      case Item::Exponent: {
        out.push_back(it.text[0]);
        if (exponent < 0) out.push_back(u'-');
        else if (it.text[1] == u'+') out.push_back(u'+');
        std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
        while (static_cast<int>(digits.size()) < expZeros) digits.insert(digits.begin(), '0');
        out += Widen(digits);
        afterPoint = true;
        break;
      }
      case Item::Digit0:
      case Item::DigitHash:
        if (!afterPoint) out += intOut[k];
        else {
          // Optional fraction digits dropped above write nothing.
          if (fracIndex < fp.size()) out.push_back(static_cast<char16_t>(fp[fracIndex]));
          ++fracIndex;
        }
        break;
    }
  }
  return out;
}

// Text placeholders: "@" a character or a blank, "&" a character or nothing, filled from the
// right ("!": from the left); "<" lower case, ">" upper case. Characters beyond the placeholders
// stay, before the first (after the last with "!").
bool IsTextPattern(std::u16string_view p) {
  bool quoted = false, marks = false;
  for (size_t i = 0; i < p.size(); ++i) {
    char16_t c = p[i];
    if (c == u'"') { quoted = !quoted; continue; }
    if (quoted) continue;
    if (c == u'\\') { ++i; continue; }
    if (c == u'@' || c == u'&') return true;
    if (c == u'<' || c == u'>' || c == u'!') marks = true;
  }
  return marks && !IsNumberPattern(p) && !IsDatePattern(p);
}

// "ABC" with "@@@@@" gives "  ABC", and with "!@@@@@" gives "ABC  ". Extra characters stay: "ABCD"
// with "&&" writes "AB" before the placeholders, giving "ABCD".
std::u16string FormatTextSection(std::u16string text, std::u16string_view section) {
  struct Item {
    bool placeholder;
    char16_t kind;  // '@' or '&' for a placeholder
    std::u16string literal;
  };
  std::vector<Item> items;
  bool leftToRight = false;
  int lettersCase = 0;  // -1 lower, 1 upper
  for (size_t i = 0; i < section.size(); ++i) {
    char16_t c = section[i];
    if (c == u'"') {
      size_t j = section.find(u'"', i + 1);
      if (j == std::u16string_view::npos) j = section.size();
      items.push_back({false, 0, std::u16string(section.substr(i + 1, j - i - 1))});
      i = j;
    } else if (c == u'\\') {
      if (i + 1 < section.size()) items.push_back({false, 0, std::u16string(1, section[++i])});
    } else if (c == u'@' || c == u'&') {
      items.push_back({true, c, {}});
    } else if (c == u'!') {
      leftToRight = true;
    } else if (c == u'<') {
      lettersCase = -1;
    } else if (c == u'>') {
      lettersCase = 1;
    } else {
      items.push_back({false, 0, std::u16string(1, c)});
    }
  }
  if (lettersCase < 0) text = ToLower(text);
  if (lettersCase > 0) text = ToUpper(text);
  size_t placeholders = 0;
  for (const auto& it : items) placeholders += it.placeholder ? 1 : 0;
  // With no placeholders the text comes first and all literals follow it, so ">" with "abc" gives
  // "ABC".
  if (placeholders == 0) {
    std::u16string out = text;
    for (const auto& it : items) out += it.literal;
    return out;
  }
  const size_t n = text.size();
  std::u16string out;
  size_t index = 0;  // placeholder number from the left
  for (const auto& it : items) {
    if (!it.placeholder) {
      out += it.literal;
      continue;
    }
    if (leftToRight) {
      if (index < n) out.push_back(text[index]);
      else if (it.kind == u'@') out.push_back(u' ');
      if (index + 1 == placeholders && n > placeholders) out += text.substr(placeholders);
    } else {
      if (index == 0 && n > placeholders) out += text.substr(0, n - placeholders);
      // c is the text position for this placeholder when counting from the right; negative means
      // the text is too short, so "@" writes a blank and "&" nothing.
      const long c = static_cast<long>(n) - static_cast<long>(placeholders) + static_cast<long>(index);
      if (c >= 0) out.push_back(text[static_cast<size_t>(c)]);
      else if (it.kind == u'@') out.push_back(u' ');
    }
    ++index;
  }
  return out;
}

// A pattern of letters alone that is no named format and not made of date codes (day, month,
// year, hour, minute, second, week, quarter, "c", "t", "ampm"): Windows refuses it (error 5)
// rather than print its letters.
bool IsUnknownNamedFormat(std::u16string_view pattern) {
  std::u16string lower = ToLower(pattern);
  bool letters = false;
  for (char16_t c : lower) {
    if (c == u' ') continue;
    if (c < u'a' || c > u'z') return false;
    letters = true;
  }
  if (!letters) return false;
  for (size_t at; (at = lower.find(u"ampm")) != std::u16string::npos;) lower.replace(at, 4, u" ");
  for (char16_t c : lower)
    if (c != u' ' && std::u16string_view(u"dmyhnswqtc").find(c) == std::u16string_view::npos) return true;
  return false;
}

// The second section serves negatives and gets the magnitude; the third serves an exact zero only.
// An empty section falls back to the first: -5 with "0;(0)" gives "(5)", and with "0;" gives "-5".
std::u16string FormatNumberPattern(double value, std::u16string_view pattern) {
  auto sections = Sections(pattern);
  if (value < 0 && sections.size() >= 2 && !sections[1].empty()) return FormatNumberSection(-value, sections[1], false);
  if (value == 0 && sections.size() >= 3 && !sections[2].empty()) return FormatNumberSection(0, sections[2], false);
  return FormatNumberSection(value, sections[0], true);
}

}  // namespace

// Null and Empty give "". Named formats are then mapped to patterns or answered directly, and a
// pattern is tried as a text pattern, then by the type of the value. A string is tried as a date
// for a date pattern, then as a number, then as a date number, and is returned unchanged when none
// of these reads it.
std::u16string Format(const Variant& value, std::u16string_view pattern) {
  if (value.IsNull() || value.IsEmpty()) return u"";
  std::u16string named = ToLower(pattern);
  // With an empty pattern the call ends in ToBStr, which writes a Date through DateText.
  if (named == u"general date") return Format(value, u"");
  if (named == u"long date") pattern = u"dd mmmm yyyy";
  else if (named == u"medium date") pattern = u"dd-mmm-yy";
  else if (named == u"short date") pattern = u"dd/mm/yyyy";
  else if (named == u"long time") pattern = u"h:mm:ss AM/PM";
  else if (named == u"medium time") pattern = u"hh:mm AM/PM";
  else if (named == u"short time") pattern = u"hh:mm";
  else if (named == u"general number") return NumberText(value.ToDouble());
  else if (named == u"currency") pattern = u"#,##0.00;(#,##0.00)";
  else if (named == u"fixed") pattern = u"0.00";
  else if (named == u"standard") pattern = u"#,##0.00";
  else if (named == u"percent") pattern = u"0.00%";
  else if (named == u"scientific") pattern = u"0.00E+00";
  else if (named == u"yes/no") return value.ToDouble() != 0 ? u"Yes" : u"No";
  else if (named == u"true/false") return value.ToDouble() != 0 ? u"True" : u"False";
  else if (named == u"on/off") return value.ToDouble() != 0 ? u"On" : u"Off";

  if (pattern.empty()) {
    if (value.IsBool()) return value.ToBool() ? u"True" : u"False";
    return value.ToBStr();
  }
  // Letters-only patterns that are neither named formats nor date codes raise 5 before any other
  // reading.
  if (IsUnknownNamedFormat(pattern)) RaiseError(5);
  if (IsTextPattern(pattern)) {
    // The second section is for an empty text.
    const auto sections = Sections(pattern);
    std::u16string text = value.IsBool() ? (value.ToBool() ? u"True" : u"False") : value.ToBStr();
    if (text.empty() && sections.size() >= 2) return FormatTextSection(text, sections[1]);
    return FormatTextSection(std::move(text), sections[0]);
  }
  bool numberPattern = IsNumberPattern(pattern);
  bool datePattern = !numberPattern && IsDatePattern(pattern);
  if (value.IsDate()) {
    // A Date with a number pattern writes its date number: noon on a day is that day's number with
    // .50 under "0.00".
    if (numberPattern) return FormatNumberPattern(value.ToDouble(), pattern);
    return FormatDatePattern(value.ToDate(), pattern);
  }
  if (value.IsString()) {
    const auto& s = value.Str();
    double d;
    if (datePattern && TryParseDate(s, d)) return FormatDatePattern(d, pattern);
    if (numberPattern && TryParseNumber(s, d)) return FormatNumberPattern(d, pattern);
    // A number outside the date range is no date: the text stays as it is.
    // What CDate refuses stays as it is too.
    if (datePattern && TryParseDateValue(s, d)) return FormatDatePattern(d, pattern);
    return s;
  }
  if (value.IsNumber() || value.IsBool()) {
    double d = value.ToDouble();
    // A number with a date pattern is a date number: 1 with "dd/mm/yyyy" gives "31/12/1899".
    if (datePattern) return FormatDatePattern(d, pattern);
    return FormatNumberPattern(d, pattern);
  }
  // An Error variant gives "Error n" here, while objects and arrays raise 13 through ToBStr.
  return value.ToBStr();
}

std::u16string FormatNumber(const Variant& value, int digits, int leadingDigit, int parens, int group) {
  double v = value.ToDouble();
  if (digits < -1) RaiseError(5);
  if (digits == -1) digits = 2;
  bool lead = leadingDigit != 0;
  bool par = parens == -1;
  bool grp = group != 0;
  Decimal d = ToDecimal(v);
  RoundDecimal(d, digits, false);
  std::string ip, fp;
  SplitDecimal(d, ip, fp, digits);
  if (ip.empty() && lead) ip = "0";
  if (grp) ip = GroupThousands(ip);
  std::string body = ip + (digits > 0 ? "." + fp : "");
  bool neg = d.negative && !d.digits.empty();
  if (neg) body = par ? "(" + body + ")" : "-" + body;
  return Widen(body);
}

// ---------------------------------------------------------------------------------------------
// Text

std::u16string LTrim(std::u16string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == u' ') ++i;
  return std::u16string(s.substr(i));
}

std::u16string RTrim(std::u16string_view s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == u' ') --n;
  return std::u16string(s.substr(0, n));
}

std::u16string Trim(std::u16string_view s) { return LTrim(RTrim(s)); }

// A length beyond the text gives the whole text, and a negative length raises 5.
std::u16string Left(std::u16string_view s, long length) {
  if (length < 0) RaiseError(5);
  return std::u16string(s.substr(0, std::min<size_t>(static_cast<size_t>(length), s.size())));
}

std::u16string Right(std::u16string_view s, long length) {
  if (length < 0) RaiseError(5);
  size_t n = std::min<size_t>(static_cast<size_t>(length), s.size());
  return std::u16string(s.substr(s.size() - n));
}

// start counts from 1. A start past the end gives "", and a negative length takes the rest of the
// text.
std::u16string Mid(std::u16string_view s, long start, long length) {
  if (start < 1) RaiseError(5);
  if (static_cast<size_t>(start) > s.size()) return u"";
  auto rest = s.substr(static_cast<size_t>(start - 1));
  if (length < 0) return std::u16string(rest);
  return std::u16string(rest.substr(0, std::min<size_t>(static_cast<size_t>(length), rest.size())));
}

long InStr(long start, std::u16string_view s, std::u16string_view find, int compare) {
  if (start < 1) RaiseError(5);
  if (static_cast<size_t>(start) > s.size()) return find.empty() && static_cast<size_t>(start) == s.size() + 1 ? 0 : 0;
  // An empty search text is found at start itself, as long as start lies within the text.
  if (find.empty()) return start;
  // Compare mode 1 lower-cases both texts with ToLower; every other mode compares the units
  // exactly.
  if (compare == 1) {
    std::u16string a = ToLower(s), b = ToLower(find);
    auto pos = a.find(b, static_cast<size_t>(start - 1));
    return pos == std::u16string::npos ? 0 : static_cast<long>(pos) + 1;
  }
  auto pos = s.find(find, static_cast<size_t>(start - 1));
  return pos == std::u16string_view::npos ? 0 : static_cast<long>(pos) + 1;
}

long InStr(std::u16string_view s, std::u16string_view find) {
  // An empty text gives 0, even for an empty search text.
  if (s.empty()) return 0;
  return InStr(1, s, find, 0);
}

// start -1 means the end of the text. A match must end at or before position start: "abcabc"
// searched for "bc" from 4 finds 2, because the match at 5 would end past 4.
long InStrRev(std::u16string_view s, std::u16string_view find, long start, int compare) {
  if (start == 0 || start < -1) RaiseError(5);
  if (s.empty()) return 0;
  size_t from = start == -1 ? s.size() : static_cast<size_t>(start);
  if (from > s.size()) return 0;
  if (find.empty()) return static_cast<long>(from);
  if (find.size() > from) return 0;
  std::u16string a(s), b(find);
  if (compare == 1) {
    a = ToLower(a);
    b = ToLower(b);
  }
  auto pos = a.rfind(b, from - find.size());
  return pos == std::u16string::npos ? 0 : static_cast<long>(pos) + 1;
}

std::u16string UCase(std::u16string_view s) { return ToUpper(s); }
std::u16string LCase(std::u16string_view s) { return ToLower(s); }

// Replaces every non-overlapping match from the left through SplitText and JoinText. An empty
// search text returns the text unchanged, since SplitText needs a non-empty separator.
std::u16string Replace(std::u16string_view s, std::u16string_view find, std::u16string_view with) {
  if (find.empty()) return std::u16string(s);
  return JoinText(SplitText(s, find), with);
}

// A negative count raises 5, here and in StringOf.
std::u16string Space(long n) {
  if (n < 0) RaiseError(5);
  return std::u16string(static_cast<size_t>(n), u' ');
}

std::u16string StringOf(long n, char16_t c) {
  if (n < 0) RaiseError(5);
  return std::u16string(static_cast<size_t>(n), c);
}

}  // namespace pelmar::vb
