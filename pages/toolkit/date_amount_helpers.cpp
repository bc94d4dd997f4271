/*
 * Date, amount, text-layout and printer-string helpers for the printouts and entry pages. The date
 * rules build expiry bounds from a start date with a one-year or six-month span. The layout
 * helpers pad, cut and wrap text to fixed widths, and `EncodeParameter` turns text into reversed
 * hexadecimal of its ANSI bytes.
 */
#include "pages/toolkit/date_amount_helpers.h"

#include <algorithm>
#include <cmath>

#include "pages/toolkit/server_calls.h"
#include "platform/automation/codepage.h"
#include "platform/automation/vb.h"

namespace pelmar::toolkit {

namespace {

bool IsLeapDay(double date) { return vb::Month(date) == 2 && vb::Day(date) == 29; }

double CalendarDay(double date) { return std::floor(date); }

bool IsEmptyText(const Variant& v) { return v.IsEmpty() || (v.IsString() && v.Str().empty()); }

}  // namespace

namespace modPrintFunc {

double GetOneYearExpiryDate(const Variant& startDate) {
  const double start = vb::CDate(startDate);
  double expiry = vb::DateAdd(u"yyyy", 1, start);
  // The span ends a day early, except when the start is 29 February. For example, 15-Mar-2023
  // gives 15-Mar-2024, which becomes 14-Mar-2024.
  if (!IsLeapDay(start)) expiry = vb::DateAdd(u"d", -1, expiry);
  return expiry;
}

double LimitExpiryToSixMonths(const Variant& startDate, const Variant& expiryDate) {
  const double start = vb::CDate(startDate);
  const double expiry = vb::CDate(expiryDate);
  double limit = vb::DateAdd(u"m", 6, start);
  if (!IsLeapDay(start)) limit = vb::DateAdd(u"d", -1, limit);
  // The expiry is kept only when it falls strictly between the start and the limit; anything else,
  // including an expiry on or before the start, gives the limit. A start of 1-Jan gives a limit of
  // 30-Jun.
  return (start < expiry && expiry < limit) ? expiry : limit;
}

bool IsWithinOneYear(const Variant& startDate, const Variant& endDate) {
  return vb::CDate(endDate) <= GetOneYearExpiryDate(startDate);
}

bool IsAtLeastOneYear(const Variant& startDate, const Variant& endDate) {
  // Unlike `GetOneYearExpiryDate`, this bound always subtracts the day, even for a 29 February
  // start.
  const double bound = vb::DateAdd(u"d", -1, vb::DateAdd(u"yyyy", 1, vb::CDate(startDate)));
  return vb::CDate(endDate) >= bound;
}

BStr SumAmounts(const BStr& a, const BStr& b, const BStr& c) {
  // Either of the first two amounts empty gives ""; only the third may be left out.
  if (a.empty() || b.empty()) return u"";
  Currency sum = vb::CCur(Variant(a)) + vb::CCur(Variant(b));
  if (!c.empty()) sum = sum + vb::CCur(Variant(c));
  return vb::FormatNumber(Variant(sum), 2);
}

BStr PadRight(BStrView text, std::uint8_t width) {
  return BStr(text) + vb::Space(static_cast<long>(width) - static_cast<long>(text.size()));
}

BStr AlignRight(BStrView text, std::uint8_t width) {
  return vb::Space(static_cast<long>(width) - static_cast<long>(text.size())) + BStr(text);
}

BStr PadLeftWith(BStrView text, char16_t fillChar, std::int32_t width) {
  const std::int64_t fill = static_cast<std::int64_t>(width) - static_cast<std::int64_t>(text.size());
  return fill > 0 ? BStr(static_cast<size_t>(fill), fillChar) + BStr(text) : BStr(text);
}

BStr FitToWidth(BStr& text, std::int32_t width) {
  if (width < 0) RaiseError(5);
  const size_t w = static_cast<size_t>(width);
  // Cuts or pads the argument itself as well as returning it. For example, "ABCDE" at width 3
  // becomes "ABC", and "AB" at width 4 becomes "AB  ".
  if (text.size() > w) text.resize(w);
  else text.append(w - text.size(), u' ');
  return text;
}

BStr Spaces(std::int32_t count) { return vb::Space(count); }

BStr Tabs(std::int32_t count) { return count > 0 ? BStr(static_cast<std::size_t>(count), u'\t') : BStr(); }

BStr LabelValueLine(std::int32_t number, const BStr& label, std::int32_t labelWidth, const BStr& value) {
  BStr out;
  if (number == 0) {
    out = Spaces(3);
  } else {
    // The numbers 1 to 9 get three blanks and others get two, so "1." and "10." both take five
    // columns.
    out = vb::CStr(Variant(number)) + u"." + Spaces(number >= 1 && number <= 9 ? 3 : 2);
  }
  // The padding counts the trimmed label but appends it untrimmed, so blanks around a label shift
  // the colon.
  const std::int32_t used = static_cast<std::int32_t>(vb::Trim(label).size());
  out += label + Spaces(std::max<std::int32_t>(0, labelWidth - used));
  return out + u":" + Spaces(2) + value;
}

std::vector<BStr> WrapWords(const BStr& text, std::int32_t width) {
  const BStr joined = vb::Replace(text, u"\r\n", u" ");
  std::vector<BStr> words;
  std::size_t start = 0;
  for (;;) {
    std::size_t blank = joined.find(u' ', start);
    // Splits at every single blank, so a run of blanks yields empty words. `words` always holds at
    // least one entry, which makes `front()` below valid.
    words.push_back(joined.substr(start, blank == BStr::npos ? BStr::npos : blank - start));
    if (blank == BStr::npos) break;
    start = blank + 1;
  }
  std::vector<BStr> lines{words.front()};
  for (std::size_t i = 1; i < words.size(); ++i) {
    BStr& line = lines.back();
    // Greedy filling: at width 10, "the quick brown" gives "the quick" (3+1+5=9) and then "brown".
    // A word longer than the width takes its own line unbroken.
    if (static_cast<std::int64_t>(line.size()) + 1 + static_cast<std::int64_t>(words[i].size()) <= width)
      line += u" " + words[i];
    else
      lines.push_back(words[i]);
  }
  return lines;
}

BStr TakeWords(BStrView text, std::int32_t room, BStr* rest) {
  auto trimRight = [](BStrView t) {
    while (!t.empty() && t.back() == u' ') t.remove_suffix(1);
    return t;
  };
  auto trimLeft = [](BStrView t) {
    while (!t.empty() && t.front() == u' ') t.remove_prefix(1);
    return t;
  };
  const std::size_t width = room > 0 ? static_cast<std::size_t>(room) : 0;
  BStrView head = text, tail;
  if (text.size() > width) {
    // A blank right after the room ends a word that fits whole.
    const std::size_t blank = text.substr(0, width + 1).rfind(u' ');
    // With room 7, "hello world" finds the blank at 5, giving "hello" and rest "world". With no
    // usable blank, the cut falls at the width, mid-word.
    const std::size_t cut = blank == BStrView::npos || trimRight(text.substr(0, blank)).empty() ? width : blank;
    head = trimRight(text.substr(0, cut));
    tail = text.substr(cut);
  }
  if (rest) *rest = BStr(trimLeft(tail));
  return BStr(head);
}

std::vector<BStr> EnsureUpperBound(std::vector<BStr> list, std::size_t n) {
  // Grows the list so that index n is valid; a longer list is left as is.
  if (list.size() < n + 1) list.resize(n + 1);
  return list;
}

BStr LineBreaks(std::int32_t count) {
  BStr out;
  for (std::int32_t i = 0; i < count; ++i) out += u"\r\n";
  return out;
}

BStr PaperFeeds(std::int32_t n, std::int32_t count) {
  BStr out;
  for (std::int32_t i = 0; i < count; ++i) {
    out += u"\x1BJ";
    // Each feed is ESC, "J", the low byte of n and a CR, repeated `count` times.
    out.push_back(static_cast<char16_t>(n & 0xFF));
    out.push_back(u'\r');
  }
  return out;
}

BStr UnderlinedBlank(std::int32_t count) {
  return BStr(u"\x1B-") + char16_t(1) + Spaces(count) + u"\x1B-" + char16_t(0);
}

}  // namespace modPrintFunc

namespace modStdFunc {

double GetEffectiveTime(const Variant& effectiveDate) {
  const BStr serverNow = modStdUI::GetCurrentDateTime();
  // An effective date on or before the server's current day takes the server's current time; a
  // later date takes 12:01 AM. Either passes through `kCoverNoteTimeFormat` before being converted
  // back to a date.
  const Variant start = CalendarDay(vb::CDate(effectiveDate)) <= CalendarDay(vb::CDate(Variant(serverNow)))
                            ? Variant(serverNow)
                            : Variant(u"12:01:00 AM");
  return vb::CDate(Variant(vb::Format(start, kCoverNoteTimeFormat)));
}

}  // namespace modStdFunc

namespace modCoverNote {

std::int32_t GetYearsSince(const BStr& dateText) {
  if (dateText.empty()) return 0;
  auto yearOf = [](const BStr& text) {
    std::vector<BStr> parts = SplitText(vb::Format(Variant(text), u"dd-mm-yyyy"), u"-");
    if (parts.size() < 3) RaiseError(9, {}, u"GetYearsSince");
    return vb::CLng(Variant(parts[2]));
  };
  // Counts calendar years only. A date of 31-Dec-2020, read on 1-Jan-2021, gives 1. An empty date
  // gives 0 without calling the server.
  return yearOf(modStdUI::GetCurrentDateTime()) - yearOf(dateText);
}

BStr GetInsuredName(const EntryStateView& entry) { return entry.InsuredName(); }

}  // namespace modCoverNote

namespace modStdUI {

BStr GetYearsSince(const BStr& dateText) {
  // Unlike the cover-note version, this has no check for an empty date and returns the count as
  // text.
  auto yearOf = [](const BStr& text) { return vb::Year(vb::CDate(Variant(vb::Format(Variant(text), u"dd-MMM-yyyy")))); };
  return ToText(yearOf(GetCurrentDateTime()) - yearOf(dateText));
}

std::int16_t GetYearsBetween(const Variant& date1, const Variant& date2) {
  // The empty check comes first, so an empty value gives 26 even when the other value is null.
  if (IsEmptyText(date1) || IsEmptyText(date2)) return 26;
  if (date1.IsNull() || date2.IsNull()) return 0;
  return static_cast<std::int16_t>(vb::Year(vb::CDate(date2)) - vb::Year(vb::CDate(date1)));
}

bool IsYearNotBefore(const BStr& dateText, const BStr& yearText) {
  // An empty date or year, or a date that does not parse, passes the check.
  if (dateText.empty() || yearText.empty() || !vb::IsDate(Variant(dateText))) return true;
  return vb::Year(vb::CDate(Variant(dateText))) >= vb::CLng(Variant(yearText));
}

}  // namespace modStdUI

namespace RPTMain {

BStr EncodeParameter(BStrView text) {
  if (text.size() > 32767) RaiseError(6, {}, u"EncodeParameter");
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  BStr out;
  out.reserve(text.size() * 2);
  for (char16_t c : text) {
    const std::string ansi = ToAnsi(BStrView(&c, 1));
    const unsigned code = ansi.empty() ? 0u : static_cast<unsigned char>(ansi[0]);
    // A code below 16 gives a single digit with no leading zero. A character with no ANSI byte is
    // written as "0".
    if (code >= 16) out.push_back(kHex[code >> 4]);
    out.push_back(kHex[code & 0xF]);
  }
  // The whole string is reversed, digits included: "AB" gives "4142", which becomes "2414".
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace RPTMain

}  // namespace pelmar::toolkit
