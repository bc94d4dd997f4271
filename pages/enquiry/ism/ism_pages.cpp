// ISMMain and ISMDetails: the ISM enquiry frame and its Details tab.
#include "pages/enquiry/ism/ism_pages.h"

#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::enquiry {

namespace {
constexpr char16_t kTitle[] = u"Motor ISM Enquiry";

// Each handler's caught exception is shown in the toolkit's error box instead of leaving the event
// handler.
void ShowError(const std::exception& e) { toolkit::modStdUI::ShowErrorMessage(CaughtError(e)); }

// Looks an element up by id; a null document and a missing element both raise 424.
dom::ElementPtr Require(const dom::DocumentPtr& doc, std::u16string_view id) {
  auto element = doc ? doc->All(id) : nullptr;
  if (!element) RaiseError(424);
  return element;
}

// The shared values of the page's own window, raising 424 when the page has no window.
EnquiryState& SharedOf(const dom::PageClass& page) {
  auto window = page.BaseWindow();
  if (!window) RaiseError(424);
  return SharedEnquiryState(*window);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// ISMMain

EnquiryState& ISMMain::S() const { return SharedOf(*this); }

// Same window lookup as SharedOf but raises 91 instead; used by the calls that draw the header,
// buttons and tabs.
dom::Window& ISMMain::Win() const {
  auto window = BaseWindow();
  if (!window) RaiseError(91);
  return *window;
}

void ISMMain::Attach(const dom::WindowPtr& window) {
  PageClass::Attach(window);
  // Changes to UIF_ID_Msg reach the handler below, which reads the command id from that element's
  // inner HTML.
  GetDocument()->Bind(u"UIF_ID_Msg_onpropertychange", [this] { UIF_ID_Msg_onpropertychange(); });
}

// The ids must be set here because Load inserts the buttons and tabs with them. InISMFrame is set
// in the window's shared values for the frame's other pages.
void ISMMain::DHTMLPage_Initialize() {
  m_sCmdIds[0] = u"cmdReset";
  m_sTabIds[0] = u"ENQMain";
  m_sTabIds[1] = u"ISMDetails";
  EnquiryState& s = S();
  s.ISMSearchText.clear();
  s.InISMFrame = true;
}

void ISMMain::DHTMLPage_Load() {
  S().CurrentPageName = u"ISMMain";
  m_bPageLoaded = true;
  ShowISMHeader();
  InsertISMCommands();
  InsertISMTabs();
}

void ISMMain::ShowISMHeader() {
  if (auto body = GetDocument()->Body()) body->SetAttribute(u"Scroll", u"no");
  toolkit::modStdUI::ShowPageTitle(Win(), kTitle, u"");
}

void ISMMain::InsertISMCommands() { toolkit::modUIFSDK::InsertCmdButton(Win(), m_sCmdIds[0], u"Reset", u""); }

void ISMMain::InsertISMTabs() {
  toolkit::modUIFSDK::InsertTabButton(Win(), m_sTabIds[0], u"Main", u"ENQMain.htm");
  toolkit::modUIFSDK::InsertTabButton(Win(), m_sTabIds[1], u"Details", u"ISMDetails.htm");
  // Focusing Main first makes the search tab the one shown when the frame opens.
  toolkit::modUIFSDK::TabFocus(Win(), m_sTabIds[0]);
}

// Clearing InISMFrame on unload stops a later search page in the same window from seeing it as
// still set.
void ISMMain::DHTMLPage_Unload() {
  MarkPageUnloaded();
  EnquiryState& s = S();
  s.ISMSearchText.clear();
  s.InISMFrame = false;
}

void ISMMain::MarkPageUnloaded() { m_bPageLoaded = false; }

void ISMMain::UIF_ID_Msg_onpropertychange() {
  try {
    const BStr command = Require(GetDocument(), u"UIF_ID_Msg")->InnerHTML();
    // Only the Reset command is handled; any other id written to UIF_ID_Msg is ignored, and a
    // Cancel in the box below also changes nothing.
    if (command != m_sCmdIds[0]) return;
    if (ui::MessageBox(ui::GetActiveWindow(),
                       u"Warning, this action will clear all data from the screens. Are you sure you want to proceed?",
                       u"Reset", ui::MB_OKCANCEL | ui::MB_ICONEXCLAMATION) != ui::IDOK)
      return;
    EnquiryState& s = S();
    s.ISMSearchText.clear();
    // When another tab is on view, Reset only moves focus to Main. The search page's fields are
    // cleared directly only when it is the current page.
    if (s.CurrentPageName != u"ENQMain") {
      toolkit::modUIFSDK::TabFocus(Win(), m_sTabIds[0]);
      return;
    }
    // The search page lives in the UIF_ID_UserEx frame. Its result block and label are hidden and
    // its text box is emptied; any missing element raises 424, which is shown as an error.
    auto frame = Win().Frame(u"UIF_ID_UserEx");
    if (!frame) RaiseError(424);
    auto doc = frame->GetDocument();
    Require(doc, u"divEnquiry")->SetStyle(u"display", u"none");
    Require(doc, u"txtSearch")->SetValue(u"");
    Require(doc, u"lblSearchResult")->SetStyle(u"visibility", u"Hidden");
  } catch (const std::exception& e) {
    ShowError(e);
  }
}

// ---------------------------------------------------------------------------------------------
// ISMDetails

BStr ISMDateText(const BStr& field) {
  // Example: a field that IsDate refuses, such as "25122025", is rebuilt as "25/12/2025" and shown
  // as "25-Dec-2025". A rebuilt text that CDate cannot read raises its error to the caller.
  if (field.empty()) return {};
  if (vb::IsDate(Variant(field))) return vb::Format(Variant::Date(vb::CDate(Variant(field))), u"dd-MMM-yyyy");
  const BStr rebuilt = vb::Left(field, 2) + u"/" + vb::Mid(field, 3, 2) + u"/" + vb::Right(field, 4);
  return vb::Format(Variant::Date(vb::CDate(Variant(rebuilt))), u"dd-MMM-yyyy");
}

EnquiryState& ISMDetails::S() const { return SharedOf(*this); }

// Only DHTMLPage_Load is exposed to script dispatch. It ignores its arguments and returns an empty
// Variant.
const MemberTable* ISMDetails::Members() const {
  static const MemberTable table = {
      MemberTable::Method<ISMDetails>(u"DHTMLPage_Load", 0x60030000,
                                      [](ISMDetails& self, Arguments&) {
                                        self.DHTMLPage_Load();
                                        return Variant();
                                      }),
  };
  return &table;
}

void ISMDetails::Attach(const dom::WindowPtr& window) { PageClass::Attach(window); }

// Runs in this order: mark loaded, name the current page, show the title, then read and show the
// request for ISMRefNo. InISMFrame is set only after the read returns.
void ISMDetails::DHTMLPage_Load() {
  try {
    m_bPageLoaded = true;
    S().CurrentPageName = u"ISMDetails";
    auto window = BaseWindow();
    if (!window) RaiseError(91);
    toolkit::modStdUI::ShowPageTitle(*window, kTitle, u"");
    ReadNCDRequest();
    S().InISMFrame = true;
  } catch (const std::exception& e) {
    ShowError(e);
  }
}

void ISMDetails::DHTMLPage_Unload() {
  try {
    MarkPageUnloaded();
  } catch (const std::exception& e) {
    ShowError(e);
  }
}

void ISMDetails::MarkPageUnloaded() { m_bPageLoaded = false; }

void ISMDetails::ReadNCDRequest() {
  try {
    // The input is the reference chosen in the ISM table, the field separator and "0". The reply
    // and status stay in members, where ShowNCDRequest and LastError read them.
    const BStr input = S().ISMRefNo + toolkit::modStdFunc::FieldSeparator() + u"0";
    m_sReturnValue.clear();
    m_lError = toolkit::modStdUI::CallClientProxy(u"UlvoGIUWR.CoverNote.ReadNCDRequestByRefNo", input, m_sReturnValue);
    ShowNCDRequest(m_sReturnValue);
  } catch (const std::exception& e) {
    ShowError(e);
  }
}

void ISMDetails::ShowNCDRequest(BStr& returnValue) {
  std::vector<BStr> fields;
  if (!returnValue.empty()) fields = toolkit::modStdFunc::Split(returnValue, toolkit::modStdFunc::FieldSeparator());
  // Status 1 means no record: a box says so and the labels keep their old texts. Any other nonzero
  // status or an empty reply leaves them silently.
  if (m_lError == 1) {
    ui::MessageBox(ui::GetActiveWindow(), u"Record Not Found.", kTitle, ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return;
  }
  if (m_lError != 0 || returnValue.empty()) return;
  auto doc = GetDocument();
  for (const auto& label : kISMDetailLabels) {
    // A reply with fewer fields than a label needs (44 covers all of them) raises 9 at that label.
    // The labels before it already show their new text, and ReadNCDRequest's handler shows the
    // error.
    if (label.field >= fields.size()) RaiseError(9);
    const BStr& value = fields[label.field];
    // Only fields 29, 33 and 34 go through ISMDateText; the others are shown exactly as they
    // arrive.
    const bool date = label.field == 29 || label.field == 33 || label.field == 34;
    Require(doc, label.id)->SetInnerText(date ? ISMDateText(value) : value);
  }
}

}  // namespace pelmar::enquiry
