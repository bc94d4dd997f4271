#include "pages/enquiry/page_classes.h"

namespace pelmar::enquiry {

std::vector<ClassInfo> PageClassInfos() { return {}; }

}  // namespace pelmar::enquiry
