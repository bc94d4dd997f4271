/*
 * Locks and unlocks page input elements and checks typed values, postcodes, identity-card numbers,
 * phone numbers and e-mail addresses, showing its own message boxes and returning the verdict.
 * Value checks run the box's text through the shared Formatting object and write the possibly
 * rewritten value back into the box. On refusal they select the box before showing the message.
 * Procedures that take an element pointer guard it with a ReleaseOnExit, so the caller's pointer
 * is reset when the procedure returns or raises. The character lists for the NRIC and e-mail
 * checks come from system parameters 1060 and 1063, split by CharacterItems.
 */
#include "pages/toolkit/field_checks.h"

#include "pages/toolkit/shared_objects.h"

#include "client/message/message.h"
#include "client/uiutility/formatting.h"
#include "client/uiutility/validation.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/com.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::toolkit::modStdUI {

namespace {

// Releases the caller's element reference when the procedure ends, however it ends.
class ReleaseOnExit {
 public:
  // Keeps a reference to the caller's own pointer, so the destructor's reset empties the caller's
  // variable itself. This happens on a normal return and during unwinding after a raised error
  // alike.
  explicit ReleaseOnExit(dom::ElementPtr& element) : element_(element) {}
  ~ReleaseOnExit() { element_.reset(); }
  ReleaseOnExit(const ReleaseOnExit&) = delete;
  ReleaseOnExit& operator=(const ReleaseOnExit&) = delete;

 private:
  dom::ElementPtr& element_;
};

// An empty optional leaves that property as it is, while the background colour is always written.
// The guard is created before the null test, so a missing element still leaves the caller's
// variable reset before error 91 reaches the caller.
void SetState(dom::ElementPtr& element, std::optional<bool> readOnly, std::u16string_view background,
              std::optional<int> tabIndex, std::optional<bool> disabled) {
  ReleaseOnExit release(element);
  if (!element) RaiseError(91, {}, u"modStdUI");
  if (readOnly) element->SetReadOnly(*readOnly);
  element->SetStyle(u"backgroundColor", BStr(background));
  if (tabIndex) element->SetTabIndex(*tabIndex);
  if (disabled) element->SetDisabled(*disabled);
}

void ShowExclamation(BStrView text, BStrView title) {
  ui::MessageBox(ui::GetActiveWindow(), text, title, ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

void ShowInvalidData(BStrView text) { ShowExclamation(text, kInvalidDataTitle); }

void Check(HRESULT hr, std::u16string_view what) {
  if (Failed(hr)) ThrowHr(hr, BStr(what) + u" failed", u"modStdUI");
}

using ValueCheck = HRESULT (uiutility::IFormatting::*)(BStr&, BStr&, BStr&, uiutility::VariantBool&);

// The common road of the Formatting wrappers; title receives the check's title.
bool RunValueCheck(ToolkitState& state, dom::Element& box, ValueCheck check, BStr& title) {
  // The check takes the value by reference and may rewrite it, so the value is written back into
  // the box before the status is tested; a refused value therefore also shows in its rewritten
  // form.
  BStr value = box.Value();
  BStr message;
  uiutility::VariantBool status = uiutility::kVariantFalse;
  Check((SharedFormatting(state).*check)(value, message, title, status), u"Formatting check");
  box.SetValue(value);
  if (status == uiutility::kVariantFalse) {
    // The box is selected before the modal message box, so its text is already highlighted when
    // the user closes the message.
    box.Select();
    ShowExclamation(message, title);
    return false;
  }
  return true;
}

// Shows catalogue message 2310003 for an identity-card number of the given kind ("Old"/"New").
void ShowIcMessage(BStrView kind, BStrView sample) {
  // A new catalogue object is created for each message; when it has no IMessage interface,
  // E_NOINTERFACE is raised instead of showing nothing.
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  if (!message) ThrowHr(E_NOINTERFACE, u"The message catalogue has no IMessage", u"modStdUI");
  std::int32_t pressed = 0;
  message->MessageBox(kInvalidIcMessage, kInvalidIcTitle, kind, sample, u"", u"", u"", pressed);
}

bool IsNoNumberWord(BStrView text) {
  // Only these exact, case-sensitive spellings count: "Nil" or "N/A" are not treated as no-number
  // words.
  return text == u"nil" || text == u"NIL" || text == u"na" || text == u"NA" || text == u"-";
}

bool AllDigits(BStrView text) {
  // Returns false at the first non-digit, and the final test makes the empty text false as well.
  for (char16_t c : text)
    if (c < u'0' || c > u'9') return false;
  return !text.empty();
}

// "dd-mm-yy" of the first six characters yymmdd.
BStr BirthDateText(BStrView number) {
  // Reorders the first six characters yymmdd into day, month and year: "800111" gives "11-01-80".
  return BStr(number.substr(4, 2)) + u"-" + BStr(number.substr(2, 2)) + u"-" + BStr(number.substr(0, 2));
}

// The date test of the legacy runtime: day before month, or the other way round.
bool PassesDateTest(const BStr& text) { return vb::IsDate(Variant(text)); }

// The character list of a system parameter of the component.
std::vector<BStr> CharacterList(ToolkitState& state, std::int32_t parameter) {
  // Reads the system parameter afresh on each call, then splits it as CharacterItems does.
  return CharacterItems(GetSysParameterValue(state, parameter));
}

}  // namespace

// ---- element state ----

void DisableField(dom::ElementPtr& element) { SetState(element, true, u"buttonface", -1, true); }
// Tab index 1 puts the field back into the tab order, and the empty colour clears the inline
// "buttonface" set by the locking calls.
void EnableField(dom::ElementPtr& element) { SetState(element, false, u"", 1, false); }
void SetFieldReadOnly(dom::ElementPtr& element) { SetState(element, true, u"buttonface", -1, std::nullopt); }
void DisableFieldKeepTabIndex(dom::ElementPtr& element) {
  SetState(element, true, u"buttonface", std::nullopt, true);
}
// The second argument is accepted and never read.
void EnableFieldKeepTabIndex(dom::ElementPtr& element, const Variant& /*ignored*/) {
  SetState(element, false, u"", std::nullopt, false);
}

// ---- typed values ----

bool HasText(BStrView text) { return !vb::Trim(text).empty(); }

bool CheckCurrencyField(ToolkitState& state, dom::ElementPtr& textBox) {
  ReleaseOnExit release(textBox);
  if (!textBox) RaiseError(91, {}, u"CheckCurrencyField");
  BStr title;
  return RunValueCheck(state, *textBox, &uiutility::IFormatting::CheckIsCurrency, title);
}

bool CheckPercentageField(ToolkitState& state, dom::ElementPtr& textBox) {
  ReleaseOnExit release(textBox);
  if (!textBox) RaiseError(91, {}, u"CheckPercentageField");
  BStr title;
  return RunValueCheck(state, *textBox, &uiutility::IFormatting::CheckIsPercentage, title);
}

bool CheckYearField(ToolkitState& state, dom::ElementPtr& textBox) {
  ReleaseOnExit release(textBox);
  if (!textBox) RaiseError(91, {}, u"CheckYearField");
  BStr title;
  bool result = RunValueCheck(state, *textBox, &uiutility::IFormatting::CheckIsYear, title);

  // The current year is the first four characters of the local clock's date in YYYYMMDD form.
  const BStr currentYear = vb::Left(vb::Format(Variant::Date(vb::Now()), u"YYYYMMDD"), 4);
  // Reads the value that the Formatting check wrote back into the box.
  const double year = vb::CDbl(Variant(textBox->Value()));  // a type mismatch for no number
  // This test runs even when the Formatting check has already refused the value, so one value can
  // bring two messages. "1900" fails here, as does any year after the current one.
  if (year <= 1900 || year > vb::CDbl(Variant(currentYear))) {
    result = false;
    textBox->Select();
    ShowExclamation(u"Year Made must be more than 1900 and less or equal to " + currentYear, title);
  }
  return result;
}

std::int32_t CheckCoverNoteNumberField(ToolkitState& state, dom::ElementPtr& textBox) {
  ReleaseOnExit release(textBox);
  if (!textBox) RaiseError(91, {}, u"CheckCoverNoteNumberField");
  const BStr value = textBox->Value();
  BStr message, title;
  std::int32_t status = 0;
  // The status is a plain integer here because the check has more than two outcomes.
  Check(SharedFormatting(state).CheckIsCoverNoteNumber(value, message, title, status), u"CheckIsCoverNoteNumber");
  textBox->SetValue(value);
  // An empty number comes back as -1 without a message: there is nothing to show.
  if (status != 0 && !message.empty()) ShowExclamation(message, title);
  return status;
}

BStr CheckExtSumInsured(ToolkitState& state, Currency amount) {
  BStr message;
  Check(SharedValidation(state).CheckExtSumInsured(amount, message), u"CheckExtSumInsured");
  return message;
}

// ---- postcodes ----

bool DoPostCodeValidation(ToolkitState& state, BStr& postcode, BStr& town, BStr& stateCode) {
  BStr message, title;
  uiutility::VariantBool status = uiutility::kVariantFalse;
  // The check may empty or rewrite the postcode in place, which is why the emptiness test comes
  // after it: a postcode the check clears is accepted without a look-up.
  Check(SharedFormatting(state).CheckIsNumericCode(postcode, message, title, status), u"CheckIsNumericCode");
  if (postcode.empty()) return true;
  if (status == uiutility::kVariantFalse) {
    ShowInvalidData(message);
    return false;
  }
  // A postcode of all zeros, or of any length other than five characters, is refused with a fixed
  // message before the server is asked.
  if (vb::Trim(postcode) == u"00000" || postcode.size() != 5) {
    ShowInvalidData(u"Invalid postcode");
    return false;
  }
  GetCityAndState(postcode, town, stateCode);
  return true;
}

void GetCityAndState(const BStr& postcode, BStr& town, BStr& stateCode) {
  try {
    BStr result;
    // The answer holds the town and the state code separated by FieldSeparator; an empty answer
    // leaves both fields untouched.
    CallClientProxy(u"DazoRodazaded.Find.FindPostCodeDetails", postcode, result);
    if (result.empty()) return;
    std::vector<BStr> fields = modStdFunc::Split(result, modStdFunc::FieldSeparator());
    town = fields.at(0);
    stateCode = fields.at(1);
  } catch (...) {
    // A postcode the server cannot place leaves the fields as the user typed them.
  }
}

// ---- identity cards ----

BStr CheckOldIC(BStrView number) {
  BStr text = vb::Trim(number);
  if (IsNoNumberWord(text)) return u"-";
  // Eight characters or fewer pass as they are, with no test of the characters themselves:
  // "A1234567" is returned unchanged.
  if (text.size() < 9) return text;
  ShowIcMessage(u"Old", kSampleOldIc);
  return u"0";
}

BStr CheckNewIC(BStrView number, bool showMessage) {
  try {
    BStr text = vb::Trim(number);
    if (IsNoNumberWord(text)) return u"-";
    // Twelve digits whose first six form a date gain the dashes: "800111011123" gives
    // "800111-01-1123".
    if (text.size() == 12 && AllDigits(text)) {
      if (PassesDateTest(BirthDateText(text)))
        return text.substr(0, 6) + u"-" + text.substr(6, 2) + u"-" + text.substr(8, 4);
    } else if (text.size() == 14) {
      // A fourteen-character number needs dashes at positions 6 and 9 (counted from zero) and
      // digits everywhere else, and is then returned unchanged.
      if (PassesDateTest(BirthDateText(text)) && text[6] == u'-' && text[9] == u'-' &&
          AllDigits(text.substr(0, 6) + text.substr(7, 2) + text.substr(10, 4)))
        return text;
    } else if (text.empty()) {
      return text;
    }
    if (showMessage) ShowIcMessage(u"New", kSampleNewIc);
    return u"0";
  } catch (...) {
    // Any error raised while testing yields "0" and shows no message.
    return u"0";
  }
}

BStr GetDOBFromNewIC(BStrView number, bool showMessage) {
  // Only the dashed fourteen-character form is read; twelve bare digits give "" and no message.
  if (number.size() != 14) return u"";
  const BStr day = BStr(number.substr(4, 2));
  const BStr month = BStr(number.substr(2, 2));
  const BStr year = BStr(number.substr(0, 2));
  BStr date = day + u"-" + month + u"-" + year;
  if (PassesDateTest(date)) {
    // A two-digit year the century window puts after this year is a birth year of the 1900s.
    if (vb::Year(vb::CDate(Variant(date))) > vb::Year(vb::Today())) date = day + u"-" + month + u"-19" + year;
    // The month must be digits below 13 because the date test accepts day and month either way
    // round. "801301-01-1123" builds "01-13-80", which passes the date test read month first, and
    // month 13 then refuses it.
    if (AllDigits(month) && vb::CLng(Variant(month)) < 13) return date;
  }
  if (showMessage) ShowIcMessage(u"New", kSampleNewIc);
  return u"";
}

BStr RemoveExtraDashes(BStrView text) {
  // A single character comes back unchanged, so a lone "-" survives.
  if (text.size() <= 1) return BStr(text);
  BStr out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A dash is kept only after a character that is no dash, and never at position 0: "--12--3"
    // gives "12-3".
    if (text[i] != u'-' || (i > 0 && text[i - 1] != u'-')) out.push_back(text[i]);
  }
  return out;
}

bool IsVSeriesNumber(BStrView text) {
  return text.size() == 8 && text[0] == u'V' && AllDigits(text.substr(1));
}

std::vector<BStr> CharacterItems(const BStr& parameterValue) {
  std::vector<BStr> items = modStdFunc::Split(parameterValue, modStdFunc::ListSeparator());
  // The "," is replaced by ";" after the split, so a list can carry ";" itself by writing it as
  // ",".
  for (BStr& item : items) item = vb::Replace(item, u",", u";");
  return items;
}

BStr ListedCharacters(BStrView text, const std::vector<BStr>& items) {
  BStr found;
  for (char16_t c : text) {
    for (const BStr& item : items) {
      // Only one-character items count. The outer loop runs over the text, so a character found
      // twice is reported twice: "1#2#" with the item "#" gives "#, #".
      if (item.size() == 1 && item[0] == c) {
        if (!found.empty()) found += u", ";
        found += item;
      }
    }
  }
  return found;
}

bool IsNewIcNumber(BStrView text) {
  const BStr t = vb::Trim(text);
  if (t.empty() || IsNoNumberWord(t)) return false;
  // Here IsNumeric decides, not the digit test of CheckNewIC, and no date is checked.
  if (t.size() == 12) return vb::IsNumeric(Variant(t));
  if (t.size() == 14 && t[6] == u'-' && t[9] == u'-')
    return vb::IsNumeric(Variant(t.substr(0, 6) + t.substr(7, 2) + t.substr(10, 4)));
  return false;
}

bool IsOldIcNumber(BStrView text) {
  const BStr t = vb::Trim(text);
  return !t.empty() && !IsNoNumberWord(t) && t.size() < 9;
}

bool CheckInvalidNRIC(ToolkitState& state, BStrView number) {
  // The message names every listed character found, in the order of the number.
  const BStr found = ListedCharacters(number, CharacterList(state, 1060));
  if (found.empty()) return false;
  ShowInvalidData(found + u" character(s) invalid for NRIC");
  return true;
}

// ---- phone and e-mail ----

bool CheckInvalidPhone(ToolkitState& state, BStrView number, const std::vector<BStr>& prefixes) {
  // The length is taken on the untrimmed number, before any other test.
  if (number.size() < 9 || number.size() > 11) {
    ShowInvalidData(u"Invalid phone number!");
    return true;
  }
  BStr copy(number);
  BStr message, title;
  uiutility::VariantBool status = uiutility::kVariantFalse;
  Check(SharedFormatting(state).CheckIsNumericCode(copy, message, title, status), u"CheckIsNumericCode");
  // A number that the check empties, such as one of blanks only, counts as invalid without any
  // message.
  if (copy.empty()) return true;
  if (status == uiutility::kVariantFalse) {
    // The check's message speaks of "Value", and is reworded for the user.
    ShowInvalidData(vb::Replace(message, u"Value", u"Phone number"));
    return true;
  }
  const BStr prefix = vb::Left(number, 3);
  for (const BStr& record : prefixes) {
    // Field 0 of a record is its text up to U+FFFE, or the whole record when it has no U+FFFE;
    // "0123456789" matches a record whose field 0 is "012".
    if (BStr(record.substr(0, record.find(u'\uFFFE'))) == prefix) return false;
  }
  ShowInvalidData(
      u"Invalid phone number prefix!\r\ne.g. : 003 for House and Business Phone, 012 for Mobile Phone");
  return true;
}

bool CheckInvalidEmail(ToolkitState& state, BStrView address) {
  // An empty address has no first character to refuse.
  if (address.empty()) return false;
  const BStr first = vb::Left(address, 1);
  // Each item is compared whole with the first character, so an item longer than one character
  // never matches.
  for (const BStr& item : CharacterList(state, 1063)) {
    if (item == first) {
      ShowInvalidData(first + u" is invalid first character for email");
      return true;
    }
  }
  return false;
}

}  // namespace pelmar::toolkit::modStdUI
