#pragma once
// The page classes of the cover-note screen. Each is created inside its HTML page and reaches the
// page component's context (CoverNoteComponent) it was created for, so the main page and its tab
// pages share one entry state. A tab page keeps no data between loads: at its load it becomes
// the current page and restores itself from the entry state.
#include <exception>
#include <memory>
#include <vector>

#include "pages/covernote/component.h"
#include "platform/automation/com.h"
#include "platform/automation/guid.h"
#include "platform/dom/dom.h"

namespace pelmar::covernote {

// Class identifiers and programmatic identifiers of the page classes.
inline const Guid CLSID_COVMain = Guid::Of(u"{3B5F0C21-8E4A-4D2B-9A61-0C7D5E2F1A01}");
inline const Guid CLSID_COVCover = Guid::Of(u"{3B5F0C21-8E4A-4D2B-9A61-0C7D5E2F1A02}");
inline const Guid CLSID_COVVeh = Guid::Of(u"{3B5F0C21-8E4A-4D2B-9A61-0C7D5E2F1A03}");
inline const Guid CLSID_COVClaims = Guid::Of(u"{3B5F0C21-8E4A-4D2B-9A61-0C7D5E2F1A04}");
inline const Guid CLSID_COVPrem = Guid::Of(u"{3B5F0C21-8E4A-4D2B-9A61-0C7D5E2F1A05}");
inline const Guid CLSID_COVNPrem = Guid::Of(u"{3B5F0C21-8E4A-4D2B-9A61-0C7D5E2F1A06}");
inline const Guid CLSID_COVOPrem = Guid::Of(u"{3B5F0C21-8E4A-4D2B-9A61-0C7D5E2F1A07}");
inline const Guid CLSID_COVRisk = Guid::Of(u"{3B5F0C21-8E4A-4D2B-9A61-0C7D5E2F1A08}");

struct PageClassName {
  const Guid* clsid;
  const char16_t* progId;
  const char16_t* page;  // the page file that hosts it
};
inline const PageClassName kPageClasses[] = {
    {&CLSID_COVMain, u"PelmarCoverNote.COVMain", u"COVMain.htm"},
    {&CLSID_COVCover, u"PelmarCoverNote.COVCover", u"COVCover.htm"},
    {&CLSID_COVVeh, u"PelmarCoverNote.COVVeh", u"COVVeh.htm"},
    {&CLSID_COVClaims, u"PelmarCoverNote.COVClaims", u"COVClm.htm"},
    {&CLSID_COVPrem, u"PelmarCoverNote.COVPrem", u"COVPrem.htm"},
    {&CLSID_COVNPrem, u"PelmarCoverNote.COVNPrem", u"COVNPrem.htm"},
    {&CLSID_COVOPrem, u"PelmarCoverNote.COVOPrem", u"COVOPrem.htm"},
    {&CLSID_COVRisk, u"PelmarCoverNote.COVRisk", u"COVRisk.htm"},
};

// What every page class of the screen shares: its component (created by the first page of the
// screen to load, the frame page, and found by its tab pages and dialogs).
class CoverNotePage : public AutomationObject, public dom::PageClass {
 public:
  std::u16string ComponentName() const override { return u"covernote_pages"; }
  std::shared_ptr<dom::ComponentContext> CreateComponentContext() override {
    return std::make_shared<CoverNoteComponent>();
  }
  CoverNoteComponent& Component() const { return ContextAs<CoverNoteComponent>(); }
};

// The frame page COVMain (covernote/pages/cov_main.h) hosts the tabs and carries the commands.

// A tab page: becomes the current page and restores its fields at load; while the user is being
// sent back to the Cover tab (a reminder acknowledged there), its load only opens the Cover tab.
class CoverNoteTabPage : public CoverNotePage {
 public:
  explicit CoverNoteTabPage(const char16_t* tabId) : tabId_(tabId) {}
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;
  const char16_t* TabId() const { return tabId_; }

 protected:
  virtual void Restore();

 private:
  const char16_t* tabId_;
};

// The Cover tab COVCover: covernote/pages/cov_cover.h.

// The Vehicle tab COVVeh: covernote/pages/cov_veh.h. The premium tabs COVPrem, COVNPrem and
// COVOPrem: covernote/pages/cov_prem.h, cov_nprem.h, cov_oprem.h. The NCD tab COVClaims:
// covernote/pages/cov_claims.h.

// The referred-risk dialog page COVRisk: covernote/pages/cov_risk.h.

// A page handler whose error is shown as the page shows an unexpected error (the number, ": ",
// the description, " [", the source, "]"); the handler then gives its result's default and the
// page stays usable.
void ShowHandlerError(const std::exception& error);
template <class F>
auto ShowingErrors(F f) {
  return [f]() {
    try {
      return f();
    } catch (const std::exception& e) {
      ShowHandlerError(e);
      return decltype(f())();
    }
  };
}

// The registrations of the page classes, in the order of kPageClasses: the deliverable
// covernote_pages publishes them; tests may register them in-process.
std::vector<ClassInfo> PageClassInfos();

}  // namespace pelmar::covernote
