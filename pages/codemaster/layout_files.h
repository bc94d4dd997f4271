#pragma once
// The family's report layouts (layouts/), compiled in at configure time.
#include <string_view>

namespace pelmar::codemaster {

// The text of a layout file by name ("pin_letter.rpt"); "" for an unknown name.
std::string_view LayoutFile(std::string_view name);

}  // namespace pelmar::codemaster
