// ComFuncClass: identity-card, phone, e-mail, postcode and cover-note number checks.
#include "client/text/delimited.h"
#include "client/uiutility/formatting.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"
#include "services/common_functions/com_func.h"

namespace pelmar::services {

namespace {

using comfunc::kInvalidDataTitle;
using toolkit::modStdUI::CharacterItems;

}  // namespace

// Opens over whichever window is active at the moment of the call. The pressed button is not read,
// because the box offers only OK.
void ComFuncClass::ShowCheckMessage(const BStr& text, const BStr& title) {
  ui::MessageBox(ui::GetActiveWindow(), text, title, ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

bool ComFuncClass::CheckOldIC(const BStr& sOldIC) { return toolkit::modStdUI::IsOldIcNumber(sOldIC); }

// Text of zero or one character comes back unchanged. Longer text goes through RemoveExtraDashes.
BStr ComFuncClass::CheckIC(const BStr& sIC) {
  if (sIC.size() <= 1) return sIC;
  return toolkit::modStdUI::RemoveExtraDashes(sIC);
}

bool ComFuncClass::CheckNewIC(const BStr& sNRIC) { return toolkit::modStdUI::IsNewIcNumber(sNRIC); }

// CharacterItems splits system parameter 1060 into items, and ListedCharacters reports those found
// in the number. An empty report gives false. Otherwise the report is shown and the result is
// true, so true means the number was rejected.
Variant ComFuncClass::CheckInvalidNRIC(const BStr& strNRIC) {
  const BStr report = toolkit::modStdUI::ListedCharacters(strNRIC, CharacterItems(GetSysParameterValue(1060)));
  if (report.empty()) return Variant(false);
  ShowCheckMessage(report + u" character(s) invalid for NRIC", BStr(kInvalidDataTitle));
  return Variant(true);
}

// Only the first character is checked. It is compared with each item of system parameter 1063, and
// the first match shows its message and returns true. If nothing matches, the result is false.
Variant ComFuncClass::CheckInvalidEmail(const BStr& strEmail) {
  std::vector<BStr> items = CharacterItems(GetSysParameterValue(1063));
  BStr first = vb::Left(strEmail, 1);
  for (const BStr& item : items) {
    if (item == first) {
      ShowCheckMessage(item + u" is invalid first character for email", BStr(kInvalidDataTitle));
      return Variant(true);
    }
  }
  return Variant(false);
}

// True means rejected, and a message has normally been shown; false means accepted. The checks run
// in order: length, then digits, then the prefix list from the server.
bool ComFuncClass::CheckInvalidPhone(const BStr& PhoneNumber, bool bIsMobile) {
  // The length counts every character. A ten-character number passes, while eight or twelve
  // characters are rejected before any other step.
  if (PhoneNumber.size() < 9 || PhoneNumber.size() > 11) {
    ShowCheckMessage(u"Invalid phone number!", BStr(kInvalidDataTitle));
    return true;
  }
  // CheckIsNumericCode takes its text by reference, so it gets a copy. PhoneNumber itself stays
  // intact for the prefix step.
  BStr copy = PhoneNumber, msg, title;
  uiutility::VariantBool numeric = uiutility::kVariantFalse;
  HRESULT hr = SharedFormatter().CheckIsNumericCode(copy, msg, title, numeric);
  if (Failed(hr)) ThrowHr(hr);
  // If the check leaves the copy empty, the result is true with no message shown here.
  if (copy.empty()) return true;
  if (numeric == uiutility::kVariantFalse) {
    // The formatter's message has "Value" replaced by "Phone number", and the formatter's own
    // title is kept.
    ShowCheckMessage(vb::Replace(msg, u"Value", u"Phone number"), title);
    return true;
  }

  BStr prefixes;
  // The call's error number is not read. When no list comes back, no row matches and the prefix
  // message follows.
  toolkit::modStdUI::CallClientProxy(u"DazoRodazaded.Find.Browse", bIsMobile ? u"11" : u"10", prefixes);
  // The prefix is the first three characters, so "0123456789" gives "012". It is compared with the
  // first field of each row.
  BStr prefix = vb::Left(PhoneNumber, 3);
  for (const BStr& row : toolkit::modStdFunc::Split(prefixes, client::RecordSeparator)) {
    std::vector<BStr> fields = toolkit::modStdFunc::Split(row, client::FieldSeparator);
    if (!fields.empty() && fields[0] == prefix) return false;
  }
  ShowCheckMessage(u"Invalid phone number prefix\r\ne.g. : 003 for House and Business Phone, 012 for Mobile Phone",
                   BStr(kInvalidDataTitle));
  return true;
}

// Both outputs are cleared first, so text the caller passed in is never returned. The formatter's
// status is handed back as it is, and a failed HRESULT becomes an automation error.
std::int32_t ComFuncClass::CheckIsCoverNoteNum(const BStr& ValueToCheck, BStr& RetMsg, BStr& RetMsgTitle) {
  RetMsg.clear();
  RetMsgTitle.clear();
  std::int32_t status = 0;
  HRESULT hr = SharedFormatter().CheckIsCoverNoteNumber(ValueToCheck, RetMsg, RetMsgTitle, status);
  if (Failed(hr)) ThrowHr(hr);
  return status;
}

// PostCode goes by reference to the check, so whatever the check writes into it reaches the
// caller. The result is "True" or "False", town and state, joined by ParamSeparator; after a
// rejection, town and state are empty. If the check leaves the code empty, the result is an empty
// string with no message.
BStr ComFuncClass::DoPostCodeValidation(BStr& PostCode) {
  const BStr sep(client::ParamSeparator);
  BStr msg, title, town, state;
  uiutility::VariantBool numeric = uiutility::kVariantFalse;
  HRESULT hr = SharedFormatter().CheckIsNumericCode(PostCode, msg, title, numeric);
  if (Failed(hr)) ThrowHr(hr);
  if (PostCode.empty()) return BStr();
  bool flag = false;
  if (numeric == uiutility::kVariantFalse) {
    ShowCheckMessage(msg, BStr(kInvalidDataTitle));
  } else if (PostCode.size() != 5 || vb::Trim(PostCode) == u"00000") {
    ShowCheckMessage(u"Invalid postcode", BStr(kInvalidDataTitle));
  } else {
    GetCityAndState(PostCode, town, state);
    flag = true;
  }
  return BStr(flag ? u"True" : u"False") + sep + town + sep + state;
}

void ComFuncClass::GetCityAndState(const BStr& PostCode, BStr& City, BStr& State) {
  toolkit::modStdUI::GetCityAndState(PostCode, City, State);
}

}  // namespace pelmar::services
