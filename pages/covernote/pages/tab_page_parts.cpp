/*
 * Implements the small page helpers that the Vehicle and premium tabs share. They are message
 * boxes over the active window, catalogue messages through the Message component, lists filled
 * from field-separated records, caption and style changes, a ;-list test and amount formatting.
 * Each helper works on an element it looks up by id in the given document, and none of them keeps
 * state between calls.
 */
#include "pages/covernote/pages/tab_page_parts.h"

#include <cstring>

#include "client/message/message.h"
#include "pages/entry/page_access.h"
#include "pages/covernote/tab_state.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/com.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote::tabparts {

void ShowError(const ComError& error) { toolkit::modStdUI::ShowErrorMessage(error); }

int Box(BStrView text, BStrView title, std::uint32_t style) {
  return ui::MessageBox(ui::GetActiveWindow(), text, title, style);
}

void InvalidData(BStrView text) { Box(text, u"Invalid Data", ui::MB_OK | ui::MB_ICONEXCLAMATION); }

void CatalogueMessage(std::int32_t id, BStrView title, BStrView option1) {
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  // Raises error 429 when the Message component cannot be created.
  if (!message) RaiseError(429);
  std::int32_t pressed = 0;
  // The button the user pressed is read into a local variable and not returned to the caller.
  message->MessageBox(id, title, option1, u"", u"", u"", u"", pressed);
}

bool ConfirmRowRemoval() {
  return Box(u"This action will remove the highlighted row.\r\nDo you wish to proceed?", u"Remove row",
             ui::MB_YESNO | ui::MB_ICONEXCLAMATION) == ui::IDYES;
}

void FillFromRecords(const dom::DocumentPtr& page, BStrView id, const std::vector<BStr>& records) {
  dom::ElementPtr list = page::El(page, id);
  toolkit::modStdUI::FillSelectOptions(list, records, 0, 1, true, Variant(), false);
}

void FillFixedList(const dom::DocumentPtr& page, BStrView id, std::initializer_list<ListRow> rows) {
  std::vector<BStr> records;
  // Each row becomes value, field separator, text. This matches the value field 0 and text field 1
  // that FillFromRecords hands to FillSelectOptions.
  for (const ListRow& row : rows) records.push_back(BStr(row.value) + toolkit::modStdFunc::FieldSeparator() + row.text);
  FillFromRecords(page, id, records);
}

void FillPayModes(const dom::DocumentPtr& page, const BStr& paymentInformationFlag) {
  FillFixedList(page, u"cboPayMode", {{u"C", u"CASH"}, {u"Q", u"CHEQUE"}, {u"E", u"CREDITCARD"}, {u"O", u"OTHERS"}});
  // A flag that is no number is no 1.
  double flag = 0;
  // The flag is trimmed and parsed as a number, so " 1" or "1.0" make the caption mandatory while
  // "", "Y" or "2" leave it plain.
  bool one = vb::TryParseNumber(vb::Trim(paymentInformationFlag), flag) && flag == 1;
  SetLabelClass(page, u"lblPayMode", one);
}

void SetCursorHand(const dom::DocumentPtr& page, BStrView id) { page::El(page, id)->SetStyle(u"cursor", u"hand"); }

void SetLabelClass(const dom::DocumentPtr& page, BStrView id, bool mandatory) {
  page::El(page, id)->SetClassName(mandatory ? u"clsMandatoryLabel" : u"clsLabel");
}

void SetStyle(const dom::DocumentPtr& page, BStrView id, BStrView name, BStrView value) {
  page::El(page, id)->SetStyle(name, BStr(value));
}

bool InList(const BStr& list, const BStr& text) {
  // The list is split on the list separator without trimming, so an item " A" does not match the
  // text "A".
  for (const BStr& item : toolkit::modStdFunc::Split(list, toolkit::modStdFunc::ListSeparator()))
    if (item == text) return true;
  return false;
}

// Forwards to the cover-note module's amount format, so the tabs show amounts the same way the
// module does.
BStr Shown(const BStr& amount, int decimals) { return modCoverNote::AmountShown(amount, decimals); }

}  // namespace pelmar::covernote::tabparts
