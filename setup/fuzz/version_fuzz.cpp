// Fuzz target: the installed-version text read from the registry. Any text gives a verdict or a
// numbered run-time error, never anything else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/automation/error.h"
#include "platform/automation/ustring.h"
#include "setup/version.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The bytes as UTF-16 code units, as the registry stores text (an odd last byte is dropped).
  std::u16string text;
  for (std::size_t i = 0; i + 1 < size; i += 2) text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  try {
    pelmar::setup::CheckInstalledVersion(text);
  } catch (const pelmar::ComError& e) {
    const int n = e.Number();
    if (n != 6 && n != 9 && n != 13) __builtin_trap();
  }
  return 0;
}
