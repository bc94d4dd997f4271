#pragma once
// Handler bodies the cover-note tabs share with the tabs of the screens that keep their entry
// elsewhere (the amendment's): each works through EntryHost, so one body serves either entry.
#include "pages/entry/entry_host.h"
#include "platform/dom/dom.h"

namespace pelmar::toolkit::grids {
class ExtCover;
}

namespace pelmar::covernote::modCoverNote {

// A rating factor of the rated premium changed (the state, the year of make): the rated premium
// must be calculated again, and a basic premium typed is no longer kept.
void RatedFactorChanged(EntryHost& entry);
// A space typed (key code 32) is cancelled: the event's key code becomes 0.
void CancelSpaceKey(dom::Window& window);
// Appends an editable claims row ("", "", "", "", "0"); raises 91 when the page has no claims grid.
void AddEmptyClaimRow(EntryHost& entry);
// Appends an empty editable extended-cover row ("", "0", "0", "0", ""); raises 91 without a grid.
void AddEmptyExtCoverRow(toolkit::grids::ExtCover* grid);
// The vehicle body search: the body list written for "dlgSrch.htm" ("SearchBody"); a row chosen
// (item 0 true) puts its item 2 into "txtBody". An item 0 that is no truth value raises 13.
void SearchBody(dom::Window& window, const dom::DocumentPtr& page, const BStr& bodyList);
// Leaving the previous policy's period boxes of the NCD tab ("txtExEffDate", "txtExExpDate"): the
// value trimmed, a date written "dd-MMM-yyyy" (a text that is no date stays). An empty start shows
// "Value must be date!" (title "Invalid Format") and takes the server's date a year back; an empty
// end takes, without a message, a year's cover from the start. An empty box so filled keeps the
// focus, its text selected.
void LeaveExEffDate(const dom::DocumentPtr& page);
void LeaveExExpDate(const dom::DocumentPtr& page);
// Leaving the Vehicle tab's year of make ("txtYearMade") with a value: the toolkit's year check
// (after 1900, not after this year; its own messages), then the validation's "Year Made MUST NOT
// be later than current year." (title "Invalid Format"). A year refused is emptied, focused and
// selected.
void LeaveYearMade(EntryHost& entry, const dom::DocumentPtr& page);

}  // namespace pelmar::covernote::modCoverNote
