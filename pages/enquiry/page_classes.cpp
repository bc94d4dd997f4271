/*
 * Builds the list of page classes to register by moving in the policy pages' class descriptions
 * first, then the search pages'.
 */
#include "pages/enquiry/page_classes.h"

#include "pages/enquiry/policy/policy_pages.h"
#include "pages/enquiry/search/search_classes.h"

namespace pelmar::enquiry {

std::vector<ClassInfo> PageClassInfos() {
  std::vector<ClassInfo> classes;
  for (auto& info : PolicyPageClassInfos()) classes.push_back(std::move(info));
  for (auto& info : SearchPageClassInfos()) classes.push_back(std::move(info));
  return classes;
}

}  // namespace pelmar::enquiry
