// cnstock_pages: the stock-control page classes, created by the front end inside their pages by
// class identifier or programmatic identifier, and the submission page's script class clsCNSubmit.
#include "pages/cncontrol/pages/page_classes.h"
#include "pages/cncontrol/report/cls_cn_submit.h"
#include "platform/registry/deliverable.h"

std::vector<pelmar::ClassInfo> PelmarDeliverableClasses() {
  auto classes = pelmar::cncontrol::PageClassInfos();
  classes.push_back(pelmar::cncontrol::CNSubmitClassInfo(pelmar::cncontrol::CNSubmitRegistration::CoverNoteControl));
  return classes;
}
