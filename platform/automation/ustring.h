#pragma once
// Automation strings: UTF-16 text as COM callers see it. Lengths and positions count UTF-16 units.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelmar {

using BStr = std::u16string;
using BStrView = std::u16string_view;
// A string where a null string differs from an empty one.
using NullableBStr = std::optional<std::u16string>;

// UTF-8 <-> UTF-16 for source literals, logs and test output (never for the ANSI code page).
std::u16string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::u16string_view text);

// The text up to its first NUL character, as the C-string view of a BSTR sees it.
std::u16string_view UpToNul(std::u16string_view text);

// Case folding of the pinned locale (ASCII and Latin-1 letters).
char16_t FoldCase(char16_t c);
char16_t UpperChar(char16_t c);
char16_t LowerChar(char16_t c);
std::u16string ToUpper(std::u16string_view text);
std::u16string ToLower(std::u16string_view text);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
int CompareNoCase(std::u16string_view a, std::u16string_view b);

struct LessNoCase {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const { return CompareNoCase(a, b) < 0; }
};

// Splits at every occurrence of a non-empty separator (VB Split semantics: "" gives one empty item).
std::vector<std::u16string> SplitText(std::u16string_view text, std::u16string_view separator);
std::u16string JoinText(const std::vector<std::u16string>& items, std::u16string_view separator);

// ASCII decimal text of an integer, as UTF-16.
std::u16string ToText(long long value);

}  // namespace pelmar
