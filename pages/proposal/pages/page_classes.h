#pragma once
// The page classes of proposal entry: the frame page Main ("mpromain.htm") and its eight tab pages.
// Each is created inside its HTML page and reaches the component the frame page made, so all share
// one proposal record. Main and Premium have namesakes in the quotation screen: these are the
// proposal's own, under their own class and programmatic identifiers.
#include <memory>
#include <vector>

#include "pages/proposal/proposal_state.h"
#include "platform/automation/com.h"
#include "platform/automation/guid.h"
#include "platform/dom/dom.h"

namespace pelmar::proposal {

inline const Guid CLSID_Main = Guid::Of(u"{6C1E4B90-2D7A-4F35-8E09-5B3A7D41C201}");
inline const Guid CLSID_Proposer = Guid::Of(u"{6C1E4B90-2D7A-4F35-8E09-5B3A7D41C202}");
inline const Guid CLSID_Vehicle = Guid::Of(u"{6C1E4B90-2D7A-4F35-8E09-5B3A7D41C203}");
inline const Guid CLSID_Goods = Guid::Of(u"{6C1E4B90-2D7A-4F35-8E09-5B3A7D41C204}");
inline const Guid CLSID_Drivers = Guid::Of(u"{6C1E4B90-2D7A-4F35-8E09-5B3A7D41C205}");
inline const Guid CLSID_Claims = Guid::Of(u"{6C1E4B90-2D7A-4F35-8E09-5B3A7D41C206}");
inline const Guid CLSID_Premium = Guid::Of(u"{6C1E4B90-2D7A-4F35-8E09-5B3A7D41C207}");
inline const Guid CLSID_NewPremium = Guid::Of(u"{6C1E4B90-2D7A-4F35-8E09-5B3A7D41C208}");
inline const Guid CLSID_Assess = Guid::Of(u"{6C1E4B90-2D7A-4F35-8E09-5B3A7D41C209}");

struct PageClassName {
  const Guid* clsid;
  const char16_t* progId;
  const char16_t* page;   // the page file that hosts it
  const char16_t* tabId;  // the tab it is shown under; null for the frame
};
inline const PageClassName kPageClasses[] = {
    {&CLSID_Main, u"PelmarProposal.Main", u"mpromain.htm", nullptr},
    {&CLSID_Proposer, u"PelmarProposal.Proposer", u"mpropps.htm", kTabProposer},
    {&CLSID_Vehicle, u"PelmarProposal.Vehicle", u"mproveh.htm", kTabVehicle},
    {&CLSID_Goods, u"PelmarProposal.Goods", u"mprogood.htm", kTabGoods},
    {&CLSID_Drivers, u"PelmarProposal.Drivers", u"mprodrv.htm", kTabDriver},
    {&CLSID_Claims, u"PelmarProposal.Claims", u"mproclm.htm", kTabNCD},
    {&CLSID_Premium, u"PelmarProposal.Premium", u"mproprem.htm", kTabPremium},
    {&CLSID_NewPremium, u"PelmarProposal.NewPremium", u"pronprem.htm", kTabRatedPremium},
    {&CLSID_Assess, u"PelmarProposal.Assess", u"mprora.htm", kTabAssess},
};

// What every page class of proposal entry shares: its component, made by the frame page.
class ProposalPage : public AutomationObject, public dom::PageClass {
 public:
  std::u16string ComponentName() const override { return u"proposal_pages"; }
  std::shared_ptr<dom::ComponentContext> CreateComponentContext() override {
    return std::make_shared<ProposalComponent>();
  }
  ProposalComponent& Component() const { return ContextAs<ProposalComponent>(); }
};

// A tab page: at its load it becomes the tab shown and fills itself from the record (its steps in
// the component); while the user is being sent back to the Proposer tab after a contact reminder,
// the Vehicle, Goods, NCD, premium and Assessment pages only focus that tab. Its unload clears
// its loaded flag.
class ProposalTabPage : public ProposalPage {
 public:
  explicit ProposalTabPage(const char16_t* tabId) : tabId_(tabId) {}
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;
  const char16_t* TabId() const { return tabId_; }
  bool PageLoaded = false;

 protected:
  // The start of a load: false when the page only sent the user back to the Proposer tab; else
  // the tab is shown, the page loaded and its document the one the grids work on.
  bool BeginLoad();
  dom::Window& Frame() const;

 private:
  const char16_t* tabId_;
};

// Proposer is in pages/proposer_page.h; the other tab pages are in pages/tab_pages.h.

// The registrations of the nine page classes in the order of kPageClasses: the deliverable
// proposal_pages publishes them; tests may register them in-process.
std::vector<ClassInfo> PageClassInfos();

}  // namespace pelmar::proposal
