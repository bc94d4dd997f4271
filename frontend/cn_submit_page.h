#pragma once
// "CNSubmit.htm": the stand-in of the front end's submission page. Its script creates
// "PelmarUICoverNoteControl.clsCNSubmit" and "PelmarUIComClass.ComFuncClass" at load (the export
// field last chosen into "txtField") and drives the class late-bound:
//   List     BrowseOSCoverNotes(agent): the outstanding notes into "divNotes" (one line each) and
//            their numbers into "hidNotes" (by U+FFFD); the error number into "lblStatus"
//   Submit   WriteSubmission(agent, the notes of "hidNotes", the payment of "txtPayMode",
//            "txtBank", "txtChequeNo", "txtChequeDate", "txtAmount", the lines of "txtRemarks"):
//            the new number into "lblSubmissionNo"
//   Export   CacheFieldID, BrowseFile(number), ExportCNSFile(user, number, field, agent), and
//            ComFuncClass.ExportTextFile at the chosen path ("lblExportPath")
//   Preview  ReadSubmissionEx(user, number, agent), then PreviewSubmission(number, agent, data, 0)
// A failed call's number and description go to "lblScriptError".
#include "platform/automation/com.h"
#include "platform/dom/dom.h"

namespace pelmar::frontend {

class CNSubmitPage : public AutomationObject, public dom::PageClass {
 public:
  void Attach(const dom::WindowPtr& window) override;

 private:
  void Run(const std::function<void()>& call);
  std::u16string Value(std::u16string_view id) const;
  void Show(std::u16string_view id, const std::u16string& text) const;
  ObjectPtr submit_;
  ObjectPtr functions_;
};

ClassInfo CNSubmitPageClass();

}  // namespace pelmar::frontend
