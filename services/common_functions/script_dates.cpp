// ComFuncClass: the server's date and time, date rules and value conversions.
#include <cmath>

#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/server_calls.h"
#include "platform/automation/codepage.h"
#include "platform/automation/vb.h"
#include "services/common_functions/com_func.h"

namespace pelmar::services {

namespace {

// Day, abbreviated month name and four-digit year, joined by dashes. The same pattern is the
// default of FormatDateToString and the form of GetExpiryDate.
constexpr std::u16string_view kDateFormat = u"dd-MMM-yyyy";
constexpr std::u16string_view kTimeFormat = u"hh:mm:ss AM/PM";

BStr FormatDate(double date, std::u16string_view pattern) { return vb::Format(Variant::Date(date), pattern); }

double ToDate(const BStr& text) { return vb::CDate(Variant(text)); }

}  // namespace

// The server's text goes through CDate, which raises an automation error if the text is not a
// date.
double ComFuncClass::ServerNow() { return vb::CDate(Variant(toolkit::modStdUI::GetCurrentDateTime())); }

Variant ComFuncClass::GetCurrentDate() { return Variant(FormatDate(ServerNow(), kDateFormat)); }

Variant ComFuncClass::GetCurrentTime() { return Variant(FormatDate(ServerNow(), kTimeFormat)); }

// A single ServerNow call feeds both parts. Two calls could fall on either side of midnight and
// give a date and a time that never coexisted.
Variant ComFuncClass::GetCurrentDateTime() {
  double now = ServerNow();
  return Variant(FormatDate(now, kDateFormat) + u" " + FormatDate(now, kTimeFormat));
}

// An empty format means kDateFormat. A strDate that is not a date gives the server's current date
// in that format, not an error.
BStr ComFuncClass::FormatDateToString(const BStr& strDate, const BStr& strFormat) {
  BStr pattern = strFormat.empty() ? BStr(kDateFormat) : strFormat;
  if (vb::IsDate(Variant(strDate))) return FormatDate(ToDate(strDate), pattern);
  return FormatDate(ServerNow(), pattern);
}

// DateDiff with "d" counts day boundaries from the first date to the second. A second date one day
// later gives 1, so the result is "0"; the same day or an earlier one gives "1".
BStr ComFuncClass::CompareDate(const BStr& str1stDate, const BStr& str2ndDate) {
  return vb::DateDiff(u"d", ToDate(str1stDate), ToDate(str2ndDate)) > 0 ? u"0" : u"1";
}

// Compares full date-times. A later hour on the same day counts as greater, unlike CompareDate.
bool ComFuncClass::IsGreaterDate(const BStr& str1stDate, const BStr& str2ndDate) {
  return ToDate(str1stDate) > ToDate(str2ndDate);
}

// Positive when strDate lies before the server's current day. A strDate that is not a date raises
// an error through CDate.
BStr ComFuncClass::DateDifference(const BStr& strDate) {
  double date = ToDate(strDate);
  return ToText(vb::DateDiff(u"d", date, ServerNow()));
}

// An empty end date means the server's current date and time. strInterval reaches DateDiff
// unchanged.
BStr ComFuncClass::DateDifference2(const BStr& strInterval, const BStr& strStartDate, const BStr& strEndDate) {
  double start = ToDate(strStartDate);
  double end = strEndDate.empty() ? ServerNow() : ToDate(strEndDate);
  return ToText(vb::DateDiff(strInterval, start, end));
}

Variant ComFuncClass::AddDate(const BStr& strInterval, double dblNumber, const Variant& strDate) {
  // A fraction of an interval is dropped (towards zero).
  return Variant::Date(vb::DateAdd(strInterval, std::trunc(dblNumber), vb::CDate(strDate)));
}

BStr ComFuncClass::GetExpiryDate(const BStr& dtEffectiveDate) {
  if (!vb::IsDate(Variant(dtEffectiveDate))) return BStr();
  return FormatDate(toolkit::modPrintFunc::GetOneYearExpiryDate(Variant(dtEffectiveDate)), kDateFormat);
}

BStr ComFuncClass::GetEffectiveTime(const BStr& EffectiveDate) {
  // Today or earlier by the server's clock: the server's current time; else one minute past midnight.
  if (!vb::IsDate(Variant(EffectiveDate))) return u"12:01:00 AM";
  return FormatDate(toolkit::modStdFunc::GetEffectiveTime(Variant(EffectiveDate)), kTimeFormat);
}

// Input that is not numeric gives an empty string instead of an error.
Variant ComFuncClass::FormatNumberToString(const Variant& strNumber, std::int16_t lngDecimal) {
  if (!vb::IsNumeric(strNumber)) return Variant(BStr());
  return Variant(vb::FormatNumber(strNumber, lngDecimal));
}

// Input that is not numeric gives 0, so "abc" and "0" give the same result.
std::int32_t ComFuncClass::toLng(const BStr& strValue) {
  if (!vb::IsNumeric(Variant(strValue))) return 0;
  return vb::CLng(Variant(strValue));
}

// As with toLng, input that is not numeric gives 0.
double ComFuncClass::toDbl(const BStr& strValue) {
  if (!vb::IsNumeric(Variant(strValue))) return 0;
  return vb::CDbl(Variant(strValue));
}

// Only type codes 1 to 5 are recognised. Any other code gives false, whatever the value.
bool ComFuncClass::IsTypeOf(const Variant& strInput, std::int16_t intType) {
  switch (intType) {
    case 1: return strInput.IsArray() || strInput.IsByteArray();
    case 2: return vb::IsDate(strInput);
    case 3: return strInput.IsNull();
    case 4: return vb::IsNumeric(strInput);
    case 5: return strInput.IsObject();
    default: return false;
  }
}

// Each UTF-16 unit becomes its low byte and then its high byte; for example, 0x0041 gives bytes
// 0x41 and 0x00. The byte string is then read back through the ANSI code page.
BStr ComFuncClass::toUniCode(const BStr& strInput) {
  std::string bytes;
  bytes.reserve(strInput.size() * 2);
  for (char16_t c : strInput) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
  }
  return FromAnsi(bytes);
}

}  // namespace pelmar::services
