#pragma once
// What the Vehicle and premium tab pages share: handlers that show their own errors, the message
// boxes of the tabs, the fixed option lists (pay modes) and the row-removal question of the grids'
// delete links.
#include <exception>
#include <initializer_list>
#include <utility>

#include "pages/covernote/component.h"
#include "pages/covernote/pages/page_classes.h"
#include "platform/automation/error.h"
#include "platform/automation/ustring.h"
#include "platform/dom/dom.h"

namespace pelmar::covernote::tabparts {

void ShowError(const ComError& error);

// Handlers show their own errors with the page error box: covernote::ShowingErrors.
using covernote::ShowingErrors;

// A box over the screen's window.
int Box(BStrView text, BStrView title, std::uint32_t style);
// "Invalid Data" with the exclamation icon and OK.
void InvalidData(BStrView text);
// Catalogue message id through the Message class: title and first option, the others empty.
void CatalogueMessage(std::int32_t id, BStrView title, BStrView option1);
// "This action will remove the highlighted row. Do you wish to proceed?" (Remove row, Yes/No,
// exclamation icon): true on Yes.
bool ConfirmRowRemoval();

// A fixed list of the page: value and text per option, given to FillSelectOptions as records of
// value U+FFFE text (value field 0, text field 1, emptied first, text alone).
struct ListRow {
  const char16_t* value;
  const char16_t* text;
};
void FillFixedList(const dom::DocumentPtr& page, BStrView id, std::initializer_list<ListRow> rows);
// A list from records of the entry state (value field 0, text field 1, emptied first); no
// records leave the list as it was.
void FillFromRecords(const dom::DocumentPtr& page, BStrView id, const std::vector<BStr>& records);

// The pay modes of the premium pages ("cboPayMode") and the caption "lblPayMode": mandatory when
// the user's payment-information flag reads as the number 1.
void FillPayModes(const dom::DocumentPtr& page, const BStr& paymentInformationFlag);

// Style helpers.
void SetCursorHand(const dom::DocumentPtr& page, BStrView id);
void SetLabelClass(const dom::DocumentPtr& page, BStrView id, bool mandatory);
void SetStyle(const dom::DocumentPtr& page, BStrView id, BStrView name, BStrView value);

// One item of a ";"-list equals the text (an empty text matches the empty item of a trailing ";").
bool InList(const BStr& list, const BStr& text);

// A page's number text: the amount rewritten with the decimals the page shows.
BStr Shown(const BStr& amount, int decimals);

}  // namespace pelmar::covernote::tabparts
