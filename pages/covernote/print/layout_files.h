#pragma once
// The layout files of the cover-note reports (pages/covernote/print/layouts), compiled in.
#include <string_view>

namespace pelmar::covernote {

// The text of one file of the layouts folder; empty for a name it does not hold.
std::string_view LayoutFile(std::string_view name);

}  // namespace pelmar::covernote
