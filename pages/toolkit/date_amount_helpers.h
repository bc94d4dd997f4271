#pragma once
// Date, amount and text helpers shared by the cover-note, amendment, proposal, quotation, print
// and report components: cover periods, the effective time of a cover note, year counts, sums of
// premium amounts, fixed-width print fields and the encoding of report parameters.
//
// Dates may be passed as date values or as date texts the legacy date conversion accepts; a text
// that is no date raises a type mismatch (13). The server's date comes from
// modStdUI::GetCurrentDateTime (the local clock when the server gives none).
#include <cstdint>
#include <vector>

#include "platform/automation/ustring.h"
#include "platform/automation/variant.h"

namespace pelmar::toolkit::modPrintFunc {

// The last day of a one-year cover: the same calendar date a year on, less one day; a start on
// 29 February ends on 28 February.
double GetOneYearExpiryDate(const Variant& startDate);
// The expiry date when it lies after the start and before six months less a day from it (six
// months exactly from a 29 February start); otherwise that limit.
double LimitExpiryToSixMonths(const Variant& startDate, const Variant& expiryDate);
// The end is on or before the one-year expiry date of the start.
bool IsWithinOneYear(const Variant& startDate, const Variant& endDate);
// The end is on or after the start plus one year less one day (no 29 February rule here).
bool IsAtLeastOneYear(const Variant& startDate, const Variant& endDate);

// "" when a or b is ""; else a + b (+ c when c is not "") in currency, two decimals with the
// thousands grouping. A text that is no number raises a type mismatch.
BStr SumAmounts(const BStr& a, const BStr& b, const BStr& c = BStr());

// The text followed by blanks up to width characters; a longer text raises error 5.
BStr PadRight(BStrView text, std::uint8_t width);
// Blanks in front of the text up to width characters; a longer text raises error 5.
BStr AlignRight(BStrView text, std::uint8_t width);

// The printer-text primitives (ESC/P printers).
// The fill character repeated up to width, then the text; a text as long as the width or longer
// comes back whole (an amount never loses digits on a printed form).
BStr PadLeftWith(BStrView text, char16_t fillChar, std::int32_t width);
// Exactly width characters: the text padded with blanks on the right, or its first width
// characters; the argument itself becomes the result as well.
BStr FitToWidth(BStr& text, std::int32_t width);
// count blanks; a negative count raises error 5.
BStr Spaces(std::int32_t count);
// count times CR LF.
BStr LineBreaks(std::int32_t count);
// count times ESC "J", the character of code n, CR: a fine feed of n/216 inch and a carriage return.
BStr PaperFeeds(std::int32_t n, std::int32_t count);
// ESC "-" 1, count blanks, ESC "-" 0: an underlined blank field.
BStr UnderlinedBlank(std::int32_t count);
// count TAB characters ("" for 0 or less).
BStr Tabs(std::int32_t count);
// One labelled item of a printed form: the item number ("n." and three blanks for 1 to 9, two
// from 10; three blanks for 0), the label and blanks up to labelWidth (counted on the label
// without its outer blanks), ":", two blanks and the value. Item 1 of width 16 puts the value in
// column 25.
BStr LabelValueLine(std::int32_t number, const BStr& label, std::int32_t labelWidth, const BStr& value);
// The text broken into lines of at most width characters at its single blanks (CR LF counts as a
// blank); a word longer than width stands alone, uncut; "" gives one empty line.
std::vector<BStr> WrapWords(const BStr& text, std::int32_t width);
// Where a printed row ends, in characters from the paper's left edge, for the pitch a printer text
// selects on the form's 8-inch line: 10 characters to the inch (character 18), 12 (ESC "M") and
// condensed (character 15). A row that runs past it is wrapped by the printer and pushes every
// later row one line down.
inline constexpr std::int32_t kPicaRowEnd = 80;
inline constexpr std::int32_t kEliteRowEnd = 96;
inline constexpr std::int32_t kCondensedRowEnd = 137;
// The head of a value that fits in `room` characters: the text itself when it fits; else cut at
// the last blank that leaves at most `room` characters, or at `room` when the first word alone is
// longer (a word is cut only when it has no boundary to cut at); blanks at the cut are dropped.
// `rest`, when given, receives what was not taken, without its leading blanks. No room takes
// nothing.
BStr TakeWords(BStrView text, std::int32_t room, BStr* rest = nullptr);
// The list, extended with empty entries so that index n exists.
std::vector<BStr> EnsureUpperBound(std::vector<BStr> list, std::size_t n);

}  // namespace pelmar::toolkit::modPrintFunc

namespace pelmar::toolkit::modStdFunc {

// The time format of the cover note.
inline constexpr std::u16string_view kCoverNoteTimeFormat = u"hh:mm:ss AMPM";

// The time of day a cover starting on that date starts at: the server's current time when the day
// is today or earlier, else 00:01:00. A date value holding only the time.
double GetEffectiveTime(const Variant& effectiveDate);

}  // namespace pelmar::toolkit::modStdFunc

namespace pelmar::toolkit::modCoverNote {

// What the toolkit reads of the cover-note entry state of its component.
class EntryStateView {
 public:
  virtual ~EntryStateView() = default;
  virtual BStr InsuredName() const = 0;
};

// Calendar years from the date to the server's current date; 0 for "".
std::int32_t GetYearsSince(const BStr& dateText);
// The insured's name held in the entry state, unchanged.
BStr GetInsuredName(const EntryStateView& entry);

}  // namespace pelmar::toolkit::modCoverNote

namespace pelmar::toolkit::modStdUI {

// The server's year minus the year of the date, as decimal text; "" or no date raises 13.
BStr GetYearsSince(const BStr& dateText);
// Year of date 2 minus year of date 1; 26 when either is "" (an unknown date), 0 when either is
// Null.
std::int16_t GetYearsBetween(const Variant& date1, const Variant& date2);
// True when either text is "" or the first is no date; otherwise whether the date's year is not
// before the year given.
bool IsYearNotBefore(const BStr& dateText, const BStr& yearText);

}  // namespace pelmar::toolkit::modStdUI

namespace pelmar::toolkit::RPTMain {

// Each character's ANSI code in upper-case hexadecimal without leading zeros, the whole then
// reversed ("AB" gives "2414"). Texts longer than 32,767 characters raise an overflow (6).
BStr EncodeParameter(BStrView text);

}  // namespace pelmar::toolkit::RPTMain
