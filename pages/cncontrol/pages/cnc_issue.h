#pragma once
// CNCIssue ("CNCIssue.htm", "Cover Note Issuance to Agent"): issues a range of cover-note numbers
// of one series to an agent, and shows the agent's earlier issuances in the sortable table CNIssue.
#include <memory>

#include "pages/cncontrol/grids/cn_issue.h"
#include "pages/cncontrol/pages/page_classes.h"

namespace pelmar::cncontrol {

class CNCIssue : public CNControlPage {
 public:
  bool Supports(const Guid& iid) const override { return iid == IID_CNCIssue || AutomationObject::Supports(iid); }
  const MemberTable* Members() const override;

  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;
  // Toolbar: "cmdReset", "cmdSave", "cmdViewHist"; then "cmdViewHist" disabled.
  void AddCmdButton() override;

  void LoadSeriesList();
  bool IsDataComplete();
  void SaveIssuance();
  bool CheckValidityDate();
  void ViewHistory();
  std::int32_t BrowseIssuance(const BStr& agentCode, BStr& history);
  void ShowIssuanceHistory(const BStr& agentCode);
  void ResetPage();

  // The history table (null before load and after unload).
  grids::CNIssue* History() const { return history_.get(); }

 private:
  void UIF_ID_Msg_onpropertychange();
  void txtIssueDate_onblur();
  void txtAgent_onblur();
  void txtValidDate_onblur();

  std::unique_ptr<grids::CNIssue> history_;
};

}  // namespace pelmar::cncontrol
