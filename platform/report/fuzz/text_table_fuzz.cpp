// Fuzz target of the report data-file reader: any bytes give a table whose rows have one text per
// column.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/report/data_environment.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto table = pelmar::report::ParseTextTable(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& row : table.rows)
    if (row.size() != table.columns.size()) std::abort();
  return 0;
}
