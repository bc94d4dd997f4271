#include "client/text/datetext.h"

#include <cmath>
#include <new>

#include "platform/automation/clock.h"
#include "platform/automation/codepage.h"
#include "platform/automation/error.h"
#include "platform/automation/oledate.h"
#include "platform/automation/vb.h"

namespace pelmar::client {

namespace {

constexpr const char* kMonthAbbrev[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void AppendTwoDigits(std::string& out, int value) {
  out += static_cast<char>('0' + (value / 10) % 10);
  out += static_cast<char>('0' + value % 10);
}

// The directives %d %m %b %Y %I %M %S %p as strftime writes them in the POSIX locale.
std::string FormatParts(const DateParts& p, std::string_view format) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    switch (format[++i]) {
      case 'd': AppendTwoDigits(out, p.day); break;
      case 'm': AppendTwoDigits(out, p.month); break;
      case 'b': out += kMonthAbbrev[(p.month - 1) % 12]; break;
      case 'Y': out += std::to_string(p.year); break;
      case 'I': AppendTwoDigits(out, p.hour % 12 == 0 ? 12 : p.hour % 12); break;
      case 'M': AppendTwoDigits(out, p.minute); break;
      case 'S': AppendTwoDigits(out, p.second); break;
      case 'p': out += p.hour < 12 ? "AM" : "PM"; break;
      default: out += '%'; out += format[i]; break;
    }
  }
  if (out.size() > kMaxDateTextLength) ThrowHr(DISP_E_OVERFLOW, u"The date text is too long.");
  return out;
}

std::string_view FormatOfKind(std::uint32_t kind) {
  switch (kind) {
    case kDateTimeText: return "%d-%b-%Y %I:%M:%S %p";
    case kDateText: return "%d-%b-%Y";
    case kNumericDateTimeText: return "%d-%m-%Y %I:%M:%S %p";
    case kNumericDateText: return "%d-%m-%Y";
    case kTimeText: return "%I:%M:%S %p";
    default: ThrowHr(E_INVALIDARG, u"Unknown date text form.");
  }
}

}  // namespace

std::u16string FormatDateString(std::string_view text, std::uint32_t kind) {
  try {
    text = text.substr(0, text.find('\0'));
    if (kind > kDateOrDateTimeText) FormatOfKind(kind);  // raises
    double date = 0;
    if (!vb::TryParseDate(FromAnsi(text), date)) ThrowHr(DISP_E_TYPEMISMATCH);
    if (kind == kDateOrDateTimeText) kind = text.find(':') == std::string_view::npos ? kDateText : kDateTimeText;
    return FromAnsi(FormatParts(SplitOleDate(date), FormatOfKind(kind)));
  } catch (const std::bad_alloc&) {
    ThrowHr(E_OUTOFMEMORY);
  }
}

std::u16string FormatDateValue(double date) {
  // CStr writes the value's parts (the time only when there is one) and reading that text back
  // gives the same parts for every day from 1 January 1900 to 31 December 9999, so the parts are
  // formatted straight away there; other values take the way through the text.
  constexpr double kFirstDay = 2.0;          // 01-Jan-1900
  constexpr double kDayAfterLast = 2958466;  // 01-Jan-10000
  if (!(date >= kFirstDay && date < kDayAfterLast)) {
    return FormatDateString(ToAnsi(vb::DateText(date)), kDateOrDateTimeText);
  }
  const DateParts parts = SplitOleDate(date);
  const bool hasTime = parts.hour || parts.minute || parts.second;
  return FromAnsi(FormatParts(parts, FormatOfKind(hasTime ? kDateTimeText : kDateText)));
}

std::u16string GetNowString() {
  return FromAnsi(FormatParts(SplitOleDate(CurrentClock().Now()), FormatOfKind(kDateTimeText)));
}

std::string& PadNumber(std::string& buffer, std::int32_t& value, std::int32_t width) {
  if (static_cast<double>(value) >= std::pow(10.0, static_cast<double>(width))) value = 1;
  std::string digits = std::to_string(value);
  if (digits.size() > kMaxPadNumberDigits) {
    // Past what a counter text may hold: start again, as for a counter that outgrew its width.
    value = 1;
    digits = "1";
  }
  buffer.clear();
  if (width > 0 && digits.size() < static_cast<std::size_t>(width)) buffer.assign(width - digits.size(), '0');
  buffer += digits;
  return buffer;
}

}  // namespace pelmar::client
