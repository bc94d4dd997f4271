#include "platform/db/dates.h"

#include <array>
#include <cstdio>

#include "platform/automation/oledate.h"

namespace pelmar::db {

namespace {

void PutDigits(char* at, int value, int count) {
  for (int i = count - 1; i >= 0; --i) {
    at[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

std::string CanonicalDateText(double oleDate) {
  // Rows written one after another carry the same few dates (the time stamp of a run, the
  // cover period): the last texts made on this thread are kept.
  struct Made {
    double date = 0;
    std::string text;
  };
  constexpr std::size_t kKept = 4;
  thread_local std::array<Made, kKept> made;
  thread_local std::size_t next = 0;
  for (const Made& m : made) {
    if (!m.text.empty() && m.date == oleDate) return m.text;
  }
  const DateParts p = SplitOleDate(oleDate);
  if (p.year >= 0 && p.year <= 9999) {
    // The usual case without the formatting machinery: every part fits its width.
    std::string text("0000-00-00 00:00:00");
    PutDigits(&text[0], p.year, 4);
    PutDigits(&text[5], p.month, 2);
    PutDigits(&text[8], p.day, 2);
    PutDigits(&text[11], p.hour, 2);
    PutDigits(&text[14], p.minute, 2);
    PutDigits(&text[17], p.second, 2);
    made[next] = Made{oleDate, text};
    next = (next + 1) % kKept;
    return text;
  }
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute, p.second);
  return buf;
}

std::optional<double> ParseCanonicalDate(std::string_view text) {
  auto digits = [&](size_t pos, size_t count, int& value) {
    if (pos + count > text.size()) return false;
    value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      value = value * 10 + (text[i] - '0');
    }
    return true;
  };
  int y, mo, d, h = 0, mi = 0, s = 0;
  if (!digits(0, 4, y) || text.size() < 10 || text[4] != '-' || !digits(5, 2, mo) || text[7] != '-' ||
      !digits(8, 2, d)) {
    return std::nullopt;
  }
  if (text.size() > 10) {
    if (text.size() < 19 || (text[10] != ' ' && text[10] != 'T') || !digits(11, 2, h) || text[13] != ':' ||
        !digits(14, 2, mi) || text[16] != ':' || !digits(17, 2, s)) {
      return std::nullopt;
    }
    // Fractions of a second (".000") are accepted and dropped.
    if (text.size() > 19 && text[19] != '.') return std::nullopt;
  }
  if (!IsValidDate(y, mo, d) || !IsValidTime(h, mi, s)) return std::nullopt;
  return MakeOleDate(y, mo, d, h, mi, s);
}

}  // namespace pelmar::db
