// The rules the premium pages share.
#include "pages/toolkit/grids/premium_page_rules.h"

#include "pages/toolkit/field_checks.h"
#include "pages/toolkit/grids/ext_cover.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/shared_objects.h"
#include "pages/toolkit/std_func.h"
#include "platform/automation/vb.h"
#include "platform/ui/msgbox.h"

namespace pelmar::toolkit::modPremiumPage {

namespace {

// Shows the text in a modal box over the active window with the caption "Invalid Data", an
// exclamation icon and an OK button; the refusals of the validation class and the message of a
// pending action both go through it.
void InvalidData(const BStr& text) {
  ui::MessageBox(ui::GetActiveWindow(), text, u"Invalid Data", ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

// Gives the box the focus, then selects its whole text, so the next keystroke replaces the value.
void FocusAndSelect(const dom::ElementPtr& box) {
  box->Focus();
  box->Select();
}

// A number box's value with no decimals and grouping; a value that is no number stays as typed.
bool RewriteWhole(const dom::ElementPtr& box) {
  // FormatNumber with 0 decimals writes the number whole and grouped, e.g. "1234" becomes "1,234";
  // a value IsNumeric refuses is not touched and the answer is false.
  Variant value(box->Value());
  if (!vb::IsNumeric(value)) return false;
  box->SetValue(vb::FormatNumber(value, 0));
  return true;
}

}  // namespace

void CheckSumInsuredBox(ToolkitState& state, const dom::ElementPtr& box, std::int32_t scopeOfCoverKind,
                        const BStr& classCode, bool selectFirst) {
  // A value that is no number goes no further: neither the validation check nor the reset to "0"
  // runs for it.
  if (!RewriteWhole(box)) return;
  // Compared after the rewrite, so "0" (and "0.00", which rewrites to "0") skips the check.
  if (box->Value() == u"0") return;
  BStr answer;
  // The trimmed text is converted to Currency by CCur. The kind is cast straight to the validation
  // enum, so the caller must pass one of its values. An empty answer means the sum was accepted.
  modStdUI::SharedValidation(state).CheckSumInsured(vb::CCur(Variant(vb::Trim(box->Value()))),
                                                    static_cast<uiutility::MotorUIValidCoverConstants>(scopeOfCoverKind),
                                                    classCode, answer);
  if (answer.empty()) return;
  // With selectFirst the refused value is selected while the message box is up.
  if (selectFirst) box->Select();
  InvalidData(answer);
  // A refused sum is replaced by "0" only after the message was shown.
  box->SetValue(u"0");
  FocusAndSelect(box);
}

bool CheckTariffPremiumBox(ToolkitState& state, const dom::ElementPtr& box) {
  dom::ElementPtr checked = box;
  if (modStdUI::CheckCurrencyField(state, checked)) return true;
  box->SetValue(u"0.00");
  FocusAndSelect(box);
  return false;
}

void CheckLoadingBox(ToolkitState& state, const dom::ElementPtr& box) {
  if (box->ReadOnly()) return;
  dom::ElementPtr checked = box;
  // A value the toolkit's percentage check refuses becomes "0" and keeps the focus; that check has
  // already shown its own message.
  if (!modStdUI::CheckPercentageField(state, checked)) {
    box->SetValue(u"0");
    FocusAndSelect(box);
    return;
  }
  BStr answer;
  Variant value(box->Value());
  // Passed as float; a value that is no number is read as 0 here.
  float percentage = vb::IsNumeric(value) ? static_cast<float>(vb::CDbl(value)) : 0.0f;
  modStdUI::SharedValidation(state).CheckPercentage(percentage, answer);
  // A percentage outside the range keeps its value and is only focused and selected, unlike the
  // refusals above, which reset the box.
  if (!answer.empty()) {
    InvalidData(answer);
    FocusAndSelect(box);
    return;
  }
  // Format with "0" writes the accepted value with no decimals, e.g. "12.0" becomes "12".
  if (vb::IsNumeric(value)) box->SetValue(vb::Format(value, u"0"));
}

// The answer of RewriteWhole is dropped: an excess that is no number stays as typed, with no
// message.
void FormatExcessBox(const dom::ElementPtr& box) { RewriteWhole(box); }

void AddEmptyExtendedCover(grids::ExtCover& grid) { grid.Add(u"", u"0", u"0", u"0", u"", false); }

void RemoveHighlightedExtendedCover(grids::ExtCover& grid, const dom::ElementPtr& deleteLink) {
  // RemoveRow runs only on Yes; the delete link is hidden whatever the answer.
  if (ui::MessageBox(ui::GetActiveWindow(), u"This action will remove the highlighted row.\r\nDo you wish to proceed?",
                     u"Remove row", ui::MB_YESNO | ui::MB_ICONEXCLAMATION) == ui::IDYES)
    grid.RemoveRow();
  deleteLink->SetStyle(u"visibility", u"hidden");
}

void ShowHandCursor(const dom::ElementPtr& link) { link->SetStyle(u"cursor", u"hand"); }

BStr PendingAction(const BStr& pageId, const BStr& action, const BStr& message) {
  // The three parts are joined by the field separator, e.g. "P1", kFocusPaymentInfo and "" give
  // "P1", separator, "FocusPaymentInfo", separator.
  const BStr sep = modStdFunc::FieldSeparator();
  return pageId + sep + action + sep + message;
}

void CarryOutPendingAction(BStr& pending, const BStr& pageId, const dom::ElementPtr& vehicleBox,
                           const dom::ElementPtr& trailerBox, const dom::ElementPtr& payModeLabel) {
  if (pending.empty()) return;
  // Resized to three so a request with fewer parts reads an empty action or message rather than
  // indexing past the end; parts beyond the third are dropped.
  std::vector<BStr> parts = modStdFunc::Split(pending, modStdFunc::FieldSeparator());
  parts.resize(3);
  // Cleared before the page test, so a request naming another page is discarded, not kept for that
  // page.
  pending.clear();
  if (parts[0] != pageId) return;
  // The message is shown first, so the action's focus lands after the message box closes.
  if (!parts[2].empty()) InvalidData(parts[2]);
  const BStr& action = parts[1];
  if (action == kFocusVehicleSumInsured || action == kFocusTrailerSumInsured) {
    const dom::ElementPtr& box = action == kFocusVehicleSumInsured ? vehicleBox : trailerBox;
    box->SetValue(u"0");
    box->Select();
    box->Focus();
  } else if (action == kFocusPaymentInfo) {
    // Any other action name does nothing beyond showing the message.
    payModeLabel->SetClassName(u"clsMandatoryLabel");
  }
}

}  // namespace pelmar::toolkit::modPremiumPage
