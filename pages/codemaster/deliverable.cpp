// codemaster_pages: the page classes of the code-master screens, created by the front end inside
// their pages by class identifier or programmatic identifier.
#include "pages/codemaster/pages/page_classes.h"
#include "platform/registry/deliverable.h"

std::vector<pelmar::ClassInfo> PelmarDeliverableClasses() { return pelmar::codemaster::PageClassInfos(); }
