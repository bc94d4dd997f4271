/*
 * Drives the main proposal page: it builds the command buttons and the tab strip for the proposal
 * category, loads session flags and lookup lists into the component's state, and then reacts to
 * values written into the UIF_ID_Msg element. A value is either a tab id, which saves the page
 * being left into the record, or a command; save, print and print-cover-note first pass a
 * permission check and then a transaction password check. Calculate, save and print copy the
 * current tab page into the record before their workflows run. All methods share the
 * ProposalComponent's State and Record, and reach the tab page's document through the
 * UIF_ID_UserEx frame.
 */
#include "pages/proposal/pages/main_page.h"

#include "client/message/message.h"
#include "client/uiutility/find.h"
#include "pages/proposal/mod_proposal.h"
#include "pages/proposal/premium_calc.h"
#include "pages/proposal/print_workflow.h"
#include "pages/proposal/save_workflow.h"
#include "pages/toolkit/grids/claim.h"
#include "pages/toolkit/grids/driver.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/registry_component.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::proposal {

namespace sdk = toolkit::modUIFSDK;
namespace ui_ = toolkit::modStdUI;

namespace {

// Frame holding the current tab page; TabPage reads its document.
constexpr char16_t kTabFrame[] = u"UIF_ID_UserEx";
constexpr char16_t kCmdReset[] = u"cmdMPReset";
constexpr char16_t kCmdSave[] = u"cmdMPSave";
constexpr char16_t kCmdPrint[] = u"cmdMPPrint";
constexpr char16_t kCmdPrintCN[] = u"cmdMPPrintCN";
constexpr char16_t kCmdEnquiry[] = u"cmdMPEnquiry";
constexpr char16_t kCmdCalculate[] = u"cmdMPCalcPremium";
constexpr char16_t kIncompleteData[] = u"Incomplete Data";
// Catalogue message id shown by RefuseCommand, with the command's title and action.
constexpr std::int32_t kNoPermissionMessage = 2010006;
// Window features passed to the enquiry's modal dialog.
constexpr char16_t kEnquiryFeatures[] =
    u"status=no; dialogwidth=700px; dialogheight=300px; help: no; resizable: no; center: yes';";

// Tells tab ids from commands in Dispatch; any value not listed is treated as a command.
bool IsTabId(const BStr& value) {
  for (const char16_t* tab : {kTabBase, kTabNCD, kTabDriver, kTabGoods, kTabPremium, kTabProposer, kTabAssess,
                              kTabVehicle, kTabRatedPremium})
    if (value == tab) return true;
  return false;
}

// The three commands that go through both RefuseCommand and ConfirmTransactionPassword.
bool IsGuardedCommand(const BStr& command) {
  return command == kCmdSave || command == kCmdPrint || command == kCmdPrintCN;
}

// A session flag read as a number is 1 (empty or a text that is no number is not).
bool FlagSet(const BStr& flag) {
  Variant v(flag);
  return vb::IsNumeric(v) && vb::CLng(v) == 1;
}

void ShowCatalogueMessage(std::int32_t id, const BStr& title, const BStr& option1) {
  // If the message object cannot be created nothing is shown; the button pressed is not used.
  if (auto message = CreateAs<client::IMessage>(client::CLSID_Message)) {
    std::int32_t pressed = 0;
    message->MessageBox(id, title, option1, u"", u"", u"", u"", pressed);
  }
}

// Asks a server component for a list and splits its answer at the record separator, one row per
// record.
std::vector<BStr> ServerRows(const BStr& appId, const BStr& input) {
  BStr result;
  ui_::CallClientProxy(appId, input, result);
  return toolkit::modStdFunc::Split(result, toolkit::modStdFunc::RecordSeparator());
}

// The same kind of rows from the local find object; a null result is split as empty text.
std::vector<BStr> LocalRows(toolkit::ToolkitState& tk, uiutility::MotorUIFindSourceConstants source) {
  NullableBStr result;
  uiutility::MotorUIFindResultConstants rc = uiutility::mufResultSuccess;
  ui_::SharedFind(tk).Browse(result, source, rc);
  return toolkit::modStdFunc::Split(result.value_or(BStr()), toolkit::modStdFunc::RecordSeparator());
}

// Empty and null variants both become empty text, so a cookie that is not set reads as empty.
BStr Text(const Variant& v) { return v.IsEmpty() || v.IsNull() ? BStr() : v.ToDisplayText(); }

}  // namespace

dom::Window& Main::PageWindow() const {
  auto window = BaseWindow();
  // Raises an error instead of returning when the base window is gone, so callers may use the
  // reference without checking.
  if (!window) RaiseError(91);
  return *window;
}

dom::DocumentPtr Main::TabPage() const {
  auto window = BaseWindow();
  auto frame = window ? window->Frame(kTabFrame) : nullptr;
  // Returns null when the window, the frame or its document is not there; callers test it before
  // use.
  return frame ? frame->GetDocument() : nullptr;
}

void Main::Attach(const dom::WindowPtr& window) {
  ProposalPage::Attach(window);
  // Each change of the message element's properties runs the dispatch.
  GetDocument()->Bind(u"UIF_ID_Msg_onpropertychange", [this] { UIF_ID_Msg_onpropertychange(); });
}

// ---- load and unload ----

void Main::DHTMLPage_Load() {
  try {
    ProposalComponent& cx = Component();
    ProposalState& s = cx.State;
    // Starting on the base tab means the first tab switch saves nothing, as SwitchTab skips the
    // base tab.
    s.CurrentTab = kTabBase;
    if (dom::ElementPtr body = GetDocument()->Body()) {
      body->SetAttribute(u"scroll", u"no");
      s.PageBackColour = body->GetAttribute(u"bgColor");
    }
    BStr category = Text(ui_::GetCookie(PageWindow(), u"Proposal"));
    // Any cookie value other than the two names, including an unset cookie, gives a private car
    // proposal.
    s.ProposalCategory = category == u"CommercialVehicle" ? kCommercialVehicle
                         : category == u"Motorcycle"      ? kMotorcycle
                                                          : kPrivateCar;
    if (s.ProposalCategory == kMotorcycle) s.MotorcycleClassName = u"MOTORCYCLE";
    InsertCommandButtons();
    InsertTabs();
    LoadStartData();
    // The grids are created before ResetProposal runs on the component that holds them.
    cx.ExtCoverGrid = std::make_unique<toolkit::grids::ExtCover>(cx);
    cx.ClaimsGrid = std::make_unique<toolkit::grids::Claim>(cx);
    cx.NamedDriverGrid = std::make_unique<toolkit::grids::Driver>(cx);
    modProposal::ResetProposal(cx);
    PageWindow().SetStatus(u"Done");
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
  // The first tab loads once the frame's load has ended, as the host loads a tab page.
  try {
    sdk::TabFocus(PageWindow(), kTabProposer);
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

void Main::DHTMLPage_Unload() {
  try {
    ProposalComponent& cx = Component();
    // While the enquiry dialog is open, with DialogOpen set by Enquiry, the unload keeps the
    // loaded page and grids alive.
    if (cx.State.DialogOpen) return;
    cx.LoadedPage.reset();
    cx.ExtCoverGrid.reset();
    cx.ClaimsGrid.reset();
    cx.NamedDriverGrid.reset();
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

void Main::InsertCommandButtons() {
  dom::Window& w = PageWindow();
  const std::pair<const char16_t*, const char16_t*> buttons[] = {
      {kCmdReset, u"Reset"},          {kCmdSave, u"Save Proposal"}, {kCmdPrint, u"Print Proposal"},
      {kCmdPrintCN, u"Print Cover Note"}, {kCmdEnquiry, u"Enquiry"},   {kCmdCalculate, u"Calculate"}};
  for (const auto& [id, caption] : buttons) sdk::InsertCmdButton(w, id, caption, BStr());
  // Calculate starts disabled; SwitchTab disables it again for every tab but the two premium tabs.
  sdk::DisableCmdButton(w, kCmdCalculate);
}

void Main::InsertTabs() {
  ProposalComponent& cx = Component();
  dom::Window& w = PageWindow();
  modProposal::ShowProposalTitle(cx, w, BStr());
  struct Tab {
    const char16_t *id, *caption, *page;
  };
  // Private cars and motorcycles share this table; commercial vehicles add Goods and Driver and
  // put NCD before the premium tabs.
  static const Tab kPrivateTabs[] = {{kTabProposer, u"Proposer", u"mpropps.htm"},
                                     {kTabVehicle, u"Vehicle", u"mproveh.htm"},
                                     {kTabPremium, u"Premium", u"mproprem.htm"},
                                     {kTabRatedPremium, u"Premium", u"pronprem.htm"},
                                     {kTabNCD, u"NCD", u"mproclm.htm"}};
  static const Tab kCommercialTabs[] = {{kTabProposer, u"Proposer", u"mpropps.htm"},
                                        {kTabVehicle, u"Vehicle", u"mproveh.htm"},
                                        {kTabGoods, u"Goods", u"mprogood.htm"},
                                        {kTabDriver, u"Driver", u"mprodrv.htm"},
                                        {kTabNCD, u"NCD", u"mproclm.htm"},
                                        {kTabPremium, u"Premium", u"mproprem.htm"},
                                        {kTabRatedPremium, u"Premium", u"pronprem.htm"}};
  if (cx.State.ProposalCategory == kCommercialVehicle) {
    for (const Tab& t : kCommercialTabs) sdk::InsertTabButton(w, t.id, t.caption, t.page);
  } else {
    for (const Tab& t : kPrivateTabs) sdk::InsertTabButton(w, t.id, t.caption, t.page);
  }
  // The assessment tab when the installation asks for it; a missing or unreadable value does not.
  BStr assessment;
  try {
    toolkit::CreateRegistryComponent()->GetKeyValue(toolkit::HKEY_LOCAL_MACHINE,
                                                    u"Software\\Torvane\\Ulvo\\Pelmar\\UI", u"RiskAssessment",
                                                    assessment);
  } catch (const ComError&) {
    // Only a ComError is absorbed; it leaves the value empty, which FlagSet reads as off, so the
    // tab is left out.
    assessment.clear();
  }
  // The tab is added only when the value reads as the number 1, e.g. "1" but not "yes".
  if (FlagSet(assessment)) sdk::InsertTabButton(w, kTabAssess, u"Assessment", u"mprora.htm");
}

// Reads the AgentBarred cookie, an unset cookie read as empty, and writes the same value back
// before returning it.
BStr Main::ReadAgentBarred() {
  dom::Window& w = PageWindow();
  BStr value = Text(ui_::GetCookie(w, u"AgentBarred"));
  ui_::SetCookie(w, u"AgentBarred", value);
  return value;
}

void Main::LoadStartData() {
  ProposalComponent& cx = Component();
  ProposalState& s = cx.State;
  toolkit::ToolkitState& tk = cx.Toolkit();
  ProposalLists& l = s.Lists;
  try {
    // The local-table setting is read only while it is still empty.
    if (tk.UseLocalTable.empty()) ui_::GetKeyUseLocalTable(tk.UseLocalTable);
    s.SessionUserId = ui_::GetCachedUserID();
    s.SessionAgentCode = ui_::GetCachedAgentCode();
    s.SessionAgentType = ui_::GetCachedAgentType();
    // Only session agents of type "A" get their own code as the entry agent code.
    if (s.SessionAgentType == u"A") s.EntryAgentCode = s.SessionAgentCode;
    std::vector<BStr> flags = toolkit::modStdFunc::Split(ui_::GetUserIndReg(), toolkit::modStdFunc::ItemSeparator());
    // Padding to three entries lets a short value still fill all flags; e.g. a single "1" sets
    // ReadOnlyInd and leaves the other two empty.
    flags.resize(3);
    s.ReadOnlyInd = flags[0];
    s.TransactionPasswordInd = flags[1];
    s.CNPaymentInfoInd = flags[2];
    s.AgentBarredInd = ReadAgentBarred();
    // A barred agent loses the cover-note button at once; ResetScreens repeats this after a reset.
    if (s.AgentBarredInd == u"1") sdk::DisableCmdButton(PageWindow(), kCmdPrintCN);
    modProposal::LoadSystemParameters(cx);

    l.Genders = {u"M\uFFFEMALE", u"F\uFFFEFEMALE", u"C\uFFFECOMPANY"};
    static const char16_t* kClassInput[] = {u"0", u"1", u"2"};
    // With the local table on, lists come from the local find object; otherwise each comes from a
    // server call with its own input code.
    if (FlagSet(tk.UseLocalTable)) {
      l.MortgageeSearch = LocalRows(tk, uiutility::mufSourceMortgagee);
      l.Occupations = LocalRows(tk, uiutility::mufSourceOccupation);
      l.OccupationSearch = l.Occupations;
      l.States = LocalRows(tk, uiutility::mufSourceStateClass);
      l.ScopesOfCover = LocalRows(tk, uiutility::mufSourceScopeOfCover);
      l.TariffRegions = LocalRows(tk, uiutility::mufSourceMotorTariffRegion);
      NullableBStr classes;
      uiutility::MotorUIFindResultConstants rc = uiutility::mufResultSuccess;
      // The category is cast to the find object's class constant, so its values must line up with
      // those constants.
      ui_::SharedFind(tk).FindMotorClass(classes, static_cast<uiutility::MotorUIFindClassConstants>(s.ProposalCategory),
                                         rc);
      l.Classes = toolkit::modStdFunc::Split(classes.value_or(BStr()), toolkit::modStdFunc::RecordSeparator());
    } else {
      l.MortgageeSearch = ServerRows(u"DazoRodazaded.Find.Browse", u"1");
      l.OccupationSearch = ServerRows(u"UlvoGlobal.Client.Find", u"2");
      l.States = ServerRows(u"DazoRodazaded.Find.Browse", u"3");
      l.Occupations = ServerRows(u"DazoRodazaded.Find.Browse", u"0");
      l.SecurityDevices = ServerRows(u"DazoRodazaded.Find.Browse", u"7");
      l.ScopesOfCover = ServerRows(u"Cavrel.Find.Browse", u"3");
      // ProposalCategory indexes kClassInput, so it must stay within its three entries.
      l.Classes = ServerRows(u"Cavrel.Find.FindMotorClass", kClassInput[s.ProposalCategory]);
      l.TariffRegions = ServerRows(u"Cavrel.Find.Browse", u"7");
    }
    // The telephone prefixes have no local table: without them every number would be refused.
    l.FixedLinePrefixes = ServerRows(u"DazoRodazaded.Find.Browse", u"10");
    l.MobilePrefixes = ServerRows(u"DazoRodazaded.Find.Browse", u"11");
    // A [NONE] row heads the mortgagee list; the occupation list's first row also carries the
    // default occupation.
    l.MortgageeSearch.insert(l.MortgageeSearch.begin(), u"\uFFFE[NONE]");
    l.OccupationSearch.insert(l.OccupationSearch.begin(), s.Parameters.DefaultOccupation + u"\uFFFE[NONE]");

    BStr region;
    // The agent's tariff region comes from the server whatever the local-table setting.
    ui_::CallClientProxy(u"Cavrel.Premium.GetMotorTariffRegionByAgentCode", s.SessionAgentCode, region);
    s.AgentTariffRegion = region;
    ui_::PrepareClassUseState(tk);
    l.Nationalities = ServerRows(u"UlvoGlobal.Client.Find", u"1");
    l.TownAreas = ServerRows(u"DazoRodazaded.Find.Browse", u"13");
    l.RiskLocations = ServerRows(u"DazoRodazaded.Find.Browse", u"14");
  } catch (const std::exception& e) {
    // Any failure ends the loading where it happened and shows the error; lists not reached keep
    // their earlier contents and the page load carries on.
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

// ---- the dispatch ----

void Main::UIF_ID_Msg_onpropertychange() {
  dom::ElementPtr msg = GetDocument()->GetElementById(u"UIF_ID_Msg");
  // Without the message element the change is ignored.
  if (!msg) return;
  Dispatch(msg->Value());
}

void Main::Dispatch(const BStr& value) {
  try {
    // Those who may not give a command are told so before any password is asked for.
    if (RefuseCommand(value)) return;
    // A refused command or a failed password ends the dispatch with no action.
    if (!ConfirmTransactionPassword(value)) return;
    if (IsTabId(value)) {
      SwitchTab(value);
      return;
    }
    ProposalComponent& cx = Component();
    ProposalState& s = cx.State;
    if (value == kCmdCalculate) {
      // Calculation shows rule messages; save and print turn them off before saving the page.
      s.ShowRuleMessages = true;
      SaveCurrentPage();
      if (s.RatedPremiumTab) {
        // The rated path saves the page a second time inside CalculateRatedPremium.
        CalculateRatedPremium();
      } else {
        CalculateTariffPremium();
        premium_calc::ShowTariffDeclineMessage(cx, PageWindow());
      }
    } else if (value == kCmdReset) {
      int answer = ui::MessageBox(
          ui::GetActiveWindow(),
          u"Warning, this action will clear all data from the screens. Are you sure you want to proceed?", u"Reset",
          ui::MB_OKCANCEL | ui::MB_ICONEXCLAMATION);
      // Only OK clears the record and redraws the screens; Cancel leaves everything as it was.
      if (answer == ui::IDOK) {
        modProposal::ResetProposal(cx);
        ResetScreens();
      }
    } else if (value == kCmdPrint) {
      s.ShowRuleMessages = false;
      SaveCurrentPage();
      PrintProposal();
    } else if (value == kCmdSave) {
      s.ShowRuleMessages = false;
      SaveCurrentPage();
      SaveProposal();
    } else if (value == kCmdPrintCN) {
      // Cover note printing and enquiry do not copy the current page into the record first.
      PrintCoverNote();
    } else if (value == kCmdEnquiry) {
      Enquiry();
    }
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
  }
}

bool Main::CalculateTariffPremium() { return premium_calc::CalculateTariffPremium(Component(), PageWindow()); }

bool Main::SaveProposal() { return save_workflow::SaveProposal(Component(), PageWindow()); }

bool Main::PrintProposal() { return print_workflow::PrintProposal(Component(), PageWindow()); }

bool Main::CalculateRatedPremium() {
  try {
    // A failure saving the page is shown here and stops the calculation with false.
    SaveCurrentPage();
  } catch (const std::exception& e) {
    ui_::ShowErrorMessage(CaughtError(e));
    return false;
  }
  return premium_calc::CalculateRatedPremium(Component(), PageWindow());
}

bool Main::ConfirmTransactionPassword(const BStr& command) {
  // Only guarded commands, and only when the user's transaction-password flag reads as 1, ask for
  // the password.
  if (!IsGuardedCommand(command)) return true;
  ProposalState& s = Component().State;
  if (!FlagSet(s.TransactionPasswordInd)) return true;
  dom::Window& w = PageWindow();
  return ui_::VerifyTransactionPassword(w, w, s.SessionUserId);
}

bool Main::RefuseCommand(const BStr& command) {
  if (!IsGuardedCommand(command)) return false;
  const ProposalState& s = Component().State;
  // Agent types "H" and "M" and read-only users may view but not run these commands.
  bool viewer = s.SessionAgentType == u"H" || s.SessionAgentType == u"M" || FlagSet(s.ReadOnlyInd);
  bool barred = command == kCmdPrintCN && s.AgentBarredInd == u"1";
  // Once a cover note is generated, saving and printing another cover note are refused, while
  // printing the proposal still goes ahead.
  bool issued = (command == kCmdSave || command == kCmdPrintCN) && s.CoverNoteGenerated;
  // E.g. an agent of type "A" saving after a cover note was generated gets the message titled
  // "Save Proposal" with the action "save this Proposal", and the save stops.
  if (!viewer && !barred && !issued) return false;
  BStr title = command == kCmdSave ? u"Save Proposal" : command == kCmdPrint ? u"Print Proposal" : u"Print Cover Note";
  BStr action = command == kCmdSave    ? u"save this Proposal"
                : command == kCmdPrint ? u"print this Proposal"
                                       : u"print a Cover Note for this Proposal";
  ShowCatalogueMessage(kNoPermissionMessage, title, action);
  return true;
}

void Main::SaveCurrentPage() {
  ProposalComponent& cx = Component();
  // The record receives the page for the tab held in CurrentTab, read through TabPage.
  modProposal::SavePageToRecord(cx, cx.State.CurrentTab, TabPage());
}

void Main::PrintCoverNote() {
  ProposalComponent& cx = Component();
  const BStr& number = cx.Record.ProposalNo;
  // Without a proposal number no cookie is set and the page stays.
  if (number.empty()) {
    ui::MessageBox(ui::GetActiveWindow(), u"Valid proposal number is not found. Not allowed to continue.",
                   kIncompleteData, ui::MB_OK | ui::MB_ICONINFORMATION);
    return;
  }
  dom::Window& w = PageWindow();
  // All four cookies are written before the navigation leaves this page.
  ui_::SetCookie(w, u"CNote", u"3");
  ui_::SetCookie(w, u"CoverNoteNumber", number);
  ui_::SetCookie(w, u"Cover Note", u"IssueCN");
  ui_::SetCookie(w, u"FromProposal", u"1");
  sdk::NavigatePage(w, u"COVMain.htm");
}

void Main::SwitchTab(const BStr& tabId) {
  ProposalComponent& cx = Component();
  ProposalState& s = cx.State;
  s.ShowRuleMessages = true;
  // Calculate stays usable only while a premium tab is being entered.
  if (tabId != kTabPremium && tabId != kTabRatedPremium) sdk::DisableCmdButton(PageWindow(), kCmdCalculate);
  BStr left = s.CurrentTab;
  bool reminderAnswered = s.ContactPromptShown;
  // The page being left is saved unless it is the base tab or the previous switch showed a
  // reminder; the flag is cleared right after, so only one switch is skipped.
  if (left != kTabBase && !reminderAnswered) modProposal::SavePageToRecord(cx, left, TabPage());
  s.ContactPromptShown = false;
  // E.g. leaving the proposer tab with no phone number saves it and shows the phone reminder; the
  // next switch neither saves nor reminds, and the one after behaves normally again.
  if (left == kTabProposer && !reminderAnswered) ContactReminder();
}

void Main::ContactReminder() {
  ProposalState& s = Component().State;
  const ProposalRecord& r = Component().Record;
  auto blank = [](const BStr& t) { return vb::Trim(t).empty(); };
  BStr subject;
  // Phone comes first and only while TabPhonePromptShown is unset; email is asked about only when
  // the phone prompt is not due, so at most one reminder shows per switch.
  if (blank(r.HouseTel) && blank(r.MobileTel) && blank(r.BusinessTel) && !s.TabPhonePromptShown) {
    s.TabPhonePromptShown = true;
    subject = u"Phone number";
  } else if (blank(r.Email) && !s.EmailPromptShown) {
    s.EmailPromptShown = true;
    subject = u"Email";
  } else {
    return;
  }
  ui::MessageBox(ui::GetActiveWindow(),
                 subject + u" not entered.\r\nPlease click here to update the " + subject + u".", kIncompleteData,
                 ui::MB_OK);
  // Marks the reminder so the next SwitchTab skips its save.
  s.ContactPromptShown = true;
}

void Main::ResetScreens() {
  ProposalComponent& cx = Component();
  ProposalState& s = cx.State;
  dom::Window& w = PageWindow();
  // The same viewer rule as RefuseCommand, without the barred and cover-note checks.
  bool mayAct = s.SessionAgentType != u"H" && s.SessionAgentType != u"M" && !FlagSet(s.ReadOnlyInd);
  for (const char16_t* id : {kCmdSave, kCmdPrint, kCmdPrintCN}) {
    if (mayAct)
      sdk::EnableCmdButton(w, id);
    else
      sdk::DisableCmdButton(w, id);
  }
  // Applied after the loop so a barred agent loses the cover-note button even when the other
  // commands are enabled.
  if (s.AgentBarredInd == u"1") sdk::DisableCmdButton(w, kCmdPrintCN);
  if (dom::DocumentPtr page = TabPage()) {
    // The reset made the extended-cover grid anew: a premium page shown builds it in its
    // containers, as its load does, before it shows the record.
    if ((s.CurrentTab == kTabPremium || s.CurrentTab == kTabRatedPremium) && cx.ExtCoverGrid) {
      dom::ElementPtr command = page->GetElementById(u"esExecuteCommand");
      dom::ElementPtr header = page->GetElementById(u"divExtCoverHeader");
      dom::ElementPtr rows = page->GetElementById(u"divExtCover");
      if (command && header && rows) {
        cx.ExtCoverGrid->BuildHeader(command, header);
        cx.ExtCoverGrid->BuildUI(command, rows, s.ExtCoverCatalogue);
      }
    }
    // The current tab page is redrawn from the reset record before the proposer tab is focused.
    modProposal::RestorePageFromRecord(cx, s.CurrentTab, page, w);
  }
  sdk::TabFocus(w, kTabProposer);
}

void Main::Enquiry() {
  ProposalComponent& cx = Component();
  ProposalState& s = cx.State;
  dom::Window& w = PageWindow();
  // DialogOpen is set for the dialog's whole life and cleared on both the normal and the failing
  // path, so DHTMLPage_Unload skips its cleanup only meanwhile.
  s.DialogOpen = true;
  // The argument joins the title, agent code, user id and category with one separator character.
  BStr argument = u"Proposal Enquiry\uFFFD" + s.SessionAgentCode + u"\uFFFD" + s.SessionUserId + u"\uFFFD" +
                  vb::CStr(Variant(s.ProposalCategory));
  Variant answer;
  try {
    answer = w.ShowModalDialog(u"dlgEnq.htm", Variant(argument), kEnquiryFeatures);
  } catch (...) {
    s.DialogOpen = false;
    throw;
  }
  s.DialogOpen = false;
  s.EnquiryResult = Text(answer);
  // A dialog closed with no answer changes nothing and leaves the focus as it is.
  if (s.EnquiryResult.empty()) return;
  if (s.CurrentTab != kTabProposer) {
    // Away from the proposer tab the chosen number is only stored in a cookie.
    ui_::SetCookie(w, u"EnquiryProposalNo", s.EnquiryResult);
  } else if (dom::DocumentPtr page = TabPage()) {
    BStr number = s.EnquiryResult;
    if (s.SessionAgentType == u"H" || s.SessionAgentType == u"M") {
      // For agent types "H" and "M" the answer may carry the agent code before a question mark:
      // "A12?P34" fills the agent code with A12 and uses P34 as the number; an answer without "?"
      // is used whole.
      std::vector<BStr> parts = toolkit::modStdFunc::Split(number, u"?");
      if (parts.size() > 1) {
        if (dom::ElementPtr agent = page->GetElementById(u"txtAgentCode")) agent->SetValue(parts[0]);
        number = parts[1];
      }
    }
    if (dom::ElementPtr box = page->GetElementById(u"txtProposalNo")) box->SetValue(number);
    // Clicking lnkGo lets the proposer page act on the number just filled in.
    if (dom::ElementPtr go = page->GetElementById(u"lnkGo")) go->Click();
  }
  sdk::TabFocus(w, kTabProposer);
}

}  // namespace pelmar::proposal
