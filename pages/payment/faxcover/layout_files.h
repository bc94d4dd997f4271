#pragma once
// The layout files of the cover-page reports (pages/payment/faxcover/layouts), compiled in.
#include <string_view>

namespace pelmar::payment::faxcover {

// The text of one file of the layouts folder; empty for a name it does not hold.
std::string_view LayoutFile(std::string_view name);

}  // namespace pelmar::payment::faxcover
