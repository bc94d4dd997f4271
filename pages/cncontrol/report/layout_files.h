#pragma once
// The layout of the submission list (pages/cncontrol/report/layouts), compiled in.
#include <string_view>

namespace pelmar::cncontrol {

// The text of one file of the layouts folder; empty for a name it does not hold.
std::string_view LayoutFile(std::string_view name);

}  // namespace pelmar::cncontrol
