/*
 * Helps place text into SQL: quoting doubles apostrophes, and the checks accept only simple names
 * and values.
 */
#include "pages/toolkit/sql_text.h"

#include "platform/automation/vb.h"

namespace pelmar::toolkit {

BStr QuoteSql(BStrView text) { return vb::Replace(text, u"'", u"''"); }

BStr SqlLiteral(BStrView text) { return BStr(u"'").append(QuoteSql(text)).append(u"'"); }

// Only ASCII letters count. For example, "_tbl2" passes, while "2tbl" and "tbl-x" fail.
bool IsSqlIdentifier(BStrView text) {
  if (text.empty() || text.size() > 128) return false;
  auto letter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; };
  if (!letter(text[0])) return false;
  for (char16_t c : text)
    if (!letter(c) && !(c >= u'0' && c <= u'9')) return false;
  return true;
}

// For example, "'O''Neil'" passes and "'O'Neil'" fails. A lone "'" is too short for a literal, so
// it is checked as a number and fails.
bool IsSqlValue(BStrView text) {
  if (text.size() >= 2 && text.front() == u'\'' && text.back() == u'\'') {
    // One literal: every apostrophe inside comes doubled.
    BStrView inner = text.substr(1, text.size() - 2);
    for (std::size_t i = 0; i < inner.size(); ++i) {
      if (inner[i] != u'\'') continue;
      if (i + 1 >= inner.size() || inner[i + 1] != u'\'') return false;
      ++i;
    }
    return true;
  }
  // A plain number: optional sign, digits, optional decimals.
  std::size_t i = 0;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  std::size_t digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= u'0' && text[i] <= u'9') ++digits;
    else if (text[i] == u'.' && !point) point = true;
    else return false;
  }
  // A sign or point alone fails, so "-" and "." fail, while "5." and ".5" pass.
  return digits > 0;
}

}  // namespace pelmar::toolkit
