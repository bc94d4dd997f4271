#pragma once
// CNSubmUp ("CNSubmUp.htm", "Cover Note Submission Upload"): lists the submissions that can be
// uploaded (of all agents or of one), lets the user tick them and choose a folder, typed or
// picked in the folder dialog, and runs the upload through the table CNSubmUpload.
#include <memory>

#include "pages/cncontrol/grids/cn_subm_upload.h"
#include "pages/cncontrol/pages/page_classes.h"

namespace pelmar::cncontrol {

class CNSubmUp : public CNControlPage {
 public:
  bool Supports(const Guid& iid) const override { return iid == IID_CNSubmUp || AutomationObject::Supports(iid); }
  const MemberTable* Members() const override;

  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;
  // Toolbar: "cmdReset", "cmdUpload".
  void AddCmdButton() override;

  bool VerifyAgent(const BStr& agentCode);
  void LoadSubmissions();
  void UploadSubmissions();
  void FormatUploadPath();
  bool CheckUploadPath();
  void ResetPage();
  void FillBrowseByOptions();

  // The table (null before load and after unload).
  grids::CNSubmUpload* Table() const { return table_.get(); }
  const BStr& SelectedAgentCode() const { return selectedAgentCode_; }
  const BStr& UploadPath() const { return uploadPath_; }

 private:
  void UIF_ID_Msg_onpropertychange();
  void imgGo_onclick();
  void imgBrowse_onclick();
  void cboBrowseBy_onchange();
  void txtAgentCode_onblur();
  bool txtAgentCode_onkeypress();
  void txtPath_onkeyup();
  // Lets pending events run between rows (not inside the toolbar's property change).
  void LetEventsRun();

  std::unique_ptr<grids::CNSubmUpload> table_;
  BStr selectedAgentCode_;
  BStr uploadPath_;
};

}  // namespace pelmar::cncontrol
