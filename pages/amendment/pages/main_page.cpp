/*
 * Runs the amendment's main page. On load it reads the user, the system parameters and the code
 * lists into the shared AmendmentEntryState, inserts six tab buttons and four command buttons,
 * resets the entry state, and queues a command for the Cover tab when cookies name a document.
 * After that, every action arrives as the value of the UIF_ID_Msg element, and a change there runs
 * Dispatch. Reset, Enquiry, Calculate and Save call their own routines, while a tab id saves the
 * state of the tab being left. Calculation and save get both this window and the document of the
 * UIF_ID_UserEx frame, which holds the tab page in view.
 */
#include "pages/amendment/pages/main_page.h"

#include "client/uiutility/find.h"
#include "pages/amendment/mod_cn_amend_adm.h"
#include "pages/amendment/premium_calc.h"
#include "pages/amendment/save.h"
#include "pages/entry/entry_procedures.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/grids/driver.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/clock.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"

namespace pelmar::amendment {

namespace sdk = toolkit::modUIFSDK;
namespace ui_ = toolkit::modStdUI;
namespace cn = covernote::modCoverNote;
using namespace covernote;

namespace {

// The frame that shows the current tab page. TabPage returns null when the window or the frame is
// missing.
constexpr char16_t kTabFrame[] = u"UIF_ID_UserEx";
constexpr char16_t kCmdReset[] = u"cmdReset";
constexpr char16_t kCmdSave[] = u"cmdSave";
constexpr char16_t kCmdEnquiry[] = u"cmdEnquiry";
constexpr char16_t kCmdCalculate[] = u"cmdCalculate";
constexpr std::int32_t kResetWarning = 1210001;
constexpr char16_t kEnquiryFeatures[] =
    u"status=no; dialogwidth=700px; dialogheight=380px; help: no; resizable: no; center: yes';";

// True for any of the six tab ids, which Dispatch treats as a tab switch.
bool IsTabId(const BStr& value) {
  for (const char16_t* tab : {kTabCover, kTabVehicle, kTabNCD, kTabPremium, kTabRatedPremium, kTabOtherPremium})
    if (value == tab) return true;
  return false;
}

std::vector<BStr> Rows(const BStr& text) {
  // Empty text gives an empty list rather than a split result.
  if (text.empty()) return {};
  return toolkit::modStdFunc::Split(text, toolkit::modStdFunc::RecordSeparator());
}

BStr ServerText(const BStr& appId, const BStr& input) {
  BStr result;
  // The proxy's return code is not checked. The result is whatever the call left in result, which
  // starts empty.
  ui_::CallClientProxy(appId, input, result);
  return result;
}

BStr LocalText(toolkit::ToolkitState& tk, uiutility::MotorUIFindSourceConstants source) {
  NullableBStr result;
  uiutility::MotorUIFindResultConstants rc = uiutility::mufResultSuccess;
  // The finder's result code is not checked, and a null result becomes empty text.
  ui_::SharedFind(tk).Browse(result, source, rc);
  return result.value_or(BStr());
}

// An empty or null variant gives empty text.
BStr Text(const Variant& v) { return v.IsEmpty() || v.IsNull() ? BStr() : v.ToDisplayText(); }

}  // namespace

dom::DocumentPtr CNAAMain::TabPage() const {
  auto window = BaseWindow();
  auto frame = window ? window->Frame(kTabFrame) : nullptr;
  return frame ? frame->GetDocument() : nullptr;
}

void CNAAMain::CalculateTariffPremium() {
  // Both premium routines and the save get this window together with the current tab document.
  premium::CalculateTariffPremium(Component(), premium::CalcPages{PageWindow(), TabPage()});
}

void CNAAMain::CalculateRatedPremium() {
  premium::CalculateRatedPremium(Component(), premium::CalcPages{PageWindow(), TabPage()});
}

void CNAAMain::SaveAmendment() { save::SaveAmendment(Component(), premium::CalcPages{PageWindow(), TabPage()}); }

void CNAAMain::Attach(const dom::WindowPtr& window) {
  AmendmentPage::Attach(window);
  GetDocument()->Bind(u"UIF_ID_Msg_onpropertychange", [this] { UIF_ID_Msg_onpropertychange(); });
}

// ---- load and unload ----

void CNAAMain::DHTMLPage_Load() {
  try {
    // Loaded is set before any step can fail, so EndPageInView still resets the state after a load
    // that threw midway.
    Loaded = true;
    dom::Window& w = PageWindow();
    w.SetStatus(u"Loading page...");
    if (dom::ElementPtr body = GetDocument()->Body()) body->SetAttribute(u"scroll", u"no");
    ui_::ShowPageTitle(w, kTitle, BStr());
    LoadLists();
    InsertTabs();
    InsertCommandButtons();
    AmendmentComponent& cx = Component();
    // The extended cover row markers start at -1 before the entry state is reset.
    cx.State.ExtCoverRow = cx.State.ExtCoverRowStart = -1;
    modCNAmendAdm::ResetEntryState(cx, w, nullptr);
    QueueHandOverDocument();
    // The Cover tab is focused only after the hand-over command has been queued.
    sdk::TabFocus(w, kTabCover);
    w.SetStatus(u"Done");
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

void CNAAMain::DHTMLPage_Unload() {
  try {
    EndPageInView();
  } catch (const std::exception&) {
    // The unload ignores errors.
  }
}

void CNAAMain::EndPageInView() {
  AmendmentComponent& cx = Component();
  // The driver count and current page are reset once per load, but both grids are dropped on every
  // call.
  if (Loaded) {
    Loaded = false;
    cx.State.NamedDriverCount = 1;
    cx.State.CurrentPage.clear();
  }
  cx.ExtCoverGrid.reset();
  cx.DriverGrid_.reset();
}

void CNAAMain::LoadLists() {
  AmendmentComponent& cx = Component();
  AmendmentEntryState& s = cx.State;
  toolkit::ToolkitState& tk = cx.Toolkit();
  s.UserId = ui_::GetCachedUserID();
  s.AgentType = ui_::GetCachedAgentType();
  s.AgentCode = ui_::GetCachedAgentCode();
  s.DefaultMotorCoverCode = ui_::GetSysParameterValue(tk, 1011);
  s.DefaultServiceTaxPercentage = ui_::GetSysParameterValue(tk, 1025);
  s.DefaultStampDuty = ui_::GetSysParameterValue(tk, 1026);
  s.OpenCoverVehicleNumber = ui_::GetSysParameterValue(tk, 1031);
  s.NamedDriverDefaultName = ui_::GetSysParameterValue(tk, 1030);
  s.Parameter1062 = ui_::GetSysParameterValue(tk, 1062);
  s.Parameter1034 = ui_::GetSysParameterValue(tk, 1034);
  std::int16_t privateCars = 0;
  s.PrivateClassList = ui_::GetMotorClassList(tk, privateCars).value_or(TextList{});
  s.MinDrivingAge = toolkit::modStdFunc::GetSysParameter(tk, 1098);
  // The minimum ages default to 17 and 16 when their parameters are empty.
  if (s.MinDrivingAge.empty()) s.MinDrivingAge = u"17";
  s.MinMotorcycleAge = toolkit::modStdFunc::GetSysParameter(tk, 1097);
  if (s.MinMotorcycleAge.empty()) s.MinMotorcycleAge = u"16";
  ui_::GetNewPremiumDate(s.NewPremiumDate);
  ui_::GetKeyUseLocalTable(tk.UseLocalTable);
  // "1" reads the lists from local tables, and any other value reads them through the client
  // proxy. VehicleBodyList is kept as unsplit text in both branches.
  if (tk.UseLocalTable != u"1") {
    s.MotorCoverList = Rows(ServerText(u"Cavrel.Find.Browse", u"3"));
    s.StateList = Rows(ServerText(u"DazoRodazaded.Find.Browse", u"3"));
    s.VehicleBodyList = ServerText(u"Cavrel.Find.Browse", u"1");
    s.VehicleMakeList = Rows(ServerText(u"Cavrel.Find.Browse", u"0"));
    s.OccupationList = Rows(ServerText(u"DazoRodazaded.Find.Browse", u"0"));
    s.RegionList = Rows(ServerText(u"Cavrel.Find.Browse", u"7"));
    s.SecurityDeviceList = Rows(ServerText(u"DazoRodazaded.Find.Browse", u"7"));
  } else {
    s.MotorCoverList = Rows(LocalText(tk, uiutility::mufSourceScopeOfCover));
    s.StateList = Rows(LocalText(tk, uiutility::mufSourceStateClass));
    s.VehicleBodyList = LocalText(tk, uiutility::mufSourceVehicleBody);
    s.VehicleMakeList = Rows(LocalText(tk, uiutility::mufSourceVehicleMake));
    s.OccupationList = Rows(LocalText(tk, uiutility::mufSourceOccupation));
    s.RegionList = Rows(LocalText(tk, uiutility::mufSourceMotorTariffRegion));
    // With local tables, the security device list is empty, so the Vehicle tab's security combo
    // gets no entries.
    s.SecurityDeviceList.clear();
  }
  // These five lists always come through the proxy, whatever UseLocalTable holds.
  s.NationalityList = Rows(ServerText(u"UlvoGlobal.Client.Find", u"1"));
  s.InsOccList = Rows(ServerText(u"UlvoGlobal.Client.Find", u"2"));
  s.NatBizList = Rows(ServerText(u"UlvoGlobal.Client.Find", u"3"));
  s.TownList = Rows(ServerText(u"DazoRodazaded.Find.Browse", u"13"));
  s.RiskLocList = Rows(ServerText(u"DazoRodazaded.Find.Browse", u"14"));
  s.ResetInProgress = false;
  s.DefaultRegion = ServerText(u"Cavrel.Premium.GetMotorTariffRegionByAgentCode", s.AgentCode);
  // The class use cache restarts as a single empty entry.
  tk.ClassUseCache.assign(1, BStr());
}

void CNAAMain::InsertTabs() {
  AmendmentComponent& cx = Component();
  dom::Window& w = PageWindow();
  struct Tab {
    const char16_t *id, *caption, *page;
  };
  // Three tabs share the caption Premium, and the other-premium tab is hidden right after
  // insertion.
  static const Tab kTabs[] = {{kTabCover, u"Cover", u"CNAACov.htm"},          {kTabVehicle, u"Vehicle", u"CNAAVeh.htm"},
                              {kTabNCD, u"NCD", u"CNAAClm.htm"},              {kTabPremium, u"Premium", u"CNAAPrm.htm"},
                              {kTabRatedPremium, u"Premium", u"CNAANPrm.htm"}, {kTabOtherPremium, u"Premium", u"CNAAOPrm.htm"}};
  for (const Tab& t : kTabs) sdk::InsertTabButton(w, t.id, t.caption, t.page);
  sdk::HideTabButton(w, kTabOtherPremium);
  // Both dates are converted with CDate and compared. A new premium date later than now selects
  // the Premium tab; any other date selects the rated tab.
  double newPremiumDate = vb::CDate(Variant(cx.State.NewPremiumDate));
  double now = vb::CDate(Variant(ui_::GetCurrentDateTime()));
  cn::SelectPremiumTab(cx, newPremiumDate > now ? BStr(kTabPremium) : BStr(kTabRatedPremium), w);
}

void CNAAMain::InsertCommandButtons() {
  dom::Window& w = PageWindow();
  const std::pair<const char16_t*, const char16_t*> buttons[] = {
      {kCmdReset, u"Reset"}, {kCmdSave, u"Save"}, {kCmdEnquiry, u"Enquiry"}, {kCmdCalculate, u"Calculate"}};
  for (const auto& [id, caption] : buttons) sdk::InsertCmdButton(w, id, caption, BStr());
  // Save starts disabled and is recorded as the action button.
  sdk::DisableCmdButton(w, kCmdSave);
  Component().State.ActionButton = kCmdSave;
}

void CNAAMain::QueueHandOverDocument() {
  dom::Window& w = PageWindow();
  BStr kind = Text(ui_::GetCookie(w, u"CNote"));
  BStr number = Text(ui_::GetCookie(w, u"CoverNoteNumber"));
  // The cover note number comes first, and the policy number is used when it is empty.
  if (number.empty()) number = Text(ui_::GetCookie(w, u"PolicyNumber"));
  BStr vehicle = Text(ui_::GetCookie(w, u"VehicleNumber"));
  // Nothing is queued unless both the kind and a number are present.
  if (kind.empty() || number.empty()) return;
  // Kind "0" or "2" adds the renewal mark "R", and kind "2" also adds "True". For example, kind
  // "2", number N and vehicle V give the cover tab id followed by
  // ";ReadDocumentFromEnquiryScreen;R;N;V;True".
  BStr renewal = kind == u"0" || kind == u"2" ? BStr(u"R") : BStr();
  BStr flag = kind == u"2" ? BStr(u"True") : BStr();
  Component().State.PendingPageCommand = BStr(kTabCover) + u";ReadDocumentFromEnquiryScreen;" + renewal + u";" +
                                         number + u";" + vehicle + u";" + flag;
}

// ---- the dispatch ----

void CNAAMain::UIF_ID_Msg_onpropertychange() {
  dom::ElementPtr msg = GetDocument()->GetElementById(u"UIF_ID_Msg");
  // A page without the message element ignores the change.
  if (!msg) return;
  Dispatch(msg->Value());
}

void CNAAMain::Dispatch(const BStr& value) {
  AmendmentComponent& cx = Component();
  AmendmentEntryState& s = cx.State;
  try {
    if (value == kCmdReset) {
      // ResetInProgress stays true only while ResetScreen runs. It is cleared before a failure is
      // rethrown, so it is never left set.
      s.ResetInProgress = true;
      try {
        ResetScreen();
      } catch (...) {
        s.ResetInProgress = false;
        throw;
      }
      s.ResetInProgress = false;
    } else if (value == kCmdEnquiry) {
      Enquiry();
    } else if (value == kCmdCalculate) {
      // SavingForTabSwitch is false for Calculate and Save and true for tab switches.
      s.SavingForTabSwitch = false;
      // The extended cover catalogue is refreshed before either calculation, and the current page
      // decides between rated and tariff premium.
      LoadExtCoverCatalogue();
      if (s.CurrentPage == kTabRatedPremium)
        CalculateRatedPremium();
      else
        CalculateTariffPremium();
      cn::ShowCapacityDeclineMessage(cx, PageWindow());
    } else if (value == kCmdSave) {
      s.SavingForTabSwitch = false;
      SaveAmendment();
    } else if (IsTabId(value)) {
      s.SavingForTabSwitch = true;
      // The state of the tab being left is saved only when a page is current and ResetScreen is
      // not rebuilding the cover page.
      if (!s.CurrentPage.empty() && !s.CoverPageBuilding) modCNAmendAdm::SavePageState(cx, s.CurrentPage, TabPage());
    }
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

void CNAAMain::Enquiry() {
  AmendmentEntryState& s = Component().State;
  dom::Window& w = PageWindow();
  // The dialog argument joins the title, agent code and user id with the U+FFFD character.
  BStr argument = u"CoverNote Enquiry\uFFFD" + s.AgentCode + u"\uFFFD" + s.UserId;
  BStr number = Text(w.ShowModalDialog(u"dlgEnq.htm", Variant(argument), kEnquiryFeatures));
  // An empty answer means no cover note was chosen.
  if (number.empty()) return;
  // When another tab is in view, the number travels through PendingPageCommand and the Cover tab
  // is focused. Otherwise the number is written into the cover page's box and its read button is
  // clicked.
  if (s.CurrentPage != kTabCover) {
    s.PendingPageCommand = BStr(kTabCover) + u";ReadCoverNote;" + number;
    sdk::TabFocus(w, kTabCover);
    return;
  }
  dom::DocumentPtr page = TabPage();
  if (!page) RaiseError(91);
  dom::ElementPtr box = page->GetElementById(u"txtCoverNoteNumber");
  dom::ElementPtr read = page->GetElementById(u"cmdReadCNoteNo");
  if (!box || !read) RaiseError(424);
  box->SetValue(number);
  read->Click();
}

void CNAAMain::ResetScreen() {
  AmendmentComponent& cx = Component();
  AmendmentEntryState& s = cx.State;
  // The reset proceeds only when ShowMessage returns 1.
  if (modCNAmendAdm::ShowMessage(kResetWarning, BStr(), u"Reset") != 1) return;
  dom::Window& w = PageWindow();
  // CoverPageBuilding stays true during the reset, so Dispatch skips saving tab state. It is
  // cleared before any failure is rethrown.
  s.CoverPageBuilding = true;
  try {
    modCNAmendAdm::ResetEntryState(cx, w, nullptr);
    // The local machine's date against the date from which the rated premium applies.
    BStr today = vb::Format(Variant::Date(CurrentClock().Now()), u"dd-MMM-yyyy");
    BStr from = vb::Format(Variant(s.NewPremiumDate), u"dd-MMM-yyyy");
    // Both dates pass through dd-MMM-yyyy, so the time of day drops. A today equal to the start
    // date already selects the rated tab.
    bool rated = vb::CDate(Variant(today)) >= vb::CDate(Variant(from));
    cn::SelectPremiumTab(cx, rated ? BStr(kTabRatedPremium) : BStr(kTabPremium), w);
    // Away from the Cover tab, the tab is only focused. On it, the saved state is restored
    // directly, the transaction type combo is re-enabled and the personal type option is clicked.
    if (s.CurrentPage != kTabCover) {
      sdk::TabFocus(w, kTabCover);
    } else if (dom::DocumentPtr cover = TabPage()) {
      modCNAmendAdm::RestorePageState(cx, kTabCover, cover);
      modCNAmendAdm::SetLicenseLabel(cover);
      if (dom::ElementPtr type = cover->GetElementById(u"cboTransactionType")) type->RemoveAttribute(u"disabled");
      if (dom::ElementPtr personal = cover->GetElementById(u"optPersonalType")) personal->Click();
    }
  } catch (...) {
    s.CoverPageBuilding = false;
    throw;
  }
  s.CoverPageBuilding = false;
}

void CNAAMain::LoadExtCoverCatalogue() {
  AmendmentEntryState& s = Component().State;
  // The catalogue is fetched only when marked stale.
  if (!s.ExtCoverTableStale) return;
  // The catalogue restarts as one empty entry. With a missing cover or class code it stays that
  // way, and the flag stays stale.
  s.ExtCoverCatalogue.assign(1, BStr());
  const CoverNoteAmendmentRecord& r = s.Record;
  if (r.MotorCoverCode.empty() || r.ClassCode.empty()) return;
  // The class and cover codes are joined with the U+FFFB character.
  BStr result = ServerText(u"CavrelBS.Find.FindExtendedCoverDetails", r.ClassCode + u"\uFFFB" + r.MotorCoverCode);
  s.ExtCoverCatalogue = toolkit::modStdFunc::Split(result, toolkit::modStdFunc::RecordSeparator());
  // The stale mark is cleared only after a fetch has run.
  s.ExtCoverTableStale = false;
}

}  // namespace pelmar::amendment
