// quotation_pages: the page classes of the quotation screen, created by the front end inside their
// pages by class identifier or programmatic identifier.
#include "pages/quotation/pages/page_classes.h"
#include "platform/registry/deliverable.h"

std::vector<pelmar::ClassInfo> PelmarDeliverableClasses() { return pelmar::quotation::PageClassInfos(); }
