#pragma once
// The front end's renewal-notice page (frontend/pages/renewal/RenNotice.htm), as a stand-in: the
// user types the agent code, chooses how to search ("A" all, "V" vehicle, "I" insured, "P" policy)
// and the value, and chooses Search; the page's script creates the renewal-notice class by its
// programmatic identifier ("PelmarRenewalNotices.clsRenNotice") and calls ReadRenewalList; each
// row of the answer gets a tick box ("chkRow<n>", n from 1). Print passes the ticked rows (U+FFFF
// between them, as the list gave them) to PrintRenewalNotice; E-mail sends the first ticked row
// to EmailRenewalNotice as five items joined by U+FFFD, the page's choice:
//   0 agent code, 1 cover-note number (row field 2), 2 expiry date (field 5),
//   3 the recipient, the insured's e-mail address (field 6), 4 the insured's name (field 3);
// the report web server's mail page reads them in that order. An answer with a non-zero status
// shows "No record found." (1) or "Error <status>" in "lblMessage"; an error of a call shows
// "<number> - <description>" there.
#include <vector>

#include "frontend/frontend.h"
#include "platform/automation/com.h"
#include "platform/dom/dom.h"

namespace pelmar::frontend {

inline constexpr char16_t kRenNoticeClassProgId[] = u"PelmarRenewalNotices.clsRenNotice";

class RenewalNoticePage : public AutomationObject, public dom::PageClass {
 public:
  void Attach(const dom::WindowPtr& window) override;

 private:
  std::vector<std::u16string> rows_;  // the rows of the last search, as the list gave them
  std::vector<std::u16string> Ticked() const;
  void ShowError(const ComError& e);
};

// The page's class (registered in-process by AddRenewalNoticePage).
std::vector<ClassInfo> RenewalNoticePageClasses();
// Registers the page's class and adds the page file.
void AddRenewalNoticePage(FrontEnd& frontEnd);

}  // namespace pelmar::frontend
