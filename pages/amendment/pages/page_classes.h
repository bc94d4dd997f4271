#pragma once
// The page classes of the cover-note amendment screen: the frame page CNAAMain ("CNAAMain.htm")
// and its six tab pages. Each is created inside its HTML page and reaches the component the frame
// page made, so all share one AmendmentEntryState.
#include <memory>
#include <vector>

#include "pages/amendment/amendment_state.h"
#include "pages/entry/tab_ids.h"
#include "platform/automation/com.h"
#include "platform/automation/guid.h"
#include "platform/dom/dom.h"

namespace pelmar::amendment {

inline const Guid CLSID_CNAAMain = Guid::Of(u"{7A2D5C31-4E8B-4C19-9F60-2B7E8D13A101}");
inline const Guid CLSID_CNAACov = Guid::Of(u"{7A2D5C31-4E8B-4C19-9F60-2B7E8D13A102}");
inline const Guid CLSID_CNAAVeh = Guid::Of(u"{7A2D5C31-4E8B-4C19-9F60-2B7E8D13A103}");
inline const Guid CLSID_CNAAClaims = Guid::Of(u"{7A2D5C31-4E8B-4C19-9F60-2B7E8D13A104}");
inline const Guid CLSID_CNAAPrm = Guid::Of(u"{7A2D5C31-4E8B-4C19-9F60-2B7E8D13A105}");
inline const Guid CLSID_CNAANPrm = Guid::Of(u"{7A2D5C31-4E8B-4C19-9F60-2B7E8D13A106}");
inline const Guid CLSID_CNAAOPrm = Guid::Of(u"{7A2D5C31-4E8B-4C19-9F60-2B7E8D13A107}");

struct PageClassName {
  const Guid* clsid;
  const char16_t* progId;
  const char16_t* page;   // the page file that hosts it
  const char16_t* tabId;  // the tab it is shown under; null for the frame
};

inline const PageClassName kPageClasses[] = {
    {&CLSID_CNAAMain, u"PelmarAmendment.CNAAMain", u"CNAAMain.htm", nullptr},
    {&CLSID_CNAACov, u"PelmarAmendment.CNAACov", u"CNAACov.htm", covernote::kTabCover},
    {&CLSID_CNAAVeh, u"PelmarAmendment.CNAAVeh", u"CNAAVeh.htm", covernote::kTabVehicle},
    {&CLSID_CNAAClaims, u"PelmarAmendment.CNAAClaims", u"CNAAClm.htm", covernote::kTabNCD},
    {&CLSID_CNAAPrm, u"PelmarAmendment.CNAAPrm", u"CNAAPrm.htm", covernote::kTabPremium},
    {&CLSID_CNAANPrm, u"PelmarAmendment.CNAANPrm", u"CNAANPrm.htm", covernote::kTabRatedPremium},
    {&CLSID_CNAAOPrm, u"PelmarAmendment.CNAAOPrm", u"CNAAOPrm.htm", covernote::kTabOtherPremium},
};

// What every page class of the amendment screen shares: its component, made by the frame page.
class AmendmentPage : public AutomationObject, public dom::PageClass {
 public:
  std::u16string ComponentName() const override { return u"amendment_pages"; }
  std::shared_ptr<dom::ComponentContext> CreateComponentContext() override {
    return std::make_shared<AmendmentComponent>();
  }
  AmendmentComponent& Component() const { return ContextAs<AmendmentComponent>(); }

 protected:
  // The page's window; a page not in a window raises 91.
  dom::Window& PageWindow() const;
};

// A tab page: at its load it becomes the page in view and fills itself from the state; its unload
// leaves the page in view unnamed. Each tab's own lists, grids, locks and handlers belong to its
// class.
class AmendmentTabPage : public AmendmentPage {
 public:
  explicit AmendmentTabPage(const char16_t* tabId) : tabId_(tabId) {}
  // The handlers the tab takes from the cover-note screen's tabs (the NCD tab's period boxes and
  // claims row, the Vehicle tab's year of make, body search and button cursors, the premium tabs'
  // extended-cover row).
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;
  const char16_t* TabId() const { return tabId_; }
  bool PageLoaded = false;

 private:
  const char16_t* tabId_;
};

// CNAACov, the Cover tab, has its own header (cnaa_cov.h); the Vehicle, NCD and premium tabs
// theirs (tab_pages.h).
class CNAACov;
class CNAAVeh;
class CNAAClaims;
class CNAAPrm;
class CNAANPrm;
class CNAAOPrm;

// The class registrations of the deliverable, frame first.
std::vector<ClassInfo> PageClassInfos();

}  // namespace pelmar::amendment
