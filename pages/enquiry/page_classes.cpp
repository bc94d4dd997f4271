#include "pages/enquiry/page_classes.h"

#include "pages/enquiry/policy/policy_pages.h"

namespace pelmar::enquiry {

std::vector<ClassInfo> PageClassInfos() {
  std::vector<ClassInfo> classes;
  for (auto& info : PolicyPageClassInfos()) classes.push_back(std::move(info));
  return classes;
}

}  // namespace pelmar::enquiry
