#pragma once
// CNReplen ("CNReplen.htm", "Cover Note Submission Confirmation"): reads one submission of an agent
// (its cover notes and payments, drawn by CNReplenish), confirms it on the server and opens the
// submission list report. A submission paid online is read only once the agent's online payment is
// confirmed. Opened with the cookies "SubmissionNumber" and "SubmissionNumberAgentCode" both set,
// the page reads that submission at once.
//
// Server operations (inputs joined by U+FFFB):
//   "UlvoGIUWR.CoverNote.ReadSubmissionBE"    user, number, own agent code, agent code
//   "UlvoGIUWR.CoverNote.ConfirmSubmission"   user, number, record stamp, agent code
//   "UlvoGIUWR.CoverNote.ReadSubmissionEx"    user, number, agent code
//   "DazoRodazaded.Maintenance.ExecuteSQLStmt" the two statements of the online-payment check
//   "DazoRodazaded.Agent.Verify", "DazoRodazaded.Agent.GetName"
#include <functional>
#include <memory>

#include "pages/cncontrol/grids/cn_replenish.h"
#include "pages/cncontrol/pages/page_classes.h"

namespace pelmar::cncontrol {

class CNReplen : public CNControlPage {
 public:
  bool Supports(const Guid& iid) const override { return iid == IID_CNReplen || AutomationObject::Supports(iid); }
  const MemberTable* Members() const override;

  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  void DHTMLPage_Unload() override;
  // Toolbar: "cmdReset", "cmdConfirm", "cmdEnquiry", "cmdPrint"; then "cmdConfirm" and "cmdPrint"
  // disabled.
  void AddCmdButton() override;

  void lnkGo_onclick();
  void ShowSubmission(const BStr& submissionNo, const BStr& agentCode);
  // The read and the flags it sets; the error number.
  std::int32_t ReadSubmissionRecord(const BStr& submissionNo, const BStr& agentCode, BStr& record);
  void SaveConfirmation();
  void ViewReport();
  void ShowEnquiry();
  void ResetPage();

  // What previews the report (number, agent code, the ReadSubmissionEx answer, class) in place of
  // CNSubDlg.PreviewSubmission (tests).
  using Previewer = std::function<void(BStr&, BStr&, BStr&, std::int32_t&)>;
  void SetPreviewer(Previewer previewer) { previewer_ = std::move(previewer); }

  grids::CNReplenish* Tables() const { return tables_.get(); }
  bool CanConfirm() const { return canConfirm_; }
  bool CanViewReport() const { return canViewReport_; }
  const BStr& RequestedSubmissionNo() const { return requestedSubmissionNo_; }
  const BStr& RecordStamp() const { return recordStamp_; }

 private:
  void UIF_ID_Msg_onpropertychange();
  void txtAgtCode_onblur();
  void txtAgtCode_onkeyup();
  void txtSubmitNum_onkeyup();
  // The online-payment check: False (the message shown) when the submission was paid online and the
  // payment is not confirmed yet.
  bool OnlinePaymentCleared(const BStr& submissionNo);
  // Both blank-field checks of Go and View Report; False (the box shown, the field focused) on a blank.
  bool FieldsFilled();
  void SetButtonsByFlags();
  // Lets pending window events run between rows, outside a property-change handler.
  void LetEventsRun();
  void ClearTables();

  std::unique_ptr<grids::CNReplenish> tables_;
  BStr currentAgentCode_;
  BStr currentUserID_;
  BStr recordStamp_;
  BStr shownAgentCode_;
  BStr shownSubmissionNo_;
  bool canConfirm_ = false;
  bool canViewReport_ = false;
  BStr requestedSubmissionNo_;
  Previewer previewer_;
};

}  // namespace pelmar::cncontrol
