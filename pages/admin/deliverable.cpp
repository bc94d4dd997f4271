// admin_services: the page classes of the criteria screen, created by the front end inside their
// pages by class identifier or programmatic identifier.
#include "pages/admin/criteria/cm_main.h"
#include "platform/registry/deliverable.h"

std::vector<pelmar::ClassInfo> PelmarDeliverableClasses() { return pelmar::admin::PageClassInfos(); }
