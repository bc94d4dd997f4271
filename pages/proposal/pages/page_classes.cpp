/*
 * Implements the load and unload that every tab page shares, and the registration list of the nine
 * page classes. A tab page's load runs BeginLoad first. While a contact reminder is pending,
 * BeginLoad only sends the user to the Proposer tab. Otherwise it records in the component the
 * tab, the page's background colour and its document. Only then is the page restored from the
 * record.
 */
#include "pages/proposal/pages/page_classes.h"

#include "pages/proposal/mod_proposal.h"
#include "pages/proposal/pages/main_page.h"
#include "pages/proposal/pages/proposer_page.h"
#include "pages/proposal/pages/tab_pages.h"
#include "pages/toolkit/server_calls.h"
#include "pages/toolkit/uifsdk.h"
#include "platform/automation/error.h"

namespace pelmar::proposal {

namespace {

// The pages that send the user back to the Proposer tab after a contact reminder.
bool ReturnsToProposer(const BStr& tabId) {
  // The Proposer and Drivers tabs are not listed, so they still load normally while the contact
  // reminder is pending.
  for (const char16_t* tab : {kTabVehicle, kTabGoods, kTabNCD, kTabPremium, kTabRatedPremium, kTabAssess})
    if (tabId == tab) return true;
  return false;
}

template <class T>
ClassInfo PageInfo(const PageClassName& name) {
  ClassInfo info;
  info.clsid = *name.clsid;
  info.progId = name.progId;
  info.description = name.progId;
  info.threading = ThreadingModel::Apartment;
  info.create = [] { return std::make_shared<T>(); };
  return info;
}

}  // namespace

dom::Window& ProposalTabPage::Frame() const {
  auto window = BaseWindow();
  if (!window) RaiseError(91);
  return *window;
}

bool ProposalTabPage::BeginLoad() {
  ProposalComponent& cx = Component();
  if (cx.State.ContactPromptShown && ReturnsToProposer(tabId_)) {
    toolkit::modUIFSDK::TabFocus(Frame(), kTabProposer);
    return false;
  }
  cx.State.CurrentTab = tabId_;
  PageLoaded = true;
  // A document without a body leaves PageBackColour as the previous page set it.
  if (dom::ElementPtr body = GetDocument()->Body()) cx.State.PageBackColour = body->GetStyle().BackgroundColor();
  cx.LoadedPage = GetDocument();
  return true;
}

void ProposalTabPage::DHTMLPage_Load() {
  try {
    if (!BeginLoad()) return;
    modProposal::RestorePageFromRecord(Component(), tabId_, GetDocument(), Frame());
  } catch (const std::exception& e) {
    toolkit::modStdUI::ShowErrorMessage(CaughtError(e));
  }
}

void ProposalTabPage::DHTMLPage_Unload() {
  if (PageLoaded) PageLoaded = false;
}

std::vector<ClassInfo> PageClassInfos() {
  // Each entry takes its identifiers from kPageClasses by index, so the order here must match that
  // table's order.
  return {PageInfo<Main>(kPageClasses[0]),   PageInfo<Proposer>(kPageClasses[1]), PageInfo<Vehicle>(kPageClasses[2]),
          PageInfo<Goods>(kPageClasses[3]),  PageInfo<Drivers>(kPageClasses[4]),  PageInfo<Claims>(kPageClasses[5]),
          PageInfo<Premium>(kPageClasses[6]), PageInfo<NewPremium>(kPageClasses[7]), PageInfo<Assess>(kPageClasses[8])};
}

}  // namespace pelmar::proposal
