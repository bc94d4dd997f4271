#pragma once
// Date texts of the client library: day, English month abbreviation and four-digit year,
// optionally followed by a 12-hour time, and zero-padded counters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pelmar::client {

// Forms of FormatDateString.
enum DateTextKind : std::uint32_t {
  kDateTimeText = 0,       // "%d-%b-%Y %I:%M:%S %p"  05-Mar-2004 02:07:09 PM
  kDateText = 1,           // "%d-%b-%Y"              05-Mar-2004
  kNumericDateTimeText = 2,  // "%d-%m-%Y %I:%M:%S %p"  05-03-2004 02:07:09 PM
  kNumericDateText = 3,    // "%d-%m-%Y"              05-03-2004
  kTimeText = 4,           // "%I:%M:%S %p"           02:07:09 PM
  kDateOrDateTimeText = 5, // kDateText when the input holds no ":", else kDateTimeText
};

// A formatted date text holds at most this many characters.
inline constexpr std::size_t kMaxDateTextLength = 31;

// Reads an ANSI date text (up to its first NUL) as the runtime's date conversion does and writes
// it in the given form. Raises DISP_E_TYPEMISMATCH for a text that is no date, E_INVALIDARG for a
// kind above 5.
std::u16string FormatDateString(std::string_view text, std::uint32_t kind);

// What FormatDateString gives for the text the runtime's CStr makes of a date value, with
// kDateOrDateTimeText: the date alone when the value has no time of day, else date and time.
std::u16string FormatDateValue(double date);

// The current local time of the runtime's clock in the form "%d-%b-%Y %I:%M:%S %p".
std::u16string GetNowString();

// The decimal text of a counter never exceeds this many characters.
inline constexpr std::size_t kMaxPadNumberDigits = 7;

// Writes value into buffer as decimal text, right-aligned with "0" in front to width characters
// (a longer text is written as it is). A value that reaches 10 to the power width, or whose text
// would exceed 7 characters, starts again at 1; the caller's variable changes too. Gives buffer.
std::string& PadNumber(std::string& buffer, std::int32_t& value, std::int32_t width);

}  // namespace pelmar::client
