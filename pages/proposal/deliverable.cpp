// proposal_pages: the page classes of proposal entry, created by the front end inside their pages
// by class identifier or programmatic identifier.
#include "pages/proposal/pages/page_classes.h"
#include "platform/registry/deliverable.h"

std::vector<pelmar::ClassInfo> PelmarDeliverableClasses() { return pelmar::proposal::PageClassInfos(); }
