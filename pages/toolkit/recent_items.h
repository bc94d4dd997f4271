#pragma once
// modMIDCache: the recent-item lists (the last proposals, policies, renewals, cover notes and
// quotations the user worked on), kept in the registry for the front end.
//
// One key per kind under HKEY_LOCAL_MACHINE "Software\Torvane\Ulvo\Pelmar\UI": 0 "Recent Proposal
// List", 1 "Recent Policy List", 2 "Recent Renewal List", 3 "Recent Cover Note List", 4 "Recent
// Quotation List". Its values: "Head" (prefix of the item names), "Max" (decimal text: items kept)
// and the items, most recent first, named "<Head> <position>" (1 to Max). The installation sets up
// "Head" and "Max"; items are read and written through the registry component.
#include <cstdint>
#include <vector>

#include "platform/automation/variant.h"

namespace pelmar::toolkit::modMIDCache {

// The list as an array of texts: item n at index n - 1, ending at the last non-empty item (an empty
// position before it stays ""); one "" when the list has no item. A read that raises &H80041771
// (also a missing "Head" or "Max", or an unknown kind) ends the reading with what was read so far;
// any other error (such as a "Max" that is not a number) gives an empty variant.
Variant GetRecentList(std::int32_t kind);
// The same list as texts, where any error other than &H80041771 goes to the caller.
std::vector<BStr> ReadRecentItems(std::int32_t kind);

// Puts the item first and shifts the others down; an item already in the list moves to the front,
// and the item at position Max drops off a full list. When the first position is empty, the items
// behind it are kept (after the new one, in their order) and positions left over are emptied.
// Failures of the registry component go to the caller.
void AddRecentItem(const BStr& item, std::int32_t kind);

}  // namespace pelmar::toolkit::modMIDCache
