// Fuzz target: the answer of "Cavrel.RiskAssessment.Read" as the criteria module takes it apart.
// Byte 0 chooses the level's width (3, 5 or 6 fields); the rest is the answer, with the bytes
// 0xFB to 0xFF standing for the separators U+FFFB to U+FFFF. An answer is taken apart or refused
// with error 9, never crashes, and every record taken has the level's width.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "pages/admin/criteria/mod_criteria_mtn.h"
#include "platform/automation/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t widths[] = {3, 5, 6};
  const std::size_t width = widths[data[0] % 3];
  pelmar::BStr answer;
  for (std::size_t i = 1; i < size; ++i)
    answer.push_back(data[i] >= 0xFB ? static_cast<char16_t>(0xFF00 + data[i]) : static_cast<char16_t>(data[i]));
  try {
    for (const auto& record : pelmar::admin::modCriteriaMtn::ReadRecords(answer, width))
      if (record.size() != width) std::abort();
  } catch (const pelmar::ComError& e) {
    if (e.Number() != 9) std::abort();
  }
  return 0;
}
