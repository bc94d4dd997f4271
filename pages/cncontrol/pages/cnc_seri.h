#pragma once
// CNCSeri ("CNCSeri.htm", "Cover Note Series Maintenance"): reads, creates, changes and deletes a
// cover-note series; the record's time stamp is the lock token of its save. The series search
// writes the list to "\Temp\mySelect.txt" (UTF-16LE, no mark) for "dlgSrch.htm".
#include "pages/cncontrol/pages/page_classes.h"

namespace pelmar::cncontrol {

class CNCSeri : public CNControlPage {
 public:
  bool Supports(const Guid& iid) const override { return iid == IID_CNCSeri || AutomationObject::Supports(iid); }
  const MemberTable* Members() const override;

  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;

  // Toolbar: "cmdReset", "cmdSave", "cmdDelete".
  void AddCmdButton() override;
  // "UlvoGIUWR.CoverNote.ReadSeries": the Error; "Record Not Found." for 1.
  std::int32_t ReadSeries(const BStr& strInput, BStr& strOutput);
  // "UlvoGIUWR.CoverNote.WriteSeries": the Error; the new stamp into strTimeStamp on 0.
  std::int32_t SaveRecord(const BStr& strInput, BStr& strTimeStamp);

  void SaveSeries();
  void DeleteSeries();
  void ResetPage();
  void ValidateSeriesCode();

  // The page state, for tests.
  const BStr& RecordTimeStamp() const { return timeStamp_; }
  const BStr& LoadedSeriesCode() const { return loadedCode_; }
  bool CodeAccepted() const { return codeAccepted_; }

 private:
  void UIF_ID_Msg_onpropertychange();
  void txtSeries_onkeyup();
  void txtSeries_onblur();
  void imgGo_onclick();
  void imgSelect_onclick();
  void chkComp_onpropertychange();
  void txtLastNum_onblur();
  void RefuseCode(BStrView message);
  void ClearFields();

  BStr timeStamp_;
  BStr loadedCode_;
  bool codeAccepted_ = false;
  bool enterKey_ = false;
  // The field is being left because Enter moved the focus to "imgGo": its blur runs after the
  // key handler as a pending event and is still part of that key stroke, so it skips the check.
  bool leavingOnEnter_ = false;
};

}  // namespace pelmar::cncontrol
