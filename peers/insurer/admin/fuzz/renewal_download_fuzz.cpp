// Fuzz target: the requests the stand-in's renewal download reads, with the bytes 0xFB to 0xFF
// standing for the separators U+FFFB to U+FFFF so the seeds can write whole requests. Every
// request is answered 0, 1 or 2, never crashes; a request taken is stored under its key with its
// 48 fields as sent, and nothing else is stored.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "peers/insurer/admin/renewal_download.h"
#include "platform/automation/ustring.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar::peers;
  RenewalDownloadStore store;
  store.Renewed.insert(u"R9");
  std::u16string input;
  for (std::size_t i = 0; i < size; ++i)
    input.push_back(data[i] >= 0xFB ? static_cast<char16_t>(0xFF00 + data[i]) : static_cast<char16_t>(data[i]));
  const HandlerResult result = store.Download(input);
  const auto records = store.Records();
  if (result.error == 0) {
    if (records.size() != 1) std::abort();
    const auto& fields = records.begin()->second;
    if (fields.size() != 48 || fields[1] != records.begin()->first) std::abort();
    if (pelmar::JoinText(fields, u"\uFFFE") + u"\uFFFB1" != input) std::abort();
  } else if ((result.error != 1 && result.error != 2) || !records.empty()) {
    std::abort();
  }
  return 0;
}
