// NCDMain: the online NCD confirmation page.
#include "pages/enquiry/search/ncd_main.h"

#include "pages/enquiry/result_table.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::enquiry {

namespace {
constexpr char16_t kTitle[] = u"Online NCD Confirmation";

// Turns the caught exception into the toolkit's error form and shows it; each handler's catch ends
// here, so an error becomes a message instead of leaving the event handler.
void ShowError(const std::exception& e) { toolkit::modStdUI::ShowErrorMessage(CaughtError(e)); }
}  // namespace

// Raises error 424 when there is no document or no element with that id, so callers dereference
// the result without checking.
dom::ElementPtr NCDMain::El(std::u16string_view id) const {
  auto element = GetDocument() ? GetDocument()->All(id) : nullptr;
  if (!element) RaiseError(424);
  return element;
}

// Raises error 91 when no window is attached, so every later use of the window can assume one.
dom::Window& NCDMain::Win() const {
  auto window = BaseWindow();
  if (!window) RaiseError(91);
  return *window;
}

// Gives 0 when there is no window or no current event; 0 matches neither Enter (13) nor space (32)
// in the key handlers.
int NCDMain::KeyCode() const {
  auto window = BaseWindow();
  auto* event = window ? window->CurrentEvent() : nullptr;
  return event ? event->keyCode : 0;
}

// The base Attach runs first so that GetDocument returns this page's document before the script
// names are bound to members.
void NCDMain::Attach(const dom::WindowPtr& window) {
  PageClass::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"lnkGo_onclick", [this] { lnkGo_onclick(); });
  doc->Bind(u"lnkGo_onkeypress", [this] {
    if (KeyCode() == 13) lnkGo_onclick();
    return true;
  });
  doc->Bind(u"lnkGo_onmouseover", [this] { El(u"lnkGo")->SetStyle(u"cursor", u"hand"); });
  doc->Bind(u"lnkRenew_onclick", [this] { return lnkRenew_onclick(); });
  doc->Bind(u"lnkRenew_onkeypress", [this] {
    if (KeyCode() == 13) lnkRenew_onclick();
    return false;
  });
  doc->Bind(u"lnkRenew_onmousemove", [this] { El(u"lnkRenew")->SetStyle(u"cursor", u"hand"); });
  // Enter searches at once. For any other key, the handler's result is false only for a space
  // (32), so a space is the one key the vehicle box refuses.
  doc->Bind(u"txtVehNo_onkeypress", [this] {
    const int key = KeyCode();
    if (key == 13) {
      lnkGo_onclick();
      return true;
    }
    return key != 32;
  });
}

void NCDMain::DHTMLPage_Load() {
  pageLoaded_ = true;
  toolkit::modStdUI::ShowPageTitle(Win(), kTitle, u"");
  auto vehicle = El(u"txtVehNo");
  vehicle->SetTabIndex(1);
  El(u"lnkGo")->SetTabIndex(1);
  El(u"lnkRenew")->SetTabIndex(2);
  // The uppercase style only changes how the box shows its text; the value sent to the server
  // stays as typed.
  vehicle->SetStyle(u"textTransform", u"uppercase");
  agentCode_ = toolkit::modStdUI::GetCachedAgentCode();
  barredValue_ = ReadAgentBarred();
  // Only the exact text "1" hides Renew; an empty or missing cookie leaves it visible.
  if (barredValue_ == u"1") El(u"lnkRenew")->SetStyle(u"visibility", u"hidden");
  vehicle->Focus();
}

void NCDMain::DHTMLPage_Unload() {
  try {
    MarkPageUnloaded();
  } catch (const std::exception& e) {
    ShowError(e);
  }
}

void NCDMain::MarkPageUnloaded() {
  if (pageLoaded_) pageLoaded_ = false;
}

BStr NCDMain::ReadAgentBarred() {
  // A missing cookie reads as empty text, and the text is written straight back under the same
  // name.
  Variant value = toolkit::modStdUI::GetCookie(Win(), u"AgentBarred");
  BStr text = value.IsEmpty() ? BStr() : value.ToBStr();
  toolkit::modStdUI::SetCookie(Win(), u"AgentBarred", text);
  return text;
}

void NCDMain::RecordNotFound() {
  ui::MessageBox(ui::GetActiveWindow(), u"Record Not Found.", kTitle, ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

void NCDMain::lnkGo_onclick() {
  try {
    const BStr vehicle = El(u"txtVehNo")->Value();
    // An empty box gets "Record Not Found." without a server call.
    if (vehicle.empty()) {
      RecordNotFound();
      return;
    }
    BStr result;
    const std::int32_t error = toolkit::modStdUI::CallClientProxy(
        u"Cavrel.NCD.ReadNCD", vehicle + toolkit::modStdFunc::ParamSeparator() + agentCode_, result);
    std::vector<BStr> fields;
    if (!result.empty()) fields = toolkit::modStdFunc::Split(result, toolkit::modStdFunc::FieldSeparator());
    // Error 1 means no record. Error 2, or error 0 with a non-empty result, needs at least five
    // fields, or error 9 is raised. Any other case changes nothing on screen, so the previous
    // record and its vehicle stay. For example, an NCD field "25" shows as "25 %".
    if (error == 1) {
      RecordNotFound();
    } else if (error == 2 || (error == 0 && !result.empty())) {
      if (fields.size() < 5) RaiseError(9);
      ShowNCDRecord(fields[0], fields[1], fields[2], fields[3], fields[4], vehicle);
    }
  } catch (const std::exception& e) {
    ShowError(e);
  }
}

// Policy and dates are trimmed; insured and NCD are shown as received. The vehicle is kept here,
// and only here, so Renew uses the number this record was found under even after the box is edited
// or a later search finds nothing.
void NCDMain::ShowNCDRecord(const BStr& policyNo, const BStr& insured, const BStr& effDate, const BStr& expDate,
                            const BStr& ncd, const BStr& vehicleNo) {
  El(u"lblPolicyNo")->SetInnerText(vb::Trim(policyNo));
  El(u"lblInsured")->SetInnerText(insured);
  El(u"lblEffDate")->SetInnerText(EnquiryDateText(vb::Trim(effDate)));
  El(u"lblExpDate")->SetInnerText(EnquiryDateText(vb::Trim(expDate)));
  El(u"lblNCD")->SetInnerText(ncd + u" %");
  shownVehicleNo_ = vehicleNo;
}

bool NCDMain::lnkRenew_onclick() {
  try {
    const BStr policyNo = El(u"lblPolicyNo")->InnerText();
    // An empty policy label means no record has been shown yet, so nothing is handed over and the
    // result is false.
    if (policyNo.empty()) return false;
    dom::Window& win = Win();
    toolkit::modStdUI::SetCookie(win, u"Cover Note", u"IssueCN");
    toolkit::modStdUI::SetCookie(win, u"CNote", u"2");
    toolkit::modStdUI::SetCookie(win, u"PolicyNumber", policyNo);
    // The vehicle the shown record was found under, not what the box holds since.
    toolkit::modStdUI::SetCookie(win, u"VehicleNumber", shownVehicleNo_);
    toolkit::modUIFSDK::NavigatePage(win, u"COVMain.htm");
    return true;
  } catch (const std::exception& e) {
    ShowError(e);
    return false;
  }
}

}  // namespace pelmar::enquiry
