// COVClaims: the NCD tab's load, its previous-insurer options and fields, the insurer search, the
// claims grid's links, and the ISM NCD enquiry.
#include "pages/covernote/pages/cov_claims.h"

#include "pages/entry/entry_handlers.h"
#include "pages/covernote/mod_cover_note.h"
#include "pages/covernote/ncd_progress.h"
#include "pages/entry/page_access.h"
#include "pages/covernote/tab_state.h"
#include "pages/toolkit/date_amount_helpers.h"
#include "pages/toolkit/grids/claim.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/std_func.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote {

namespace {

namespace sdk = toolkit::modUIFSDK;
using page::El;
using page::SetValue;
using page::Value;
using toolkit::modStdUI::GetSysParameterValue;

// Title of the message box in which lnkNCDISM_onclick shows an error that escaped the enquiry.
constexpr char16_t kProjectTitle[] = u"PelmarCoverNote";
// CSS class that marks a label as mandatory; LabelClass switches labels between this and kPlain as
// the previous-insurer option changes.
constexpr char16_t kMandatory[] = u"clsMandatoryLabel";
constexpr char16_t kPlain[] = u"clsLabel";
// Window features for the insurer search dialog opened by lnkSearchExInsurer_onclick.
constexpr char16_t kSearchFeatures[] =
    u"status=no; dialogwidth=500px; dialogheight=200px; help: no; resizable: no; center: yes';";

// Message box owned by the active window; the returned button id is compared with ui::IDYES by the
// confirmations.
int ShowBox(const BStr& text, const BStr& title, std::uint32_t style) {
  return ui::MessageBox(ui::GetActiveWindow(), text, title, style);
}

// A date as the tab shows it.
BStr DayMonthYear(double date) { return page::FormatDate(Variant::Date(date)); }

// The server's date one year back.
BStr OneYearAgo() {
  // The server's current date and time, not the workstation's, so the default previous period
  // follows the server clock; DateAdd then moves it back one year on the same day and month.
  double now = vb::CDate(Variant(toolkit::modStdUI::GetCurrentDateTime()));
  return DayMonthYear(vb::DateAdd(u"yyyy", -1, now));
}

// A number the way the page reads the NCD percentage: a text that is no number counts as 0.
double NumberOf(const BStr& text) { return vb::IsNumeric(Variant(text)) ? vb::CDbl(Variant(text)) : 0.0; }

// A code read from the server by the statement the builder makes (the code quoted by the builder).
BStr ReadCodeField(BStr (*statement)(const BStr&), const BStr& code) {
  // Column 0 of the first row the statement reads, so a code with no match gives whatever
  // ReadSqlField returns for no row.
  return modCoverNote::ReadSqlField(statement(code), 0);
}

}  // namespace

// Every handler except lnkNCDISM goes through ShowingErrors; lnkNCDISM_onclick catches its own
// errors and shows their number and description itself.
void COVClaims::Attach(const dom::WindowPtr& window) {
  CoverNoteTabPage::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"optExInsurerYes_onclick", ShowingErrors([this] { return optExInsurerYes_onclick(); }));
  doc->Bind(u"optExInsurerNo_onclick", ShowingErrors([this] { return optExInsurerNo_onclick(); }));
  doc->Bind(u"txtExEffDate_onblur", ShowingErrors([this] { txtExEffDate_onblur(); }));
  doc->Bind(u"txtExExpDate_onblur", ShowingErrors([this] { txtExExpDate_onblur(); }));
  doc->Bind(u"txtExPolicyNo_onblur", ShowingErrors([this] { txtExPolicyNo_onblur(); }));
  doc->Bind(u"txtExVehNo_onblur", ShowingErrors([this] { txtExVehNo_onblur(); }));
  doc->Bind(u"txtNoNCDRemarks_onblur", ShowingErrors([this] { txtNoNCDRemarks_onblur(); }));
  doc->Bind(u"txtExInsurerBranch_onclick", ShowingErrors([this] { return txtExInsurerBranch_onclick(); }));
  doc->Bind(u"lnkSearchExInsurer_onclick", ShowingErrors([this] { return lnkSearchExInsurer_onclick(); }));
  doc->Bind(u"lnkSearchExInsurer_onkeypress", ShowingErrors([this] { return lnkSearchExInsurer_onkeypress(); }));
  doc->Bind(u"lnkAccAdd_onclick", ShowingErrors([this] { return lnkAccAdd_onclick(); }));
  doc->Bind(u"lnkAccDelete_onclick", ShowingErrors([this] { return lnkAccDelete_onclick(); }));
  doc->Bind(u"lnkAccAdd_onmouseover", ShowingErrors([this] { lnkAccAdd_onmouseover(); }));
  doc->Bind(u"lnkAccDelete_onmouseover", ShowingErrors([this] { lnkAccDelete_onmouseover(); }));
  doc->Bind(u"lnkNCDISM_onclick", [this] { return lnkNCDISM_onclick(); });
}

// Raises error 91 when the page has no base window; tab focus, command buttons, status text and
// modal dialogs all need it.
dom::Window& COVClaims::PageWindow() const {
  auto window = BaseWindow();
  if (!window) RaiseError(91);
  return *window;
}

// An empty display value returns the element to its stylesheet display, while "none" hides it.
void COVClaims::Display(BStrView id, bool shown) { El(GetDocument(), id)->SetStyle(u"display", shown ? u"" : u"none"); }

void COVClaims::LabelClass(std::initializer_list<const char16_t*> ids, const char16_t* className) {
  for (const char16_t* id : ids) El(GetDocument(), id)->SetClassName(className);
}

// ---- load and unload ----

void COVClaims::DHTMLPage_Load() {
  // Step 1 returns before anything else, so a page passed through on the way to the Cover tab
  // keeps the previous grid and loaded_ flag.
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  dom::DocumentPtr p = GetDocument();
  try {
    // 1: the user is on the way back to the Cover tab.
    if (s.ReturnToCoverTab) {
      sdk::TabFocus(PageWindow(), kTabCover);
      return;
    }
    // 2: a new claims grid on this page.
    s.CurrentPage = kTabNCD;
    loaded_ = true;
    cx.SetLoadedPage(p);
    // A new grid replaces any held one on every full load; SetUpPage (step 8) builds it into the
    // page, so it must exist before then.
    s.ClaimGrid = std::make_shared<toolkit::grids::Claim>(cx);

    // 3 to 7: the fields' lengths, the frame's Calculate, the insurer list, the entry aids.
    El(p, u"txtExPolicyNo")->SetMaxLength(20);
    El(p, u"txtExVehNo")->SetMaxLength(16);
    El(p, u"txtNoNCDRemarks")->SetMaxLength(50);
    // Calculate is disabled in every mode except read.
    if (s.EntryMode != kModeRead) sdk::DisableCmdButton(PageWindow(), u"cmdCalculate");
    s.InsurerList = modCoverNote::BrowseInsurersWithNone();
    for (auto id : {u"txtExEffDate", u"txtExExpDate"}) El(p, id)->AddBehavior(u"Behaviors/EntryDate.htc");
    for (auto id : {u"txtExInsurer", u"txtExInsurerBranch", u"txtExVehNo", u"txtNoNCDRemarks"})
      El(p, id)->AddBehavior(u"Behaviors/EntrySpace.htc");
    for (auto id : {u"txtExInsurerBranch", u"txtExPolicyNo", u"txtExVehNo", u"txtNoNCDRemarks"})
      El(p, id)->SetStyle(u"textTransform", u"uppercase");
    // The insurer box is filled only by the search link, so it is disabled but stays in the tab
    // order.
    page::DisableFieldKeepTabIndex(p, u"txtExInsurer");
    page::DisableFieldKeepTabIndex(p, u"txtCurrChsNo");

    // 8
    SetUpPage();

    // 9: the options and the ISM link by the request held.
    if (!s.NCDRequestSent || s.NCDRequestDataChanged) {
      // No request is held, or its data changed since it was sent: the options open, and close
      // again below when ISM cannot be asked.
      page::EnableField(p, u"optExInsurerNo");
      page::EnableField(p, u"optExInsurerYes");
      // A trailer class, ISM enquiry switched off, or an excluded transaction type (see
      // IsISMExcludedTransaction) hides the enquiry and locks the options.
      if (toolkit::modStdUI::IsTrailerClass(cx.Toolkit(), s.Record.ClassCode) || !modCoverNote::IsISMEnquiryEnabled(cx) ||
          IsISMExcludedTransaction()) {
        Display(u"lnkNCDISM", false);
        Display(u"lblNCDISM", false);
        page::DisableField(p, u"optExInsurerNo");
        page::DisableField(p, u"optExInsurerYes");
      } else {
        Display(u"lnkNCDISM", true);
        Display(u"lblNCDISM", true);
      }
    } else {
      // A valid request is held: the tab is locked as SendISMEnquiry leaves it after an answer,
      // and the search link is hidden too.
      page::DisableField(p, u"optExInsurerNo");
      page::DisableField(p, u"optExInsurerYes");
      Display(u"lblNCDISM", false);
      Display(u"lnkNCDISM", false);
      Display(u"lnkSearchExInsurer", false);
      for (auto id : {u"txtExEffDate", u"txtExExpDate", u"txtExVehNo", u"cboExNCD"}) El(p, id)->SetDisabled(true);
    }

    // 10
    PageWindow().SetStatus(u"Done");
  } catch (const std::exception& e) {
    // A load error is shown, and the page stays as far as the load got.
    ShowHandlerError(e);
  }
}

void COVClaims::DHTMLPage_Unload() {
  // loaded_ is cleared before the base unload runs.
  loaded_ = false;
  CoverNoteTabPage::DHTMLPage_Unload();
}

bool COVClaims::IsISMExcludedTransaction() {
  // System parameter 1137 lists the transaction types excluded from ISM; when it is empty "S;E;T;"
  // is used. Each item is compared exactly with the record's type, so "E" is excluded by default
  // and "R" is not.
  BStr types = GetSysParameterValue(Component().Toolkit(), 1137);
  if (types.empty()) types = u"S;E;T;";
  const BStr& type = Component().Entry().Record.TransactionType;
  for (const BStr& item : toolkit::modStdFunc::Split(types, toolkit::modStdFunc::ListSeparator()))
    if (item == type) return true;
  return false;
}

void COVClaims::SetUpPage() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  dom::DocumentPtr p = GetDocument();

  // 1: the claims grid in its containers.
  auto command = El(p, u"esExecuteCommand");
  // Header and rows go into separate containers, both wired to the same esExecuteCommand element.
  s.ClaimGrid->BuildHeader(command, El(p, u"AccHeaderTbl"));
  s.ClaimGrid->BuildUI(command, El(p, u"AccTbl"));

  // 2: an NCD carried over means a previous insurer.
  if (!r.ExInsurerYes) {
    // A previous insurer is assumed when the NCD percentage is a non-zero number and the
    // one-character transaction type is one of these. For example "25" with type "R" gives yes,
    // while "0", a non-number or a two-character type gives no.
    static constexpr BStrView kCarriedOver = u"BNFRE";
    bool yes = NumberOf(r.NCDPercentText) != 0 && r.TransactionType.size() == 1 &&
               kCarriedOver.find(r.TransactionType[0]) != BStrView::npos;
    r.ExInsurerYes = yes;
    // The labels follow the decision before the option handler runs; the Yes handler marks them
    // mandatory again.
    LabelClass({u"lblExInsurer", u"lblCoverPeriod_Clm", u"lblVehNo", u"lblExNCD"}, yes ? kMandatory : kPlain);
    if (yes)
      optExInsurerYes_onclick();
    else
      optExInsurerNo_onclick();
    LabelClass({u"lblCurrChsNo"}, yes ? kMandatory : kPlain);
  }

  // 3
  modCoverNote::RestorePageState(cx, kTabNCD, p);
}

// ---- the previous-insurer options ----

bool COVClaims::optExInsurerYes_onclick() {
  // Opens the previous-insurer fields, fills them from the record with defaults, and decides
  // whether the ISM enquiry link is offered.
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  CoverNoteRecord& r = s.Record;
  dom::DocumentPtr p = GetDocument();

  // 1
  Display(u"lnkSearchExInsurer", true);
  SetValue(p, u"txtNoNCDRemarks", u"");

  // 2: defaults, unless the vehicle is not registered yet.
  bool trailer = toolkit::modStdUI::IsTrailerClass(cx.Toolkit(), r.ClassCode);
  // Defaults are used only when neither the trailer nor the vehicle number is a placeholder, and
  // only for members still empty, so they are written into the record and survive later visits.
  if (!IsPlaceholderNumber(s, r.TrailerNumber, false) && !IsPlaceholderNumber(s, r.VehicleNumber, false)) {
    if (r.ExEffDate.empty()) r.ExEffDate = OneYearAgo();
    // The default expiry is one year after the effective date, by GetOneYearExpiryDate.
    if (r.ExExpDate.empty()) r.ExExpDate = DayMonthYear(toolkit::modPrintFunc::GetOneYearExpiryDate(Variant(r.ExEffDate)));
    // A trailer class takes the trailer number, any other class the vehicle number, upper-cased.
    if (r.ExVehNo.empty()) r.ExVehNo = vb::UCase(trailer ? r.TrailerNumber : r.VehicleNumber);
  }

  // 3 to 5: the fields from the entry, open and mandatory.
  SetValue(p, u"txtExEffDate", r.ExEffDate);
  SetValue(p, u"txtExExpDate", r.ExExpDate);
  SetValue(p, u"txtExVehNo", vb::UCase(r.ExVehNo));
  SetValue(p, u"txtExPolicyNo", r.ExPolicyNo);
  SetValue(p, u"txtCurrChsNo", r.ChassisNumber);
  for (auto id : {u"txtExInsurerBranch", u"txtExPolicyNo", u"txtExVehNo", u"txtExEffDate", u"txtExExpDate"})
    page::EnableFieldKeepTabIndex(p, id);
  El(p, u"cboExNCD")->SetDisabled(false);
  LabelClass({u"lblExInsurer", u"lblVehNo", u"lblCoverPeriod_Clm", u"lblExNCD", u"lblCurrChsNo"}, kMandatory);
  page::EnableFieldKeepTabIndex(p, u"txtNoNCDRemarks");

  // 6: the enquiry is offered while no valid request is held.
  bool held = s.NCDRequestSent && !s.NCDRequestDataChanged;
  // The link is shown only when the class is no trailer, ISM enquiry is enabled and no request is
  // held. For example, a request that was sent with unchanged data hides it.
  bool offered = !trailer && modCoverNote::IsISMEnquiryEnabled(cx) && !held;
  Display(u"lblNCDISM", offered);
  Display(u"lnkNCDISM", offered);
  return true;
}

bool COVClaims::optExInsurerNo_onclick() {
  dom::DocumentPtr p = GetDocument();
  // Clears the boxes only; the record's previous-insurer members are not touched here.
  Display(u"lnkSearchExInsurer", false);
  for (auto id : {u"txtExEffDate", u"txtExExpDate", u"txtExInsurer", u"txtExInsurerBranch", u"txtExPolicyNo",
                  u"txtExVehNo", u"txtNoNCDRemarks", u"txtCurrChsNo"})
    SetValue(p, id, u"");
  for (auto id : {u"txtNoNCDRemarks", u"txtExInsurerBranch", u"txtExPolicyNo", u"txtExVehNo", u"txtExExpDate",
                  u"txtExEffDate", u"txtCurrChsNo"})
    page::DisableFieldKeepTabIndex(p, id);
  SetValue(p, u"cboExNCD", u"");
  El(p, u"cboExNCD")->SetDisabled(true);
  LabelClass({u"lblExInsurer", u"lblVehNo", u"lblCoverPeriod_Clm", u"lblExNCD", u"lblCurrChsNo"}, kPlain);
  // A held ISM reference keeps the enquiry label and link as they are.
  if (Component().Entry().ISMRequestRef.empty()) {
    Display(u"lblNCDISM", false);
    Display(u"lnkNCDISM", false);
  }
  return true;
}

// ---- the previous period and the upper-cased fields ----

void COVClaims::txtExEffDate_onblur() { modCoverNote::LeaveExEffDate(GetDocument()); }

void COVClaims::txtExExpDate_onblur() { modCoverNote::LeaveExExpDate(GetDocument()); }

void COVClaims::txtExPolicyNo_onblur() {
  auto box = El(GetDocument(), u"txtExPolicyNo");
  box->SetValue(vb::UCase(box->Value()));
}

void COVClaims::txtExVehNo_onblur() {
  auto box = El(GetDocument(), u"txtExVehNo");
  // Spaces are removed as well, so "abc 123" becomes "ABC123".
  box->SetValue(vb::UCase(vb::Replace(box->Value(), u" ", u"")));
}

void COVClaims::txtNoNCDRemarks_onblur() {
  auto box = El(GetDocument(), u"txtNoNCDRemarks");
  box->SetValue(vb::UCase(box->Value()));
}

bool COVClaims::txtExInsurerBranch_onclick() {
  auto box = El(GetDocument(), u"txtExInsurerBranch");
  box->SetValue(vb::UCase(box->Value()));
  return false;
}

// ---- the insurer search ----

bool COVClaims::lnkSearchExInsurer_onclick() {
  CoverNoteEntryState& s = Component().Entry();
  toolkit::modStdUI::CacheDialogData(s.InsurerList);
  // The dialog reads the insurer list cached just before, and receives "SearchInsurer" as its
  // argument.
  Variant answer = PageWindow().ShowModalDialog(u"dlgSrch.htm", Variant(BStr(u"SearchInsurer")), kSearchFeatures);
  // A cancelled dialog (empty or null result) leaves the insurer unchanged.
  BStr text = answer.IsEmpty() || answer.IsNull() ? BStr() : answer.ToBStr();
  if (text.empty()) return false;
  std::vector<BStr> items = toolkit::modStdFunc::Split(text, toolkit::modStdFunc::ListSeparator());
  // Only a chosen row ("True", code, name) changes the insurer.
  if (items.size() < 3 || !EqualsNoCase(vb::Trim(items[0]), u"True")) return false;
  // Item 1 is the insurer code and item 2 the name shown; further items are ignored.
  s.Record.ExInsurerCode = items[1];
  s.Record.ExInsurer = items[2];
  SetValue(GetDocument(), u"txtExInsurer", items[2]);
  return false;
}

bool COVClaims::lnkSearchExInsurer_onkeypress() {
  dom::Event* event = PageWindow().CurrentEvent();
  // Key code 13 (Enter) acts like a click.
  if (event && event->keyCode == 13) lnkSearchExInsurer_onclick();
  return true;
}

// ---- the claims grid's links ----

bool COVClaims::lnkAccAdd_onclick() {
  modCoverNote::AddEmptyClaimRow(Component());
  return false;
}

bool COVClaims::lnkAccDelete_onclick() {
  auto grid = Component().Entry().ClaimGrid;
  // Only Yes removes the highlighted row, and error 91 is raised only then when no grid is held;
  // on either answer the delete link is hidden again.
  if (ShowBox(u"This action will remove the highlighted row.\r\nDo you wish to proceed?", u"Remove row",
              ui::MB_YESNO | ui::MB_ICONEXCLAMATION) == ui::IDYES) {
    if (!grid) RaiseError(91);
    grid->RemoveRow();
  }
  page::SetVisibility(GetDocument(), u"lnkAccDelete", false);
  return false;
}

void COVClaims::lnkAccAdd_onmouseover() { El(GetDocument(), u"lnkAccAdd")->SetStyle(u"cursor", u"hand"); }

void COVClaims::lnkAccDelete_onmouseover() { El(GetDocument(), u"lnkAccDelete")->SetStyle(u"cursor", u"hand"); }

// ---- the ISM NCD enquiry ----

bool COVClaims::lnkNCDISM_onclick() {
  // The errors of the whole enquiry, including those the progress form passes on, are shown here
  // with their number directly before the description.
  try {
    SendISMEnquiry();
  } catch (const std::exception& e) {
    ComError error = CaughtError(e);
    ShowBox(ToText(static_cast<long long>(error.Number())) + error.Description(), kProjectTitle, ui::MB_OK);
  }
  return false;
}

void COVClaims::ShowProgressForm() { ShowNCDProgressForm(Component()); }

void COVClaims::SendISMEnquiry() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  const CoverNoteRecord& r = s.Record;
  dom::DocumentPtr p = GetDocument();

  // 1 to 3: the request data complete, and the vehicle confirmed by the user.
  modCoverNote::CollectNCDRequestData(cx, kTabNCD, p);
  if (!CheckISMEnquiryData()) return;
  if (ShowBox(u"This ISM enquiry is for Vehicle number " + r.VehicleNumber + u" and Chassis number " +
                  r.ChassisNumber + u".\r\nClick Yes to proceed or No to abort.",
              u"ISM Enquiry", ui::MB_YESNO | ui::MB_ICONEXCLAMATION) != ui::IDYES)
    return;

  // 4: the request.
  const TextList& keys = s.NCDRequestKeys;
  const TextList& vehicle = s.NCDRequestVehicle;
  // Positions past the end of the lists give empty texts, so short lists leave request fields
  // blank rather than fail.
  auto key = [&keys](std::size_t i) { return i < keys.size() ? keys[i] : BStr(); };
  auto car = [&vehicle](std::size_t i) { return i < vehicle.size() ? vehicle[i] : BStr(); };
  // The 18 fields WriteNCDRequest expects; fields 13 to 15 stay empty.
  TextList request(18);
  request[0] = s.AgentRecordField6;
  request[1] = key(0);
  request[2] = GetSysParameterValue(cx.Toolkit(), 1125);
  // System parameter 1125, or "210" when it is empty.
  if (request[2].empty()) request[2] = u"210";
  // The PIAM code looked up from request key 2, and in field 8 the PIAM motor cover from key 7; an
  // unmatched code gives what ReadSqlField returns for no row.
  request[3] = ReadCodeField(&modCoverNote::SelectPIAMCodeByJPJCode, key(2));
  // "ENQ" marks the request as an enquiry.
  request[4] = u"ENQ";
  request[5] = key(4);
  request[6] = key(5);
  request[7] = key(6);
  request[8] = ReadCodeField(&modCoverNote::SelectPIAMMotorCover, key(7));
  request[9] = s.NCDRequestPIAMClassCode;
  request[10] = car(0);
  // A vehicle field starting with '0' keeps only its last character, so "05" becomes "5".
  if (!request[10].empty() && request[10][0] == u'0') request[10] = vb::Right(request[10], 1);
  request[11] = car(1);
  request[12] = car(2);
  request[16] = s.UserId;
  // A reissue sends the cover note number the request data holds, other modes the record's own.
  request[17] = s.EntryMode == kModeReissue ? s.NCDRequestCoverNoteNumber : r.CoverNoteNumber;
  s.NCDRequestRecord = std::move(request);

  // 5, 6: the form sends it and waits; a request it could not write ends the enquiry here.
  s.ISMResponseHeld = false;
  s.ISMWaitAbandoned = false;
  try {
    ShowProgressForm();
  } catch (const ComError& e) {
    // The request was not written and the form has already shown its message, so the tab is left
    // unlocked; other errors go on to lnkNCDISM_onclick.
    if (e.Number() == kErrFormUnloaded) return;
    throw;
  }

  // 7 to 9: the tab locked, ISM's answer on it, the enquiry no longer offered.
  for (auto id : {u"txtExEffDate", u"txtExExpDate", u"txtExVehNo", u"cboExNCD"}) El(p, id)->SetDisabled(true);
  Display(u"lnkSearchExInsurer", false);
  page::DisableField(p, u"optExInsurerNo");
  page::DisableField(p, u"optExInsurerYes");
  // Writes ISM's answer, as far as the entry state holds one, onto the tab before the enquiry is
  // withdrawn.
  modCoverNote::ApplyISMResponse(cx, kTabNCD, p);
  Display(u"lblNCDISM", false);
  Display(u"lnkNCDISM", false);

  // 10: a blocked vehicle cannot be issued.
  if (s.ISMIssuanceBlocked) sdk::DisableCmdButton(PageWindow(), kCmdPrint);

  // 11: no usable answer: no previous insurer, except for a renewal whose wait was abandoned.
  if (!s.ISMResponseHeld && !(r.TransactionType == u"R" && s.ISMWaitAbandoned)) optExInsurerNo_onclick();
}

// The first failing check decides the message. Kind 0 sends the user to the Cover tab and kind 1
// to the NCD tab, so an empty agent field and an empty chassis give kind 0.
bool COVClaims::CheckISMEnquiryData() {
  const CoverNoteEntryState& s = Component().Entry();
  const CoverNoteRecord& r = s.Record;
  auto key = [&s](std::size_t i) { return i < s.NCDRequestKeys.size() ? s.NCDRequestKeys[i] : BStr(); };
  auto car = [&s](std::size_t i) { return i < s.NCDRequestVehicle.size() ? s.NCDRequestVehicle[i] : BStr(); };
  std::int16_t kind = -1;
  BStr detail;
  if (s.AgentRecordField6.empty())
    kind = 0;
  else if (key(4).empty())
    kind = 1;
  else if (key(5).empty() || key(7).empty() || s.NCDRequestPIAMClassCode.empty() || car(0).empty())
    kind = 0;
  else if (r.ExInsurerCode.empty() || r.ExInsurer.empty() || r.ChassisNumber.empty())
    kind = 1;
  else if (r.CoverNoteNumber.empty()) {
    // A blank cover note number gets its own wording through detail "1".
    kind = 0;
    detail = u"1";
  }
  if (kind < 0) return true;
  ShowISMDataIncomplete(kind, detail);
  return false;
}

void COVClaims::ShowISMDataIncomplete(std::int16_t kind, const BStr& detail) {
  // Any kind other than 0 or 1 shows nothing.
  if (kind != 0 && kind != 1) return;
  BStr text = kind == 1                ? BStr(u"Data on [NCD(ISM)] is incomplete!")
              : detail == u"1"         ? BStr(u"Data on [Cover(ISM)] is incomplete! Cover note number is blank.")
                                       : BStr(u"Data on [Cover(ISM)] is incomplete!");
  ShowBox(text, u"Incomplete Data", ui::MB_OK | ui::MB_ICONEXCLAMATION);
  // Focus moves to the tab whose data is missing.
  sdk::TabFocus(PageWindow(), kind == 0 ? kTabCover : kTabNCD);
}

}  // namespace pelmar::covernote
