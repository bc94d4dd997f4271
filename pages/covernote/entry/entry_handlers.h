#pragma once
// Handler bodies the cover-note tabs share with the tabs of the screens that keep their entry
// elsewhere (the amendment's): each works through EntryHost, so one body serves either entry.
#include "pages/covernote/entry/entry_host.h"
#include "platform/dom/dom.h"

namespace pelmar::covernote::modCoverNote {

// A rating factor of the rated premium changed (the state, the year of make): the rated premium
// must be calculated again, and a basic premium typed is no longer kept.
void RatedFactorChanged(EntryHost& entry);
// A space typed (key code 32) is cancelled: the event's key code becomes 0.
void CancelSpaceKey(dom::Window& window);
// Appends an editable claims row ("", "", "", "", "0"); raises 91 when the page has no claims grid.
void AddEmptyClaimRow(EntryHost& entry);

}  // namespace pelmar::covernote::modCoverNote
