#include "pages/covernote/entry/entry_handlers.h"

#include "pages/toolkit/grids/claim.h"
#include "platform/automation/error.h"

namespace pelmar::covernote::modCoverNote {

void RatedFactorChanged(EntryHost& entry) {
  RatingFlags flags = entry.Rating();
  flags.ratedFactorsChanged = true;
  flags.basicPremiumTyped = false;
}

void CancelSpaceKey(dom::Window& window) {
  if (dom::Event* e = window.CurrentEvent(); e && e->keyCode == 32) e->keyCode = 0;
}

void AddEmptyClaimRow(EntryHost& entry) {
  toolkit::grids::Claim* grid = entry.ClaimGrid();
  if (!grid) RaiseError(91);
  grid->Add(u"", u"", u"", u"", u"0");
}

}  // namespace pelmar::covernote::modCoverNote
