/*
 * Text helpers for UTF-16 strings: conversion to and from UTF-8, case mapping that covers ASCII
 * and the Latin-1 letters, case-insensitive comparison, splitting, joining and integer-to-text
 * conversion. Case mapping is plain arithmetic on code units with no table, and CompareNoCase and
 * EqualsNoCase build on FoldCase, which is LowerChar.
 */
#include "platform/automation/ustring.h"

namespace pelmar {

// The lead byte gives the sequence length and its payload bits, and each continuation byte adds
// six bits. A bad lead byte or a bad continuation byte gives U+FFFD and a restart at the next
// byte. A sequence cut off at the end of the input gives one U+FFFD and ends the conversion.
std::u16string FromUtf8(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    size_t len;
    if (c < 0x80) { cp = c; len = 1; }
    else if ((c >> 5) == 0x6) { cp = c & 0x1F; len = 2; }
    else if ((c >> 4) == 0xE) { cp = c & 0x0F; len = 3; }
    else if ((c >> 3) == 0x1E) { cp = c & 0x07; len = 4; }
    else { out.push_back(0xFFFD); ++i; continue; }
    if (i + len > s.size()) { out.push_back(0xFFFD); break; }
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 0x2) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) { out.push_back(0xFFFD); ++i; continue; }
    i += len;
    // A code point above the BMP becomes a surrogate pair. For U+1F600, 0xF600 splits into
    // 0xD800+0x3D and 0xDC00+0x200.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    // Only a high surrogate followed by a low one is joined into one code point. Any other
    // surrogate is encoded as a three-byte form of its own value.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::u16string_view UpToNul(std::u16string_view text) {
  auto pos = text.find(u'\0');
  return pos == std::u16string_view::npos ? text : text.substr(0, pos);
}

// a-z and Latin-1 à to þ move down by 32, skipping ÷ (0xF7). ÿ maps to U+0178, outside Latin-1,
// and ß (0xDF) stays as it is.
char16_t UpperChar(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<char16_t>(c - 32);
  if (c == 0xFF) return 0x178;
  return c;
}

// This mirrors UpperChar: A-Z and À to Þ except × (0xD7) move up by 32, and U+0178 maps back to ÿ.
char16_t LowerChar(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
  if (c == 0x178) return 0xFF;
  return c;
}

char16_t FoldCase(char16_t c) { return LowerChar(c); }

std::u16string ToUpper(std::u16string_view text) {
  std::u16string out(text);
  for (auto& c : out) c = UpperChar(c);
  return out;
}

std::u16string ToLower(std::u16string_view text) {
  std::u16string out(text);
  for (auto& c : out) c = LowerChar(c);
  return out;
}

// Returns -1, 0 or 1 by the first code unit that differs after folding. When one text is a prefix
// of the other, the shorter one sorts first.
int CompareNoCase(std::u16string_view a, std::u16string_view b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t x = a[i], y = b[i];
    if (x == y) continue;
    // ASCII folds by itself; everything else goes through the locale's table.
    if (x < 0x80 && y < 0x80) {
      if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
      if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y + 32);
    } else {
      x = FoldCase(x);
      y = FoldCase(y);
    }
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  // The length test only gives a quick answer, since CompareNoCase already returns nonzero for
  // texts of different lengths.
  return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

// An empty separator gives the whole text as one item. Adjacent separators give empty items, so
// "a;;b" splits into "a", "" and "b", and an empty text gives one empty item.
std::vector<std::u16string> SplitText(std::u16string_view text, std::u16string_view sep) {
  std::vector<std::u16string> out;
  if (sep.empty()) {
    out.emplace_back(text);
    return out;
  }
  size_t start = 0;
  for (;;) {
    size_t pos = text.find(sep, start);
    if (pos == std::u16string_view::npos) {
      out.emplace_back(text.substr(start));
      return out;
    }
    out.emplace_back(text.substr(start, pos - start));
    start = pos + sep.size();
  }
}

std::u16string JoinText(const std::vector<std::u16string>& items, std::u16string_view sep) {
  std::u16string out;
  // Reserves the exact length: one separator fewer than the items, plus the length of every item.
  std::size_t size = items.empty() ? 0 : sep.size() * (items.size() - 1);
  for (const auto& item : items) size += item.size();
  out.reserve(size);
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out.append(sep);
    out.append(items[i]);
  }
  return out;
}

// to_string yields only ASCII digits and '-', so widening each char gives the same text in UTF-16.
std::u16string ToText(long long value) {
  std::string s = std::to_string(value);
  return std::u16string(s.begin(), s.end());
}

}  // namespace pelmar
