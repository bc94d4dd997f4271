/*
 * Handles events on the entry tabs: it flags the rated premium for recalculation, cancels space
 * key presses, appends blank rows to the claims and extended-cover grids, runs the vehicle body
 * search dialog, and tidies the date and year-of-make boxes when the user leaves them. The
 * handlers reach the entry only through EntryHost, whose groups of fields are references, so
 * changes land in the entry in place. Both date handlers go through LeaveDateBox, which takes a
 * callback that supplies the value for a box left empty.
 */
#include "pages/entry/entry_handlers.h"

#include <functional>

#include "pages/entry/page_access.h"
#include "client/uiutility/validation.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/grids/claim.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote::modCoverNote {

void RatedFactorChanged(EntryHost& entry) {
  // RatingFlags holds references, so setting members on this local value writes the entry's own
  // flags.
  RatingFlags flags = entry.Rating();
  flags.ratedFactorsChanged = true;
  flags.basicPremiumTyped = false;
}

void CancelSpaceKey(dom::Window& window) {
  // Setting the key code to 0 drops the space before the box receives it.
  if (dom::Event* e = window.CurrentEvent(); e && e->keyCode == 32) e->keyCode = 0;
}

void AddEmptyClaimRow(EntryHost& entry) {
  toolkit::grids::Claim* grid = entry.ClaimGrid();
  if (!grid) RaiseError(91);
  // The first four columns start empty and the last starts "0".
  grid->Add(u"", u"", u"", u"", u"0");
}

void AddEmptyExtCoverRow(toolkit::grids::ExtCover* grid) {
  if (!grid) RaiseError(91);
  // Only the second to fourth columns start at "0"; the last argument is false.
  grid->Add(u"", u"0", u"0", u"0", u"", false);
}

void SearchBody(dom::Window& window, const dom::DocumentPtr& doc, const BStr& bodyList) {
  // The body list is cached before the dialog opens, because the dialog itself receives only the
  // "SearchBody" argument.
  toolkit::modStdUI::CacheDialogData(bodyList);
  Variant answer = window.ShowModalDialog(
      u"dlgSrch.htm", Variant(BStr(u"SearchBody")),
      u"status=no; dialogwidth=480px; dialogheight=300px; help: no; resizable: no; center: yes';");
  // A dialog closed without an answer returns Empty or Null; both become "", and nothing changes.
  BStr text = answer.IsEmpty() || answer.IsNull() ? BStr() : answer.ToBStr();
  if (text.empty()) return;
  std::vector<BStr> items = toolkit::modStdFunc::Split(text, u";");
  // For example, "1;x;Saloon" puts "Saloon" into txtBody, while a chosen answer with fewer than
  // three items empties txtBody.
  if (items.empty() || !vb::CBool(Variant(items[0]))) return;
  page::SetValue(doc, u"txtBody", items.size() > 2 ? items[2] : BStr());
}

namespace {

void LeaveDateBox(const dom::DocumentPtr& doc, BStrView id, const std::function<BStr()>& whenEmpty) {
  dom::ElementPtr box = page::El(doc, id);
  // The trimmed text is written back even when it is kept as it is.
  BStr value = vb::Trim(box->Value());
  box->SetValue(value);
  if (!value.empty()) {
    // A text that is no date stays as it is.
    if (vb::IsDate(Variant(value))) box->SetValue(page::FormatDate(Variant(value)));
    return;
  }
  // whenEmpty runs between the two selections and may show a message box, so the box is focused
  // and selected again afterwards to leave the filled text highlighted.
  box->Select();
  box->SetValue(whenEmpty());
  box->Focus();
  box->Select();
}

}  // namespace

void LeaveExEffDate(const dom::DocumentPtr& doc) {
  LeaveDateBox(doc, u"txtExEffDate", [] {
    ui::MessageBox(ui::GetActiveWindow(), u"Value must be date!", u"Invalid Format", ui::MB_OK | ui::MB_ICONEXCLAMATION);
    // The fallback is the server's current date moved one year back.
    double now = vb::CDate(Variant(toolkit::modStdUI::GetCurrentDateTime()));
    return page::FormatDate(Variant::Date(vb::DateAdd(u"yyyy", -1, now)));
  });
}

void LeaveExExpDate(const dom::DocumentPtr& doc) {
  LeaveDateBox(doc, u"txtExExpDate", [&doc] {
    // The end date is derived from whatever the start box holds at this moment.
    double from = vb::CDate(Variant(page::Value(doc, u"txtExEffDate")));
    return page::FormatDate(Variant::Date(toolkit::modPrintFunc::GetOneYearExpiryDate(Variant::Date(from))));
  });
}

void LeaveYearMade(EntryHost& entry, const dom::DocumentPtr& doc) {
  // An empty year is left alone with no check and no message.
  if (page::Value(doc, u"txtYearMade").empty()) return;
  dom::ElementPtr year = page::El(doc, u"txtYearMade");
  if (toolkit::modStdUI::CheckYearField(entry.Toolkit(), year)) {
    BStr value = page::Value(doc, u"txtYearMade");
    // The value is read again after the toolkit check; if it is now empty, the box is left alone.
    if (value.empty()) return;
    std::int32_t made = vb::CLng(Variant(value));
    BStr answer;
    // CheckYearMade writes a message into answer only when it refuses the year, so an empty answer
    // means the year is accepted.
    entry.SharedValidation().CheckYearMade(made, answer);
    if (answer.empty()) return;
    ui::MessageBox(ui::GetActiveWindow(), answer, u"Invalid Format", ui::MB_OK | ui::MB_ICONEXCLAMATION);
  }
  // This point is reached when the toolkit check fails or the validation message has been shown,
  // and either way the year is cleared.
  dom::ElementPtr box = page::El(doc, u"txtYearMade");
  box->SetValue(u"");
  box->Focus();
  box->Select();
}

}  // namespace pelmar::covernote::modCoverNote
