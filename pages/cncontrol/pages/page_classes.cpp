/*
 * Shared helpers of the cover-note pages: element and window lookups that raise errors instead of
 * returning null, status text, message boxes, toolbar buttons and date text. The file also has the
 * class table that creates each page type.
 */
#include "pages/cncontrol/pages/page_classes.h"

#include "pages/cncontrol/pages/cn_float.h"
#include "pages/cncontrol/pages/cn_replen.h"
#include "pages/cncontrol/pages/cn_subm_up.h"
#include "pages/cncontrol/pages/cnc_issue.h"
#include "pages/cncontrol/pages/cnc_seri.h"
#include "pages/cncontrol/pages/cnc_trfer.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::cncontrol {

void CNControlPage::DHTMLPage_Unload() {
  Trapping([this] { MarkPageUnloaded(); });
}

// loaded_ guards the cleanup, so CleanCmdButton runs at most once even if unload is reached again.
void CNControlPage::MarkPageUnloaded() {
  if (!loaded_) return;
  loaded_ = false;
  CleanCmdButton();
}

// Raises error 424 when either the document or the element is missing, so callers never get a null
// element.
dom::ElementPtr CNControlPage::El(std::u16string_view id) const {
  auto element = GetDocument() ? GetDocument()->All(id) : nullptr;
  if (!element) RaiseError(424);
  return element;
}

// Raises error 91 without a base window. Status, by contrast, does nothing in that case.
dom::Window& CNControlPage::Win() const {
  auto window = BaseWindow();
  if (!window) RaiseError(91);
  return *window;
}

void CNControlPage::Status(const BStr& text) const {
  if (auto window = BaseWindow()) window->SetStatus(text);
}

int CNControlPage::Box(BStrView text, BStrView title, std::uint32_t style) {
  return ui::MessageBox(ui::GetActiveWindow(), text, title, style);
}

void CNControlPage::Refuse(BStrView text) { Box(text, u"Invalid entry", ui::MB_OK | ui::MB_ICONEXCLAMATION); }

bool CNControlPage::ConfirmReset() {
  return Box(u"Warning, this action will clear all data from the screens. Are you sure you want to proceed?", u"Reset",
             ui::MB_OKCANCEL | ui::MB_ICONEXCLAMATION) == ui::IDOK;
}

// Day, three-letter month and four-digit year, the same format FormatDateText writes.
BStr CNControlPage::TodayText() { return vb::Format(Variant::Date(vb::Today()), u"dd-MMM-yyyy"); }

// Returns 0 when there is no window or no current event, so a key check outside a key event never
// matches 13.
std::int32_t CNControlPage::KeyCode() const {
  auto window = BaseWindow();
  auto* event = window ? window->CurrentEvent() : nullptr;
  return event ? event->keyCode : 0;
}

void CNControlPage::Title(const BStr& title, const BStr& detail) const {
  toolkit::modStdUI::ShowPageTitle(Win(), title, detail);
}
void CNControlPage::InsertButton(const BStr& id, const BStr& caption) const {
  toolkit::modUIFSDK::InsertCmdButton(Win(), id, caption, u"");
}
void CNControlPage::EnableButton(const BStr& id) const { toolkit::modUIFSDK::EnableCmdButton(Win(), id); }
void CNControlPage::DisableButton(const BStr& id) const { toolkit::modUIFSDK::DisableCmdButton(Win(), id); }

void ShowHandlerError(const std::exception& error) { toolkit::modStdUI::ShowErrorMessage(CaughtError(error)); }

// Text that does not parse as a date is returned unchanged rather than raising.
BStr FormatDateText(const BStr& text) {
  if (!vb::IsDate(Variant(text))) return text;
  return vb::Format(Variant::Date(vb::CDate(Variant(text))), u"dd-MMM-yyyy");
}

bool IsNumericText(const BStr& text) { return vb::IsNumeric(Variant(text)); }

namespace {

// The description repeats the ProgID. Every page is apartment-threaded and made fresh by create.
template <class T>
ClassInfo PageInfo(const PageClassName& name) {
  ClassInfo info;
  info.clsid = *name.clsid;
  info.progId = name.progId;
  info.description = name.progId;
  info.threading = ThreadingModel::Apartment;
  info.create = [] { return std::make_shared<T>(); };
  return info;
}

}  // namespace

// Each page type is paired with its kPageClasses entry by index, so the two lists must stay in the
// same order.
std::vector<ClassInfo> PageClassInfos() {
  return {PageInfo<CNCSeri>(kPageClasses[0]), PageInfo<CNFloat>(kPageClasses[1]), PageInfo<CNCTrfer>(kPageClasses[2]),
          PageInfo<CNCIssue>(kPageClasses[3]), PageInfo<CNReplen>(kPageClasses[4]),
          PageInfo<CNSubmUp>(kPageClasses[5])};
}

}  // namespace pelmar::cncontrol
