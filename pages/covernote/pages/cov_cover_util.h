#pragma once
// What the sources of the Cover tab's page class share: error wrapping of handlers, the boxes
// the handlers show and small element helpers.
#include <exception>

#include "pages/covernote/entry_state.h"
#include "pages/entry/page_access.h"
#include "pages/covernote/pages/page_classes.h"
#include "pages/toolkit/server_calls.h"
#include "platform/automation/error.h"
#include "platform/dom/dom.h"
#include "platform/ui/msgbox.h"

namespace pelmar::covernote::cover {

// An element handler's error is shown as a page handler's error; the page stays usable.
using covernote::ShowingErrors;

inline bool Among(const BStr& value, BStrView letters) {
  return value.size() == 1 && letters.find(value[0]) != BStrView::npos;
}

inline void Exclaim(const BStr& text, const BStr& title) {
  ui::MessageBox(ui::GetActiveWindow(), text, title, ui::MB_OK | ui::MB_ICONEXCLAMATION);
}

inline constexpr char16_t kInvalidData[] = u"Invalid Data";

// Every named-driver column one element, all "" but the first name.
inline void ResetNamedDrivers(CoverNoteRecord& r, const BStr& first) {
  for (TextList* column : {&r.NamedDriverNames, &r.NamedDriverICNos, &r.NamedDriverDOBs, &r.NamedDriverLicenceDates,
                           &r.NamedDriverLicenceNos, &r.NamedDriverGenders, &r.NamedDriverOccupations,
                           &r.NamedDriverRelationships})
    column->assign(1, BStr());
  r.NamedDriverNames[0] = first;
}

inline constexpr const char16_t* kCoverTypeOptions[] = {u"optPrivateCover", u"optCommercialCover",
                                                        u"optMotorcycleCover"};

// Empties the box, puts the cursor in it and selects its text.
inline void EmptyAndFocus(const dom::DocumentPtr& p, BStrView id) {
  auto box = page::El(p, id);
  box->SetValue(u"");
  box->Focus();
  box->Select();
}

}  // namespace pelmar::covernote::cover
