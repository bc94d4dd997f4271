// Fuzz target of the report server's parameter decoder (the query values of a request): any text
// is refused or gives a value without a character below U+0020.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "peers/reportserver/report_server.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string value;
  if (pelmar::peers::DecodeReportParameter(std::string_view(reinterpret_cast<const char*>(data), size), value)) {
    if (value.size() * 2 != size) std::abort();
    for (char16_t c : value)
      if (c < u' ') std::abort();
  }
  return 0;
}
