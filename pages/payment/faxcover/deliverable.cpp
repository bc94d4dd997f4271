// faxcover_print: the fax cover page's classes (type library "CavrelUICoverPage").
#include "pages/payment/faxcover/cover_page_pages.h"
#include "platform/registry/deliverable.h"

std::vector<pelmar::ClassInfo> PelmarDeliverableClasses() { return pelmar::payment::faxcover::CoverPageClassInfos(); }
