// cnstock_pages: the stock-control page classes, created by the front end inside their pages by
// class identifier or programmatic identifier.
#include "pages/cncontrol/pages/page_classes.h"
#include "platform/registry/deliverable.h"

std::vector<pelmar::ClassInfo> PelmarDeliverableClasses() { return pelmar::cncontrol::PageClassInfos(); }
