/*
 * Field handlers that act through EntryHost, the DOM window or a grid pointer, so one body serves
 * any entry that provides them. The two date-box handlers share LeaveDateBox. It trims the box's
 * text, re-formats a valid date, and fills an empty box from a per-box default before focusing and
 * selecting it again. A missing grid raises error 91 before any row is added.
 */
#include "pages/covernote/entry/entry_handlers.h"

#include <functional>

#include "pages/covernote/page_access.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/grids/claim.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/server_calls.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote::modCoverNote {

void RatedFactorChanged(EntryHost& entry) {
  RatingFlags flags = entry.Rating();
  flags.ratedFactorsChanged = true;
  flags.basicPremiumTyped = false;
}

void CancelSpaceKey(dom::Window& window) {
  // Nothing happens when the window has no current event.
  if (dom::Event* e = window.CurrentEvent(); e && e->keyCode == 32) e->keyCode = 0;
}

void AddEmptyClaimRow(EntryHost& entry) {
  toolkit::grids::Claim* grid = entry.ClaimGrid();
  // Raised before Add, so no row is attempted on a page without a claims grid.
  if (!grid) RaiseError(91);
  grid->Add(u"", u"", u"", u"", u"0");
}

void AddEmptyExtCoverRow(toolkit::grids::ExtCover* grid) {
  if (!grid) RaiseError(91);
  // An empty code, three "0" amounts, an empty method and a false flag.
  grid->Add(u"", u"0", u"0", u"0", u"", false);
}

namespace {

void LeaveDateBox(const dom::DocumentPtr& doc, BStrView id, const std::function<BStr()>& whenEmpty) {
  dom::ElementPtr box = page::El(doc, id);
  BStr value = vb::Trim(box->Value());
  // The trimmed text is written back even when it is not a date.
  box->SetValue(value);
  if (!value.empty()) {
    // A text that is no date stays as it is.
    if (vb::IsDate(Variant(value))) box->SetValue(page::FormatDate(Variant(value)));
    return;
  }
  box->Select();
  // whenEmpty runs only for an empty box, and its value may itself show a message first.
  box->SetValue(whenEmpty());
  box->Focus();
  box->Select();
}

}  // namespace

void LeaveExEffDate(const dom::DocumentPtr& doc) {
  // An empty effective date is reported, then replaced with the date one year before the current
  // date and time.
  LeaveDateBox(doc, u"txtExEffDate", [] {
    ui::MessageBox(ui::GetActiveWindow(), u"Value must be date!", u"Invalid Format", ui::MB_OK | ui::MB_ICONEXCLAMATION);
    double now = vb::CDate(Variant(toolkit::modStdUI::GetCurrentDateTime()));
    return page::FormatDate(Variant::Date(vb::DateAdd(u"yyyy", -1, now)));
  });
}

void LeaveExExpDate(const dom::DocumentPtr& doc) {
  // An empty expiry date gets the one-year expiry counted from the effective-date box. The lambda
  // holds doc by reference, which is safe only because LeaveDateBox calls it at once.
  LeaveDateBox(doc, u"txtExExpDate", [&doc] {
    double from = vb::CDate(Variant(page::Value(doc, u"txtExEffDate")));
    return page::FormatDate(Variant::Date(toolkit::modPrintFunc::GetOneYearExpiryDate(Variant::Date(from))));
  });
}

}  // namespace pelmar::covernote::modCoverNote
