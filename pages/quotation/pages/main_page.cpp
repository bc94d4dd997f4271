/*
 * Runs the quotation screen's frame page. On load it draws the title, the five command buttons and
 * the Cover and Premium tabs, fills the shared session with agent values, defaults and option
 * lists, and resets the record. After that, every command or tab value the front end writes to
 * "UIF_ID_Msg" goes through Dispatch. A tab value saves the page being shown into the record. Save
 * and Print pass the agent-type refusal, the sum-insured checks and, when rating inputs differ, a
 * recalculation before "Cavrel.Quotation.Write" is called. Flags kept in the shared state
 * (Resetting, CoverAfterReset, RecordJustRead) steer what happens while tab pages load.
 */
#include "pages/quotation/pages/main_page.h"

#include "client/message/message.h"
#include "client/uiutility/find.h"
#include "pages/entry/entry_procedures.h"
#include "pages/entry/page_access.h"
#include "pages/quotation/mod_qtt.h"
#include "pages/quotation/print_qt.h"
#include "pages/toolkit/address_boxes.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/recent_items.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::quotation {

namespace sdk = toolkit::modUIFSDK;
namespace ui_ = toolkit::modStdUI;
using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;

namespace {

constexpr char16_t kTabFrame[] = u"UIF_ID_UserEx";
constexpr char16_t kCmdReset[] = u"cmdReset";
constexpr char16_t kCmdSave[] = u"cmdSave";
constexpr char16_t kCmdPrint[] = u"cmdPrint";
constexpr char16_t kCmdEnquiry[] = u"cmdEnquiry";
constexpr char16_t kCmdCalculate[] = u"cmdCalculate";
constexpr char16_t kSaveTitle[] = u"Save Quotation";
constexpr char16_t kUnknownError[] =
    u"An unknown error has occurred. Please consult your system administrator immediately.";
constexpr char16_t kRecalculated[] = u"Some premium factors was changed. This premium will be recalculated automatically.";
constexpr std::int32_t kNoPermissionMessage = 2010006;
constexpr std::int32_t kRecentQuotations = 4;
constexpr char16_t kEnquiryFeatures[] =
    u"status=no; dialogwidth=700px; dialogheight=300px; help: no; resizable: no; center: yes';";

// An empty reply yields an empty list without calling Split, so a blank or failed call leaves that
// option list empty.
std::vector<BStr> Rows(const BStr& text) { return text.empty() ? std::vector<BStr>{} : Split(text, RecordSeparator()); }

// The status the proxy returns is not examined; only the text left in result is split into
// records.
std::vector<BStr> ServerRows(const BStr& appId, const BStr& input) {
  BStr result;
  ui_::CallClientProxy(appId, input, result);
  return Rows(result);
}

// rc starts at success and is not examined afterwards; a null result from the shared find object
// becomes an empty list.
std::vector<BStr> LocalRows(toolkit::ToolkitState& tk, uiutility::MotorUIFindSourceConstants source) {
  NullableBStr result;
  uiutility::MotorUIFindResultConstants rc = uiutility::mufResultSuccess;
  ui_::SharedFind(tk).Browse(result, source, rc);
  return Rows(result.value_or(BStr()));
}

// LoadSessionAndLists passes 0, 2 and 1 for the private, commercial and motorcycle lists, the same
// codes the server branch sends as text.
std::vector<BStr> LocalClasses(toolkit::ToolkitState& tk, std::int32_t kind) {
  NullableBStr result;
  uiutility::MotorUIFindResultConstants rc = uiutility::mufResultSuccess;
  ui_::SharedFind(tk).FindMotorClass(result, static_cast<uiutility::MotorUIFindClassConstants>(kind), rc);
  return Rows(result.value_or(BStr()));
}

// Empty and null variants both give an empty string, so a dialog that returns nothing reads as no
// choice.
BStr Text(const Variant& v) { return v.IsEmpty() || v.IsNull() ? BStr() : v.ToDisplayText(); }

void Show(const BStr& text, const BStr& title, std::uint32_t icon) {
  ui::MessageBox(ui::GetActiveWindow(), text, title, ui::MB_OK | icon);
}

}  // namespace

// The tab page's document lives in the frame named by kTabFrame of this page's window; the result
// is null when the window or that frame is absent.
dom::DocumentPtr Main::TabPage() const {
  auto window = BaseWindow();
  auto frame = window ? window->Frame(kTabFrame) : nullptr;
  return frame ? frame->GetDocument() : nullptr;
}

// Routes every value the front end writes to the message element into Dispatch.
void Main::Attach(const dom::WindowPtr& window) {
  QuotationPage::Attach(window);
  GetDocument()->Bind(u"UIF_ID_Msg_onpropertychange", [this] { UIF_ID_Msg_onpropertychange(); });
}

// Loaded is raised first, so ClearPageFlags on unload clears the tab flags even when a later setup
// step throws.
void Main::DHTMLPage_Load() {
  try {
    QuotationComponent& cx = Component();
    Loaded = true;
    if (dom::ElementPtr body = GetDocument()->Body()) body->SetAttribute(u"scroll", u"no");
    dom::Window& w = FrameWindow();
    ui_::ShowPageTitle(w, u"Motor Quotation", BStr());
    const std::pair<const char16_t*, const char16_t*> buttons[] = {{kCmdReset, u"Reset"},
                                                                    {kCmdSave, u"Save"},
                                                                    {kCmdPrint, u"Print"},
                                                                    {kCmdEnquiry, u"Enquiry"},
                                                                    {kCmdCalculate, u"Calculate"}};
    for (const auto& [id, caption] : buttons) sdk::InsertCmdButton(w, id, caption, BStr());
    sdk::InsertTabButton(w, kTabCover, u"Cover", u"QttCover.htm");
    sdk::InsertTabButton(w, kTabPremium, u"Premium", u"QttPrem.htm");
    // Lists and defaults are placed in the session before the extended-cover grid is created and
    // the quotation reset; emptying CurrentTab makes the first tab report Dispatch receives save
    // no page.
    LoadSessionAndLists();
    cx.ExtCoverGrid = std::make_unique<toolkit::grids::ExtCover>(cx);
    cx.State.CurrentTab.clear();
    modQtt::ResetQuotation(cx);
    EnableSaveAndPrint();
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
  // The first tab loads once the frame's load has ended, as the host loads a tab page.
  try {
    // This runs in its own try, so the Cover tab is still focused when setup failed, and each
    // failure shows its own message.
    sdk::TabFocus(FrameWindow(), kTabCover);
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

void Main::DHTMLPage_Unload() {
  try {
    // Runs first and only acts when a load happened; the grid and the element references it used
    // are then released.
    ClearPageFlags();
    QuotationComponent& cx = Component();
    QuotationState& s = cx.State;
    s.ExtGridBody.reset();
    s.ExtGridHeader.reset();
    s.ExtGridEvent.reset();
    s.ExtDeleteLink.reset();
    cx.ExtCoverGrid.reset();
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

void Main::ClearPageFlags() {
  // Guarded by Loaded, so a repeated unload, or one with no load before it, leaves the tab pages'
  // flags untouched.
  if (!Loaded) return;
  Loaded = false;
  QuotationState& s = Component().State;
  s.CoverPageInitialised = false;
  s.PremiumPageInitialised = false;
  s.ClassChanged = false;
}

void Main::EnableSaveAndPrint() {
  sdk::EnableCmdButton(FrameWindow(), kCmdSave);
  sdk::EnableCmdButton(FrameWindow(), kCmdPrint);
}

void Main::LoadSessionAndLists() {
  QuotationComponent& cx = Component();
  QuotationSession& se = cx.Session;
  toolkit::ToolkitState& tk = cx.Toolkit();
  se.AgentCode = toolkit::modStdUI::GetCachedAgentCode();
  se.AgentType = toolkit::modStdUI::GetCachedAgentType();
  se.UserId = toolkit::modStdUI::GetCachedUserID();
  // The key is fetched only while it is empty; a value already held in state is reused on later
  // loads.
  if (cx.State.UseLocalTables.empty()) ui_::GetKeyUseLocalTable(cx.State.UseLocalTables);
  se.DefaultScopeOfCover = ui_::GetSysParameterValue(tk, 1011);
  // Formats to two decimals, e.g. "6" becomes "6.00"; an empty parameter stays empty instead of
  // being formatted.
  auto twoDecimals = [](const BStr& v) { return v.empty() ? v : vb::FormatNumber(Variant(v), 2); };
  se.DefaultServiceTaxPct = twoDecimals(ui_::GetSysParameterValue(tk, 1025));
  se.DefaultStampDuty = twoDecimals(ui_::GetSysParameterValue(tk, 1026));
  ui_::PrepareClassUseState(tk);
  // The status is ignored; whatever text the call leaves becomes the default tariff region.
  ui_::CallClientProxy(u"Cavrel.Premium.GetMotorTariffRegionByAgentCode", se.AgentCode, se.DefaultTariffRegion);
  // Only the value "1" selects the local tables; any other value, empty included, reads the same
  // six lists from the server.
  if (cx.State.UseLocalTables == u"1") {
    se.ScopesOfCover = LocalRows(tk, uiutility::mufSourceScopeOfCover);
    se.TariffRegions = LocalRows(tk, uiutility::mufSourceMotorTariffRegion);
    se.States = LocalRows(tk, uiutility::mufSourceStateClass);
    se.PrivateClasses = LocalClasses(tk, 0);
    se.CommercialClasses = LocalClasses(tk, 2);
    se.MotorcycleClasses = LocalClasses(tk, 1);
  } else {
    se.ScopesOfCover = ServerRows(u"Cavrel.Find.Browse", u"3");
    se.TariffRegions = ServerRows(u"Cavrel.Find.Browse", u"7");
    se.States = ServerRows(u"DazoRodazaded.Find.Browse", u"3");
    se.PrivateClasses = ServerRows(u"Cavrel.Find.FindMotorClass", u"0");
    se.CommercialClasses = ServerRows(u"Cavrel.Find.FindMotorClass", u"2");
    se.MotorcycleClasses = ServerRows(u"Cavrel.Find.FindMotorClass", u"1");
  }
  modQtt::LoadUOMList(cx, BStr());
  // These three lists always come from the server, whichever source the key chose for the others.
  se.Nationalities = ServerRows(u"UlvoGlobal.Client.Find", u"1");
  se.TownAreas = ServerRows(u"DazoRodazaded.Find.Browse", u"13");
  se.RiskLocations = ServerRows(u"DazoRodazaded.Find.Browse", u"14");
}

// ---- the dispatch ----

void Main::UIF_ID_Msg_onpropertychange() {
  dom::ElementPtr msg = GetDocument()->GetElementById(u"UIF_ID_Msg");
  // A missing message element makes the change a no-op.
  if (!msg) return;
  Dispatch(msg->Value());
}

void Main::Dispatch(const BStr& value) {
  try {
    QuotationComponent& cx = Component();
    QuotationState& s = cx.State;
    // A tab value saves the page held in the tab frame under CurrentTab. The save is skipped
    // before any tab has loaded, during a reset, and once right after a record read.
    if (value == kTabCover || value == kTabPremium) {
      // The page just redrawn after a read still shows what it showed before the read.
      const bool justRead = s.RecordJustRead;
      // Cleared on every tab report, so only the first report after a read skips the save.
      s.RecordJustRead = false;
      if (!s.CurrentTab.empty() && !Resetting && !justRead) modQtt::SavePage(cx, s.CurrentTab, TabPage());
      return;
    }
    // Save and Print stop here for agent types H and M, before any flag is touched.
    if (RefuseCommand(value)) return;
    // The check a reset suspends is suspended for the reset's own page loads only: a command the
    // user gives checks the premium data (after a Reset on the Cover tab, Print and the
    // recalculation of Save would otherwise do nothing).
    if (value == kCmdSave || value == kCmdPrint || value == kCmdCalculate) s.PremiumCheckSuspended = false;
    // Resetting stays true only through the reset and the refresh it starts. The Done guard's
    // destructor clears it even when a step throws, so tab reports raised meanwhile do not save
    // old pages over the cleared record.
    if (value == kCmdReset) {
      const int answer = ui::MessageBox(
          ui::GetActiveWindow(),
          u"Warning, this action will clear all data from the screens. Are you sure you want to proceed?", u"Reset",
          ui::MB_OKCANCEL | ui::MB_ICONEXCLAMATION);
      if (answer != ui::IDOK) return;
      Resetting = true;
      struct Done {
        bool& flag;
        ~Done() { flag = false; }
      } done{Resetting};
      modQtt::ResetQuotation(cx);
      s.TariffPremiumTyped = s.LoadingPctTyped = s.ExcessTyped = false;
      RefreshAfterReset();
    } else if (value == kCmdSave) {
      // The visible page is copied into the record first, so edits not yet saved are written.
      modQtt::SavePage(cx, s.CurrentTab, TabPage());
      SaveQuotation();
    } else if (value == kCmdPrint) {
      PrintQuotation();
    } else if (value == kCmdCalculate) {
      // Calculate always saves the page as the Premium tab, whichever tab is current, then prices
      // and shows any decline.
      modQtt::SavePage(cx, kTabPremium, TabPage());
      modQtt::CalculatePremium(cx, FrameWindow(), TabPage());
      modQtt::ShowDeclineMessage(cx, FrameWindow());
    } else if (value == kCmdEnquiry) {
      Enquiry();
    }
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

bool Main::RefuseCommand(const BStr& command) {
  // False for every command but Save and Print, and for agent types other than H and M. For those
  // two types the no-permission message is shown when the message object can be created, and the
  // command is refused even when it cannot.
  if (command != kCmdSave && command != kCmdPrint) return false;
  const BStr& type = Component().Session.AgentType;
  if (type != u"H" && type != u"M") return false;
  if (auto message = CreateAs<client::IMessage>(client::CLSID_Message)) {
    std::int32_t pressed = 0;
    const bool save = command == kCmdSave;
    message->MessageBox(kNoPermissionMessage, save ? kSaveTitle : u"Print Quotation",
                        save ? u"save this Quotation" : u"print this Quotation", u"", u"", u"", u"", pressed);
  }
  return true;
}

void Main::RefreshAfterReset() {
  QuotationState& s = Component().State;
  // Both after-reset flags are raised. The guard clears Cover's when this method returns, while
  // Premium's is left raised here for that tab's next load.
  s.CoverAfterReset = true;
  s.PremiumAfterReset = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{s.CoverAfterReset};
  // The tab switch runs to its end: the Cover page loads while the flag is set.
  sdk::TabFocus(FrameWindow(), kTabCover);
  // Save and Print are enabled again after the refresh.
  EnableSaveAndPrint();
}

void Main::Enquiry() {
  QuotationComponent& cx = Component();
  QuotationState& s = cx.State;
  dom::Window& w = FrameWindow();
  // Title, agent code and user id are joined by U+FFFD as the dialog's argument; an empty or null
  // result changes nothing.
  const BStr argument =
      u"Quotation Enquiry\uFFFD" + cx.Session.AgentCode + u"\uFFFD" + cx.Session.UserId;
  s.LastEnquiryResult = Text(w.ShowModalDialog(u"dlgEnq.htm", Variant(argument), kEnquiryFeatures));
  if (s.LastEnquiryResult.empty()) return;
  if (s.CurrentTab != kTabCover) {
    // The Cover page reads the quotation of this cookie when it loads.
    ui_::SetCookie(w, u"EnquiryQuotationNo", s.LastEnquiryResult);
  } else if (dom::DocumentPtr page = TabPage()) {
    BStr number = s.LastEnquiryResult;
    // For agent types M and H the result carries the agent code before a "?", e.g. "A01?Q123" puts
    // "A01" in the agent box and "Q123" in the number box.
    if (cx.Session.AgentType == u"M" || cx.Session.AgentType == u"H") {
      const std::vector<BStr> parts = Split(number, u"?");
      covernote::page::SetValue(page, u"txtAgentCode", parts.empty() ? BStr() : parts[0]);
      number = parts.size() > 1 ? parts[1] : BStr();
    }
    covernote::page::SetValue(page, u"txtQuotationNo", number);
    // The read itself happens in the Cover page's Go handler, which this click runs.
    covernote::page::El(page, u"lnkGo")->Click();
  }
  // Both branches end with the Cover tab focused.
  sdk::TabFocus(w, kTabCover);
}

bool Main::ValidateSumsInsured() {
  QuotationComponent& cx = Component();
  QuotationRecord& r = cx.Record;
  QuotationState& s = cx.State;
  try {
    // Checks one amount against the scope-of-cover kind and class; an empty message means valid. A
    // refusal moves to Premium and raises the given flag. When the tab page then held is Premium,
    // the box is zeroed, focused and selected directly and the flag dropped; otherwise the flag
    // stays for that page's load.
    auto refused = [&](const BStr& amount, const char16_t* box, bool QuotationState::* resetOnLoad) {
      BStr message;
      cx.SharedValidation().CheckSumInsured(vb::CCur(Variant(vb::Trim(amount))),
                                            static_cast<uiutility::MotorUIValidCoverConstants>(r.ScopeOfCoverKind),
                                            r.ClassCode, message);
      if (message.empty()) return false;
      Show(message, u"Invalid Data", ui::MB_ICONEXCLAMATION);
      sdk::TabFocus(FrameWindow(), kTabPremium);
      s.*resetOnLoad = true;
      if (s.CurrentTab == kTabPremium) {
        if (dom::DocumentPtr page = TabPage()) {
          dom::ElementPtr field = covernote::page::El(page, box);
          field->SetValue(u"0");
          field->Focus();
          field->Select();
          s.*resetOnLoad = false;
        }
      }
      return true;
    };
    // The first refusal ends the check, so only one message is shown. The trailer is checked only
    // when the scope differs from parameter 1001 and the trailer flag is "1".
    if (refused(r.VehicleSumInsured, u"txtVehSI", &QuotationState::ResetVehicleSIOnLoad)) return false;
    if (r.ScopeOfCover != ui_::GetSysParameterValue(cx.Toolkit(), 1001) && r.TrailerFlag == u"1" &&
        refused(r.TrailerSumInsured, u"txtTrlSI", &QuotationState::ResetTrailerSIOnLoad))
      return false;
    return true;
  } catch (const std::exception& e) {
    // Any error thrown during the checks is shown and counts as a failed validation.
    ui_::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

void Main::RefreshQuotationCoverDetails() {
  QuotationComponent& cx = Component();
  QuotationRecord& r = cx.Record;
  // An empty code list, or an empty first code, leaves the method and minimum-premium lists
  // untouched.
  if (r.ExtCodes.empty() || r.ExtCodes.front().empty()) return;
  const std::size_t n = r.ExtCodes.size();
  // Both lists are resized to the number of codes so index i matches ExtCodes[i]; the premium and
  // percentage each lookup returns are discarded.
  r.ExtMethods.resize(n);
  r.ExtMinPremiums.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    BStr premium, percentage;
    toolkit::grids::ExtCover::GetExtCoverDetails(r.ExtCodes[i], cx.State.ExtCoverCatalogue, r.ExtMethods[i],
                                                 r.ExtMinPremiums[i], premium, percentage);
  }
}

bool Main::PremiumPriced(bool calculated) {
  QuotationComponent& cx = Component();
  QuotationState& s = cx.State;
  dom::Window& w = FrameWindow();
  modQtt::ShowDeclineMessage(cx, w);
  // Statuses 0 to 2 count as priced. Any other status returns the user to the vehicle capacity box
  // on Cover, or switches to Cover from the other tab.
  if (s.LastComputeStatus > 2 || s.LastComputeStatus < 0) {
    if (s.CurrentTab != kTabCover) {
      sdk::TabFocus(w, kTabCover);
    } else if (dom::DocumentPtr page = TabPage()) {
      dom::ElementPtr capacity = covernote::page::El(page, u"txtVehCap");
      capacity->Select();
      capacity->Focus();
    }
    return false;
  }
  // The tariff's decline of the note by its loading: shown by the calculation that answered it,
  // else here; never written.
  if (covernote::premium_calc::IsDeclinedLoading(cx.Record.LoadingAmt)) {
    if (!calculated)
      Show(u"Generation of cover note is declined!", u"Decline Generation", ui::MB_ICONSTOP);
    return false;
  }
  return true;
}

bool Main::SaveQuotation() {
  QuotationComponent& cx = Component();
  QuotationRecord& r = cx.Record;
  QuotationState& s = cx.State;
  try {
    dom::Window& w = FrameWindow();
    // Each failed check below shows its own message and ends the save with false before anything
    // is written.
    if (!modQtt::CheckCoverComplete(cx, w)) return false;
    // A line the proposal would refuse when it reads the quotation is refused here, as the other
    // entry screens refuse it.
    if (std::optional<BStr> fault = toolkit::AddressLengthFault(r.Address)) {
      Show(*fault, u"Invalid Data", ui::MB_ICONEXCLAMATION);
      sdk::TabFocus(w, kTabCover);
      return false;
    }
    if (!ValidateSumsInsured()) return false;
    // Method and minimum premium per extended-cover code are refreshed before pricing and the
    // write.
    RefreshQuotationCoverDetails();
    // Beside the flags, the values about to be written are held to the rating input of the premium
    // held: another input, or none kept, calculates as a raised flag does.
    bool calculated = false;
    if (s.PremiumFactorsChanged || s.ExtCoverChanged || modQtt::RatingInputChanged(cx)) {
      Show(kRecalculated, kSaveTitle, ui::MB_ICONINFORMATION);
      // Its check stopped the calculation (and said why): the premium from before is not written.
      if (!modQtt::CalculatePremium(cx, w, TabPage())) return false;
      calculated = true;
    }
    if (!PremiumPriced(calculated)) return false;
    const BStr relief = ui_::GetSysParameterValue(cx.Toolkit(), 1069);
    bool hasRelief = false;
    // True when any extended-cover code equals the code from parameter 1069; an empty parameter
    // never matches.
    for (const BStr& code : r.ExtCodes) hasRelief = hasRelief || (!relief.empty() && code == relief);
    // An empty NCD amount counts as 0, so the relief code with an NCD of "" or "0.00" refuses the
    // save and moves to Premium when another tab is shown.
    if (hasRelief && !(vb::CDbl(Variant(r.NCDAmt.empty() ? BStr(u"0") : r.NCDAmt)) > 0)) {
      Show(u"NCD amount is ZERO, not allow to add NCD Relief extended coverage.\r\n"
           u"Please enter NCD % or remove the extended coverage at Premium tab!",
           u"Extended Cover", ui::MB_ICONEXCLAMATION);
      if (s.CurrentTab != kTabPremium) sdk::TabFocus(w, kTabPremium);
      return false;
    }
    modQtt::SavePage(cx, s.CurrentTab, TabPage());
    // The page saved again after the calculation's redraw holds what it shows: a value shown
    // otherwise than it was rated (cents given with no event to a box of whole units) is rated
    // again as it is about to be written.
    if (calculated && modQtt::RatingInputChanged(cx)) {
      if (!modQtt::CalculatePremium(cx, w, TabPage()) || !PremiumPriced(true)) return false;
      modQtt::SavePage(cx, s.CurrentTab, TabPage());
    }
    const BStr data = modQtt::BuildQuotationData(cx);
    if (data.empty()) return false;  // its error was shown; nothing half built is written
    // A new quotation (no number) sends an empty key; an existing one sends agent/number, e.g.
    // agent "A01" and number "Q5" give "A01/Q5".
    const BStr key = r.QuotationNo.empty() ? BStr() : cx.Session.AgentCode + u"/" + r.QuotationNo;
    BStr answer;
    const std::int32_t status = ui_::CallClientProxy(
        u"Cavrel.Quotation.Write",
        key + ParamSeparator() + cx.Session.UserId + ParamSeparator() + cx.Session.AgentCode + ParamSeparator() + data,
        answer);
    switch (status) {
      case 0: {
        // On status 0 the answer is agent/number, then the date record. The agent prefix is
        // stripped so the record keeps the bare number, and the date is the first field of the
        // second part.
        const std::vector<BStr> parts = Split(answer, ParamSeparator());
        r.QuotationNo = quotation::StripAgentPrefix(parts.empty() ? BStr() : parts[0]);
        Show(u"Quotation is saved.", kSaveTitle, ui::MB_ICONINFORMATION);
        toolkit::modMIDCache::AddRecentItem(r.QuotationNo, kRecentQuotations);
        r.QuotationDate = parts.size() > 1 ? Split(parts[1], FieldSeparator()).front() : BStr();
        // The Cover page, when it is the one shown, is redrawn so the new number and date appear.
        if (s.CurrentTab == kTabCover)
          if (dom::DocumentPtr page = TabPage()) modQtt::ShowPage(cx, kTabCover, page, w);
        return true;
      }
      case 1: Show(u"Current record has been modified by another user!", kSaveTitle, ui::MB_ICONEXCLAMATION); break;
      case 2: Show(u"A proposal has been generated for this quotation.", kSaveTitle, ui::MB_ICONEXCLAMATION); break;
      default: Show(kUnknownError, kSaveTitle, ui::MB_ICONEXCLAMATION); break;
    }
    // Every status but 0 ends here with false after its message.
    return false;
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
    return false;
  }
}

void Main::PrintQuotation() {
  QuotationComponent& cx = Component();
  QuotationState& s = cx.State;
  try {
    dom::Window& w = FrameWindow();
    // The visible page is saved first so the checks and the write see its current values.
    modQtt::SavePage(cx, s.CurrentTab, TabPage());
    modQtt::CheckPremiumData(cx, w);
    // CheckPremiumData reports through PremiumDataComplete rather than a return value.
    if (!s.PremiumDataComplete) return;
    if (!ValidateSumsInsured()) return;
    if (s.PremiumFactorsChanged || s.ExtCoverChanged || modQtt::RatingInputChanged(cx)) {
      Show(kRecalculated, u"Print Quotation", ui::MB_ICONINFORMATION);
      // A calculation that priced nothing ends the print after its message: nothing is written or
      // printed.
      if (!modQtt::CalculatePremium(cx, w, TabPage()) || !PremiumPriced(true)) return;
    }
    // Nothing is printed unless SaveQuotation writes the record; its checks and messages apply to
    // Print as well.
    if (!SaveQuotation()) return;
    // Built after the write, so a new quotation prints the number it was given.
    const QuotationPrintRecord record = BuildQuotationPrintRecord(cx);
    PrintQt::PrintQuotationText(record);
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

}  // namespace pelmar::quotation
