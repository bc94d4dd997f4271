#pragma once
// The classes of creditcard_pages (type library "CavrelUICreditCardMaint"): the frame page
// CCMaintMain (title, Reset, Save, Update and Delete, every write), its one tab CCMaintDet
// ("CCMaintDet.htm": the entry fields, the option lists and the reads) and clsCCMaint.
#include <vector>

#include "pages/payment/creditcard/creditcard.h"
#include "platform/automation/com.h"
#include "platform/automation/guid.h"
#include "platform/dom/dom.h"

namespace pelmar::payment::creditcard {

inline const Guid LIBID_CavrelUICreditCardMaint = Guid::Of(u"{4D040506-2D00-4D5C-84CB-3FD9F6EA6A6D}");
inline const Guid CLSID_clsCCMaint = Guid::Of(u"{AB1C516C-6610-4DEE-8B4C-F1222C8B8453}");
inline const Guid IID__clsCCMaint = Guid::Of(u"{C52D9BFA-2F2A-472C-82A5-F8695966A2C6}");
inline const Guid CLSID_CCMaintMain = Guid::Of(u"{A570D3BC-01DF-426E-93B0-B02272A90D0E}");
inline const Guid IID__CCMaintMain = Guid::Of(u"{475A74D9-3918-4143-9C18-5F478DCCC81B}");
inline const Guid CLSID_CCMaintDet = Guid::Of(u"{6AC10C02-B158-41D9-8242-9BAEFF06C2B4}");
inline const Guid IID__CCMaintDet = Guid::Of(u"{30926D09-A6E2-408B-A7A9-D2498C547DCF}");

class CCMaintMain : public AutomationObject, public dom::PageClass {
 public:
  bool Supports(const Guid& iid) const override;
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Initialize() override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;
  bool Loaded() const { return loaded_; }

  // The one public method: the detail fields disabled when the tab id is "CCMaintDet".
  void DisableAllTab(BStr& strTabID, dom::DocumentPtr& objDoc);

  void SaveCreditCard();
  void UpdateCreditCard();
  void DeleteCreditCard();
  void ResetEntry();
  void LockEntry();

 private:
  void UIF_ID_Msg_onpropertychange();
  void SetUpTitle();
  void InsertCommandButtons();
  void InsertTabs();
  void ShowWrittenRecord();
  void DisableDetailFields(const dom::DocumentPtr& doc);
  // Sends the write and shows its result.
  void Write(CardWrite kind);
  void Buttons(bool save, bool update, bool del);
  dom::DocumentPtr TabDocument();

  BStr resetId_, saveId_, updateId_, deleteId_, tabId_;
  bool loaded_ = false;
};

class CCMaintDet : public AutomationObject, public dom::PageClass {
 public:
  bool Supports(const Guid& iid) const override;
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  bool Loaded() const { return loaded_; }
  bool Deleted() const { return deleted_; }
  bool OtherAgent() const { return otherAgent_; }

  void lnkGoBtn_onclick();
  void lnkSelectBtn_onclick();
  void txtNameonCard_onblur();

  void InitialisePage();
  void FillCardLists();
  void ReadByCardNumber(const BStr& number);
  void ReadByCode(const BStr& code);
  void ShowCreditCard(const BStr& record);

 private:
  // After a card is shown: refused (deleted or another agent's) or the own active card.
  void JudgeShownCard();
  void Buttons(bool save, bool update, bool del);
  void Status(BStrView text);
  bool deleted_ = false, otherAgent_ = false, loaded_ = false;
};

// _clsCCMaint: no members.
class clsCCMaint : public AutomationObject {
 public:
  bool Supports(const Guid& iid) const override;
};

std::vector<ClassInfo> CreditCardClassInfos();

}  // namespace pelmar::payment::creditcard
