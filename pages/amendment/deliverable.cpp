// amendment_pages: the page classes of the cover-note amendment screen, created by the front end
// inside their pages by class identifier or programmatic identifier.
#include "pages/amendment/pages/page_classes.h"
#include "platform/registry/deliverable.h"

std::vector<pelmar::ClassInfo> PelmarDeliverableClasses() { return pelmar::amendment::PageClassInfos(); }
