// Fuzz target: the requests of the stand-in's proposal write and model details read. Byte 0
// chooses the operation and the session user; the rest is the input, with the bytes 0xFB to 0xFF
// standing for the separators U+FFFB to U+FFFF so the seeds can write whole requests. Every request
// is answered or refused, never crashes; a write answered 0 names a proposal the read then answers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "peers/insurer/proposal/proposal_write.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar::peers;
  if (size == 0) return 0;
  std::u16string input;
  for (std::size_t i = 1; i < size; ++i)
    input.push_back(data[i] >= 0xFB ? static_cast<char16_t>(0xFF00 + data[i]) : static_cast<char16_t>(data[i]));
  if (data[0] % 4 == 3) {
    FindVehicleModelSpec(input);
    return 0;
  }
  static const char16_t* kUsers[] = {u"agent01", u"head01", u"nobody"};
  auto store = std::make_shared<ProposalStore>(FixtureProposals());
  Handler write = ProposalWriteHandler(store);
  HandlerResult r = write(kUsers[data[0] % 3], input);
  if (r.error == 0) {
    std::u16string key = r.returnValue.substr(0, r.returnValue.find(u'\uFFFB'));
    if (!store->Find(key)) std::abort();
    if (store->Read(key + u"\uFFFBagent01\uFFFBA0001\uFFFB0").error != 0) std::abort();
  }
  return 0;
}
