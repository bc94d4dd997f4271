#include "pages/covernote/pages/cov_oprem.h"

#include "pages/covernote/mod_cover_note.h"
#include "pages/entry/page_access.h"
#include "pages/covernote/pages/tab_page_parts.h"
#include "pages/toolkit/uifsdk.h"

namespace pelmar::covernote {

// An error that ends the load is shown as the page's error; the tab stays usable.
void COVOPrem::DHTMLPage_Load() {
  tabparts::ShowingErrors([this] { Load(); })();
}

void COVOPrem::Load() {
  CoverNoteComponent& cx = Component();
  CoverNoteEntryState& s = cx.Entry();
  auto p = GetDocument();
  auto window = BaseWindow();
  if (!window) RaiseError(91);
  // 1 to 3.
  if (s.ReturnToCoverTab) {
    toolkit::modUIFSDK::TabFocus(*window, kTabCover);
    return;
  }
  cx.SetLoadedPage(p);
  s.CurrentPage = s.PremiumTab = kTabOtherPremium;
  if (s.EntryMode != kModeRead) toolkit::modUIFSDK::DisableCmdButton(*window, u"cmdCalculate");
  // 4 to 7: the figures are keyed; the service tax percentage is the entry's.
  page::El(p, u"txtGrossPremium")->AddBehavior(u"Behaviors/EntryCur.htc");
  page::El(p, u"txtServiceTaxPercentage")->AddBehavior(u"Behaviors/EntryNumber.htc");
  for (auto id : {u"txtServiceTaxAmount", u"txtTotalPremium"}) page::El(p, id)->AddBehavior(u"Behaviors/EntryCur.htc");
  page::SetFieldReadOnly(p, u"txtServiceTaxPercentage");
  tabparts::FillPayModes(p, s.CNPaymentInfo);
  // 8, 9.
  modCoverNote::RestorePageState(cx, kTabOtherPremium, p);
  // Type "O" has no calculation: its premium is keyed on this tab.
  s.IsPremiumCalculated = true;
  window->SetStatus(u"Done");
}

}  // namespace pelmar::covernote
