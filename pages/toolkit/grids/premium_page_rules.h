#pragma once
// The rules the premium pages of proposal entry (tariff and rated) and of the quotation share:
// the sum-insured check, the currency check of a typed tariff premium, the loading check, the
// excess format, the extended-cover links and the pending premium action a premium page carries
// out at its load. Each works on the page's own boxes, which the caller names.
#include <cstdint>

#include "pages/toolkit/toolkit_state.h"
#include "platform/automation/ustring.h"
#include "platform/dom/dom.h"

namespace pelmar::toolkit::grids {
class ExtCover;
}

namespace pelmar::toolkit::modPremiumPage {

// Sum-insured check on leaving a sum box: the value rewritten with no decimals and grouping; "0"
// is taken as it is; else the validation class's check for the scope of cover's kind and class;
// a refusal is shown (exclamation, "Invalid Data") and the box becomes "0", focused and selected
// (selected before the message as well when selectFirst).
void CheckSumInsuredBox(ToolkitState& state, const dom::ElementPtr& box, std::int32_t scopeOfCoverKind,
                        const BStr& classCode, bool selectFirst);
// Currency check of a typed tariff premium: false when the toolkit's currency check refused it
// (its own message shown); the box then becomes "0.00", focused and selected.
bool CheckTariffPremiumBox(ToolkitState& state, const dom::ElementPtr& box);
// Loading check: nothing for a read-only box; a value that is no percentage becomes "0"; one
// outside the validation class's range is shown and kept; an accepted one is written whole.
void CheckLoadingBox(ToolkitState& state, const dom::ElementPtr& box);
// The excess rewritten with no decimals and grouping (a value that is no number stays).
void FormatExcessBox(const dom::ElementPtr& box);

// The extended-cover links: an empty editable row; the highlighted row removed after the question
// (Yes), the delete link hidden in both cases; the hand cursor over either link.
void AddEmptyExtendedCover(grids::ExtCover& grid);
void RemoveHighlightedExtendedCover(grids::ExtCover& grid, const dom::ElementPtr& deleteLink);
void ShowHandCursor(const dom::ElementPtr& link);

// The pending premium action: page id, U+FFFE, action, U+FFFE, message.
inline constexpr char16_t kFocusVehicleSumInsured[] = u"FocusVehicleSumInsured";
inline constexpr char16_t kFocusTrailerSumInsured[] = u"FocusTrailerSumInsured";
inline constexpr char16_t kFocusPaymentInfo[] = u"FocusPaymentInfo";
BStr PendingAction(const BStr& pageId, const BStr& action, const BStr& message);
// Carried out by the premium page of pageId at its load: for this page the message (when not
// empty) is shown (exclamation, "Invalid Data"), then the action: a sum box "0", selected and
// focused, or the pay-mode label made mandatory. The request is cleared whichever page it named;
// an empty one is left as it is.
void CarryOutPendingAction(BStr& pending, const BStr& pageId, const dom::ElementPtr& vehicleBox,
                           const dom::ElementPtr& trailerBox, const dom::ElementPtr& payModeLabel);

}  // namespace pelmar::toolkit::modPremiumPage
