#pragma once
// The search, NCD confirmation and ISM page classes of enquiry_pages with their identifiers and
// the page files that host them.
#include <vector>

#include "platform/automation/guid.h"
#include "platform/registry/deliverable.h"

namespace pelmar::enquiry {

struct SearchPageClass {
  const Guid* clsid;
  const char16_t* progId;
  const char16_t* page;
};
extern const SearchPageClass kPageClasses[4];

std::vector<ClassInfo> SearchPageClassInfos();

}  // namespace pelmar::enquiry
