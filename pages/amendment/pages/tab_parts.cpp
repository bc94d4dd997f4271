/*
 * Holds the helpers the amendment's Vehicle, NCD and premium tabs share. Bind and BindVoid wrap
 * handlers so errors are shown, not raised. The others set styles, show message boxes, check
 * sum-insured boxes against the shared validation and run the frame's pending focus command for a
 * tab.
 */
#include "pages/amendment/pages/tab_parts.h"

#include "client/uiutility/validation.h"
#include "pages/entry/page_access.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::amendment::tabparts {

namespace page = covernote::page;

void Bind(const dom::DocumentPtr& doc, const char16_t* name, std::function<bool(dom::Event&)> handler) {
  doc->Bind(name, [handler = std::move(handler)](dom::Event& e) {
    try {
      return handler(e);
    } catch (const std::exception& error) {
      toolkit::modStdUI::ShowErrorMessage(CaughtError(error));
      // After the error is shown the handler answers true, so a failing handler does not cancel
      // the event.
      return true;
    }
  });
}

void BindVoid(const dom::DocumentPtr& doc, const char16_t* name, std::function<void()> handler) {
  // A void handler always answers true and never cancels its event.
  Bind(doc, name, [handler = std::move(handler)](dom::Event&) {
    handler();
    return true;
  });
}

void Display(const dom::DocumentPtr& doc, BStrView id, bool shown) {
  // An empty display value hands the element back to its stylesheet's display.
  page::El(doc, id)->SetStyle(u"display", shown ? u"" : u"none");
}
void Hide(const dom::DocumentPtr& doc, BStrView id) { page::El(doc, id)->SetStyle(u"visibility", u"hidden"); }
void Cursor(const dom::DocumentPtr& doc, BStrView id) { page::El(doc, id)->SetStyle(u"cursor", u"hand"); }

void FocusAndSelect(const dom::DocumentPtr& doc, BStrView id) {
  dom::ElementPtr e = page::El(doc, id);
  e->Focus();
  e->Select();
}

void Exclaim(BStrView text, BStrView title) {
  ui::MessageBox(ui::GetActiveWindow(), text, title, ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

bool ConfirmRowRemoval() {
  return ui::MessageBox(ui::GetActiveWindow(),
                        u"This action will remove the highlighted row.\r\nDo you wish to proceed?", u"Remove row",
                        ui::MB_YESNO | ui::MB_ICONEXCLAMATION) == ui::IDYES;
}

BStr Shown(const BStr& value, int digits) {
  if (!vb::IsNumeric(Variant(value))) return value;
  // The three flags ask for a leading zero, the default for negatives and grouped digits; "1234.5"
  // with 2 digits gives "1,234.50" under a comma grouping.
  return vb::FormatNumber(Variant(value), digits, -1, -2, -1);
}

void CheckSumInsuredBox(AmendmentComponent& cx, const dom::DocumentPtr& doc, BStrView id) {
  BStr value = page::Value(doc, id);
  // The test is on the text: "0" or "0.000" is still checked.
  if (value == u"0.00") return;
  const CoverNoteAmendmentRecord& r = cx.State.Record;
  BStr message;
  // Trim runs before CCur, so surrounding spaces are allowed; a failed HRESULT is thrown and shown
  // by the handler.
  HRESULT hr = cx.SharedValidation().CheckSumInsured(
      vb::CCur(Variant(vb::Trim(value))), static_cast<uiutility::MotorUIValidCoverConstants>(r.ScopeOfCover),
      r.ClassCode, message);
  if (Failed(hr)) ThrowHr(hr);
  if (message.empty()) return;
  Exclaim(message, u"Invalid Data");
  page::SetValue(doc, id, u"0.00");
  FocusAndSelect(doc, id);
}

void RunPendingFocusCommand(AmendmentEntryState& s, const dom::DocumentPtr& doc, BStrView tabId) {
  if (s.PendingPageCommand.empty()) return;
  std::vector<BStr> items = toolkit::modStdFunc::Split(s.PendingPageCommand, toolkit::modStdFunc::ListSeparator());
  // A missing item reads as empty, so a command with fewer than three parts is taken without a
  // message.
  auto item = [&items](std::size_t i) { return i < items.size() ? items[i] : BStr(); };
  // A command meant for another tab is left for that tab.
  if (item(0) != tabId) return;
  BStr box;
  if (item(1) == u"FocusVehicleSumInsured")
    box = u"txtVehicleSumInsured";
  else if (item(1) == u"FocusTrailerSumInsured")
    box = u"txtTrailerSumInsured";
  else
    return;
  // With an empty message no box is shown, yet the box is still zeroed and focused.
  if (!item(2).empty()) Exclaim(item(2), u"Invalid Data");
  page::SetValue(doc, box, u"0.00");
  FocusAndSelect(doc, box);
  // The command is emptied only once it has been handled; an unknown focus command stays.
  s.PendingPageCommand.clear();
}

}  // namespace pelmar::amendment::tabparts
