#pragma once
// CNFloat ("CNFloat.htm", "Cover Note Float Control"): an agent's float record (the agent's and
// the company's float and stock figures); the record's time stamp is the lock token of its save.
#include "pages/cncontrol/pages/page_classes.h"

namespace pelmar::cncontrol {

class CNFloat : public CNControlPage {
 public:
  bool Supports(const Guid& iid) const override { return iid == IID_CNFloat || AutomationObject::Supports(iid); }
  const MemberTable* Members() const override;

  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  // Toolbar: "cmdReset", "cmdSave"; then "cmdSave" disabled.
  void AddCmdButton() override;

  void ReadFloatRecord();
  // The figure check of one field: False (after its box) for a text that is no number or below 0.
  bool CheckFloatValue(const BStr& text);
  bool IsDataComplete();
  void SaveFloat();
  void ResetPage();

  const BStr& RecordTimeStamp() const { return timeStamp_; }
  bool CodeAccepted() const { return codeAccepted_; }

 private:
  void UIF_ID_Msg_onpropertychange();
  void txtAgtCode_onkeyup();
  void txtAgtCode_onblur();
  void imgGo_onclick();
  void Figure_onblur(std::u16string_view id);

  BStr timeStamp_;
  bool codeAccepted_ = false;
  bool enterKey_ = false;
  // The field is being left because Enter moved the focus to "imgGo": its blur runs after the
  // key handler as a pending event and is still part of that key stroke, so it skips the check.
  bool leavingOnEnter_ = false;
};

}  // namespace pelmar::cncontrol
