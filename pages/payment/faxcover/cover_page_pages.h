#pragma once
// The classes of faxcover_print (type library "CavrelUICoverPage"): the frame page CoverPageMain,
// its tab page CoverPagePrinting and clsCoverPage.
#include <vector>

#include "platform/automation/com.h"
#include "platform/automation/guid.h"
#include "platform/dom/dom.h"

namespace pelmar::payment::faxcover {

inline const Guid LIBID_CavrelUICoverPage = Guid::Of(u"{73A4E919-9DFC-47C0-955E-BCC9AC4C768E}");
inline const Guid CLSID_clsCoverPage = Guid::Of(u"{BEEAD88C-9591-450C-B410-5223DD53F861}");
inline const Guid IID__clsCoverPage = Guid::Of(u"{E4D73345-2659-4DEA-8F8C-E2E20FA3AE8E}");
inline const Guid CLSID_CoverPagePrinting = Guid::Of(u"{C289AD79-54C0-445A-81AA-6E1EAEF92FBE}");
inline const Guid IID__CoverPagePrinting = Guid::Of(u"{4FD16002-169F-4E63-97A9-199E3A87FF2A}");
inline const Guid CLSID_CoverPageMain = Guid::Of(u"{139AF296-81B3-4924-A3A6-014652F8338A}");
inline const Guid IID__CoverPageMain = Guid::Of(u"{1BCFF647-A4CC-4DD2-91FC-8CD90BAC6C06}");

// The frame page "CoverPageMain.htm": title, the Reset command and the Printing tab.
class CoverPageMain : public AutomationObject, public dom::PageClass {
 public:
  static constexpr std::u16string_view kCommandId = u"cmdReset";
  static constexpr std::u16string_view kTabId = u"CPPrint";
  bool Supports(const Guid& iid) const override;
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Initialize() override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;
  bool Loaded() const { return loaded_; }

 private:
  void SetUpPage();
  void InsertCommandButtons();
  void InsertTabs();
  void UIF_ID_Msg_onpropertychange();
  BStr commandId_;
  BStr tabId_;
  bool loaded_ = false;
};

// The tab page "CoverPagePrinting.htm": the two cover pages and the two terms documents.
class CoverPagePrinting : public AutomationObject, public dom::PageClass {
 public:
  bool Supports(const Guid& iid) const override;
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override {}
  void btnPrintE_onclick();
  void btnPrintM_onclick();
  void btnPrintTCE_onclick();
  void btnPrintTCM_onclick();
};

// _clsCoverPage: PrintCoverPageEng, which does nothing and reports success.
class _clsCoverPage {
 public:
  virtual ~_clsCoverPage() = default;
  virtual void PrintCoverPageEng() = 0;
};

class clsCoverPage : public AutomationObject, public _clsCoverPage {
 public:
  bool Supports(const Guid& iid) const override;
  const MemberTable* Members() const override;
  void PrintCoverPageEng() override {}
};

// Shows a run-time error as the cover-page buttons do: the number immediately followed by the
// description, OK only, the application title.
void ShowRunTimeError(const ComError& error);

std::vector<ClassInfo> CoverPageClassInfos();

}  // namespace pelmar::payment::faxcover
