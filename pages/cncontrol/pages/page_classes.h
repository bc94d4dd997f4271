#pragma once
// The page classes of the stock-control pages (cnstock_pages). The stock pages are not framed:
// each page makes its own component (CNControlComponent) when it loads and releases it when it
// unloads. Every page keeps a loaded flag from the start of its load to its unload, inserts its
// toolbar buttons in AddCmdButton and has a CleanCmdButton that does nothing.
#include <exception>
#include <memory>
#include <vector>

#include "pages/cncontrol/component.h"
#include "platform/automation/com.h"
#include "platform/automation/guid.h"
#include "platform/dom/dom.h"

namespace pelmar::cncontrol {

inline const Guid CLSID_CNCSeri = Guid::Of(u"{E4937A06-3CFE-4D3E-BBB8-6632CE45F8A3}");
inline const Guid IID_CNCSeri = Guid::Of(u"{DAEEF43D-13C4-4003-902E-1804D6E5DC82}");
inline const Guid CLSID_CNFloat = Guid::Of(u"{A3AD1FAE-5F14-4596-A2CA-7F2D57250CCC}");
inline const Guid IID_CNFloat = Guid::Of(u"{A9BC0141-95B4-46F5-A7BA-65551704E58D}");
inline const Guid CLSID_CNCTrfer = Guid::Of(u"{F647F8D8-039D-4BD2-91BD-801672AE4664}");
inline const Guid IID_CNCTrfer = Guid::Of(u"{4DA884D0-A694-4366-BA5F-23BC3C701782}");
inline const Guid CLSID_CNCIssue = Guid::Of(u"{81937C69-1D11-465D-8D83-EFA06E09CA2A}");
inline const Guid IID_CNCIssue = Guid::Of(u"{1646B168-E553-4188-8AD5-7FCCCC7522BC}");
inline const Guid CLSID_CNReplen = Guid::Of(u"{FE6DD909-45FA-4F03-85BD-23D333A70B2E}");
inline const Guid IID_CNReplen = Guid::Of(u"{D12D00B6-048C-4022-BF0A-B8DAEBC9C9E2}");
inline const Guid CLSID_CNSubmUp = Guid::Of(u"{153EE00C-B972-4BC9-9C26-2599654CB100}");
inline const Guid IID_CNSubmUp = Guid::Of(u"{6AC9EB8F-AE5D-4737-8659-E0851CCE2CC4}");
// The issuance history table's class (pages/cncontrol/grids/cn_issue.h), made by its page.
inline const Guid CLSID_CNIssue = Guid::Of(u"{BCE736B9-E0E1-40A9-9778-7E132877B241}");
inline const Guid IID_CNIssue = Guid::Of(u"{97115FE0-104E-4DC7-B96F-E11850E71715}");

inline constexpr char16_t kTypeLibrary[] = u"PelmarUICoverNoteControl";
inline constexpr char16_t kComponentName[] = u"cnstock_pages";

struct PageClassName {
  const Guid* clsid;
  const Guid* iid;
  const char16_t* progId;
  const char16_t* page;  // the page file that hosts it
};
inline const PageClassName kPageClasses[] = {
    {&CLSID_CNCSeri, &IID_CNCSeri, u"PelmarUICoverNoteControl.CNCSeri", u"CNCSeri.htm"},
    {&CLSID_CNFloat, &IID_CNFloat, u"PelmarUICoverNoteControl.CNFloat", u"CNFloat.htm"},
    {&CLSID_CNCTrfer, &IID_CNCTrfer, u"PelmarUICoverNoteControl.CNCTrfer", u"CNCTrfer.htm"},
    {&CLSID_CNCIssue, &IID_CNCIssue, u"PelmarUICoverNoteControl.CNCIssue", u"CNCIssue.htm"},
    {&CLSID_CNReplen, &IID_CNReplen, u"PelmarUICoverNoteControl.CNReplen", u"CNReplen.htm"},
    {&CLSID_CNSubmUp, &IID_CNSubmUp, u"PelmarUICoverNoteControl.CNSubmUp", u"CNSubmUp.htm"},
};

// What every stock page shares: its component, element access, boxes, status texts, the loaded
// flag and the unload that clears it.
class CNControlPage : public AutomationObject, public dom::PageClass {
 public:
  std::u16string ComponentName() const override { return kComponentName; }
  std::shared_ptr<dom::ComponentContext> CreateComponentContext() override {
    return std::make_shared<CNControlComponent>();
  }
  CNControlComponent& Component() const { return ContextAs<CNControlComponent>(); }

  virtual void AddCmdButton() = 0;
  virtual void CleanCmdButton() {}
  bool IsLoaded() const { return loaded_; }

  // Unload: MarkPageUnloaded under a trap that shows any error.
  void DHTMLPage_Unload() override;

 protected:
  // When loaded: clears the flag and calls CleanCmdButton.
  void MarkPageUnloaded();
  void SetLoaded() { loaded_ = true; }

  // The page's element by id; Object required (424) when the page has none.
  dom::ElementPtr El(std::u16string_view id) const;
  dom::Window& Win() const;
  void Status(const BStr& text) const;
  // A message box owned by the active window; the button pressed.
  static int Box(BStrView text, BStrView title, std::uint32_t style);
  static void Refuse(BStrView text) ;  // "Invalid entry", exclamation
  // The Reset question of every stock page: True on OK.
  static bool ConfirmReset();
  // Today's date (the injectable clock's) as "dd-MMM-yyyy".
  static BStr TodayText();
  // The key code of the event being handled (0 outside one).
  std::int32_t KeyCode() const;
  void Title(const BStr& title, const BStr& detail) const;
  void InsertButton(const BStr& id, const BStr& caption) const;
  void EnableButton(const BStr& id) const;
  void DisableButton(const BStr& id) const;

 private:
  bool loaded_ = false;
};

// A handler whose unexpected error is shown as the page shows one (ShowErrorMessage).
void ShowHandlerError(const std::exception& error);
template <class F>
void Trapping(F f) {
  try {
    f();
  } catch (const std::exception& e) {
    ShowHandlerError(e);
  }
}

// "dd-MMM-yyyy" of a date text (the text unchanged when it is no date).
BStr FormatDateText(const BStr& text);
// The figure and number tests of the pages: the runtime's IsNumeric.
bool IsNumericText(const BStr& text);

// The registrations in the order of kPageClasses: the deliverable publishes them; tests may
// register them in-process.
std::vector<ClassInfo> PageClassInfos();

}  // namespace pelmar::cncontrol
