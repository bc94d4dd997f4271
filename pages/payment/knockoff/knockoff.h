#pragma once
// Payment knock-off: the module modKnockOff with its state (the knock-off record shared by the
// frame page and the Cover tab, the manual-entry right and switch, the toolkit state holding the
// shared Formatting), one per deliverable and thread, and the routines the frame page runs on the
// tab's document.
#include <cstdint>
#include <string_view>
#include <vector>

#include "pages/payment/common/show_message.h"
#include "pages/toolkit/toolkit_state.h"
#include "platform/automation/ustring.h"
#include "platform/dom/dom.h"

namespace pelmar::payment::knockoff {

// The caption of the deliverable's boxes shown without a title.
inline constexpr std::u16string_view kApplicationTitle = u"CavrelUIKnockOff";
inline constexpr std::u16string_view kWriteKnockOff = u"UlvoGIUWR.CoverNote.WriteKnockOff";
inline constexpr std::u16string_view kReadReceipt = u"UlvoGIUWR.CoverNote.ReadCNoteReceipt";
inline constexpr std::u16string_view kCoverTab = u"KOCover";
// The payment fields of the Cover tab.
inline constexpr std::u16string_view kPaymentFields[] = {u"txtKORcptNo", u"txtKOAgentCode", u"txtKOType",
                                                         u"txtKODate",   u"txtKOAmount",    u"txtKOBal"};
// The cover-note receipt labels.
inline constexpr std::u16string_view kReceiptLabels[] = {u"lblCNAgentCode", u"lblCNSubmitAmt", u"lblCNReceiptNo",
                                                         u"lblCNStatus",    u"lblCNRcptAmt",   u"lblCNRcptDt"};

struct KnockOffEntry {
  BStr CoverNoteNumber, CoverNoteAgentCode, ReceiptNumber, KnockOffAmount, KnockOffType, KnockOffDate, UserId;
  BStr Reason, Remark, ValidationFlag, SubmittedAmount, PaymentAgentCode, PayType;
  BStr PaymentItem4, PaymentItem5;  // the keys of the payment chosen in the dialog
};

struct KnockOffModule {
  BStr CurrentPageName;
  KnockOffEntry Entry;
  bool ManualEntryRight = false;
  bool ManualEntryOn = false;
  // The cover-note number whose receipt the labels show; empty when none is shown. A save of
  // another number typed after the read is incomplete.
  BStr ReceiptShownFor;
  toolkit::ToolkitState toolkit;  // the shared Formatting
};
KnockOffModule& CurrentModule();
void ResetModule();  // tests

namespace modKnockOff {

// The element of the document, or error 424 when it has none.
dom::ElementPtr El(const dom::DocumentPtr& doc, BStrView id);

// Copies the tab's values into the record.
void CollectKOCover(const dom::DocumentPtr& doc);
// The tab back to its start: only the cover-note number and its link usable.
void ResetKOCover(const dom::DocumentPtr& doc);
// Every entry of the tab disabled.
void LockKOCover(const dom::DocumentPtr& doc);
void CollectTabPage(BStrView page, const dom::DocumentPtr& doc);
void LockTabPage(BStrView page, const dom::DocumentPtr& doc);
void ResetTabPage(BStrView page, const dom::DocumentPtr& doc);

// The payment fields emptied, with the keys of a chosen payment.
void ClearPaymentFields(const dom::DocumentPtr& doc);
// The payment fields, the remark and the reason enabled (on) or disabled and emptied (off).
void ApplyManualEntry(const dom::DocumentPtr& doc, bool on);

// Fills a list: an empty first option, then one per row (value and text fields of the row split at
// U+FFFE; -1 for either: the whole row). False, and nothing done, for no rows or no list.
bool FillSelect(const dom::ElementPtr& list, const std::vector<BStr>& rows, std::int32_t valueField,
                std::int32_t textField, bool clearFirst, bool showCode);
// Catalogue message with the fill-in text as its first option; the button pressed.
using payment::modKnockOff::ShowMessage;

// The write input: number U+FFFB agent code U+FFFB the thirteen payment fields joined by U+FFFE.
BStr WriteInput(const KnockOffEntry& entry);
// Empty, or the text read as a number and written back in its shortest form without grouping.
BStr PlainNumber(const BStr& text);

}  // namespace modKnockOff

}  // namespace pelmar::payment::knockoff
