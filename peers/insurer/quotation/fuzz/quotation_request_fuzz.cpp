// Fuzz target: the requests the stand-in's quotation operations read (the read, the write with its
// record) are answered or refused, never crash. Bytes 0xFB to 0xFF stand for the separators U+FFFB
// to U+FFFF so the seeds can write whole requests.
#include <cstddef>
#include <cstdint>
#include <string>

#include "peers/insurer/quotation/quotation_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar::peers;
  std::u16string request;
  for (std::size_t i = 0; i < size; ++i)
    request.push_back(data[i] >= 0xFB ? static_cast<char16_t>(0xFF00 + data[i]) : static_cast<char16_t>(data[i]));
  // A store of its own per input: a long run must not grow without bound.
  auto store = std::make_shared<QuotationStore>(FixtureQuotations());
  store->LinkProposals(std::make_shared<ProposalStore>(FixtureProposals()));
  QuotationWriteHandler(store)(u"agent01", request);
  QuotationWriteHandler(store)(u"head01", request);
  QuotationReadHandler(store)(u"agent01", request);
  store->Read(request);
  return 0;
}
