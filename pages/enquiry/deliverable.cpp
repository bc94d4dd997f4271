// enquiry_pages: the page classes of the enquiries, created by the front end inside their pages.
#include "pages/enquiry/page_classes.h"

std::vector<pelmar::ClassInfo> PelmarDeliverableClasses() { return pelmar::enquiry::PageClassInfos(); }
