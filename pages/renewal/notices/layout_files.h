#pragma once
// The notice layouts (layouts/*.rpt), compiled in at configure time.
#include <string_view>

namespace pelmar::renewal {

// The text of a layout file by its name; empty for a name the build does not hold.
std::string_view LayoutFile(std::string_view name);

}  // namespace pelmar::renewal
