// Fuzz target: the SQL text the stand-in's SQL operation receives is either answered from the
// fixture tables or refused, never crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "peers/insurer/common/glbdlgs_handlers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static pelmar::peers::GlbDlgsHandlers handlers(pelmar::peers::FixtureGlbDlgsData());
  std::u16string statement;
  for (std::size_t i = 0; i < size; ++i) statement.push_back(static_cast<char16_t>(data[i]));
  handlers.Handle(u"DazoRodazaded.Maintenance.ExecuteSQLStmt", statement);
  return 0;
}
