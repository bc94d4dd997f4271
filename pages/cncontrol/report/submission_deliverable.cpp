// cn_submission: no code of its own; it carries the submission list class clsCNSubmit and
// registers it under its own class identifier and member order.
#include "pages/cncontrol/report/cls_cn_submit.h"
#include "platform/registry/deliverable.h"

std::vector<pelmar::ClassInfo> PelmarDeliverableClasses() {
  return {pelmar::cncontrol::CNSubmitClassInfo(pelmar::cncontrol::CNSubmitRegistration::CoverNoteSubmission)};
}
