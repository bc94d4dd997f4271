/*
 * Runs the payment knock-off screen. KOMain is the outer page with the title, the Save and Reset
 * buttons and a single Cover tab. KOCover is that tab: a cover note's receipt is read there, and a
 * payment is either chosen in a dialog or, by a user with the right, typed in. The two pages share
 * state only through CurrentModule(). KOCover fills ReceiptShownFor, ManualEntryRight and two
 * items of the chosen payment; KOMain collects the tab into Entry when Save is chosen. A button
 * reaches KOMain as its id written into the UIF_ID_Msg element, and KOMain reaches the tab through
 * its frame.
 */
#include "pages/payment/knockoff/knockoff_pages.h"

#include "pages/payment/knockoff/knockoff.h"
#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/page_bridge.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/session_values.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::payment::knockoff {

namespace {
namespace ui_ = toolkit::modUIFSDK;
using modKnockOff::El;

// KOMain copies these ids into its fields, while KOCover switches Save through kSaveId itself, so
// both pages name the same button.
constexpr char16_t kSaveId[] = u"cmdSave";
constexpr char16_t kResetId[] = u"cmdReset";
// Shown both when the page finds the two agent codes unequal and when the server answers 2 to the
// write.
constexpr char16_t kDifferentAgents[] =
    u"Cover Note Agent Code and Payment Agent Code are different. Not allow to continue.";
constexpr char16_t kPaymentDialogFeatures[] =
    u"status=no; dialogwidth=900px; dialogheight=300px; help: no; resizable: no; center: yes';";
constexpr char16_t kGetCoverNote[] = u"Get Cover Note";

void Box(BStrView text, std::uint32_t style) {
  ui::MessageBox(ui::GetActiveWindow(), text, kApplicationTitle, style);
}

// The links report an unexpected error as its number immediately followed by its description.
template <class F>
void ReportedInBox(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    const ComError error = CaughtError(e);
    Box(ToText(error.Number()) + error.Description(), ui::MB_OK);
  }
}

// Used where the toolkit's standard error display reports the failure instead of a plain box: page
// load, the command handler and the clearing of cover-note details.
template <class F>
void ReportedAsError(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
  }
}

// A text the user typed as a number; nothing for text that is none.
std::optional<double> NumberIn(const BStr& text) {
  // Empty text is refused before IsNumeric is asked; "abc" also gives nothing, "40.5" gives 40.5.
  if (text.empty() || !vb::IsNumeric(Variant(text))) return std::nullopt;
  return vb::CDbl(Variant(text));
}

BStr DateText(const BStr& text) {
  BStr shown;
  toolkit::modStdUI::SharedFormatting(CurrentModule().toolkit).FormatDate(vb::CDate(Variant(text)), shown);
  return shown;
}

// An index past the end gives empty text instead of failing, so a short record leaves later labels
// empty; with three fields, index 5 gives "".
BStr Field(const std::vector<BStr>& fields, std::size_t i) { return i < fields.size() ? fields[i] : BStr(); }

// The same cover-note number, as the box may hold it in other letters or with blanks around it.
bool SameNumber(const BStr& a, const BStr& b) { return vb::UCase(vb::Trim(a)) == vb::UCase(vb::Trim(b)); }
}  // namespace

// ---- KOMain

bool KOMain::Supports(const Guid& iid) const { return iid == IID__KOMain || AutomationObject::Supports(iid); }

void KOMain::Attach(const dom::WindowPtr& window) {
  dom::PageClass::Attach(window);
  GetDocument()->Bind(u"UIF_ID_Msg_onpropertychange", [this] { UIF_ID_Msg_onpropertychange(); });
}

void KOMain::DHTMLPage_Initialize() {
  saveId_ = kSaveId;
  resetId_ = kResetId;
  tabId_ = BStr(kCoverTab);
}

// Records the page name as KOMain so ResetEntry can tell the Cover tab has not loaded; focusing
// the tab at the end loads KOCover, whose own load replaces the name.
void KOMain::DHTMLPage_Load() {
  ReportedAsError([this] {
    CurrentModule().CurrentPageName = u"KOMain";
    loaded_ = true;
    if (auto body = GetDocument()->Body()) body->SetAttribute(u"scroll", u"no");
    dom::Window& w = *BaseWindow();
    toolkit::modStdUI::ShowPageTitle(w, u"Payment Knock-Off", BStr());
    ui_::InsertCmdButton(w, saveId_, u"Save", BStr());
    ui_::InsertCmdButton(w, resetId_, u"Reset", BStr());
    ui_::InsertTabButton(w, tabId_, u"Cover", u"KOCover.htm");
    ui_::TabFocus(w, tabId_);
  });
}

void KOMain::DHTMLPage_Unload() { loaded_ = false; }

// The element's HTML holds the chosen button's id; only the Save and Reset ids act and any other
// text is ignored. Errors raised below, such as a missing tab frame, end in the standard error
// display.
void KOMain::UIF_ID_Msg_onpropertychange() {
  ReportedAsError([this] {
    const BStr command = El(GetDocument(), u"UIF_ID_Msg")->InnerHTML();
    if (command == saveId_) SaveKnockOff();
    else if (command == resetId_) ResetEntry();
  });
}

// The tab page lives in the UIF_ID_UserEx frame; without it there is nothing to collect or lock,
// so error 424 goes to the caller's handler.
dom::DocumentPtr KOMain::TabDocument() {
  auto frame = BaseWindow()->Frame(u"UIF_ID_UserEx");
  if (!frame) RaiseError(424, u"Object required: the tab's frame");
  return frame->GetDocument();
}

// Each listed field must be non-empty; the remark is required instead of the reason when manual
// entry is on. Example: a manual entry with a reason but no remark is incomplete.
bool KOMain::IsEntryComplete() const {
  const KnockOffModule& m = CurrentModule();
  const KnockOffEntry& e = m.Entry;
  for (const BStr* field : {&e.CoverNoteAgentCode, &e.CoverNoteNumber, &e.ReceiptNumber, &e.KnockOffType,
                            &e.KnockOffAmount, &e.KnockOffDate, &e.UserId, &e.SubmittedAmount})
    if (field->empty()) return false;
  if ((m.ManualEntryOn ? e.Remark : e.Reason).empty()) return false;
  if (e.PayType.empty()) return false;
  // The labels must show the receipt of the number saved, not of one read before it was retyped.
  return SameNumber(m.ReceiptShownFor, e.CoverNoteNumber);
}

// The tab is collected into Entry first, so the completeness and agent checks see what is on
// screen now rather than an earlier collect.
void KOMain::SaveKnockOff() {
  const dom::DocumentPtr doc = TabDocument();
  modKnockOff::CollectTabPage(tabId_, doc);
  if (!IsEntryComplete()) {
    Box(u"Data incomplete!", ui::MB_OK);
    return;
  }
  const KnockOffEntry& e = CurrentModule().Entry;
  // An exact comparison with no trimming or case folding; a mismatch disables Save but returns
  // before LockAfterSave, so the tab stays editable.
  if (e.PaymentAgentCode != e.CoverNoteAgentCode) {
    Box(kDifferentAgents, ui::MB_ICONINFORMATION);
    ui_::DisableCmdButton(*BaseWindow(), saveId_);
    return;
  }
  BStr answer;
  // 0 means saved, 1 receipt unknown, 2 agents differ; each of these three shows its message and
  // then locks the tab.
  const std::int32_t error = toolkit::modStdUI::CallClientProxy(BStr(kWriteKnockOff), modKnockOff::WriteInput(e), answer);
  switch (error) {
    case 0: Box(u"Data saved successfully.", ui::MB_ICONINFORMATION); break;
    case 1: Box(u"Knock-Off Journal/Receipt does not exist in system.", ui::MB_ICONINFORMATION); break;
    case 2: Box(kDifferentAgents, ui::MB_ICONINFORMATION); break;
    default: return;  // any other answer: nothing shown, the page as it was
  }
  LockAfterSave();
}

// Before KOCover has loaded the page name is still KOMain, and focusing the tab loads a fresh page
// instead of resetting one that is not there. Either way Save ends disabled.
void KOMain::ResetEntry() {
  if (CurrentModule().CurrentPageName != kCoverTab) ui_::TabFocus(*BaseWindow(), tabId_);
  else modKnockOff::ResetTabPage(tabId_, TabDocument());
  ui_::DisableCmdButton(*BaseWindow(), saveId_);
}

void KOMain::LockAfterSave() {
  modKnockOff::LockTabPage(tabId_, TabDocument());
  ui_::DisableCmdButton(*BaseWindow(), saveId_);
}

// ---- KOCover

bool KOCover::Supports(const Guid& iid) const { return iid == IID__KOCover || AutomationObject::Supports(iid); }

// Routes the tab's element events to the handlers; onmouseout shares the blur handler, which does
// nothing while the tick box is unchanged.
void KOCover::Attach(const dom::WindowPtr& window) {
  dom::PageClass::Attach(window);
  auto doc = GetDocument();
  doc->Bind(u"chkValidation_onblur", [this] { chkValidation_onblur(); });
  doc->Bind(u"chkValidation_onmouseout", [this] { chkValidation_onmouseout(); });
  doc->Bind(u"lnkCNGo_onclick", [this] { lnkCNGo_onclick(); });
  doc->Bind(u"lnkKOGo_onclick", [this] { lnkKOGo_onclick(); });
  doc->Bind(u"txtKOAmount_onblur", [this] { txtKOAmount_onblur(); });
  doc->Bind(u"txtKOBal_onblur", [this] { txtKOBal_onblur(); });
}

void KOCover::SaveButton(bool enabled) {
  if (enabled) ui_::EnableCmdButton(*BaseWindow(), kSaveId);
  else ui_::DisableCmdButton(*BaseWindow(), kSaveId);
}

void KOCover::DHTMLPage_Load() {
  ReportedAsError([this] {
    CurrentModule().CurrentPageName = BStr(kCoverTab);
    loaded_ = true;
    InitialisePage();
    SaveButton(false);
  });
}

bool KOCover::CanSkipValidation(const BStr& userId) {
  BStr record;
  if (toolkit::modStdUI::CallClientProxy(u"DazoRodazaded.Maintenance.ReadUser", userId, record) != 0) return false;
  return vb::CBool(Variant(Field(SplitText(record, u"\uFFFE"), 19)));
}

// Sets the starting state: currency and date aids on the payment fields, the reason list from the
// server, the manual-entry box shown only to a user with the right, and everything past the
// cover-note number disabled.
void KOCover::InitialisePage() {
  KnockOffModule& m = CurrentModule();
  const dom::DocumentPtr doc = GetDocument();
  El(doc, u"txtKOAmount")->AddBehavior(u"Behaviors/EntryCur.htc");
  El(doc, u"txtKOBal")->AddBehavior(u"Behaviors/EntryCur.htc");
  El(doc, u"txtKODate")->AddBehavior(u"Behaviors/EntryDate.htc");
  BStr reasons;
  // The answer's entries are separated by U+FFFF; an empty answer is passed as no entries at all
  // instead of being split.
  toolkit::modStdUI::CallClientProxy(u"DazoRodazaded.Find.Browse", u"12", reasons);
  modKnockOff::FillSelect(El(doc, u"cboKOReason"), reasons.empty() ? std::vector<BStr>() : SplitText(reasons, u"\uFFFF"),
                          0, 1, true, false);
  El(doc, u"lnkCNGo")->SetStyle(u"cursor", u"hand");
  El(doc, u"lnkKOGo")->SetStyle(u"cursor", u"hand");
  userId_ = toolkit::modStdUI::GetCachedUserID();
  m.ManualEntryRight = CanSkipValidation(userId_);
  for (BStrView id : {u"chkValidation", u"lblSkip"}) El(doc, id)->SetStyle(u"display", m.ManualEntryRight ? u"" : u"none");
  for (BStrView id : {u"cboKOType", u"cboKOReason", u"lnkKOGo"}) El(doc, id)->SetDisabled(true);
  El(doc, u"lnkKOGo")->SetStyle(u"cursor", u"");
  for (BStrView id : kPaymentFields) El(doc, id)->SetDisabled(true);
  for (BStrView id : {u"lblKORem", u"txtKORem"}) El(doc, id)->SetStyle(u"display", u"none");
}

// Called at the start of every cover-note read, so a failed read never leaves the previous note's
// receipt, payment, reason or manual entry on screen. Clearing ReceiptShownFor keeps
// IsEntryComplete false until the next successful read.
void KOCover::ClearCoverNoteDetails() {
  ReportedAsError([this] {
    KnockOffModule& m = CurrentModule();
    const dom::DocumentPtr doc = GetDocument();
    El(doc, u"txtCNote")->SetStyle(u"textTransform", u"uppercase");
    for (BStrView id : kReceiptLabels) El(doc, id)->SetInnerText(u"");
    m.ReceiptShownFor.clear();
    auto type = El(doc, u"cboKOType");
    type->SetValue(u"");
    type->SetDisabled(true);
    El(doc, u"lnkKOGo")->SetDisabled(true);
    El(doc, u"lnkKOGo")->SetStyle(u"cursor", u"");
    modKnockOff::ClearPaymentFields(doc);
    El(doc, u"txtKORem")->SetValue(u"");
    auto reason = El(doc, u"cboKOReason");
    reason->SetValue(u"");
    reason->SetDisabled(true);
    if (m.ManualEntryRight) {
      El(doc, u"chkValidation")->SetChecked(false);
      modKnockOff::ApplyManualEntry(doc, false);
      SaveButton(false);
    }
    if (m.ManualEntryOn) El(doc, u"txtKORem")->SetValue(u"");
  });
}

// The box is checked for emptiness, then by the toolkit's cover-note field check, which clears it
// on failure; only a number passing both is read.
void KOCover::lnkCNGo_onclick() {
  ReportedInBox([this] {
    KnockOffModule& m = CurrentModule();
    const dom::DocumentPtr doc = GetDocument();
    ClearCoverNoteDetails();
    dom::ElementPtr box = El(doc, u"txtCNote");
    if (box->Value().empty()) {
      modKnockOff::ShowMessage(1010001, BStr(), kGetCoverNote);
    } else if (toolkit::modStdUI::CheckCoverNoteNumberField(m.toolkit, box) != 0) {
      El(doc, u"txtCNote")->SetValue(u"");
    } else {
      ReadCoverNoteReceipt(El(doc, u"txtCNote")->Value());
    }
    // The pay type and payment link open whenever text remains in the box after the checks.
    const bool typed = !El(doc, u"txtCNote")->Value().empty();
    El(doc, u"cboKOType")->SetDisabled(!typed);
    El(doc, u"lnkKOGo")->SetDisabled(!typed);
    El(doc, u"lnkKOGo")->SetStyle(u"cursor", typed ? u"hand" : u"");
  });
}

// Only a successful read with a record sets ReceiptShownFor, the number IsEntryComplete compares
// with the one saved; error 99 shows its own message, and any other error shows nothing.
void KOCover::ReadCoverNoteReceipt(const BStr& number) {
  BStr result;
  const std::int32_t error = toolkit::modStdUI::CallClientProxy(BStr(kReadReceipt), number, result);
  // A read that answers no record at all is no record found, as error 1 is.
  if (error == 1 || (error == 0 && result.empty())) {
    modKnockOff::ShowMessage(1010001, BStr(), kGetCoverNote);
  } else if (error == 99) {
    modKnockOff::ShowMessage(1319999, BStr(), kGetCoverNote);
  } else if (error == 0) {
    ShowCoverNoteReceipt(SplitText(result, u"\uFFFE"));
    CurrentModule().ReceiptShownFor = number;
  }
}

// Fields are U+FFFE-separated; 1, 5, 9 and 10 are always written, while 6 and 8 are skipped when
// empty. Amounts get two decimals, as 1,234.50, and the status is upper-cased.
void KOCover::ShowCoverNoteReceipt(const std::vector<BStr>& fields) {
  const dom::DocumentPtr doc = GetDocument();
  El(doc, u"lblCNAgentCode")->SetInnerText(Field(fields, 1));
  El(doc, u"lblCNReceiptNo")->SetInnerText(Field(fields, 5));
  if (!Field(fields, 6).empty()) El(doc, u"lblCNRcptAmt")->SetInnerText(vb::FormatNumber(Variant(Field(fields, 6)), 2));
  if (!Field(fields, 8).empty()) El(doc, u"lblCNRcptDt")->SetInnerText(DateText(Field(fields, 8)));
  El(doc, u"lblCNStatus")->SetInnerText(vb::UCase(Field(fields, 9)));
  El(doc, u"lblCNSubmitAmt")->SetInnerText(vb::FormatNumber(Variant(Field(fields, 10)), 2));
}

// The dialog argument has five U+FFFD-separated parts: Payment Enquiry, the user id, an empty
// part, the pay type and the agent code shown for the note.
void KOCover::lnkKOGo_onclick() {
  ReportedInBox([this] {
    const dom::DocumentPtr doc = GetDocument();
    const BStr payType = El(doc, u"cboKOType")->Value();
    if (payType.empty()) {
      Box(u"Please select Pay Type", ui::MB_OK);
      return;
    }
    const BStr argument = BStr(u"Payment Enquiry") + u'\uFFFD' + userId_ + u'\uFFFD' + u'\uFFFD' + payType + u'\uFFFD' +
                          El(doc, u"lblCNAgentCode")->InnerText();
    const Variant answer = BaseWindow()->ShowModalDialog(u"dlgEnq.htm", Variant(argument), kPaymentDialogFeatures);
    // An empty or null answer counts as no choice and clears any payment shown before.
    const BStr chosen = answer.IsEmpty() || answer.IsNull() ? BStr() : vb::CStr(answer);
    if (chosen.empty()) {
      ClearPaymentDetails();
      return;
    }
    ShowPayment(chosen);
    El(doc, u"cboKOReason")->SetDisabled(false);
    SaveButton(true);
  });
}

void KOCover::ClearPaymentDetails() {
  KnockOffModule& m = CurrentModule();
  const dom::DocumentPtr doc = GetDocument();
  modKnockOff::ClearPaymentFields(doc);
  if (m.ManualEntryRight) {
    El(doc, u"chkValidation")->SetChecked(false);
    modKnockOff::ApplyManualEntry(doc, false);
  }
  if (m.ManualEntryOn) El(doc, u"txtKORem")->SetValue(u"");
  auto reason = El(doc, u"cboKOReason");
  reason->SetValue(u"");
  reason->SetDisabled(true);
  SaveButton(false);
}

// Items are U+FFFD-separated: 0 receipt number, 1 amount, 2 type, 3 date, 6 balance and 7 agent
// code fill fields, while items 4 and 5 have no field and are kept in Entry for the write. The
// reason is emptied so one chosen earlier is not saved with this payment.
void KOCover::ShowPayment(const BStr& answer) {
  KnockOffModule& m = CurrentModule();
  const dom::DocumentPtr doc = GetDocument();
  const std::vector<BStr> items = SplitText(answer, u"\uFFFD");
  El(doc, u"txtKORcptNo")->SetValue(Field(items, 0));
  El(doc, u"txtKODate")->SetValue(DateText(Field(items, 3)));
  El(doc, u"txtKOAmount")->SetValue(vb::FormatNumber(Variant(Field(items, 1))));
  El(doc, u"txtKOBal")->SetValue(vb::FormatNumber(Variant(Field(items, 6))));
  El(doc, u"txtKOAgentCode")->SetValue(Field(items, 7));
  El(doc, u"txtKOType")->SetValue(Field(items, 2));
  m.Entry.PaymentItem4 = Field(items, 4);
  m.Entry.PaymentItem5 = Field(items, 5);
  El(doc, u"cboKOReason")->SetValue(u"");
  if (m.ManualEntryRight) El(doc, u"txtKORem")->SetValue(u"");
}

// Save follows the tick only when a cover note is typed; unticking always turns Save off.
void KOCover::chkValidation_onblur() {
  KnockOffModule& m = CurrentModule();
  const dom::DocumentPtr doc = GetDocument();
  const bool ticked = El(doc, u"chkValidation")->Checked();
  // Leaving the box, or moving the mouse off it, without changing it leaves the entry as it is.
  if (ticked == m.ManualEntryOn) return;
  modKnockOff::ApplyManualEntry(doc, ticked);
  SaveButton(ticked && !El(doc, u"txtCNote")->Value().empty());
}

// Keeps only a number above zero; 0, -5, abc or an empty box each show Invalid data. and clear the
// field.
void KOCover::txtKOAmount_onblur() {
  auto box = El(GetDocument(), u"txtKOAmount");
  const std::optional<double> amount = NumberIn(box->Value());
  if (amount && *amount > 0) return;
  Box(u"Invalid data.", ui::MB_ICONINFORMATION);
  box->SetValue(u"");
}

// The balance must exceed zero and, when the amount is numeric, not exceed it. With amount 100,
// balances 100 and 40.5 stay, while 100.01 and 0 are cleared; with no numeric amount, any positive
// balance stays.
void KOCover::txtKOBal_onblur() {
  const dom::DocumentPtr doc = GetDocument();
  auto box = El(doc, u"txtKOBal");
  const std::optional<double> balance = NumberIn(box->Value());
  const std::optional<double> amount = NumberIn(El(doc, u"txtKOAmount")->Value());
  if (balance && *balance > 0 && (!amount || *balance <= *amount)) return;
  Box(u"Invalid data.", ui::MB_ICONINFORMATION);
  box->SetValue(u"");
}

// ---- clsKnockOff

bool clsKnockOff::Supports(const Guid& iid) const { return iid == IID__clsKnockOff || AutomationObject::Supports(iid); }

// The page entries repeat as literals the GUIDs of CLSID_KOMain and CLSID_KOCover, so a change
// must be made in both places.
std::vector<ClassInfo> KnockOffClassInfos() {
  ClassInfo cls;
  cls.clsid = CLSID_clsKnockOff;
  cls.progId = u"PelmarUIKnockOff.clsKnockOff";
  cls.description = cls.progId;
  cls.interfaces = {IID__clsKnockOff};
  cls.create = [] { return std::make_shared<clsKnockOff>(); };
  ClassInfo main = dom::PageClassInfo<KOMain>(u"{86534F11-798E-4ACF-8F4F-5C8280580733}", u"PelmarUIKnockOff.KOMain");
  main.interfaces = {IID__KOMain};
  ClassInfo cover = dom::PageClassInfo<KOCover>(u"{251A7F73-D323-40FF-BB19-962F9464DC6D}", u"PelmarUIKnockOff.KOCover");
  cover.interfaces = {IID__KOCover};
  return {cls, main, cover};
}

}  // namespace pelmar::payment::knockoff
