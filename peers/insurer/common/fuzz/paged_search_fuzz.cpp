// Fuzz target: the four paged searches of the stand-in's global-dialogs operations, whose last
// parameter is the page's bookmark ("> 'key'", "< 'key'" or a count of rows to skip). The input's
// first byte chooses the search, the rest (UTF-8) is the input text.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "peers/insurer/common/glbdlgs_handlers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char16_t* const kSearches[] = {u"Cavrel.Renewal.FindEx", u"UlvoGIUWR.CoverNote.BrowseEx",
                                              u"Cavrel.Policy.FindEx", u"Cavrel.Proposal.FindEx"};
  static pelmar::peers::GlbDlgsHandlers handlers(pelmar::peers::FixtureGlbDlgsData());
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  handlers.Handle(kSearches[data[0] % std::size(kSearches)], pelmar::FromUtf8(text));
  return 0;
}
