/*
 * Runs the cover note entry page that hosts the Cover, Vehicle, Premium and NCD tabs. On load it
 * reads cookies and the user's cached settings, fetches code lists, inserts the tab and command
 * buttons and resets the entry. Commands arrive as the value of the message element, and its
 * property-change handler passes them one at a time to Dispatch. Dispatch checks permission and
 * the transaction password before RunCommand branches to reset, cancel, enquiry, calculate, save
 * or tab switching. Every method shares the component's entry state, whose record, flags and lists
 * carry data between the tab pages and the premium, NCD and print helpers.
 */
#include "pages/covernote/pages/cov_main.h"

#include "client/message/message.h"
#include "client/uiutility/find.h"
#include "pages/covernote/mod_cover_note.h"
#include "pages/entry/page_access.h"
#include "pages/covernote/premium_calc.h"
#include "pages/covernote/proposal_form_print.h"
#include "pages/covernote/tab_state.h"
#include "pages/toolkit/code_lists.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/grids/claim.h"
#include "pages/toolkit/grids/driver.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote {

namespace {

using toolkit::modStdFunc::FieldSeparator;
using toolkit::modStdFunc::ItemSeparator;
using toolkit::modStdFunc::ParamSeparator;
using toolkit::modStdFunc::RecordSeparator;
using toolkit::modStdFunc::Split;
namespace sdk = toolkit::modUIFSDK;
namespace ui_ = toolkit::modStdUI;

// The element whose value changes carry each command or tab id to this page.
constexpr char16_t kMessageElement[] = u"UIF_ID_Msg";
// The frame that holds the document of the tab now shown; TabPage reads through it.
constexpr char16_t kTabFrame[] = u"UIF_ID_UserEx";
constexpr std::u16string_view kEnquiryFeatures =
    u"status=no; dialogwidth=700px; dialogheight=380px; help: no; resizable: no; center: yes';";
constexpr std::u16string_view kMaintenanceFeatures =
    u"status=no; dialogwidth=400px; dialogheight=300px; help: no; resizable: no; center: yes';";
constexpr char16_t kCancelTitle[] = u"Cancel Cover Note";
constexpr char16_t kNoCoverNote[] = u"Please get a cover note first.";
constexpr std::int32_t kCancelledMessage = 1010007, kNoPermissionMessage = 2010006, kUnknownErrorMessage = 1319999,
                       kNoNextNumberMessage = 2010022;

// The six tab ids; a command that is one of them runs SwitchTab and is never queued behind a
// running command.
bool IsTabId(const BStr& command) {
  for (const char16_t* tab : {kTabCover, kTabPremium, kTabVehicle, kTabNCD, kTabRatedPremium, kTabOtherPremium})
    if (command == tab) return true;
  return false;
}

// The three commands that store the cover note; RefuseCommand and CheckTransactionPassword guard
// them together with cmdCancel.
bool IsSaveCommand(const BStr& command) { return command == kCmdPrint || command == kCmdReprint || command == kCmdSave; }

// A user indicator read as a number is 1 (a text that is no number is not).
bool IndicatorSet(const BStr& indicator) {
  // Examples: "1" and "01" both read as 1 and give true, while "", "Y" or "2" give false.
  Variant v(indicator);
  return vb::IsNumeric(v) && vb::CLng(v) == 1;
}

// Returns the button id the user pressed, so callers can compare it with IDOK or IDYES.
int ShowBox(const BStr& text, const BStr& title, std::uint32_t style) {
  return ui::MessageBox(ui::GetActiveWindow(), text, title, style);
}

// A catalogue message with its first option.
void ShowCatalogueMessage(std::int32_t id, const BStr& title, const BStr& option1) {
  // A missing message component raises error 429 instead of showing nothing.
  auto message = CreateAs<client::IMessage>(client::CLSID_Message);
  if (!message) RaiseError(429);
  std::int32_t pressed = 0;
  message->MessageBox(id, title, option1, u"", u"", u"", u"", pressed);
}

// A list from the server: the result split into its records ("" gives none).
TextList ServerList(const BStr& appId, const BStr& input) {
  BStr result;
  ui_::CallClientProxy(appId, input, result);
  return Split(result, RecordSeparator());
}

// The server's reply is returned unsplit, for callers that keep the whole text or split it on
// another separator.
BStr ServerText(const BStr& appId, const BStr& input) {
  BStr result;
  ui_::CallClientProxy(appId, input, result);
  return result;
}

// Reads a list from the local tables; when the browse gives no value the result is "".
BStr LocalText(toolkit::ToolkitState& t, uiutility::MotorUIFindSourceConstants source) {
  NullableBStr results;
  uiutility::MotorUIFindResultConstants rc{};
  ui_::SharedFind(t).Browse(results, source, rc);
  return results.value_or(BStr());
}

// Used for system parameters that may be unset, so an empty parameter falls back to the built-in
// value.
BStr OrDefault(const BStr& value, const char16_t* fallback) { return value.empty() ? BStr(fallback) : value; }

// The date part of a date or date-time text.
double DayOf(const BStr& text) { return vb::CDate(Variant(page::FormatDate(Variant(text)))); }

}  // namespace

// Raises error 91 when the page has no window, so callers can use the reference without checking.
dom::Window& COVMain::PageWindow() const {
  auto window = BaseWindow();
  if (!window) RaiseError(91);
  return *window;
}

// Null when there is no window or no tab frame; callers that pass it on must allow for that.
dom::DocumentPtr COVMain::TabPage() const {
  auto window = BaseWindow();
  auto frame = window ? window->Frame(kTabFrame) : nullptr;
  return frame ? frame->GetDocument() : nullptr;
}

// A missing cookie comes back as an empty Variant and is returned as "".
BStr COVMain::Cookie(const BStr& name) {
  Variant value = ui_::GetCookie(PageWindow(), name);
  return value.IsEmpty() ? BStr() : value.ToDisplayText();
}

// Routes each change of the message element's properties to the command handler below.
void COVMain::Attach(const dom::WindowPtr& window) {
  CoverNotePage::Attach(window);
  GetDocument()->Bind(u"UIF_ID_Msg_onpropertychange", [this] { UIF_ID_Msg_onpropertychange(); });
}

// ---- load and unload ----

void COVMain::DHTMLPage_Load() {
  // Set before the try block, so ClearPageState still resets state on unload even when loading
  // fails part way.
  IsLoaded = true;
  try {
    CoverNoteComponent& cx = Component();
    CoverNoteEntryState& s = cx.Entry();
    dom::Window& w = PageWindow();
    w.SetStatus(u"Loading page...");
    if (auto body = GetDocument()->Body()) body->SetAttribute(u"scroll", u"no");

    // The entry mode cookie decides the title and buttons; a page opened from a proposal with no
    // mode falls back to issue.
    s.EntryMode = Cookie(u"Cover Note");
    s.NoNumberWarned = false;
    if (Cookie(u"FromProposal") == u"1") {
      s.FromProposal = u"1";
      w.ExecScript(u"ToggleMenuGroup('UIF_ID_MenuGroup_smCNote')");
      if (s.EntryMode.empty()) s.EntryMode = kModeIssue;
    } else {
      s.FromProposal.clear();
    }
    modCoverNote::InitMonthNames(cx);
    if (s.EntryMode == kModeRead) s.PageTitle = u"Read Cover Note";
    if (s.EntryMode == kModeIssue) s.PageTitle = u"Issue Cover Note";
    if (s.EntryMode == kModeReissue) s.PageTitle = u"Reissue Cover Note";
    // Lists must be loaded before the tabs and buttons: InsertTabs compares against NewPremiumDate
    // and the date-of-issue rule below reads UserAgentType, and both are set by LoadStartupLists.
    LoadStartupLists();
    InsertTabs();
    InsertCommandButtons();

    s.IsExistingCoverNote = false;
    s.TrackedExtCoverRow = s.TrackedExtCoverRowStart = -1;
    s.KeepPageTransactionType = false;
    s.CoverPageBuilding = true;
    s.CurrentPage.clear();
    // The entry is reset before the hand-over cookies are read, so a document handed over is read
    // into an empty record.
    modCoverNote::ResetEntryState(cx, w, nullptr);
    ReadHandOverDocument();
    // Only agent types R and D may edit the date of issue.
    s.DateOfIssueReadOnly = s.UserAgentType != u"R" && s.UserAgentType != u"D";
    sdk::TabFocus(w, kTabCover);
    ui_::ShowPageTitle(w, s.PageTitle, BStr());
    w.SetStatus(u"Done");
  } catch (const std::exception& e) {
    // A load error is shown in a message box and the page stays open with whatever was set up.
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

void COVMain::DHTMLPage_Unload() {
  try {
    // Guarded by IsLoaded, so running it again after ClearPageState has run changes nothing.
    ClearPageState();
    CoverNoteEntryState& s = Component().Entry();
    // Releases the three grids; any error on unload is swallowed so closing the page is never
    // interrupted.
    s.ExtCoverGrid.reset();
    s.DriverGrid.reset();
    s.ClaimGrid.reset();
  } catch (...) {
  }
}

void COVMain::ClearPageState() {
  // Only the first call after a load resets these values.
  if (!IsLoaded) return;
  IsLoaded = false;
  CoverNoteEntryState& s = Component().Entry();
  s.ShortPeriod = false;
  s.TrailerNotPrivate = false;
  s.NamedDriverCount = 1;
  s.CurrentPage.clear();
}

void COVMain::LoadStartupLists() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  toolkit::ToolkitState& t = cx.Toolkit();
  try {
    s.UserId = ui_::GetCachedUserID();
    s.UserAgentType = ui_::GetCachedAgentType();
    s.UserAgentCode = ui_::GetCachedAgentCode();
    // Only type A agents keep their code for the renewal check; for any other type it is "" and is
    // compared as such.
    s.UserAgentCodeForTypeA = s.UserAgentType == u"A" ? s.UserAgentCode : BStr();
    std::vector<BStr> indicators = Split(ui_::GetUserIndReg(), ItemSeparator());
    // Fewer than three indicators raises error 9; the catch below then skips every parameter and
    // list that follows.
    if (indicators.size() < 3) RaiseError(9);
    s.ReadOnlyUser = indicators[0];
    s.TransactionPasswordRequired = indicators[1];
    s.CNPaymentInfo = indicators[2];

    // Each call reads one system parameter by its numeric code.
    auto parameter = [&t](std::int32_t code) { return ui_::GetSysParameterValue(t, code); };
    s.DefaultMotorCoverCode = parameter(1011);
    s.DefaultServiceTaxPercentage = parameter(1025);
    s.DefaultStampDuty = parameter(1026);
    s.PlaceholderVehicleNumber = parameter(1031);
    s.DefaultNamedDriver = parameter(1030);
    s.CompanyDriverName = parameter(1062);
    std::int16_t privateCars = 0;
    s.PrivateClassList = ui_::GetMotorClassList(t, privateCars).value_or(TextList());
    s.TradePlateVehicleMake = parameter(1034);
    // An unset parameter falls back to the built-in minimum age, nationality or sum insured limit.
    s.MinimumAge = OrDefault(toolkit::modStdFunc::GetSysParameter(t, 1098), u"17");
    s.MotorcycleMinimumAge = OrDefault(toolkit::modStdFunc::GetSysParameter(t, 1097), u"16");
    s.DefaultNationality = OrDefault(toolkit::modStdFunc::GetSysParameter(t, 1145), u"MAL");
    s.SumInsuredLimit = OrDefault(toolkit::modStdFunc::GetSysParameter(t, 1149), u"10000");
    ui_::GetNewPremiumDate(s.NewPremiumDate);
    ui_::GetKeyUseLocalTable(t.UseLocalTable);

    const BStr f = FieldSeparator();
    s.GenderList = {u"M" + f + u"MALE", u"F" + f + u"FEMALE", u"C" + f + u"COMPANY"};

    // Any value other than "1" reads the code lists from the server; "1" reads them from local
    // tables, and there the security device and phone prefix lists stay empty.
    if (t.UseLocalTable != u"1") {
      s.MotorCoverList = ServerList(u"Cavrel.Find.Browse", u"3");
      s.StateList = ServerList(u"DazoRodazaded.Find.Browse", u"3");
      // The vehicle body list is kept as unsplit text in both branches, unlike the other lists.
      s.VehicleBodyList = ServerText(u"Cavrel.Find.Browse", u"1");
      s.VehicleMakeList = ServerList(u"Cavrel.Find.Browse", u"0");
      s.VehicleUOMList = ServerList(u"Cavrel.Find.Browse", u"2");
      s.DriverOccupationList = ServerList(u"DazoRodazaded.Find.Browse", u"0");
      s.TariffRegionList = ServerList(u"Cavrel.Find.Browse", u"7");
      s.SecurityDeviceList = ServerList(u"DazoRodazaded.Find.Browse", u"7");
      s.PhonePrefixList = ServerList(u"DazoRodazaded.Find.Browse", u"10");
      s.MobilePrefixList = ServerList(u"DazoRodazaded.Find.Browse", u"11");
    } else {
      using namespace uiutility;
      s.MotorCoverList = Split(LocalText(t, mufSourceScopeOfCover), RecordSeparator());
      s.StateList = Split(LocalText(t, mufSourceStateClass), RecordSeparator());
      s.VehicleBodyList = LocalText(t, mufSourceVehicleBody);
      s.VehicleMakeList = Split(LocalText(t, mufSourceVehicleMake), RecordSeparator());
      s.VehicleUOMList = Split(LocalText(t, mufSourceVehicleUOM), RecordSeparator());
      s.DriverOccupationList = Split(LocalText(t, mufSourceOccupation), RecordSeparator());
      s.TariffRegionList = Split(LocalText(t, mufSourceMotorTariffRegion), RecordSeparator());
      s.SecurityDeviceList.clear();
      s.PhonePrefixList.clear();
      s.MobilePrefixList.clear();
    }
    // These lists always come from the server, whichever source was chosen above.
    s.NationalityList = ServerList(u"UlvoGlobal.Client.Find", u"1");
    s.OccupationList = ServerList(u"UlvoGlobal.Client.Find", u"2");
    s.NatBizList = ServerList(u"UlvoGlobal.Client.Find", u"3");
    s.CountryList = ServerList(u"UlvoGlobal.Client.Find", u"4");

    s.UserResetInProgress = false;
    // Both cover note numbers start empty; ResetEntry later fills them from PendingCoverNoteNumber
    // according to the mode.
    s.Record.CoverNoteNumber.clear();
    s.NextCoverNoteNumber.clear();
    // The default tariff region is looked up by the user's agent code.
    s.DefaultRegion = ServerText(u"Cavrel.Premium.GetMotorTariffRegionByAgentCode", s.UserAgentCode);
    ui_::PrepareClassUseState(t);
    s.DefaultClassUse = t.SysParam1065;
    s.TownList = ServerList(u"DazoRodazaded.Find.Browse", u"13");
    s.RiskLocList = ServerList(u"DazoRodazaded.Find.Browse", u"14");
  } catch (...) {
    // What was read so far stays; the page goes on with its tabs and buttons.
  }
}

void COVMain::ReadHandOverDocument() {
  CoverNoteEntryState& s = Component().Entry();
  // Every hand-over cookie is read, and so deleted, whether or not a document is handed over.
  BStr kind = Cookie(u"CNote");
  BStr coverNoteNumber = Cookie(u"CoverNoteNumber");
  BStr policyNumber = Cookie(u"PolicyNumber");
  BStr vehicleNumber = Cookie(u"VehicleNumber");
  // The cover note number is preferred and the policy number is used only when it is empty; with
  // no kind or no number nothing is handed over.
  BStr number = coverNoteNumber.empty() ? policyNumber : coverNoteNumber;
  if (kind.empty() || number.empty()) return;
  // Kind "0" or "2" reads as type R and "3" as type N, and any other kind gives an empty type;
  // kind "2" or "3" also sets the flag to "True".
  BStr type = (kind == u"0" || kind == u"2") ? BStr(u"R") : kind == u"3" ? BStr(u"N") : BStr();
  BStr flag = (kind == u"2" || kind == u"3") ? BStr(u"True") : BStr();
  BStr read = s.FromProposal == u"1" ? BStr(u"ReadDocumentFromProposalScreen") : BStr(u"ReadDocumentFromEnquiryScreen");
  // Example: kind "2" with cover note number "CN1", no vehicle cookie and not from a proposal
  // gives "<Cover id>;ReadDocumentFromEnquiryScreen;R;CN1;;True", which waits in CoverTabCommand
  // for the Cover tab.
  s.CoverTabCommand = JoinText(std::vector<BStr>{kTabCover, read, type, number, vehicleNumber, flag}, u";");
}

void COVMain::InsertTabs() {
  CoverNoteComponent& cx = Component();
  dom::Window& w = PageWindow();
  sdk::InsertTabButton(w, kTabCover, u"Cover", u"COVCover.htm");
  sdk::InsertTabButton(w, kTabVehicle, u"Vehicle", u"COVVeh.htm");
  sdk::InsertTabButton(w, kTabPremium, u"Premium", u"COVPrem.htm");
  // Three premium tabs share the label "Premium"; SelectPremiumTab below decides which one is
  // used, and the other-premium tab starts hidden.
  sdk::InsertTabButton(w, kTabRatedPremium, u"Premium", u"COVNPrem.htm");
  sdk::InsertTabButton(w, kTabOtherPremium, u"Premium", u"COVOPrem.htm");
  sdk::InsertTabButton(w, kTabNCD, u"NCD", u"COVClm.htm");
  sdk::HideTabButton(w, kTabOtherPremium);
  BStr now = ui_::GetCurrentDateTime();
  // A new-premium date still later than now keeps the older premium tab; this compares full
  // date-times, while ResetEntry compares days only.
  bool beforeNewPremiums = vb::CDate(Variant(cx.Entry().NewPremiumDate)) > vb::CDate(Variant(now));
  modCoverNote::SelectPremiumTab(cx, beforeNewPremiums ? kTabPremium : kTabRatedPremium, w);
}

void COVMain::InsertCommandButtons() {
  CoverNoteEntryState& s = Component().Entry();
  dom::Window& w = PageWindow();
  // Buttons by mode: issue gets Reset, Issue and Calculate; reissue gets Reset, Reissue, Enquiry
  // and Calculate; read gets Reset and Enquiry. Save is added hidden in every mode.
  sdk::InsertCmdButton(w, u"cmdReset", u"Reset", u"");
  if (s.EntryMode == kModeIssue) sdk::InsertCmdButton(w, kCmdPrint, u"Issue", u"");
  if (s.EntryMode == kModeReissue) sdk::InsertCmdButton(w, kCmdReprint, u"Reissue", u"");
  sdk::InsertCmdButton(w, kCmdSave, u"Save", u"");
  sdk::HideCmdButton(w, kCmdSave);
  if (s.EntryMode != kModeIssue) sdk::InsertCmdButton(w, u"cmdEnquiry", u"Enquiry", u"");
  if (s.EntryMode != kModeRead) sdk::InsertCmdButton(w, u"cmdCalculate", u"Calculate", u"");
  // The button that cancelling disables: Reissue in reissue mode, Issue in every other mode, read
  // included.
  s.ActionButton = s.EntryMode == kModeReissue ? kCmdReprint : kCmdPrint;
  sdk::HideCmdButton(w, kCmdSave);
}

// ---- command dispatch ----

void COVMain::UIF_ID_Msg_onpropertychange() {
  // The command is the element's value, read on every property change.
  auto element = GetDocument()->GetElementById(kMessageElement);
  if (!element) return;
  BStr command = element->Value();
  // While a command runs, another non-tab command waits in the queue, but a tab id is dispatched
  // at once and nested, so a tab change raised inside a command is not held back behind it.
  if (running_ > 0 && !IsTabId(command)) {
    queued_.push_back(command);
    return;
  }
  ++running_;
  Dispatch(command);
  --running_;
  // Only the outermost call drains the queue, in arrival order; commands queued while draining are
  // picked up by the same loop.
  while (running_ == 0 && !queued_.empty()) {
    BStr next = queued_.front();
    queued_.pop_front();
    ++running_;
    Dispatch(next);
    --running_;
  }
}

void COVMain::Dispatch(const BStr& command) {
  try {
    // A refused command or a failed password check skips the command, but the status line is still
    // set to Done.
    if (!RefuseCommand(command) && CheckTransactionPassword(command)) RunCommand(command);
    PageWindow().SetStatus(u"Done");
  } catch (const std::exception& e) {
    // Errors from any command stop only that command; they are shown and the page stays usable.
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

bool COVMain::RefuseCommand(const BStr& command) {
  CoverNoteEntryState& s = Component().Entry();
  // Only save commands and cmdCancel are checked; every other command passes.
  bool guarded = IsSaveCommand(command) || command == u"cmdCancel";
  if (!guarded) return false;
  bool readOnly = IndicatorSet(s.ReadOnlyUser);
  // Agent types M and H may cancel but may not issue, reissue or save; a read-only user may do
  // none of these four.
  bool mayNotIssue = IsSaveCommand(command) && (s.UserAgentType == u"M" || s.UserAgentType == u"H");
  if (!readOnly && !mayNotIssue) return false;
  // The action text fills the catalogue message's first option, for example "cancel this Cover
  // Note".
  BStr action = command == kCmdPrint     ? u"issue this Cover Note"
                : command == kCmdReprint ? u"reissue this Cover Note"
                : command == kCmdSave    ? u"save this Cover Note"
                                         : u"cancel this Cover Note";
  ShowCatalogueMessage(kNoPermissionMessage, u"Cover Note", action);
  return true;
}

bool COVMain::CheckTransactionPassword(const BStr& command) {
  if (!IsSaveCommand(command) && command != u"cmdCancel") return true;
  CoverNoteEntryState& s = Component().Entry();
  // Only an indicator of 1 asks for the password; any other value lets the command through.
  if (vb::CLng(Variant(s.TransactionPasswordRequired)) != 1) return true;
  dom::Window& w = PageWindow();
  return ui_::VerifyTransactionPassword(w, w, s.UserId);
}

void COVMain::RunCommand(const BStr& command) {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  if (command == u"cmdReset") {
    // The flag is true only while ResetEntry runs and is cleared again if it throws, before the
    // error goes on to Dispatch.
    s.UserResetInProgress = true;
    // Clearing this lets the missing-number warning in ResetEntry show once again for each reset
    // the user asks for.
    s.NoNumberWarned = false;
    try {
      ResetEntry();
    } catch (...) {
      s.UserResetInProgress = false;
      throw;
    }
    s.UserResetInProgress = false;
  } else if (command == u"cmdCancel") {
    CancelCoverNote();
  } else if (command == u"cmdEnquiry") {
    CoverNoteEnquiry();
  } else if (command == u"cmdCalculate") {
    s.ShowRuleMessages = false;
    LoadExtendedCoverCatalogue();
    // The rated calculation runs only while the rated premium tab is current; on any other tab the
    // tariff calculation runs.
    if (s.CurrentPage == kTabRatedPremium)
      CalculateRatedPremium();
    else
      CalculateTariffPremium();
    modCoverNote::ShowCapacityDeclineMessage(cx, PageWindow());
  } else if (IsSaveCommand(command)) {
    s.ShowRuleMessages = false;
    SaveCoverNote();
    // The proposal form prints only after a save that produced a number and only for the
    // COMMERCIAL class group.
    if (!s.Record.CoverNoteNumber.empty() && IsCoverNoteSaved && s.GridClassGroup == u"COMMERCIAL")
      PrintProposalForm();
  } else if (IsTabId(command)) {
    SwitchTab();
  }
}

void COVMain::LoadExtendedCoverCatalogue() {
  CoverNoteEntryState& s = Component().Entry();
  // The catalogue is refetched only when marked stale.
  if (!s.ExtCoverTableStale) return;
  s.ExtCoverTable.assign(1, BStr());
  const CoverNoteRecord& r = s.Record;
  // Without both codes the table stays one empty row and stays stale, so the next calculation
  // tries again.
  if (r.MotorCoverCode.empty() || r.ClassCode.empty()) return;
  // The class code and cover code are sent as two parameters and the reply is split into records.
  s.ExtCoverTable =
      Split(ServerText(u"Cavrel.Find.FindExtendedCoverDetails", r.ClassCode + ParamSeparator() + r.MotorCoverCode),
            RecordSeparator());
  s.ExtCoverTableStale = false;
}

void COVMain::CoverNoteEnquiry() {
  CoverNoteEntryState& s = Component().Entry();
  dom::Window& w = PageWindow();
  // The dialog gets its title, the agent code and the user id, joined by the item separator.
  Variant answer = w.ShowModalDialog(
      u"dlgEnq.htm", Variant(u"CoverNote Enquiry" + ItemSeparator() + s.UserAgentCode + ItemSeparator() + s.UserId),
      kEnquiryFeatures);
  // A closed or cancelled dialog gives an empty answer and nothing happens.
  BStr number = answer.IsEmpty() ? BStr() : answer.ToDisplayText();
  if (number.empty()) return;
  // Off the Cover tab, the read is stored as a command for the Cover tab and that tab is focused.
  if (s.CurrentPage != kTabCover) {
    s.CoverTabCommand = JoinText(std::vector<BStr>{kTabCover, u"ReadCoverNote", number}, u";");
    sdk::TabFocus(w, kTabCover);
    return;
  }
  dom::DocumentPtr cover = TabPage();
  // On the Cover tab the number is typed into the mode's number box and the page's own read button
  // is clicked.
  page::SetValue(cover, s.EntryMode == kModeReissue ? u"txtCoverNoteNumber1" : u"txtCoverNoteNumber", number);
  page::El(cover, u"cmdReadCNoteNo")->Click();
}

void COVMain::SwitchTab() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  s.ShowRuleMessages = true;
  // The tab being left is saved only when a page is shown, the cover page is not being rebuilt and
  // the switch was not the return to Cover caused by a reminder.
  if (!s.CurrentPage.empty() && !s.CoverPageBuilding && !s.ReturnToCoverTab) {
    dom::DocumentPtr leaving = TabPage();
    // A tab that could not be saved ends the command: nothing is collected from it.
    if (!modCoverNote::SavePageState(cx, s.CurrentPage, leaving)) return;
    // NCD request data is collected again only until a request is sent, or once its data has
    // changed.
    if (!s.NCDRequestSent || s.NCDRequestDataChanged) CollectNCDRequestData(s.CurrentPage, leaving);
  }
  // Reminders are shown only while the current page is Cover; a return switch clears its flag and
  // ends here.
  if (s.CurrentPage != kTabCover || s.ReturnToCoverTab) {
    s.ReturnToCoverTab = false;
    return;
  }
  const CoverNoteRecord& r = s.Record;
  // Trimmed values count, so a phone of only spaces is empty. The phone reminder wins; the email
  // one waits for a later switch, and each one shows once.
  bool noPhone = vb::Trim(r.BizTel).empty() && vb::Trim(r.MobileTel).empty() && vb::Trim(r.HouseTel).empty() &&
                 !s.PhoneReminded;
  bool noEmail = vb::Trim(r.Email).empty() && !s.EmailReminded;
  if (!noPhone && !noEmail) {
    s.ReturnToCoverTab = false;
    return;
  }
  BStr item;
  if (noPhone) {
    s.PhoneReminded = true;
    item = u"Phone number";
  } else {
    s.EmailReminded = true;
    item = u"Email";
  }
  int answer = ShowBox(item + u" not entered.\r\nPlease click here to update the " + item + u".", u"Incomplete Data",
                       ui::MB_OK);
  // Pressing OK marks the next switch as the return to Cover, so that switch skips saving and
  // collecting.
  s.ReturnToCoverTab = answer == ui::IDOK;
}

// ---- reset ----

void COVMain::ClearISMState() {
  CoverNoteEntryState& s = Component().Entry();
  s.LowestNCDCode.clear();
  s.HighestNCDCode.clear();
  // Every ISM and NCD flag is cleared, so the next entry starts with no request sent, held or
  // confirmed.
  s.ISMResponseHeld = s.ISMWaitAbandoned = s.ISMConfirmationToSend = s.NCDRequestSent = false;
  s.NCDRequestDataChanged = s.IsISMConfirmed = s.IsISMCancelled = s.IsISMNCDApplied = s.ISMExceptionEnquiry = false;
  s.ISMRequestRef.clear();
  s.ISMConfirmRef.clear();
  s.ISMConfirmRef2.clear();
  // Request and response lists are refilled to fixed lengths of empty items, so later code can
  // index them without checking size.
  for (TextList* request : {&s.NCDRequestRecord, &s.ISMConfirmRequest, &s.ISMCancelRequest}) request->assign(18, BStr());
  for (TextList* response : {&s.ISMResponse, &s.ISMConfirmResponse, &s.ISMCancelResponse}) response->assign(15, BStr());
  s.AgentRecordField6.clear();
  s.NCDRequestPIAMClassCode.clear();
  s.NCDRequestKeys.assign(8, BStr());
  s.NCDRequestVehicle.assign(6, BStr());
}

void COVMain::ResetEntry() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  dom::Window& w = PageWindow();

  // A reset that follows an issue skips the confirmation once and clears the flag.
  if (s.IsResetAfterIssue) {
    s.IsResetAfterIssue = false;
  } else {
    int answer = ShowBox(u"Warning, this action will clear all data from the screens. Are you sure you want to proceed?",
                         u"Reset", ui::MB_OKCANCEL | ui::MB_ICONEXCLAMATION);
    if (answer != ui::IDOK) {
      w.SetStatus(u"Done");
      return;
    }
  }
  // Marks the Cover page as being rebuilt, so SwitchTab saves no tab state until the reset ends
  // below.
  s.CoverPageBuilding = true;
  s.DocumentLoaded = false;
  bool coverShown = s.CurrentPage == kTabCover;
  dom::DocumentPtr cover = coverShown ? TabPage() : nullptr;
  if (coverShown) {
    // Brings back the document read and search buttons, which reading a document may have hidden.
    page::El(cover, u"cmdReadDocNo")->SetStyle(u"visibility", u"");
    page::El(cover, u"cmdSearchDocNo")->SetStyle(u"visibility", u"");
  }
  s.DocumentNCDPercentage.clear();
  modCoverNote::ResetEntryState(cx, w, nullptr);

  // Reissue keeps the record number and takes the next number from the pending one, read clears
  // both numbers, and issue puts the pending number in the record.
  if (s.EntryMode == kModeReissue) {
    s.NextCoverNoteNumber = s.PendingCoverNoteNumber;
  } else if (s.EntryMode == kModeRead) {
    s.NextCoverNoteNumber.clear();
    s.PendingCoverNoteNumber.clear();
  } else {
    r.CoverNoteNumber = s.PendingCoverNoteNumber;
  }
  s.KeepPageTransactionType = false;
  if (s.EntryMode == kModeIssue) modCoverNote::SelectActionButton(cx, kCmdPrint, w);

  BStr actionButton = s.EntryMode == kModeIssue ? BStr(kCmdPrint) : s.EntryMode == kModeReissue ? BStr(kCmdReprint) : BStr();
  if (!actionButton.empty()) {
    // Issue or Reissue is enabled only for users who are not read-only and whose agent type is not
    // M or H.
    bool mayAct = s.UserAgentType != u"M" && s.UserAgentType != u"H" && vb::CLng(Variant(s.ReadOnlyUser)) != 1;
    if (mayAct)
      sdk::EnableCmdButton(w, actionButton);
    else
      sdk::DisableCmdButton(w, actionButton);
  }

  // Compared by day, so from the first moment of the new-premium day the rated premium tab is
  // used.
  bool ratedPremiums = DayOf(ui_::GetCurrentDateTime()) >= DayOf(s.NewPremiumDate);
  modCoverNote::SelectPremiumTab(cx, ratedPremiums ? kTabRatedPremium : kTabPremium, w);

  // Off the Cover tab, focusing Cover is enough; on it, the page is refilled from the reset state
  // and its rules applied.
  if (!coverShown) {
    sdk::TabFocus(w, kTabCover);
  } else {
    modCoverNote::RestorePageState(cx, kTabCover, cover);
    modCoverNote::ApplyCoverTabRules(cx, cover);
    page::El(cover, u"cboTransactionType")->SetDisabled(s.TransactionTypeLocked);
    // Clicking the two defaults runs their click handlers, so the page shows personal and private
    // cover.
    page::El(cover, u"optPersonalType")->Click();
    page::El(cover, u"optPrivateCover")->Click();
    if (s.EntryMode == kModeReissue) modCoverNote::PrepareTabForReissue(cx, kTabCover, cover);
  }
  s.CoverPageBuilding = false;
  ClearISMState();

  // Issue and reissue need a next number; when there is none the action button is disabled and the
  // message is shown only once until the user resets again.
  if ((s.EntryMode == kModeIssue || s.EntryMode == kModeReissue) && s.NextCoverNoteNumber.empty() && !s.NoNumberWarned) {
    s.NoNumberWarned = true;
    sdk::DisableCmdButton(w, s.EntryMode == kModeIssue ? kCmdPrint : kCmdReprint);
    ShowCatalogueMessage(kNoNextNumberMessage, u"Cover Note", BStr());
  }
  w.SetStatus(u"Done");
}

// ---- cancel ----

void COVMain::CancelCoverNote() {
  CoverNoteEntryState& s = Component().Entry();
  const CoverNoteRecord& r = s.Record;
  dom::Window& w = PageWindow();
  // Only a note read into the entry can be cancelled.
  if (!s.IsExistingCoverNote) {
    ShowBox(kNoCoverNote, kCancelTitle, ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return;
  }
  // The note cancelled is the one read into the entry, whose details the dialog shows; a number
  // typed over it on the Cover tab is not a note the user has confirmed.
  BStr number = vb::UCase(vb::Trim(r.CoverNoteNumber));
  if (s.CurrentPage == kTabCover) {
    BStr shown = page::Value(TabPage(), s.EntryMode == kModeReissue ? u"txtCoverNoteNumber1" : u"txtCoverNoteNumber");
    // Compared trimmed and uppercased, so " cn1 " shown against "CN1" still passes.
    if (vb::UCase(vb::Trim(shown)) != number) {
      ShowBox(kNoCoverNote, kCancelTitle, ui::MB_OK | ui::MB_ICONEXCLAMATION);
      return;
    }
  }
  // A blocked cancel ends quietly, with no message.
  if (s.CancelBlocked) return;
  int answer = ShowBox(u"Warning, this action will cancel the current cover note transaction. Are you sure you want to "
                       u"proceed?",
                       kCancelTitle, ui::MB_YESNO | ui::MB_ICONEXCLAMATION | ui::MB_DEFBUTTON2);
  if (answer != ui::IDYES) return;

  // The dialog receives "C;" and then these six details, joined by the parameter separator.
  std::vector<BStr> details = {r.CoverNoteNumber, r.Name, r.ReadItem66, r.DateOfIssue, r.VehicleNumber, r.EffectiveDate};
  Variant reply = w.ShowModalDialog(u"dlgCNMaint.htm", Variant(u"C;" + JoinText(details, ParamSeparator())),
                                    kMaintenanceFeatures);
  BStr text = reply.IsEmpty() ? BStr() : reply.ToDisplayText();
  if (text.empty()) return;
  // The reply is split on ";": the first item says whether the user confirmed and the second is
  // the reason sent to the server.
  std::vector<BStr> items = Split(text, u";");
  if (!vb::CBool(Variant(items[0]))) return;
  if (items.size() < 2) RaiseError(9);
  BStr result;
  // Cancels by the trimmed, uppercased number, with the agent code, the reason and "C".
  std::int32_t status = ui_::CallClientProxy(
      u"UlvoGIUWR.CoverNote.CancelWithReason",
      JoinText(std::vector<BStr>{number, s.UserAgentCode, items[1], u"C"}, ParamSeparator()), result);
  // Status 0 means cancelled and disables Issue or Reissue and Cancel; status 1 means no
  // permission; any other status shows the unknown-error message.
  if (status == 0) {
    sdk::DisableCmdButton(w, s.ActionButton);
    sdk::DisableCmdButton(w, u"cmdCancel");
    ShowCatalogueMessage(kCancelledMessage, kCancelTitle, u"Cover Note No. of [ " + number + u" ]");
  } else if (status == 1) {
    ShowCatalogueMessage(kNoPermissionMessage, kCancelTitle, u"cancel this Cover Note No. of [ " + number + u" ]");
  } else {
    ShowCatalogueMessage(kUnknownErrorMessage, kCancelTitle, BStr());
  }
}

// ---- renewal changes and the incomplete-data notice ----

void COVMain::ConfirmRenewalChanges(bool& stop) {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  bool trailer = ui_::IsTrailerClass(cx.Toolkit(), r.ClassCode);
  // Used for every row except the effective date, which must match exactly.
  auto sameText = [](const BStr& a, const BStr& b) { return vb::UCase(a) == vb::UCase(b); };
  // Each row pairs a current value with the value saved when the renewal was read, along with the
  // Cover element and the record field that get the old value back.
  struct Row {
    const BStr& value;
    const BStr& snapshot;
    bool ignoreCase;
    const char16_t* name;
    const char16_t* element;
    BStr* field;
  };
  const Row rows[] = {
      {s.UserAgentCodeForTypeA, s.RenewalAgentCode, true, u"Agent Code", u"txtAgentCode", &r.AgentCode},
      {trailer ? r.TrailerNumber : r.VehicleNumber, s.RenewalVehicleNumber, true, u"Vehicle Number",
       trailer ? u"txtTrailerNumber" : u"txtVehicleNumber", trailer ? &r.TrailerNumber : &r.VehicleNumber},
      {r.Name, s.RenewalName, true, u"Insured Name", u"txtName", &r.Name},
      {r.EffectiveDate, s.RenewalEffectiveDate, false, u"Effective Date", u"txtEffectiveDate", &r.EffectiveDate},
      {r.ClientCode, s.RenewalClientCode, true, u"Client Code", u"txtClientCode", &r.ClientCode},
  };
  std::size_t changed = 0;
  // Finds the first changed row in table order, so only one change is reported per call. Example:
  // name "Tan" against "TAN" matches, but a different vehicle number stops the scan at 1.
  while (changed < std::size(rows) &&
         (rows[changed].ignoreCase ? sameText(rows[changed].value, rows[changed].snapshot)
                                   : rows[changed].value == rows[changed].snapshot))
    ++changed;
  // No changes leaves stop as the caller set it.
  if (changed == std::size(rows)) return;
  const Row& row = rows[changed];
  BStr snapshot = row.snapshot;
  bool coverShown = s.CurrentPage == kTabCover;
  dom::DocumentPtr cover = coverShown ? TabPage() : nullptr;

  // Accepting makes the entry a new transaction with no document number.
  if (modCoverNote::ConfirmTreatAsNew(row.name) == ui::IDOK) {
    if (coverShown) {
      page::SetValue(cover, u"cboTransactionType", u"N");
      page::SetValue(cover, u"txtDocumentNumber", u"");
    }
    r.TransactionType = u"N";
    r.DocumentNumber.clear();
    // Rows 0 to 3 (agent, vehicle, name, effective date) also set the ex-insurer flag from a
    // non-zero NCD percentage; a changed client code, row 4, leaves it.
    if (changed < 4) r.ExInsurerYes = vb::Val(r.NCDPercentText) != 0;
    stop = false;
    s.DocumentIsPolicy = true;
    return;
  }
  // Declining puts the old value back: into the page element with transaction type R when Cover is
  // shown, otherwise into the record field.
  if (coverShown) {
    page::SetValue(cover, row.element, snapshot);
    page::SetValue(cover, u"cboTransactionType", u"R");
  } else {
    *row.field = snapshot;
    // Row 3 is the effective date, so the expiry date is worked out again as one year from the old
    // value.
    if (changed == 3)
      r.ExpiryDate =
          page::FormatDate(Variant::Date(toolkit::modPrintFunc::GetOneYearExpiryDate(Variant(snapshot))));
  }
  // True tells the caller to stop, as the change was undone.
  stop = true;
}

void COVMain::ShowIncompleteSection(std::int32_t section) {
  // Section 0 is Cover and 1 is NCD; any other value does nothing.
  if (section != 0 && section != 1) return;
  ShowBox(section == 0 ? u"Data on [Cover] is incomplete!" : u"Data on [NCD] is incomplete!", u"Incomplete Data",
          ui::MB_OK | ui::MB_ICONEXCLAMATION);
  sdk::TabFocus(PageWindow(), section == 0 ? kTabCover : kTabNCD);
}

premium_calc::Calculated COVMain::CalculateTariffPremium() {
  // Both calculations get the page window and the current tab document, which may be null.
  return premium_calc::CalculateTariffPremium(Component(), premium_calc::CalcPages{PageWindow(), TabPage()});
}

premium_calc::Calculated COVMain::CalculateRatedPremium() {
  return premium_calc::CalculateRatedPremium(Component(), premium_calc::CalcPages{PageWindow(), TabPage()});
}

// Delegates to the module helper with this page's component.
void COVMain::CollectNCDRequestData(const BStr& tabId, const dom::DocumentPtr& page) {
  modCoverNote::CollectNCDRequestData(Component(), tabId, page);
}

void COVMain::PrintProposalForm() { modCoverNote::PrintProposalForm(Component()); }

}  // namespace pelmar::covernote
