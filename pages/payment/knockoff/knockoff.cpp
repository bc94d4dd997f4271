/*
 * Moves the knock-off record between the Cover tab's document and per-thread module state. Every
 * routine reaches the record through CurrentModule. CollectKOCover reads the tab's elements into
 * the record, and WriteInput joins the record into the write input. ResetKOCover, LockKOCover and
 * ApplyManualEntry switch elements on, off, shown or hidden. The three TabPage routines act only
 * when the page is the Cover tab. El raises error 424 for a missing document or element, so a
 * routine stops at the first absent id unless it looks that id up directly.
 */
#include "pages/payment/knockoff/knockoff.h"

#include "pages/toolkit/session_values.h"
#include "platform/automation/error.h"
#include "platform/automation/thread_state.h"
#include "platform/automation/vb.h"

namespace pelmar::payment::knockoff {

namespace {
// The holder behind CurrentModule and ResetModule; ResetModule lets a test start from fresh module
// state.
ThreadState<KnockOffModule> g_module;

// Splits the rows given to FillSelect and joins the thirteen payment fields in WriteInput.
constexpr char16_t kFieldSeparator = u'\uFFFE';
// Separates the cover-note number, its agent code and the joined payment fields in WriteInput.
constexpr char16_t kParamSeparator = u'\uFFFB';

void SetDisabled(const dom::DocumentPtr& doc, BStrView id, bool disabled) {
  modKnockOff::El(doc, id)->SetDisabled(disabled);
}
void SetDisplay(const dom::DocumentPtr& doc, BStrView id, bool shown) {
  modKnockOff::El(doc, id)->SetStyle(u"display", shown ? u"" : u"none");
}
// An unusable link is disabled and loses the hand cursor.
void SetLinkUsable(const dom::DocumentPtr& doc, BStrView id, bool usable) {
  auto link = modKnockOff::El(doc, id);
  link->SetDisabled(!usable);
  link->SetStyle(u"cursor", usable ? u"hand" : u"");
}
}  // namespace

KnockOffModule& CurrentModule() { return g_module.Current(); }
void ResetModule() { g_module.Reset(); }

namespace modKnockOff {

dom::ElementPtr El(const dom::DocumentPtr& doc, BStrView id) {
  if (!doc) RaiseError(424, u"Object required");
  auto element = doc->GetElementById(id);
  if (!element) RaiseError(424, u"Object required: " + BStr(id));
  return element;
}

// Empty text stays empty instead of going through CDbl. Otherwise the text becomes a double and is
// written back, so "0100.50" is sent as "100.5".
BStr PlainNumber(const BStr& text) {
  if (text.empty()) return BStr();
  return vb::CStr(Variant(vb::CDbl(Variant(text))));
}

void CollectKOCover(const dom::DocumentPtr& doc) {
  KnockOffModule& m = CurrentModule();
  KnockOffEntry& e = m.Entry;
  e.CoverNoteNumber = El(doc, u"txtCNote")->Value();
  e.CoverNoteAgentCode = El(doc, u"lblCNAgentCode")->InnerText();
  e.ReceiptNumber = El(doc, u"txtKORcptNo")->Value();
  e.KnockOffAmount = PlainNumber(El(doc, u"txtKOAmount")->Value());
  e.KnockOffType = El(doc, u"txtKOType")->Value();
  e.KnockOffDate = El(doc, u"txtKODate")->Value();
  e.UserId = toolkit::modStdUI::GetCachedUserID();
  e.Reason = El(doc, u"cboKOReason")->Value();
  // The remark box is read only when the user has the manual-entry right; without it the remark
  // goes empty.
  e.Remark = m.ManualEntryRight ? BStr(El(doc, u"txtKORem")->Value()) : BStr();
  // Only a user with the manual-entry right sends the flag; for anyone else it goes empty, whatever
  // an earlier user of this component left.
  e.ValidationFlag = m.ManualEntryRight ? BStr(m.ManualEntryOn ? u"1" : u"0") : BStr();
  // The submitted amount comes from the receipt label's text, not an input value.
  e.SubmittedAmount = PlainNumber(El(doc, u"lblCNSubmitAmt")->InnerText());
  e.PaymentAgentCode = El(doc, u"txtKOAgentCode")->Value();
  e.PayType = El(doc, u"cboKOType")->Value();
}

void ClearPaymentFields(const dom::DocumentPtr& doc) {
  for (BStrView id : kPaymentFields) El(doc, id)->SetValue(u"");
  // A chosen payment's keys go with its fields.
  CurrentModule().Entry.PaymentItem4.clear();
  CurrentModule().Entry.PaymentItem5.clear();
}

void ApplyManualEntry(const dom::DocumentPtr& doc, bool on) {
  KnockOffModule& m = CurrentModule();
  if (on) {
    // A payment typed by hand carries no keys of one chosen before.
    if (!m.ManualEntryOn) {
      m.Entry.PaymentItem4.clear();
      m.Entry.PaymentItem5.clear();
    }
    m.ManualEntryOn = true;
    for (BStrView id : kPaymentFields) SetDisabled(doc, id, false);
    SetDisabled(doc, u"txtKORem", false);
    SetDisplay(doc, u"lblKORem", true);
    SetDisplay(doc, u"txtKORem", true);
    SetDisabled(doc, u"cboKOReason", false);
    return;
  }
  m.ManualEntryOn = false;
  for (BStrView id : kPaymentFields) SetDisabled(doc, id, true);
  SetDisplay(doc, u"lblKORem", false);
  SetDisplay(doc, u"txtKORem", false);
  // Switching off also empties the payment fields, the remark and the reason, so no hand-typed
  // values stay in the record.
  ClearPaymentFields(doc);
  El(doc, u"txtKORem")->SetValue(u"");
  auto reason = El(doc, u"cboKOReason");
  reason->SetValue(u"");
  reason->SetDisabled(true);
}

void ResetKOCover(const dom::DocumentPtr& doc) {
  KnockOffModule& m = CurrentModule();
  El(doc, u"txtCNote")->SetValue(u"");
  for (BStrView id : kReceiptLabels) El(doc, id)->SetInnerText(u"");
  ClearPaymentFields(doc);
  // Emptied so that no receipt counts as shown for any number.
  m.ReceiptShownFor.clear();
  El(doc, u"cboKOReason")->SetValue(u"");
  El(doc, u"cboKOType")->SetValue(u"");
  SetDisabled(doc, u"cboKOReason", true);
  SetDisabled(doc, u"cboKOType", true);
  SetLinkUsable(doc, u"lnkKOGo", false);
  SetDisabled(doc, u"txtCNote", false);
  SetLinkUsable(doc, u"lnkCNGo", true);
  // The remark and the checkbox are looked up directly, so a tab without them resets without error
  // 424.
  if (auto remark = doc->GetElementById(u"txtKORem")) remark->SetValue(u"");
  if (auto box = doc->GetElementById(u"chkValidation")) {
    box->SetChecked(false);
    box->SetDisabled(false);
    m.ManualEntryOn = false;
    for (BStrView id : kPaymentFields) SetDisabled(doc, id, true);
    SetDisplay(doc, u"lblKORem", false);
    SetDisplay(doc, u"txtKORem", false);
  }
}

void LockKOCover(const dom::DocumentPtr& doc) {
  for (BStrView id : {u"txtCNote", u"cboKOReason", u"cboKOType"}) SetDisabled(doc, id, true);
  SetLinkUsable(doc, u"lnkCNGo", false);
  SetLinkUsable(doc, u"lnkKOGo", false);
  for (BStrView id : kPaymentFields) SetDisabled(doc, id, true);
  // Optional elements, looked up so their absence raises nothing.
  for (BStrView id : {u"txtKORem", u"chkValidation"})
    if (auto element = doc->GetElementById(id)) element->SetDisabled(true);
}

void CollectTabPage(BStrView page, const dom::DocumentPtr& doc) {
  if (page == kCoverTab) CollectKOCover(doc);
}
void LockTabPage(BStrView page, const dom::DocumentPtr& doc) {
  if (page == kCoverTab) LockKOCover(doc);
}
void ResetTabPage(BStrView page, const dom::DocumentPtr& doc) {
  if (page == kCoverTab) ResetKOCover(doc);
}

bool FillSelect(const dom::ElementPtr& list, const std::vector<BStr>& rows, std::int32_t valueField,
                std::int32_t textField, bool clearFirst, bool showCode) {
  // With no rows the existing options stay, even when clearFirst is set.
  if (rows.empty() || !list) return false;
  if (clearFirst) list->SetInnerHTML(u"");
  dom::DocumentPtr doc = list->RequireDocument();
  auto add = [&](const BStr& value, const BStr& text) {
    dom::ElementPtr option = doc->CreateElement(u"OPTION");
    list->AddOption(option);
    option->SetText(text);
    option->SetValue(value);
  };
  // Every filled list starts with an empty option, so nothing is chosen until the user picks.
  add(BStr(), BStr());
  for (const BStr& row : rows) {
    if (valueField == -1 || textField == -1) {
      add(row, row);
      continue;
    }
    const std::vector<BStr> fields = SplitText(row, BStrView(&kFieldSeparator, 1));
    auto field = [&](std::int32_t i) -> BStr {
      // A field index past the row's fields raises error 9.
      if (i < 0 || static_cast<std::size_t>(i) >= fields.size()) RaiseError(9, {}, u"FillSelect");
      return fields[static_cast<std::size_t>(i)];
    };
    const BStr value = field(valueField);
    // For the row "A01", U+FFFE, "North", with value field 0, text field 1 and showCode, the
    // option's value is "A01" and its text is "A01 - North".
    add(value, showCode ? value + u" - " + field(textField) : field(textField));
  }
  return true;
}

BStr WriteInput(const KnockOffEntry& e) {
  const BStr* fields[] = {&e.ReceiptNumber, &e.KnockOffAmount, &e.KnockOffType,   &e.KnockOffDate,
                          &e.UserId,        &e.PaymentItem4,   &e.Reason,         &e.PaymentItem5,
                          &e.Remark,        &e.ValidationFlag, &e.SubmittedAmount, &e.PaymentAgentCode,
                          &e.PayType};
  BStr payment;
  // Empty fields still get their separator, so each field keeps its position. Thirteen fields
  // always give twelve separators.
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    if (i) payment += kFieldSeparator;
    payment += *fields[i];
  }
  return e.CoverNoteNumber + kParamSeparator + e.CoverNoteAgentCode + kParamSeparator + payment;
}

}  // namespace modKnockOff

}  // namespace pelmar::payment::knockoff
