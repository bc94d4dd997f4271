/*
 * Implements Formatting, which checks and formats entered values. The CheckIs value checks all go
 * through CheckValue, which cuts the text at NUL, narrows it, and has NormaliseNumberText trim its
 * spaces and strip its commas. The text is then parsed as a whole integer for years or a whole
 * decimal otherwise, and written back as typed, rounded to two decimals by RoundToDecimals, or
 * widened by FormatYear. The cover-note checks share VerifyCoverNoteSeries, which asks the server
 * through a client proxy for the number's series code and then checks the layout after it. Members
 * maps dispatch calls onto these methods and writes by-reference arguments back.
 */
#include "client/uiutility/formatting.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "client/text/delimited.h"
#include "client/uiutility/argument_text.h"
#include "client/uiutility/server_call.h"
#include "platform/automation/clock.h"
#include "platform/automation/codepage.h"
#include "platform/automation/oledate.h"
#include "platform/automation/vb.h"

namespace pelmar::uiutility {
namespace {

bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The whole text as a decimal floating-point number, the way strtod reads one (leading white
// space, sign, digits, point, exponent). Infinities, NaNs, hexadecimal forms and values beyond the
// range of a double are not numbers here.
bool ParseWholeDecimal(const std::string& text, double& out) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t start = i;
  std::size_t mantissaDigits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
  }
  // No digit before or after the point, as in "." or "+", means no number.
  if (mantissaDigits == 0) return false;
  // An exponent counts only when at least one digit follows; a bare e is left unread and then
  // fails the end check below.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    }
  }
  if (i != text.size()) return false;
  std::string body = text.substr(start);
  double value = 0;
  // The sign was consumed above, so from_chars reads only the unsigned body, and the sign is
  // applied at the end.
  auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
  if (ptr != body.data() + body.size()) return false;
  if (ec == std::errc::result_out_of_range) {
    // Only an underflow reads as a number (zero), as strtod gives it.
    std::size_t e = body.find_first_of("eE");
    // An out-of-range result with a negative exponent is an underflow and reads as zero; any other
    // is an overflow and is rejected.
    if (e == std::string::npos || body.find('-', e) == std::string::npos) return false;
    value = 0;
  } else if (ec != std::errc()) {
    return false;
  }
  out = negative ? -value : value;
  return true;
}

// The whole text as a base-10 integer, the way strtol reads one; a value beyond 32 bits is held at
// the nearest limit.
bool ParseWholeInteger(const std::string& text, std::int32_t& out) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // At least one digit must follow the optional sign.
  if (i == text.size() || !IsDigit(text[i])) return false;
  long long value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    // The accumulator stops growing at 2^32, already past both 32-bit limits, so a long digit run
    // cannot overflow before the clamp below.
    if (value > 1LL << 32) value = 1LL << 32;
  }
  // Trailing text, trailing blanks included, rejects the whole text.
  if (i != text.size()) return false;
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) value = std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) value = std::numeric_limits<std::int32_t>::min();
  out = static_cast<std::int32_t>(value);
  return true;
}

// Leading integer of a text (leading blanks, sign, digits), 0 when there is none.
std::int32_t LeadingInteger(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  long long value = 0;
  // Reading stops at the first non-digit, so 12ab gives 12, and a text with no digits gives 0.
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    if (value > 1LL << 32) value = 1LL << 32;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) value = std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) value = std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// Fixed-point digits of |x| with n decimals, the last digit rounded (half away from zero on the
// exact binary value): the digits without sign or point and without leading zeros, and the
// position of the point counted from the first digit.
void FixedDigits(double x, int n, std::string& digits, int& pointPosition) {
  // A double has at most 1074 binary fraction digits, so this expansion is exact.
  // The largest double has 309 whole digits: the expansion fits 309 + 1 + 1100 characters.
  constexpr int kExact = 1100;
  std::vector<char> buffer(309 + 1 + kExact + 1);
  const int size = std::snprintf(buffer.data(), buffer.size(), "%.*f", kExact, std::fabs(x));
  // snprintf returns the full length it wanted, so the copy is limited to what the buffer holds.
  std::string expansion(buffer.data(), size > 0 ? std::min(static_cast<std::size_t>(size), buffer.size() - 1) : 0);
  std::size_t point = expansion.find('.');
  std::string whole = expansion.substr(0, point);
  std::string fraction = expansion.substr(point + 1);
  std::string d = whole + fraction.substr(0, static_cast<std::size_t>(n));
  char next = static_cast<std::size_t>(n) < fraction.size() ? fraction[static_cast<std::size_t>(n)] : '0';
  if (next >= '5') {
    std::size_t k = d.size();
    while (k > 0 && d[k - 1] == '9') d[--k] = '0';
    // A carry through all nines adds a digit: 99.5 with n = 0 gives d = 99, which becomes 100, so
    // digits is 100 with the point after 3.
    if (k == 0) d.insert(d.begin(), '1'); else ++d[k - 1];
  }
  std::size_t first = d.find_first_not_of('0');
  digits = first == std::string::npos ? std::string() : d.substr(first);
  // Leading zeros are dropped, so the point can fall at or before the first digit. For 0.25 with n
  // = 1, d = 03, digits is 3 and the position is 0. For 0.001 with n = 2 no digits remain.
  pointPosition = static_cast<int>(digits.size()) - n;
}

int CurrentLocalYear() { return SplitOleDate(CurrentClock().Now()).year; }

}  // namespace

bool Formatting::Supports(const Guid& iid) const { return iid == IID_IFormatting || AutomationObject::Supports(iid); }

void Formatting::NormaliseNumberText(std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
  } else {
    std::size_t last = text.find_last_not_of(' ');
    text = text.substr(first, last - first + 1);
  }
  std::erase(text, ',');
}

std::string Formatting::RoundToDecimals(double x, int n) {
  // Non-finite input and a negative decimal count both give the fixed text 0.00.
  if (!std::isfinite(x) || n < 0) return "0.00";
  const bool negative = x < 0;
  const double scale = std::pow(10.0, n);
  double p = x * scale;
  const double fraction = p - std::trunc(p);
  // A scaled fraction from 0.5 up to 0.6 is pushed up by 0.1, so the value clears the half before
  // FixedDigits rounds its exact binary value. For example, 0.125 with n = 2 scales to 12.5,
  // becomes 0.126, and yields 0.13. For negative x the fraction is negative, so no nudge applies.
  if (fraction >= 0.5 && fraction < 0.6) p += 0.1;
  x = p / scale;

  std::string digits;
  int point = 0;
  FixedDigits(x, n, digits, point);
  // No digits left means the value rounds to zero, which is returned as 0.00 without a sign, even
  // when n is 0 or above 2.
  if (digits.empty()) return "0.00";
  // A value below one in magnitude gets its leading "0" -- unless rounding carried it up to one
  // (0.999 has the digits "100" with the point after the first), which already has its digit.
  if (-1 < x && x < 1 && point <= 0) {
    if (point < 0) {
      // 0.05 with n = 2 has digits 5 and position -1; two zeros are added, giving 005 with the
      // point after 1, that is 0.05.
      digits.insert(0, static_cast<std::size_t>(-point) + 1, '0');
      point = 1;
    } else {
      // 0.5 with n = 2 has digits 50 and position 0; one zero in front gives 0.50.
      digits.insert(0, 1, '0');
      point += 1;
    }
  }
  std::string text = digits.substr(0, static_cast<std::size_t>(point));
  if (n > 0) text.append(".").append(digits, static_cast<std::size_t>(point));
  return negative ? std::string("-").append(text) : text;
}

HRESULT Formatting::CheckValue(ValueKind kind, BStr& value, BStr& msg, BStr& title, VariantBool& status) {
  status = kVariantFalse;
  // Percentages and currency answer an empty entry with 0.00, the other kinds with the empty
  // string, and both count as accepted.
  const bool amount = kind == ValueKind::Percentage || kind == ValueKind::Currency;
  const BStr emptyAnswer = amount ? BStr(u"0.00") : BStr();
  std::u16string_view typed = UpToNul(value);
  if (typed.empty()) {
    value = emptyAnswer;
    status = kVariantTrue;
    return S_OK;
  }
  std::string work = ToAnsi(typed);
  // A text of nothing but spaces and commas ends up empty here and is answered as an empty entry.
  NormaliseNumberText(work);
  if (work.empty()) {
    value = emptyAnswer;
    status = kVariantTrue;
    return S_OK;
  }
  bool accepted = false;
  if (kind == ValueKind::Year) {
    std::int32_t year = 0;
    if (ParseWholeInteger(work, year)) {
      std::int32_t widened = 0;
      // The year is first clamped to 32 bits by ParseWholeInteger, then widened by FormatYear by
      // way of its text.
      FormatYear(ToText(year), widened);
      value = ToText(widened);
      accepted = true;
    }
  } else {
    double number = 0;
    if (ParseWholeDecimal(work, number)) {
      // A numeric code keeps the trimmed text without commas, so leading zeros survive; the
      // amounts are replaced by the number rounded to two decimals.
      value = FromAnsi(kind == ValueKind::NumericCode ? work : RoundToDecimals(number, 2));
      accepted = true;
    }
  }
  if (accepted) {
    status = kVariantTrue;
  } else {
    // A rejected value is left as typed: only the message and title are set, and the HRESULT is
    // still S_OK.
    msg = BStr(kMsgNotNumerical);
    title = BStr(kTitleInvalidFormat);
  }
  return S_OK;
}

HRESULT Formatting::CheckIsPercentage(BStr& ValueToCheck, BStr& ReturnMsg, BStr& ReturnMsgTitle, VariantBool& Status) {
  return CheckValue(ValueKind::Percentage, ValueToCheck, ReturnMsg, ReturnMsgTitle, Status);
}

HRESULT Formatting::CheckIsCurrency(BStr& ValueToCheck, BStr& ReturnMsg, BStr& ReturnMsgTitle, VariantBool& Status) {
  return CheckValue(ValueKind::Currency, ValueToCheck, ReturnMsg, ReturnMsgTitle, Status);
}

HRESULT Formatting::CheckIsNumericCode(BStr& ValueToCheck, BStr& ReturnMsg, BStr& ReturnMsgTitle,
                                       VariantBool& Status) {
  return CheckValue(ValueKind::NumericCode, ValueToCheck, ReturnMsg, ReturnMsgTitle, Status);
}

HRESULT Formatting::CheckIsYear(BStr& ValueToCheck, BStr& ReturnMsg, BStr& ReturnMsgTitle, VariantBool& Status) {
  return CheckValue(ValueKind::Year, ValueToCheck, ReturnMsg, ReturnMsgTitle, Status);
}

HRESULT Formatting::FormatYear(const BStr& YearToFormat, std::int32_t& ReturnValue) {
  const long long current = CurrentLocalYear();
  // LeadingInteger takes only the leading number of the text, so 05abc reads as 5.
  long long n = LeadingInteger(UpToNul(YearToFormat));
  // Values up to 100, negatives included, are read as years of the 1900s and moved into a window
  // that starts 39 years before the current year.
  if (n <= 100) {
    n += 1900;
    const long long lowest = current - 39;
    // Whole centuries up into the window; done in one step so a huge negative value cannot spin.
    if (n < lowest) n += (lowest - n + 99) / 100 * 100;
  }
  // If lowest were 2011, typed 20 would give 1920, then a step of (2011 - 1920 + 99) / 100 * 100 =
  // 100, and finally 2020; values above 100 pass through unchanged.
  ReturnValue = static_cast<std::int32_t>(n);
  return S_OK;
}

HRESULT Formatting::FormatDate(double DateValue, BStr& ReturnValue) {
  // The whole days of the date: before 30 Dec 1899 they count backwards and the fraction still
  // adds time forwards, so truncation gives the calendar day in both directions.
  if (!std::isfinite(DateValue)) DateValue = 0;
  int year = 1899, month = 12, day = 30;
  // A non-finite date has already been made 0. Truncation then gives the day count, so -1.5 and
  // -1.2 both name the day before day zero.
  CivilFromDays(static_cast<std::int64_t>(std::trunc(DateValue)), year, month, day);
  char text[48];
  // Day and year are zero-padded to two and four digits around the month's abbreviation, giving a
  // dd-Mon-yyyy text.
  std::snprintf(text, sizeof text, "%02d-%s-%04d", day, ToUtf8(vb::kMonthAbbrev[month - 1]).c_str(), year);
  ReturnValue = FromAnsi(text);
  return S_OK;
}

int Formatting::VerifyCoverNoteSeries(const std::string& text) {
  bool ok = false;
  std::size_t n = 0;
  {
    // The proxy and its reply live only inside this block. Without a proxy the series length stays
    // 0 and the result can be at best 1.
    ObjectPtr proxy = CreateClientProxy();
    if (proxy) {
      BStr reply;
      std::optional<std::int32_t> error = ExecuteOnProxy(proxy, kAppIdVerifyCNoteSeries, FromAnsi(text), reply);
      // Only an error code that is present and zero means the server accepted the series.
      ok = error && *error == 0;
      // The server answers with the series code the number begins with; only its length counts.
      n = ToAnsi(UpToNul(reply)).size();
    }
  }
  // After the series the number needs a dash with at least one character behind it, all digits.
  // With a reply of AB, AB-123 passes the layout and returns 0 or 1, while AB123 returns 2.
  const bool dash = n < text.size() && text[n] == '-';
  bool digits = n + 1 < text.size();
  for (std::size_t i = n + 1; digits && i < text.size(); ++i) digits = IsDigit(text[i]);
  // 0 means accepted, 1 laid out correctly but not accepted, and 2 laid out wrongly.
  if (dash && digits) return ok ? 0 : 1;
  return 2;
}

HRESULT Formatting::CheckIsCoverNoteNumber(const BStr& ValueToCheck, BStr& ReturnMsg, BStr& ReturnMsgTitle,
                                           std::int32_t& Status) {
  Status = 0;
  std::string work = ToAnsi(UpToNul(ValueToCheck));
  NormaliseNumberText(work);
  if (work.empty()) {
    // Status -1 marks an empty entry and sets no message.
    Status = -1;
    return S_OK;
  }
  switch (VerifyCoverNoteSeries(work)) {
    case 0:
      Status = 0;
      break;
    case 1:
      Status = 1;
      ReturnMsg = BStr(kMsgInvalidSerialCode);
      ReturnMsgTitle = BStr(kTitleInvalidFormat);
      break;
    default:
      Status = 2;
      ReturnMsg = BStr(kMsgCoverNoteFormat);
      ReturnMsgTitle = BStr(kTitleInvalidFormat);
      break;
  }
  return S_OK;
}

HRESULT Formatting::CheckIsCoverNoteBookNumber(const BStr& ValueToCheck, BStr& ReturnMsg, BStr& ReturnMsgTitle,
                                               std::int32_t& Status) {
  Status = 0;
  std::string work = ToAnsi(UpToNul(ValueToCheck));
  NormaliseNumberText(work);
  if (work.empty()) {
    Status = -1;
    return S_OK;
  }
  // Anything short of full acceptance by VerifyCoverNoteSeries is status 1. After acceptance,
  // AB-12345-6 has the book part 12345 and passes, while AB-1234 fails.
  if (VerifyCoverNoteSeries(work) != 0) {
    Status = 1;
  } else {
    // The book part is the text between the first and the second "-" of the number as typed.
    Status = client::GetField(UpToNul(ValueToCheck), u"-", 1).size() == 5 ? 0 : 1;
  }
  if (Status == 1) {
    ReturnMsg = BStr(kMsgCoverNoteBookFormat);
    ReturnMsgTitle = BStr(kTitleInvalidFormat);
  }
  return S_OK;
}

const MemberTable* Formatting::Members() const {
  using F = Formatting;
  using Check = HRESULT (F::*)(BStr&, BStr&, BStr&, VariantBool&);
  // Builds the dispatch entry for a value check: the three arguments go in as text, all three are
  // written back, and the status is returned as a Boolean.
  auto valueCheck = [](std::u16string name, std::int32_t dispid, Check check) {
    return MemberTable::Method<F>(std::move(name), dispid, [check](F& self, Arguments& a) {
      RequireArguments(a, 3);
      BStr value = ArgumentText(a[0]), msg = ArgumentText(a[1]), title = ArgumentText(a[2]);
      VariantBool status = kVariantFalse;
      (self.*check)(value, msg, title, status);
      a[0] = Variant(value);
      a[1] = Variant(msg);
      a[2] = Variant(title);
      return Variant(status != 0);
    });
  };
  using NumberCheck = HRESULT (F::*)(const BStr&, BStr&, BStr&, std::int32_t&);
  // The cover-note checks take the value as input only; the message and title are written back and
  // the integer status is returned.
  auto numberCheck = [](std::u16string name, std::int32_t dispid, NumberCheck check) {
    return MemberTable::Method<F>(std::move(name), dispid, [check](F& self, Arguments& a) {
      RequireArguments(a, 3);
      BStr msg = ArgumentText(a[1]), title = ArgumentText(a[2]);
      std::int32_t status = 0;
      (self.*check)(ArgumentText(a[0]), msg, title, status);
      a[1] = Variant(msg);
      a[2] = Variant(title);
      return Variant(status);
    });
  };
  // Built once on first use and shared by every Formatting object afterwards.
  static const MemberTable table{
      valueCheck(u"CheckIsPercentage", kFirstDispId + 0, &F::CheckIsPercentage),
      valueCheck(u"CheckIsCurrency", kFirstDispId + 1, &F::CheckIsCurrency),
      valueCheck(u"CheckIsNumericCode", kFirstDispId + 2, &F::CheckIsNumericCode),
      valueCheck(u"CheckIsYear", kFirstDispId + 3, &F::CheckIsYear),
      MemberTable::Method<F>(u"FormatYear", kFirstDispId + 4,
                             [](F& self, Arguments& a) {
                               RequireArguments(a, 1);
                               std::int32_t year = 0;
                               self.FormatYear(ArgumentText(a[0]), year);
                               return Variant(year);
                             }),
      MemberTable::Method<F>(u"FormatDate", kFirstDispId + 5,
                             [](F& self, Arguments& a) {
                               RequireArguments(a, 1);
                               BStr text;
                               // ToDate converts the argument to a date number before FormatDate
                               // sees it.
                               self.FormatDate(a[0].ToDate(), text);
                               return Variant(text);
                             }),
      numberCheck(u"CheckIsCoverNoteNumber", kFirstDispId + 6, &F::CheckIsCoverNoteNumber),
      numberCheck(u"CheckIsCoverNoteBookNumber", kFirstDispId + 7, &F::CheckIsCoverNoteBookNumber),
  };
  return &table;
}

}  // namespace pelmar::uiutility
