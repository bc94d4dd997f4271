// The policy enquiry's shared page base and its frame page POLMain.
#include "pages/enquiry/mod_enquiry.h"
#include "pages/enquiry/policy/policy_pages.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::enquiry {

namespace sdk = toolkit::modUIFSDK;
namespace stdui = toolkit::modStdUI;
using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ItemSeparator;
using toolkit::modStdFunc::RecordSeparator;

namespace {

// Name of the frame that holds the tab pages; TabDocument looks it up in the page window to reach
// the current tab's document.
constexpr char16_t kTabFrame[] = u"UIF_ID_UserEx";
// Window features for the modal search dialog that OpenPolicySearch opens.
constexpr char16_t kPolicySearchFeatures[] =
    u"status=no; dialogwidth=680px; dialogheight=300px; help: no; resizable: no; center: yes';";

// A list text as the pages keep it: records at U+FFFF; an empty text the one record of an empty
// code and an empty text, so that look-ups find nothing and never fail.
std::vector<BStr> CodeList(const BStr& text) {
  if (text.empty()) return {FieldSeparator()};
  return toolkit::modStdFunc::Split(text, RecordSeparator());
}

// A list call that fails in any way (an error number, no remote-call component) gives no list.
BStr ServerList(const BStr& appId, const BStr& input) {
  BStr result;
  try {
    // A nonzero status fails the list only when the result is also empty; a nonzero status with a
    // non-empty result still returns that result.
    if (stdui::CallClientProxy(appId, input, result) != 0 && result.empty()) return {};
  } catch (const ComError&) {
    return {};
  }
  return result;
}

// Reads one local code table through the shared find object, throws on a failed HRESULT, and
// ignores the status it reports; a null result gives an empty text.
BStr LocalList(uiutility::IFind& find, uiutility::MotorUIFindSourceConstants source) {
  NullableBStr result;
  uiutility::MotorUIFindResultConstants status{};
  HRESULT hr = find.Browse(result, source, status);
  if (Failed(hr)) ThrowHr(hr);
  return result ? BStr(*result) : BStr();
}

// Builds the registration record for page class T: the progId and description are "PelmarEnquiry."
// plus name, the threading model is apartment, and create makes a new T on each call.
template <class T>
ClassInfo Info(const Guid& clsid, const char16_t* name) {
  ClassInfo info;
  info.clsid = clsid;
  info.progId = BStr(u"PelmarEnquiry.") + name;
  info.description = info.progId;
  info.threading = ThreadingModel::Apartment;
  info.create = [] { return std::make_shared<T>(); };
  return info;
}

}  // namespace

// ---- the shared page base ----

std::shared_ptr<dom::ComponentContext> PolicyEnquiryPage::CreateComponentContext() {
  return std::make_shared<EnquiryComponent>(nullptr);
}

void PolicyEnquiryPage::Attach(const dom::WindowPtr& window) {
  dom::PageClass::Attach(window);
  // The window is bound only when the context really is an EnquiryComponent; with any other
  // context the cast gives null and nothing is bound.
  if (auto* cx = dynamic_cast<EnquiryComponent*>(Context().get())) cx->BindWindow(window);
}

dom::Window& PolicyEnquiryPage::PageWindow() const {
  auto window = BaseWindow();
  // Raises 91 when the page has no base window, so every caller can use the returned reference
  // without a null check.
  if (!window) RaiseError(91);
  return *window;
}

dom::ElementPtr PolicyEnquiryPage::El(BStrView id) const {
  auto document = GetDocument();
  auto element = document ? document->GetElementById(id) : nullptr;
  // Also raises 424 when the page has no document yet, not only when the id is missing.
  if (!element) RaiseError(424);
  return element;
}

void PolicyEnquiryPage::NoScroll() const {
  // Unlike El, this does not check the document for null.
  if (auto body = GetDocument()->Body()) body->SetAttribute(u"scroll", u"no");
}

int PolicyEnquiryPage::KeyCode() const {
  auto window = BaseWindow();
  auto* event = window ? window->CurrentEvent() : nullptr;
  // Gives 0 when there is no window or no current event.
  return event ? event->keyCode : 0;
}

// ---- POLMain ----

void POLMain::Attach(const dom::WindowPtr& window) {
  PolicyEnquiryPage::Attach(window);
  // The SDK writes a command name into UIF_ID_Msg, and the change to that element runs the
  // handler, which reads the name from its inner HTML.
  GetDocument()->Bind(u"UIF_ID_Msg_onpropertychange", [this] { UIF_ID_Msg_onpropertychange(); });
}

void POLMain::DHTMLPage_Initialize() {
  // These ids are the same ones InsertCommands creates, so enquiry mode can disable both by id.
  m_sCmdIds = {u"cmdReset", u"cmdEnquiry"};
  m_sTabIds = {kCoverTab, kVehicleTab, kPremiumTab, kHistoryTab};
  auto& shared = Shared();
  // Clears the previous search keys so that a newly opened frame does not carry over the last
  // policy number or endorsement date.
  shared.EnquiryPolicyNo.clear();
  shared.PolicyEnquiry.LastSearchKey.clear();
  shared.PolicyEnquiry.CurEndorsementDate.clear();
}

void POLMain::DHTMLPage_Load() {
  // An error of the load (a session value missing from the registry) is reported as the page
  // runtime reported it, in a box; the frame stays as far as it came.
  try {
    auto& shared = Shared();
    shared.CurrentPageName = kPolMainPage;
    PageLoaded = true;
    // Enquiry mode is on only when the cookie is exactly "Yes". It must be set before
    // InsertCommands, which reads it to disable the buttons.
    shared.PolicyEnquiry.PolicyEnquiryMode = vb::CStr(stdui::GetCookie(PageWindow(), u"IsEnquiryMode")) == u"Yes";
    // InsertTabs must run last: its TabFocus loads the Cover tab, which needs the code lists and
    // the cleared policy data already in place.
    InitPage();
    InsertCommands();
    // The policy data starts empty before the Cover tab loads: this front end loads a focused tab
    // at once, and the Cover tab reads the policy handed over into it.
    modEnquiry::ClearPolicyData(shared);
    InsertTabs();
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
}

void POLMain::InitPage() {
  NoScroll();
  stdui::ShowPageTitle(PageWindow(), u"Policy Enquiry", u"");
  auto& shared = Shared();
  auto& pe = shared.PolicyEnquiry;
  auto& toolkit = Toolkit();
  pe.ReadByCoverNote = false;
  shared.SessionAgentCode = stdui::GetCachedAgentCode();
  // The key fills toolkit.UseLocalTable; any value other than "0" reads lists from local tables.
  stdui::GetKeyUseLocalTable(toolkit.UseLocalTable);
  pe.UseLocalTableValue = toolkit.UseLocalTable;

  BStr states, occupations, scopes, devices;
  // The local path does not fetch security devices, so devices stays empty and CodeList gives its
  // single empty record. Towns and risk locations always come from the server.
  if (toolkit.UseLocalTable != u"0") {
    auto& find = stdui::SharedFind(toolkit);
    states = LocalList(find, uiutility::mufSourceStateClass);
    occupations = LocalList(find, uiutility::mufSourceOccupation);
    scopes = LocalList(find, uiutility::mufSourceScopeOfCover);
  } else {
    states = ServerList(u"DazoRodazaded.Find.Browse", u"3");
    occupations = ServerList(u"DazoRodazaded.Find.Browse", u"0");
    scopes = ServerList(u"Cavrel.Find.Browse", u"3");
    devices = ServerList(u"DazoRodazaded.Find.Browse", u"7");
  }
  BStr towns = ServerList(u"DazoRodazaded.Find.Browse", u"13");
  BStr riskLocations = ServerList(u"DazoRodazaded.Find.Browse", u"14");

  pe.StateList = CodeList(states);
  pe.OccupationList = CodeList(occupations);
  pe.ScopeOfCoverList = CodeList(scopes);
  pe.SecurityDeviceList = CodeList(devices);
  pe.TownList = CodeList(towns);
  pe.RiskLocationList = CodeList(riskLocations);
}

void POLMain::InsertCommands() {
  dom::Window& w = PageWindow();
  sdk::InsertCmdButton(w, u"cmdReset", u"Reset", u"");
  sdk::InsertCmdButton(w, u"cmdEnquiry", u"Enquiry", u"");
  // In enquiry mode both Reset and Enquiry are disabled as soon as they are inserted.
  if (Pe().PolicyEnquiryMode) {
    for (const auto& id : m_sCmdIds) sdk::DisableCmdButton(w, id);
  }
}

void POLMain::InsertTabs() {
  dom::Window& w = PageWindow();
  sdk::InsertTabButton(w, kCoverTab, u"Cover", u"POLCover.htm");
  sdk::InsertTabButton(w, kVehicleTab, u"Vehicle", u"POLVeh.htm");
  sdk::InsertTabButton(w, kPremiumTab, u"Premium", u"POLPrem.htm");
  sdk::InsertTabButton(w, kHistoryTab, u"History Enquiry", u"POLHistEnq.htm");
  sdk::TabFocus(w, kCoverTab);
}

dom::DocumentPtr POLMain::TabDocument() {
  // Raises 424 when the tab frame or its document is missing.
  auto frame = PageWindow().Frame(kTabFrame);
  auto document = frame ? frame->GetDocument() : nullptr;
  if (!document) RaiseError(424);
  return document;
}

void POLMain::UIF_ID_Msg_onpropertychange() {
  try {
    const BStr command = El(u"UIF_ID_Msg")->InnerHTML();
    // The command name is compared with the button ids InsertCommands gave; any other name does
    // nothing.
    if (command == u"cmdReset") {
      ResetEnquiry();
    } else if (command == u"cmdEnquiry") {
      if (!Pe().PolicyEnquiryMode) {
        OpenPolicySearch();
      } else {
        // In enquiry mode the Enquiry command leaves this frame for EnqMain.htm and sets the
        // cookie first, instead of opening the search dialog.
        stdui::SetCookie(PageWindow(), u"Enquiry", u"6");
        sdk::NavigatePage(PageWindow(), u"EnqMain.htm");
      }
    }
  } catch (const std::exception& e) {
    stdui::ShowErrorMessage(CaughtError(e));
  }
}

void POLMain::ResetEnquiry() {
  int answer = ui::MessageBox(
      ui::GetActiveWindow(),
      u"Warning, this action will clear all data from the screens. Are you sure you want to proceed?", u"Reset",
      ui::MB_OKCANCEL | ui::MB_ICONEXCLAMATION);
  // Any answer other than OK leaves all data unchanged.
  if (answer != ui::IDOK) return;
  auto& shared = Shared();
  modEnquiry::ClearPolicyData(shared);
  shared.PolicyEnquiry.LastSearchKey.clear();
  shared.EnquiryPolicyNo.clear();
  // When another tab is current, focusing Cover reloads it, and it draws the now-cleared data.
  // When Cover is already current, it is redrawn in place and its number box is emptied.
  if (shared.CurrentPageName != kCoverTab) {
    sdk::TabFocus(PageWindow(), kCoverTab);
    return;
  }
  auto document = TabDocument();
  modEnquiry::ShowPolicyCover(shared, Toolkit(), document);
  auto box = document->GetElementById(u"txtPolicyNoOrCNoteNo");
  if (!box) RaiseError(424);
  box->SetValue(u"");
  box->Focus();
}

void POLMain::OpenPolicySearch() {
  auto& shared = Shared();
  auto& pe = shared.PolicyEnquiry;
  dom::Window& w = PageWindow();
  const BStr argument = BStr(u"Policy Enquiry") + ItemSeparator() + shared.SessionAgentCode + ItemSeparator() +
                        shared.SessionUserID;
  // The dialog receives "Policy Enquiry", the agent code and the user id, joined by ItemSeparator.
  // An empty answer returns here, and only that empty answer is stored.
  pe.PolicyEnquiryAnswer = vb::CStr(w.ShowModalDialog(u"dlgEnq.htm", Variant(argument), kPolicySearchFeatures));
  if (pe.PolicyEnquiryAnswer.empty()) return;
  // An answer with a risk has the form policy "?" risk; for example "P1?2" splits into two items.
  auto items = toolkit::modStdFunc::Split(pe.PolicyEnquiryAnswer, u"?");
  if (shared.CurrentPageName != kCoverTab) {
    // The Cover tab reads the cookie when it loads; a chosen risk travels as policy "/" risk,
    // the form that tab splits.
    stdui::SetCookie(w, u"EnquiryPolicyNo",
                     items.size() == 2 ? items[0] + u"/" + items[1] : pe.PolicyEnquiryAnswer);
  } else {
    // When Cover is current, the number is typed into its box and its Go button is clicked, so
    // that tab's own handler does the read.
    if (items.size() == 2) {
      pe.PolicyEnquiryAnswer = items[0];
      shared.SelectedRiskNo = items[1];
    }
    auto document = TabDocument();
    auto box = document->GetElementById(u"txtPolicyNoOrCNoteNo");
    auto go = document->GetElementById(u"cmdGo");
    if (!box || !go) RaiseError(424);
    box->SetValue(pe.PolicyEnquiryAnswer);
    go->Click();
  }
  // Focus moves to Cover in both branches. In the cookie branch this is what loads Cover, and
  // Cover then reads the cookie.
  sdk::TabFocus(w, kCoverTab);
}

std::vector<ClassInfo> PolicyPageClassInfos() {
  // The list order is Main, Cover, Veh, Prem, HistEnq.
  auto histEnq = Info<POLHistEnq>(CLSID_POLHistEnq, u"POLHistEnq");
  return {Info<POLMain>(CLSID_POLMain, u"POLMain"), Info<POLCover>(CLSID_POLCover, u"POLCover"),
          Info<POLVeh>(CLSID_POLVeh, u"POLVeh"), Info<POLPrem>(CLSID_POLPrem, u"POLPrem"), histEnq};
}

}  // namespace pelmar::enquiry
