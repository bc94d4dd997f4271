#pragma once
// COVRisk, the referred-risk dialog ("COVRisk.htm"): the frame that issues a cover note opens it
// modally when the server refers the risk (write status 9 or 14), with the referred-risk reference
// as its argument. It shows the server's reasons and lets the user type remarks; OK answers "OK"
// U+FFFD remarks, Cancel "CANCEL" U+FFFD remarks; a dialog closed otherwise answers nothing.
//
// Server operation used (on a remote-call component of its own, released after the call):
//   "UlvoGIUWR.CoverNote.GetRiskReason"  reference -> the reasons text, shown as it comes
#include "pages/covernote/pages/page_classes.h"

namespace pelmar::covernote {

class COVRisk : public CoverNotePage {
 public:
  void Attach(const dom::WindowPtr& window) override;
  void DHTMLPage_Load() override;
  bool btnOK_onclick();
  bool btnCancel_onclick();

 private:
  // Sets the dialog's result to the answer, U+FFFD and the remarks, and closes it.
  void Answer(const BStr& answer);
};

}  // namespace pelmar::covernote
