#pragma once
// CNCTrfer ("CNCTrfer.htm", "Cover Note Transfer"): moves a range of cover-note numbers of one
// series from one agent to another in one server call.
#include "pages/cncontrol/pages/page_classes.h"

namespace pelmar::cncontrol {

class CNCTrfer : public CNControlPage {
 public:
  bool Supports(const Guid& iid) const override { return iid == IID_CNCTrfer || AutomationObject::Supports(iid); }
  const MemberTable* Members() const override;

  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  // Toolbar: "cmdReset", "cmdSave".
  void AddCmdButton() override;

  void LoadSeriesList();
  bool IsDataComplete();
  void SaveTransfer();
  void ResetPage();

 private:
  void UIF_ID_Msg_onpropertychange();
  void txtDate_onblur();
  void Agent_onblur(std::u16string_view codeId, std::u16string_view nameId);
  void Number_onblur(std::u16string_view id);
};

// The range-number check of the transfer and issuance pages, for the field left: a text that is no
// number, or of seven characters or more, is refused and emptied; then, when the last number is
// not empty and below the first, the last number is refused and emptied. False after a box.
bool CheckRangeNumber(const dom::ElementPtr& left, const dom::ElementPtr& first, const dom::ElementPtr& last);

}  // namespace pelmar::cncontrol
