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
inline const Guid CLSID_CDMClass = Guid::Of(u"{6C1E52A4-3F0B-4E7D-8B21-5A9D17C04B04}");
inline const Guid CLSID_CDMDesig = Guid::Of(u"{6C1E52A4-3F0B-4E7D-8B21-5A9D17C04B05}");
inline const Guid CLSID_CDMMortg = Guid::Of(u"{6C1E52A4-3F0B-4E7D-8B21-5A9D17C04B06}");
inline const Guid CLSID_CDMPost = Guid::Of(u"{6C1E52A4-3F0B-4E7D-8B21-5A9D17C04B07}");
inline const Guid CLSID_CDMCCIssuingBank = Guid::Of(u"{6C1E52A4-3F0B-4E7D-8B21-5A9D17C04B08}");
inline const Guid CLSID_CDMCGrp = Guid::Of(u"{65BB5650-1A45-40EB-853B-A0FD3C21AC5E}");
inline const Guid CLSID_CDMShrtP = Guid::Of(u"{5944A8B4-03B7-47AE-ABB8-D1AFD8734587}");
inline const Guid CLSID_CDMAgent = Guid::Of(u"{6C1E52A4-3F0B-4E7D-8B21-5A9D17C04B09}");
inline const Guid CLSID_CDMBrnch = Guid::Of(u"{6C1E52A4-3F0B-4E7D-8B21-5A9D17C04B0A}");
inline const Guid CLSID_CDMVhMdl = Guid::Of(u"{6C1E52A4-3F0B-4E7D-8B21-5A9D17C04B0B}");
inline const Guid CLSID_CDMSysPa = Guid::Of(u"{DF36C4B4-3833-4277-BDC3-4A4F0F4C1FDD}");
inline const Guid CLSID_CDMSysParamNew = Guid::Of(u"{38B06EE7-030E-481F-9BC2-3EC10A57B0D2}");
inline const Guid CLSID_CDMSysParamSec = Guid::Of(u"{DD711487-5A46-4485-A64E-4871017C8FC2}");

struct PageClassName {
  const Guid* clsid;
  const char16_t* progId;
  const char16_t* page;  // the page file that hosts it
};
inline const PageClassName kPageClasses[] = {
    {&CLSID_CDMMain, u"PelmarUICodeMaster.CDMMain", u"CDMMain.htm"},
    {&CLSID_CDMShare, u"PelmarUICodeMaster.CDMShare", u"CDMShare.htm"},
    {&CLSID_CDMSourz, u"PelmarUICodeMaster.CDMSourz", u"CDMSourz.htm"},
    {&CLSID_CDMClass, u"PelmarUICodeMaster.CDMClass", u"CDMClass.htm"},
    {&CLSID_CDMDesig, u"PelmarUICodeMaster.CDMDesig", u"CDMDesig.htm"},
    {&CLSID_CDMMortg, u"PelmarUICodeMaster.CDMMortg", u"CDMMortg.htm"},
    {&CLSID_CDMPost, u"PelmarUICodeMaster.CDMPost", u"CDMPost.htm"},
    {&CLSID_CDMCCIssuingBank, u"PelmarUICodeMaster.CDMCCIssuingBank", u"CDMCCIssuingBank.htm"},
    {&CLSID_CDMCGrp, u"PelmarUICodeMaster.CDMCGrp", u"CDMCGrp.htm"},
    {&CLSID_CDMShrtP, u"PelmarUICodeMaster.CDMShrtP", u"CDMShrtP.htm"},
    {&CLSID_CDMAgent, u"PelmarUICodeMaster.CDMAgent", u"CDMAgent.htm"},
    {&CLSID_CDMBrnch, u"PelmarUICodeMaster.CDMBrnch", u"CDMBrnch.htm"},
    {&CLSID_CDMVhMdl, u"PelmarUICodeMaster.CDMVhMdl", u"CDMVhMdl.htm"},
    {&CLSID_CDMSysPa, u"PelmarUICodeMaster.CDMSysPa", u"CDMSysPa.htm"},
    {&CLSID_CDMSysParamNew, u"PelmarUICodeMaster.CDMSysParamNew", u"CDMSysParamNew.htm"},
    {&CLSID_CDMSysParamSec, u"PelmarUICodeMaster.CDMSysParamSec", u"CDMSysParamSec.htm"},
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
  // The host's Save and Delete buttons, both enabled or both disabled.
  void EnableSaveDelete(bool enable) const;
  // Reset's warning (OK/Cancel); whether the user chose OK.
  static bool ConfirmReset();
};

// Field index of a split answer; one the answer lacks raises 9.
BStr Field(const std::vector<BStr>& fields, std::size_t index);
// A box with OK and the exclamation mark.
void ExclamationBox(BStrView text, BStrView title);

// The registrations in the order of kPageClasses: the deliverable codemaster_pages publishes
// them; tests may register them in-process.
std::vector<ClassInfo> PageClassInfos();

}  // namespace pelmar::codemaster
