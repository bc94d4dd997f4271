#pragma once
// The page classes of the code-master deliverable (type library PelmarUICodeMaster). Each page
// keeps its own state while it is loaded; what passes from page to page lives in the
// deliverable-wide values of modCodeMaster. The menu page and the table pages replace each other
// in the main window through NavigatePage.
#include <exception>
#include <vector>

#include "platform/automation/com.h"
#include "platform/automation/guid.h"
#include "platform/dom/dom.h"

namespace pelmar::codemaster {

inline const Guid CLSID_CDMMain = Guid::Of(u"{6C1E52A4-3F0B-4E7D-8B21-5A9D17C04B01}");
inline const Guid CLSID_CDMShare = Guid::Of(u"{6C1E52A4-3F0B-4E7D-8B21-5A9D17C04B02}");
inline const Guid CLSID_CDMSourz = Guid::Of(u"{6C1E52A4-3F0B-4E7D-8B21-5A9D17C04B03}");
inline const Guid CLSID_CDMAgent = Guid::Of(u"{6C1E52A4-3F0B-4E7D-8B21-5A9D17C04B04}");
inline const Guid CLSID_CDMBrnch = Guid::Of(u"{6C1E52A4-3F0B-4E7D-8B21-5A9D17C04B05}");
inline const Guid CLSID_CDMVhMdl = Guid::Of(u"{6C1E52A4-3F0B-4E7D-8B21-5A9D17C04B06}");

struct PageClassName {
  const Guid* clsid;
  const char16_t* progId;
  const char16_t* page;  // the page file that hosts it
};
inline const PageClassName kPageClasses[] = {
    {&CLSID_CDMMain, u"PelmarUICodeMaster.CDMMain", u"CDMMain.htm"},
    {&CLSID_CDMShare, u"PelmarUICodeMaster.CDMShare", u"CDMShare.htm"},
    {&CLSID_CDMSourz, u"PelmarUICodeMaster.CDMSourz", u"CDMSourz.htm"},
    {&CLSID_CDMAgent, u"PelmarUICodeMaster.CDMAgent", u"CDMAgent.htm"},
    {&CLSID_CDMBrnch, u"PelmarUICodeMaster.CDMBrnch", u"CDMBrnch.htm"},
    {&CLSID_CDMVhMdl, u"PelmarUICodeMaster.CDMVhMdl", u"CDMVhMdl.htm"},
};

// What every code-master page shares: the status line of its window, and the trap of a page
// handler (the error shown by modStdUI.ShowErrorMessage, the status "Done"). The pages share no
// component context: each keeps its own state while loaded, and what passes from page to page is
// in the deliverable-wide values (modCodeMaster::Values()).
class CodeMasterPage : public AutomationObject, public dom::PageClass {
 protected:
  void SetStatus(std::u16string text) const;
  void ShowTrappedError(const std::exception& error) const;
  // Runs f under the handler trap; gives f's result, or its type's default after an error.
  template <class F>
  auto Trapped(F f) const {
    try {
      return f();
    } catch (const std::exception& e) {
      ShowTrappedError(e);
      return decltype(f())();
    }
  }
  // The element of the page; a missing one raises 424.
  dom::ElementPtr El(BStrView id) const;
};

// The registrations in the order of kPageClasses: the deliverable codemaster_pages publishes
// them; tests may register them in-process.
std::vector<ClassInfo> PageClassInfos();

}  // namespace pelmar::codemaster
