#pragma once
// "CNMaint.htm" and "CNReprint.htm": the stand-in of the front end's cover-note maintenance page
// and its reprint screen (one script; the screen name is the value of "hidScreen": "CNMaint" or
// "PrintSpecific"). The script creates one "PelmarUICNMaint.CNMaintClass" at load. Go calls
// lnkGo_onClick with the number box and shows the 25 positions of the row in "lblPos1" to
// "lblPos25" ("-1" leaves them as they were); Cancel sends the page's cancellation data (the
// reason of "txtReason", U+FFFB "C"); one button per print command, the schedule with the vehicle
// type of "selVehType". A failed call's number and description go to "lblScriptError".
#include "platform/automation/com.h"
#include "platform/dom/dom.h"

namespace pelmar::frontend {

class CNMaintPage : public AutomationObject, public dom::PageClass {
 public:
  void Attach(const dom::WindowPtr& window) override;

 private:
  void Run(const std::function<void()>& call);
  BStr Number();
  ObjectPtr maint_;
};

ClassInfo CNMaintPageClass();

}  // namespace pelmar::frontend
