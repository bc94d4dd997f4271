#pragma once
// The layout files of the agency reports (pages/admin/agency/layouts), compiled in.
#include <string_view>

namespace pelmar::admin::agency {

// The text of one file of the layouts folder; empty for a name it does not hold.
std::string_view LayoutFile(std::string_view name);

}  // namespace pelmar::admin::agency
