// Fuzz target: the statements, NCD requests and searches (criterion numbers among them) the
// stand-in's global-dialogs operations read from a client. The input's first byte chooses the operation, the rest (UTF-8) is the input text.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "peers/insurer/common/glbdlgs_handlers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char16_t* const kOperations[] = {
      u"DazoRodazaded.Maintenance.ExecuteSQLStmt", u"UlvoGIUWR.CoverNote.WriteNCDRequest",
      u"UlvoGIUWR.CoverNote.ReadNCDResponse", u"UlvoGIUWR.CoverNote.CheckNCDStatus", u"Cavrel.Renewal.Find",
      u"UlvoGIUWR.CoverNote.BrowseSubmissionAuth"};
  static pelmar::peers::GlbDlgsHandlers handlers(pelmar::peers::FixtureGlbDlgsData());
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  handlers.Handle(kOperations[data[0] % std::size(kOperations)], pelmar::FromUtf8(text));
  return 0;
}
