#pragma once
// The page classes of enquiry_pages (type library "PelmarUIEnquiry"), registered by the
// deliverable. The search page, the online NCD page and the policy and ISM enquiry pages join here.
#include <vector>

#include "platform/registry/deliverable.h"

namespace pelmar::enquiry {

inline constexpr char16_t kTypeLibrary[] = u"PelmarUIEnquiry";

std::vector<ClassInfo> PageClassInfos();

}  // namespace pelmar::enquiry
