#pragma once
// modStdUI, element state and field checks: locking and unlocking input elements, the checks of
// typed values through the component's Formatting and Validation objects, identity-card numbers,
// postcodes, phone numbers and e-mail addresses. The checks show their own messages (exclamation
// icon, title "Invalid Data"; identity cards: catalogue message 2310003, title "Invalid IC Number")
// and return the verdict.
//
// Every procedure that takes an element releases it: the caller's variable is empty afterwards,
// also when an error is raised.
//
// Server operation used:
//   "DazoRodazaded.Find.FindPostCodeDetails" postcode   town U+FFFE state code
#include <cstdint>
#include <vector>

#include "pages/toolkit/toolkit_state.h"
#include "platform/automation/currency.h"
#include "platform/automation/ustring.h"
#include "platform/dom/dom.h"

namespace pelmar::toolkit::modStdUI {

inline constexpr std::u16string_view kInvalidDataTitle = u"Invalid Data";
inline constexpr std::u16string_view kInvalidIcTitle = u"Invalid IC Number";
inline constexpr std::int32_t kInvalidIcMessage = 2310003;
// The sample number shown with a wrong new-format identity-card number.
inline constexpr std::u16string_view kSampleNewIc = u"800111-01-1123";
inline constexpr std::u16string_view kSampleOldIc = u"A1234567";

// ---- element state ----
// ReadOnly, backgroundColor "buttonface"/"", TabIndex -1/1 and disabled, as each name says.
void DisableField(dom::ElementPtr& element);
void EnableField(dom::ElementPtr& element);
void SetFieldReadOnly(dom::ElementPtr& element);           // disabled left as it is
void DisableFieldKeepTabIndex(dom::ElementPtr& element);
void EnableFieldKeepTabIndex(dom::ElementPtr& element, const Variant& ignored = Variant());

// ---- typed values ----
// True when the text without leading and trailing blanks is not "".
bool HasText(BStrView text);
// Rewrite the box's value through the Formatting check; on failure select the box's text and show
// the check's message under its title. Errors are raised again unchanged.
bool CheckCurrencyField(ToolkitState& state, dom::ElementPtr& textBox);
bool CheckPercentageField(ToolkitState& state, dom::ElementPtr& textBox);
// Also requires a year above 1900 and not after the current year; a value that is no number
// raises a type mismatch.
bool CheckYearField(ToolkitState& state, dom::ElementPtr& textBox);
// 0 accepted, 1 unknown series, 2 wrong format; a message for any other than 0.
std::int32_t CheckCoverNoteNumberField(ToolkitState& state, dom::ElementPtr& textBox);
// The message of the extended-cover sum-insured rule, "" when the amount is accepted.
BStr CheckExtSumInsured(ToolkitState& state, Currency amount);

// ---- postcodes ----
// "" is accepted and fills nothing; otherwise a five-digit code other than "00000" fills town and
// state from the server. Errors reach the caller.
bool DoPostCodeValidation(ToolkitState& state, BStr& postcode, BStr& town, BStr& stateCode);
// Town and state code of a postcode from the server; nothing changes when the server has none.
// Never raises.
void GetCityAndState(const BStr& postcode, BStr& town, BStr& stateCode);

// ---- identity cards ----
// "-" for "nil", "NIL", "na", "NA" and "-"; the trimmed text when shorter than 9 characters;
// else "0" after the message.
BStr CheckOldIC(BStrView number);
// The dashed form yymmdd-nn-nnnn of a valid new-format number (12 digits or already dashed), "-"
// for the no-number words, "" for "", else "0" (after the message when asked).
BStr CheckNewIC(BStrView number, bool showMessage);
// The birth date "dd-mm-yy" (or "dd-mm-19yy" for a year after this one) of a dashed number; "".
BStr GetDOBFromNewIC(BStrView number, bool showMessage);
// Leading dashes dropped, runs of dashes shrunk to one.
BStr RemoveExtraDashes(BStrView text);
// "V" followed by exactly seven digits.
bool IsVSeriesNumber(BStrView text);
// The text tests of identity-card numbers, on the trimmed text ("", "nil", "NIL", "na", "NA" and
// "-" pass neither). New format: twelve characters that read as a number, or fourteen with "-" at
// positions 7 and 10 and the other twelve reading as a number. Old format: fewer than nine.
bool IsNewIcNumber(BStrView text);
bool IsOldIcNumber(BStrView text);
// True (after a message) when the number holds a character listed in system parameter 1060.
bool CheckInvalidNRIC(ToolkitState& state, BStrView number);
// The items of a system parameter's ";"-list of characters, "," standing for ";".
std::vector<BStr> CharacterItems(const BStr& parameterValue);
// The characters of the text that the list holds as one-character items, joined by ", " in the
// order of the text (once per listed item); "" when there are none. The report of the NRIC checks.
BStr ListedCharacters(BStrView text, const std::vector<BStr>& items);

// ---- phone and e-mail ----
// True (after a message, except for a number of blanks) when the number is invalid: not 9 to 11
// characters, not numeric, or its first three characters are no prefix of the prefix records
// (field 0 of each record).
bool CheckInvalidPhone(ToolkitState& state, BStrView number, const std::vector<BStr>& prefixes);
// True (after a message) when the address starts with a character listed in system parameter 1063.
bool CheckInvalidEmail(ToolkitState& state, BStrView address);

}  // namespace pelmar::toolkit::modStdUI
