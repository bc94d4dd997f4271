/*
 * Keeps the credit-card maintenance state, one module per thread, and the routines that move a
 * card between the detail tab's fields and that state. CollectCCMaintDet copies the entered fields
 * into the module's Record, CheckCreditCard judges it, and WriteInput joins it with session or
 * last-read values into the write text. ShowCCMaintDet fills the fields back from RecordText,
 * split at U+FFFE, and ResetCCMaintDet puts the tab back to a new entry. The three tab-page
 * routines act only when given the detail tab's id; any other tab id does nothing.
 */
#include "pages/payment/creditcard/creditcard.h"

#include "platform/automation/error.h"
#include "platform/automation/thread_state.h"
#include "platform/automation/variant.h"
#include "platform/automation/vb.h"

namespace pelmar::payment::creditcard {

namespace {
// Each thread gets its own module from ThreadState; ResetModule replaces the current thread's
// module with a fresh one.
ThreadState<CreditCardMaintModule> g_module;
// Separates the fields within one record, while Rows splits whole records at U+FFFF.
constexpr char16_t kFieldSeparator = u'\uFFFE';

// Disables the link and clears its hand cursor, or enables it and restores the cursor, so the look
// follows the state.
void SetLinkUsable(const dom::DocumentPtr& doc, BStrView id, bool usable) {
  auto link = modCreditCardMaint::El(doc, id);
  link->SetDisabled(!usable);
  link->SetStyle(u"cursor", usable ? u"hand" : u"");
}
// An index past the end reads as empty, so a short record blanks the fields it lacks instead of
// failing.
BStr Field(const std::vector<BStr>& fields, std::size_t i) { return i < fields.size() ? fields[i] : BStr(); }
}  // namespace

CreditCardMaintModule& CurrentModule() { return g_module.Current(); }
void ResetModule() { g_module.Reset(); }

namespace modCreditCardMaint {

dom::ElementPtr El(const dom::DocumentPtr& doc, BStrView id) {
  if (!doc) RaiseError(424, u"Object required");
  auto element = doc->GetElementById(id);
  if (!element) RaiseError(424, u"Object required: " + BStr(id));
  return element;
}

// An empty answer gives no rows, so the option lists are filled with nothing rather than one empty
// row.
std::vector<BStr> Rows(const BStr& text) {
  if (text.empty()) return {};
  return SplitText(text, u"\uFFFF");
}

BStr TimeStampText(double date) { return vb::Format(Variant::Date(date), kTimeStampFormat); }

// Only the tab's fields change here; the module's Record and RecordText are cleared by the caller.
void ResetCCMaintDet(const dom::DocumentPtr& doc) {
  El(doc, u"txtCode")->SetValue(u"NEW");
  for (BStrView id : {u"cboCCType", u"txtNameonCard", u"txtCCNo", u"cboCCIssuingBank"}) {
    auto element = El(doc, id);
    element->SetValue(u"");
    element->SetDisabled(false);
  }
  El(doc, u"txtDelInd")->SetValue(u"No");
  El(doc, u"txtTimeStamp")->SetValue(TimeStampText(vb::Now()));
  SetLinkUsable(doc, u"lnkGoBtn", true);
  SetLinkUsable(doc, u"lnkSelectBtn", true);
}

void CollectCCMaintDet(const dom::DocumentPtr& doc) {
  CreditCardRecord& r = CurrentModule().Record;
  r.Code = El(doc, u"txtCode")->Value();
  r.CCNo = El(doc, u"txtCCNo")->Value();
  r.CCType = El(doc, u"cboCCType")->Value();
  r.CCIssuingBank = El(doc, u"cboCCIssuingBank")->Value();
  r.NameOnCard = El(doc, u"txtNameonCard")->Value();
}

// Field order in the written record: 0 code, 1 number, 2 type, 3 bank, 4 name, 6 deletion flag, 8
// time stamp. Field 6 "1" shows "Yes"; any other value, empty included, shows "No".
void ShowCCMaintDet(const dom::DocumentPtr& doc) {
  const std::vector<BStr> fields = SplitText(CurrentModule().RecordText, BStrView(&kFieldSeparator, 1));
  El(doc, u"txtCode")->SetValue(Field(fields, 0));
  auto shown = [&](BStrView id, std::size_t field) {
    auto element = El(doc, id);
    element->SetValue(Field(fields, field));
    element->SetDisabled(false);
  };
  shown(u"cboCCType", 2);
  shown(u"txtNameonCard", 4);
  shown(u"txtCCNo", 1);
  shown(u"cboCCIssuingBank", 3);
  El(doc, u"txtDelInd")->SetValue(Field(fields, 6) == u"1" ? u"Yes" : u"No");
  El(doc, u"txtTimeStamp")->SetValue(Field(fields, 8));
  // After a write both links are disabled and lose their hand cursor.
  SetLinkUsable(doc, u"lnkGoBtn", false);
  SetLinkUsable(doc, u"lnkSelectBtn", false);
}

void ResetTabPage(BStrView tab, const dom::DocumentPtr& doc) {
  if (tab == kDetailTab) ResetCCMaintDet(doc);
}
void CollectTabPage(BStrView tab, const dom::DocumentPtr& doc) {
  if (tab == kDetailTab) CollectCCMaintDet(doc);
}
void ShowTabPage(BStrView tab, const dom::DocumentPtr& doc) {
  if (tab == kDetailTab) ShowCCMaintDet(doc);
}

// Type and name are checked before the number, so a card with no name and a 10-character number is
// Incomplete, not ShortNumber. The length counts characters, spaces included. With type and name
// set, a 15-character number and no bank gives ShortNumber; only a number of 16 or more reaches
// the bank check.
CardCheckResult CheckCreditCard(const CreditCardRecord& r) {
  if (r.CCType.empty() || r.NameOnCard.empty()) return CardCheckResult::Incomplete;
  if (r.CCNo.size() < 16) return CardCheckResult::ShortNumber;
  return r.CCIssuingBank.empty() ? CardCheckResult::Incomplete : CardCheckResult::Complete;
}

BStr WriteInput(const CreditCardMaintModule& m, CardWrite kind) {
  const CreditCardRecord& r = m.Record;
  const bool isNew = kind == CardWrite::Save;
  // Save always sends "0" and Delete "1"; Update sends back the deletion flag of the card last
  // read.
  const BStr delInd = kind == CardWrite::Save ? BStr(u"0") : kind == CardWrite::Delete ? BStr(u"1") : r.DelInd;
  // Field 6 from the end, the agent, and the user id come from the session for a Save, and from
  // the card last read for an Update or Delete.
  return JoinText({r.Code, r.CCNo, r.CCType, r.CCIssuingBank, r.NameOnCard, isNew ? m.AgentCode : r.AgentCode, delInd,
                   isNew ? m.UserId : r.UserID},
                  BStrView(&kFieldSeparator, 1));
}

}  // namespace modCreditCardMaint

}  // namespace pelmar::payment::creditcard
