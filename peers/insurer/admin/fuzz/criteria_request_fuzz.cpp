// Fuzz target: the requests the stand-in's criteria operations read. Byte 0 chooses the
// operation; the rest is the input, with the bytes 0xFB to 0xFF standing for the separators
// U+FFFB to U+FFFF so the seeds can write whole requests. Every request is answered or refused,
// never crashes, and what a save accepts reads back as it was sent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "peers/insurer/admin/criteria_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar::peers;
  if (size == 0) return 0;
  CriteriaStore store;
  std::u16string input;
  for (std::size_t i = 1; i < size; ++i)
    input.push_back(data[i] >= 0xFB ? static_cast<char16_t>(0xFF00 + data[i]) : static_cast<char16_t>(data[i]));
  switch (data[0] % 4) {
    case 0:
      store.Read(input);
      break;
    case 1:
      if (store.SaveMain(input).error == 0 && store.Read(u"\uFFFB\uFFFB0").returnValue != input) std::abort();
      break;
    case 2: {
      if (store.SaveFactor(input).error == 0) {
        auto at = input.find(u'\uFFFB');
        if (store.Read(input.substr(0, at) + u"\uFFFB\uFFFB1").returnValue != input.substr(at + 1)) std::abort();
      }
      break;
    }
    default:
      store.SaveScore(input);
      break;
  }
  return 0;
}
