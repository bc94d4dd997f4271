// Fuzz target: the requests the stand-in's document reads take (policies, renewals, proposals,
// clients by code and by identity number, cover notes in both input forms) are answered or
// refused, never crash. Bytes 0xFB to 0xFF stand for the separators U+FFFB to U+FFFF so the seeds
// can write whole requests.
#include <cstddef>
#include <cstdint>
#include <string>

#include "peers/insurer/covernote/covernote_print_handlers.h"
#include "peers/insurer/covernote/document_read_handlers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pelmar::peers;
  static const DocumentReadData& documents = FixtureDocumentReadData();
  static const CoverNotePrintData& notes = FixtureCoverNotePrintData();
  std::u16string request;
  for (std::size_t i = 0; i < size; ++i)
    request.push_back(data[i] >= 0xFB ? static_cast<char16_t>(0xFF00 + data[i]) : static_cast<char16_t>(data[i]));
  ReadPolicy(documents, request, false);
  ReadPolicy(documents, request, true);
  ReadRenewal(documents, request);
  ReadProposal(documents, request);
  ReadClient(documents, request);
  ValidateClient(documents, request);
  ReadCoverNoteForPrint(notes, request);
  return 0;
}
