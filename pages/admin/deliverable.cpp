// admin_services: the page classes of the criteria screen and of the local-database services,
// created by the front end inside their pages by class identifier or programmatic identifier.
#include "pages/admin/criteria/cm_main.h"
#include "pages/admin/service_pages.h"
#include "platform/registry/deliverable.h"

std::vector<pelmar::ClassInfo> PelmarDeliverableClasses() {
  auto classes = pelmar::admin::PageClassInfos();
  for (auto& info : pelmar::admin::ServicePageClassInfos()) classes.push_back(std::move(info));
  return classes;
}
