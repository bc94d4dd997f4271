/*
 * Declares the knock-off screen's page classes, their class and interface ids, and the list
 * KnockOffClassInfos hands to a class registry. KOMain owns the Save, Reset and tab ids and runs
 * the save. KOCover exposes its event handlers and the read, show and clear steps of the tab, all
 * working on the shared module state. Each class answers Supports for its own interface besides
 * the base ones.
 */
#pragma once
// The classes of knockoff_pages (type library "PelmarUIKnockOff"): the frame page KOMain (title,
// Save and Reset, the Cover tab), the tab page KOCover ("KOCover.htm") and clsKnockOff.
#include <vector>

#include "platform/automation/com.h"
#include "platform/automation/guid.h"
#include "platform/dom/dom.h"

namespace pelmar::payment::knockoff {

// The page class ids also appear as literals in KnockOffClassInfos and must stay equal to these.
inline const Guid LIBID_PelmarUIKnockOff = Guid::Of(u"{77BE22C3-65B7-4E91-A452-59CAA7234F05}");
inline const Guid CLSID_clsKnockOff = Guid::Of(u"{E59A06A3-EB15-4D62-8CE8-931CD50B05F6}");
inline const Guid IID__clsKnockOff = Guid::Of(u"{EEA2C352-DC9E-4E5C-978F-FAE446B438D8}");
inline const Guid CLSID_KOMain = Guid::Of(u"{86534F11-798E-4ACF-8F4F-5C8280580733}");
inline const Guid IID__KOMain = Guid::Of(u"{CA37B48F-8193-4C70-B842-19162EB4769C}");
inline const Guid CLSID_KOCover = Guid::Of(u"{251A7F73-D323-40FF-BB19-962F9464DC6D}");
inline const Guid IID__KOCover = Guid::Of(u"{1CC0F412-640F-48DF-874A-6104E299A4F9}");

class KOMain : public AutomationObject, public dom::PageClass {
 public:
  bool Supports(const Guid& iid) const override;
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Initialize() override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;
  // True from DHTMLPage_Load until DHTMLPage_Unload.
  bool Loaded() const { return loaded_; }

  void SaveKnockOff();
  bool IsEntryComplete() const;
  void ResetEntry();
  void LockAfterSave();

 private:
  void UIF_ID_Msg_onpropertychange();
  dom::DocumentPtr TabDocument();
  // Set in DHTMLPage_Initialize; used both to create the buttons and tab and to match the command
  // id that arrives.
  BStr saveId_, resetId_, tabId_;
  bool loaded_ = false;
};

class KOCover : public AutomationObject, public dom::PageClass {
 public:
  bool Supports(const Guid& iid) const override;
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  // KOCover has no unload handler, so once loaded this stays true.
  bool Loaded() const { return loaded_; }

  void chkValidation_onblur();
  // Acts only when the tick differs from the module's manual-entry state.
  void chkValidation_onmouseout() { chkValidation_onblur(); }
  void lnkCNGo_onclick();
  void lnkKOGo_onclick();
  void txtKOAmount_onblur();
  void txtKOBal_onblur();

  void InitialisePage();
  // The manual-entry right of the user: field 19 of the user's record; no right when the read fails.
  static bool CanSkipValidation(const BStr& userId);
  void ClearCoverNoteDetails();
  void ReadCoverNoteReceipt(const BStr& number);
  void ShowCoverNoteReceipt(const std::vector<BStr>& fields);
  void ShowPayment(const BStr& answer);
  void ClearPaymentDetails();

 private:
  void SaveButton(bool enabled);
  // Taken in InitialisePage and sent in the payment dialog's argument.
  BStr userId_;
  bool loaded_ = false;
};

// _clsKnockOff: no members.
class clsKnockOff : public AutomationObject {
 public:
  bool Supports(const Guid& iid) const override;
};

std::vector<ClassInfo> KnockOffClassInfos();

}  // namespace pelmar::payment::knockoff
