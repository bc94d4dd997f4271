// Fuzz target: the server's answer to "UlvoGIUWR.CoverNote.ReadUsedCoverNote" (UTF-8 bytes) read
// into the used-cover-notes table. An answer is read or refused with an error, never crashes; a
// table read starts with the header line and holds no line end but those between its rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pages/admin/agency/used_cn.h"
#include "platform/automation/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const pelmar::BStr answer = pelmar::FromUtf8(bytes);
  try {
    const auto listing = pelmar::admin::agency::ReadUsedCoverNotes(answer);
    const pelmar::BStr header = pelmar::admin::agency::UsedCNReport::GetHeaderLine() + u"\r\n";
    if (listing.table.compare(0, header.size(), header) != 0) std::abort();
    for (std::size_t i = header.size(); i < listing.table.size(); ++i) {
      const char16_t c = listing.table[i];
      if (c == u'\r' && (i + 1 == listing.table.size() || listing.table[i + 1] != u'\n')) std::abort();
      if (c == u'\n' && listing.table[i - 1] != u'\r') std::abort();
    }
  } catch (const pelmar::ComError&) {
  }
  return 0;
}
