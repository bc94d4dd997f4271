#include "pages/enquiry/page_classes.h"

#include "pages/enquiry/search/search_classes.h"

namespace pelmar::enquiry {

std::vector<ClassInfo> PageClassInfos() {
  std::vector<ClassInfo> infos;
  for (auto& info : SearchPageClassInfos()) infos.push_back(std::move(info));
  return infos;
}

}  // namespace pelmar::enquiry
