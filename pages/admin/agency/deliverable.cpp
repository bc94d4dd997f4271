// agency_services: the report menu page and the general-ledger posting page, created by the front end inside its page by class
// identifier or programmatic identifier.
#include "pages/admin/agency/rpt_main.h"
#include "platform/registry/deliverable.h"

std::vector<pelmar::ClassInfo> PelmarDeliverableClasses() { return pelmar::admin::agency::AgencyPageClassInfos(); }
