#pragma once
// Element access of the cover-note procedures: an element the page lacks raises "Object required"
// (424), as the page code's element lookups did; the page itself may be missing too.
#include <cstdint>

#include "platform/automation/ustring.h"
#include "platform/automation/variant.h"
#include "platform/dom/dom.h"

namespace pelmar::covernote::page {

dom::ElementPtr El(const dom::DocumentPtr& page, BStrView id);
BStr Value(const dom::DocumentPtr& page, BStrView id);
void SetValue(const dom::DocumentPtr& page, BStrView id, BStrView value);
bool Checked(const dom::DocumentPtr& page, BStrView id);
void SetChecked(const dom::DocumentPtr& page, BStrView id, bool checked);
// The text of the chosen option of a selection list; no chosen option raises 5.
BStr SelectedText(const dom::DocumentPtr& page, BStrView id);
void SetVisibility(const dom::DocumentPtr& page, BStrView id, bool visible);

// Field n (from 0) of a record of fields joined by U+FFFE; a missing field raises 9 (subscript
// out of range), as indexing the split record did.
BStr FieldOf(const BStr& record, std::size_t index);

// A date (value or date text) as "dd-MMM-yyyy"; "" stays "". A text that is no date raises 13.
BStr FormatDate(const Variant& date);
// A time as "hh:mm:ss AM/PM"; "" stays "".
BStr FormatTime(const Variant& time);

// The toolkit's element procedures take the caller's reference and release it; these pass a copy.
void EnableField(const dom::DocumentPtr& page, BStrView id);
void DisableField(const dom::DocumentPtr& page, BStrView id);
void SetFieldReadOnly(const dom::DocumentPtr& page, BStrView id);
void EnableFieldKeepTabIndex(const dom::DocumentPtr& page, BStrView id);
void DisableFieldKeepTabIndex(const dom::DocumentPtr& page, BStrView id);

}  // namespace pelmar::covernote::page
