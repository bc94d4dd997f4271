// Fuzz target: whatever the server answers to a clause statement of the schedule print gives the
// English and Malay texts or a ComError, never a crash.
#include <cstddef>
#include <cstdint>

#include "pages/maintenance/print/schedule_report.h"
#include "platform/automation/ustring.h"
#include "platform/automation/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar;
  const BStr answer = FromUtf8(std::string(reinterpret_cast<const char*>(data), size));
  BStr english, malay;
  try {
    maintenance::ReadClauseTexts(answer, english, malay);
  } catch (const ComError&) {
  }
  return 0;
}
