#pragma once
// What the amendment's Vehicle, NCD and premium tab pages share: handlers bound with their errors
// shown, the styles they set, their message boxes, the row-removal question and the premium tabs'
// sum-insured check and pending focus command.
#include <functional>

#include "pages/amendment/amendment_state.h"
#include "platform/automation/ustring.h"
#include "platform/dom/dom.h"

namespace pelmar::amendment::tabparts {

// A handler under its name; an error it does not catch itself is shown as the page's error. A
// handler answering false cancels the event.
void Bind(const dom::DocumentPtr& doc, const char16_t* name, std::function<bool(dom::Event&)> handler);
void BindVoid(const dom::DocumentPtr& doc, const char16_t* name, std::function<void()> handler);

void Display(const dom::DocumentPtr& doc, BStrView id, bool shown);  // display "" or "none"
void Hide(const dom::DocumentPtr& doc, BStrView id);                 // visibility "hidden"
void Cursor(const dom::DocumentPtr& doc, BStrView id);               // cursor "hand"
void FocusAndSelect(const dom::DocumentPtr& doc, BStrView id);
// A box with the exclamation icon and OK.
void Exclaim(BStrView text, BStrView title);
// "This action will remove the highlighted row." / "Do you wish to proceed?", Yes and No; true for
// Yes.
bool ConfirmRowRemoval();
// A value written with digits decimals and the regional grouping; a text that is no number stays.
BStr Shown(const BStr& value, int digits);

// Leaving a sum-insured box: exactly "0.00" is not checked; else the scope of cover and class
// decide with the validation's CheckSumInsured, and a message shown makes the box "0.00", focused
// and selected. A value that is no amount raises 13 (the handler shows it).
void CheckSumInsuredBox(AmendmentComponent& cx, const dom::DocumentPtr& doc, BStrView id);
// The frame's pending command for this premium tab: "<tab>;FocusVehicleSumInsured;<message>" (or
// the trailer's) shows the message when there is one, sets the box "0.00", selects and focuses it
// and empties the command. Any other command stays.
void RunPendingFocusCommand(AmendmentEntryState& s, const dom::DocumentPtr& doc, BStrView tabId);

}  // namespace pelmar::amendment::tabparts
