// The Vehicle, NCD and premium tabs' save and restore by tab id.
#include "pages/covernote/tab_state.h"

namespace pelmar::covernote::modCoverNote {

namespace {

// One tab id paired with the two routines that copy its page into the entry state and back from
// it.
struct TabRoutines {
  const char16_t* id;
  void (*save)(CoverNoteComponent&, const dom::DocumentPtr&);
  void (*restore)(CoverNoteComponent&, const dom::DocumentPtr&);
};
// The lookups below scan every entry rather than stopping at the first match, so an id given to
// more than one entry would run all of their routines in table order.
constexpr TabRoutines kTabs[] = {
    {kTabVehicle, SaveVehicleTab, RestoreVehicleTab},
    {kTabNCD, [](CoverNoteComponent& cx, const dom::DocumentPtr& p) { SaveNCDTab(cx, p); }, RestoreNCDTab},
    {kTabPremium, SavePremiumTab, RestorePremiumTab},
    {kTabRatedPremium, SaveRatedPremiumTab, RestoreRatedPremiumTab},
    {kTabOtherPremium, SaveOtherPremiumTab, RestoreOtherPremiumTab},
};

}  // namespace

// An id that no entry matches runs nothing. The page is handed unchanged to the matching save.
void SaveTabOfId(CoverNoteComponent& cx, const BStr& pageId, const dom::DocumentPtr& page) {
  for (const TabRoutines& t : kTabs)
    if (pageId == t.id) t.save(cx, page);
}

void RestoreTabOfId(CoverNoteComponent& cx, const BStr& pageId, const dom::DocumentPtr& page) {
  for (const TabRoutines& t : kTabs)
    if (pageId == t.id) t.restore(cx, page);
}

}  // namespace pelmar::covernote::modCoverNote
